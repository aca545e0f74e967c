#include "search/clock.h"

#include <chrono>

int GetTime() {
  using namespace std::chrono;
  long long us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  unsigned long long ms = (unsigned long long)(us / 1000000) * 1000 + (unsigned long long)(us % 1000000) / 1000;
  return (int)(unsigned int)ms;
}

int MillisecondsBetween(int earlier, int later) {
  // Unsigned subtraction: the 32-bit millisecond value may wrap between
  // the two readings, and the difference is still right.
  return (int)((unsigned int)later - (unsigned int)earlier);
}

int ElapsedSince(int start) { return MillisecondsBetween(start, GetTime()); }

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
