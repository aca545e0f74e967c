/*
 * Plays out captures, or evasions when in check, as a negamax search on the shared board. The
 * plies share one move list: each starts where the previous ply's list_end points, so that must be
 * set before the call.
 */
#include "eval/quiesce.h"

#include "board/attack.h"
#include "board/gen.h"
#include "eval/eval.h"
#include "search/clock.h"
#include "search/order.h"

namespace {

const int MATE = 31000;

}  // namespace

s_move *FilterCaptures(s_move *first, s_move *end) {
  int best_gain = 0;
  s_move *m = first;
  while (m < end) {
    int gain = CaptureGain(m->move);
    // The last move fills the gap, and m stays put so that it is scored next.
    if (gain < 0) {
      *m = *--end;
      continue;
    }
    if (gain > best_gain) {
      MoveToFront(first, m);
      best_gain = gain;
    }
    ++m;
  }
  return end;
}

int Quiesce(int alpha, int beta, int ply) {
  pv_length[ply] = ply;
  ++nodes;
  if (ply >= MAX_PLY) return beta;
  if ((nodes & 1023) == 0) {
    CheckTime();
    if (time_up) return 0;
  }

  int s = Evaluate();
  if (s > alpha) {
    if (s >= beta) return s;
    alpha = s;
  }

  s_move *first = ply_records[ply - 1].list_end;
  s_move *end;
  if (InCheck()) {
    end = GenEvasions(first, ply);
    // Mate: adding ply makes a later mate less bad, -30997 at ply 3 but -30995 at ply 5.
    if (end == first) return -MATE + ply;
  } else {
    end = GenCaptures(first, ply);
    if (end == first) return s;
  }
  end = FilterCaptures(first, end);
  ply_records[ply].list_end = end;
  if (end == first) return alpha;

  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    MakeMove(move, ply);
    int v = -Quiesce(-beta, -alpha, ply + 1);
    UnmakeMove(move, ply);
    // Checked only after UnmakeMove, so an aborted search still leaves the board restored.
    if (time_up) return 0;
    if (v > alpha) {
      if (v >= beta) return v;
      alpha = v;
      UpdatePV(ply, move);
    }
  }
  return alpha;
}
