#!/usr/bin/env bash
# Search speed: velmor-bench's nodes per second, and Stockfish's own
# `bench` beside it as a yardstick (different work: its nodes are not
# velmor's, only the order of magnitude compares). Then the overshoot of
# short timed searches over their budgets (tools/search_timing.py).
# Usage: tools/search_bench.sh [BUILD-DIR]; DEPTH passes a depth to
# velmor-bench; STOCKFISH (default: stockfish on PATH, else
# /usr/games/stockfish) and TIMING=0 (skip the timing run) may be set.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench=$build/velmor-bench
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
if [ ! -x "$bench" ]; then
  echo "search_bench.sh: no $bench (make build first)" >&2
  exit 2
fi

arch=$(sed -n 's/^VELMOR_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
echo "== velmor-bench${DEPTH:+ $DEPTH} (instruction set ${arch:-unknown})"
out=$("$bench" ${DEPTH:-}) || exit 1
echo "$out" | tail -4
velmor_nps=$(echo "$out" | sed -n 's/^Nodes\/second: //p')

if [ -x "$stockfish" ]; then
  echo "== $("$stockfish" quit 2>/dev/null | head -1 | cut -d' ' -f1-2) bench (one thread, its default depth)"
  sf=$(cd "${TMPDIR:-/tmp}" && "$stockfish" bench 2>&1 >/dev/null)
  echo "$sf" | grep -E '^(Total time|Nodes searched|Nodes/second)'
  sf_nps=$(echo "$sf" | sed -n 's/^Nodes\/second *: *//p')
  if [ -n "$sf_nps" ] && [ "$sf_nps" -gt 0 ]; then
    awk -v v="$velmor_nps" -v s="$sf_nps" 'BEGIN { printf "velmor / stockfish nodes per second: %.2f\n", v / s }'
  fi
else
  echo "== stockfish is not installed ($stockfish): velmor's figures alone"
fi

if [ "${TIMING:-1}" != 0 ]; then
  echo "== short searches against their budgets"
  python3 "$root/tools/search_timing.py" --velmor "$build/velmor"
fi
