#!/usr/bin/env python3
"""velmor with -book, through its standard streams.

book_protocol.py VELMOR

- From a position whose book entry holds one move of weight 100, "go" plays
  that move after the line "0 0 0 0 (Book)"; the opponent's book reply is
  answered from the book again; a reply out of book is answered by a search,
  without the book line.
- The start position gets a book move; after "analyze" the book is never
  asked again, not even for the start position after "new".
"""
import subprocess
import sys

BOOK_LINE = "0 0 0 0 (Book)"
# 1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7 6.Re1 b5: the book plays
# 7.Bb3, and after 7...d6 8.c3, each as the entry's only move.
RUY_LOPEZ = "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5".split()
START_MOVES = {"e2e4", "d2d4", "g1f3", "c2c4", "b2b4", "f2f4"}

failures = []


def run(engine, lines):
    result = subprocess.run([engine, "4", "-book"], input="\n".join(lines + ["quit"]) + "\n",
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        failures.append(f"exit status {result.returncode}")
    return result.stdout.splitlines()


def expect(condition, message):
    if not condition:
        failures.append(message)


def engine_moves(lines):
    """Each "move" line with whether the book line came just before it."""
    moves = []
    for i, line in enumerate(lines):
        if line.startswith("move "):
            moves.append((line[5:], i > 0 and lines[i - 1] == BOOK_LINE))
    return moves


def book_moves_then_search(engine):
    lines = run(engine, ["xboard", "sd 2", "force"] + RUY_LOPEZ + ["go", "d7d6", "h7h6"])
    expect("internal book is on" in lines, "the banner does not say the book is on")
    moves = engine_moves(lines)
    expect(len(moves) == 3, f"expected three engine moves, got {moves}")
    if len(moves) == 3:
        expect(moves[0] == ("a4b3", True), f"first move {moves[0]}, expected a4b3 from the book")
        expect(moves[1] == ("c2c3", True), f"second move {moves[1]}, expected c2c3 from the book")
        expect(not moves[2][1], f"the reply to 8...h6 came from the book: {moves[2]}")
    expect(lines.count(BOOK_LINE) == 2, f"{lines.count(BOOK_LINE)} book lines, expected 2")


def no_book_after_analyze(engine):
    lines = run(engine, ["xboard", "sd 2", "go", "new", "analyze", "ping 1", "exit", "new", "go"])
    moves = engine_moves(lines)
    expect(len(moves) >= 2, f"expected a move before and after analyze, got {moves}")
    if moves:
        expect(moves[0][1] and moves[0][0] in START_MOVES, f"first move {moves[0]} is not a book move")
    expect("pong 1" in lines, "no pong after analyze")
    if "pong 1" in lines:
        after = lines[lines.index("pong 1"):]
        expect(BOOK_LINE not in after, "the book was asked after analyze")
        expect(any(line.startswith("move ") for line in after), "no move after analyze")


def main():
    engine = sys.argv[1]
    book_moves_then_search(engine)
    no_book_after_analyze(engine)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
