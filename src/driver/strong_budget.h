// The time budget of the strong search style.
#ifndef VELMOR_DRIVER_STRONG_BUDGET_H
#define VELMOR_DRIVER_STRONG_BUDGET_H

#include "driver/budget.h"

// Whether the strong style budgets this control itself: a known clock and
// no fixed time per move.
bool StrongBudgets(const TimeControl &control);
// The hard limit of a move: three times the time a move is meant to take,
// of which the strong search spends about a third (less while its best
// move holds, more when it changes). A move is meant to take a thirtieth
// of the clock and three quarters of the increment, or an even share of
// the moves to the next control. The limit is never more than a fifth of
// the clock (a half to a fifth for the last four moves of a control), so
// that a short clock grows again on the increment, and always leaves the
// clock 100 ms.
int StrongBudget(const TimeControl &control);

#endif
