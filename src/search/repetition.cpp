#include "search/repetition.h"

#include "board/board.h"
#include "board/history.h"
#include "search/order.h"

bool Repetition(int ply, bool one_suffices) {
  int f = fifty[ply];
  // Only positions with the same side to move, and none from before the
  // last irreversible move, can repeat.
  for (int d = 4; d <= f; d += 2) {
    u64 key;
    if (ply - d >= 0) {
      key = ply_records[ply - d].key;
    } else {
      int index = game_index + (ply - d);
      if (index < 0) return false;
      key = game_history[index].key;
    }
    if (key == hashkey) {
      if (one_suffices) return true;
      one_suffices = true;
    }
  }
  return false;
}
