// The time budget each setting gives.
#include "xboard/settings.h"
#include "search_support.h"

namespace {

using namespace search_test;

// Each row is one TimeBudget call. "level 40 5 0" with no clock shares 300000 ms over 40 moves,
// 7500 each; with five minutes left and 10 to go the share would be 30000, so the cap of a
// twentieth of the clock, 15000, decides. For st 1 the reserve is 100 ms at 150 ms left, giving
// 50, but at 50 ms left a quarter of the clock remains, 12.
TEST(TimeBudget, EachSettingGivesItsBudget) {
  struct {
    const char *what;
    // move_time is in seconds, clock in hundredths of a second and budget in milliseconds, so
    // clock 30000 is five minutes. The known flag separates a clock that stands at 0, which gives
    // no time, from one never sent, where the control's own figures count.
    int move_time, moves, minutes, seconds, increment_ms, clock, left, budget;
    bool known;  // a time command came (with clock)
  } cases[] = {
      {"start-up st 2", 2, 0, 0, 0, 0, 0, 0, 1900, false},
      {"st 5", 5, 0, 0, 0, 0, 0, 0, 4900, false},
      {"st beats a level", 1, 40, 5, 0, 0, 30000, 40, 900, true},
      {"level 40 5 0, no clock", 0, 40, 5, 0, 0, 0, 40, 7500, false},
      {"level 40 5 0, no moves left", 0, 40, 5, 0, 0, 30000, 0, 7500, true},
      {"five minutes, 40 to go", 0, 40, 5, 0, 0, 30000, 40, 7500, true},
      {"one minute, 10 to go", 0, 40, 5, 0, 0, 6000, 10, 3000, true},
      {"five minutes, 10 to go", 0, 40, 5, 0, 0, 30000, 10, 15000, true},
      {"level 0 2 12 without a clock", 0, 0, 2, 0, 12000, 0, 7, 13200, false},
      {"level 0 2 12, two minutes left", 0, 0, 2, 0, 12000, 12000, 7, 13200, true},
      {"level 0 2 12, one second left: half of it", 0, 0, 2, 0, 12000, 100, 7, 500, true},
      {"level 0 5 0, ten seconds left: a twentieth", 0, 0, 5, 0, 0, 1000, 0, 500, true},
      {"level 0 5 0, five minutes left", 0, 0, 5, 0, 0, 30000, 0, 3000, true},
      {"level 40 0:30 0", 0, 40, 0, 30, 0, 0, 0, 750, false},
      {"level 0 1:30 2", 0, 0, 1, 30, 2000, 0, 0, 2900, false},
      // An increment alone is an incremental control.
      {"level 0 0 1", 0, 0, 0, 0, 1000, 0, 0, 1000, false},
      {"level 0 0 1, one second left", 0, 0, 0, 0, 1000, 100, 0, 500, true},
      // No setting spends more than the clock holds, less a reserve.
      {"st 1, one second left", 1, 0, 0, 0, 0, 100, 0, 900, true},
      {"st 1, 0.15 s left", 1, 0, 0, 0, 0, 15, 0, 50, true},
      {"st 1, 50 ms left", 1, 0, 0, 0, 0, 5, 0, 12, true},
      {"start-up st 2, 20 ms left", 2, 0, 0, 0, 0, 2, 0, 5, true},
      {"level 0 0 1, 50 ms left", 0, 0, 0, 0, 1000, 5, 0, 12, true},
      {"level 40 5 0, clock at 0", 0, 40, 5, 0, 0, 0, 10, 0, true},
      {"level 0 2 12, clock below 0", 0, 0, 2, 0, 12000, -50, 0, 0, true},
      {"level 0 0 1, clock at 0", 0, 0, 0, 0, 1000, 0, 0, 0, true},
  };
  for (auto c : cases) {
    ResetSettings();
    settings.move_time = c.move_time;
    settings.level_moves = c.moves;
    settings.level_minutes = c.minutes;
    settings.level_seconds = c.seconds;
    settings.level_increment = c.increment_ms;
    settings.engine_clock = c.clock;
    settings.clock_known = c.known;
    settings.moves_left = c.left;
    EXPECT_EQ(TimeBudget(), c.budget) << c.what;
  }
  // The settings are global: without this the last row's level and zero clock would stay in force
  // after the test.
  ResetSettings();
}

// 3000000 s are 3000000000 ms, past the 2147483647 a 32-bit int holds; a wrapped product would
// come out negative and fail the comparison.
TEST(TimeBudget, HugeSettingsGiveALongBudgetNotAnOverflow) {
  ResetSettings();
  settings.move_time = 3000000;
  EXPECT_GT(TimeBudget(), 1000000000);
  ResetSettings();
}

}  // namespace
