// The settings the commands change: time control, depth limit, thinking
// output.
#ifndef VELMOR_XBOARD_SETTINGS_H
#define VELMOR_XBOARD_SETTINGS_H

extern int move_time;  // st, in seconds; 0 while a level applies
extern int max_depth;  // sd
extern int level_moves;
extern int level_minutes;
extern int level_seconds;  // seconds of base time beyond level_minutes (level 40 0:30 0)
extern int level_increment;  // in milliseconds (level 0 0:10 0.1 gives 100)
extern int moves_left;    // moves to the next time control
extern int engine_clock;  // time, in centiseconds; 0 until received
extern bool clock_known;  // a time command has come
extern bool post;

// Back to the values at start-up.
void ResetSettings();
// The time budget in milliseconds under st, level, time and the moves
// left.
int TimeBudget();

#endif
