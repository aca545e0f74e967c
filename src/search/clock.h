// The search clock, its limits and the node count.
#ifndef VELMOR_SEARCH_CLOCK_H
#define VELMOR_SEARCH_CLOCK_H

#include "search/state.h"

int GetTime();
// Milliseconds from one GetTime reading to a later one, and to now.
int MillisecondsBetween(int earlier, int later);
int ElapsedSince(int start);
// Sets time_up when the stop hook asks for it or a limit is spent.
void CheckTime();

#endif
