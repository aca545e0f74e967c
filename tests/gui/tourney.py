#!/usr/bin/env python3
"""velmor in a tourney-manager match against Fairy-Max.

Debian's tourney-manager (a shell around xboard) plays one match of GAMES
games between velmor, set up as the README says (an engines file entry),
and Fairy-Max, under Xvfb. Colours alternate, and with them which of
xboard's two engines velmor is (the first program plays white). Every game
must end by the rules: a result that tourney-manager recorded, not an
error, with a reason that is a mate, a draw by the rules or a resignation;
velmor says no `Error` or `Illegal` line.

  tourney.py [--velmor BIN] [--games 20] [--workers N] [--keep DIR]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from xboard_match import FAIRYMAX, LEGAL_END, XBOARD, Display, ParsePgn, Read, Conclude  # noqa: E402

TOURNEY_MANAGER = "/usr/games/tourney-manager"
# tourney-manager's -tc takes whole minutes; xboard takes the last of each
# option, so these come after its own. xboard is told to judge claims, and
# to write its debug log (what the engines said) to the game's log file.
XBOARD_ARGS = ("-tc 0:10 -inc 0.1 -mps 0 -testClaims true -checkMates true "
               "-materialDraws true -trivialDraws false -autoCallFlag true "
               "-saveSettingsOnExit false -soundProgram true -animateMoving false -size small "
               "-nameOfDebugFile /dev/stdout")
CONFIG = """xboard_path = %(xboard)s
xboard_user_args = %(args)s
games_per_match = %(games)d
time_per_session = 1
moves_per_session = 40
type = rr
include engines.conf
player = Velmor
player = Fairy-Max
"""
# The README's entry, and Fairy-Max's. tourney-manager appends the args to
# the program with a space between, and xboard passes an empty last word
# on, which Fairy-Max takes for its piece file: it gets its own arguments.
ENGINES = """engine = Velmor
bin    = %(velmor)s
args   = 64 -book

engine = Fairy-Max
bin    = %(fairymax)s
args   = 22 /usr/share/games/fairymax/fmax.ini
"""
GAME_SECONDS = 300  # a bound that only tells a hang from a long game


def Main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--velmor", default=os.path.join(HERE, "..", "..", "build", "velmor"))
    parser.add_argument("--games", type=int, default=20)
    # A game keeps about one core busy (no pondering): half the games at once
    # where the cores allow, one core left for the rest.
    parser.add_argument("--workers", type=int, default=max(1, min(10, (os.cpu_count() or 2) - 1)))
    parser.add_argument("--keep", metavar="DIR", help="keep the tourney's files in DIR")
    args = parser.parse_args()
    if not os.path.exists(TOURNEY_MANAGER):
        sys.exit("missing %s: install tourney-manager" % TOURNEY_MANAGER)
    workdir = args.keep or tempfile.mkdtemp(prefix="velmor-tourney-")
    os.makedirs(workdir, exist_ok=True)
    with open(os.path.join(workdir, "engines.conf"), "w") as f:
        f.write(ENGINES % {"velmor": os.path.abspath(args.velmor), "fairymax": FAIRYMAX})
    with open(os.path.join(workdir, "velmor.conf"), "w") as f:
        f.write(CONFIG % {"xboard": XBOARD, "args": XBOARD_ARGS, "games": args.games})
    start = time.time()
    faults, notes = [], []
    with Display(workdir) as display:
        env = dict(os.environ, HOME=workdir, DISPLAY=":%d" % display.number)
        env.pop("XAUTHORITY", None)
        out_path = os.path.join(workdir, "tourney.out")
        with open(out_path, "w") as out:
            proc = subprocess.Popen([TOURNEY_MANAGER, "velmor"], cwd=workdir, env=env,
                                    stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT,
                                    text=True, start_new_session=True)
            proc.stdin.write("create\nstart %d\n" % args.workers)
            proc.stdin.flush()
            rounds = -(-args.games // args.workers)
            deadline = time.time() + GAME_SECONDS * rounds + 60
            while time.time() < deadline and "Runner thread terminated" not in Read(out_path):
                time.sleep(1)
            if "Runner thread terminated" not in Read(out_path):
                faults.append("the tourney did not end in time (a hang)")
                proc.stdin.write("stop\n")
            proc.stdin.write("print\nquit\n")
            proc.stdin.close()
            try:
                proc.wait(GAME_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, 9)
                proc.wait()
    output = Read(out_path)
    for line in output.splitlines():
        if re.search(r"Error|error", line):
            faults.append("tourney-manager: " + line.strip())
    for number in range(1, args.games + 1):
        stem = os.path.join(workdir, "velmor.match-001-%03d" % number)
        games = ParsePgn(Read(stem + ".pgn"))
        if len(games) != 1:
            faults.append("game %d: no game saved" % number)
            continue
        game = games[0]
        where = "game %d (velmor %s, xboard's %s engine)" % (
            number, "white" if game.white == "Velmor" else "black",
            "first" if game.white == "Velmor" else "second")
        notes.append("%s: %s {%s}" % (where, game.result, game.reason))
        if game.result == "*" or not LEGAL_END.match(game.reason):
            faults.append("%s: %s {%s}" % (where, game.result, game.reason))
        for line in Read(stem + ".log").splitlines():
            m = re.match(r"^\d+ <(first|second)\s*: ((Error|Illegal).*)$", line)
            if m and (m.group(1) == "first") == (game.white == "Velmor"):
                faults.append("%s: velmor said %r" % (where, m.group(2)))
    return Conclude("tourney-manager against Fairy-Max", faults, notes, start, workdir, args.keep,
                   "the tourney's files", "%d games  " % args.games)


if __name__ == "__main__":
    sys.exit(Main())
