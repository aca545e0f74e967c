#include "driver/uci_go.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include "board/board.h"
#include "board/root.h"
#include "book/book.h"
#include "driver/budget.h"
#include "driver/gui_gone.h"
#include "driver/movetext.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "driver/input.h"
#include "driver/uci_words.h"
#include "search/clock.h"
#include "search/score.h"
#include "search/think.h"

namespace {

// The depth limit when go names none, as in the xboard mode.
const int NO_DEPTH_LIMIT = 99;

int Slot(int colour) { return colour == WHITE ? 0 : 1; }

// The state of the search that RunGo runs, as the input changes it.
const GoRequest *running = nullptr;
bool pondering = false;
bool stop_asked = false;
bool quit_asked = false;

int Clamped(long long value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

bool StartsSearch(const std::string &line) {
  std::vector<std::string> words = SplitWords(line.c_str());
  return !words.empty() && words[0] == "go";
}

// quit behind a waiting go would skip that search and its answer: it waits
// its turn. The others lose nothing by acting now.
bool IsUrgent(const std::string &line, bool behind_search) {
  std::vector<std::string> words = SplitWords(line.c_str());
  if (words.empty()) return false;
  const std::string &w = words[0];
  return w == "isready" || w == "stop" || w == "ponderhit" || (w == "quit" && !behind_search);
}

// The stop hook: acts on the commands that cannot wait; true when the
// search must end now.
bool PollInput() {
  std::string line;
  while (TakeUrgentLine(IsUrgent, StartsSearch, line)) {
    std::string command = SplitWords(line.c_str())[0];
    if (command == "isready") {
      PrintLine("readyok");
    } else if (command == "ponderhit") {
      int budget;
      if (pondering && GoBudget(*running, side, budget)) {
        search_limits.infinite = false;
        search_limits.budget_ms = Clamped((long long)ElapsedSince(start_time) + budget);
      }
      pondering = false;
    } else {
      stop_asked = true;
      if (command == "quit") quit_asked = true;
    }
  }
  // The GUI gone makes an answer pointless, as in the xboard mode. The end
  // of input is a quit after the last line: a search still waiting there
  // runs first, unless only a command could end this one.
  bool unbounded = search_limits.infinite && search_limits.max_depth == NO_DEPTH_LIMIT &&
                   search_limits.max_nodes == 0;
  bool for_command = running->infinite || pondering || unbounded;
  if (InputEnded() && (for_command || !SearchWaits(StartsSearch))) stop_asked = true;
  if (GuiGone()) stop_asked = true;
  return stop_asked;
}

// The thinking hook: one info line; mates in moves, the sign from the side
// to move.
void PrintInfo(const ThinkingLine &line) {
  char text[512];
  int length = std::snprintf(text, sizeof text, "info depth %d score ", line.depth);
  if (line.score > MATE_BOUND)
    length += std::snprintf(text + length, sizeof text - length, "mate %d",
                            (MATE - line.score + 1) / 2);
  else if (line.score < -MATE_BOUND)
    length += std::snprintf(text + length, sizeof text - length, "mate %d",
                            -((MATE + line.score) / 2));
  else
    length += std::snprintf(text + length, sizeof text - length, "cp %d", line.score);
  const char *bound = line.fail > 0 ? " lowerbound" : line.fail < 0 ? " upperbound" : "";
  unsigned long long nps = line.nodes * 1000ULL / (unsigned)(line.elapsed_ms > 0 ? line.elapsed_ms : 1);
  length += std::snprintf(text + length, sizeof text - length, "%s nodes %u nps %llu time %d pv",
                          bound, line.nodes, nps, line.elapsed_ms);
  // The longest line, 64 moves of 6 characters and the figures, fits.
  AppendPv(text, length, sizeof text, line, 0);
  PrintLine("%s", text);
}

// searchmoves: only the named moves, in the root list's order; a move
// named twice is kept once.
void NarrowRootMoves(const std::vector<Move> &moves) {
  if (moves.empty()) return;
  int kept = 0;
  for (int i = 0; i < root_count; ++i)
    if (std::find(moves.begin(), moves.end(), root_moves[i].move) != moves.end())
      root_moves[kept++] = root_moves[i];
  root_count = kept;
}

Move Search(const GoRequest &go) {
  SearchLimits limits = {0, NO_DEPTH_LIMIT, 0, true};
  int budget;
  if (!go.infinite && !go.ponder && GoBudget(go, side, budget)) {
    limits.budget_ms = budget;
    limits.infinite = false;
  }
  if (go.depth != NOT_GIVEN) limits.max_depth = Clamped(go.depth);
  if (go.nodes > 0) limits.max_nodes = (unsigned long long)go.nodes;
  NarrowRootMoves(go.search_moves);
  Move best = Think(limits, PrintInfo, PollInput).move;
  GenerateRootMoves();
  return best;
}

}  // namespace

bool GoBudget(const GoRequest &go, int colour, int &budget) {
  long long clock = go.time_left[Slot(colour)];
  bool clock_known = clock != NOT_GIVEN;
  if (!clock_known && go.move_time <= 0) return false;
  if (!clock_known) clock = 0;
  int moves = Clamped(go.moves_to_go > 0 ? go.moves_to_go : 0);
  TimeControl control = {go.move_time > 0 ? go.move_time : 0, moves, clock,
                         go.increment[Slot(colour)], moves, clock, clock_known};
  budget = BudgetFor(control);
  return true;
}

GoRequest ReadGo(const std::vector<std::string> &words) {
  GoRequest go;
  struct Parameter {
    const char *word;
    long long *value;
  };
  const Parameter PARAMETERS[] = {
      {"wtime", &go.time_left[0]}, {"btime", &go.time_left[1]}, {"winc", &go.increment[0]},
      {"binc", &go.increment[1]},  {"movestogo", &go.moves_to_go}, {"movetime", &go.move_time},
      {"depth", &go.depth},        {"nodes", &go.nodes},
  };
  for (size_t at = 1; at < words.size(); ++at) {
    const std::string &word = words[at];
    if (word == "infinite") {
      go.infinite = true;
    } else if (word == "ponder") {
      go.ponder = true;
    } else if (word == "searchmoves") {
      while (at + 1 < words.size()) {
        Move m = TextToMove(words[at + 1].c_str());
        if (m == 0) break;
        go.search_moves.push_back(m);
        ++at;
      }
    } else {
      const Parameter *found = nullptr;
      for (const Parameter &p : PARAMETERS)
        if (word == p.word) found = &p;
      if (found == nullptr) continue;
      long long value;
      if (at + 1 < words.size() && ReadNumber(words[at + 1], value)) {
        *found->value = value;
        ++at;
      } else {
        PrintLine("info string go %s without a number: ignored", found->word);
      }
    }
  }
  return go;
}

bool RunGo(const GoRequest &go) {
  running = &go;
  pondering = go.ponder;
  stop_asked = quit_asked = false;
  Move best = 0;
  if (root_count > 0) {
    // The book knows nothing of searchmoves: it could answer a move left
    // out.
    if (book_on && !go.infinite && go.search_moves.empty()) best = book.BookMove();
    if (best == 0) best = Search(go);
  }
  // After infinite or ponder, bestmove waits for stop (or ponderhit).
  while ((go.infinite || pondering) && !PollInput()) WaitForInput();
  if (GuiGone()) Shutdown(1);
  PrintLine("bestmove %s", best ? MoveToText(best) : "0000");
  running = nullptr;
  return !quit_asked;
}
