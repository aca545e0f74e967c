#include "search/clock.h"

#include <chrono>

SearchLimits search_limits = {2000, 99, 0, false};
StopHook stop_hook = nullptr;

int start_time = 0;
int time_up = 0;
unsigned int nodes = 0;
int seldepth = 0;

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
  if (stop_hook && stop_hook()) {
    time_up = 1;
    return;
  }
  bool spent = !search_limits.infinite && ElapsedSince(start_time) > search_limits.budget_ms;
  bool counted = search_limits.max_nodes != 0 && nodes >= search_limits.max_nodes;
  time_up = spent || counted ? 1 : 0;
}
