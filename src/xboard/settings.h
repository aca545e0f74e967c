// The settings the commands change: time control, depth limit, thinking
// output.
#ifndef VELMOR_XBOARD_SETTINGS_H
#define VELMOR_XBOARD_SETTINGS_H

#include "search/limits.h"

// A fresh value holds the settings of start-up.
struct XboardSettings {
  int move_time = 2;                    // st, in seconds; 0 while a level applies
  int max_depth = DEEPEST_ITERATION;    // sd
  int level_moves = 0;
  int level_minutes = 0;
  int level_seconds = 0;    // seconds of base time beyond level_minutes (level 40 0:30 0)
  int level_increment = 0;  // in milliseconds (level 0 0:10 0.1 gives 100)
  int moves_left = 0;       // moves to the next time control
  int engine_clock = 0;     // time, in centiseconds; 0 until received
  bool clock_known = false;  // a time command has come
  bool post = true;
};
extern XboardSettings settings;

// Back to the values at start-up.
inline void ResetSettings() { settings = XboardSettings{}; }
// The time budget in milliseconds under st, level, time and the moves
// left.
int TimeBudget();

#endif
