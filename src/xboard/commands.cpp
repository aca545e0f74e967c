#include "xboard/commands.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include "board/board.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/input.h"
#include "driver/movetext.h"
#include "driver/number.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "search/threads.h"
#include "xboard/engine_move.h"
#include "xboard/print.h"
#include "xboard/settings.h"

XboardModes modes;

namespace {

const char MATE_TEXT[] = "--> Shortest mate found!... ";
const char NOCASTLE_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1";
const int RESIGN_SCORE = -600;
const int RESIGN_MATERIAL_GAP = 500;
const int WORD_ROOM = 12;  // a command word has at most 11 characters

// In analysis, a position whose search input ended (or that no search has
// seen yet): it is analysed once no line waits.
bool analysis_due = false;

// NEW_POSITION: the position changed by a command; analysed in analyze
// mode, otherwise the engine waits for a move or go.
enum Next { READ_NEXT, ENGINE_TURN, NEW_POSITION, QUIT };

// A position set up begins a game: the resignation rule forgets the score
// of the search before it.
bool SetUpGame(const char *fen) {
  bool set = SetFen(fen);
  last_score = 0;
  return set;
}

Next Quit(const char *) { return QUIT; }
Next Diagram(const char *) { ShowBoard(); return READ_NEXT; }
Next New(const char *) { SetUpGame(START_FEN); modes.force_mode = false; return NEW_POSITION; }
Next Go(const char *) { modes.force_mode = false; return ENGINE_TURN; }
Next Post(const char *) { settings.post = true; return READ_NEXT; }
Next NoPost(const char *) { settings.post = false; return READ_NEXT; }
Next Ignore(const char *) { return READ_NEXT; }
Next Hard(const char *) { modes.ponder = true; return READ_NEXT; }
Next Easy(const char *) { modes.ponder = false; return READ_NEXT; }
Next Xboard(const char *) { modes.xboard_mode = true; modes.force_mode = true; return READ_NEXT; }
Next Force(const char *) { modes.force_mode = true; return READ_NEXT; }
Next Result(const char *) { game_state = STOPPED; return READ_NEXT; }
Next Depth(const char *arg) { settings.max_depth = ParseInt(arg); return READ_NEXT; }
Next Clock(const char *arg) {
  settings.engine_clock = ParseInt(arg);
  settings.clock_known = true;
  return READ_NEXT;
}
Next MoveTime(const char *arg) { settings.move_time = ParseInt(arg); return READ_NEXT; }
Next Cores(const char *arg) { SetSearchThreads(ThreadsWithin(ParseInt(arg))); return READ_NEXT; }
Next Ping(const char *arg) { PrintLine("pong %s", arg); return READ_NEXT; }

Next Protover(const char *arg) {
  if (ParseInt(arg) >= 2) SendFeatures();
  return READ_NEXT;
}

// An increment in seconds with an optional fraction, as runners send it
// (0.1, 0.05), read to the millisecond; false when the text is no such
// number (0., .5, 0.1.2), leaving ms as it was.
bool ReadIncrement(const char *text, int &ms) {
  int whole = 0;
  const char *at;
  if (!ScanInt(text, whole, at)) return false;
  long long fraction = 0;
  if (*at == '.') {
    ++at;
    if (!std::isdigit((unsigned char)*at)) return false;
    for (int scale = 100; std::isdigit((unsigned char)*at); ++at, scale /= 10)
      fraction += (*at - '0') * scale;
    if (*at == '.') return false;
  }
  // The sign is the number's, also when the whole part is 0 (-0.1).
  while (std::isspace((unsigned char)*text)) ++text;
  long long value = whole * 1000LL + (*text == '-' ? -fraction : fraction);
  ms = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
  return true;
}

// level MOVES BASE INCREMENT, the base in minutes or minutes:seconds, the
// increment in seconds. Each value is read in turn; from the first that is
// not a number on, the old values stay.
Next Level(const char *arg) {
  XboardSettings &s = settings;
  if (ScanInt(arg, s.level_moves, arg)) {
    if (ScanInt(arg, s.level_minutes, arg)) {
      s.level_seconds = 0;
      if (arg[0] == ':' && std::isdigit((unsigned char)arg[1])) ScanInt(arg + 1, s.level_seconds, arg);
      ReadIncrement(arg, s.level_increment);
    }
  }
  s.moves_left = s.level_moves;
  // An increment alone (level 0 0 1) is an incremental control too.
  bool timed = s.level_minutes * 60LL + s.level_seconds > 0 || (s.level_moves == 0 && s.level_increment > 0);
  bool valid = s.level_moves >= 0 && s.level_increment >= 0 && timed;
  s.move_time = valid ? 0 : 2;
  return READ_NEXT;
}

Next Unmove(const char *) {
  if (!TakeBack()) {
    PrintLine("Not enough history");
    return READ_NEXT;
  }
  game_state = IN_PROGRESS;
  return NEW_POSITION;
}

// The user's last move and the reply to it; neither when the game holds
// fewer than two.
Next Remove(const char *) {
  if (game_line.index < 2) {
    PrintLine("Not enough history");
    return READ_NEXT;
  }
  TakeBack();
  TakeBack();
  game_state = IN_PROGRESS;
  return NEW_POSITION;
}

Next SetBoard(const char *arg) {
  game_state = STOPPED;
  if (!SetUpGame(arg)) PrintLine("Error (%s): setboard", fen_error);
  return NEW_POSITION;
}

Next Analyze(const char *) {
  modes.analyze_mode = true;
  modes.force_mode = true;
  engine_options.book_on = false;
  return ENGINE_TURN;
}

// variant NAME, as xboard sends it after new: nocastle sets up the start
// position without castling rights, normal the usual one, a new position
// as new's is; any other name is a game velmor does not play and changes
// nothing.
Next Variant(const char *arg) {
  size_t length = std::strcspn(arg, " \t\r\n");
  if (length == 8 && std::strncmp(arg, "nocastle", length) == 0)
    SetUpGame(NOCASTLE_FEN);
  else if (length == 6 && std::strncmp(arg, "normal", length) == 0)
    SetUpGame(START_FEN);
  else
    return READ_NEXT;
  return NEW_POSITION;
}

// Leaving analysis changes nothing on the board: the engine waits, as after
// force. Outside analysis exit is go.
Next Exit(const char *) {
  if (modes.analyze_mode) {
    modes.analyze_mode = false;
    analysis_due = false;
    modes.force_mode = true;
    return READ_NEXT;
  }
  modes.force_mode = false;
  return ENGINE_TURN;
}

Next Help(const char *);

struct Command {
  const char *word;
  Next (*run)(const char *arg);
  bool listed = true;  // shown by help
};

// Place 0 is never looked up. An entry's command word is its text up to
// a blank: "variant nocastle" is the variant command, listed with the one
// variant beyond normal chess. Help lists the table as it stands, without
// the take-back words GUIs send and the GUI's core count, which come last.
const Command COMMANDS[] = {
    {"dummy", Ignore},     {"quit", Quit},         {"board", Diagram},
    {"new", New},          {"go", Go},             {"post", Post},
    {"nopost", NoPost},    {"easy", Easy},         {"hard", Hard},
    {"xboard", Xboard},    {"protover", Protover}, {"sd", Depth},
    {"level", Level},      {"time", Clock},        {"otim", Ignore},
    {"random", Ignore},    {"unmove", Unmove},     {"force", Force},
    {"accepted", Ignore},  {"result", Result},     {"white", Ignore},
    {"black", Ignore},     {"computer", Ignore},   {"setboard", SetBoard},
    {"analyze", Analyze},  {"exit", Exit},         {"ping", Ping},
    {"st", MoveTime},      {"help", Help},         {"variant nocastle", Variant},
    {".", Ignore},         {"?", Ignore},
    {"undo", Unmove, false}, {"remove", Remove, false}, {"cores", Cores, false},
};
const int COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

Next Help(const char *) {
  for (const Command &command : COMMANDS)
    if (command.listed) std::printf("%s\n", command.word);
  std::fflush(stdout);
  return READ_NEXT;
}

// The command whose word starts the line, or null when the line is no
// command (then it is read as a move).
const Command *FindCommand(const char *line, const char *&arg) {
  char word[WORD_ROOM];
  int length = 0;
  while (line[length] != '\0' && !std::isspace((unsigned char)line[length])) {
    if (length == WORD_ROOM - 1) return nullptr;
    word[length] = (char)std::tolower((unsigned char)line[length]);
    ++length;
  }
  if (length == 0) return nullptr;
  word[length] = '\0';
  const Command *found = nullptr;
  for (int i = 1; i < COMMAND_COUNT && !found; ++i) {
    const char *entry = COMMANDS[i].word;
    if (std::strcspn(entry, " ") == (size_t)length && std::strncmp(word, entry, length) == 0)
      found = &COMMANDS[i];
  }
  if (found) {
    arg = line + length;
    while (std::isspace((unsigned char)*arg)) ++arg;
  }
  return found;
}

bool GameOver() { return game_state != IN_PROGRESS; }

// The end of the game as analysis reports it, or the result line.
void ReportGameEnd() {
  if (modes.analyze_mode)
    PrintLine("0, 0, 0, 0 %s", MATE_TEXT);
  else
    PrintResult();
}

// Announces the engine's move and plays it; the result, or a resignation,
// after it.
void PlayEngineMove(Move m) {
  PrintLine("move %s", MoveToText(m).text);
  game_state = MakeGameMove(m);
  if (GameOver()) {
    PrintResult();
  } else {
    int own = modes.engine_side, opponent = own ^ BLACK;
    if (last_score < RESIGN_SCORE && pos.pcount[opponent] - pos.pcount[own] > RESIGN_MATERIAL_GAP) {
      game_state = own == WHITE ? WHITE_RESIGNS : BLACK_RESIGNS;
      PrintResult();
    }
  }
  XboardSettings &s = settings;
  if (s.level_moves > 0 && --s.moves_left <= 0) s.moves_left = s.level_moves;
}

// The engine's move, unless input calls its search off; with pondering on,
// its answer to each predicted reply too.
void EngineTurn() {
  if (GameOver()) return;
  Move m = EngineMove();
  while (m) {
    PlayEngineMove(m);
    m = modes.ponder && !GameOver() ? Ponder() : 0;
  }
}

// The lines waiting run first: moves that a GUI sends at once are analysed
// as the one position they lead to, and the end of input ends the run.
void AnalyseWhenDue() {
  if (analysis_due && !GameOver() && !LinesWaiting() && !InputEnded()) analysis_due = Analyse();
}

// A word that has the form of a move: two squares and perhaps a promotion
// letter, in either case, as TextToMove reads them.
bool IsMoveWord(const char *word, int length) {
  if (length != 4 && length != 5) return false;
  for (int i = 0; i < 4; ++i) {
    char c = (char)std::tolower((unsigned char)word[i]);
    if (i % 2 == 0 ? c < 'a' || c > 'h' : c < '1' || c > '8') return false;
  }
  return length == 4 || std::strchr("nbrq", std::tolower((unsigned char)word[4])) != nullptr;
}

// A line that is no command: a move of the opponent, or nothing. A move
// that is not legal now, or comes when no game is in progress, is refused
// and changes nothing.
Next OpponentMove(const char *line) {
  int length = (int)std::strcspn(line, " \t\r\n\v\f");
  if (!IsMoveWord(line, length)) return READ_NEXT;
  Move m = GameOver() ? 0 : TextToMove(line);
  if (m == 0) {
    PrintLine("Illegal move: %.*s", length, line);
    return READ_NEXT;
  }
  game_state = MakeGameMove(m);
  if (GameOver()) ReportGameEnd();
  if (modes.analyze_mode) return NEW_POSITION;
  return modes.force_mode ? READ_NEXT : ENGINE_TURN;
}

Next RunLine(const char *line) {
  while (std::isspace((unsigned char)*line)) ++line;
  const char *arg = nullptr;
  const Command *command = FindCommand(line, arg);
  return command ? command->run(arg) : OpponentMove(line);
}

}  // namespace

void ResetInterpreter() {
  modes = XboardModes{};
  ResetSettings();
  last_score = 0;
  analysis_due = false;
}

bool ExecuteLine(const char *line) {
  Next next = RunLine(line);
  if (modes.analyze_mode) {
    if (next == ENGINE_TURN || next == NEW_POSITION) analysis_due = true;
    AnalyseWhenDue();
  } else if (next == ENGINE_TURN) {
    EngineTurn();
  }
  return next != QUIT;
}

void RunSettingLine(const char *line) { RunLine(line); }

void CommandLoop(const std::string &first_line) {
  std::string line = first_line;
  while (ExecuteLine(line.c_str())) {
    // Flushed: this thread's reads no longer flush a terminal's output.
    if (!modes.xboard_mode && GameOver()) {
      std::fputs("cmd: ", stdout);
      std::fflush(stdout);
    }
    if (!TakeLine(line)) Shutdown(1);
  }
}
