#!/usr/bin/env bash
# make install and make run take the build that make build made: after
# `make build ARCH=popcnt` in a scratch build directory they compile and
# configure nothing, and the installed binary is the build's, byte for
# byte. Quiet unless it fails: then the make output comes too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
log=$work/log

fail() {
  cat "$log"
  echo "install check: $*" >&2
  exit 1
}
# make in the source tree on the scratch build, not as part of the calling
# make (its flags and its jobserver stay out).
scratch_make() {
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$root" BUILD_DIR="$build" "$@" >>"$log" 2>&1 ||
    fail "make $* failed"
}

scratch_make build ARCH=popcnt </dev/null
cp "$build/CMakeCache.txt" "$work/cache"
touch "$work/built"
scratch_make install DESTDIR="$work/dest" </dev/null
scratch_make run <<<quit

changed=$(find "$build" -newer "$work/built" \( -name '*.o' -o -name '*.a' -o -name 'velmor*' -o -name CMakeCache.txt \) -type f)
[ -z "$changed" ] || fail "rebuilt after make build: $changed"
cmp -s "$work/cache" "$build/CMakeCache.txt" || fail "the build's CMake cache changed"
grep -qx 'VELMOR_ARCH:STRING=popcnt' "$build/CMakeCache.txt" || fail "the build is not popcnt"
cmp "$build/velmor" "$work/dest/usr/local/games/velmor" >>"$log" 2>&1 ||
  fail "the installed velmor differs from the build's"
echo "install check: make install and make run took the popcnt build as made, nothing recompiled"
