"""What the GUI scripts share beside the match runner's helpers: their
command line and work directories, waiting on a GUI, and the lines of an
engine log written by engine_log.py."""

import argparse
import glob
import os
import tempfile
import time

from xboard_match import Read

HERE = os.path.dirname(os.path.abspath(__file__))


def Arguments(doc):
    parser = argparse.ArgumentParser(description=doc,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--velmor", default=os.path.join(HERE, "..", "..", "build", "velmor"))
    parser.add_argument("--shots", help="where the screenshots go")
    parser.add_argument("--keep", metavar="DIR", help="keep the logs in DIR")
    return parser.parse_args()


def Workspace(args, prefix):
    """The screenshots' directory (the build directory's gui-screenshots by
    default) and the work directory (--keep's, else a fresh one)."""
    shots = args.shots or os.path.join(os.path.dirname(os.path.abspath(args.velmor)),
                                       "gui-screenshots")
    os.makedirs(shots, exist_ok=True)
    workdir = args.keep or tempfile.mkdtemp(prefix=prefix)
    os.makedirs(workdir, exist_ok=True)
    return shots, workdir


def Until(probe, seconds, failure, step=0.1):
    """probe()'s first true value within the seconds, polled every step."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(step)
    raise RuntimeError(failure)


def LogLines(path):
    """An engine log's lines: (seconds, direction, text)."""
    lines = []
    for line in Read(path).splitlines():
        parts = line.split(" ", 2)
        if len(parts) >= 2:
            lines.append((float(parts[0]), parts[1], parts[2] if len(parts) > 2 else ""))
    return lines


def ProcessLog(workdir, marker):
    """The lines of the first engine process (of a GUI that starts several,
    one log each, engine.*.log) that was sent the marker."""
    for path in sorted(glob.glob(os.path.join(workdir, "engine.*.log"))):
        if "> " + marker in Read(path):
            return LogLines(path)
    return []
