#!/usr/bin/env python3
"""The engine at its limits, through the real binary: odd hash sizes, depth
and time limits at their edges, games past the game record's 200 places,
input cut off mid-line, thousands of set-ups in one run, wide positions,
mates in one, a king checked three times, replies read from a pipe
one at a time and a long search whose GUI goes away.

  robustness.py VELMOR CASE      (CASE: one of the names in CASES)
"""

import os
import re
import select
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MOVE_LINE = re.compile(r"^move ([a-h][1-8][a-h][1-8][qrbn]?)$", re.M)
FIRST_MOVES = {f + "2" + f + r for f in "abcdefgh" for r in "34"} | {
    "b1a3", "b1c3", "g1f3", "g1h3"}
# 218 legal moves for white, the most known; and the same with colours
# swapped, black to move.
WIDE_WHITE = "3Q4/1Q4Q1/4Q3/2Q4R/Q4Q2/3Q4/1Q4Rp/1K1BBNNk w - - 0 1"
WIDE_BLACK = "1k1bbnnK/1q4rP/3q4/q4q2/2q4r/4q3/1q4q1/3q4 b - - 0 1"


class Failure(Exception):
    pass


def Check(condition, message):
    if not condition:
        raise Failure(message)


def Run(velmor, text, *args, timeout=120):
    """velmor's output and exit status for the given standard input."""
    proc = subprocess.run([velmor] + list(args), input=text.encode("latin-1"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    if proc.stderr:
        sys.stderr.write(proc.stderr.decode("latin-1"))
    return proc.stdout.decode("latin-1"), proc.returncode


def Moves(output):
    return MOVE_LINE.findall(output)


def Diagrams(output):
    """Every board diagram in the output, as its eight rank lines."""
    rows = re.findall(r"^[1-8] \|.*\|$", output, re.M)
    return ["\n".join(rows[i:i + 8]) for i in range(0, len(rows) - 7, 8)]


def LongGame():
    with open(os.path.join(HERE, "long_game.txt")) as f:
        return [m for line in f if not line.startswith("#") for m in line.split()]


def Board(velmor, moves, fen=None):
    """The diagram after the given moves, played in a fresh process."""
    text = "xboard\n" + ("setboard %s\n" % fen if fen else "") + "".join(m + "\n" for m in moves)
    out, _ = Run(velmor, text + "board\nquit\n")
    return Diagrams(out)[-1]


def HashArguments(velmor):
    """Every size argument starts the engine, which then plays."""
    for argument, sizes in (("0", [4]), ("1", [4]), ("2", [4]), ("-5", [4]), ("abc", [4]),
                            ("4096", None), ("100000", None)):
        out, status = Run(velmor, "xboard\nnew\nsd 3\ngo\ne7e5\n", argument)
        m = re.search(r"^(\d+) mb hash$", out, re.M)
        Check(m, "hash %s: no hash line" % argument)
        size = int(m.group(1))
        # Beyond memory or the 2048 MB the table can count, a smaller
        # power of two, or 0 for the one-bucket table.
        allowed = sizes or [0] + [1 << k for k in range(12)]
        Check(size in allowed, "hash %s: %d MB in use" % (argument, size))
        Check(len(Moves(out)) == 2, "hash %s: %d moves played" % (argument, len(Moves(out))))
        Check(Moves(out)[0] in FIRST_MOVES, "hash %s: first move %s" % (argument, Moves(out)[0]))
        Check(status == 1, "hash %s: exit status %d" % (argument, status))


def LongGamePastTheRecord(velmor):
    """300 plies pass the game record's limit six times; the engine then
    searches with the shifted record, and take-back reaches exactly the
    oldest kept position."""
    moves = LongGame()
    text = "xboard\npost\n" + "".join(m + "\n" for m in moves) + "sd 3\ngo\nboard\n"
    text += "unmove\n" * 200 + "board\n"
    out, status = Run(velmor, text + "quit\n")
    Check(status == 0, "exit status %d" % status)
    played = Moves(out)
    Check(len(played) == 1, "%d engine moves" % len(played))
    Check(not re.search(r"^(1-0|0-1|1/2-1/2)", out, re.M), "the game ended")
    # Record 200 is never written: at move 200, and every 20 moves after
    # it, the oldest 20 go and the current record lands at 180.
    plies = len(moves) + 1
    kept = 180 + (plies - 200) % 20
    errors = out.count("Not enough history")
    Check(errors == 200 - kept, "%d take-backs failed, %d expected" % (errors, 200 - kept))
    after_move, after_unmoves = Diagrams(out)
    Check(after_move == Board(velmor, moves + played), "board after the engine's move")
    Check(after_unmoves == Board(velmor, (moves + played)[:plies - kept]),
          "board after %d take-backs" % kept)

    # From the oldest kept position the game is played forward again, past
    # the limit once more, and the engine answers at the end.
    rest = (moves + played)[plies - kept:]
    text = "xboard\n" + "".join(m + "\n" for m in moves + played) + "unmove\n" * kept
    text += "".join(m + "\n" for m in rest) + "board\nsd 2\ngo\n"
    out, status = Run(velmor, text + "quit\n")
    Check(status == 0 and "Not enough history" not in out, "replay after take-back")
    Check(Diagrams(out)[-1] == after_move, "board after playing the taken-back moves again")
    Check(len(Moves(out)) == 1, "no answer after the replay")


def DepthLimits(velmor):
    """sd 0 and sd 1 run exactly the first iteration; sd 99 stops on time."""
    for depth, deepest in (("0", 1), ("1", 1), ("2", 2), ("99", None)):
        out, status = Run(velmor, "xboard\npost\nnew\nsd %s\nst 1\ngo\n" % depth)
        depths = [int(d) for d in re.findall(r"^(\d+) -?\d+ \d+ \d+ ", out, re.M)]
        Check(depths, "sd %s: no thinking lines" % depth)
        if deepest:
            Check(max(depths) == deepest, "sd %s: searched to depth %d" % (depth, max(depths)))
        Check(len(Moves(out)) == 1 and Moves(out)[0] in FIRST_MOVES, "sd %s: no legal move" % depth)
        Check(status == 1, "sd %s: exit status %d" % (depth, status))


def MoveTimes(velmor):
    """st 0 leaves no time at all and st 1 one second; the engine still
    answers every move with a legal one."""
    for seconds in ("0", "1"):
        out, status = Run(velmor, "xboard\nst %s\nnew\ngo\ne7e5\nboard\n" % seconds)
        played = Moves(out)
        Check(len(played) == 2, "st %s: %d moves" % (seconds, len(played)))
        Check(played[0] in FIRST_MOVES, "st %s: first move %s" % (seconds, played[0]))
        Check(status == 1, "st %s: exit status %d" % (seconds, status))
        # The reply is a legal move of the game: a fresh engine takes it
        # and reaches the same board.
        before = Board(velmor, [played[0], "e7e5"])
        after = Board(velmor, [played[0], "e7e5", played[1]])
        Check(after != before and after == Diagrams(out)[-1], "st %s: reply %s" % (seconds, played[1]))


def EndOfInputMidLine(velmor):
    """Input that stops inside a line ends the run with status 1 after
    the part that arrived."""
    cases = [
        ("", "", None),
        ("xboard\nqu", "", None),
        ("xboard\nsetboard rnbqkbnr/pppp", "Error (incomplete fen): setboard", None),
        ("xboard\nnew\ne2e", "", 0),
        ("xboard\nnew\nsd 2\ngo", "", 1),
        ("xboard\nnew\nsd 2\ngo\ne7", "", 1),
        ("xboard\nping 4" + "x" * 505, "pong 4" + "x" * 505, None),
    ]
    for text, expected, moves in cases:
        out, status = Run(velmor, text)
        Check(status == 1, "%r: exit status %d" % (text[-20:], status))
        Check(expected in out, "%r: %r missing" % (text[-20:], expected))
        if moves is not None:
            Check(len(Moves(out)) == moves, "%r: %d moves" % (text[-20:], len(Moves(out))))


def SetUpCycles(velmor):
    """Thousands of set-ups in one run, good and bad, each followed by a
    move or a take-back, leave a sound engine."""
    good = ["r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
            "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", WIDE_BLACK]
    bad = ["8/8/8/8/8/8/8/8 w - - 0 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x",
           "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN"]
    replies = ["e5f7", "b4b1", "e5f6", "b7a7"]
    cycles = 1500
    lines = ["xboard"]
    for i in range(cycles):
        k = i % 4
        lines += ["new", "force", "e2e4", "setboard " + good[k], replies[k], "unmove", "unmove",
                  "setboard " + bad[k], "e2e4", "unmove"]
    lines += ["setboard " + good[0], replies[0], "board", "sd 2", "go"]
    out, status = Run(velmor, "\n".join(lines) + "\n", "4", timeout=300)
    Check(status == 1, "exit status %d" % status)
    Check(out.count("Error (") == cycles, "%d error lines" % out.count("Error ("))
    Check(out.count("Not enough history") == cycles, "%d failed take-backs" %
          out.count("Not enough history"))
    Check(Diagrams(out)[-1] == Board(velmor, [replies[0]], good[0]), "the last position")
    Check(len(Moves(out)) == 1, "no answer at the end")


def WidePositions(velmor):
    """The engine searches positions with 218 legal moves, either side to
    move, and plays one of them."""
    for fen in (WIDE_WHITE, WIDE_BLACK):
        for limits in ("sd 4", "st 1"):
            out, status = Run(velmor, "xboard\npost\nsetboard %s\n%s\ngo\n" % (fen, limits))
            Check(status == 1 and "Error" not in out, "%s: exit status %d" % (fen, status))
            played = Moves(out)
            Check(len(played) == 1, "%s, %s: %d moves" % (fen, limits, len(played)))
            Check(Board(velmor, played, fen) != Board(velmor, [], fen),
                  "%s: %s is not a legal move" % (fen, played[0]))


def MateInOne(velmor):
    """Either side finds its one mating move, announces it with the mate
    score of one ply and reports the mate."""
    for fen, mate, result in (("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "1-0 {Checkmate}"),
                              ("r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", "0-1 {Checkmate}")):
        for limits in ("sd 4", "st 1"):
            out, status = Run(velmor, "xboard\npost\nsetboard %s\n%s\ngo\n" % (fen, limits))
            Check(Moves(out) == [mate], "%s: played %s" % (fen, Moves(out)))
            Check(re.search(r"^\d+ 32766 \d+ \d+ %s$" % mate, out, re.M),
                  "%s: no thinking line with mate in one" % fen)
            Check(out.rstrip().endswith("move %s\n%s" % (mate, result)), "%s: result" % fen)
            Check(status == 1, "%s: exit status %d" % (fen, status))


def ThreeCheckers(velmor):
    """Set-up takes positions no game reaches, such as a king checked by
    three men; the king then steps along none of their lines."""
    fen = "4k3/2q3b1/8/r3K3/8/8/8/8 w - - 0 1"
    for limits in ("sd 3", "st 1"):
        out, status = Run(velmor, "xboard\nsetboard %s\n%s\ngo\n" % (fen, limits))
        Check(status == 1, "%s: exit status %d" % (limits, status))
        Check(Moves(out) and Moves(out)[0] in ("e5e4", "e5e6"), "%s: played %s" % (limits, Moves(out)))
    # e5f5 stays on the rook's rank: not a move.
    Check(Board(velmor, ["e5f5"], fen) == Board(velmor, [], fen), "e5f5 was taken")


def PipedReplies(velmor):
    """Each reply reaches a pipe before the next command is sent: a reader
    that waits for one reply before it writes more is never left waiting."""
    replies = (  # a command (none: start-up) and the end of its reply
        ("", rb" mb hash\n\n"),
        ("xboard\nboard", rb"\n    a   b   c   d   e   f   g   h\n"),
        ("help", rb"\n\.\n\?\n"),
        ("ping 7", rb"\npong 7\n\n?"),
        ("setboard 8/8/8/8/8/8/8/8 w - - 0 1",
         rb"\nError \(each side must have exactly one king\): setboard\n"),
        ("sd 1\ngo", rb"\nmove [a-h][1-8][a-h][1-8]\n"),
        ("unmove\nunmove", rb"\nNot enough history\n"),
        ("protover 2", rb"\nfeature done=1\n"),
    )
    proc = subprocess.Popen([velmor], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        for command, end in replies:
            if command:
                proc.stdin.write(command.encode() + b"\n")
                proc.stdin.flush()
            text, deadline = b"", time.time() + 10
            while not re.search(end + rb"\Z", b"\n" + text):
                ready, _, _ = select.select([proc.stdout], [], [], max(0, deadline - time.time()))
                Check(ready, "%r: no complete reply within 10 s, only %r" % (command, text[-60:]))
                chunk = os.read(proc.stdout.fileno(), 65536)
                Check(chunk, "%r: output ended" % command)
                text += chunk
    finally:
        proc.stdin.close()
        proc.wait(30)


def GuiGone(velmor):
    """A search of 100 minutes ends soon after both pipes close, as at the
    end of input (status 1), thinking or not, in analysis too."""
    setups = ("level 0 9999 0\ntime 2147483647\npost\ngo",
              "level 0 9999 0\ntime 2147483647\nnopost\ngo",
              "st 3600\nnopost\ngo",
              "nopost\nanalyze")
    for setup in setups:
        proc = subprocess.Popen([velmor], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        proc.stdin.write(b"xboard\n" + setup.encode() + b"\n")
        proc.stdin.flush()
        time.sleep(0.3)
        Check(proc.poll() is None, "%r: not searching" % setup)
        proc.stdin.close()
        proc.stdout.close()
        try:
            status = proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise Failure("%r: still searching 10 s after the pipes closed" % setup)
        Check(status == 1, "%r: exit status %d" % (setup, status))


CASES = {
    "gui_gone": GuiGone,
    "piped_replies": PipedReplies,
    "three_checkers": ThreeCheckers,
    "hash_arguments": HashArguments,
    "long_game": LongGamePastTheRecord,
    "depth_limits": DepthLimits,
    "move_times": MoveTimes,
    "end_of_input": EndOfInputMidLine,
    "setup_cycles": SetUpCycles,
    "wide_positions": WidePositions,
    "mate_in_one": MateInOne,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit(__doc__)
    try:
        CASES[sys.argv[2]](sys.argv[1])
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
