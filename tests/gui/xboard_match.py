#!/usr/bin/env python3
"""velmor inside Debian's xboard: engine-engine games against Fairy-Max.

Each match runs xboard on its own Xvfb display with a throw-away HOME, so
no user settings are read or written. xboard is told to test every claim,
to call flags and to save the games (PGN), the final positions (FEN) and
its debug log (everything said to and by the engines). The checks then read
what xboard recorded:

- every game was saved and has a result with a legitimate reason (mate,
  stalemate, repetition, fifty moves, insufficient material, resignation);
  a time forfeit, an illegal move, a false claim, a crash or a hang of
  velmor is a fault;
- velmor printed no error line and never went silent while on move;
- no desynchronised board: the moves of each game, replayed into a fresh
  velmor, give the final position that xboard saved.

The suite also starts xboard in analysis mode on a position: velmor must
send thinking lines for it, play and announce nothing, and keep the
position on its board when xboard leaves analysis.

The UCI games put Debian's polyglot (a UCI client that speaks xboard to
xboard) between xboard and velmor and check its log as well: velmor
answered `uci` with `uciok`, printed nothing of the xboard protocol after
it and no `info string` (it gives those only for what it refuses), ended
every `go` with one `bestmove`, and each position it was sent, with the
move it chose, is the start of the game that xboard recorded.

  xboard_match.py [--velmor BIN] [--jobs N] [--keep DIR] suite
      the short games of `make test-gui`, then the other GUIs' tests
      (OTHER_GUIS: gnome-chess, xboard driven by a user, pychess, tourney-manager)
  xboard_match.py [...] match [--games 50] [--control mps] [--uci] [-- 64 -book]
      a longer match (velmor's own arguments after --): score, draws, faults;
      with --uci through polyglot
  xboard_match.py [...] selftest
      engines that misbehave on purpose: every fault must be caught
  xboard_match.py [...] analysis
      only the analysis check of the suite
"""

import argparse
import concurrent.futures
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
XBOARD = "/usr/games/xboard"
FAIRYMAX = "/usr/games/fairymax"
POLYGLOT = "/usr/games/polyglot"
SUBJECT = "velmor"      # PGN name of the engine under test
OPPONENT = "fairymax"   # PGN name of the opponent
# velmor plays as xboard's second engine. Its start-up lines end with
# "feature ... done=1" before it answers protover with done=0 ... done=1;
# as the first engine, that second done=1 makes xboard go on with the
# second engine's game set-up before that engine has announced its
# features, and Fairy-Max then crashes or never moves.
SLOT = "second"

MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")
# The endings by the rules, as xboard (prefix "Xboard adjudication: ") or an
# engine words them. Anything else (a forfeit on time, an illegal move, a
# false claim, a crash, xboard's exit) is a fault.
LEGAL_END = re.compile(
    r"^(Xboard adjudication: )?("
    r"Checkmate|White mates|Black mates|Stalemate|"
    r"Draw by repetition|3 repetitions|Draw by 3-fold repetition|"
    r"50 move rule|Draw by fifty[- ]move rule|Draw by 50 move rule|"
    r"Insufficient (mating )?material|Insufficient force|"
    r"White resigns|Black resigns|"
    r"Draw by bare kings|Draw by insufficient material"
    r")$", re.I)
# With a move limit, xboard's own draw after that many moves.
MOVE_LIMIT_END = re.compile(r"^Xboard adjudication: long game$", re.I)


class Display:
    """An Xvfb server on a display number that it picks itself (-displayfd)
    and that is stopped by its own process id."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.proc = None
        self.number = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.workdir, "xvfb.log"), "w")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log,
            stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        text = b""
        deadline = time.time() + 30
        while not text.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            text += chunk
        os.close(read_end)
        if not text.strip():
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start; see %s/xvfb.log" % self.workdir)
        self.number = int(text)
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Control:
    """A time control as xboard options, with a bound on a game's duration."""

    def __init__(self, name, options, seconds_per_game):
        self.name = name
        self.options = options
        self.seconds_per_game = seconds_per_game


# The bound on a game only tells a hang from a long game.
CONTROLS = {
    # st: a fixed time per move
    "st1": Control("st 1", ["-st", "0:01"], 600),
    # incremental: level 0 1 1
    "inc": Control("level 0 1 1", ["-tc", "1", "-inc", "1"], 900),
    # moves per session: level 40 1 0
    "mps": Control("level 40 1 0", ["-tc", "1", "-mps", "40"], 900),
    # a base below a minute: level 40 0:30 0
    "sub": Control("level 40 0:30 0", ["-tc", "0:30", "-mps", "40"], 600),
    # slower: level 40 2 0
    "mps2": Control("level 40 2 0", ["-tc", "2", "-mps", "40"], 1800),
    # incremental with a base below a minute: level 0 0:30 1
    "subinc": Control("level 0 0:30 1", ["-tc", "0:30", "-inc", "1"], 600),
}


class Game:
    def __init__(self, tags, movetext, result, reason):
        self.tags = tags
        self.movetext = movetext
        self.result = result
        self.reason = reason

    def plies(self):
        """The number of moves (half-moves) in the movetext."""
        text = re.sub(r"\{[^{}]*\}", " ", self.movetext)
        text = re.sub(r"\d+\.(\.\.)?", " ", text)
        return len([t for t in text.split() if t not in ("1-0", "0-1", "1/2-1/2", "*")])

    def moves(self):
        numbers = [int(n) for n in re.findall(r"(?:^|\s)(\d+)\.", self.movetext)]
        return max(numbers or [0])

    @property
    def white(self):
        return self.tags.get("White", "?")

    def subject_score(self):
        """velmor's points: 1, 0.5 or 0."""
        if self.result == "1/2-1/2":
            return 0.5
        white_won = self.result == "1-0"
        return 1.0 if white_won == (self.white == SUBJECT) else 0.0


def ParsePgn(text):
    games = []
    for chunk in re.split(r"\n(?=\[Event )", text.strip()):
        if not chunk.strip():
            continue
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]$', chunk, re.M))
        body = "\n".join(line for line in chunk.splitlines() if not line.startswith("["))
        body = " ".join(body.split())
        match = re.search(r"(?:\{([^{}]*)\}\s*)?(1-0|0-1|1/2-1/2|\*)$", body)
        result = match.group(2) if match else "*"
        reason = match.group(1) if match and match.group(1) else ""
        games.append(Game(tags, body, result, reason))
    return games


def DebugGames(text, engine):
    """For each game in xboard's debug log, the lines said to ('>') and by
    ('<') the engine, from its last `new` before the game to the next."""
    pattern = re.compile(r"^\d+ ([<>])%s\s*: (.*)$" % engine)
    games, current, started = [], [], False
    for line in text.splitlines():
        if line.startswith("New game ("):
            started = True
            continue
        m = pattern.match(line)
        if not m:
            continue
        direction, said = m.group(1), m.group(2).rstrip()
        if direction == ">" and said == "new":
            if started:
                games.append(current)
            current, started = [], False
        current.append((direction, said))
    if started:
        games.append(current)
    return games


def GameMoves(lines):
    """The set-up FEN (or None) and the moves of a game as the engine saw
    them: the moves xboard sent it and those it announced."""
    fen, moves = None, []
    for direction, text in lines:
        # xboard logs "usermove " and the move with a time stamp between.
        if direction == ">" and text.startswith("usermove "):
            text = text.split()[-1]
        if direction == ">" and text.startswith("setboard "):
            fen, moves = text[len("setboard "):], []
        elif direction == ">" and MOVE.match(text):
            moves.append(text)
        elif direction == "<" and text.startswith("move "):
            moves.append(text.split()[1])
    return fen, moves


def PlyIndex(fen):
    """Half-moves since the standard start, by the FEN's move number and side."""
    fields = (fen or "").split()
    if len(fields) < 2:
        return 0
    # The move number is the last field; in variants without castling
    # xboard leaves out the castling field.
    number = int(fields[-1]) if len(fields) >= 5 and fields[-1].isdigit() else 1
    return 2 * (number - 1) + (1 if fields[1] == "b" else 0)


def Placement(fen):
    """The 64 squares, rank 8 first, as piece letters and '.'."""
    rows = fen.split()[0].split("/")
    cells = []
    for row in rows:
        for ch in row:
            cells.extend("." * int(ch) if ch.isdigit() else ch)
    return "".join(cells)


def DiagramPlacement(output):
    """The squares of velmor's last board diagram, as Placement gives them."""
    rows = re.findall(r"^([1-8]) \|(.*)\|$", output, re.M)[-8:]
    cells = []
    for _, row in rows:
        for cell in row.split("|"):
            if cell.startswith("["):
                cells.append(cell[1].upper())
            elif cell.startswith("<"):
                cells.append(cell[1].lower())
            else:
                cells.append(".")
    return "".join(cells)


def Replay(subject_cmd, fen, moves):
    """velmor's board after the game's moves, played into a fresh process."""
    script = "xboard\nforce\n"
    if fen:
        script += "setboard %s\n" % fen
    script += "".join(m + "\n" for m in moves) + "board\nquit\n"
    out = subprocess.run(subject_cmd, input=script, capture_output=True, text=True,
                         timeout=60).stdout
    return DiagramPlacement(out)


class Verdict:
    def __init__(self, label):
        self.label = label
        self.games = []
        self.faults = []
        self.opponent_faults = []
        self.seconds = 0.0

    def score(self):
        return sum(g.subject_score() for g in self.games)


def CheckMatch(label, workdir, games_wanted, replay_cmd, timed_out, move_limit=0, variant=None):
    verdict = Verdict(label)
    polyglot_log = Read(os.path.join(workdir, "polyglot.log"))
    pgn = Read(os.path.join(workdir, "games.pgn"))
    debug = Read(os.path.join(workdir, "xboard.debug"))
    positions = Read(os.path.join(workdir, "final.fen")).splitlines()
    verdict.games = ParsePgn(pgn) if pgn else []
    blocks = DebugGames(debug, SLOT)
    if timed_out:
        verdict.faults.append("xboard did not finish the match in time (hang)")
    if len(verdict.games) != games_wanted:
        verdict.faults.append("%d games saved, %d played" % (len(verdict.games), games_wanted))
    if polyglot_log:
        verdict.faults += CheckUci(polyglot_log, [GameMoves(block)[1] for block in blocks])
    for i, game in enumerate(verdict.games):
        where = "game %d (%s as %s)" % (i + 1, SUBJECT, "white" if game.white == SUBJECT else "black")
        subject_lost = game.subject_score() == 0.0
        legal = LEGAL_END.match(game.reason) or (move_limit and MOVE_LIMIT_END.match(game.reason))
        if game.result == "*":
            verdict.faults.append("%s: no result {%s}" % (where, game.reason))
        elif not legal:
            # A forfeit counts against the side that lost the game.
            if subject_lost or game.result == "1/2-1/2":
                verdict.faults.append("%s: %s {%s}" % (where, game.result, game.reason))
            else:
                verdict.opponent_faults.append("%s: %s {%s}" % (where, game.result, game.reason))
        if i >= len(blocks):
            verdict.faults.append("%s: not in xboard's debug log" % where)
            continue
        for direction, text in blocks[i]:
            if direction == "<" and re.match(r"(Error|Illegal)", text):
                verdict.faults.append("%s: velmor said %r" % (where, text))
        if variant and (">", "variant " + variant) not in blocks[i]:
            verdict.faults.append("%s: xboard never told velmor the variant %s" % (where, variant))
        fen, moves = GameMoves(blocks[i])
        if len(moves) != game.plies():
            verdict.faults.append("%s: %d moves passed between xboard and velmor, %d in the game"
                                  % (where, len(moves), game.plies()))
        if i < len(positions) and positions[i].strip():
            # xboard saves the final position without the last move when it
            # ended the game itself (an adjudicated mate, for one).
            final = positions[i].strip()
            played = PlyIndex(final) - PlyIndex(fen)
            if played not in (len(moves), len(moves) - 1):
                verdict.faults.append("%s: xboard's final position %s is %d moves into the "
                                      "game, velmor saw %d" % (where, final, played, len(moves)))
            elif Replay(replay_cmd, fen, moves[:played]) != Placement(final):
                verdict.faults.append("%s: velmor's board after the game's %d moves differs "
                                      "from xboard's final position %s" % (where, played, final))
    return verdict


# What polyglot's log holds of its talk with the engine.
POLYGLOT_LINE = re.compile(r"^[\d.]+ (Adapter->Engine|Engine->Adapter): (.*)$")
XBOARD_OUTPUT = re.compile(r"^(feature |move |pong |Error|Illegal|1-0|0-1|1/2-1/2|resign)")


def CheckUci(log, games):
    """The faults in velmor's side of polyglot's log (see the top)."""
    faults = []
    said_uciok, searching, position = False, False, []
    game = 0
    for line in log.splitlines():
        m = POLYGLOT_LINE.match(line)
        if not m:
            continue
        sent, text = m.group(1) == "Adapter->Engine", m.group(2).strip()
        words = text.split()
        if sent and words[:2] == ["position", "startpos"]:
            position = words[3:] if words[2:3] == ["moves"] else []
        elif sent and words[:1] == ["go"]:
            if searching:
                faults.append("polyglot sent go before velmor's bestmove")
            searching = True
        elif not sent and text == "uciok":
            said_uciok = True
        elif not sent and said_uciok and XBOARD_OUTPUT.match(text):
            faults.append("velmor said %r after uciok" % text)
        elif not sent and text.startswith("info string"):
            faults.append("velmor said %r" % text)
        elif not sent and words[:1] == ["bestmove"]:
            if not searching:
                faults.append("velmor said %r without a go" % text)
            searching = False
            line = position + words[1:2]
            while game < len(games) and games[game][:len(line)] != line:
                game += 1
            if game == len(games):
                faults.append("velmor's %r after the moves %s is in no game"
                              % (text, " ".join(position) or "(none)"))
                game = 0
    if not said_uciok:
        faults.append("velmor never said uciok")
    return faults


def Read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def Polyglot(engine_cmd, workdir, uci_options):
    """The engine behind polyglot, logging to the work directory; the UCI
    options as NAME=VALUE."""
    command = [POLYGLOT, "-noini", "-log", "true", "-lf", os.path.join(workdir, "polyglot.log"),
               "-ec", " ".join(shlex.quote(a) for a in engine_cmd)]
    for option in uci_options:
        command += ["-uci", option]
    return command


def RunMatch(label, display, workdir, subject_cmd, control, games, fen=None,
             opponent_cmd=(FAIRYMAX,), subject_black_first=False, replay_cmd=None,
             move_limit=0, material_draws=True, variant=None, uci_options=None, ponder=False):
    """One xboard run of `games` games, colours alternating; returns a Verdict.
    With uci_options (a list, maybe empty) velmor runs behind polyglot; with
    ponder both engines ponder."""
    os.makedirs(workdir, exist_ok=True)
    if uci_options is not None:
        subject_cmd = Polyglot(subject_cmd, workdir, uci_options)
    home = os.path.join(workdir, "home")
    os.makedirs(home, exist_ok=True)
    options = [
        XBOARD,
        "-fcp", " ".join(shlex.quote(a) for a in opponent_cmd), "-fd", workdir,
        # Fairy-Max 5.0b crashes now and then on the "computer" command
        # that xboard sends in engine-engine games; it needs no such hint.
        "-firstComputerString", "",
        "-scp", " ".join(shlex.quote(a) for a in subject_cmd), "-sd", workdir,
        "-fn", OPPONENT, "-sn", SUBJECT,
        "-matchGames", str(games),
        "-sgf", os.path.join(workdir, "games.pgn"),
        "-spf", os.path.join(workdir, "final.fen"),
        "-debugMode", "true", "-nameOfDebugFile", os.path.join(workdir, "xboard.debug"),
        "-engineDebugOutput", "1",
        # Judge every claim, call every flag, adjudicate nothing on scores.
        "-testClaims", "true", "-checkMates", "true", "-autoCallFlag", "true",
        "-materialDraws", "true" if material_draws else "false", "-trivialDraws", "false",
        "-adjudicateLossThreshold", "0", "-adjudicateDrawMoves", str(move_limit),
        "-ponder" if ponder else "-xponder", "-xexit", "-saveSettingsOnExit", "false",
        "-soundProgram", "true", "-animateMoving", "false", "-size", "small",
    ] + control.options
    # The first engine plays white in the first game unless told otherwise.
    if not subject_black_first:
        options += ["-firstPlaysBlack", "true"]
    if variant:
        options += ["-variant", variant]
    if fen:
        fen_file = os.path.join(workdir, "start.fen")
        with open(fen_file, "w") as f:
            f.write(fen + "\n")
        options += ["-lpf", fen_file, "-lpi", "1"]
    env = dict(os.environ, HOME=home, DISPLAY=":%d" % display.number)
    env.pop("XAUTHORITY", None)
    limit = control.seconds_per_game * games + 60
    start = time.time()
    with open(os.path.join(workdir, "xboard.out"), "w") as out:
        proc = subprocess.Popen(options, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        timed_out = False
        try:
            proc.wait(limit)
        except subprocess.TimeoutExpired:
            timed_out = True
            Stop(proc)
    verdict = CheckMatch(label, workdir, games, replay_cmd or list(subject_cmd), timed_out,
                         move_limit, variant)
    verdict.seconds = time.time() - start
    return verdict


def Stop(proc):
    """Ends xboard and the engines it started (its own process group)."""
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(10)
    except (subprocess.TimeoutExpired, ProcessLookupError):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


def Conclude(title, faults, notes, start, workdir, keep, records, detail=""):
    """Prints a GUI check's line, its notes and faults; keeps its records
    in workdir when it failed or was asked to, else removes them. The
    exit status."""
    print("%-34s %s  %s%.0f s" % (title, "FAULT" if faults else "ok", detail, time.time() - start))
    for note in notes:
        print("    " + note)
    for fault in faults:
        print("    fault: " + fault)
    if faults or keep:
        print("%s are in %s" % (records, workdir))
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    return 1 if faults else 0


def Report(verdict):
    wins = sum(1 for g in verdict.games if g.subject_score() == 1.0)
    draws = sum(1 for g in verdict.games if g.subject_score() == 0.5)
    losses = len(verdict.games) - wins - draws
    status = "ok" if not verdict.faults else "FAULT"
    print("%-34s %s  +%d =%d -%d  %.0f s" % (verdict.label, status, wins, draws, losses,
                                             verdict.seconds))
    for g in verdict.games:
        print("    %s-%s %s {%s} (%d moves)" % (g.tags.get("White"), g.tags.get("Black"),
                                               g.result, g.reason, g.moves()))
    for fault in verdict.faults:
        print("    fault: " + fault)
    for fault in verdict.opponent_faults:
        print("    opponent fault: " + fault)
    sys.stdout.flush()


def Subject(binary, *args):
    return [os.path.abspath(binary)] + list(args)


class Case:
    """One xboard run: `games` games of velmor (with its arguments) against
    Fairy-Max, colours alternating, velmor white in the first unless
    `black_first`; from `fen` when given; xboard declares a draw after
    `move_limit` moves when that is not 0; in xboard's `variant` when given;
    both engines pondering with `ponder`."""

    def __init__(self, label, subject, control, games=1, fen=None, black_first=False,
                 move_limit=0, material_draws=True, variant=None, uci_options=None,
                 ponder=False):
        self.label = label
        self.subject = subject
        self.control = control
        self.games = games
        self.fen = fen
        self.black_first = black_first
        self.move_limit = move_limit
        self.material_draws = material_draws
        self.variant = variant
        self.uci_options = uci_options
        self.ponder = ponder


# KB v KB with unlike bishops after black takes the pawn on g4 (or white
# saves it): either way no side can claim insufficient material.
UNLIKE_BISHOPS_FEN = "4k3/8/8/5b2/6P1/8/3B4/4K3 b - - 0 1"
# The short games stop at this many moves, so that `make test-gui` takes
# minutes; the longer match plays every game out.
SUITE_MOVE_LIMIT = 80
# Castling comes early if at all: a game without it needs no more moves.
NOCASTLE_MOVE_LIMIT = 30


# Between velmor and xboard in analysis: passes every line on, and before
# xboard's quit asks velmor for its board, so that the board it keeps after
# leaving analysis is seen. velmor's output is also written to a file. The
# proxy ignores the signals xboard may send its engines and velmor runs in
# a session of its own, so that nothing is cut off when xboard closes; a
# velmor that does not end after quit is killed.
ANALYSIS_PROXY = r'''
import signal, subprocess, sys, threading
for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(number, signal.SIG_IGN)
log = open(sys.argv[1], "wb")
engine = subprocess.Popen(sys.argv[2:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          start_new_session=True)
def Relay():
    for line in engine.stdout:
        log.write(line)
        log.flush()
        try:
            sys.stdout.buffer.write(line)
            sys.stdout.flush()
        except (BrokenPipeError, ValueError):
            pass  # xboard has gone; the file still gets every line
relay = threading.Thread(target=Relay)
relay.start()
for line in sys.stdin.buffer:
    if line.split() == [b"quit"]:
        engine.stdin.write(b"board\n")
    engine.stdin.write(line)
    engine.stdin.flush()
    if line.split() == [b"quit"]:
        break
engine.stdin.close()
try:
    engine.wait(30)
except subprocess.TimeoutExpired:
    engine.kill()
relay.join()
log.write(b"(velmor ended)\n")
'''

THINKING = re.compile(r"^\d+ -?\d+ \d+ \d+ ([a-h][1-8][a-h][1-8][qrbn]?)")
# The king and the double-stepped pawn on one file, an en-passant capture
# possible: a position xboard sets up with its en-passant square.
ANALYSIS_FEN = "3r3k/8/8/3pP3/3K4/8/8/8 w - d6 0 2"
ANALYSIS_SECONDS = 60  # for the first thinking line
EXIT_SECONDS = 40      # for velmor's end after xboard's
# With st 1 an analysis search ends within this; velmor then reads at once.
SEARCH_SECONDS = 3


def RunAnalysis(args, fen=ANALYSIS_FEN):
    """xboard started in analysis mode (-initialMode Analysis) on `fen` with
    velmor as its engine, then closed: velmor must send thinking lines whose
    first moves are legal there, announce no move, and keep the position on
    its board after xboard's exit (as the replay of the moves that passed
    between them gives it)."""
    verdict = Verdict("analysis mode on a position, st 1")
    workroot = args.keep or tempfile.mkdtemp(prefix="velmor-gui-analysis-")
    workdir = os.path.join(workroot, "analysis")
    home = os.path.join(workdir, "home")
    os.makedirs(home, exist_ok=True)
    proxy, seen = os.path.join(workdir, "proxy.py"), os.path.join(workdir, "velmor.out")
    with open(proxy, "w") as f:
        f.write(ANALYSIS_PROXY)
    fen_file = os.path.join(workdir, "start.fen")
    with open(fen_file, "w") as f:
        f.write(fen + "\n")
    debug = os.path.join(workdir, "xboard.debug")
    engine = [sys.executable, proxy, seen, os.path.abspath(args.velmor)]
    start = time.time()
    with Display(workdir) as display:
        options = [
            XBOARD, "-fcp", " ".join(shlex.quote(a) for a in engine), "-fd", workdir,
            "-initialMode", "Analysis", "-lpf", fen_file, "-lpi", "1",
            "-debugMode", "true", "-nameOfDebugFile", debug, "-engineDebugOutput", "1",
            "-saveSettingsOnExit", "false", "-soundProgram", "true", "-animateMoving", "false",
            "-size", "small",
        ] + CONTROLS["st1"].options
        env = dict(os.environ, HOME=home, DISPLAY=":%d" % display.number)
        env.pop("XAUTHORITY", None)
        with open(os.path.join(workdir, "xboard.out"), "w") as out:
            proc = subprocess.Popen(options, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.time() + ANALYSIS_SECONDS
        while time.time() < deadline and not any(
                THINKING.match(said) for _, said in DebugLines(Read(debug))):
            time.sleep(0.5)
        time.sleep(SEARCH_SECONDS)
        # xboard leaves analysis when it is closed: exit, then quit.
        proc.send_signal(signal.SIGTERM)
        deadline = time.time() + EXIT_SECONDS
        while time.time() < deadline and "(velmor ended)" not in Read(seen):
            time.sleep(0.5)
        Stop(proc)
    lines = DebugLines(Read(debug))
    firsts = sorted({THINKING.match(t).group(1) for d, t in lines if d == "<" and THINKING.match(t)})
    if not firsts:
        verdict.faults.append("no thinking line from velmor in analysis")
    for move in firsts:
        if Replay(Subject(args.velmor), fen, [move]) == Placement(fen):
            verdict.faults.append("thinking line for %s, which is no legal move here" % move)
    # The proxy's copy also holds what velmor said after xboard had gone.
    for text in Read(seen).splitlines():
        if re.match(r"(move |Error|Illegal)", text):
            verdict.faults.append("velmor said %r in analysis" % text)
    if (">", "exit") not in lines:
        verdict.faults.append("xboard did not leave analysis with exit")
    _, moves = GameMoves(lines)
    board = DiagramPlacement(Read(seen))
    if board != Replay(Subject(args.velmor), fen, moves):
        verdict.faults.append("velmor's board after analysis, %s, is not the position %s after "
                              "%d moves" % (board or "(none shown)", fen, len(moves)))
    verdict.seconds = time.time() - start
    if verdict.faults or args.keep:
        print("xboard's records are in %s" % workroot)
    else:
        shutil.rmtree(workroot, ignore_errors=True)
    return verdict


def DebugLines(text):
    """Every line said to ('>') and by ('<') xboard's first engine."""
    return [(m.group(1), m.group(2).rstrip()) for m in
            re.finditer(r"^\d+ ([<>])first\s*: (.*)$", text, re.M)]


def Suite(args):
    v, limit = args.velmor, SUITE_MOVE_LIMIT
    cases = [
        Case("st 1, hash 1 MB", Subject(v, "1"), CONTROLS["st1"], move_limit=limit),
        Case("level 0 1 1, -book", Subject(v, "-book"), CONTROLS["inc"], black_first=True,
             move_limit=limit),
        Case("level 40 1 0, hash 64 MB", Subject(v, "64"), CONTROLS["mps"], move_limit=limit),
        Case("level 40 0:30 0, 8 MB and -book", Subject(v, "8", "-book"), CONTROLS["sub"],
             black_first=True, move_limit=limit),
        Case("KB v KB unlike bishops, st 1", Subject(v), CONTROLS["st1"], games=2,
             fen=UNLIKE_BISHOPS_FEN, material_draws=False),
        # xboard calls a castling move illegal in this variant, a fault.
        Case("variant nocastle, st 1", Subject(v), CONTROLS["st1"], variant="nocastle",
             move_limit=NOCASTLE_MOVE_LIMIT),
        Case("UCI, level 0 0:30 1", Subject(v), CONTROLS["subinc"], move_limit=limit,
             uci_options=[]),
        # xboard sends hard; each engine thinks on the other's time. One
        # game a colour, side by side.
        Case("pondering, level 0 0:30 1", Subject(v), CONTROLS["subinc"], move_limit=limit,
             ponder=True),
        Case("pondering, level 0 0:30 1", Subject(v), CONTROLS["subinc"], black_first=True,
             move_limit=limit, ponder=True),
        Case("UCI, level 40 0:30 0, OwnBook", Subject(v), CONTROLS["sub"],
             black_first=True, move_limit=limit, uci_options=["OwnBook=true"]),
    ]
    verdicts = RunAll(args, cases)
    verdicts.append(RunAnalysis(args))
    Report(verdicts[-1])
    for script in OTHER_GUIS:
        verdicts.append(RunScript(args, script))
    return verdicts


# The other GUIs' tests, each a script of its own that prints its findings
# and exits non-zero on a fault.
OTHER_GUIS = ["gnome_chess.py", "xboard_gui.py", "pychess_game.py", "pychess_analysis.py",
              "tourney.py"]


def RunScript(args, script):
    verdict = Verdict(script)
    command = [sys.executable, os.path.join(HERE, script), "--velmor", args.velmor]
    if args.keep:
        command += ["--keep", os.path.join(args.keep, os.path.splitext(script)[0])]
    sys.stdout.flush()
    if subprocess.run(command).returncode != 0:
        verdict.faults.append("%s found a fault (above)" % script)
    return verdict


def Match(args):
    control = CONTROLS[args.control]
    subject = Subject(args.velmor, *args.args)
    # The games are split over the jobs, an even number per job where it
    # can be, so that the colours stay balanced.
    jobs = max(1, min(args.jobs, args.games // 2 or 1))
    pairs, extra = divmod(args.games // 2, jobs)
    per_job = [2 * (pairs + (1 if i < extra else 0)) for i in range(jobs)]
    per_job[-1] += args.games % 2
    cases = [Case("match part %d (%d games, %s)" % (i + 1, n, control.name), subject, control,
                  games=n, uci_options=[] if args.uci else None)
             for i, n in enumerate(per_job) if n]
    start = time.time()
    verdicts = RunAll(args, cases)
    games = [g for v in verdicts for g in v.games]
    faults = [f for v in verdicts for f in v.faults]
    opponent = [f for v in verdicts for f in v.opponent_faults]
    score = sum(g.subject_score() for g in games)
    wins = sum(1 for g in games if g.subject_score() == 1.0)
    draws = sum(1 for g in games if g.subject_score() == 0.5)
    print()
    print("velmor %s against Fairy-Max 5.0b in xboard%s, %s, %d games:" %
          (" ".join(args.args) or "(no arguments)", " through polyglot (UCI)" if args.uci else "",
           control.name, len(games)))
    print("score %.1f/%d (+%d =%d -%d), draws %d, faults %d, opponent faults %d, %.0f min" %
          (score, len(games), wins, draws, len(games) - wins - draws, draws, len(faults),
           len(opponent), (time.time() - start) / 60))
    reasons = {}
    for g in games:
        key = "%s {%s}" % (g.result, g.reason)
        reasons[key] = reasons.get(key, 0) + 1
    for key in sorted(reasons):
        print("    %3d x %s" % (reasons[key], key))
    return 1 if faults or len(games) != args.games else 0


def RunAll(args, cases):
    workroot = args.keep or tempfile.mkdtemp(prefix="velmor-gui-")
    os.makedirs(workroot, exist_ok=True)
    verdicts = []
    with Display(workroot) as display:
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            futures = [pool.submit(RunMatch, c.label, display,
                                   os.path.join(workroot, "%02d" % (i + 1)), c.subject, c.control,
                                   c.games, c.fen, subject_black_first=c.black_first,
                                   replay_cmd=Subject(args.velmor), move_limit=c.move_limit,
                                   material_draws=c.material_draws, variant=c.variant,
                                   uci_options=c.uci_options, ponder=c.ponder)
                       for i, c in enumerate(cases)]
            for future in futures:
                verdict = future.result()
                verdicts.append(verdict)
                Report(verdict)
    if any(v.faults for v in verdicts) or args.keep:
        print("xboard's records are in %s" % workroot)
    else:
        shutil.rmtree(workroot, ignore_errors=True)
    return verdicts


FAKE_ENGINE = r'''
import sys, time
mode = sys.argv[1]
def out(s):
    sys.stdout.write(s + "\n"); sys.stdout.flush()
turns = 0
for line in sys.stdin:
    w = line.split()
    if not w:
        continue
    if w[0] == "protover":
        out('feature ping=1 setboard=1 sigint=0 sigterm=0 colors=0 myname="fake" done=1')
    elif w[0] == "ping":
        out("pong " + w[1])
    elif w[0] == "quit":
        break
    elif w[0] == "go" or (turns and len(w[0]) in (4, 5) and w[0][1].isdigit()):
        turns += 1
        if turns == 1:
            out("move e2e4")
        elif mode == "illegal":
            out("move e4e6")
        elif mode == "claim":
            out("1/2-1/2 {Insufficient force}")
        elif mode == "crash":
            sys.exit(3)
        elif mode == "silent":
            time.sleep(3600)
'''


# velmor in UCI mode behind a filter that breaks what the UCI checks look
# for: "uci-chatter" adds an xboard line after uciok, "uci-stale" sends
# velmor each position without its last two moves.
FAKE_UCI_FILTER = r'''
import subprocess, sys, threading
mode, engine = sys.argv[1], sys.argv[2:]
child = subprocess.Popen(engine, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                         bufsize=1)
def answers():
    for line in child.stdout:
        sys.stdout.write(line)
        if mode == "uci-chatter" and line.strip() == "uciok":
            sys.stdout.write("feature done=1\n")
        sys.stdout.flush()
threading.Thread(target=answers, daemon=True).start()
for line in sys.stdin:
    words = line.split()
    if mode == "uci-stale" and words[:3] == ["position", "startpos", "moves"]:
        line = " ".join(words[:-2]) + "\n"
    child.stdin.write(line)
    child.stdin.flush()
child.stdin.close()
child.wait()
'''


def SelfTest(args):
    """Engines that misbehave in each of the ways the checks look for: each
    must be reported as a fault."""
    workroot = tempfile.mkdtemp(prefix="velmor-gui-selftest-")
    fake = os.path.join(workroot, "fake_engine.py")
    with open(fake, "w") as f:
        f.write(FAKE_ENGINE)
    uci_filter = os.path.join(workroot, "fake_uci_filter.py")
    with open(uci_filter, "w") as f:
        f.write(FAKE_UCI_FILTER)
    control = Control("level 40 0:05 0", ["-tc", "0:05", "-mps", "40"], 40)
    modes = ("illegal", "claim", "crash", "silent", "uci-chatter", "uci-stale")
    failures = 0
    with Display(workroot) as display:
        for mode in modes:
            uci = mode.startswith("uci-")
            engine = ([sys.executable, uci_filter, mode] + Subject(args.velmor) if uci
                      else [sys.executable, fake, mode])
            v = RunMatch("fake engine: " + mode, display, os.path.join(workroot, mode),
                         engine, control, 1, replay_cmd=Subject(args.velmor),
                         move_limit=20 if uci else 0, uci_options=[] if uci else None)
            caught = bool(v.faults)
            print("%-20s %s: %s" % (mode, "caught" if caught else "MISSED",
                                    "; ".join(v.faults) or "no fault reported"))
            failures += not caught
    shutil.rmtree(workroot, ignore_errors=True)
    print("%d passed, %d failed" % (len(modes) - failures, failures))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--velmor", default=os.path.join(ROOT, "build", "velmor"))
    parser.add_argument("--jobs", type=int, default=min(8, max(2, (os.cpu_count() or 2) - 1)))
    parser.add_argument("--keep", metavar="DIR", help="keep xboard's records in DIR")
    sub = parser.add_subparsers(dest="mode", required=True)
    sub.add_parser("suite")
    match = sub.add_parser("match")
    match.add_argument("--games", type=int, default=50)
    match.add_argument("--control", choices=sorted(CONTROLS), default="mps")
    match.add_argument("--uci", action="store_true", help="velmor in UCI mode behind polyglot")
    match.add_argument("args", nargs="*", help="velmor's own arguments, e.g. 64 -book")
    sub.add_parser("selftest")
    sub.add_parser("analysis")
    args = parser.parse_args()
    for program in (XBOARD, FAIRYMAX, POLYGLOT, shutil.which("Xvfb") or "/usr/bin/Xvfb"):
        if not os.path.exists(program):
            sys.exit("missing %s: install xboard, fairymax, polyglot and xvfb" % program)
    if args.mode == "suite":
        verdicts = Suite(args)
        failed = sum(1 for v in verdicts if v.faults)
        print("%d passed, %d failed" % (len(verdicts) - failed, failed))
        return 1 if failed else 0
    if args.mode == "match":
        return Match(args)
    if args.mode == "analysis":
        verdict = RunAnalysis(args)
        Report(verdict)
        return 1 if verdict.faults else 0
    return SelfTest(args)


if __name__ == "__main__":
    sys.exit(main())
