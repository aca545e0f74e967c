/*
 * Holds the one shared settings object and turns its seconds, minutes and centiseconds into
 * milliseconds, from which BudgetFor computes the time budget.
 */
#include "xboard/settings.h"

#include "driver/budget.h"

XboardSettings settings;

int TimeBudget() {
  // The clock is in centiseconds, st in seconds.
  const XboardSettings &s = settings;
  TimeControl control = {s.move_time * 1000LL, s.level_moves,
                         s.level_minutes * 60000LL + s.level_seconds * 1000LL, s.level_increment,
                         s.moves_left, s.engine_clock * 10LL, s.clock_known};
  return BudgetFor(control);
}
