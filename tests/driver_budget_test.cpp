// The time budget each setting gives.
#include "driver/budget.h"
#include "search_support.h"

namespace {

using namespace search_test;

TEST(TimeBudget, EachSettingGivesItsBudget) {
  struct {
    const char *what;
    // The settings are in minutes and whole seconds, the clock in hundredths of a second and the
    // budget in milliseconds: st 5 gives 5 * 1000 - 100 = 4900, and level 0 1:30 2 gives 90000 /
    // 100 + 2000 = 2900.
    int move_time, moves, minutes, seconds, increment, clock, left, budget;
  } cases[] = {
      {"start-up st 2", 2, 0, 0, 0, 0, 0, 0, 1900},
      {"st 5", 5, 0, 0, 0, 0, 0, 0, 4900},
      {"st beats a level", 1, 40, 5, 0, 0, 30000, 40, 900},
      {"level 40 5 0, no clock", 0, 40, 5, 0, 0, 0, 40, 7500},
      {"level 40 5 0, no moves left", 0, 40, 5, 0, 0, 30000, 0, 7500},
      {"five minutes, 40 to go", 0, 40, 5, 0, 0, 30000, 40, 7500},
      {"one minute, 10 to go", 0, 40, 5, 0, 0, 6000, 10, 3000},
      {"five minutes, 10 to go", 0, 40, 5, 0, 0, 30000, 10, 15000},
      {"level 0 2 12 without a clock", 0, 0, 2, 0, 12, 0, 7, 13200},
      {"level 0 2 12, two minutes left", 0, 0, 2, 0, 12, 12000, 7, 13200},
      {"level 0 2 12, one second left: half of it", 0, 0, 2, 0, 12, 100, 7, 500},
      {"level 0 5 0, ten seconds left: a twentieth", 0, 0, 5, 0, 0, 1000, 0, 500},
      {"level 0 5 0, five minutes left", 0, 0, 5, 0, 0, 30000, 0, 3000},
      {"level 40 0:30 0", 0, 40, 0, 30, 0, 0, 0, 750},
      {"level 0 1:30 2", 0, 0, 1, 30, 2, 0, 0, 2900},
  };
  for (auto c : cases) {
    // The settings are globals, so each row starts from a reset and no value carries over from the
    // row before.
    ResetSettings();
    move_time = c.move_time;
    level_moves = c.moves;
    level_minutes = c.minutes;
    level_seconds = c.seconds;
    level_increment = c.increment;
    engine_clock = c.clock;
    moves_left = c.left;
    EXPECT_EQ(TimeBudget(), c.budget) << c.what;
  }
  ResetSettings();
}

TEST(TimeBudget, HugeSettingsGiveALongBudgetNotAnOverflow) {
  ResetSettings();
  // 3000000 seconds are 3000000000 milliseconds, beyond the 2147483647 of a 32-bit int; a product
  // wrapped to 32 bits would be negative and fail the bound below.
  move_time = 3000000;
  EXPECT_GT(TimeBudget(), 1000000000);
  ResetSettings();
}

}  // namespace
