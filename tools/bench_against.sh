#!/usr/bin/env bash
# Speed of this tree beside an earlier revision, in one run: builds REV in a
# temporary clone, then runs velmor-bench and single-process velmor-perft
# (start position 6, Kiwipete 5) of both, alternating, RUNS times (default
# 5), and prints each run, the best of each and the ratio. Wall time on a
# busy machine varies by several per cent from run to run; with valgrind
# installed the instruction counts of a short bench and perft follow, which
# do not depend on the load.
# Usage: tools/bench_against.sh REV [RUNS]   (make bench-against REV=...)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:?usage: tools/bench_against.sh REV [RUNS]}
runs=${2:-5}
new=$root/build
old=$(mktemp -d)
trap 'rm -rf "$old"' EXIT

git clone -q "$root" "$old/src" && git -C "$old/src" checkout -q "$rev" || exit 2
echo "building $rev ($(git -C "$old/src" rev-parse --short HEAD)) in $old"
cmake -S "$old/src" -B "$old/build" -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF >/dev/null &&
  cmake --build "$old/build" -j "$(nproc)" --target velmor-bench velmor-perft >/dev/null || exit 2
for build in "$old/build" "$new"; do
  [ -x "$build/velmor-bench" ] && [ -x "$build/velmor-perft" ] || { echo "no binaries in $build (make build first)" >&2; exit 2; }
done

START="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

# One worker process where the tool has them, so that both count alike.
perft_flags() { if "$1/velmor-perft" 2>&1 | grep -q -- '-t N'; then echo "-t 1"; fi; }
# "MS NODES" of each measurement.
bench_run() { "$1/velmor-bench" | awk '/^Total time/ {t = $4} /^Nodes searched/ {n = $3} END {print t, n}'; }
perft_run() { "$1/velmor-perft" $(perft_flags "$1") "$2" "$3" 2>&1 >/dev/null | awk '{print $4, $2}'; }

names=("velmor-bench" "perft start 6" "perft Kiwipete 5")
measure() {
  case $1 in
    0) bench_run "$2" ;;
    1) perft_run "$2" 6 "$START" ;;
    2) perft_run "$2" 5 "$KIWIPETE" ;;
  esac
}
declare -A best count
for ((i = 1; i <= runs; i++)); do
  line="run $i, ms old / new:"
  for k in 0 1 2; do
    for side in old new; do
      dir=$old/build
      [ $side = new ] && dir=$new
      read -r ms nodes <<<"$(measure $k "$dir")"
      if [ -z "${best[$k.$side]:-}" ] || [ "$ms" -lt "${best[$k.$side]}" ]; then best[$k.$side]=$ms; fi
      count[$k.$side]=$nodes
      [ $side = old ] && line+="  ${names[$k]} $ms" || line+=" / $ms"
    done
  done
  echo "$line"
done
echo "best of $runs, old $rev against this tree:"
for k in 0 1 2; do
  awk -v name="${names[$k]}" -v o="${best[$k.old]}" -v n="${best[$k.new]}" -v co="${count[$k.old]}" -v cn="${count[$k.new]}" \
    'BEGIN { printf "  %-17s old %6d ms  new %6d ms  speed new/old %.3f  (nodes %s / %s)\n", name, o, n, o / n, co, cn }'
done

if command -v valgrind >/dev/null; then
  echo "instructions (valgrind), old / new:"
  instructions() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
  for dir in "$old/build" "$new"; do
    echo "$(instructions "$dir/velmor-bench" 5) $(instructions "$dir/velmor-perft" $(perft_flags "$dir") 5 "$START")"
  done | {
    read -r bo po
    read -r bn pn
    awk -v bo="$bo" -v bn="$bn" -v po="$po" -v pn="$pn" 'BEGIN {
      printf "  velmor-bench 5    %d / %d  new/old %.5f\n", bo, bn, bn / bo
      printf "  perft start 5     %d / %d  new/old %.5f\n", po, pn, pn / po }'
  }
fi
