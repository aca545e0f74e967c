// Static exchange evaluation for the strong search: what a capture (or any
// move) wins on its target square when both sides go on taking there, each
// with its least valuable man, and either side may stop when taking would
// lose. Pins are not seen.
#ifndef VELMOR_SEARCH_STRONG_SEE_H
#define VELMOR_SEARCH_STRONG_SEE_H

#include "board/move.h"

// The exchange's outcome for the side to move, in the material values of
// piece_value (a promotion counts as the new queen).
int See(Move move);

#endif
