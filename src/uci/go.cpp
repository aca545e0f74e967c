#include "uci/go.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include "board/board.h"
#include "board/root.h"
#include "book/book.h"
#include "driver/budget.h"
#include "driver/gui_gone.h"
#include "driver/input.h"
#include "driver/mate.h"
#include "driver/movetext.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/think.h"
#include "search/threads.h"
#include "uci/words.h"

int multi_pv = 1;

namespace {

// The depth limit when go names none, as in the xboard mode, and the
// deepest any go gets.
const int NO_LIMIT = INT_MAX;
// movetime's overhead: the answer's way out and the GUI's reading of it.
const int MOVE_TIME_OVERHEAD = 10;
// The most time without a line that shows the nodes; currmove from then on.
const int INFO_INTERVAL_MS = 1000;

int Slot(int colour) { return colour == WHITE ? 0 : 1; }

// The state of the search that RunGo runs, as the input changes it.
const GoRequest *running = nullptr;
bool searching = false;  // Think runs (not merely holds its answer)
bool pondering = false;
bool stop_asked = false;
bool quit_asked = false;
bool mate_proven = false;  // go mate N: a mate that short is found
int move_time_end = NO_LIMIT;  // ms from start_time
int last_info_ms = 0;          // the last line that showed the nodes
int shown_depth = 0;           // the deepest thinking line's depth
// The first two moves of the last line of the best move.
Move line_move = 0, line_reply = 0;

// What the search left for the last info line before bestmove.
struct Final {
  int depth;
  int seldepth;
  unsigned long long nodes;
  int elapsed_ms;
};
Final final_figures;

int Clamped(long long value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

bool StartsSearch(const std::string &line) {
  std::vector<std::string> words = SplitWords(line.c_str());
  return !words.empty() && words[0] == "go";
}

// isready is answered at once wherever it waits. stop, ponderhit and quit
// belong to the search before them: behind a waiting go they wait for its
// search (quit would also skip that search and its answer).
bool IsUrgent(const std::string &line, bool behind_search) {
  std::vector<std::string> words = SplitWords(line.c_str());
  if (words.empty()) return false;
  const std::string &w = words[0];
  if (w == "isready") return true;
  return !behind_search && (w == "stop" || w == "ponderhit" || w == "quit");
}

unsigned long long Nps(unsigned long long count, int elapsed_ms) {
  return count * 1000ULL / (unsigned)(elapsed_ms > 0 ? elapsed_ms : 1);
}

// info depth ... nodes ... nps ... time ... hashfull ...: the figures alone.
void PrintStatus(int depth, int deepest, unsigned long long count, int elapsed_ms) {
  PrintLine("info depth %d seldepth %d nodes %llu nps %llu time %d hashfull %d", depth, deepest,
            count, Nps(count, elapsed_ms), elapsed_ms, HashFull());
}

// The clock of the go from ms after start_time on: movetime's end kept
// here, and the budget from the start into budget_ms when go gives one.
bool StartClock(const GoRequest &go, int from_ms, int &budget_ms) {
  int budget, limit;
  if (MoveTimeLimit(go, limit)) move_time_end = Clamped((long long)from_ms + limit);
  if (!GoBudget(go, pos.side, budget)) return false;
  budget_ms = Clamped((long long)from_ms + budget);
  return true;
}

// The stop hook: acts on the commands that cannot wait and on the limits
// that Think does not know; prints the status line when it is due. True
// when the search must end now.
bool PollInput() {
  std::string line;
  while (TakeUrgentLine(IsUrgent, StartsSearch, line)) {
    std::string command = SplitWords(line.c_str())[0];
    if (command == "isready") {
      PrintLine("readyok");
    } else if (command == "ponderhit") {
      int budget;
      if (pondering && searching && StartClock(*running, ElapsedSince(search.start_time), budget))
        SetTimeBudget(budget);
      pondering = false;
    } else {
      stop_asked = true;
      if (command == "quit") quit_asked = true;
    }
  }
  // The GUI gone makes an answer pointless, as in the xboard mode. The end
  // of input is a quit after the last line: a search still waiting there
  // runs first, unless only a command could end this one.
  bool unbounded = search.limits.infinite && search.limits.max_depth == DEEPEST_ITERATION &&
                   search.limits.max_nodes == 0 && move_time_end == NO_LIMIT;
  bool for_command = running->infinite || pondering || unbounded;
  if (InputEnded() && (for_command || !SearchWaits(StartsSearch))) stop_asked = true;
  if (GuiGone()) stop_asked = true;
  if (!searching) return stop_asked;

  int now = ElapsedSince(search.start_time);
  unsigned long long count = search.nodes;
  if (now - last_info_ms >= INFO_INTERVAL_MS) {
    PrintStatus(search.iter_depth, search.seldepth, SearchedNodes(), now);
    last_info_ms = now;
  }
  bool counted = running->nodes > 0 && count >= (unsigned long long)running->nodes;
  return stop_asked || mate_proven || now > move_time_end || counted;
}

// The root move hook: once the search has run a second, each root move as
// its search starts.
void ShowRootMove() {
  if (ElapsedSince(search.start_time) < INFO_INTERVAL_MS) return;
  PrintLine("info depth %d currmove %s currmovenumber %d", search.iter_depth,
            MoveToText(root_list.moves[search.root_index].move).text, search.root_index + 1);
}

// The thinking hook: one info line; mates in moves, the sign from the side
// to move.
void PrintInfo(const ThinkingLine &line) {
  char text[640];
  int length = std::snprintf(text, sizeof text, "info depth %d seldepth %d", line.depth, search.seldepth);
  if (line.multipv > 0)
    length += std::snprintf(text + length, sizeof text - length, " multipv %d", line.multipv);
  // The moves of the side to move: its last one mates, or the opponent's.
  int mate_moves = 0;
  if (IsMateScore(line.score))
    mate_moves = line.score > 0 ? (MatePlies(line.score) + 1) / 2 : -(MatePlies(line.score) / 2);
  if (mate_moves != 0)
    length += std::snprintf(text + length, sizeof text - length, " score mate %d", mate_moves);
  else
    length += std::snprintf(text + length, sizeof text - length, " score cp %d", line.score);
  // A fail high is a bound the move reaches at least: a mate it shows is
  // proven.
  if (running->mate > 0 && line.fail >= 0 && mate_moves > 0 && mate_moves <= running->mate)
    mate_proven = true;
  const char *bound = line.fail > 0 ? " lowerbound" : line.fail < 0 ? " upperbound" : "";
  unsigned long long count = line.nodes;
  length += std::snprintf(text + length, sizeof text - length,
                          "%s nodes %llu nps %llu time %d hashfull %d pv", bound, count,
                          Nps(count, line.elapsed_ms), line.elapsed_ms, HashFull());
  // The longest line, 64 moves of 6 characters and the figures, fits.
  AppendPv(text, length, sizeof text, line, 0);
  PrintLine("%s", text);
  last_info_ms = line.elapsed_ms;
  if (line.depth > shown_depth) shown_depth = line.depth;
  if (line.multipv <= 1) {
    line_move = line.pv[0];
    line_reply = line.pv_length >= 2 ? line.pv[1] : 0;
  }
}

// searchmoves: only the named moves, in the root list's order; a move
// named twice is kept once.
void NarrowRootMoves(const std::vector<Move> &moves) {
  if (moves.empty()) return;
  int kept = 0;
  for (int i = 0; i < root_list.count; ++i)
    if (std::find(moves.begin(), moves.end(), root_list.moves[i].move) != moves.end())
      root_list.moves[kept++] = root_list.moves[i];
  root_list.count = kept;
}

// The search; reply is the move it expects after the answer.
Move SearchGo(const GoRequest &go, Move &reply) {
  SearchLimits limits = {0, DEEPEST_ITERATION, 0, true};
  limits.multi_pv = multi_pv;
  move_time_end = NO_LIMIT;
  int budget;
  if (!go.infinite && !pondering && StartClock(go, 0, budget)) {
    limits.infinite = false;
    limits.budget_ms = budget;
  }
  if (go.depth != NOT_GIVEN) limits.max_depth = std::min(Clamped(go.depth), DEEPEST_ITERATION);
  if (go.nodes > 0) limits.max_nodes = (unsigned long long)go.nodes;
  NarrowRootMoves(go.search_moves);
  last_info_ms = 0;
  shown_depth = 0;
  line_move = line_reply = 0;
  mate_proven = false;
  searching = true;
  search.root_move_hook = ShowRootMove;
  Move best = Think(limits, PrintInfo, PollInput).move;
  search.root_move_hook = nullptr;
  searching = false;
  final_figures = {shown_depth > 0 ? shown_depth : 1, search.seldepth, SearchedNodes(), ElapsedSince(search.start_time)};
  // The line's second move, else the table's.
  reply = line_move == best ? line_reply : 0;
  GenerateRootMoves();
  if (reply == 0) reply = ExpectedReply(best);
  return best;
}

}  // namespace

bool GoBudget(const GoRequest &go, int colour, int &budget) {
  long long clock = go.time_left[Slot(colour)];
  if (clock == NOT_GIVEN) return false;
  int moves = Clamped(go.moves_to_go > 0 ? go.moves_to_go : 0);
  TimeControl control = {0, moves, clock, go.increment[Slot(colour)], moves, clock, true};
  budget = BudgetFor(control);
  return true;
}

bool MoveTimeLimit(const GoRequest &go, int &limit) {
  if (go.move_time <= 0) return false;
  long long n = go.move_time;
  limit = Clamped(n - std::min<long long>(MOVE_TIME_OVERHEAD, n / 10));
  return true;
}

GoRequest ReadGo(const std::vector<std::string> &words) {
  GoRequest go;
  struct Parameter {
    const char *word;
    long long *value;
  };
  const Parameter PARAMETERS[] = {
      {"wtime", &go.time_left[0]}, {"btime", &go.time_left[1]},     {"winc", &go.increment[0]},
      {"binc", &go.increment[1]},  {"movestogo", &go.moves_to_go}, {"movetime", &go.move_time},
      {"depth", &go.depth},        {"nodes", &go.nodes},           {"mate", &go.mate},
  };
  auto find = [&](const std::string &word) -> const Parameter * {
    for (const Parameter &p : PARAMETERS)
      if (word == p.word) return &p;
    return nullptr;
  };
  for (size_t at = 1; at < words.size(); ++at) {
    const std::string &word = words[at];
    if (word == "infinite") {
      go.infinite = true;
    } else if (word == "ponder") {
      go.ponder = true;
    } else if (word == "searchmoves") {
      // Its entries run to the next word of go.
      bool named = false;
      for (; at + 1 < words.size(); ++at) {
        const std::string &entry = words[at + 1];
        if (find(entry) || entry == "infinite" || entry == "ponder" || entry == "searchmoves") break;
        named = true;
        Move m = TextToMove(entry.c_str());
        if (m == 0)
          PrintLine("info string searchmoves: '%.*s' is no legal move: skipped", QUOTED,
                    entry.c_str());
        else
          go.search_moves.push_back(m);
      }
      if (named && go.search_moves.empty())
        PrintLine("info string searchmoves names no legal move: every move is searched");
    } else if (const Parameter *found = find(word)) {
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
  Move best = 0, reply = 0;
  final_figures = {0, 0, 0, 0};
  if (root_list.count > 0) {
    // The book knows nothing of searchmoves: it could answer a move left
    // out.
    if (engine_options.book_on && !go.infinite && go.search_moves.empty()) best = book.BookMove();
    if (best != 0)
      reply = ExpectedReply(best);
    else
      best = SearchGo(go, reply);
  }
  // After infinite or ponder, bestmove waits for stop (or ponderhit);
  // either answers at once.
  auto holds = [&] { return go.infinite || pondering; };
  while (holds() && !PollInput() && holds()) WaitForInput();
  if (GuiGone()) Shutdown(1);
  const Final &f = final_figures;
  PrintStatus(f.depth, f.seldepth, f.nodes, f.elapsed_ms);
  if (best == 0) {
    PrintLine("bestmove 0000");
  } else {
    if (reply)
      PrintLine("bestmove %s ponder %s", MoveToText(best).text, MoveToText(reply).text);
    else
      PrintLine("bestmove %s", MoveToText(best).text);
  }
  running = nullptr;
  return !quit_asked;
}
