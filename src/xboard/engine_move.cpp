#include "xboard/engine_move.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include "board/board.h"
#include "board/root.h"
#include "book/book.h"
#include "driver/game.h"
#include "driver/gui_gone.h"
#include "driver/input.h"
#include "driver/movetext.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "search/clock.h"
#include "search/think.h"
#include "search/threads.h"
#include "xboard/commands.h"
#include "xboard/print.h"
#include "xboard/settings.h"

int last_score = 0;

namespace {

// What the running search is, for the input that comes meanwhile.
enum Kind { OWN_MOVE, ANALYSIS, PONDER };
Kind kind = OWN_MOVE;
unsigned seen = 0;        // InputArrivals at the last look
bool called_off = false;  // input ended the search: nothing is played
char pondered[6];         // the reply a ponder search expects, as text

// The reply the search's line expects to its move, and that move.
Move expected_reply = 0;
Move reply_to = 0;

// The command word of a line, in lower case.
std::string Word(const std::string &line) {
  std::string word;
  for (char c : line) {
    if (std::isspace((unsigned char)c)) {
      if (word.empty()) continue;
      break;
    }
    word += (char)std::tolower((unsigned char)c);
  }
  return word;
}

bool EndsOwnMove(const std::string &line) {
  static const char *const WORDS[] = {"?", "quit", "force", "new", "result",
                                      "setboard", "undo", "unmove", "remove"};
  std::string word = Word(line);
  for (const char *w : WORDS)
    if (word == w) return true;
  return false;
}

bool AnsweredInAnalysis(const std::string &line) {
  std::string word = Word(line);
  return word == "." || word == "ping";
}

bool AnsweredInPonder(const std::string &line) {
  std::string word = Word(line);
  return word == "time" || word == "otim" || word == "?" || word == pondered;
}

// stat01: TIME NODES DEPTH MOVES-LEFT TOTAL, the time in centiseconds.
void PrintStatus() {
  PrintLine("stat01: %d %llu %d %d %d", ElapsedSince(search.start_time) / 10, SearchedNodes(), search.iter_depth,
            root_list.count - search.root_index, root_list.count);
}

// The predicted reply came: the search goes on as the engine's timed
// search from now, on the budget the clock gives now.
void PonderHit() {
  long long budget = (long long)ElapsedSince(search.start_time) + TimeBudget();
  SetTimeBudget(budget > INT_MAX ? INT_MAX : (int)budget);
  kind = OWN_MOVE;
}

// The lines that have come since the last look: true when they end the
// search.
bool InputDecides() {
  unsigned now = InputArrivals();
  if (now == seen) return false;
  seen = now;
  std::string line;
  if (kind == PONDER) {
    while (kind == PONDER && TakeFirstLine(AnsweredInPonder, line)) {
      std::string word = Word(line);
      if (word == "time" || word == "otim") RunSettingLine(line.c_str());
      if (word == pondered) PonderHit();
    }
  } else if (kind == ANALYSIS) {
    while (TakeFirstLine(AnsweredInAnalysis, line)) {
      if (Word(line) == ".")
        PrintStatus();
      else
        RunSettingLine(line.c_str());
    }
  }
  if (kind != OWN_MOVE) {
    called_off = LinesWaiting() || InputEnded();
    return called_off;
  }
  // The end of input lets the move come: a script's last go is answered.
  if (!LineWaits(EndsOwnMove, &line)) return false;
  std::string word = Word(line);
  if (word == "quit") Shutdown(0);
  called_off = word != "?";
  return true;
}

bool StopSearch() { return GuiGone() || InputDecides(); }

void Thinking(const ThinkingLine &line) {
  if (line.pv_length >= 2) {
    reply_to = line.pv[0];
    expected_reply = line.pv[1];
  } else if (line.pv[0] != reply_to) {
    reply_to = line.pv[0];
    expected_reply = 0;
  }
  if (settings.post) PrintThinking(line);
}

SearchResult RunSearch(Kind what, const SearchLimits &limits) {
  kind = what;
  seen = InputArrivals() - 1;  // lines waiting already count
  called_off = false;
  expected_reply = reply_to = 0;
  SearchResult result = Think(limits, Thinking, StopSearch);
  // A search the GUI's leaving ended has no one to answer: the run ends as
  // at the end of its input.
  if (GuiGone()) Shutdown(1);
  if (result.move != reply_to) expected_reply = 0;
  return result;
}

}  // namespace

Move EngineMove() {
  modes.engine_side = pos.side;
  if (engine_options.book_on) {
    Move m = book.BookMove();
    if (m) {
      expected_reply = 0;
      PrintLine("0 0 0 0 (Book)");
      return m;
    }
  }
  SearchResult result = RunSearch(OWN_MOVE, SearchLimits{TimeBudget(), settings.max_depth, 0, false});
  if (called_off) return 0;
  last_score = result.score;
  return result.move;
}

bool Analyse() {
  modes.engine_side = pos.side;
  RunSearch(ANALYSIS, SearchLimits{0, settings.max_depth, 0, true});
  return called_off;
}

Move Ponder() {
  // No reply could come to end a search without a reader.
  if (expected_reply == 0 || !ReadingInput()) return 0;
  // The line's move as the game's list holds it; 0 if it is not legal here.
  std::strcpy(pondered, MoveToText(expected_reply).text);
  Move reply = TextToMove(pondered);
  if (reply == 0) return 0;
  if (MakeGameMove(reply) != IN_PROGRESS) {
    TakeBack();
    return 0;
  }
  modes.engine_side = pos.side;
  SearchResult result = RunSearch(PONDER, SearchLimits{0, settings.max_depth, 0, true});
  // Ended on its own (the depth limit, a mate): it waits for the reply.
  while (kind == PONDER && !called_off) {
    WaitForArrival(seen);
    InputDecides();
  }
  if (kind == PONDER) {
    TakeBack();
    return 0;
  }
  if (called_off) return 0;
  last_score = result.score;
  return result.move;
}
