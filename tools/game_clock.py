#!/usr/bin/env python3
"""Plays velmor against itself under each kind of time control and prints,
for every move, the time it took against the budget the engine gave it.

    tools/game_clock.py [--velmor build/velmor] [--max-plies 400]
                        [--control NAME]... [--hash MB]

Two engine processes play one game per control from the start position;
this script stands in for the interface: it keeps both clocks as xboard
does (base time, increment, a new base after each session of moves), sends
"time" and "otim" before each move, and passes each move to the other
engine. The budget shown is the one the engine computes from what it was
sent (fixed time per move, or its share of the clock). A benchmark: it
prints figures and judges nothing but time forfeits.
"""

import argparse
import queue
import subprocess
import sys
import threading
import time

CONTROLS = {
    "st": {"command": "st 1"},
    "session": {"command": "level 20 1 0", "moves": 20, "base": 60.0, "increment": 0},
    "incremental": {"command": "level 0 0:30 1", "moves": 0, "base": 30.0, "increment": 1},
    "seconds": {"command": "level 40 0:30 0", "moves": 40, "base": 30.0, "increment": 0},
}
RESULTS = ("1-0", "0-1", "1/2-1/2")


class Engine:
    def __init__(self, velmor, hash_mb):
        self.process = subprocess.Popen([velmor, str(hash_mb)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, *commands):
        for command in commands:
            self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def next_line(self, timeout):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return ""

    def close(self):
        try:
            self.send("quit")
            self.process.wait(timeout=5)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()


class Clock:
    """One side's clock as the interface keeps it, and the engine's own
    count of moves to the next control."""

    def __init__(self, control):
        self.control = control
        self.left = control.get("base", 0.0)
        self.moves_left = control.get("moves", 0)
        self.own_moves = 0

    def budget_ms(self):
        # The engine's rule, from the settings it was sent.
        c = self.control
        if "base" not in c:
            return int(c["command"].split()[1]) * 1000 - 100
        base = int(c["base"] * 1000)
        if c["moves"] == 0:
            return c["increment"] * 1000 + base // 100
        per_move = base // c["moves"]
        centiseconds = int(self.left * 100)
        if centiseconds <= 0 or self.moves_left <= 0:
            return per_move
        t = centiseconds * 10 // self.moves_left
        if t > per_move:
            t = t * 3 // 2
        return min(t, centiseconds // 2)

    def moved(self, seconds):
        self.own_moves += 1
        c = self.control
        if "base" in c:
            self.left -= seconds
            self.left += c["increment"]
            if c["moves"] and self.own_moves % c["moves"] == 0:
                self.left += c["base"]
        if c.get("moves", 0) > 0:
            self.moves_left -= 1
            if self.moves_left <= 0:
                self.moves_left = c["moves"]


def wait_for_move(engine, timeout):
    """The engine's move and its last thinking line; or a result line."""
    thinking = ""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        line = engine.next_line(deadline - time.monotonic())
        if line is None:
            return None, "", "engine ended"
        if line.startswith("move "):
            return line.split()[1], thinking, None
        if line.startswith(RESULTS):
            return None, thinking, line
        if line[:1].isdigit():
            thinking = line
    return None, thinking, "no move within %.0f s" % timeout


def pending_result(engine, wait):
    """A result line that the mover printed after its move, if any."""
    line = engine.next_line(wait)
    while line:
        if line.startswith(RESULTS):
            return line
        line = engine.next_line(0.001)
    return None


def play(name, control, args):
    print("== %s: %s" % (name, control["command"]))
    engines = [Engine(args.velmor, args.hash), Engine(args.velmor, args.hash)]
    clocks = [Clock(control), Clock(control)]
    for engine in engines:
        engine.send("xboard", "protover 2", "new", "post", control["command"])
    result, ply, last_move = None, 0, None
    used, worst = [], float("-inf")
    while result is None and ply < args.max_plies:
        mover = ply % 2
        engine, clock, other = engines[mover], clocks[mover], clocks[1 - mover]
        if "base" in control:
            engine.send("time %d" % int(clock.left * 100), "otim %d" % int(other.left * 100))
        budget = clock.budget_ms()
        started = time.monotonic()
        if last_move is None:
            engine.send("go")
        else:
            engine.send(last_move)
        move, thinking, result = wait_for_move(engine, 30 + 3 * budget / 1000)
        took = (time.monotonic() - started) * 1000
        if move is None:
            break
        clock.moved(took / 1000)
        depth = thinking.split()[0] if thinking else "-"
        if budget > 0:
            used.append(took / budget)
        worst = max(worst, took - budget)
        clock_text = " clock %7.2f s" % clock.left if "base" in control else ""
        print("%3d %-5s %-6s took %6.0f ms budget %6d ms depth %2s%s"
              % (ply // 2 + 1, "white" if mover == 0 else "black", move, took, budget, depth, clock_text))
        if "base" in control and clock.left < 0:
            result = "time forfeit by %s" % ("white" if mover == 0 else "black")
            break
        result = pending_result(engine, 0.02)
        last_move = move
        ply += 1
    if result is None and ply < args.max_plies:
        result = "no result"
    elif result is None:
        result = "stopped after %d plies" % ply
    print("result: %s" % result)
    if used:
        print("plies %d, mean time %.0f%% of the budget, worst %+.0f ms against it\n"
              % (ply, 100 * sum(used) / len(used), worst))
    for engine in engines:
        engine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmor", default="build/velmor")
    parser.add_argument("--hash", type=int, default=16)
    parser.add_argument("--max-plies", type=int, default=400)
    parser.add_argument("--control", action="append", choices=sorted(CONTROLS),
                        help="the controls to play (default: all)")
    args = parser.parse_args()
    for name in args.control or CONTROLS:
        play(name, CONTROLS[name], args)


if __name__ == "__main__":
    sys.exit(main())
