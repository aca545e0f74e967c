#ifndef VELMOR_SEARCH_QUIESCE_H
#define VELMOR_SEARCH_QUIESCE_H

#include "board/gen.h"

// Captures-only search from a stand-pat score (evasions when in check).
int Quiesce(int alpha, int beta, int ply);

// Quiesce at ply of the position that move leads to from ply - 1, exactly
// as MakeMove, Quiesce, UnmakeMove; the move is played only when the
// stand-pat score does not decide the node at once. current is Evaluate
// of the position before the move.
int QuiesceAfter(Move move, int alpha, int beta, int ply, int current);

// Drops the moves that lose material by CaptureGain and brings the first
// one of the highest gain to the front; the rest stay as the walk leaves
// them. Returns the new end of the list.
s_move *FilterCaptures(s_move *first, s_move *end);

#endif
