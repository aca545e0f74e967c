// Everything one search works with but the position and the shared table:
// its limits and hooks, its clock and counts, the ply records, the history
// and the principal variation. Each thread has its own `search`; a fresh
// SearchState is a search that has never run.
#ifndef VELMOR_SEARCH_STATE_H
#define VELMOR_SEARCH_STATE_H

#include "search/limits.h"
#include "search/stack.h"
#include "search/think.h"

struct SearchState {
  // The running search's limits and hooks, set by Think.
  SearchLimits limits = {2000, DEEPEST_ITERATION, 0, false};
  StopHook stop_hook = nullptr;
  ThinkingHook thinking_hook = nullptr;
  // Null unless a front end wants to hear of each root move.
  RootMoveHook root_move_hook = nullptr;
  // With several lines each is shown once its iteration is done, not as
  // its best move changes.
  bool lines_shown_at_end = false;

  long long start_time = 0;  // GetTime at the start
  int time_up = 0;
  unsigned long long nodes = 0;
  // Where the node count starts: 0, but for the tests of counts that pass
  // 2^32.
  unsigned long long first_node = 0;
  // The deepest ply a node of the search reached, quiescence included.
  int seldepth = 0;
  int iter_depth = 0;
  // The place in root_list.moves of the root move being searched at iter_depth.
  int root_index = 0;

  PlyRecord ply_records[MAX_PLY] = {};
  unsigned int history[2][4096] = {};
  Move pv[MAX_PLY][PV_ROOM] = {};
  int pv_length[PLY_SLOTS] = {};
  // With several lines, each line of the iteration until all are shown.
  Move lines[MAX_LINES][PV_ROOM] = {};
};
extern thread_local SearchState search;

#endif
