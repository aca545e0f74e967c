#!/usr/bin/env python3
"""The perft tool's output format and its errors, through the real binary.

Usage: perft_cli.py PATH-TO-velmor-perft
"""
import re
import subprocess
import sys

PERFT = sys.argv[1]
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
POS5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"

failures = []


def run(*args):
    return subprocess.run([PERFT, *args], capture_output=True, text=True, timeout=60)


def check(what, ok, detail=""):
    if not ok:
        failures.append(f"{what}: {detail}")


def divide(result):
    """Parses the perftree output: move lines, an empty line, the total."""
    lines = result.stdout.split("\n")
    assert lines[-1] == "", "output ends with a line feed"
    body, total = lines[:-3], lines[-2]
    assert lines[-3] == "", "an empty line before the total"
    moves = [line.split(" ") for line in body]
    return [(m, int(n)) for m, n in moves], int(total)


def expect_counts(what, args, expected, total):
    result = run(*args)
    check(what + " exit status", result.returncode == 0, result.returncode)
    try:
        moves, got_total = divide(result)
    except (AssertionError, ValueError) as error:
        check(what + " format", False, f"{error}: {result.stdout!r}")
        return None
    check(what + " counts", dict(moves) == expected, moves)
    check(what + " one line per move", len(moves) == len(expected), len(moves))
    check(what + " total", got_total == total == sum(expected.values()), got_total)
    check(what + " statistics", re.fullmatch(rf"nodes {total} time \d+ ms nps \d+\n", result.stderr),
          repr(result.stderr))
    return [m for m, _ in moves]


def expect_error(what, args, message):
    result = run(*args)
    check(what + " exit status", result.returncode == 2, result.returncode)
    check(what + " message", message in result.stderr, repr(result.stderr))
    check(what + " no output", result.stdout == "", repr(result.stdout))


# Depth 1 from the default position: the moves in generation order, one each.
ORDER = ("g1h3 g1f3 b1c3 b1a3 h2h3 g2g3 f2f3 e2e3 d2d3 c2c3 b2b3 a2a3 "
         "h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4").split()
result = run("1")
check("depth 1 output", result.stdout == "".join(f"{m} 1\n" for m in ORDER) + "\n20\n", repr(result.stdout))
check("depth 1 status", result.returncode == 0, result.returncode)

START_3 = {"a2a3": 380, "b2b3": 420, "c2c3": 420, "d2d3": 539, "e2e3": 599, "f2f3": 380, "g2g3": 420,
           "h2h3": 380, "a2a4": 420, "b2b4": 421, "c2c4": 441, "d2d4": 560, "e2e4": 600, "f2f4": 401,
           "g2g4": 421, "h2h4": 420, "b1a3": 400, "b1c3": 440, "g1f3": 440, "g1h3": 400}
order = expect_counts("start depth 3", ["3", START], START_3, 8902)
check("start depth 3 order", order == ORDER, order)

# Moves as separate arguments, as one argument (perftree's way) or none.
AFTER_E4_E5 = dict.fromkeys("a2a3 b2b3 c2c3 d2d3 f2f3 g2g3 h2h3 a2a4 c2c4 g2g4 h2h4 b1a3 b1c3 g1e2 g1f3 "
                            "g1h3 f1e2 f1d3 f1c4 d1e2 d1f3 d1g4 e1e2".split(), 29)
AFTER_E4_E5.update({"b2b4": 28, "d2d4": 30, "f2f4": 30, "f1b5": 26, "f1a6": 28, "d1h5": 26})
expect_counts("separate moves", ["2", START, "e2e4", "e7e5"], AFTER_E4_E5, 835)
expect_counts("one argument", ["2", START, "e2e4 e7e5"], AFTER_E4_E5, 835)
expect_counts("one argument, extra blanks", ["2", START, " e2e4  e7e5 "], AFTER_E4_E5, 835)
expect_counts("empty move argument", ["3", START, ""], START_3, 8902)

# Castling, en passant and promotion moves given as text.
KIWI_MOVES = {"b4b3": 49, "g6g5": 48, "a7a6": 49, "c7c6": 50, "d7d6": 48, "a7a5": 48, "c7c5": 50,
              "h3g2": 49, "e6d5": 49, "b4c3": 49, "b4a3": 50, "b6a4": 49, "b6c4": 48, "b6d5": 49,
              "b6c8": 49, "f6e4": 52, "f6g4": 48, "f6d5": 50, "f6h5": 50, "f6h7": 50, "f6g8": 50,
              "b5e2": 46, "b5d3": 47, "b5a4": 50, "b5c4": 47, "b5a6": 49, "b5c6": 50, "g7h6": 49,
              "g7f8": 49, "a8b8": 49, "a8c8": 49, "a8d8": 49, "h8h4": 49, "h8h5": 49, "h8h6": 49,
              "h8h7": 49, "h8f8": 49, "h8g8": 49, "e7c5": 49, "e7d6": 48, "e7d8": 49, "e7f8": 49,
              "e8d8": 49, "e8f8": 49, "e8g8": 49, "e8c8": 49}
expect_counts("castling and a double step", ["2", KIWIPETE, "e1g1 a6b5 a2a4"], KIWI_MOVES, 2253)
POS5_MOVES = {"c6c5": 52, "a7a6": 51, "b7b6": 52, "f7f6": 52, "g7g6": 51, "h7h6": 51, "a7a5": 51,
              "b7b5": 51, "f7f5": 50, "g7g5": 50, "h7h5": 51, "f2d1": 43, "f2h1": 47, "f2d3": 5,
              "f2h3": 48, "f2e4": 50, "f2g4": 48, "b8a6": 52, "b8d7": 48, "e7a3": 50, "e7b4": 8,
              "e7h4": 49, "e7c5": 50, "e7g5": 50, "e7d6": 50, "e7f6": 51, "h8g8": 51, "f8g8": 51,
              "f8e8": 51, "d8e8": 53, "d8c8": 42}
expect_counts("a promotion", ["2", POS5, "d7c8q"], POS5_MOVES, 1459)
expect_counts("upper-case move text", ["2", POS5, "D7C8Q"], POS5_MOVES, 1459)

# A finished game has no moves; the largest depth is accepted.
result = run("20", START, "f2f3 e7e5 g2g4 d8h4")
check("depth 20 after mate", result.returncode == 0 and result.stdout == "\n0\n",
      f"{result.returncode} {result.stdout!r}")

# Bad input: a message on standard error, status 2, nothing counted.
for depth in ["0", "21", "-1", "abc", "3x", "", "99999999999999999999"]:
    expect_error(f"depth {depth!r}", [depth], "depth")
expect_error("no arguments", [], "usage")
expect_error("bad color", ["1", "8/8/8/8/8/8/8/K6k x"], "bad color in fen")
expect_error("incomplete", ["1", "rnbqkbnr/pppppppp"], "incomplete fen")
expect_error("bad piece", ["1", "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"], "invalid piece in fen")
expect_error("no kings", ["1", "8/8/8/8/8/8/8/8 w - - 0 1"], "each side must have exactly one king")
expect_error("mated", ["1", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"],
             "game over - no moves")
expect_error("side not moving in check", ["1", "4k3/8/8/8/8/8/8/4K2r b - - 0 1"], "side not moving is in check")
expect_error("illegal move", ["1", START, "e2e5"], "e2e5")
expect_error("illegal second move", ["1", START, "e2e4 e2e4"], "e2e4")
expect_error("promotion without its letter", ["1", POS5, "d7c8"], "d7c8")
expect_error("letters beyond the board", ["1", START, "i1i3"], "i1i3")
expect_error("a move after mate", ["1", START, "f2f3 e7e5 g2g4 d8h4 a2a3"], "a2a3")

# The switches change how the count is made, never what it says: counting
# by lists, workers, a shared table of counts (tiny tables collide all the
# time), wherever the switches stand.
POS4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"
for what, args in [("start depth 4", ["4", START]), ("Kiwipete depth 3", ["3", KIWIPETE]),
                   ("position 4 depth 4", ["4", POS4]), ("after two moves", ["3", START, "e2e4 d7d5"]),
                   ("a line that ends in mate", ["4", START, "f2f3 e7e5 g2g4"])]:
    plain = run(*args)
    check(what + " plain run", plain.returncode == 0, plain.stderr)
    for switches in (["--list"], ["-t", "1", "--hash", "1"], ["-t", "2"], ["-t", "3", "--hash", "1"],
                     ["-t", "16", "--hash", "2"], ["--hash", "0", "-t", "5", "--list"]):
        result = run(*switches, *args)
        check(f"{what} with {' '.join(switches)}", result.returncode == 0 and result.stdout == plain.stdout,
              f"{result.returncode} {result.stdout!r} {result.stderr!r}")
result = run(*args[:2], "-t", "4")
check("switches after the position", result.returncode == 0 and result.stdout == run(*args[:2]).stdout,
      repr(result.stderr))

# The threads share one table: every count and total as on one thread,
# whatever the table (none, a tiny one, or a big one) and the number of
# threads, more than the pieces of work a ply gives included.
for args, total in [(["5", START], 4865609), (["4", KIWIPETE], 4085603)]:
    plain = run(*args)
    for threads in ["1", "2", "3", "5", "16"]:
        for megabytes in ["0", "1", "16"]:
            result = run("-t", threads, "--hash", megabytes, *args)
            check(f"{args[0]} {args[1]} on {threads} threads, {megabytes} MB", result.returncode == 0 and
                  result.stdout == plain.stdout and result.stdout.endswith(f"\n{total}\n"),
                  f"{result.returncode} {result.stdout[-40:]!r} {result.stderr!r}")

for args, message in [(["-t", "0", "3"], "-t takes"), (["-t", "x", "3"], "-t takes"),
                      (["-t", "1025", "3"], "-t takes"), (["--hash", "-1", "3"], "--hash takes"),
                      (["--hash", "65537", "3"], "--hash takes"), (["3", "-t"], "missing number"),
                      (["--list"], "usage")]:
    expect_error(" ".join(args), args, message)

for failure in failures:
    print("FAIL", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
