// The strong style's time budget: its share of the clock, and the controls
// it leaves to the default rules.
#include <gtest/gtest.h>

#include "driver/budget.h"
#include "search/strong.h"

namespace {

TEST(StrongBudget, SharesTheClockAndLeavesFixedTimesAlone) {
  const struct {
    const char *what;
    TimeControl control;
    int budget;
  } cases[] = {
      // Three times a thirtieth of the clock and three quarters of the increment.
      {"4 s + 0.04 s", {0, 0, 4000, 40, 0, 4000, true}, 489},
      {"sudden death", {0, 0, 60000, 0, 0, 60000, true}, 6000},
      // Low on the clock, a fifth of it: less than the increment brings.
      {"half a second + 0.1 s", {0, 0, 10000, 100, 0, 500, true}, 100},
      // An even share of the moves left, at most a fifth of the clock...
      {"40 moves, 10 left", {0, 40, 60000, 0, 10, 60000, true}, 12000},
      // ...and up to half of it for the last moves of a control.
      {"the last move of a control", {0, 40, 60000, 0, 1, 10000, true}, 5000},
      {"two moves left", {0, 40, 60000, 0, 2, 9000, true}, 3000},
      // A clock this short: a fifth of it, whatever the increment.
      {"nearly out", {0, 0, 60000, 1000, 0, 120, true}, 24},
      // A fixed time, or no known clock: the default rules.
      {"st 5", {5000, 0, 0, 0, 0, 60000, true}, 4900},
      {"no clock", {0, 0, 60000, 0, 0, 0, false}, 600},
  };
  for (const auto &c : cases) {
    search_style = STRONG_STYLE;
    int strong = BudgetFor(c.control);
    search_style = EXACT_STYLE;
    EXPECT_EQ(strong, c.budget) << c.what;
  }
}

}  // namespace
