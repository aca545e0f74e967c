#!/usr/bin/env bash
# Deep perft counts of the usual test positions, checked against the
# published numbers. The shallow ones run with the unit tests.
# Usage: tools/perft.sh [PATH-TO-velmor-perft]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
perft=${1:-$root/build/velmor-perft}
if [ ! -x "$perft" ]; then
  echo "perft.sh: no $perft (make build first)" >&2
  exit 2
fi

# name|depth|nodes|fen
cases='start position|6|119060324|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1
Kiwipete|5|193690690|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
position 3|7|178633661|8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1
position 4|6|706045033|r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1
position 4 mirrored|6|706045033|r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1
position 5|5|89941194|rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8
position 6|5|164075551|r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10'

failed=0
printf '%-20s %5s %12s %9s %8s\n' position depth nodes ms Mnps
while IFS='|' read -r name depth expected fen; do
  # The statistics line: nodes N time T ms nps X
  stats=$("$perft" "$depth" "$fen" 2>&1 >/dev/null)
  nodes=- ms=- nps=0
  case $stats in nodes*) read -r _ nodes _ ms _ _ nps <<<"$stats" ;; esac
  verdict=ok
  if [ "$nodes" = - ]; then
    verdict="FAILED: $stats"
    failed=1
  elif [ "$nodes" != "$expected" ]; then
    verdict="WRONG, expected $expected"
    failed=1
  fi
  printf '%-20s %5s %12s %9s %8s  %s\n' "$name" "$depth" "$nodes" "$ms" \
    "$(awk -v n="$nps" 'BEGIN { printf "%.1f", n / 1e6 }')" "$verdict"
done <<<"$cases"
exit $failed
