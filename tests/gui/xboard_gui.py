#!/usr/bin/env python3
"""velmor inside xboard as a user drives it: Analysis Mode and Move Now.

xboard runs under Xvfb with velmor behind a logging wrapper (engine_log.py)
and is driven with the pointer and the keyboard (xdotool):

- Analysis Mode from the start: moves are made on the board while velmor
  analyses, one a second. After each, the first thinking line on the new
  position (its first move is one of the side to move's) must come within
  100 ms of the move in the log; velmor prints no move.
- The analysis of the last position must still be deepening 30 s after it
  began: velmor's process busy searching then (its CPU time).
- Machine White (Ctrl+W), xboard's 40 moves in 5 minutes (a search of
  several seconds), then Move Now (Ctrl+M) a second into velmor's search:
  xboard sends `?` and velmor's move must follow within MOVE_NOW_SECONDS.

With xboard's default time control the analysis, too, would stop after a
few seconds if it ran on a move's budget.

  xboard_gui.py [--velmor BIN] [--shots DIR] [--keep DIR]
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from desktop import Arguments, LogLines, Until, Workspace  # noqa: E402
from xboard_match import XBOARD, Display, Read, Stop, Conclude  # noqa: E402

# The moves made during the analysis, one a second.
ANALYSIS_MOVES = ["e2e4", "e7e5", "g1f3", "b8c6"]
MOVE_GAP = 1.0
NEW_SEARCH_DEPTH = 3
FIRST_LINE_SECONDS = 0.1
DEEPENING_SECONDS = 30
# The analysis's CPU time over this window must be at least that share.
CPU_WINDOW, CPU_BUSY = 2.0, 0.5
MOVE_NOW_SECONDS = 0.25
# xboard's -size small: squares of 40 pixels with a line of 1 between.
SQUARE, GAP = 40, 1
THINKING = re.compile(r"^\s*(\d+)\.?\s+-?\d+\s+\d+\s+\d+\s+([a-h][1-8])[a-h][1-8]")
START = {}
for file in "abcdefgh":
    START[file + "1"] = START[file + "2"] = "w"
    START[file + "7"] = START[file + "8"] = "b"


class XboardRun:
    def __init__(self, workdir, display, velmor):
        self.workdir, self.display = workdir, display
        self.log = os.path.join(workdir, "engine.log")
        engine = [sys.executable, os.path.join(HERE, "engine_log.py"), self.log,
                  os.path.abspath(velmor)]
        home = os.path.join(workdir, "home")
        os.makedirs(home, exist_ok=True)
        self.env = dict(os.environ, HOME=home, DISPLAY=":%d" % display.number)
        self.env.pop("XAUTHORITY", None)
        options = [
            XBOARD, "-fcp", " ".join(shlex.quote(a) for a in engine), "-fd", workdir,
            "-initialMode", "Analysis",
            "-debugMode", "true", "-nameOfDebugFile", os.path.join(workdir, "xboard.debug"),
            "-engineDebugOutput", "1", "-saveSettingsOnExit", "false", "-soundProgram", "true",
            "-animateMoving", "false", "-size", "small",
        ]
        with open(os.path.join(workdir, "xboard.out"), "w") as out:
            self.proc = subprocess.Popen(options, cwd=workdir, env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=out,
                                         stderr=subprocess.STDOUT, start_new_session=True)
        self.main = Until(lambda: self.Window("^xboard"), 30, "xboard showed no window")
        # Without a window manager every window opens at the top left: the
        # Engine Output window is moved off the board.
        output = Until(lambda: self.Window("^Engine output"), 30, "no Engine Output window")
        self.Xdo("windowmove", output, "400", "0")

    def Xdo(self, *words):
        return subprocess.run(["xdotool"] + list(words), env=self.env, capture_output=True,
                              text=True).stdout

    def Window(self, name):
        found = self.Xdo("search", "--onlyvisible", "--name", name).split()
        return found[0] if found else None

    def Lines(self):
        return LogLines(self.log)

    def CpuSeconds(self):
        """The CPU time that velmor has used."""
        pid = re.search(r"^[\d.]+ # engine pid (\d+)$", Read(self.log), re.M).group(1)
        fields = Read("/proc/%s/stat" % pid).rsplit(")", 1)[-1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def Square(self, square):
        """The centre of a square on the screen, white at the bottom."""
        geometry = self.Xdo("getwindowgeometry", "--shell", self.main)
        values = dict(re.findall(r"(\w+)=(-?\d+)", geometry))
        width, height = int(values["WIDTH"]), int(values["HEIGHT"])
        x, y = int(values["X"]), int(values["Y"])
        board = 8 * (SQUARE + GAP) + GAP
        left, top = x + (width - board) // 2, y + height - board - (width - board) // 2
        column, row = ord(square[0]) - ord("a"), 8 - int(square[1])
        return (left + GAP + column * (SQUARE + GAP) + SQUARE // 2,
                top + GAP + row * (SQUARE + GAP) + SQUARE // 2)

    def Play(self, move):
        for square in (move[:2], move[2:4]):
            x, y = self.Square(square)
            self.Xdo("mousemove", str(x), str(y), "click", "1")
            time.sleep(0.1)

    def Key(self, keys):
        x, y = self.Square("d5")  # the pointer's window gets the keys
        self.Xdo("mousemove", str(x), str(y), "key", keys)

    def Shot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        return path

    def Close(self):
        Stop(self.proc)



def Sent(lines, text, after=0):
    """The index of the first line sent to velmor after `after` that reads text."""
    for i in range(after, len(lines)):
        if lines[i][1] == ">" and lines[i][2] == text:
            return i
    return None


def NewSearch(text, owner, side):
    """Whether a thinking line opens a search for `side` on the board
    `owner` (square: colour): a shallow depth, a first move of that side's.
    A line of the search before the move is deeper, and for the same side
    two moves earlier."""
    match = THINKING.match(text)
    return match and int(match.group(1)) <= NEW_SEARCH_DEPTH and owner.get(match.group(2)) == side


def FirstLine(lines, move, after, owner, side):
    """The index of `move` sent after line `after`, and the first thinking
    line (seconds, text) on the position after it, or None."""
    at = Sent(lines, move, after)
    if at is None:
        return None, None
    first = next(((s, t) for s, d, t in lines[at + 1:]
                  if d == "<" and NewSearch(t, owner, side)), None)
    return at, first


def Analysis(run, faults, notes):
    Until(lambda: any(THINKING.match(t) for _, d, t in run.Lines() if d == "<"), 30,
          "no thinking line in analysis")
    # The board (square: colour) and the side to move after each move.
    boards, owner, side = [], dict(START), "w"
    for move in ANALYSIS_MOVES:
        owner = dict(owner)
        owner[move[2:4]] = owner.pop(move[:2])
        side = "b" if side == "w" else "w"
        boards.append((owner, side))
        run.Play(move)
        time.sleep(MOVE_GAP)
    # The last position's analysis, 30 s after it began: still searching.
    # A new depth can take minutes to show, its CPU time shows at once.
    try:
        Until(lambda: FirstLine(run.Lines(), ANALYSIS_MOVES[-1], 0, *boards[-1])[1], 60, "")
    except RuntimeError:
        faults.append("no analysis of the position after %s within 60 s" % ANALYSIS_MOVES[-1])
        return
    time.sleep(DEEPENING_SECONDS)
    used = run.CpuSeconds()
    time.sleep(CPU_WINDOW)
    busy = (run.CpuSeconds() - used) / CPU_WINDOW
    final = [t for _, d, t in run.Lines() if d == "<" and THINKING.match(t)]
    notes.append("%d s into the last position's analysis velmor searched %.0f%% of %.0f s; "
                 "its last line: %s" % (DEEPENING_SECONDS, 100 * busy, CPU_WINDOW,
                                        final[-1] if final else "(none)"))
    if busy < CPU_BUSY:
        faults.append("velmor no longer searched %d s into the last position's analysis "
                      "(%.0f%% of a core)" % (DEEPENING_SECONDS, 100 * busy))
    # Each position's first line, now that every line is in.
    lines, after = run.Lines(), 0
    for move, board in zip(ANALYSIS_MOVES, boards):
        at, first = FirstLine(lines, move, after, *board)
        if at is None:
            faults.append("xboard did not send %s in analysis" % move)
            return
        after, moved = at, lines[at][0]
        if first is None:
            faults.append("no thinking line on the position after %s" % move)
            continue
        delay = first[0] - moved
        notes.append("%s at %.3f s, first line %.0f ms later: %s" %
                     (move, moved, 1000 * delay, first[1]))
        if delay > FIRST_LINE_SECONDS:
            faults.append("the position after %s got its first thinking line %.0f ms after "
                          "the move" % (move, 1000 * delay))
    for _, direction, text in lines:
        if direction == "<" and re.match(r"(move |Error|Illegal)", text):
            faults.append("velmor said %r in analysis" % text)


def MoveNow(run, faults, notes, shots):
    before = len(run.Lines())
    run.Key("ctrl+w")
    go = Until(lambda: Sent(run.Lines(), "go", before), 10, "Machine White sent no go")
    time.sleep(1)
    run.Key("ctrl+m")
    try:
        asked = Until(lambda: Sent(run.Lines(), "?", go), 5, "Move Now sent no ?")
    except RuntimeError as error:
        faults.append(str(error))
        return
    asked_at = run.Lines()[asked][0]
    try:
        answer = Until(lambda: next(((s, t) for s, d, t in run.Lines()[asked:]
                                     if d == "<" and t.startswith("move ")), None), 60, "")
    except RuntimeError:
        faults.append("no move in 60 s after Move Now")
        return
    delay = answer[0] - asked_at
    notes.append("Move Now: ? at %.3f s, %r %.0f ms later (screenshot %s)" % (
        asked_at, answer[1], 1000 * delay, run.Shot(os.path.join(shots, "xboard-move-now.png"))))
    if delay > MOVE_NOW_SECONDS:
        faults.append("velmor answered Move Now after %.2f s" % delay)


def Main():
    args = Arguments(__doc__)
    if not shutil.which("xdotool") or not os.path.exists(XBOARD):
        sys.exit("missing programs: install xboard, xdotool and imagemagick")
    shots, workdir = Workspace(args, "velmor-xboard-gui-")
    faults, notes = [], []
    start = time.time()
    with Display(workdir) as display:
        run = XboardRun(workdir, display, args.velmor)
        try:
            Analysis(run, faults, notes)
            notes.append("analysis screenshot %s" % run.Shot(os.path.join(shots,
                                                                          "xboard-analysis.png")))
            MoveNow(run, faults, notes, shots)
        except RuntimeError as error:
            faults.append(str(error))
        finally:
            run.Close()
    return Conclude("xboard: analysis, Move Now", faults, notes, start, workdir, args.keep,
                   "xboard's records")


if __name__ == "__main__":
    sys.exit(Main())
