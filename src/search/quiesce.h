#ifndef VELMOR_SEARCH_QUIESCE_H
#define VELMOR_SEARCH_QUIESCE_H

#include "board/gen.h"
#include "eval/eval.h"
#include "search/clock.h"
#include "search/state.h"

// Captures-only search from a stand-pat score (evasions when in check).
int Quiesce(int alpha, int beta, int ply);

namespace quiesce_detail {
// The head of every quiescence node: an empty line, the node count, the ply
// limit and the clock. True when the node ends at once, with `score`.
inline bool EndsOnEntry(int beta, int ply, int &score) {
  search.pv_length[ply] = ply;
  ++search.nodes;
  if (ply > search.seldepth) search.seldepth = ply;
  if (ply >= MAX_PLY) {
    score = beta;
    return true;
  }
  if (search.nodes % CLOCK_CHECK_INTERVAL == 0) {
    CheckTime();
    if (search.time_up) {
      score = 0;
      return true;
    }
  }
  return false;
}
// The rest of QuiesceAfter once the stand-pat score s has not decided it.
int QuiesceMade(Move move, int s, int alpha, int beta, int ply);
}  // namespace quiesce_detail

// Quiesce at ply of the position that move leads to from ply - 1, exactly
// as MakeMove, Quiesce, UnmakeMove; the move is played only when the
// stand-pat score does not decide the node at once. current is Evaluate
// of the position before the move.
// Inline: most leaves stand pat at once, and so end without a call.
inline int QuiesceAfter(Move move, int alpha, int beta, int ply, int current) {
  int score;
  if (quiesce_detail::EndsOnEntry(beta, ply, score)) return score;
  int s = EvaluateAfter(move, current);
  if (s >= beta) return s;
  return quiesce_detail::QuiesceMade(move, s, alpha, beta, ply);
}

// Drops the moves that lose material by CaptureGain and brings the first
// one of the highest gain to the front; the rest stay as the walk leaves
// them. Returns the new end of the list.
s_move *FilterCaptures(s_move *first, s_move *end);

#endif
