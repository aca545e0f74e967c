// What a front end allows one search, and the hook through which it may end
// a search early. The front end fills the record before each Think.
#ifndef VELMOR_SEARCH_LIMITS_H
#define VELMOR_SEARCH_LIMITS_H

// The deepest iteration a search runs: the depth that means no depth limit.
const int DEEPEST_ITERATION = 99;

// The search looks at the clock (and calls the stop hook) when the node
// count is a multiple of this.
const unsigned CLOCK_CHECK_INTERVAL = 1024;

// The most lines a search shows at once.
const int MAX_LINES = 64;

struct SearchLimits {
  int budget_ms;                 // time from the start of the search
  int max_depth;                 // the last iteration's depth
  unsigned long long max_nodes;  // 0: no node limit
  bool infinite;                 // no time limit: runs until stopped or max_depth
  // The best root moves each iteration finds, each with its own line; 1
  // is the plain search, MAX_LINES the most.
  int multi_pv = 1;
};

// Called at every clock check (every CLOCK_CHECK_INTERVAL nodes); true ends the search at
// once. It may change search.limits (clock.h), which the checks re-read.
typedef bool (*StopHook)();

#endif
