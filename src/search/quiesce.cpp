/*
 * Plays out captures, or evasions in check, until the stand-pat score or the window settles the
 * node. Quiesce evaluates and enters QuiesceFrom, which tries its moves through QuiesceAfter; that
 * comes back here by QuiesceMade only when a move must really be played. Each node writes its list
 * at the parent's list_end.
 */
#include "search/quiesce.h"

#include "board/attack.h"
#include "board/gen.h"
#include "eval/eval.h"
#include "search/clock.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/score.h"

s_move *FilterCaptures(s_move *first, s_move *end) {
  int best_gain = 0;
  s_move *m = first;
  while (m < end) {
    int gain = CaptureGain(m->move);
    if (gain < 0) {
      *m = *--end;
      // The entry brought in from the end is still unjudged, so m stays where it is.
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

namespace {

// The quiescence node from its stand-pat score s on (the steps after the
// evaluation).
int QuiesceFrom(int s, int alpha, int beta, int ply) {
  if (s > alpha) {
    if (s >= beta) return s;
    alpha = s;
  }

  s_move *first = search.ply_records[ply - 1].list_end;
  s_move *end;
  if (InCheck()) {
    // Mate is decided before FilterCaptures, which can drop legal evasions too.
    end = GenEvasions(first, ply);
    if (end == first) return -MATE + ply;
  } else {
    end = GenCaptures(first, ply);
    if (end == first) return s;
  }
  end = FilterCaptures(first, end);
  search.ply_records[ply].list_end = end;
  if (end == first) return alpha;

  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    int v = -QuiesceAfter(move, -beta, -alpha, ply + 1, s);
    // Once time is up v means nothing and must not reach alpha or the line.
    if (search.time_up) return 0;
    if (v > alpha) {
      if (v >= beta) return v;
      alpha = v;
      UpdatePV(ply, move);
    }
  }
  return alpha;
}

}  // namespace

int Quiesce(int alpha, int beta, int ply) {
  int score;
  if (quiesce_detail::EndsOnEntry(beta, ply, score)) return score;
  return QuiesceFrom(Evaluate(), alpha, beta, ply);
}

int quiesce_detail::QuiesceMade(Move move, int s, int alpha, int beta, int ply) {
  // ply is the child's; the move belongs to the ply before it.
  MakeMove(move, ply - 1);
  int v = QuiesceFrom(s, alpha, beta, ply);
  UnmakeMove(move, ply - 1);
  return v;
}
