#include "driver/strong_budget.h"

#include <climits>
#include "search/strong.h"

namespace {

const long long CLOCK_MARGIN = 100;
// The moves a clock without a control is shared over.
const long long SUDDEN_DEATH_SHARE = 30;
// The hard limit's multiple of the time a move is meant to take.
const long long HARD_MULTIPLE = 3;
// The most of the clock one move may take, as a fraction 1/CLOCK_SHARE:
// low on the clock, the moves take less than the increment brings, so
// that the clock builds up again.
const long long CLOCK_SHARE = 5;

}  // namespace

bool StrongBudgets(const TimeControl &control) {
  return search_style == STRONG_STYLE && control.move_time_ms <= 0 && control.clock_known &&
         control.clock_ms > 0;
}

int StrongBudget(const TimeControl &control) {
  long long clock = control.clock_ms;
  long long moves = SUDDEN_DEATH_SHARE, share = CLOCK_SHARE;
  if (control.moves_per_control > 0 && control.moves_left > 0 && control.moves_left + 1 < moves) {
    moves = control.moves_left + 1;
    // The last moves of a control may spend what the control leaves.
    if (moves < share) share = moves;
  }
  long long meant = clock / moves + control.increment_ms * 3 / 4;
  long long budget = HARD_MULTIPLE * meant;
  if (budget > clock / share) budget = clock / share;
  long long cap = clock - CLOCK_MARGIN > clock / 4 ? clock - CLOCK_MARGIN : clock / 4;
  if (budget > cap) budget = cap;
  return budget > INT_MAX ? INT_MAX : (int)budget;
}
