/*
 * Holds the process's single position, zero-initialised and so without kings at first.
 */
#include "board/board.h"

int board[64];
u64 bbd[16];
int pcount[16];
u64 rot90;
u64 rot_a1h8;
u64 rot_a8h1;
u64 hashkey;
int side;
int wking, bking;
int castle[PLY_SLOTS];
int ep[PLY_SLOTS];
int fifty[PLY_SLOTS];
