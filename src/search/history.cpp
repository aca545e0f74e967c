/*
 * Rewards quiet cutoff moves in counters per side and in two killers per ply.
 */
#include "search/history.h"

#include <cstring>
#include "search/state.h"

void UpdateHistory(Move move, int ply, int depth) {
  if (IsTactical(move)) return;
  search.history[pos.side >> 3][MoveSquares(move)] += (unsigned int)(depth * depth);
  PlyRecord &r = search.ply_records[ply];
  // Skipping a repeat keeps killer2 a different move.
  if (move != r.killer1) {
    r.killer2 = r.killer1;
    r.killer1 = move;
  }
}

void AgeHistory() {
  // 1000 becomes 3; anything below 256 becomes 0.
  for (auto &table : search.history)
    for (unsigned int &counter : table) counter >>= 8;
}

void ClearHistory() { std::memset(search.history, 0, sizeof search.history); }

void ClearKillers() {
  for (PlyRecord &r : search.ply_records) r.killer1 = r.killer2 = 0;
}
