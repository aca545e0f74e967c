/*
 * Playing a move fills slot 1 from slot 0, records the result and copies it down to slot 0. Taking
 * back reloads slot 0 from the previous record, then unmakes the move stored there. StartGameLine
 * comes first, as both work from the current record.
 */
#include "board/game_line.h"

#include <cstring>
#include "board/board.h"
#include "board/move.h"
#include "board/root.h"

namespace {

// When the record at index 200 would be written, the oldest 20 go.
const int HISTORY_DROP = 20;

}  // namespace

void StartGameLine() {
  game_line.index = 0;
  game_line.records[0] = GameRecord{pos.hashkey, pos.ep[0], pos.fifty[0], pos.castle[0], 0};
}

void PlayGameMove(Move m) {
  MakeMove(m, 0);
  game_line.records[game_line.index].played = m;
  game_line.records[game_line.index + 1] = GameRecord{pos.hashkey, pos.ep[1], pos.fifty[1], pos.castle[1], 0};
  // The game position stays at ply 0: the move's slots become its own.
  pos.castle[0] = pos.castle[1];
  pos.ep[0] = pos.ep[1];
  pos.fifty[0] = pos.fifty[1];
  if (game_line.index + 1 >= GAME_RECORDS - 1) {
    // At index 199, records 20 to 200 (181 of them) slide down to 0 to 180, and index becomes 180.
    std::memmove(game_line.records, game_line.records + HISTORY_DROP,
                 (size_t)(game_line.index + 2 - HISTORY_DROP) * sizeof(GameRecord));
    game_line.index -= HISTORY_DROP - 1;
  } else {
    ++game_line.index;
  }
  GenerateRootMoves();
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
  // UnmakeMove restores hashkey from this slot, which later moves made at ply 0 may have
  // overwritten.
  pos.key_before[0] = game_line.records[game_line.index].key;
  UnmakeMove(game_line.records[game_line.index].played, 0);
  GenerateRootMoves();
  return true;
}
