/*
 * Times the running search and turns the stop hook and the limits into the shared time_up flag.
 */
#include "search/clock.h"

#include <chrono>
#include <climits>

long long GetTime() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int ElapsedSince(long long start) {
  long long elapsed = GetTime() - start;
  // Saturates, since a longer span would not fit an int.
  return elapsed < INT_MAX ? (int)elapsed : INT_MAX;
}

void CheckTime() {
  // The hook first: it may change the limits read below.
  if (search.stop_hook && search.stop_hook()) {
    search.time_up = 1;
    return;
  }
  bool spent = !search.limits.infinite && ElapsedSince(search.start_time) > search.limits.budget_ms;
  bool counted = search.limits.max_nodes != 0 && search.nodes >= search.limits.max_nodes;
  search.time_up = spent || counted ? 1 : 0;
}

void SetTimeBudget(int budget_ms) {
  search.limits.budget_ms = budget_ms;
  // CheckTime ignores the budget while infinite is set, so both fields must change.
  search.limits.infinite = false;
}
