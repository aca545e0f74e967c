#include "driver/game.h"

#include "board/attack.h"
#include "board/move.h"
#include "search/repetition.h"

int game_state = IN_PROGRESS;

namespace {

const u64 DARK_SQUARES = 0xAA55AA55AA55AA55ULL;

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
  // The third occurrence: two earlier ones in the game.
  if (Repetition(0, false)) return REPETITION;
  if (DeadByMaterial()) return NO_MATERIAL;
  return IN_PROGRESS;
}
