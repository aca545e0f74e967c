#!/usr/bin/env bash
# Perft speed: velmor-perft beside Stockfish's `go perft` on the same
# positions, runs alternating, then the deep perft counts.
# Usage: tools/bench.sh [PATH-TO-velmor-perft]; RUNS (default 3) and
# STOCKFISH (default: stockfish on PATH, else /usr/games/stockfish) may be set.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
perft=${1:-$root/build/velmor-perft}
runs=${RUNS:-3}
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
if [ ! -x "$perft" ]; then
  echo "bench.sh: no $perft (make build first)" >&2
  exit 2
fi
if [ ! -x "$stockfish" ]; then
  echo "stockfish is not installed: velmor's figures alone"
  stockfish=
fi

now_us() { echo $(($(date +%s%N) / 1000)); }

# "MS NODES" of velmor's perft proper, as it reports them.
velmor_run() {
  local stats
  stats=$("$perft" "$2" "$1" 2>&1 >/dev/null)
  read -r _ nodes _ ms _ <<<"$stats"
  echo "$ms $nodes"
}

# "MS NODES" of Stockfish's `go perft` alone: the clock starts once the
# engine has started and answered isready, and stops at its node count.
stockfish_run() {
  local line start end nodes=
  coproc SF { exec "$stockfish"; }
  echo isready >&"${SF[1]}"
  while read -r line <&"${SF[0]}"; do [ "$line" = readyok ] && break; done
  start=$(now_us)
  printf 'position fen %s\ngo perft %s\n' "$1" "$2" >&"${SF[1]}"
  while read -r line <&"${SF[0]}"; do
    case $line in "Nodes searched: "*) nodes=${line#Nodes searched: }; break ;; esac
  done
  end=$(now_us)
  echo quit >&"${SF[1]}"
  wait "$SF_PID" 2>/dev/null
  echo "$(((end - start + 500) / 1000)) $nodes"
}

min() { printf '%s\n' "$@" | sort -n | head -1; }

bench() {
  local name=$1 fen=$2 depth=$3 v vn s sn vs=() ss=()
  echo "$name, depth $depth"
  for ((i = 1; i <= runs; i++)); do
    read -r v vn <<<"$(velmor_run "$fen" "$depth")"
    vs+=("$v")
    if [ -n "$stockfish" ]; then
      read -r s sn <<<"$(stockfish_run "$fen" "$depth")"
      ss+=("$s")
      printf '  run %d: velmor %6d ms (%s nodes)   stockfish %6d ms (%s nodes)\n' "$i" "$v" "$vn" "$s" "$sn"
    else
      printf '  run %d: velmor %6d ms (%s nodes)\n' "$i" "$v" "$vn"
    fi
  done
  v=$(min "${vs[@]}")
  if [ -n "$stockfish" ]; then
    s=$(min "${ss[@]}")
    awk -v v="$v" -v s="$s" -v n="$vn" 'BEGIN {
      printf "  best: velmor %d ms (%.1f Mnps), stockfish %d ms; ratio stockfish/velmor %.2f\n", v, n / v / 1000, s, s / v }'
  else
    awk -v v="$v" -v n="$vn" 'BEGIN { printf "  best: velmor %d ms (%.1f Mnps)\n", v, n / v / 1000 }'
  fi
}

# The instruction set the build was configured with (CMake's VELMOR_ARCH).
arch=$(sed -n 's/^VELMOR_ARCH:[A-Z]*=//p' "$(dirname "$perft")/CMakeCache.txt" 2>/dev/null)
echo "instruction set: ${arch:-unknown} ($(dirname "$perft"))"
echo "perft speed: velmor-perft against Stockfish's go perft, $runs runs each, alternating"
bench "start position" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 6
bench "Kiwipete" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 5
echo
echo "deep perft counts"
"$root/tools/perft.sh" "$perft"
