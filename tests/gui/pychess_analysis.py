#!/usr/bin/env python3
"""velmor as pychess's analyser: three lines in its Hints panel.

pychess 1.0.3 runs under Xvfb with a throw-away HOME and velmor entered in
its engines file as a UCI engine, behind the logging wrapper
(engine_log.py), with the value 3 for its MultiPV option (what pychess's
Engines preferences store) and velmor chosen as the analyser. Through the
accessibility tree, as a user: the welcome page's Start Game (two human
players); View, Hint arrow and Hints. The Hints panel must show three lines
of moves under "Analysis by velmor", each with a first move of its own;
velmor must have been sent MultiPV 3, have said lines for `multipv` 1, 2
and 3 and no `Error` line.

  pychess_analysis.py [--velmor BIN] [--shots DIR] [--keep DIR]
"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from accessible import Accessibles, pyatspi  # noqa: E402
from desktop import Arguments, ProcessLog, Until, Workspace  # noqa: E402
from pychess_game import PYCHESS, Click, Shot  # noqa: E402
from xboard_match import Display, Read, Stop, Conclude  # noqa: E402

LINES = 3
PANEL = "Analysis by velmor"
# A line of the panel: the moves of one PV in SAN, from move 1.
SAN_LINE = re.compile(r"^1\.\S")



def Widgets(app, wanted, dismissed=()):
    """The first widget for each (name, role) in `wanted`, from one walk of
    the tree, or None while one is missing; on the way, presses each
    (name, role, frame) button in `dismissed` that is in its frame."""
    nodes = []
    for node in Accessibles(app):
        try:
            nodes.append((node.name, node.getRoleName(), node))
        except Exception:  # a node that went away since the walk
            pass
    for name, role, frame in dismissed:
        for node in [n for n_name, n_role, n in nodes if (n_name, n_role) == (frame, "frame")]:
            for button in Accessibles(node, name, role):
                Click(button)
    found = []
    for name, role in wanted:
        matches = [n for n_name, n_role, n in nodes if (n_name, n_role) == (name, role)]
        if not matches:
            return None
        found.append(matches[0])
    return found


def PanelLines(table):
    """The texts of the rows under the analyser's heading in the Hints
    panel's tree view, as it shows them to the accessibility tree."""
    cells = [n.name or "" for n in Accessibles(table, role="table cell")]
    if PANEL not in cells:
        return []
    return [c for c in cells[cells.index(PANEL) + 1:] if SAN_LINE.match(c)]


def Run(args, workdir, shots):
    faults, notes = [], []
    home = os.path.join(workdir, "home")
    config = os.path.join(home, ".config", "pychess")
    os.makedirs(config)
    wrapper = os.path.join(workdir, "velmor")
    with open(wrapper, "w") as f:
        f.write('#!/bin/sh\nexec %s %s %s/engine.$$.log %s "$@"\n' % (
            sys.executable, os.path.join(HERE, "engine_log.py"), workdir,
            os.path.abspath(args.velmor)))
    os.chmod(wrapper, 0o755)
    with open(wrapper, "rb") as f:
        md5 = hashlib.md5(f.read()).hexdigest()
    # Entered as pychess keeps an engine it knows (its md5 matching, no
    # recheck), so that the option value that its preferences store is kept
    # and no search for engines runs.
    engine = {"name": "velmor", "protocol": "uci", "command": wrapper, "md5": md5,
              "workingDirectory": workdir, "recheck": False, "country": "unknown",
              "comment": "", "level": 20,
              "options": [{"name": "MultiPV", "type": "spin", "default": 1, "min": 1,
                           "max": 64, "value": LINES}]}
    with open(os.path.join(config, "engines.json"), "w") as f:
        json.dump([engine], f)
    with open(os.path.join(config, "config"), "w") as f:
        f.write("[General]\nana_combobox = %s\nanalyzer_check = True\n"
                "inv_analyzer_check = False\n" % md5)
    with Display(workdir) as display:
        bus_file = os.path.join(workdir, "bus")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   DISPLAY=":%d" % display.number, PATH="/usr/bin:/bin")
        env.pop("XAUTHORITY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        out = open(os.path.join(workdir, "pychess.out"), "w")
        proc = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS" > %s; '
             'exec %s --no-version-check' % (bus_file, PYCHESS)],
            cwd=workdir, env=env, stdin=subprocess.DEVNULL, stdout=out,
            stderr=subprocess.STDOUT, start_new_session=True)
        try:
            Until(lambda: Read(bus_file).strip(), 30, "dbus-run-session started no bus")
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = Read(bus_file).strip()
            os.environ["DISPLAY"] = ":%d" % display.number
            app = "pychess"
            # Each walk of pychess's tree takes seconds: one walk for all the
            # widgets that a step needs. The welcome page's own Start Game
            # (a human against a human), once the start-up's dialogs (the
            # tip of the day, a question about downloads) are closed.
            start = Until(lambda: Widgets(app, [("Start Game", "push button")], [
                ("Close", "push button", "Tip Of The day"),
                ("OK", "push button", "Ask for permissions")]), 60,
                "pychess showed no Start Game")[0]
            Click(start)
            # Hint mode (its arrow on the board) and the Hints panel, which
            # shares its dock with the Engines panel: its tab in front.
            arrow, hints, tabs, table = Until(lambda: Widgets(app, [
                ("Hint arrow", "check menu item"), ("Hints", "check menu item"),
                ("Hints", "page tab"), (PANEL, "table cell")]), 30,
                "no game with a Hints panel and an analysis by velmor")
            for item in (arrow, hints):
                if not item.getState().contains(pyatspi.STATE_CHECKED):
                    Click(item)
            tabs = tabs.parent
            tabs.querySelection().selectChild(
                [tabs.getChildAtIndex(i).name for i in range(tabs.childCount)].index("Hints"))
            table = table.parent
            deadline = time.time() + 30
            shown = PanelLines(table)
            while len(shown) < LINES:
                if time.time() > deadline:
                    raise RuntimeError("the Hints panel showed %d lines, not %d: %s" % (
                        len(shown), LINES, shown))
                time.sleep(0.2)
                shown = PanelLines(table)
            notes.append("lines: %s" % " | ".join(shown))
            if len(shown) != LINES:
                faults.append("%d lines shown, not %d" % (len(shown), LINES))
            if len({line.split()[0] for line in shown}) != len(shown):
                faults.append("two lines begin with the same move")
            time.sleep(1)
            notes.append("screenshot %s" % Shot(display, shots, "pychess-multipv.png"))
        except RuntimeError as error:
            faults.append("%s (screenshot %s)" % (error, Shot(display, shots, "pychess-fault.png")))
        finally:
            Stop(proc)
            out.close()
    lines = ProcessLog(workdir, "go ")
    if not any(d == ">" and t == "setoption name MultiPV value %d" % LINES for _, d, t in lines):
        faults.append("velmor was not sent MultiPV %d" % LINES)
    said = {int(m.group(1)) for _, d, t in lines if d == "<"
            for m in [re.search(r"^info .*\bmultipv (\d+) .*\bpv ", t)] if m}
    if said != set(range(1, LINES + 1)):
        faults.append("velmor's lines were multipv %s" % sorted(said))
    for _, direction, text in lines:
        if direction == "<" and text.startswith("Error"):
            faults.append("velmor said %r" % text)
    return faults, notes


def Main():
    args = Arguments(__doc__)
    for program in (PYCHESS, shutil.which("dbus-run-session")):
        if not program or not os.path.exists(program):
            sys.exit("missing programs: install pychess and dbus")
    shots, workdir = Workspace(args, "velmor-pychess-")
    start = time.time()
    faults, notes = Run(args, workdir, shots)
    return Conclude("pychess: analysis, MultiPV %d" % LINES, faults, notes, start, workdir, args.keep,
                   "pychess's records")


if __name__ == "__main__":
    sys.exit(Main())
