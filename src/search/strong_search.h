// The node search of the strong style.
#ifndef VELMOR_SEARCH_STRONG_SEARCH_H
#define VELMOR_SEARCH_STRONG_SEARCH_H

// Fills the reduction table; once, before the first strong search.
void InitStrongSearch();

// Principal-variation search of the current position at ply >= 1 to depth
// (plies; 0 or less is the quiescence search). A window of one point
// (beta = alpha + 1) marks a node off the principal variation, where the
// search may prune and reduce. null_allowed is false right after a null
// move.
int StrongSearch(int alpha, int beta, int depth, int ply, bool null_allowed);

#endif
