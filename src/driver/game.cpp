#include "driver/game.h"

#include "board/attack.h"
#include "board/move.h"

int game_state = IN_PROGRESS;

namespace {

const u64 DARK_SQUARES = 0xAA55AA55AA55AA55ULL;

// Whether the position occurs for the third time: the earlier positions
// with the same side to move, as far back as the fifty-move count reaches.
bool ThirdOccurrence() {
  if (pos.fifty[0] < 4) return false;
  u64 key = game_line.records[game_line.index].key;
  int seen = 0;
  for (int d = 4; d <= pos.fifty[0] && game_line.index - d >= 0; d += 2)
    if (game_line.records[game_line.index - d].key == key && ++seen == 2) return true;
  return false;
}

// A dead position by material: no mate can arise whatever is played.
// Lone minor pieces and bishops all on squares of one colour cannot mate;
// two knights, knight against knight or bishops of both colours can.
bool DeadByMaterial() {
  if (pos.pcount[WP] + pos.pcount[BP] + pos.pcount[WR] + pos.pcount[BR] + pos.pcount[WQ] + pos.pcount[BQ] > 0) return false;
  int knights = pos.pcount[WN] + pos.pcount[BN];
  if (knights + pos.pcount[WB] + pos.pcount[BB] <= 1) return true;
  if (knights > 0) return false;
  u64 bishops = pos.bbd[WB] | pos.bbd[BB];
  return (bishops & DARK_SQUARES) == 0 || (bishops & ~DARK_SQUARES) == 0;
}

}  // namespace

int MakeGameMove(Move m) {
  PlayGameMove(m);
  return GameStatus();
}

int GameStatus() {
  if (root_list.count == 0) {
    if (!InCheck()) return STALEMATE;
    return pos.side == BLACK ? BLACK_MATED : WHITE_MATED;
  }
  if (pos.fifty[0] >= FIFTY_LIMIT) return FIFTY_MOVES;
  if (ThirdOccurrence()) return REPETITION;
  if (DeadByMaterial()) return NO_MATERIAL;
  return IN_PROGRESS;
}
