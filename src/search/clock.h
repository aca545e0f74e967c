// The search clock, its limits and the node count.
#ifndef VELMOR_SEARCH_CLOCK_H
#define VELMOR_SEARCH_CLOCK_H

#include "search/state.h"

// Milliseconds on the steady clock: setting the system's clock does not
// move it, so no search ends early or overruns for that.
long long GetTime();
// Milliseconds since a GetTime reading.
int ElapsedSince(long long start);
// Sets time_up when the stop hook asks for it or a limit is spent.
void CheckTime();
// Makes the running search a timed one, budget_ms from its start: for a
// stop hook that learns of a clock meanwhile (a ponder move played).
void SetTimeBudget(int budget_ms);

#endif
