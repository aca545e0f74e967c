#!/usr/bin/env bash
# Perft speed: velmor-perft beside Stockfish's `go perft` on the same
# positions (and beside an older velmor-perft if BASELINE names its build
# directory), runs alternating on one pinned core; start-up times; the
# parallel deep perft; then the deep perft counts.
# Usage: tools/bench.sh [PATH-TO-velmor-perft]. May be set: RUNS (default
# 3), CORE (the core to pin to, default the last one this process may use;
# empty: no pinning), BASELINE, STOCKFISH (default: stockfish on PATH, else
# /usr/games/stockfish), PARALLEL=0 (skip the parallel perft), PERFT_HASH
# (its table in MB, default 1024).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
perft=${1:-$root/build/velmor-perft}
build=$(dirname "$perft")
runs=${RUNS:-3}
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
baseline=${BASELINE:-}
cores=$(nproc)
# The last core this process may run on (taskset or a container may leave
# it only some), not the machine's last one.
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status 2>/dev/null)
core=${CORE-${allowed##*[,-]}}
if [ ! -x "$perft" ]; then
  echo "bench.sh: no $perft (make build first)" >&2
  exit 2
fi
if [ ! -x "$stockfish" ]; then
  echo "stockfish is not installed: velmor's figures alone"
  stockfish=
fi
if [ -n "$baseline" ] && [ ! -x "$baseline/velmor-perft" ]; then
  echo "bench.sh: no $baseline/velmor-perft" >&2
  exit 2
fi
pin=()
if [ -n "$core" ] && command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi

# The instruction set the build was configured with (CMake's VELMOR_ARCH).
arch=$(sed -n 's/^VELMOR_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
echo "instruction set: ${arch:-unknown} ($build)"
echo "pinned to: ${pin[*]:-no pinning}"

now_us() { echo $(($(date +%s%N) / 1000)); }

# "MS NODES" of a velmor-perft's count proper, as it reports it:
# velmor_run PERFT FEN DEPTH [SWITCH...].
velmor_run() {
  local stats
  stats=$("${pin[@]}" "$1" "${@:4}" "$3" "$2" 2>&1 >/dev/null)
  read -r _ nodes _ ms _ <<<"$stats"
  echo "$ms $nodes"
}

# "MS NODES" of Stockfish's `go perft` alone: the clock starts once the
# engine has started and answered isready, and stops at its node count.
stockfish_run() {
  local line start end nodes=
  coproc SF { exec "${pin[@]}" "$stockfish"; }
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
  local name=$1 fen=$2 depth=$3 v vn o on s sn vs=() os=() ss=() line
  echo "$name, depth $depth"
  for ((i = 1; i <= runs; i++)); do
    read -r v vn <<<"$(velmor_run "$perft" "$fen" "$depth")"
    vs+=("$v")
    line=$(printf '  run %d: velmor %6d ms (%s nodes)' "$i" "$v" "$vn")
    if [ -n "$baseline" ]; then
      read -r o on <<<"$(velmor_run "$baseline/velmor-perft" "$fen" "$depth")"
      os+=("$o")
      line+=$(printf '   baseline %6d ms (%s nodes)' "$o" "$on")
    fi
    if [ -n "$stockfish" ]; then
      read -r s sn <<<"$(stockfish_run "$fen" "$depth")"
      ss+=("$s")
      line+=$(printf '   stockfish %6d ms (%s nodes)' "$s" "$sn")
    fi
    echo "$line"
  done
  v=$(min "${vs[@]}")
  line=$(awk -v v="$v" -v n="$vn" 'BEGIN { printf "  best: velmor %d ms (%.1f Mnps)", v, n / v / 1000 }')
  if [ -n "$baseline" ]; then
    o=$(min "${os[@]}")
    line+=$(awk -v v="$v" -v o="$o" 'BEGIN { printf ", baseline %d ms (baseline/velmor %.2f)", o, o / v }')
  fi
  if [ -n "$stockfish" ]; then
    s=$(min "${ss[@]}")
    line+=$(awk -v v="$v" -v s="$s" 'BEGIN { printf ", stockfish %d ms; ratio stockfish/velmor %.2f", s, s / v }')
  fi
  echo "$line"
}

echo "perft speed: velmor-perft against Stockfish's go perft, $runs runs each, alternating"
bench "start position" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 6
bench "Kiwipete" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 5

# Start-up: from starting the program to its exit after `quit`, with
# the table sizes given on the command line; best of 7 runs.
echo
echo "start-up to exit after quit, best of 7 (ms)"
startup() {
  python3 - "$@" <<'EOF'
import subprocess, sys, time
best = None
for _ in range(7):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], input=b"quit\n", stdout=subprocess.DEVNULL, check=False)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(f"{best * 1000:.1f}")
EOF
}
line=$(printf '  %-12s' "")
for mb in 4 16 256; do line+=$(printf '%10s' "$mb MB"); done
echo "$line"
for program in velmor ${baseline:+baseline}; do
  binary=$build/velmor
  [ "$program" = baseline ] && binary=$baseline/velmor
  line=$(printf '  %-12s' "$program")
  for mb in 4 16 256; do line+=$(printf '%10s' "$(startup "${pin[@]}" "$binary" "$mb")"); done
  echo "$line"
done
[ -n "$stockfish" ] && printf '  %-12s%10s   (its own default table)\n' stockfish "$(startup "${pin[@]}" "$stockfish")"

# The parallel deep perft, on as many cores as asked, without and with
# a table of counts.
if [ "${PARALLEL:-1}" != 0 ]; then
  hash_mb=${PERFT_HASH:-1024}
  echo
  echo "parallel perft (-t N), time in s without a table and with --hash $hash_mb"
  parallel() {
    local name=$1 fen=$2 depth=$3 t plain hashed nodes hnodes pin=()
    echo "$name, depth $depth"
    for t in $(printf '%s\n' 1 2 4 "$cores" | sort -nu); do
      read -r plain nodes <<<"$(velmor_run "$perft" "$fen" "$depth" -t "$t")"
      read -r hashed hnodes <<<"$(velmor_run "$perft" "$fen" "$depth" -t "$t" --hash "$hash_mb")"
      awk -v t="$t" -v p="$plain" -v h="$hashed" -v n="$nodes" -v m="$hnodes" 'BEGIN {
        printf "  -t %-3d %7.2f s (%s)  %7.2f s (%s)\n", t, p / 1000, n, h / 1000, m }'
    done
  }
  parallel "start position" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 7
  parallel "Kiwipete" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 6
fi

echo
echo "deep perft counts"
"$root/tools/perft.sh" "$perft"
