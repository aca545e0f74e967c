#!/bin/bash
# Installs the Debian packages that a kind of check needs and the machine
# lacks: only those, non-interactively, when it runs as root with apt-get;
# anywhere else it stops at once with the command to run.
#
#   tools/packages.sh GROUP...    GROUP: test (make test), ci (.ci/run besides),
#                                 gui (make test-gui alone)
set -euo pipefail

# make test: CMake, g++ for both targets (i386 through g++-multilib, which
# brings the 32-bit C and C++ libraries), Debian's GoogleTest sources and
# Python for the scripted tests.
TEST_PACKAGES="cmake make g++ g++-multilib googletest python3"
# .ci/run besides: clang and its runtime libraries (libFuzzer), valgrind
# and Stockfish, the benchmarks' yardstick; qemu-user, to run the default
# build on an emulated processor without popcnt; and the GUI tests' list.
CI_PACKAGES="clang libclang-rt-14-dev valgrind stockfish qemu-user"
# make test-gui: the GUIs (xboard, gnome-chess, pychess, tourney-manager),
# an X server without a screen, Fairy-Max as the opponent, polyglot as the
# UCI client; xdotool, xclip, ImageMagick (import, convert) and the
# accessibility bindings to drive the GUIs, see them and read their
# widgets, a session bus for gnome-chess and pychess, and the system's
# engines that gnome-chess must list beside velmor.
GUI_PACKAGES="xboard gnome-chess pychess tourney-manager xvfb xauth fairymax polyglot
  xdotool xclip imagemagick python3-pyatspi gir1.2-atspi-2.0 dbus-x11 at-spi2-core
  gnuchess phalanx hoichess sjeng"

wanted=""
for group in "$@"; do
  case $group in
    test) wanted="$wanted $TEST_PACKAGES" ;;
    ci) wanted="$wanted $CI_PACKAGES $GUI_PACKAGES" ;;
    gui) wanted="$wanted $GUI_PACKAGES" ;;
    *) echo "usage: $0 test|ci|gui..." >&2; exit 2 ;;
  esac
done

if ! command -v dpkg-query >/dev/null; then
  echo "packages: no dpkg here; make sure these (Debian's names) are installed:$wanted" >&2
  exit 0
fi
missing=""
for package in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "packages: missing:$missing. Install them with:" >&2
  echo "    sudo apt-get install -y$missing" >&2
  exit 1
fi
echo "packages: installing$missing"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { apt-get update -q && apt-get install -y -q$missing; } </dev/null >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "packages: apt-get failed (above); the command was: apt-get install -y$missing" >&2
  exit 1
fi
