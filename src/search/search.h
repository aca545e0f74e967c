#ifndef VELMOR_SEARCH_SEARCH_H
#define VELMOR_SEARCH_SEARCH_H

// Full-window alpha-beta search of the current position at ply >= 1.
int Search(int alpha, int beta, int depth, int ply);

#endif
