// Iterative deepening over the root moves, within limits the front end
// sets; thinking lines go out through a hook, the answer comes back.
#ifndef VELMOR_SEARCH_THINK_H
#define VELMOR_SEARCH_THINK_H

#include "board/move.h"
#include "search/limits.h"

// One line of thinking: a new best move at the iteration's depth, or a
// fail high or low of its window (which the same depth then searches
// again).
struct ThinkingLine {
  int depth;
  int score;           // from the side to move; beyond MATE_BOUND a mate
  int elapsed_ms;      // since the search started
  unsigned long long nodes;  // so far
  const Move *pv;      // pv[0] is the move the line is about
  int pv_length;       // 1 or more; a fail low holds the move alone
  int fail;            // +1 fail high, -1 fail low, 0 a new best move
  int multipv = 0;     // with multi_pv > 1 the line's rank from 1, else 0
};
typedef void (*ThinkingHook)(const ThinkingLine &line);
// Called as the search of each root move starts (root_index set).
typedef void (*RootMoveHook)();

// score is that of the last iteration completed, 0 if none was.
struct SearchResult {
  Move move;
  int score;
};

// Searches the game position's root moves (root_list.moves, best first when it
// returns). Either hook may be null.
SearchResult Think(const SearchLimits &limits, ThinkingHook thinking, StopHook stop);
// A helper thread's search (search/threads.h) of the root it has copied
// in: no limit but the stop hook, no lines, its history aged and its
// killers cleared, the table left as the caller's Think has prepared it.
void HelperThink(int first_depth, StopHook stop);
// The reply to the root move that the table holds, if it is legal; 0 when
// there is none.
Move ExpectedReply(Move move);

#endif
