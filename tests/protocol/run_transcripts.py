#!/usr/bin/env python3
"""Runs velmor on the scripted input of each case of a transcript file and
compares its standard output and exit status with the transcript.

    run_transcripts.py VELMOR TRANSCRIPT...

A transcript holds cases; each starts with "=== name". Within a case:

    args: 64 -book     command-line arguments (blank-separated)
    exit: 1            the exit status (0 when not given)
    < text             an input line: text, then a line feed
    << text            an input line sent only once the output has matched
                       every output line written above it (a command sent
                       while a search runs, say); "<<|" without the line feed
    <| text            input without the line feed
    <*N text           the input line N times
    <|*N text          text N times, without line feeds
    = text             an output line, exactly ("=" alone: an empty line)
    =| text            the last output, which has no line feed
    ~ regex            an output line matching the regex (the whole line)
    ~* regex           any number of output lines matching the regex
    % text             an output line, exactly, but each "*" in text stands
                       for a decimal number (times, speeds: what varies)
    %* text            any number of output lines of that form
    @startup MB BOOK   the start-up lines for a hash of MB megabytes and
                       the book on or off
    @uciok MB BOOK [THREADS] [STYLE]
                       the answer to uci: Hash's default MB, OwnBook's
                       default true or false, Threads' default (1) and
                       Style's (Exact)

Text after "<" and "=" takes the escapes \\xNN, \\t, \\r, \\n and \\\\, so
that binary bytes and trailing blanks can be written. Input and output
lines may be interleaved as a session reads; input up to the first "<<" is
sent at once, and standard input is closed after the last line.
Lines starting with "#" and blank lines are comments.
"""

import codecs
import os
import re
import subprocess
import sys
import threading
import time

TIMEOUT_SECONDS = 60


def decode(text):
    return codecs.escape_decode(text.encode("latin-1"))[0]


def startup_lines(megabytes, book):
    return [
        "",
        "Velmor v1.3 QT by Harnek [01/27/05]",
        "v1.3 additions by Tollin   [07/07/10]",
        "internal book is " + book,
        "%s mb hash" % megabytes,
        "",
    ]


def uciok_lines(megabytes, book, *defaults):
    # Further words: Threads' default (a number), Style's (a name).
    threads = next((word for word in defaults if word.isdigit()), "1")
    style = next((word for word in defaults if not word.isdigit()), "Exact")
    return [
        "id name Velmor v1.3 QT",
        "id author Harnek and Tollin",
        "option name Hash type spin default %s min 4 max 2048" % megabytes,
        "option name OwnBook type check default " + book,
        "option name Clear Hash type button",
        "option name Ponder type check default false",
        "option name MultiPV type spin default 1 min 1 max 64",
        "option name Threads type spin default %s min 1 max 256" % threads,
        "option name Style type combo default %s var Exact var Strong" % style,
        "option name UCI_LimitStrength type check default false",
        "option name UCI_Elo type spin default 1500 min 1000 max 2400",
        "uciok",
    ]


class Case:
    def __init__(self, name, line_number):
        self.name = name
        self.line_number = line_number
        self.args = []
        self.exit = 0
        # (bytes, n): input sent once the first n expected lines have
        # matched; n is None for the input sent at the start.
        self.stages = [(b"", None)]
        # (kind, text): kind "=" exact line, "=|" unterminated last line,
        # "~" one line by regex, "~*" any number of lines by regex.
        self.expected = []

    def send(self, data):
        text, after = self.stages[-1]
        self.stages[-1] = (text + data, after)

    @property
    def interactive(self):
        return len(self.stages) > 1


def number_pattern(text):
    """The regex of a "%" line: the text exactly, "*" for a number."""
    return r"-?\d+".join(re.escape(part) for part in text.split("*"))


def parse(path):
    cases = []
    with open(path, encoding="latin-1") as transcript:
        for number, raw in enumerate(transcript, 1):
            line = raw.rstrip("\n")
            if line.startswith("==="):
                cases.append(Case(line[3:].strip(), number))
                continue
            if not line.strip() or line.startswith("#"):
                continue
            if not cases:
                raise SystemExit("%s:%d: text before the first case" % (path, number))
            case = cases[-1]
            directive, _, rest = line.partition(" ")
            if directive == "args:":
                case.args = rest.split()
            elif directive == "exit:":
                case.exit = int(rest)
            elif directive == "<":
                case.send(decode(rest) + b"\n")
            elif directive == "<<":
                case.stages.append((decode(rest) + b"\n", len(case.expected)))
            elif directive == "<<|":
                case.stages.append((decode(rest), len(case.expected)))
            elif directive == "<|":
                case.send(decode(rest))
            elif directive.startswith("<*"):
                case.send((decode(rest) + b"\n") * int(directive[2:]))
            elif directive.startswith("<|*"):
                case.send(decode(rest) * int(directive[3:]))
            elif directive in ("=", "=|"):
                case.expected.append((directive, decode(rest).decode("latin-1")))
            elif directive in ("~", "~*"):
                case.expected.append((directive, rest))
            elif directive in ("%", "%*"):
                case.expected.append(("~" + directive[1:], number_pattern(rest)))
            elif directive == "@startup":
                megabytes, book = rest.split()
                case.expected += [("=", text) for text in startup_lines(megabytes, book)]
            elif directive == "@uciok":
                case.expected += [("=", text) for text in uciok_lines(*rest.split())]
            else:
                raise SystemExit("%s:%d: unknown directive %r" % (path, number, directive))
    return cases


def compare(expected, output, prefix=False):
    """The first difference, as a message, or None. With prefix, whether
    the output so far has matched every expected line (None) or not yet."""
    lines = output.split("\n")
    unterminated = lines.pop()  # "" when the output ends with a line feed
    at = 0
    for index, (kind, text) in enumerate(expected):
        if kind == "~*":
            while at < len(lines) and re.fullmatch(text, lines[at]):
                at += 1
            continue
        if kind == "=|":
            if at != len(lines) or unterminated != text or index != len(expected) - 1:
                return "expected the output to end with %r without a line feed" % text
            return None
        if at >= len(lines):
            return "output ended; expected line %d: %s %r" % (at + 1, kind, text)

        actual = lines[at]
        if kind == "=" and actual != text:
            return "line %d: expected %r, got %r" % (at + 1, text, actual)
        if kind == "~" and not re.fullmatch(text, actual):
            return "line %d: expected a match of %r, got %r" % (at + 1, text, actual)
        at += 1
    if prefix:
        return None
    if at < len(lines):
        return "unexpected output from line %d: %r" % (at + 1, lines[at])
    if unterminated:
        return "unexpected output without a line feed at the end: %r" % unterminated
    return None


def run(velmor, case):
    if case.interactive:
        return run_interactive(velmor, case)
    try:
        done = subprocess.run([velmor] + case.args, input=case.stages[0][0],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return "no end within %d seconds" % TIMEOUT_SECONDS, ""
    return verdict(case, done.stdout, done.returncode, done.stderr)


def verdict(case, stdout, returncode, stderr):
    output = stdout.decode("latin-1")
    problem = compare(case.expected, output)
    if problem is None and returncode != case.exit:
        problem = "exit status %d, expected %d" % (returncode, case.exit)
    if problem and stderr:
        problem += "\nstandard error:\n" + stderr.decode("latin-1")
    return problem, output


def run_interactive(velmor, case):
    """Sends each stage of input once the output has reached its point."""
    proc = subprocess.Popen([velmor] + case.args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    chunks = {"out": [], "err": []}

    def drain(stream, into):
        for chunk in iter(lambda: os.read(stream.fileno(), 65536), b""):
            into.append(chunk)

    readers = [threading.Thread(target=drain, args=(proc.stdout, chunks["out"])),
               threading.Thread(target=drain, args=(proc.stderr, chunks["err"]))]
    for reader in readers:
        reader.start()
    deadline = time.time() + TIMEOUT_SECONDS
    problem = None
    try:
        for data, after in case.stages:
            if after is not None:
                expected = case.expected[:after]
                while compare(expected, b"".join(chunks["out"]).decode("latin-1"), True):
                    if proc.poll() is not None:
                        # The program may end before the reader has taken its
                        # last output: judge what it wrote in full.
                        for reader in readers:
                            reader.join()
                        if compare(expected, b"".join(chunks["out"]).decode("latin-1"), True):
                            problem = "the output never reached the line before %r" % data
                        break
                    if time.time() > deadline:
                        problem = "the output never reached the line before %r" % data
                        break
                    time.sleep(0.005)
            if problem:
                break
            proc.stdin.write(data)
            proc.stdin.flush()
        proc.stdin.close()
    except BrokenPipeError:
        pass
    try:
        proc.wait(max(0.1, deadline - time.time()))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        problem = problem or "no end within %d seconds" % TIMEOUT_SECONDS
    for reader in readers:
        reader.join()
    stdout, stderr = b"".join(chunks["out"]), b"".join(chunks["err"])
    found, output = verdict(case, stdout, proc.returncode, stderr)
    return problem or found, output


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    velmor = sys.argv[1]
    failures = 0
    for path in sys.argv[2:]:
        for case in parse(path):
            problem, output = run(velmor, case)
            if problem:
                failures += 1
                print("FAIL %s:%d %s\n  %s\n--- output ---\n%s--------------"
                      % (path, case.line_number, case.name, problem, output))
            else:
                print("ok   %s" % case.name)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
