#!/usr/bin/env python3
"""Overshoot of short timed searches over their budgets, measured through
the real program: for each time setting, velmor searches a set of
positions; the time from sending "go" to reading "move" is set against the
budget the engine computes from that setting. A benchmark: it prints
figures and judges nothing.

    tools/search_timing.py [--velmor build/velmor] [--rounds N]
"""

import argparse
import os
import subprocess
import sys
import time

POSITIONS = [
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "8/8/1p1r1k2/p1pPN1p1/P3KnP1/1P6/8/3R4 b - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
]

# Setting name, the commands that make it, and the budget in milliseconds
# that the engine derives from them.
SETTINGS = [
    ("st 1", ["st 1"], 900),
    ("level 0 0:30 0 (incremental)", ["level 0 0:30 0"], 300),
    ("level 0 0:10 0 (incremental)", ["level 0 0:10 0"], 100),
    ("level 40 0:30 0, 5 s on the clock", ["level 40 0:30 0", "time 500"], 125),
    ("level 40 1 0, 2 s on the clock", ["level 40 1 0", "time 200"], 50),
]


class Engine:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.send("xboard")
        self.send("nopost")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("velmor ended while searching")
            if line.startswith(prefix):
                return line

    def close(self):
        self.send("quit")
        self.process.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--velmor", default=os.path.join(root, "build", "velmor"))
    parser.add_argument("--rounds", type=int, default=3, help="passes over the positions per setting")
    args = parser.parse_args()
    if not os.access(args.velmor, os.X_OK):
        print("search_timing.py: no %s (make build first)" % args.velmor, file=sys.stderr)
        return 2

    engine = Engine(args.velmor)
    print("%-36s %8s %8s %9s %9s %9s %6s" % ("setting", "budget", "searches", "mean", "max", "overshoot", "over"))
    worst = 0.0
    for name, commands, budget in SETTINGS:
        times = []
        for _ in range(args.rounds):
            for fen in POSITIONS:
                engine.send("force")
                engine.send("setboard " + fen)
                for command in commands:
                    engine.send(command)
                # Let the set-up finish before the clock starts.
                engine.send("ping 1")
                engine.wait_for("pong")
                start = time.perf_counter()
                engine.send("go")
                engine.wait_for("move ")
                times.append((time.perf_counter() - start) * 1000.0)
        over = [t - budget for t in times if t > budget]
        overshoot = max(times) - budget
        worst = max(worst, overshoot)
        print("%-36s %6d ms %8d %6.1f ms %6.1f ms %+6.1f ms %6d" % (
            name, budget, len(times), sum(times) / len(times), max(times), overshoot, len(over)))
    engine.close()
    print("largest overshoot over a budget: %+.1f ms (wall time from 'go' to 'move', pipes included)" % worst)
    return 0


if __name__ == "__main__":
    sys.exit(main())
