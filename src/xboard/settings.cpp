#include "xboard/settings.h"

#include "driver/budget.h"
#include "search/limits.h"

int move_time;
int max_depth;
int level_moves;
int level_minutes;
int level_seconds;
int level_increment;
int moves_left;
int engine_clock;
bool clock_known;
bool post;

void ResetSettings() {
  move_time = 2;
  max_depth = DEEPEST_ITERATION;
  level_moves = level_minutes = level_seconds = level_increment = 0;
  moves_left = engine_clock = 0;
  clock_known = false;
  post = true;
}

int TimeBudget() {
  // The clock is in centiseconds, st in seconds.
  TimeControl control = {move_time * 1000LL, level_moves,
                         level_minutes * 60000LL + level_seconds * 1000LL, level_increment,
                         moves_left, engine_clock * 10LL, clock_known};
  return BudgetFor(control);
}
