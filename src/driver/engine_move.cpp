#include "driver/engine_move.h"

#include <cctype>
#include <string>
#include "board/board.h"
#include "board/root.h"
#include "book/book.h"
#include "driver/budget.h"
#include "driver/commands.h"
#include "driver/gui_gone.h"
#include "driver/input.h"
#include "driver/output.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "search/clock.h"
#include "search/think.h"

int last_score = 0;

namespace {

// What the running search is, for the input that comes meanwhile.
enum Kind { OWN_MOVE, ANALYSIS };
Kind kind = OWN_MOVE;
unsigned seen = 0;        // InputArrivals at the last look
bool called_off = false;  // input ended the search: nothing is played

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

// stat01: TIME NODES DEPTH MOVES-LEFT TOTAL, the time in centiseconds.
void PrintStatus() {
  PrintLine("stat01: %d %u %d %d %d", ElapsedSince(start_time) / 10, nodes, iter_depth,
            root_count - root_index, root_count);
}

// The lines that have come since the last look: true when they end the
// search.
bool InputDecides() {
  unsigned now = InputArrivals();
  if (now == seen) return false;
  seen = now;
  std::string line;
  if (kind == ANALYSIS) {
    while (TakeFirstLine(AnsweredInAnalysis, line)) {
      if (Word(line) == ".")
        PrintStatus();
      else
        RunSettingLine(line.c_str());
    }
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

SearchResult Search(Kind what, const SearchLimits &limits) {
  kind = what;
  seen = InputArrivals() - 1;  // lines waiting already count
  called_off = false;
  SearchResult result = Think(limits, post ? PrintThinking : nullptr, StopSearch);
  // A search the GUI's leaving ended has no one to answer: the run ends as
  // at the end of its input.
  if (GuiGone()) Shutdown(1);
  return result;
}

}  // namespace

Move EngineMove() {
  engine_side = side;
  if (book_on) {
    Move m = book.BookMove();
    if (m) {
      PrintLine("0 0 0 0 (Book)");
      return m;
    }
  }
  SearchResult result = Search(OWN_MOVE, SearchLimits{TimeBudget(), max_depth, 0, false});
  if (called_off) return 0;
  last_score = result.score;
  return result.move;
}

bool Analyse() {
  engine_side = side;
  Search(ANALYSIS, SearchLimits{0, max_depth, 0, true});
  return called_off;
}
