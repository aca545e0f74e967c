// Strictly legal move generation: pins are found once per position (cached
// by key), so no move is ever made only to be found illegal.
#ifndef VELMOR_BOARD_GEN_H
#define VELMOR_BOARD_GEN_H

#include "board/board.h"
#include "board/move.h"

struct s_move {
  Move move;
  int score;  // ordering score, written by the search; generators leave it
};

// Room for the longest legal move list that set-up can admit. Set-up lets a
// side hold at most nine queens, two rooks, two bishops and two knights
// beyond its pawns (eight pawns plus promoted pieces), so a side has at most
// 9*27 + 2*14 + 2*13 + 2*8 + 8 king moves + 2 castlings = 323 moves.
const int MAX_MOVES = 384;

// The lists of one line of the search, one after another (ply.h).
const int MOVE_STACK_SIZE = STACK_LISTS * MAX_MOVES;
extern thread_local s_move move_stack[MOVE_STACK_SIZE];

u64 FindPins();
s_move *AddPieceMov(s_move *list, unsigned long long target, unsigned long long &pinned, unsigned long long men);
s_move *GenCaptures(s_move *list, int ply);
s_move *GenEnPassant(s_move *list, int e, u64 pinned);
s_move *GenCastling(s_move *list, int ply);
// The quiet moves alone: GenLegal makes them with the captures in one
// pass; this is the tests' reference for that half of its list.
s_move *GenQuiets(s_move *list, int ply);
s_move *GenEvasions(s_move *list, int ply);

// The full legal list of the position at ply: evasions in check, else
// captures followed by quiet moves.
s_move *GenLegal(s_move *list, int ply);

#endif
