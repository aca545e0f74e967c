#include "search/repetition.h"

#include "board/board.h"
#include "board/history.h"
#include "search/order.h"

bool Repetition(int ply, bool one_suffices) {
  int f = pos.fifty[ply];
  // Only positions with the same side to move, and none from before the
  // last irreversible move, can repeat.
  for (int d = 4; d <= f; d += 2) {
    u64 key;
    if (ply - d >= 0) {
      key = search.ply_records[ply - d].key;
    } else {
      int index = game_line.index + (ply - d);
      if (index < 0) return false;
      key = game_line.records[index].key;
    }
    if (key == pos.hashkey) {
      if (one_suffices) return true;
      one_suffices = true;
    }
  }
  return false;
}
