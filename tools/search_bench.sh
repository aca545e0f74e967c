#!/usr/bin/env bash
# Search speed: velmor-bench's nodes per second on one pinned core (beside
# an older velmor-bench, runs alternating, if BASELINE names its build
# directory), and Stockfish's own `bench` beside it as a yardstick
# (different work: its nodes are not velmor's, only the order of magnitude
# compares). Then the overshoot of short timed searches over their budgets
# (tools/search_timing.py).
# Usage: tools/search_bench.sh [BUILD-DIR]; DEPTH passes a depth to
# velmor-bench; RUNS (default 1), CORE (the core to pin to, default the
# last one this process may use; empty: no pinning), BASELINE, STOCKFISH
# (default: stockfish on PATH, else /usr/games/stockfish) and TIMING=0
# (skip the timing run) may be set.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench=$build/velmor-bench
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
if [ ! -x "$bench" ]; then
  echo "search_bench.sh: no $bench (make build first)" >&2
  exit 2
fi

baseline=${BASELINE:-}
if [ -n "$baseline" ] && [ ! -x "$baseline/velmor-bench" ]; then
  echo "search_bench.sh: no $baseline/velmor-bench" >&2
  exit 2
fi
# The last core this process may run on (taskset or a container may leave
# it only some), not the machine's last one.
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status 2>/dev/null)
core=${CORE-${allowed##*[,-]}}
pin=()
if [ -n "$core" ] && command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi

arch=$(sed -n 's/^VELMOR_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
echo "== velmor-bench${DEPTH:+ $DEPTH} (instruction set ${arch:-unknown}; ${pin[*]:-no pinning})"
# "NODES NPS" of one run.
bench_run() {
  "${pin[@]}" "$1" ${DEPTH:-} | awk '/^Nodes searched/ { n = $3 } /^Nodes\/second/ { print n, $2 }'
}
velmor_nps=0 baseline_nps=0 ratios=()
for ((i = 1; i <= ${RUNS:-1}; i++)); do
  read -r nodes nps <<<"$(bench_run "$bench")"
  [ -n "$nps" ] || exit 1
  [ "$nps" -gt "$velmor_nps" ] && velmor_nps=$nps
  run_nps=$nps
  line="run $i: velmor $nodes nodes, $nps nodes/s"
  if [ -n "$baseline" ]; then
    read -r base_nodes nps <<<"$(bench_run "$baseline/velmor-bench")"
    [ "${nps:-0}" -gt "$baseline_nps" ] && baseline_nps=$nps
    ratios+=("$(awk -v v="$run_nps" -v b="$nps" 'BEGIN { printf "%.4f", v / b }')")
    line+="; baseline $base_nodes nodes, $nps nodes/s"
  fi
  echo "$line"
done
echo "Nodes searched: $nodes"
echo "Nodes/second: $velmor_nps (best)"
if [ -n "$baseline" ]; then
  awk -v v="$velmor_nps" -v b="$baseline_nps" 'BEGIN { printf "baseline best %d nodes/s; velmor / baseline %.3f\n", b, v / b }'
  # The best runs can each be a lucky one; the ratio of each pair of
  # neighbouring runs shares the machine's state of the moment.
  printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
    m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "velmor / baseline run by run: median %.3f, %.3f to %.3f\n", m, r[1], r[NR] }'
  [ "$nodes" = "$base_nodes" ] || echo "signatures differ: $nodes against the baseline's $base_nodes"
fi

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
