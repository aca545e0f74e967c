#include "driver/game.h"

#include <cstring>
#include "board/attack.h"
#include "board/move.h"

int game_state = IN_PROGRESS;

namespace {

// When the record at index 200 would be written, the oldest 20 go.
const int HISTORY_DROP = 20;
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
  MakeMove(m, 0);
  game_line.records[game_line.index].played = m;
  game_line.records[game_line.index + 1] = GameRecord{pos.hashkey, pos.ep[1], pos.fifty[1], pos.castle[1], 0};
  pos.castle[0] = pos.castle[1];
  pos.ep[0] = pos.ep[1];
  pos.fifty[0] = pos.fifty[1];
  if (game_line.index + 1 >= GAME_RECORDS - 1) {
    std::memmove(game_line.records, game_line.records + HISTORY_DROP,
                 (size_t)(game_line.index + 2 - HISTORY_DROP) * sizeof(GameRecord));
    game_line.index -= HISTORY_DROP - 1;
  } else {
    ++game_line.index;
  }

  GenerateRootMoves();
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

bool TakeBack() {
  if (game_line.index == 0) return false;
  pos.castle[1] = pos.castle[0];
  pos.ep[1] = pos.ep[0];
  pos.fifty[1] = pos.fifty[0];
  --game_line.index;
  pos.castle[0] = game_line.records[game_line.index].castle;
  pos.ep[0] = game_line.records[game_line.index].ep;
  pos.fifty[0] = game_line.records[game_line.index].fifty;
  UnmakeMove(game_line.records[game_line.index].played, 0);
  GenerateRootMoves();
  return true;
}
