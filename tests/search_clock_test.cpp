// The search clock and the time test.
#include <chrono>
#include <climits>

#include "search_support.h"

namespace {

using namespace search_test;

bool Stop() { return true; }
// Returning false doesn't veto a stop: with the budget of -1 already spent, the table below still
// expects the flag set.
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

TEST(Clock, TimeIsTheSteadyClocks) {
  // The system clock may be set to anything; the search's clock is the one
  // that only runs forward.
  using namespace std::chrono;
  long long before = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  long long now = GetTime();
  long long after = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(Clock, NodeCountsAndLimitsPass2To32) {
  // The count starts just below 2^32; a limit beyond it still ends the
  // search, within the clock's check interval, and the lines report the
  // count whole.
  const unsigned long long wrap = 1ULL << 32;
  struct { const char *what; unsigned long long limit; } cases[] = {
      {"a limit beyond 2^32", wrap + 3000},
      {"a limit of many times 2^32", 5 * wrap},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(START));
    search.first_node = c.limit - 5000;
    static unsigned long long reported;
    reported = 0;
    SearchLimits limits = {1 << 30, 12, c.limit, false};
    Think(limits, [](const ThinkingLine &line) { reported = line.nodes; }, nullptr);
    EXPECT_GE(search.nodes, c.limit) << c.what;
    EXPECT_LT(search.nodes, c.limit + 2048) << c.what;
    EXPECT_GT(reported, c.limit - 5000) << c.what;
    search.first_node = 0;
  }
}

TEST(Clock, BudgetIsSpentOnlyWhenExceeded) {
  search.start_time = GetTime() - 2000;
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
