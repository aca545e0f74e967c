#!/usr/bin/env python3
"""A logging wrapper between a GUI and an engine.

  engine_log.py LOG ENGINE [ARG...]

Runs ENGINE with its arguments and passes every line both ways, writing
each to LOG with the seconds since the start: "12.345 > line" for what the
GUI sent, "12.350 < line" for what the engine said, "0.001 # ..." for the
wrapper's own notes (the engine's process id, its end). The engine gets the
GUI's end of input when the GUI closes its pipe; signals from the GUI are
passed on, so that a GUI that stops its engine that way still can.
"""

import signal
import subprocess
import sys
import threading
import time


def Main():
    log_path, engine = sys.argv[1], sys.argv[2:]
    start = time.monotonic()
    log = open(log_path, "a", buffering=1)
    lock = threading.Lock()

    def Write(direction, line):
        text = line.decode(errors="replace").rstrip("\r\n")
        with lock:
            log.write("%.3f %s %s\n" % (time.monotonic() - start, direction, text))

    child = subprocess.Popen(engine, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    Write("#", b"engine pid %d" % child.pid)  # for a test that watches its CPU time
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda n, _: child.send_signal(n))

    def Relay():
        for line in child.stdout:
            Write("<", line)
            try:
                sys.stdout.buffer.write(line)
                sys.stdout.flush()
            except (BrokenPipeError, ValueError):
                pass  # the GUI has gone; the log still gets every line
    relay = threading.Thread(target=Relay)
    relay.start()
    for line in sys.stdin.buffer:
        Write(">", line)
        try:
            child.stdin.write(line)
            child.stdin.flush()
        except BrokenPipeError:
            break
    Write("#", b"end of input")
    try:
        child.stdin.close()
    except BrokenPipeError:
        pass
    code = child.wait()
    relay.join()
    Write("#", b"engine exited with %d" % code)
    return 0


if __name__ == "__main__":
    sys.exit(Main())
