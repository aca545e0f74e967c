// The search clock and the time test.
#include <climits>

#include "search_support.h"

namespace {

using namespace search_test;

TEST(Clock, CheckTimeWritesTheFlagEachTime) {
  InitTestEngine();
  start_time = GetTime();
  time_limit = 60000;
  time_up = 1;
  CheckTime();
  EXPECT_EQ(time_up, 0);  // time left clears it
  time_limit = -1;
  CheckTime();
  EXPECT_EQ(time_up, 1);
  time_up = 0;
}

TEST(Clock, ElapsedTimeSurvivesTheWrapOfTheMillisecondCount) {
  struct { int earlier, later, elapsed; } cases[] = {
      {1000, 2900, 1900},
      {INT_MAX - 99, INT_MIN + 100, 200},  // the count passed 2^31
      {-1, 1899, 1900},                    // and 2^32
      {-2000, -100, 1900},
  };
  for (auto c : cases) EXPECT_EQ(MillisecondsBetween(c.earlier, c.later), c.elapsed);
}

TEST(Clock, BudgetIsSpentOnlyWhenExceeded) {
  start_time = (int)((unsigned)GetTime() - 2000u);
  time_limit = 1999;
  CheckTime();
  EXPECT_EQ(time_up, 1);
  time_limit = 1 << 30;
  CheckTime();
  EXPECT_EQ(time_up, 0);
  int elapsed = ElapsedSince(start_time);
  EXPECT_GE(elapsed, 2000);
  EXPECT_LT(elapsed, 60000);
}

}  // namespace
