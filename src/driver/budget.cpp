#include "driver/budget.h"

#include <climits>
#include "driver/settings.h"

namespace {

const int MOVE_TIME_MARGIN = 100;

}  // namespace

// Worked in 64 bits and clamped, so that
// settings too large for an int (st 3000000) give a long budget instead of
// an overflow; every budget that fits comes out as in 32-bit arithmetic.
int TimeBudget() {
  long long budget;
  if (move_time > 0) {
    budget = move_time * 1000LL - MOVE_TIME_MARGIN;
  } else {
    long long base = level_minutes * 60000LL + level_seconds * 1000LL;
    if (level_moves == 0) {
      budget = level_increment * 1000LL + base / 100;
      // The increment and a hundredth of the base is more than a long game
      // can pay for: when the clock is known, spend at most half of it
      // (the increment refills it), or without an increment a twentieth,
      // so that the clock never runs out.
      if (engine_clock > 0) {
        long long cap = level_increment > 0 ? engine_clock * 5LL : engine_clock / 2;
        if (budget > cap) budget = cap;
      }
    } else {
      long long per_move = base / level_moves;
      if (engine_clock <= 0 || moves_left <= 0) {
        budget = per_move;
      } else {
        long long t = engine_clock * 10LL / moves_left;
        if (t > per_move) t = t * 3 / 2;
        // The clock is in centiseconds: half of it read as milliseconds is
        // a twentieth of the time left.
        long long cap = engine_clock / 2;
        budget = t < cap ? t : cap;
      }
    }
  }
  // Whatever the setting, a known clock is never overdrawn: the budget
  // leaves it 100 ms, or three quarters of it when it holds less than
  // 133 ms (the search, its answer and the GUI's reading of it take a
  // few milliseconds beyond the budget).
  if (clock_known) {
    long long clock = engine_clock * 10LL;
    long long cap = clock - MOVE_TIME_MARGIN > clock / 4 ? clock - MOVE_TIME_MARGIN : clock / 4;
    if (cap < 0) cap = 0;
    if (budget > cap) budget = cap;
  }
  if (budget > INT_MAX) return INT_MAX;
  if (budget < INT_MIN) return INT_MIN;
  return (int)budget;
}
