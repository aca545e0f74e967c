#include "search/clock.h"

#include <chrono>

int move_time = 2;
int max_depth = 99;
int level_moves = 0;
int level_minutes = 0;
int level_seconds = 0;
int level_increment = 0;
int moves_left = 0;
int engine_clock = 0;
bool post = true;

int start_time = 0;
int time_limit = 2000;
int time_up = 0;
unsigned int nodes = 0;
int last_score = 0;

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
  time_up = ElapsedSince(start_time) > time_limit ? 1 : 0;
}
