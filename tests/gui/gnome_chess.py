#!/usr/bin/env python3
"""velmor inside Debian's gnome-chess 43, set up as the README says.

Under Xvfb with a throw-away HOME: the system's engines file is copied to
~/.config/gnome-chess/engines.conf and velmor's section appended, velmor
behind a logging wrapper (engine_log.py). Then, as a user would:

- Menu New Game (Ctrl+N), Opposing Player: the list, read through the
  accessibility tree, holds velmor and every system engine that gnome-chess
  found installed (its own log names them);
- velmor chosen, playing white, Start: velmor makes the first move;
- a reply on the board, then Undo (Ctrl+Z) while velmor thinks: velmor
  must play nothing after the `force` that gnome-chess sends, and the game
  goes on: two more moves of ours are each answered, and gnome-chess never
  says that its computer player is confused.

Screenshots go to DIR (the build directory's gui-screenshots by default).

  gnome_chess.py [--velmor BIN] [--shots DIR] [--keep DIR]
"""

import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from accessible import Accessibles, pyatspi  # noqa: E402
from desktop import Arguments, LogLines, Until, Workspace  # noqa: E402
from xboard_match import Display, Read, Replay, Stop, Subject, Conclude  # noqa: E402

GNOME_CHESS = "/usr/games/gnome-chess"
SYSTEM_ENGINES = "/etc/gnome-chess/engines.conf"
# The README's section, velmor's binary being the logging wrapper here.
SECTION = "\n[Velmor]\nprotocol=cecp\nbinary=%s\n"
# The frame around the board, in gnome-chess's default theme.
BOARD_FRAME = "#2E3436"
CONFUSED = "The computer player is confused"
MOVE_SECONDS = 30  # for a move of velmor's (it takes about 2 s without a clock)
# Black's moves after white's first: each legal whatever white played.
FIRST_REPLY, AFTER_UNDO = "e7e5", "d7d6"
THIRD_CANDIDATES = ("g8f6", "b8c6", "e7e6", "a7a6", "h7h6", "c7c6")


class Session:
    """gnome-chess on a display, its engine log and its accessibility tree."""

    def __init__(self, workdir, display, shots):
        self.workdir, self.display, self.shots = workdir, display, shots
        self.log = os.path.join(workdir, "engine.log")
        self.proc = None
        self.faults = []

    def Start(self, velmor):
        home = os.path.join(self.workdir, "home")
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "gnome-chess"))
        os.makedirs(os.path.join(config, "glib-2.0", "settings"))
        wrapper = os.path.join(self.workdir, "velmor")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec %s %s %s %s \"$@\"\n" % (
                sys.executable, os.path.join(HERE, "engine_log.py"), self.log,
                os.path.abspath(velmor)))
        os.chmod(wrapper, 0o755)
        # The README's recipe: the system's list, then velmor's section.
        engines = os.path.join(config, "gnome-chess", "engines.conf")
        shutil.copy(SYSTEM_ENGINES, engines)
        with open(engines, "a") as f:
            f.write(SECTION % wrapper)
        # The user plays black, the board shown from white's side; the first
        # game, against no engine, is replaced from the New Game dialog.
        with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as f:
            f.write("[org/gnome/Chess]\nopponent='human'\nplay-as='black'\n"
                    "board-side='white'\ndifficulty='easy'\n")
        bus_file = os.path.join(self.workdir, "bus")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, GSETTINGS_BACKEND="keyfile",
                   DISPLAY=":%d" % self.display.number, G_MESSAGES_DEBUG="all",
                   PATH=os.environ.get("PATH", "/usr/bin:/bin") + ":/usr/games")
        env.pop("XAUTHORITY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        with open(os.path.join(self.workdir, "gnome-chess.out"), "w") as out:
            self.proc = subprocess.Popen(
                ["dbus-run-session", "--", "sh", "-c",
                 'echo "$DBUS_SESSION_BUS_ADDRESS" > %s; exec %s' % (bus_file, GNOME_CHESS)],
                cwd=self.workdir, env=env, stdin=subprocess.DEVNULL, stdout=out,
                stderr=subprocess.STDOUT, start_new_session=True)
        Until(lambda: Read(bus_file).strip(), 30, "dbus-run-session started no bus")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = Read(bus_file).strip()
        os.environ["DISPLAY"] = ":%d" % self.display.number
        self.window = Until(lambda: self.XdoSearch("to Move"), 60, "gnome-chess showed no window")

    def XdoSearch(self, name):
        out = subprocess.run(["xdotool", "search", "--name", name],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def Key(self, keys):
        # xdotool complains on stderr that Xvfb has no focused window.
        subprocess.run(["xdotool", "key", "--window", self.window, keys], check=True,
                       stderr=subprocess.DEVNULL)

    def Click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def Shot(self, name):
        path = os.path.join(self.shots, name)
        subprocess.run(["import", "-window", "root", path], check=True,
                       env=dict(os.environ, DISPLAY=":%d" % self.display.number))
        return path

    def Accessibles(self, name=None, role=None):
        return Accessibles("gnome-chess", name, role)

    def ClickAccessible(self, node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.Click(box.x + box.width // 2, box.y + box.height // 2)

    def Lines(self):
        """The engine log: (seconds, direction, text)."""
        return LogLines(self.log)

    def Moves(self):
        """The moves of the game in the log, after its last `new` (gnome-chess
        starts each game in a new engine, so this is the whole game), with
        each `undo` applied."""
        moves = []
        for _, direction, text in self.Lines():
            if direction == ">" and re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?$", text):
                moves.append(text)
            elif direction == "<" and text.startswith("move "):
                moves.append(text.split()[1])
            elif direction == ">" and text == "undo" and moves:
                moves.pop()
            elif direction == ">" and text == "remove":
                del moves[-2:]
        return moves

    def WaitEngineMove(self, after):
        """The engine's first `move` line after log line `after`."""
        def Probe():
            for i, (_, direction, text) in enumerate(self.Lines()):
                if i >= after and direction == "<" and text.startswith("move "):
                    return text.split()[1]
            return None
        return Until(Probe, MOVE_SECONDS, "velmor made no move in %d s" % MOVE_SECONDS)

    def Board(self):
        """The board's squares on the screen: (x of file a, y of rank 8, size)."""
        shot = self.Shot("gnome-chess-board.tmp.png")
        box = subprocess.run(
            ["convert", shot, "-fill", "#FF00FF", "-opaque", BOARD_FRAME, "-fill", "black",
             "+opaque", "#FF00FF", "-format", "%@", "info:"],
            capture_output=True, text=True, check=True).stdout
        os.remove(shot)
        width, _, x, y = (int(v) for v in re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", box).groups())
        size = width // 9  # eight squares and a half-square frame each side
        return x + size // 2, y + size // 2, size

    def Play(self, move):
        """Our move on the board: a click on each square."""
        left, top, size = self.Board()
        before = len(self.Lines())
        for square in (move[:2], move[2:4]):
            column, row = ord(square[0]) - ord("a"), 8 - int(square[1])
            self.Click(left + column * size + size // 2, top + row * size + size // 2)
            time.sleep(0.3)
        Until(lambda: any(d == ">" and t == move for _, d, t in self.Lines()[before:]), 10,
              "gnome-chess did not send our move %s" % move)
        return before

    def Confused(self):
        return any(CONFUSED in (node.name or "") for node in self.Accessibles(role="label"))

    def Stop(self):
        if self.proc:
            Stop(self.proc)


def Legal(velmor, moves, candidates):
    """The first candidate that is a legal move after `moves` (velmor's board
    changes with it)."""
    before = Replay(Subject(velmor), None, moves)
    for move in candidates:
        if Replay(Subject(velmor), None, moves + [move]) != before:
            return move
    raise RuntimeError("none of %s is legal after %s" % (candidates, " ".join(moves)))


def Run(args, workdir, shots):
    faults, notes = [], []
    with Display(workdir) as display:
        session = Session(workdir, display, shots)
        try:
            session.Start(args.velmor)
            detected = re.findall(r"Detected AI profile (.+) in (\S+)",
                                  Read(os.path.join(workdir, "gnome-chess.out")))
            system = sorted(name for name, _ in detected if name != "Velmor")
            session.Key("ctrl+n")
            combo = Until(lambda: session.Accessibles("Opposing Player", "combo box"),
                          20, "no New Game dialog")[0]
            session.ClickAccessible(combo)
            time.sleep(1)
            offered = [n.name for n in session.Accessibles(role="label")
                       if n.name in [name for name, _ in detected]]
            notes.append("opponent list: %s (screenshot %s)" % (
                ", ".join(dict.fromkeys(offered)), session.Shot("gnome-chess-opponents.png")))
            if not system:
                faults.append("gnome-chess found no system engine: the recipe hid them")
            for name in system + ["Velmor"]:
                if name not in offered:
                    faults.append("the opponent list lacks %s" % name)
            # The last Velmor label is the popover's entry (the first is the
            # dropdown's current choice).
            choice = [n for n in session.Accessibles("Velmor", "label")][-1]
            session.ClickAccessible(choice)
            time.sleep(0.5)
            session.ClickAccessible(session.Accessibles("Start", "label")[0])
            first = session.WaitEngineMove(0)
            notes.append("velmor opened with %s (screenshot %s)" % (
                first, session.Shot("gnome-chess-game.png")))
            # Our reply, and Undo while velmor thinks on its answer.
            at = session.Play(FIRST_REPLY)
            # gnome-chess sends our move under force and `go` a while later.
            Until(lambda: any(d == ">" and t == "go" for _, d, t in session.Lines()[at:]),
                  10, "gnome-chess sent no go after our move")
            time.sleep(0.5)
            lines = session.Lines()
            if any(d == "<" and t.startswith("move ") for _, d, t in lines[at:]):
                faults.append("velmor answered %s before the undo could be made" % FIRST_REPLY)
            undo_at = len(lines)
            session.Key("ctrl+z")
            Until(lambda: any(d == ">" and t in ("undo", "remove")
                              for _, d, t in session.Lines()[undo_at:]), 10,
                  "gnome-chess sent no undo")
            time.sleep(3)  # longer than velmor's move would have taken
            lines = session.Lines()
            said = [(s, t) for s, d, t in lines[undo_at:] if d == "<" and t.startswith("move ")]
            sent = [(s, t) for s, d, t in lines[undo_at:] if d == ">"]
            notes.append("Undo: gnome-chess sent %s" % ", ".join(
                "%s at %.2f s" % (t, s) for s, t in sent))
            for seconds, text in said:
                faults.append("velmor said %r at %.2f s, after gnome-chess's undo" % (text, seconds))
            shot = session.Shot("gnome-chess-after-undo.png")
            if session.Confused():
                faults.append("gnome-chess says \"%s\" (screenshot %s)" % (CONFUSED, shot))
            else:
                # The game goes on: two of our moves, each answered.
                for move in (AFTER_UNDO, None):
                    move = move or Legal(args.velmor, session.Moves(), THIRD_CANDIDATES)
                    at = session.Play(move)
                    answer = session.WaitEngineMove(at)
                    notes.append("we played %s, velmor answered %s" % (move, answer))
                time.sleep(1)  # the last move's animation
                shot = session.Shot("gnome-chess-goes-on.png")
                notes.append("the game after the undo: %s (screenshot %s)" % (
                    " ".join(session.Moves()), shot))
                if session.Confused():
                    faults.append("gnome-chess says \"%s\" (screenshot %s)" % (CONFUSED, shot))
        except RuntimeError as error:
            faults.append("%s (screenshot %s)" % (error, session.Shot("gnome-chess-fault.png")))
        finally:
            session.Stop()
    return faults, notes


def Main():
    args = Arguments(__doc__)
    for program in (GNOME_CHESS, shutil.which("xdotool"), shutil.which("convert"),
                    shutil.which("dbus-run-session")):
        if not program or not os.path.exists(program):
            sys.exit("missing programs: install gnome-chess, xdotool, imagemagick and dbus")
    shots, workdir = Workspace(args, "velmor-gnome-chess-")
    start = time.time()
    faults, notes = Run(args, workdir, shots)
    return Conclude("gnome-chess: recipe, game, undo", faults, notes, start, workdir, args.keep,
                   "gnome-chess's records")


if __name__ == "__main__":
    sys.exit(Main())
