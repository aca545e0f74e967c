// The principal variation: the triangular table search.pv, row p the best
// line found from ply p, pv_length[p] the ply it ends before.
#ifndef VELMOR_SEARCH_PV_H
#define VELMOR_SEARCH_PV_H

#include "board/move.h"

// The line at ply becomes move followed by the line below it.
void UpdatePV(int ply, Move move);
// The line at ply becomes move alone (the table's exact entry).
void SetPVMove(int ply, Move move);

#endif
