// The history counters and the killer moves: what the search learns of quiet
// moves, kept from one search to the next and aged between them.
#ifndef VELMOR_SEARCH_HISTORY_H
#define VELMOR_SEARCH_HISTORY_H

#include "board/move.h"

// A quiet move that cut off at ply with depth left: its counter and the
// ply's killers.
void UpdateHistory(Move move, int ply, int depth);
// Between searches: the counters shrink to 1/256.
void AgeHistory();
void ClearHistory();
void ClearKillers();

#endif
