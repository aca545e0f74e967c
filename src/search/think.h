// The search driver: book, time budget, iterative deepening, thinking lines.
#ifndef VELMOR_SEARCH_THINK_H
#define VELMOR_SEARCH_THINK_H

#include "board/move.h"

extern int iter_depth;

Move Think();
void ShowThinking(int score, int direction);

#endif
