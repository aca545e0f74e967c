// The search clock and the time test.
#include <climits>

#include "search_support.h"

namespace {

using namespace search_test;

bool Stop() { return true; }
bool GoOn() { return false; }

TEST(Clock, CheckTimeWritesTheFlagEachTime) {
  InitTestEngine();
  search.start_time = GetTime();
  search.stop_hook = nullptr;
  // Each check from time_up set: what it leaves.
  struct { const char *what; SearchLimits limits; unsigned nodes; StopHook hook; int up; } cases[] = {
      {"time left clears it", {60000, 99, 0, false}, 0, nullptr, 0},
      {"time spent", {-1, 99, 0, false}, 0, nullptr, 1},
      {"no time limit", {-1, 99, 0, true}, 0, nullptr, 0},
      {"nodes below the limit", {60000, 99, 2048, false}, 2047, nullptr, 0},
      {"the node limit reached", {60000, 99, 2048, true}, 2048, nullptr, 1},
      {"the hook says stop", {60000, 99, 0, true}, 0, Stop, 1},
      {"the hook says go on", {-1, 99, 0, false}, 0, GoOn, 1},
      {"the hook says go on, time left", {60000, 99, 0, false}, 0, GoOn, 0},
  };
  for (auto c : cases) {
    search.limits = c.limits;
    search.nodes = c.nodes;
    search.stop_hook = c.hook;
    search.time_up = 1;
    CheckTime();
    EXPECT_EQ(search.time_up, c.up) << c.what;
  }
  search.stop_hook = nullptr;
  search.limits = SearchLimits{1 << 30, 99, 0, false};
  search.time_up = 0;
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
  search.start_time = (int)((unsigned)GetTime() - 2000u);
  search.limits = SearchLimits{1999, 99, 0, false};
  search.stop_hook = nullptr;
  CheckTime();
  EXPECT_EQ(search.time_up, 1);
  search.limits.budget_ms = 1 << 30;
  CheckTime();
  EXPECT_EQ(search.time_up, 0);
  int elapsed = ElapsedSince(search.start_time);
  EXPECT_GE(elapsed, 2000);
  EXPECT_LT(elapsed, 60000);
}

}  // namespace
