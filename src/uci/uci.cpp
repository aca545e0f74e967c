#include "uci/uci.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/input.h"
#include "driver/movetext.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "driver/style.h"
#include "search/strength.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/tables.h"
#include "search/threads.h"
#include "uci/go.h"
#include "uci/words.h"

namespace {

const char AUTHOR[] = "Harnek and Tollin";


// A spin value out of range is clamped, as the command line's hash size.
long long Clamp(const char *name, long long value, long long low, long long high) {
  long long kept = value < low ? low : value > high ? high : value;
  if (kept != value)
    PrintLine("info string %s takes %lld to %lld: %lld is read as %lld", name, low, high, value, kept);
  return kept;
}

// OwnBook's default: the command line's book switch.
bool book_default = false;
// Style's default: the command line's style.
SearchStyle style_default = EXACT_STYLE;
// UCI_Elo's value, which counts while UCI_LimitStrength is on.
const int DEFAULT_ELO = 1500;
int elo_setting = DEFAULT_ELO;
bool strength_limited = false;

using Words = std::vector<std::string>;

void Identify() {
  PrintLine("id name %s", ENGINE_NAME);
  PrintLine("id author %s", AUTHOR);
  PrintLine("option name Hash type spin default %d min %d max %d", engine_options.hash_request,
            MIN_HASH_MB, MAX_HASH_MB);
  PrintLine("option name OwnBook type check default %s", book_default ? "true" : "false");
  PrintLine("option name Clear Hash type button");
  PrintLine("option name Ponder type check default false");
  PrintLine("option name MultiPV type spin default 1 min 1 max %d", MAX_LINES);
  PrintLine("option name Threads type spin default %d min 1 max %d", engine_options.threads_request, MAX_SEARCH_THREADS);
  PrintLine("option name Style type combo default %s var Exact var Strong", StyleName(style_default));
  PrintLine("option name UCI_LimitStrength type check default false");
  PrintLine("option name UCI_Elo type spin default %d min %d max %d", DEFAULT_ELO, MIN_LIMITED_ELO,
            MAX_LIMITED_ELO);
  PrintLine("uciok");
}

// The words from..to joined by single blanks.
std::string Join(const Words &words, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += (i > from ? " " : "") + words[i];
  return text;
}

// setoption name NAME [value VALUE]; the name and the value may hold blanks.
void SetOption(const Words &words) {
  if (words.size() < 3 || !SameWord(words[1], "name")) {
    PrintLine("info string setoption without a name: ignored");
    return;
  }
  size_t value_at = 2;
  while (value_at < words.size() && !SameWord(words[value_at], "value")) ++value_at;
  std::string name = Join(words, 2, value_at);
  std::string value = value_at < words.size() ? Join(words, value_at + 1, words.size()) : "";
  long long megabytes;
  if (SameWord(name, "Hash")) {
    if (!ReadNumber(value, megabytes)) {
      PrintLine("info string Hash takes %d to %d, not '%.*s': ignored", MIN_HASH_MB, MAX_HASH_MB,
                QUOTED, value.c_str());
      return;
    }
    // A new size forgets what the searches learnt, as a new game does.
    FreeHash();
    InitHash((int)Clamp("Hash", megabytes, MIN_HASH_MB, MAX_HASH_MB));
    ClearHistory();
    ClearKillers();
  } else if (SameWord(name, "MultiPV")) {
    long long lines;
    if (!ReadNumber(value, lines)) {
      PrintLine("info string MultiPV takes 1 to %d, not '%.*s': ignored", MAX_LINES, QUOTED,
                value.c_str());
      return;
    }
    multi_pv = (int)Clamp("MultiPV", lines, 1, MAX_LINES);
  } else if (SameWord(name, "Threads")) {
    long long count;
    if (!ReadNumber(value, count)) {
      PrintLine("info string Threads takes 1 to %d, not '%.*s': ignored", MAX_SEARCH_THREADS, QUOTED,
                value.c_str());
      return;
    }
    SetSearchThreads((int)Clamp("Threads", count, 1, MAX_SEARCH_THREADS));
  } else if (SameWord(name, "Ponder")) {
    // Pondering is the GUI's go ponder: the option only tells it so.
    if (!SameWord(value, "true") && !SameWord(value, "false"))
      PrintLine("info string Ponder takes true or false, not '%.*s': ignored", QUOTED,
                value.c_str());
  } else if (SameWord(name, "OwnBook")) {
    if (!SameWord(value, "true") && !SameWord(value, "false")) {
      PrintLine("info string OwnBook takes true or false, not '%.*s': ignored", QUOTED,
                value.c_str());
      return;
    }
    engine_options.book_on = SameWord(value, "true");
  } else if (SameWord(name, "Style")) {
    if (!SetStyle(value))
      PrintLine("info string Style takes Exact or Strong, not '%.*s': ignored", QUOTED, value.c_str());
  } else if (SameWord(name, "UCI_LimitStrength")) {
    if (!SameWord(value, "true") && !SameWord(value, "false")) {
      PrintLine("info string UCI_LimitStrength takes true or false, not '%.*s': ignored", QUOTED,
                value.c_str());
      return;
    }
    bool limited = SameWord(value, "true");
    // The limit plays the Strong search: a change of search forgets the
    // tables, as a change of Style does.
    if (limited != strength_limited && search_style != STRONG_STYLE) ClearTables();
    strength_limited = limited;
    limited_elo = strength_limited ? elo_setting : 0;
  } else if (SameWord(name, "UCI_Elo")) {
    long long elo;
    if (!ReadNumber(value, elo)) {
      PrintLine("info string UCI_Elo takes %d to %d, not '%.*s': ignored", MIN_LIMITED_ELO,
                MAX_LIMITED_ELO, QUOTED, value.c_str());
      return;
    }
    elo_setting = (int)Clamp("UCI_Elo", elo, MIN_LIMITED_ELO, MAX_LIMITED_ELO);
    limited_elo = strength_limited ? elo_setting : 0;
  } else if (SameWord(name, "Clear Hash")) {
    ClearTables();
  } else {
    PrintLine("info string no option '%.*s': ignored", QUOTED, name.c_str());
  }
}

// position startpos|fen FEN [moves M...]. A FEN that set-up refuses leaves
// the start position; an illegal move leaves the position before it.
void Position(const Words &words) {
  size_t at = 1;
  const char *refusal = nullptr;
  if (at < words.size() && words[at] == "startpos") {
    ++at;
    SetUpFen(START_FEN);
  } else if (at < words.size() && words[at] == "fen") {
    size_t end = ++at;
    while (end < words.size() && words[end] != "moves") ++end;
    refusal = SetUpFen(Join(words, at, end).c_str());
    at = end;
  } else {
    refusal = "neither startpos nor fen";
  }
  if (refusal == nullptr && at < words.size() && words[at] != "moves")
    refusal = "no moves keyword";
  if (refusal) {
    // Copied before the start position is set up: it may be fen_error's
    // own text.
    char reason[sizeof fen_error + QUOTED];
    std::strncpy(reason, refusal, sizeof reason - 1);
    reason[sizeof reason - 1] = '\0';
    SetUpFen(START_FEN);
    game_state = IN_PROGRESS;
    PrintLine("info string position refused (%s): the start position is set up", reason);
    return;
  }
  // The game's status is kept as the xboard mode keeps it, though only
  // the GUI judges the game here.
  game_state = GameStatus();
  for (++at; at < words.size(); ++at) {
    Move m = TextToMove(words[at].c_str());
    if (m == 0) {
      PrintLine("info string illegal move '%.*s': the position is the one before it", QUOTED,
                words[at].c_str());
      return;
    }
    game_state = MakeGameMove(m);
  }
}

}  // namespace

bool IsUciCommand(const char *line) {
  Words words = SplitWords(line);
  return words.size() == 1 && words[0] == "uci";
}

bool UciExecute(const char *line) {
  Words words = SplitWords(line);
  if (words.empty()) return true;
  const std::string &command = words[0];
  if (command == "uci")
    Identify();
  else if (command == "isready")
    PrintLine("readyok");
  else if (command == "setoption")
    SetOption(words);
  else if (command == "ucinewgame")
    ClearTables();
  else if (command == "position")
    Position(words);
  else if (command == "go")
    return RunGo(ReadGo(words));
  else if (command == "quit")
    return false;
  // Anything else (debug, register, stop and ponderhit with no search,
  // unknown words) is ignored, as the protocol asks.
  return true;
}

namespace {

// A line too long to read is passed over whole; the client learns of it
// in its place, before the line after it runs.
void ReportLinesPassedOver(int &reported) {
  for (; reported < LinesPassedOver(); ++reported)
    PrintLine("info string a line of more than 65535 characters: ignored");
}

}  // namespace

void UciLoop() {
  book_default = engine_options.book_on;
  style_default = search_style;
  Identify();
  std::string line;
  int reported = 0;
  while (TakeLine(line)) {
    ReportLinesPassedOver(reported);
    if (!UciExecute(line.c_str())) Shutdown(0);
  }
  ReportLinesPassedOver(reported);
  Shutdown(1);
}
