#!/usr/bin/env python3
"""velmor inside Debian's pychess 1.0.3: a game from a pasted position.

pychess runs under Xvfb with a throw-away HOME, velmor entered in its
engines file as an xboard engine, behind the logging wrapper (engine_log.py,
one log per engine process). Through its accessibility tree, as a user:
Game, New Game, From Custom Position; Paste FEN (a position with black to
move, on the clipboard); white Fairy-Max, black velmor; Start Game. velmor
must move first and the game must play on: velmor answers each of
Fairy-Max's moves until it has made VELMOR_MOVES, says no `Error` or
`Illegal` line, and each of its moves is legal on the board that pychess
keeps (the moves replayed from the position into a fresh velmor).

  pychess_game.py [--velmor BIN] [--shots DIR] [--keep DIR]
"""

import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from accessible import Accessibles  # noqa: E402
from desktop import Arguments, ProcessLog, Until, Workspace  # noqa: E402
from xboard_match import FAIRYMAX, Display, Read, Replay, Stop, Subject, Conclude  # noqa: E402

PYCHESS = "/usr/games/pychess"
# Black to move, no castling rights, the queen free to move (d8e8 among
# its moves: the move that pychess once sent to a velmor whose board it
# had reset).
FEN = "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 b - - 3 10"
VELMOR_MOVES = 6
MOVE_SECONDS = 30  # for a move of either engine; untimed, they take seconds
ENGINES_JSON = """[{"name": "velmor", "protocol": "xboard", "command": "%s",
  "workingDirectory": "%s", "recheck": true, "country": "unknown", "comment": "",
  "level": 20}]
"""
MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")




def GameMoves(lines):
    moves = []
    for _, direction, text in lines:
        if direction == ">" and text.startswith("setboard "):
            moves = []
        elif direction == ">" and MOVE.match(text):
            moves.append(text)
        elif direction == "<" and text.startswith("move "):
            moves.append(text.split()[1])
    return moves


def Click(node):
    node.queryAction().doAction(0)


def Run(args, workdir, shots):
    faults, notes = [], []
    home = os.path.join(workdir, "home")
    os.makedirs(os.path.join(home, ".config", "pychess"))
    wrapper = os.path.join(workdir, "velmor")
    with open(wrapper, "w") as f:
        f.write('#!/bin/sh\nexec %s %s %s/engine.$$.log %s "$@"\n' % (
            sys.executable, os.path.join(HERE, "engine_log.py"), workdir,
            os.path.abspath(args.velmor)))
    os.chmod(wrapper, 0o755)
    with open(os.path.join(home, ".config", "pychess", "engines.json"), "w") as f:
        f.write(ENGINES_JSON % (wrapper, workdir))
    # pychess looks for the engines it knows in PATH and asks each for its
    # features, which takes a minute with all of Debian's: only Fairy-Max
    # is put where it looks.
    games = os.path.join(workdir, "games")
    os.makedirs(games)
    os.symlink(FAIRYMAX, os.path.join(games, "fairymax"))
    with Display(workdir) as display:
        bus_file = os.path.join(workdir, "bus")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   DISPLAY=":%d" % display.number, PATH="/usr/bin:/bin:" + games)
        env.pop("XAUTHORITY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        out = open(os.path.join(workdir, "pychess.out"), "w")
        proc = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS" > %s; '
             'exec %s --no-version-check' % (bus_file, PYCHESS)],
            cwd=workdir, env=env, stdin=subprocess.DEVNULL, stdout=out,
            stderr=subprocess.STDOUT, start_new_session=True)
        clipboard = None
        try:
            Until(lambda: Read(bus_file).strip(), 30, "dbus-run-session started no bus")
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = Read(bus_file).strip()
            os.environ["DISPLAY"] = ":%d" % display.number
            app = "pychess"
            menu = Until(lambda: Accessibles(app, "From Custom Position", "menu item"), 60,
                         "pychess showed no menu")[0]
            # The start-up's dialogs: the tip of the day, a question about
            # downloads, the search for engines.
            for frame, button in (("Tip Of The day", "Close"), ("Ask for permissions", "OK")):
                for node in Accessibles(app, frame, "frame"):
                    for b in Accessibles(node, button, "push button"):
                        Click(b)
            Until(lambda: not [n for n in Accessibles(app, role="label")
                               if "discovering your engines" in (n.name or "")], 120,
                  "pychess never finished discovering its engines")
            clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"],
                                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, text=True)
            clipboard.stdin.write(FEN)
            clipboard.stdin.close()
            time.sleep(0.5)
            Click(menu)
            dialog = Until(lambda: Accessibles(app, "Setup Position", "dialog"), 20,
                           "no Setup Position dialog")[0]
            Click(Accessibles(dialog, "Paste FEN", "push button")[0])
            time.sleep(1)
            pasted = [n.queryText().getText(0, -1) for n in Accessibles(dialog, role="text")]
            if FEN not in pasted:
                faults.append("Paste FEN gave %s, not %s" % (pasted, FEN))
            combos = Accessibles(dialog, "Human Being", "combo box")
            for combo, player in zip(combos, ("fairymax", "velmor")):
                items = [n.name for n in Accessibles(combo, role="menu item")]
                if player not in items:
                    raise RuntimeError("pychess offers no %s, only %s" % (player, items))
                combo.querySelection().selectChild(items.index(player))
            time.sleep(0.5)
            Click(Accessibles(dialog, "Start Game", "push button")[0])
            start = time.time()
            # The game plays on: velmor's moves counted in its log.
            counted = 0
            while counted < VELMOR_MOVES:
                lines = ProcessLog(workdir, "setboard ")
                said = [t for _, d, t in lines if d == "<" and t.startswith("move ")]
                if len(said) > counted:
                    counted, start = len(said), time.time()
                elif time.time() - start > 2 * MOVE_SECONDS:
                    moves = GameMoves(lines)
                    last = lines[-1] if lines else ("", "", "(no log)")
                    raise RuntimeError("the game stopped after %d of velmor's moves: %s; the "
                                       "log's last line %s %s %s" % (
                                           counted, " ".join(moves), *last))
                time.sleep(0.5)
            notes.append("screenshot %s" % Shot(display, shots, "pychess-game.png"))
        except RuntimeError as error:
            faults.append("%s (screenshot %s)" % (error, Shot(display, shots, "pychess-fault.png")))
        finally:
            if clipboard:
                clipboard.terminate()
                clipboard.wait()
            Stop(proc)
            out.close()
    lines = ProcessLog(workdir, "setboard ")
    moves = GameMoves(lines)
    notes.append("from %s: %s" % (FEN, " ".join(moves)))
    for _, direction, text in lines:
        if direction == "<" and re.match(r"(Error|Illegal)", text):
            faults.append("velmor said %r" % text)
    for k in range(1, len(moves) + 1):
        if Replay(Subject(args.velmor), FEN, moves[:k]) == Replay(Subject(args.velmor), FEN,
                                                                  moves[:k - 1]):
            faults.append("move %d, %s, is illegal after %s" % (k, moves[k - 1],
                                                               " ".join(moves[:k - 1])))
            break
    return faults, notes


def Shot(display, shots, name):
    path = os.path.join(shots, name)
    subprocess.run(["import", "-window", "root", path],
                   env=dict(os.environ, DISPLAY=":%d" % display.number))
    return path


def Main():
    args = Arguments(__doc__)
    for program in (PYCHESS, shutil.which("xclip"), shutil.which("dbus-run-session")):
        if not program or not os.path.exists(program):
            sys.exit("missing programs: install pychess, xclip and dbus")
    shots, workdir = Workspace(args, "velmor-pychess-")
    start = time.time()
    faults, notes = Run(args, workdir, shots)
    return Conclude("pychess: a pasted position", faults, notes, start, workdir, args.keep,
                   "pychess's records")


if __name__ == "__main__":
    sys.exit(Main())
