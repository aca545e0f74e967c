#ifndef VELMOR_SEARCH_REPETITION_H
#define VELMOR_SEARCH_REPETITION_H

// Whether the position at ply repeats an earlier one along the line or in
// the game (one earlier occurrence, or two unless one_suffices).
bool Repetition(int ply, bool one_suffices);

#endif
