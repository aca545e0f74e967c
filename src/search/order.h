// Move ordering: scores from the hash move, the captures' gains, the
// killers and the history, and the partial sort.
#ifndef VELMOR_SEARCH_ORDER_H
#define VELMOR_SEARCH_ORDER_H

#include "board/gen.h"
#include "search/state.h"

// ScoreMoves then SortScored: the tests' reference for the order.
void OrderMoves(s_move *first, s_move *end, int ply, Move hash_move);
// The two halves of OrderMoves. ScoreMoves writes the scores and returns
// the entry that will come first (the first of the highest score);
// SortScored then puts the list in order. The search tries the first move
// before it sorts, since most cut-offs need nothing more.
s_move *ScoreMoves(s_move *first, s_move *end, int ply, Move hash_move);
void SortScored(s_move *first, s_move *end);
void MoveToFront(s_move *front, s_move *entry);

#endif
