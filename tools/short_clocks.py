#!/usr/bin/env python3
"""Moves on clocks of 1 to 50 centiseconds, at each table size: how many
took longer than the clock they were given, and the worst of them.

    tools/short_clocks.py [--velmor build/velmor] [--hash MB]... [--moves N] [--control C]...

For each table size one velmor plays both sides of a game (a new game when
one ends). Before each move it is sent a control, "time C" and "otim C"
with C cycling through 1..50 and the controls below, then "go"; the time
from "go" to its move line is the move's time. A move over its clock would
lose on time. A benchmark: it prints figures and judges nothing else.
"""

import argparse
import itertools
import subprocess
import sys
import time

CONTROLS = ["level 40 0:01 0", "level 0 0 1", "level 0 0:01 0", "st 1"]
RESULTS = ("1-0", "0-1", "1/2-1/2")


def read_until(engine, prefix):
    """Reads up to the line that starts with prefix; true when a result
    line came before it."""
    ended = False
    while True:
        line = engine.stdout.readline()
        if not line:
            raise SystemExit("velmor ended")
        if line.startswith(prefix):
            return ended
        ended = ended or line.startswith(RESULTS)


def table_size(velmor, hash_mb, moves, controls):
    engine = subprocess.Popen([velmor, str(hash_mb)], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True, bufsize=1)
    send = lambda text: (engine.stdin.write(text + "\n"), engine.stdin.flush())
    send("xboard\nprotover 2\nnopost\nnew")
    over, worst, played = 0, None, 0
    cases = itertools.cycle((c, control) for c in range(1, 51) for control in controls)
    for clock, control in itertools.islice(cases, moves):
        # Settings, and a new game after a result line, before the clock
        # starts: only the move is timed.
        send("%s\ntime %d\notim %d\nping 1" % (control, clock, clock))
        if read_until(engine, "pong"):
            send("new\nping 2")
            read_until(engine, "pong")
        started = time.monotonic()
        send("go")
        read_until(engine, "move ")
        took = (time.monotonic() - started) * 1000
        played += 1
        overshoot = took - clock * 10
        if overshoot > 0:
            over += 1
        if worst is None or overshoot > worst[0]:
            worst = (overshoot, took, clock, control)
    send("quit")
    engine.wait()
    return played, over, worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmor", default="build/velmor")
    parser.add_argument("--hash", type=int, action="append",
                        help="table sizes in MB (default 4 16 64 256 1024 2048)")
    parser.add_argument("--moves", type=int, default=1000, help="moves at each size")
    parser.add_argument("--control", action="append", choices=CONTROLS,
                        help="the controls to cycle through (default: all)")
    args = parser.parse_args()
    print("%8s %6s %6s  %s" % ("hash MB", "moves", "over", "worst against the clock"))
    for hash_mb in args.hash or [4, 16, 64, 256, 1024, 2048]:
        played, over, worst = table_size(args.velmor, hash_mb, args.moves, args.control or CONTROLS)
        overshoot, took, clock, control = worst
        print("%8d %6d %6d  %+.1f ms (%.1f ms on a %d cs clock, %s)"
              % (hash_mb, played, over, overshoot, took, clock, control))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
