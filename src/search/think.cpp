#include "search/think.h"

#include "board/board.h"
#include "board/root.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/order.h"
#include "search/quiesce.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/search.h"
#include "search/strength.h"
#include "search/strong.h"

int iter_depth = 0;
int root_index = 0;
RootMoveHook root_move_hook = nullptr;

namespace {

const int INFINITE_SCORE = 32767;
const int ASPIRATION = 50;
const int DRAW_SHORTCUT_FIFTY = 91;
const int MAX_LINES = 64;

ThinkingHook thinking_hook = nullptr;
// With several lines each is shown once its iteration is done, not as its
// best move changes.
bool lines_shown_at_end = false;

// Hands a thinking line to the front end, if it wants them.
void ShowThinking(int score, int fail) {
  if (!thinking_hook) return;
  int length = pv_length[0] > 0 ? pv_length[0] : 1;
  thinking_hook(ThinkingLine{iter_depth, score, ElapsedSince(start_time), nodes, pv[0], length, fail});
}

// A position drawn or nearly so by repetition or the fifty-move rule gets
// fresh tables: old entries would carry scores of the undrawn lines.
void PrepareTables() {
  if (fifty[0] >= 4 && (Repetition(0, true) || fifty[0] >= DRAW_SHORTCUT_FIFTY)) {
    ClearTables();
  } else {
    AgeHash();
    AgeHistory();
  }
}

// Searches the root moves from place first on once with the window
// alpha..beta; returns the best score, or beta or more on a fail high. The
// best move is moved to place first.
int SearchRoot(int alpha, int beta, int first) {
  ply_records[0].key = hashkey;
  pv_length[0] = 0;
  ply_records[0].list_end = move_stack;
  int best = alpha;
  for (int i = first; i < root_count; ++i) {
    root_index = i;
    if (root_move_hook) root_move_hook();
    s_move *entry = root_moves + i;
    Move move = entry->move;
    MakeMove(move, 0);
    int v = iter_depth <= 1 ? -Quiesce(-beta, -best, 1) : -Search(-beta, -best, iter_depth - 2, 1);
    UnmakeMove(move, 0);
    if (time_up) break;
    if (v > best) {
      MoveToFront(root_moves + first, entry);
      pv[0][0] = move;
      for (int j = 1; j < pv_length[1]; ++j) pv[0][j] = pv[1][j];
      pv_length[0] = pv_length[1];
      if (v >= beta) return v;
      if (!lines_shown_at_end) ShowThinking(v, 0);
      best = v;
    }
  }
  return best;
}

// One iteration of several lines: line k is the best of the root moves
// from place k on, searched with the full window, and moved to place k.
// Returns the first line's score.
int SearchLines(int count) {
  static Move lines[MAX_LINES][PV_ROOM];
  int lengths[MAX_LINES], scores[MAX_LINES];
  for (int k = 0; k < count; ++k) {
    scores[k] = SearchRoot(-INFINITE_SCORE, INFINITE_SCORE, k);
    if (time_up) return 0;
    lengths[k] = pv_length[0] > 0 ? pv_length[0] : 1;
    for (int j = 0; j < lengths[k]; ++j) lines[k][j] = pv[0][j];
  }
  for (int k = 0; thinking_hook && k < count; ++k)
    thinking_hook(ThinkingLine{iter_depth, scores[k], ElapsedSince(start_time), nodes, lines[k],
                               lengths[k], 0, k + 1});
  return scores[0];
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
  search_limits = limits;
  thinking_hook = thinking;
  stop_hook = stop;
  start_time = GetTime();
  time_up = 0;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  PrepareTables();
  iter_depth = 1;
  int score = 0;
  nodes = 0;
  seldepth = 0;
  int lines = limits.multi_pv < root_count ? limits.multi_pv : root_count;
  if (lines > MAX_LINES) lines = MAX_LINES;
  lines_shown_at_end = lines > 1;

  for (;;) {
    int best;
    if (lines_shown_at_end) {
      best = SearchLines(lines);
      if (time_up) break;
    } else {
      best = SearchRoot(alpha, beta, 0);
      if (time_up) break;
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
    if (!search_limits.infinite && ElapsedSince(start_time) > search_limits.budget_ms / 2) break;
    if (++iter_depth > search_limits.max_depth) break;
    if (best > MATE_BOUND) break;
  }
  return SearchResult{root_moves[0].move, score};
}
