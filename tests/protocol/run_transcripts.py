#!/usr/bin/env python3
"""Runs velmor on the scripted input of each case of a transcript file and
compares its standard output and exit status with the transcript.

    run_transcripts.py VELMOR TRANSCRIPT...

A transcript holds cases; each starts with "=== name". Within a case:

    args: 64 -book     command-line arguments (blank-separated)
    exit: 1            the exit status (0 when not given)
    < text             an input line: text, then a line feed
    <| text            input without the line feed
    <*N text           the input line N times
    <|*N text          text N times, without line feeds
    = text             an output line, exactly ("=" alone: an empty line)
    =| text            the last output, which has no line feed
    ~ regex            an output line matching the regex (the whole line)
    ~* regex           any number of output lines matching the regex
    @startup MB BOOK   the start-up lines for a hash of MB megabytes and
                       the book on or off

Text after "<" and "=" takes the escapes \\xNN, \\t, \\r, \\n and \\\\, so
that binary bytes and trailing blanks can be written. Input and output
lines may be interleaved as a session reads; input is all sent at once.
Lines starting with "#" and blank lines are comments.
"""

import codecs
import re
import subprocess
import sys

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
        "feature setboard=1 time=1",
        'feature variants="normal,nocastle"',
        "feature sigint=0 sigterm=0 colors=0",
        "feature reuse=0 analyze=1 done=1",
        "",
    ]


class Case:
    def __init__(self, name, line_number):
        self.name = name
        self.line_number = line_number
        self.args = []
        self.exit = 0
        self.input = b""
        # (kind, text): kind "=" exact line, "=|" unterminated last line,
        # "~" one line by regex, "~*" any number of lines by regex.
        self.expected = []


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
                case.input += decode(rest) + b"\n"
            elif directive == "<|":
                case.input += decode(rest)
            elif directive.startswith("<*"):
                case.input += (decode(rest) + b"\n") * int(directive[2:])
            elif directive.startswith("<|*"):
                case.input += decode(rest) * int(directive[3:])
            elif directive in ("=", "=|"):
                case.expected.append((directive, decode(rest).decode("latin-1")))
            elif directive in ("~", "~*"):
                case.expected.append((directive, rest))
            elif directive == "@startup":
                megabytes, book = rest.split()
                case.expected += [("=", text) for text in startup_lines(megabytes, book)]
            else:
                raise SystemExit("%s:%d: unknown directive %r" % (path, number, directive))
    return cases


def compare(expected, output):
    """The first difference, as a message, or None."""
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
    if at < len(lines):
        return "unexpected output from line %d: %r" % (at + 1, lines[at])
    if unterminated:
        return "unexpected output without a line feed at the end: %r" % unterminated
    return None


def run(velmor, case):
    try:
        done = subprocess.run([velmor] + case.args, input=case.input, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return "no end within %d seconds" % TIMEOUT_SECONDS, ""
    output = done.stdout.decode("latin-1")
    problem = compare(case.expected, output)
    if problem is None and done.returncode != case.exit:
        problem = "exit status %d, expected %d" % (done.returncode, case.exit)
    if problem and done.stderr:
        problem += "\nstandard error:\n" + done.stderr.decode("latin-1")
    return problem, output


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
