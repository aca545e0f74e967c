#include "search/strong.h"

#include <algorithm>
#include "board/attack.h"
#include "board/board.h"
#include "board/root.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/strength.h"
#include "search/strong_order.h"
#include "search/strong_search.h"
#include "search/tables.h"

SearchStyle search_style = EXACT_STYLE;

namespace {

const int INFINITE_SCORE = 32767;
const int DRAW_SHORTCUT_FIFTY = 91;
// The first window around the last score, and the depth from which the
// iterations use one.
const int ASPIRATION = 25;
const int ASPIRATION_DEPTH = 4;
// The per cent of the budget (the hard limit) after which no new
// iteration starts: more when the best move has just changed, less once
// it has held a while.
const int USUAL_SHARE = 33;
const int CHANGED_SHARE = 60;
const int STEADY_SHARE = 20;
const int STEADY_ITERATIONS = 4;

ThinkingHook thinking_hook = nullptr;
bool lines_shown_at_end = false;

void ShowThinking(int score, int fail) {
  if (!thinking_hook) return;
  int length = search.pv_length[0] > 0 ? search.pv_length[0] : 1;
  thinking_hook(ThinkingLine{search.iter_depth, score, ElapsedSince(search.start_time), search.nodes, search.pv[0], length, fail});
}

// As the default search: a game position near a draw by repetition or the
// fifty-move rule starts from empty tables.
void PrepareTables() {
  if (pos.fifty[0] >= 4 && (Repetition(0, true) || pos.fifty[0] >= DRAW_SHORTCUT_FIFTY)) {
    ClearTables();
    ClearStrongOrder();
  } else {
    AgeHash();
    AgeStrongOrder();
  }
}

// The root moves from place first on, to iter_depth, with the window
// alpha..beta: the first in full, the rest with a null window and again
// in full when they beat the best. Returns the best score (beta or more
// on a fail high, alpha or less on a fail low); the best move goes to
// place first.
int SearchRoot(int alpha, int beta, int first) {
  search.ply_records[0].key = pos.hashkey;
  search.pv_length[0] = 0;
  search.ply_records[0].list_end = move_stack;
  int best = -INFINITE_SCORE;
  for (int i = first; i < root_list.count; ++i) {
    search.root_index = i;
    if (search.root_move_hook) search.root_move_hook();
    s_move *entry = root_list.moves + i;
    Move move = entry->move;
    MakeMove(move, 0);
    int depth = search.iter_depth - 1;
    int v;
    if (limited_elo && i > first) {
      // Held back, the pick needs the own score of every move within the
      // margin of the best; of the rest only that they fall below it.
      int floor = std::max(alpha - LimitedMargin(limited_elo), -INFINITE_SCORE + 1);
      v = -StrongSearch(-floor, -floor + 1, depth, 1, true);
      if (v >= floor && !search.time_up) v = -StrongSearch(-INFINITE_SCORE, -floor + 1, depth, 1, true);
    } else if (i == first) {
      v = -StrongSearch(-beta, -alpha, depth, 1, true);
    } else {
      v = -StrongSearch(-alpha - 1, -alpha, depth, 1, true);
      if (v > alpha && v < beta) v = -StrongSearch(-beta, -alpha, depth, 1, true);
    }
    UnmakeMove(move, 0);
    // A search cut short scores nothing.
    if (search.time_up) break;
    if (limited_elo) entry->score = v;
    if (v > best) best = v;
    if (v > alpha) {
      MoveToFront(root_list.moves + first, entry);
      UpdatePV(0, move);
      if (v >= beta) return v;
      if (!lines_shown_at_end) ShowThinking(v, 0);
      alpha = v;
    }
  }
  return best;
}

// One iteration of several lines, as the default search shows them: line
// k is the best of the root moves from place k on, in full window.
int SearchLines(int count) {
  Move (*lines)[PV_ROOM] = search.lines;
  int lengths[MAX_LINES], scores[MAX_LINES];
  for (int k = 0; k < count; ++k) {
    scores[k] = SearchRoot(-INFINITE_SCORE, INFINITE_SCORE, k);
    if (search.time_up) return 0;
    lengths[k] = search.pv_length[0] > 0 ? search.pv_length[0] : 1;
    for (int j = 0; j < lengths[k]; ++j) lines[k][j] = search.pv[0][j];
  }
  for (int k = 0; thinking_hook && k < count; ++k)
    thinking_hook(ThinkingLine{search.iter_depth, scores[k], ElapsedSince(search.start_time), search.nodes, lines[k],
                               lengths[k], 0, k + 1});
  return scores[0];
}

// Searched each iteration to the full window, or in a window of `delta`
// about the last score that widens on each fail.
int Iteration(int last, int lines) {
  if (lines_shown_at_end) return SearchLines(lines);
  int delta = ASPIRATION;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  if (search.iter_depth >= ASPIRATION_DEPTH && last > -MATE_BOUND && last < MATE_BOUND && !limited_elo) {
    alpha = last - delta;
    beta = last + delta;
  }
  for (;;) {
    int best = SearchRoot(alpha, beta, 0);
    if (search.time_up) return 0;
    if (best <= alpha) {
      ShowThinking(best, -1);
      alpha = best - delta > -INFINITE_SCORE ? best - delta : -INFINITE_SCORE;
    } else if (best >= beta) {
      ShowThinking(best, +1);
      beta = best + delta < INFINITE_SCORE ? best + delta : INFINITE_SCORE;
    } else {
      return best;
    }
    delta *= 2;
    if (delta > 500) alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  }
}

}  // namespace

SearchResult ThinkStrong(const SearchLimits &limits, ThinkingHook thinking, StopHook stop) {
  static bool initialised = false;
  if (!initialised) {
    InitStrongSearch();
    initialised = true;
  }
  search.limits = limits;
  thinking_hook = thinking;
  search.stop_hook = stop;
  search.start_time = GetTime();
  search.time_up = 0;
  PrepareTables();
  search.iter_depth = 1;
  int score = 0;
  search.nodes = 0;
  search.seldepth = 0;
  int lines = limits.multi_pv < root_list.count ? limits.multi_pv : root_list.count;
  if (lines > MAX_LINES) lines = MAX_LINES;
  lines_shown_at_end = lines > 1;
  if (limited_elo) {
    unsigned long long allowed = LimitedNodes(limited_elo);
    if (search.limits.max_nodes == 0 || search.limits.max_nodes > allowed) search.limits.max_nodes = allowed;
    for (int i = 0; i < root_list.count; ++i) root_list.moves[i].score = -INFINITE_SCORE;
  }

  Move last_best = 0;
  int steady = 0;  // iterations since the best move last changed
  for (;;) {
    // Held back, the pick reads the scores of the last whole iteration.
    static s_move completed[MAX_MOVES];
    if (limited_elo) std::copy(root_list.moves, root_list.moves + root_list.count, completed);
    int best = Iteration(score, lines);
    if (search.time_up) {
      if (limited_elo && search.iter_depth > 1) std::copy(completed, completed + root_list.count, root_list.moves);
      break;
    }
    score = best;
    steady = root_list.moves[0].move == last_best ? steady + 1 : 0;
    last_best = root_list.moves[0].move;
    // Read afresh: the stop hook may have changed the limits.
    bool timed = !search.limits.infinite;
    int share = steady == 0 ? CHANGED_SHARE : steady >= STEADY_ITERATIONS ? STEADY_SHARE : USUAL_SHARE;
    if (timed && ElapsedSince(search.start_time) > (long long)search.limits.budget_ms * share / 100) break;
    // The only move needs no more thought when the clock runs.
    if (timed && root_list.count == 1) break;
    // A mate is taken as found once the iterations reach its length.
    if (best > MATE_BOUND && MATE - best <= search.iter_depth) break;
    if (++search.iter_depth > search.limits.max_depth) break;
  }
  if (limited_elo && root_list.count > 0) {
    PickLimitedMove(root_list.count);
    score = root_list.moves[0].score;
  }
  return SearchResult{root_list.moves[0].move, score};
}
