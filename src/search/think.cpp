#include "search/think.h"

#include <climits>
#include <cstdio>
#include "board/board.h"
#include "book/book.h"
#include "driver/commands.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/output.h"
#include "driver/startup.h"
#include "eval/quiesce.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/order.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/search.h"

int iter_depth = 0;

namespace {

const int INFINITE_SCORE = 32767;
const int ASPIRATION = 50;
const int MOVE_TIME_MARGIN = 100;
const int DRAW_SHORTCUT_FIFTY = 91;
const int MATE_SHOWN_SHIFT = 1767;

// The budget in milliseconds. Worked in 64 bits and clamped, so that
// settings too large for an int (st 3000000) give a long budget instead of
// an overflow; every budget that fits comes out as in 32-bit arithmetic.
int TimeBudget() {
  long long budget;
  if (move_time > 0) {
    budget = move_time * 1000LL - MOVE_TIME_MARGIN;
  } else {
    long long base = level_minutes * 60000LL + level_seconds * 1000LL;
    if (level_moves == 0) {
      budget = level_increment * 1000LL + base / 100;
      // The increment and a hundredth of the base is more than a long game
      // can pay for: when the clock is known, spend at most half of it
      // (the increment refills it), or without an increment a twentieth,
      // so that the clock never runs out.
      if (engine_clock > 0) {
        long long cap = level_increment > 0 ? engine_clock * 5LL : engine_clock / 2;
        if (budget > cap) budget = cap;
      }
    } else {
      long long per_move = base / level_moves;
      if (engine_clock <= 0 || moves_left <= 0) {
        budget = per_move;
      } else {
        long long t = engine_clock * 10LL / moves_left;
        if (t > per_move) t = t * 3 / 2;
        // The clock is in centiseconds: half of it read as milliseconds is
        // a twentieth of the time left.
        long long cap = engine_clock / 2;
        budget = t < cap ? t : cap;
      }
    }
  }
  if (budget > INT_MAX) return INT_MAX;
  if (budget < INT_MIN) return INT_MIN;
  return (int)budget;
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

// Searches every root move once with the window alpha..beta; returns the
// best score, or beta or more on a fail high. The best move is moved first.
int SearchRoot(int alpha, int beta) {
  ply_records[0].key = hashkey;
  pv_length[0] = 0;
  ply_records[0].list_end = move_stack;
  int best = alpha;
  for (int i = 0; i < root_count; ++i) {
    s_move *entry = root_moves + i;
    Move move = entry->move;
    MakeMove(move, 0);
    int v = iter_depth <= 1 ? -Quiesce(-beta, -best, 1) : -Search(-beta, -best, iter_depth - 2, 1);
    UnmakeMove(move, 0);
    if (time_up) break;
    if (v > best) {
      MoveToFront(root_moves, entry);
      pv[0][0] = move;
      for (int j = 1; j < pv_length[1]; ++j) pv[0][j] = pv[1][j];
      pv_length[0] = pv_length[1];
      if (v >= beta) return v;
      ShowThinking(v, 0);
      best = v;
    }
  }
  return best;
}

}  // namespace

Move Think() {
  engine_side = side;
  if (book_on) {
    Move m = book.BookMove();
    if (m) {
      PrintLine("0 0 0 0 (Book)");
      return m;
    }
  }
  start_time = GetTime();
  time_up = 0;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  time_limit = TimeBudget();
  PrepareTables();
  iter_depth = 1;
  last_score = 0;
  nodes = 0;

  for (;;) {
    int best = SearchRoot(alpha, beta);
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
    last_score = best;
    alpha = best - ASPIRATION;
    beta = best + ASPIRATION;
    if (ElapsedSince(start_time) > time_limit / 2) break;
    if (++iter_depth > max_depth) break;
    if (best > MATE_BOUND) break;
  }
  return root_moves[0].move;
}

void ShowThinking(int score, int direction) {
  if (!post) return;
  int t = (ElapsedSince(start_time) + 5) / 10;
  int shown = score > MATE_BOUND ? score + MATE_SHOWN_SHIFT
            : score < -MATE_BOUND ? score - MATE_SHOWN_SHIFT : score;
  const char *mark = direction > 0 ? "!" : direction < 0 ? "?" : "";
  printf("%d %d %ld %lu %s%s", iter_depth, shown, (long)t, (unsigned long)nodes,
         MoveToText(pv[0][0]), mark);
  for (int j = 1; j < pv_length[0]; ++j) printf(" %s", MoveToText(pv[0][j]));
  printf("\n");
  fflush(stdout);
}
