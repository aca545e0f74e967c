#ifndef VELMOR_SEARCH_REPETITION_H
#define VELMOR_SEARCH_REPETITION_H

// Whether the position at ply repeats an earlier one along the line or in
// the game (one earlier occurrence, or two unless one_suffices): the one
// scan for the search and, at ply 0, for the game's own draw rule.
bool Repetition(int ply, bool one_suffices);

#endif
