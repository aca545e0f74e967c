#!/usr/bin/env python3
"""Random protocol runs against velmor, with Stockfish as the judge.

    soak.py VELMOR [--seconds N] [--stockfish PATH] [--seed S] [--faults DIR]

Each run starts velmor and sends it what GUIs send, at random: new games,
good and broken set-ups, legal, illegal and malformed moves, take-backs
(undo, remove, unmove), force and go, analysis, clocks and limits, pings
and board diagrams. The script keeps the game as velmor should: Stockfish
gives the legal moves, the check and the position of every game position.
Every move velmor plays must be legal and come when it is velmor's turn,
every result line must be true of the position (checkmate, stalemate, the
fifty-move rule, three repetitions, dead material, a resignation with less
material), a game that ends must be reported, illegal and malformed moves
must change nothing, take-backs must answer as the game record allows, and
the board diagram must show the position. A crash, a sanitizer report or a
hang is a fault too. Searches are kept to 4 plies and short clocks.
Two things go unjudged: a repetition velmor leaves unclaimed (its position
key keeps en passant squares that allow no capture, so it may see fewer
repetitions than Stockfish's FEN, never more), and the game after a broken
FEN that velmor takes.

Prints runs, lines, moves and results checked; each fault with the run's
seed and the input that led to it, written to the faults directory. Exit
status 1 when there was a fault.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import threading
import time
import queue

RESULT_TEXTS = {
    "1-0 {Checkmate}": "black mated",
    "0-1 {Checkmate}": "white mated",
    "1/2-1/2 {Stalemate}": "stalemate",
    "1/2-1/2 {3 repetitions}": "repetition",
    "1/2-1/2 {50 move rule}": "fifty",
    "1/2-1/2 {Insufficient force}": "material",
    "1-0 {Black resigns}": "black resigns",
    "0-1 {White resigns}": "white resigns",
}
MATE_TEXT = "0, 0, 0, 0 --> Shortest mate found!... "
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
NOCASTLE = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"
VALUES = {"p": 100, "n": 300, "b": 300, "r": 500, "q": 900, "k": 0}
GAME_RECORDS = 201
# Words that change the game or the modes; random text starting with one
# is not sent as noise.
COMMAND_WORDS = {"quit", "new", "go", "xboard", "unmove", "undo", "remove", "force", "result",
                 "setboard", "analyze", "exit"}
REPLY_SECONDS = 60  # a search of 4 plies under ASan takes well under this
FENS = [  # good set-ups beyond the ones the runs' own games give
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/8/8/K2pP2r/8/8/8/7k w - d6 0 2",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "7k/8/8/8/8/8/6q1/7K w - - 0 1",
    "8/P7/8/8/8/8/7p/K6k w - - 0 1",
    "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1",
    "4k3/8/8/8/8/8/4P3/R3K3 w - - 98 80",
    "8/8/4k3/8/8/4K3/4B3/8 w - - 0 1",
    "8/8/4k3/8/2b5/4K3/4B3/8 b - - 0 1",
]


class Fault(Exception):
    pass


class Stockfish:
    """Legal moves, check and FEN of a position, asked of Stockfish."""

    def __init__(self, path):
        self.path = path
        self.cache = {}
        self.start()

    def start(self):
        self.process = subprocess.Popen([self.path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)

    def ask(self, fen, moves):
        key = (fen, tuple(moves))
        if key in self.cache:
            return self.cache[key]
        command = "position fen %s%s\n" % (fen, " moves " + " ".join(moves) if moves else "")
        self.process.stdin.write(command + "go perft 1\n")
        self.process.stdin.flush()
        legal = set()
        for line in self.process.stdout:
            if line.startswith("Nodes searched"):
                break
            m = re.match(r"^([a-h][1-8][a-h][1-8][qrbn]?): 1$", line.strip())
            if m:
                legal.add(m.group(1))
        self.process.stdin.write("d\n")
        self.process.stdin.flush()
        fen_now, checkers = None, None
        for line in self.process.stdout:
            if line.startswith("Fen: "):
                fen_now = line[5:].strip()
            if line.startswith("Checkers:"):
                checkers = line[9:].strip()
                break
        answer = (legal, fen_now, bool(checkers))
        if len(self.cache) > 200000:
            self.cache.clear()
        self.cache[key] = answer
        return answer

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


class Game:
    """The game as velmor should hold it."""

    def __init__(self, fen):
        self.fen, self.moves, self.index, self.over, self.known = fen, [], 0, False, True

    def push(self, move):
        self.moves.append(move)
        # The record holds 200 positions; when full, the oldest 20 go.
        self.index = self.index - 19 if self.index + 1 >= GAME_RECORDS - 1 else self.index + 1


def placement(fen):
    return fen.split()[0]


def status(judge, game):
    """What ends the game now, in velmor's order of tests, or None."""
    legal, fen, check = judge.ask(game.fen, game.moves)
    fields = fen.split()
    if not legal:
        if not check:
            return "stalemate"
        return "white mated" if fields[1] == "w" else "black mated"
    if int(fields[4]) >= 100:
        return "fifty"
    if repeated(judge, game, fen):
        return "repetition"
    if dead(fields[0]):
        return "material"
    return None


def repeated(judge, game, fen):
    """The position for the third time within the fifty-move count (by
    Stockfish's FEN, whose en passant field only shows a capture that is
    possible; velmor's key shows every en passant square, so velmor may
    see fewer repetitions, never more)."""
    now = " ".join(fen.split()[:4])
    count, fifty = 1, int(fen.split()[4])
    for back in range(2, min(fifty, len(game.moves)) + 1, 2):
        earlier = judge.ask(game.fen, game.moves[:-back])[1]
        if " ".join(earlier.split()[:4]) == now:
            count += 1
    return count >= 3


def dead(board):
    pieces = [c for c in board if c.isalpha() and c not in "kK"]
    if any(c in "pPrRqQ" for c in pieces):
        return False
    if len(pieces) <= 1:
        return True
    if any(c in "nN" for c in pieces):
        return False
    colours = set()
    rank = 7
    for row in board.split("/"):
        file = 0
        for c in row:
            if c.isdigit():
                file += int(c)
                continue
            if c in "bB":
                colours.add((rank + file) % 2)
            file += 1
        rank -= 1
    return len(colours) == 1


def material(board, white):
    return sum(VALUES[c.lower()] for c in board if c.isalpha() and c.isupper() == white)


def diagram_placement(lines):
    """The FEN placement field of a board diagram."""
    rows = []
    for line in lines:
        cells = line[3:].split("|")[:-1]
        row, empty = "", 0
        for cell in cells:
            if cell.strip() == "":
                empty += 1
                continue
            if empty:
                row += str(empty)
                empty = 0
            row += cell[1].upper() if cell[0] == "[" else cell[1].lower()
        rows.append(row + (str(empty) if empty else ""))
    return "/".join(rows)


class Velmor:
    def __init__(self, path, args):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
                   UBSAN_OPTIONS="print_stacktrace=1")
        self.process = subprocess.Popen([path] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env)
        self.lines = queue.Queue()
        self.errors = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_errors, daemon=True).start()
        self.sent = []
        self.pings = 0

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode("latin-1").rstrip("\n")
            # The console prompt, written before a read while no game is
            # in progress, has no line feed of its own.
            while line.startswith("cmd: "):
                line = line[5:]
            self.lines.put(line)
        self.lines.put(None)

    def _read_errors(self):
        for raw in self.process.stderr:
            self.errors.append(raw.decode("latin-1"))

    def send(self, text):
        self.sent.append(text)
        try:
            self.process.stdin.write(text.encode("latin-1") + b"\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise Fault("velmor ended unexpectedly")

    def exchange(self, text):
        """Sends a line, then a ping; returns the output before the pong."""
        self.send(text)
        self.pings += 1
        self.send("ping %d" % self.pings)
        out = []
        deadline = time.monotonic() + REPLY_SECONDS
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise Fault("no answer to ping within %d s (a hang)" % REPLY_SECONDS)
            if line is None:
                raise Fault("velmor ended unexpectedly (status %s)" % self.process.wait())
            if line == "pong %d" % self.pings:
                break
            out.append(line)
        # The pong's argument keeps its line feed: an empty line follows.
        self.lines.get(timeout=REPLY_SECONDS)
        return out

    def finish(self):
        try:
            self.send("quit")
            self.process.stdin.close()
        except (Fault, OSError):
            pass
        try:
            status = self.process.wait(REPLY_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Fault("no exit after quit")
        time.sleep(0.05)
        if status != 0:
            raise Fault("exit status %d after quit" % status)


class Run:
    def __init__(self, velmor, judge, rng, counts):
        self.judge, self.rng, self.counts = judge, rng, counts
        self.book = rng.random() < 0.3
        self.engine = Velmor(velmor, [str(rng.choice([1, 4, 16, 33])), "-book" if self.book else "x"])
        self.game = Game(START)
        self.force = self.analyze = False
        self.fens = list(FENS)
        self.engine.exchange("sd %d" % rng.randint(1, 4))

    # What velmor's output must be.
    def legal(self):
        return self.judge.ask(self.game.fen, self.game.moves)[0]

    def check_lines(self, out, engine_turn):
        """Judges the output of one exchange after what the input did to
        the game: engine_turn, velmor is to move (and outside analysis must
        announce a move) unless the game is over."""
        lines = list(out)
        moves = [line[5:] for line in lines if line.startswith("move ")]
        game = self.game
        if engine_turn and not game.over and not self.analyze:
            if len(moves) != 1:
                raise Fault("%d moves announced on velmor's turn" % len(moves))
            move = moves[0]
            if game.known:
                if move not in self.legal():
                    raise Fault("illegal move %s in %s" % (move, self.judge.ask(game.fen, game.moves)[1]))
                self.counts["moves"] += 1
            game.push(move)
            if game.known:
                self.expect_end(lines, mover_engine=True)
            else:
                game.over = any(line in RESULT_TEXTS for line in lines)
                lines = [line for line in lines if line not in RESULT_TEXTS]
        elif moves:
            raise Fault("a move when it was not velmor's turn: %s" % moves)
        results = [line for line in lines if line in RESULT_TEXTS or line == MATE_TEXT]
        if results:
            raise Fault("a result line nothing caused: %s" % results)

    def expect_end(self, results, mover_engine):
        """Takes the result line the last move must give, if any, off the
        output lines results; checks it against the position."""
        game = self.game
        ended = status(self.judge, game)
        fen = self.judge.ask(game.fen, game.moves)[1]
        if self.analyze:
            if (ended is not None) != (MATE_TEXT in results):
                raise Fault("analysis: end %s, lines %s in %s" % (ended, results, fen))
            if ended is not None:
                results.remove(MATE_TEXT)
                game.over = True
                self.counts["results"] += 1
            return
        if MATE_TEXT in results:
            raise Fault("the analysis end text outside analysis")
        shown = [line for line in results if line in RESULT_TEXTS]
        if ended is not None:
            if not shown or RESULT_TEXTS[shown[0]] != ended:
                # velmor's repetition key also holds en passant squares
                # that allow no capture: it may see no repetition there.
                if ended == "repetition" and not shown:
                    return
                raise Fault("game ended (%s) but velmor printed %s in %s" % (ended, shown, fen))
            results.remove(shown[0])
            game.over = True
            self.counts["results"] += 1
            return
        if shown:
            what = RESULT_TEXTS[shown[0]]
            board = placement(fen)
            loser_white = what == "white resigns"
            # The engine resigns after its own move: it is not to move.
            if (what.endswith("resigns") and mover_engine
                    and (fen.split()[1] == "b") == loser_white
                    and material(board, not loser_white) - material(board, loser_white) > 500):
                results.remove(shown[0])
                game.over = True
                self.counts["results"] += 1
                return
            raise Fault("false result %s in %s" % (shown[0], fen))

    # The inputs.
    def step(self):
        r = self.rng.random()
        game = self.game
        if r < 0.40:
            self.opponent_move()
        elif r < 0.47:
            self.take_back()
        elif r < 0.52:
            self.set_up()
        elif r < 0.55:
            out = self.engine.exchange(self.rng.choice(["new", "variant nocastle", "variant normal"]))
            word = self.engine.sent[-2]
            if word == "new":
                self.game, self.force = Game(START), False
            else:
                self.game = Game(NOCASTLE if word.endswith("nocastle") else START)
            self.check_lines(out, engine_turn=False)
        elif r < 0.62:
            turn = not game.over
            out = self.engine.exchange("go")
            self.force = False
            self.check_lines(out, engine_turn=turn)
        elif r < 0.66:
            out = self.engine.exchange("force")
            self.force = True
            self.check_lines(out, engine_turn=False)
        elif r < 0.69:
            out = self.engine.exchange("analyze")
            self.analyze = self.force = True
            self.check_lines(out, engine_turn=False)
        elif r < 0.72:
            out = self.engine.exchange("exit")
            if self.analyze:
                self.analyze, self.force = False, True
                self.check_lines(out, engine_turn=False)
            else:
                self.force = False
                self.check_lines(out, engine_turn=not game.over)
        elif r < 0.82:
            self.settings()
        elif r < 0.87:
            self.board()
        elif r < 0.89:
            out = self.engine.exchange("result 1-0 {adjudicated}")
            game.over = True
            self.check_lines(out, engine_turn=False)
        else:
            self.noise()

    def opponent_move(self, text=None):
        game = self.game
        if not game.known:
            # Any text might be a legal move there: set up a known game.
            self.set_up()
            return
        legal = sorted(self.legal())
        if text is None:
            if legal and self.rng.random() < 0.8:
                text = self.rng.choice(legal)
                if self.rng.random() < 0.1:
                    text = text.upper() + self.rng.choice(["", " trailing words", "\t"])
            else:
                text = self.bad_move(legal)
        word = text.split()[0].lower() if text.split() else ""
        # A line longer than 511 characters is passed over whole.
        plays = not game.over and word in legal and len(text) <= 511
        out = self.engine.exchange(text)
        if not plays:
            self.counts["refused"] += 1
            self.check_lines(out, engine_turn=False)
            return
        game.push(word)
        # What this move ended comes before velmor's answer, if any.
        answer = next((i for i, line in enumerate(out) if line.startswith("move ")), len(out))
        before = out[:answer]
        self.expect_end(before, mover_engine=False)
        # velmor answers unless in force or analysis or the game is over.
        self.check_lines(before + out[answer:], engine_turn=not (self.force or self.analyze))

    def bad_move(self, legal):
        rng = self.rng
        squares = [f + r for f in "abcdefgh" for r in "12345678"]
        kinds = [
            lambda: rng.choice(squares) + rng.choice(squares),
            lambda: rng.choice(squares) + rng.choice(squares) + rng.choice("qrbnkx"),
            lambda: (rng.choice(legal) + "q") if legal else "e2e4e2",
            lambda: rng.choice(["0-0", "O-O", "O-O-O", "e4", "Nf3", "e2-e4", "e2e9", "i1i3",
                                "e2", "xyz", "12345", "a7a8k", "e7e8", "e1g1", "e8c8"]),
            lambda: "".join(rng.choice("abcdefghijk123456789qrbn ") for _ in range(rng.randint(1, 9))),
        ]
        while True:
            text = rng.choice(kinds)()
            word = text.split()[0].lower() if text.split() else ""
            if word not in legal:
                return text

    def take_back(self):
        game = self.game
        word = self.rng.choice(["undo", "unmove", "remove"])
        plies = 2 if word == "remove" else 1
        possible = game.index >= plies
        out = self.engine.exchange(word)
        refused = "Not enough history" in out
        if refused == possible:
            raise Fault("%s with %d positions in the record: %s" % (word, game.index, out))
        if possible:
            del game.moves[-plies:]
            game.index -= plies
            game.over = False
        self.check_lines([line for line in out if line != "Not enough history"], engine_turn=False)

    def set_up(self):
        rng = self.rng
        if rng.random() < 0.5 or not self.game.known:
            fen = rng.choice(self.fens)
            good = True
        else:
            fen, good = self.broken_fen(), False
        out = self.engine.exchange("setboard " + fen)
        errors = [line for line in out if line.startswith("Error (") and line.endswith("): setboard")]
        if errors:
            if good:
                raise Fault("a good set-up refused: %s" % errors)
            self.game = Game(START)
        else:
            self.game = Game(fen)
            # A broken set-up velmor took: the script cannot know how it
            # reads it, so that game goes unjudged.
            self.game.known = good
            self.counts["setups"] += 1
        self.check_lines([line for line in out if line not in errors], engine_turn=False)

    def broken_fen(self):
        rng = self.rng
        fen = rng.choice(self.fens)
        fields = fen.split()
        kinds = [
            lambda: fen.replace("k", "", 1),
            lambda: fen.replace("K", "Q", 1),
            lambda: " ".join(fields[:1] + ["x"] + fields[2:]),
            lambda: fen[:rng.randint(0, len(fen))],
            lambda: fen.replace("/", "//", 1),
            lambda: fen.replace("8", "9", 1),
            lambda: " ".join(fields[:3] + ["e9"] + fields[4:]),
            lambda: " ".join(fields[:2] + ["KQkqX"] + fields[3:]),
            lambda: "".join(rng.choice("rnbqkpRNBQKP12345678/ wb-") for _ in range(rng.randint(0, 80))),
            lambda: "8/8/8/8/8/8/8/8 w - - 0 1",
            lambda: "pppppppp/8/8/8/8/8/8/K6k w - - 0 1",
            lambda: "k7/8/8/8/8/8/8/K6Q b - - 0 1",
        ]
        return rng.choice(kinds)()

    def settings(self):
        rng = self.rng
        text = rng.choice([
            "sd %d" % rng.randint(0, 4),
            "st %d" % rng.choice([0, 0, 1]),
            "time %d" % rng.randint(-20, 3000),
            "otim %d" % rng.randint(-20, 3000),
            "level %d %s %d" % (rng.choice([0, 0, 40, 1, -1]), rng.choice(["0", "1", "0:05", "5", "x"]),
                                rng.choice([0, 1, 2, -1])),
            rng.choice(["post", "nopost", "easy", "hard", "random", "computer", "white", "black",
                        "accepted setboard", "protover 2", "xboard", "help", ".", "?"]),
        ])
        out = self.engine.exchange(text)
        if text == "xboard":
            self.force = True
        if text.startswith("sd") or text.startswith("level") or text.startswith("st"):
            # Searches stay short whatever a level or st says.
            self.engine.exchange("sd %d" % rng.randint(1, 4))
        self.check_lines(out, engine_turn=False)

    def board(self):
        out = self.engine.exchange("board")
        rows = [line for line in out if re.match(r"^[1-8] \|", line)]
        if len(rows) != 8:
            raise Fault("board diagram with %d ranks" % len(rows))
        if self.game.known:
            fen = self.judge.ask(self.game.fen, self.game.moves)[1]
            if diagram_placement(rows) != placement(fen):
                raise Fault("board shows %s, the game is at %s" % (diagram_placement(rows), fen))
            self.counts["boards"] += 1
            if len(self.fens) < 400 and not self.game.over and self.legal():
                self.fens.append(fen)

    def noise(self):
        rng = self.rng
        r = rng.random()
        if r < 0.3 and self.game.known:
            # Blanks, then a move: the move when the line fits, else nothing.
            legal = sorted(self.legal()) or ["e2e4"]
            self.opponent_move(" " * rng.randint(500, 515) + rng.choice(legal))
            return
        text = rng.choice([
            "", "   ", "\t", "QUITx", "name " + "A" * rng.randint(490, 520) + "quit",
            "name " + "A" * rng.randint(500, 520) + " new", "ping " + "z" * rng.randint(500, 515),
            "".join(chr(rng.randint(1, 255)) for _ in range(rng.randint(1, 40))),
            "level", "time", "sd", "variant suicide", "otim", "st",
        ]).replace("\n", " ")
        word = text.split()[0].lower() if text.split() else ""
        if word in COMMAND_WORDS or re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?$", word):
            return
        out = self.engine.exchange(text)
        if word in ("sd", "st", "level"):
            self.engine.exchange("sd %d" % rng.randint(1, 4))
        self.check_lines([line for line in out if not line.startswith("pong ")], engine_turn=False)


def soak(args):
    judge = Stockfish(args.stockfish)
    counts = {"runs": 0, "lines": 0, "moves": 0, "results": 0, "refused": 0, "setups": 0, "boards": 0}
    faults = 0
    deadline = time.monotonic() + args.seconds
    master = random.Random(args.seed)
    os.makedirs(args.faults, exist_ok=True)
    while time.monotonic() < deadline:
        seed = master.randrange(1 << 30)
        rng = random.Random(seed)
        run = Run(args.velmor, judge, rng, counts)
        counts["runs"] += 1
        try:
            for _ in range(rng.randint(20, 400)):
                if time.monotonic() > deadline:
                    break
                run.step()
            run.engine.finish()
            if any("Sanitizer" in e or "runtime error" in e for e in run.engine.errors):
                raise Fault("sanitizer report")
        except Fault as fault:
            faults += 1
            try:
                run.engine.process.kill()
            except OSError:
                pass
            path = os.path.join(args.faults, "run-%d.txt" % seed)
            with open(path, "w", encoding="latin-1") as f:
                f.write("\n".join(run.engine.sent) + "\n")
            print("FAULT in run seed %d (velmor %s): %s\n  input: %s\n%s"
                  % (seed, " ".join(run.engine.process.args[1:]), fault, path,
                     "".join(run.engine.errors)[-3000:]))
        counts["lines"] += len(run.engine.sent)
    judge.close()
    print("soak: %d s, %d runs, %d lines, %d moves and %d results checked, %d refused moves, "
          "%d set-ups, %d boards compared, %d faults"
          % (args.seconds, counts["runs"], counts["lines"], counts["moves"], counts["results"],
             counts["refused"], counts["setups"], counts["boards"], faults))
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("velmor")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--faults", default="soak-faults")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    print("soak seed %d" % args.seed)
    sys.stdout.flush()
    return soak(args)


if __name__ == "__main__":
    sys.exit(main())
