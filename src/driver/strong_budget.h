// The time budget of the strong search style.
#ifndef VELMOR_DRIVER_STRONG_BUDGET_H
#define VELMOR_DRIVER_STRONG_BUDGET_H

#include "driver/budget.h"

// Whether the strong style budgets this control itself: a known clock and
// no fixed time per move.
bool StrongBudgets(const TimeControl &control);
// Twice the time a move is meant to take, which the strong search spends
// about half of (less while its best move holds, more when it changes):
// a twenty-fifth of the clock and three quarters of the increment, or an
// even share of the moves to the next control, never more than a third
// of the clock and always leaving it 100 ms.
int StrongBudget(const TimeControl &control);

#endif
