// The game since the last set-up: its records, legal moves and status.
#ifndef VELMOR_DRIVER_GAME_H
#define VELMOR_DRIVER_GAME_H

#include "board/gen.h"

struct GameRecord {
  u64 key;
  int ep;
  int fifty;
  int castle;
  Move played;
};

enum {
  STOPPED = -1, IN_PROGRESS = 0, BLACK_MATED = 1, WHITE_MATED = 2, BLACK_RESIGNS = 3,
  WHITE_RESIGNS = 4, STALEMATE = 5, REPETITION = 6, FIFTY_MOVES = 7, NO_MATERIAL = 8
};

const int GAME_RECORDS = 201;
extern GameRecord game_history[GAME_RECORDS];
extern int game_index;
extern int game_state;
extern s_move root_moves[MAX_MOVES];
extern int root_count;

int MakeGameMove(Move m);
bool TakeBack();
void GenerateRootMoves();
void PrintResult();
bool HasMatingMaterial(int side);

#endif
