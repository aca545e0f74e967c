// The time a move may take under a time control.
#ifndef VELMOR_DRIVER_BUDGET_H
#define VELMOR_DRIVER_BUDGET_H

// A time control as the budget rules read it, in milliseconds.
struct TimeControl {
  long long move_time_ms;  // a fixed time per move; 0 when none
  int moves_per_control;   // 0 for an incremental or sudden-death control
  long long base_ms;       // the time of a control
  long long increment_ms;
  int moves_left;          // moves to the next control
  long long clock_ms;      // the engine's clock, when known
  bool clock_known;
};

// The budget in milliseconds.
int BudgetFor(const TimeControl &control);

#endif
