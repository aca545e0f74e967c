#include "driver/strong_budget.h"

#include <climits>
#include "search/strong.h"

namespace {

const long long CLOCK_MARGIN = 100;
const long long SUDDEN_DEATH_SHARE = 25;

}  // namespace

bool StrongBudgets(const TimeControl &control) {
  return search_style == STRONG_STYLE && control.move_time_ms <= 0 && control.clock_known &&
         control.clock_ms > 0;
}

int StrongBudget(const TimeControl &control) {
  long long clock = control.clock_ms;
  long long moves = SUDDEN_DEATH_SHARE;
  if (control.moves_per_control > 0 && control.moves_left > 0 && control.moves_left + 1 < moves)
    moves = control.moves_left + 1;
  long long meant = clock / moves + control.increment_ms * 3 / 4;
  long long budget = 2 * meant;
  if (budget > clock / 3) budget = clock / 3;
  long long cap = clock - CLOCK_MARGIN > clock / 4 ? clock - CLOCK_MARGIN : clock / 4;
  if (budget > cap) budget = cap;
  return budget > INT_MAX ? INT_MAX : (int)budget;
}
