// The search clock, its limits and the node count.
#ifndef VELMOR_SEARCH_CLOCK_H
#define VELMOR_SEARCH_CLOCK_H

#include "search/limits.h"

// The running search's limits and stop hook, set by Think.
extern SearchLimits search_limits;
extern StopHook stop_hook;

extern int start_time;
extern int time_up;
extern unsigned int nodes;
// The deepest ply a node of the search reached, quiescence included.
extern int seldepth;

int GetTime();
// Milliseconds from one GetTime reading to a later one, and to now.
int MillisecondsBetween(int earlier, int later);
int ElapsedSince(int start);
// Sets time_up when the stop hook asks for it or a limit is spent.
void CheckTime();

#endif
