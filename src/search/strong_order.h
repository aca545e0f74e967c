// Move ordering of the strong search: the table's move, then captures
// that the exchange evaluation finds winning or even, the killers, quiet
// moves by a history that also learns from failures, losing captures last
// (the only entries scored below zero).
#ifndef VELMOR_SEARCH_STRONG_ORDER_H
#define VELMOR_SEARCH_STRONG_ORDER_H

#include "board/gen.h"

// Empties the history and killers (a new game, a cleared table) or halves
// the history (a new search of the same game).
void ClearStrongOrder();
void AgeStrongOrder();

void ScoreStrongMoves(s_move *first, s_move *end, int ply, Move hash_move);
// Brings the best-scored entry of m..end to m; returns its move.
Move PickNext(s_move *m, s_move *end);
// The history of a quiet move of the side to move, -16384 to 16384.
int QuietHistory(Move move);
// Whether the move is one of the killers at ply.
bool IsKiller(Move move, int ply);
// After a quiet move cut off at ply: the move gains history and becomes a
// killer, the quiet moves tried before it (first..cut) lose history.
void RewardQuiet(Move move, int ply, int depth, const s_move *first, const s_move *cut);

#endif
