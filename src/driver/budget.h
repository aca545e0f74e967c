// The time a move may take under the settings.
#ifndef VELMOR_DRIVER_BUDGET_H
#define VELMOR_DRIVER_BUDGET_H

// In milliseconds, from st, level, time and the moves left.
int TimeBudget();

#endif
