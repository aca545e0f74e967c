// The game's positions since set-up, one record each: what the repetition
// rules look back on beyond the search's own line.
#ifndef VELMOR_BOARD_HISTORY_H
#define VELMOR_BOARD_HISTORY_H

#include "board/move.h"

struct GameRecord {
  u64 key;
  int ep;
  int fifty;
  int castle;
  Move played;  // the move made from this position; 0 for the current one
};

const int GAME_RECORDS = 201;
struct GameLine {
  GameRecord records[GAME_RECORDS];
  int index;  // the record of the game position
};
extern thread_local GameLine game_line;

#endif
