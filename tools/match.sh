#!/usr/bin/env bash
# A match of velmor against another engine with the field's runners
# (cutechess-cli, or fastchess for UCI-only matches), built from
# ../shared/runners beside the repo into a cache outside the tree when absent.
# Every opening of tools/openings.pgn is played with both colours.
#
# Usage: tools/match.sh [OPTIONS] OPPONENT
#   OPPONENT   fairymax | hoichess | sjeng | phalanx | gnuchess
#              | stockfish[=SKILL]  (Skill Level 0-20; full strength without)
#              | rev=REV            (velmor at a git revision, built in a temp dir)
#              | PATH               (another velmor binary)
#   -e PATH    the velmor under test (default: build/velmor)
#   -t TC      time control, the runners' form (default 10+0.1)
#   -g GAMES   games, rounded up to an even number (default 100; 20000 with -s)
#   -c N       games at once (default: the CPUs less one, at most 6)
#   -s E0,E1   SPRT of elo0=E0 against elo1=E1, alpha = beta = 0.05
#   -x         velmor (both sides of a self-match) speaks xboard, not UCI
#   -f         fastchess instead of cutechess-cli (UCI engines only)
#   -o FILE    the games' PGN (default: in the cache's games/ directory)
#   -O ARG     one more runner engine argument for the velmor under test,
#              such as option.Style=Strong or arg=--style (repeatable)
#   -P ARG     the same for the opponent
# The runners and games go to $VELMOR_RUNNERS, else
# ${XDG_CACHE_HOME:-~/.cache}/velmor-runners. cutechess-cli needs Debian's
# qt6-base-dev and qt6-svg-dev to build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sources=$root/../shared/runners
cache=${VELMOR_RUNNERS:-${XDG_CACHE_HOME:-$HOME/.cache}/velmor-runners}
openings=$root/tools/openings.pgn

usage() { sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }

velmor=$root/build/velmor tc=10+0.1 games="" sprt="" proto=uci runner=cutechess pgn=""
extra_mine=() extra_theirs=()
cpus=$(nproc)
concurrency=$((cpus > 7 ? 6 : cpus > 1 ? cpus - 1 : 1))
while getopts "e:t:g:c:s:xfo:O:P:h" flag; do
  case $flag in
    e) velmor=$OPTARG ;; t) tc=$OPTARG ;; g) games=$OPTARG ;; c) concurrency=$OPTARG ;;
    s) sprt=$OPTARG ;; x) proto=xboard ;; f) runner=fastchess ;; o) pgn=$OPTARG ;;
    O) extra_mine+=("$OPTARG") ;; P) extra_theirs+=("$OPTARG") ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
opponent=$1
games=${games:-$([ -n "$sprt" ] && echo 20000 || echo 100)}
rounds=$(((games + 1) / 2))
[ -x "$velmor" ] || { echo "match: no velmor at $velmor (build it, or give -e PATH)" >&2; exit 2; }
velmor=$(realpath "$velmor")

# Unpacks and builds a runner from its tarball once; prints the binary's path.
BuildRunner() {
  local found=("$sources/$1"-*.tar.gz) dir
  local tarball=${found[0]}
  [ -f "$tarball" ] || { echo "match: no $1 tarball in $sources" >&2; exit 2; }
  dir=$cache/$(basename "$tarball" .tar.gz)
  if [ ! -x "$dir/$2" ]; then
    echo "match: building $(basename "$tarball") in $dir" >&2
    rm -rf "$dir" && mkdir -p "$dir" && tar -xzf "$tarball" -C "$dir" --strip-components=1
    if [ "$1" = cutechess ]; then
      { cmake -S "$dir" -B "$dir/build" -DWITH_TESTS=OFF -DCMAKE_BUILD_TYPE=Release &&
        cmake --build "$dir/build" -j "$concurrency" --target cli && cp "$dir/build/cutechess-cli" "$dir/"; } >"$dir/build.log" 2>&1
    else
      make -C "$dir" -j "$concurrency" >"$dir/build.log" 2>&1
    fi || { echo "match: the build failed, see $dir/build.log (cutechess needs qt6-base-dev, qt6-svg-dev)" >&2; exit 2; }
  fi
  echo "$dir/$2"
}

# Builds velmor at a git revision in the directory given; prints the binary.
BuildRevision() {
  local dir=$2
  git clone -q "$root" "$dir/src" && git -C "$dir/src" checkout -q "$1" || exit 2
  echo "match: building velmor $1 in $dir" >&2
  { cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DVELMOR_PGO=off -DVELMOR_TESTS=OFF &&
    cmake --build "$dir/build" -j "$concurrency" --target velmor; } >"$dir/build.log" 2>&1 ||
    { echo "match: building $1 failed:" >&2; tail -n 20 "$dir/build.log" >&2; exit 2; }
  echo "$dir/build/velmor"
}

# One runner argument a line, cutechess-cli's words (fastchess takes the same, less proto).
VelmorEngine() {
  printf '%s\n' "name=$1" "cmd=$2" "proto=$proto"
  if [ "$proto" = uci ]; then echo option.Hash=16; else echo arg=16; fi
}
case $opponent in
  fairymax) theirs=(name=fairymax cmd=/usr/games/fairymax proto=xboard) ;;
  hoichess) theirs=(name=hoichess cmd=/usr/games/hoichess arg=--xboard=on proto=xboard) ;;
  sjeng) theirs=(name=sjeng cmd=/usr/games/sjeng proto=xboard) ;;
  phalanx) theirs=(name=phalanx cmd=/usr/games/phalanx arg=-b- arg=-l- proto=xboard) ;;
  gnuchess) theirs=(name=gnuchess cmd=/usr/games/gnuchess arg=--uci proto=uci option.OwnBook=false) ;;
  stockfish) theirs=(name=stockfish cmd=/usr/games/stockfish proto=uci option.Hash=16) ;;
  stockfish=*) theirs=(name=stockfish-"${opponent#*=}" cmd=/usr/games/stockfish proto=uci option.Hash=16
                       "option.Skill Level=${opponent#*=}") ;;
  rev=*) temp=$(mktemp -d) && trap 'rm -rf "$temp"' EXIT
         binary=$(BuildRevision "${opponent#rev=}" "$temp")
         mapfile -t theirs < <(VelmorEngine "velmor-${opponent#rev=}" "$binary") ;;
  *) [ -x "$opponent" ] || { echo "match: unknown opponent $opponent" >&2; usage; }
     mapfile -t theirs < <(VelmorEngine velmor-other "$(realpath "$opponent")") ;;
esac
mapfile -t mine < <(VelmorEngine velmor "$velmor")
mine+=(${extra_mine[@]+"${extra_mine[@]}"})
theirs+=(${extra_theirs[@]+"${extra_theirs[@]}"})
name=${theirs[0]#name=}
[ -x "${theirs[1]#cmd=}" ] || { echo "match: ${theirs[1]#cmd=} is missing (Debian's package ${opponent%%=*})" >&2; exit 2; }

pgn=$(realpath -m "${pgn:-$cache/games/velmor-vs-$name-$(date +%Y%m%d-%H%M%S).pgn}")
log=${pgn%.pgn}.log
mkdir -p "$(dirname "$pgn")"
common=(-each tc="$tc" -openings file="$openings" format=pgn order=sequential
        -games 2 -rounds "$rounds" -repeat -concurrency "$concurrency" -recover)
if [ -n "$sprt" ]; then common+=(-sprt elo0="${sprt%,*}" elo1="${sprt#*,}" alpha=0.05 beta=0.05); fi
if [ "$runner" = fastchess ]; then
  case " ${mine[*]} ${theirs[*]} " in *" proto=xboard "*) echo "match: fastchess plays UCI engines only" >&2; exit 2 ;; esac
  bin=$(BuildRunner fastchess fastchess)
  mapfile -t mine < <(printf '%s\n' "${mine[@]}" | grep -v '^proto=')
  mapfile -t theirs < <(printf '%s\n' "${theirs[@]}" | grep -v '^proto=')
  command=("$bin" -engine "${mine[@]}" -engine "${theirs[@]}" "${common[@]}" -pgnout file="$pgn")
else
  bin=$(BuildRunner cutechess cutechess-cli)
  command=("$bin" -engine "${mine[@]}" -engine "${theirs[@]}" "${common[@]}" -pgnout "$pgn")
fi
echo "match: velmor ($proto) vs $name, $tc, $((rounds * 2)) games, $concurrency at once; games in $pgn"
# From the games' directory: fastchess leaves its config.json where it runs.
(cd "$(dirname "$pgn")" && "${command[@]}") 2>&1 | tee "$log"

# The runners' last word on the score, Elo and SPRT, and the faults by game.
echo "== velmor vs $name at $tc"
if [ "$runner" = fastchess ]; then
  grep -E '^(Games:|Elo:)' "$log" | tail -n 2
  [ -z "$sprt" ] || grep '^LLR:' "$log" | tail -n 1
else
  grep -E '^(Score of|Elo difference:)' "$log" | tail -n 2
  [ -z "$sprt" ] || grep '^SPRT:' "$log" | tail -n 1
fi
faults=$(grep -E '^Finished game.*(on time|illegal|disconnects|stalls|crash|No result)' "$log" || true)
echo "Games lost on time, by an illegal move, a crash or a stall, or left unplayed: $(grep -c . <<<"$faults" || true)"
[ -z "$faults" ] || echo "$faults"
