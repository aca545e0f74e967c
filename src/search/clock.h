// Time-control settings, the search clock and the node count.
#ifndef VELMOR_SEARCH_CLOCK_H
#define VELMOR_SEARCH_CLOCK_H

extern int move_time;
extern int max_depth;
extern int level_moves;
extern int level_minutes;
extern int level_seconds;  // seconds of base time beyond level_minutes (level 40 0:30 0)
extern int level_increment;
extern int moves_left;
extern int engine_clock;
extern bool post;

extern int start_time;
extern int time_limit;
extern int time_up;
extern unsigned int nodes;
extern int last_score;

int GetTime();
// Milliseconds from one GetTime reading to a later one, and to now.
int MillisecondsBetween(int earlier, int later);
int ElapsedSince(int start);
void CheckTime();

#endif
