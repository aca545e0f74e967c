#!/usr/bin/env bash
# `make bench` beside an earlier revision, in one run: builds REV in a
# temporary clone and runs tools/bench.sh and tools/search_bench.sh with
# that build as their BASELINE (their settings, RUNS, CORE, PARALLEL,
# TIMING and the rest, pass through). With valgrind installed it then
# prints the instruction counts of a short bench and perft of both builds,
# which a busy machine does not blur as it does the times.
# Usage: tools/bench_against.sh REV   (make bench-against REV=...); the
# build measured is BUILD_DIR (default build), the baseline is built with
# JOBS parallel jobs (default all cores).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:?usage: tools/bench_against.sh REV}
new=${BUILD_DIR:-build}
[[ $new = /* ]] || new=$root/$new
old=$(mktemp -d)
trap 'rm -rf "$old"' EXIT

git clone -q "$root" "$old/src" && git -C "$old/src" checkout -q "$rev" || exit 2
# The baseline with the instruction set of the build it is measured against.
arch=$(sed -n 's/^VELMOR_ARCH:[A-Z]*=//p' "$new/CMakeCache.txt" 2>/dev/null)
echo "baseline: $rev ($(git -C "$old/src" rev-parse --short HEAD)), built ${arch:-portable} in $old"
cmake -S "$old/src" -B "$old/build" -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF \
  -DVELMOR_ARCH="${arch:-portable}" >/dev/null &&
  cmake --build "$old/build" -j "${JOBS:-$(nproc)}" --target velmor velmor-bench velmor-perft >/dev/null || exit 2

BASELINE=$old/build "$root/tools/bench.sh" "$new/velmor-perft" || exit 1
BASELINE=$old/build "$root/tools/search_bench.sh" "$new" || exit 1

if command -v valgrind >/dev/null; then
  START="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  instructions() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
  echo "== instructions (valgrind): velmor-bench 5, velmor-perft 5 of the start position"
  for build in "$old/build" "$new"; do
    echo "$(instructions "$build/velmor-bench" 5) $(instructions "$build/velmor-perft" 5 "$START")"
  done | {
    read -r bo po
    read -r bn pn
    awk -v bo="$bo" -v bn="$bn" -v po="$po" -v pn="$pn" 'BEGIN {
      printf "  velmor-bench 5   baseline %d, velmor %d: velmor/baseline %.5f\n", bo, bn, bn / bo
      printf "  perft 5          baseline %d, velmor %d: velmor/baseline %.5f\n", po, pn, pn / po }'
  }
fi
