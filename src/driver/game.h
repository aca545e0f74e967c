// The game since the last set-up: its moves, take-backs and status.
#ifndef VELMOR_DRIVER_GAME_H
#define VELMOR_DRIVER_GAME_H

#include "board/game_line.h"
#include "board/root.h"

enum {
  STOPPED = -1, IN_PROGRESS = 0, BLACK_MATED = 1, WHITE_MATED = 2, BLACK_RESIGNS = 3,
  WHITE_RESIGNS = 4, STALEMATE = 5, REPETITION = 6, FIFTY_MOVES = 7, NO_MATERIAL = 8
};

extern int game_state;

// Plays the move in the game (PlayGameMove); its status after it.
int MakeGameMove(Move m);
// The status of the game position by the rules (root_list.moves filled).
int GameStatus();

#endif
