#include "search/think.h"

#include "board/board.h"
#include "board/root.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/tables.h"
#include "search/history.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/strength.h"
#include "search/strong.h"

namespace {

const int INFINITE_SCORE = 32767;
const int ASPIRATION = 50;
const int DRAW_SHORTCUT_FIFTY = 91;

// Hands a thinking line to the front end, if it wants them.
void ShowThinking(int score, int fail) {
  if (!search.thinking_hook) return;
  int length = search.pv_length[0] > 0 ? search.pv_length[0] : 1;
  if (Helped() && length > 1) length = LegalLength(search.pv[0], length);
  search.thinking_hook(ThinkingLine{search.iter_depth, score, ElapsedSince(search.start_time), SearchedNodes(), search.pv[0], length, fail});
}

// A position drawn or nearly so by repetition or the fifty-move rule gets
// fresh tables: old entries would carry scores of the undrawn lines.
void PrepareTables() {
  if (pos.fifty[0] >= 4 && (Repetition(0, true) || pos.fifty[0] >= DRAW_SHORTCUT_FIFTY)) {
    ClearTables();
  } else {
    AgeHash();
    AgeHistory();
    ClearKillers();
  }
}

// Searches the root moves from place first on once with the window
// alpha..beta; returns the best score, or beta or more on a fail high. The
// best move is moved to place first.
int SearchRoot(int alpha, int beta, int first) {
  search.ply_records[0].key = pos.hashkey;
  search.pv_length[0] = 0;
  search.ply_records[0].list_end = move_stack;
  int best = alpha;
  for (int i = first; i < root_list.count; ++i) {
    search.root_index = i;
    if (search.root_move_hook) search.root_move_hook();
    s_move *entry = root_list.moves + i;
    Move move = entry->move;
    MakeMove(move, 0);
    int v = search.iter_depth <= 1 ? -Quiesce(-beta, -best, 1) : -Search(-beta, -best, search.iter_depth - 2, 1);
    UnmakeMove(move, 0);
    if (search.time_up) break;
    if (v > best) {
      MoveToFront(root_list.moves + first, entry);
      UpdatePV(0, move);
      if (v >= beta) return v;
      if (!search.lines_shown_at_end) ShowThinking(v, 0);
      best = v;
    }
  }
  return best;
}

// One iteration of several lines: line k is the best of the root moves
// from place k on, searched with the full window, and moved to place k.
// Returns the first line's score.
int SearchLines(int count) {
  Move (*lines)[PV_ROOM] = search.lines;
  int lengths[MAX_LINES], scores[MAX_LINES];
  for (int k = 0; k < count; ++k) {
    scores[k] = SearchRoot(-INFINITE_SCORE, INFINITE_SCORE, k);
    if (search.time_up) return 0;
    lengths[k] = search.pv_length[0] > 0 ? search.pv_length[0] : 1;
    if (Helped() && lengths[k] > 1) lengths[k] = LegalLength(search.pv[0], lengths[k]);
    for (int j = 0; j < lengths[k]; ++j) lines[k][j] = search.pv[0][j];
  }
  for (int k = 0; search.thinking_hook && k < count; ++k)
    search.thinking_hook(ThinkingLine{search.iter_depth, scores[k], ElapsedSince(search.start_time), SearchedNodes(), lines[k],
                               lengths[k], 0, k + 1});
  return scores[0];
}

// Iterative deepening from search.iter_depth on, with `lines` lines;
// returns the score of the last iteration completed, 0 if none was.
int Deepen(int lines) {
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  int score = 0;
  for (;;) {
    int best;
    if (search.lines_shown_at_end) {
      best = SearchLines(lines);
      if (search.time_up) break;
    } else {
      best = SearchRoot(alpha, beta, 0);
      if (search.time_up) break;
      if (best <= alpha) {
        ShowThinking(best, -1);
        alpha = -INFINITE_SCORE;
        continue;
      }
      if (best >= beta) {
        ShowThinking(best, +1);
        beta = INFINITE_SCORE;
        continue;
      }
      alpha = best - ASPIRATION;
      beta = best + ASPIRATION;
    }
    score = best;
    // Read afresh: the stop hook may have changed the limits.
    if (!search.limits.infinite && ElapsedSince(search.start_time) > search.limits.budget_ms / 2) break;
    if (++search.iter_depth > search.limits.max_depth) break;
    if (best > MATE_BOUND) break;
  }
  return score;
}

}  // namespace

Move ExpectedReply(Move move) {
  MakeMove(move, 0);
  Move stored = StoredMove(), reply = 0;
  if (stored) {
    s_move *end = GenLegal(move_stack, 1);
    for (s_move *m = move_stack; m < end; ++m)
      if (m->move == stored) reply = m->move;
  }
  UnmakeMove(move, 0);
  return reply;
}

SearchResult Think(const SearchLimits &limits, ThinkingHook thinking, StopHook stop) {
  if (search_style == STRONG_STYLE || limited_elo) return ThinkStrong(limits, thinking, stop);
  search.limits = limits;
  search.thinking_hook = thinking;
  search.stop_hook = stop;
  search.start_time = GetTime();
  search.time_up = 0;
  PrepareTables();
  search.iter_depth = 1;
  search.nodes = search.first_node;
  search.seldepth = 0;
  int lines = limits.multi_pv < root_list.count ? limits.multi_pv : root_list.count;
  if (lines > MAX_LINES) lines = MAX_LINES;
  search.lines_shown_at_end = lines > 1;
  bool helpers = SearchThreads() > 1;
  if (helpers) StartHelpers();
  int score = Deepen(lines);
  if (helpers) StopHelpers();
  return SearchResult{root_list.moves[0].move, score};
}

void HelperThink(int first_depth, StopHook stop) {
  search.limits = SearchLimits{0, DEEPEST_ITERATION, 0, true};
  search.thinking_hook = nullptr;
  search.stop_hook = stop;
  search.root_move_hook = nullptr;
  search.lines_shown_at_end = false;
  search.start_time = GetTime();
  search.time_up = 0;
  AgeHistory();
  ClearKillers();
  search.iter_depth = first_depth;
  search.nodes = 0;
  search.seldepth = 0;
  Deepen(1);
}
