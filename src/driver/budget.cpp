#include "driver/budget.h"

#include <climits>
#include "driver/strong_budget.h"

namespace {

const int MOVE_TIME_MARGIN = 100;

}  // namespace

// Worked in 64 bits and clamped, so that
// settings too large for an int (st 3000000) give a long budget instead of
// an overflow; every budget that fits comes out as in 32-bit arithmetic.
int BudgetFor(const TimeControl &control) {
  if (StrongBudgets(control)) return StrongBudget(control);
  long long budget;
  long long clock = control.clock_ms;
  if (control.move_time_ms > 0) {
    budget = control.move_time_ms - MOVE_TIME_MARGIN;
  } else {
    long long base = control.base_ms;
    if (control.moves_per_control == 0) {
      budget = control.increment_ms + base / 100;
      // The increment and a hundredth of the base is more than a long game
      // can pay for: when the clock is known, spend at most half of it
      // (the increment refills it), or without an increment a twentieth,
      // so that the clock never runs out.
      if (clock > 0) {
        long long cap = control.increment_ms > 0 ? clock / 2 : clock / 20;
        if (budget > cap) budget = cap;
      }
    } else {
      long long per_move = base / control.moves_per_control;
      if (clock <= 0 || control.moves_left <= 0) {
        budget = per_move;
      } else {
        long long t = clock / control.moves_left;
        if (t > per_move) t = t * 3 / 2;
        long long cap = clock / 20;
        budget = t < cap ? t : cap;
      }
    }
  }
  // Whatever the setting, a known clock is never overdrawn: the budget
  // leaves it 100 ms, or three quarters of it when it holds less than
  // 133 ms (the search, its answer and the GUI's reading of it take a
  // few milliseconds beyond the budget).
  if (control.clock_known) {
    long long cap = clock - MOVE_TIME_MARGIN > clock / 4 ? clock - MOVE_TIME_MARGIN : clock / 4;
    if (cap < 0) cap = 0;
    if (budget > cap) budget = cap;
  }
  if (budget > INT_MAX) return INT_MAX;
  if (budget < INT_MIN) return INT_MIN;
  return (int)budget;
}
