// Attack and check detection.
#ifndef VELMOR_BOARD_ATTACK_H
#define VELMOR_BOARD_ATTACK_H

#include "board/board.h"
#include "board/tables.h"

// 1 when a man of side `by` attacks sq in the current position. Whatever
// stands on sq does not matter; every man between a slider and sq blocks.
// The pawns, knights and king are tested together, with one branch; the
// slider tests look along a line only when a slider of `by` stands on it
// at all.
inline int Attacked(int sq, int by) {
  u64 pawns = by == BLACK ? wpawn_att[sq] & pos.bbd[BP] : bpawn_att[sq] & pos.bbd[WP];
  if (pawns | (knight_att[sq] & pos.bbd[by + KNIGHT]) | (king_att[sq] & pos.bbd[by + KING])) return 1;
  u64 diagonal = pos.bbd[DIAGONAL_SLIDERS] & pos.bbd[by];
  if ((bishop_ray[sq] & diagonal) && (BishopAttacks(sq) & diagonal)) return 1;
  u64 straight = pos.bbd[STRAIGHT_SLIDERS] & pos.bbd[by];
  return (rook_ray[sq] & straight) && (RookAttacks(sq) & straight);
}

// Whether the side to move is in check.
inline bool InCheck() {
  return pos.side == WHITE ? Attacked(pos.wking, BLACK) : Attacked(pos.bking, WHITE);
}

#endif
