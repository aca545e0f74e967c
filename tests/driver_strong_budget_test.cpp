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
      // Twice a twenty-fifth of the clock and three quarters of the increment.
      {"4 s + 0.04 s", {0, 0, 4000, 40, 0, 4000, true}, 380},
      {"sudden death", {0, 0, 60000, 0, 0, 60000, true}, 4800},
      // An even share of the moves left, at most a third of the clock.
      {"40 moves, 10 left", {0, 40, 60000, 0, 10, 60000, true}, 10908},
      {"the last move of a control", {0, 40, 60000, 0, 1, 10000, true}, 3333},
      // A clock this short keeps its 100 ms before a third of it counts.
      {"nearly out", {0, 0, 60000, 1000, 0, 120, true}, 30},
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
