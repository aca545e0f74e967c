#include "driver/game.h"

#include <cstring>
#include "board/attack.h"
#include "board/move.h"
#include "driver/output.h"

int game_state = IN_PROGRESS;

namespace {

// When the record at index 200 would be written, the oldest 20 go.
const int HISTORY_DROP = 20;
const u64 DARK_SQUARES = 0xAA55AA55AA55AA55ULL;

// Whether the position occurs for the third time: the earlier positions
// with the same side to move, as far back as the fifty-move count reaches.
bool ThirdOccurrence() {
  if (fifty[0] < 4) return false;
  u64 key = game_history[game_index].key;
  int seen = 0;
  for (int d = 4; d <= fifty[0] && game_index - d >= 0; d += 2)
    if (game_history[game_index - d].key == key && ++seen == 2) return true;
  return false;
}

// A dead position by material: no mate can arise whatever is played.
// Lone minor pieces and bishops all on squares of one colour cannot mate;
// two knights, knight against knight or bishops of both colours can.
bool DeadByMaterial() {
  if (pcount[WP] + pcount[BP] + pcount[WR] + pcount[BR] + pcount[WQ] + pcount[BQ] > 0) return false;
  int knights = pcount[WN] + pcount[BN];
  if (knights + pcount[WB] + pcount[BB] <= 1) return true;
  if (knights > 0) return false;
  u64 bishops = bbd[WB] | bbd[BB];
  return (bishops & DARK_SQUARES) == 0 || (bishops & ~DARK_SQUARES) == 0;
}

}  // namespace

int MakeGameMove(Move m) {
  MakeMove(m, 0);
  game_history[game_index].played = m;
  game_history[game_index + 1] = GameRecord{hashkey, ep[1], fifty[1], castle[1], 0};
  castle[0] = castle[1];
  ep[0] = ep[1];
  fifty[0] = fifty[1];
  if (game_index + 1 >= GAME_RECORDS - 1) {
    std::memmove(game_history, game_history + HISTORY_DROP,
                 (size_t)(game_index + 2 - HISTORY_DROP) * sizeof(GameRecord));
    game_index -= HISTORY_DROP - 1;
  } else {
    ++game_index;
  }

  GenerateRootMoves();
  return GameStatus();
}

int GameStatus() {
  if (root_count == 0) {
    if (!InCheck()) return STALEMATE;
    return side == BLACK ? BLACK_MATED : WHITE_MATED;
  }
  if (fifty[0] >= FIFTY_LIMIT) return FIFTY_MOVES;
  if (ThirdOccurrence()) return REPETITION;
  if (DeadByMaterial()) return NO_MATERIAL;
  return IN_PROGRESS;
}

bool TakeBack() {
  if (game_index == 0) return false;
  castle[1] = castle[0];
  ep[1] = ep[0];
  fifty[1] = fifty[0];
  --game_index;
  castle[0] = game_history[game_index].castle;
  ep[0] = game_history[game_index].ep;
  fifty[0] = game_history[game_index].fifty;
  UnmakeMove(game_history[game_index].played, 0);
  GenerateRootMoves();
  return true;
}

void PrintResult() {
  switch (game_state) {
    case BLACK_MATED: PrintLine("1-0 {Checkmate}"); break;
    case WHITE_MATED: PrintLine("0-1 {Checkmate}"); break;
    case BLACK_RESIGNS: PrintLine("1-0 {Black resigns}"); break;
    case WHITE_RESIGNS: PrintLine("0-1 {White resigns}"); break;
    case STALEMATE: PrintLine("1/2-1/2 {Stalemate}"); break;
    case REPETITION: PrintLine("1/2-1/2 {3 repetitions}"); break;
    case FIFTY_MOVES: PrintLine("1/2-1/2 {50 move rule}"); break;
    case NO_MATERIAL: PrintLine("1/2-1/2 {Insufficient force}"); break;
  }
}
