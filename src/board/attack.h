// Attack and check detection.
#ifndef VELMOR_BOARD_ATTACK_H
#define VELMOR_BOARD_ATTACK_H

#include "board/board.h"
#include "board/tables.h"

// 1 when a man of side `by` attacks sq in the current position. Whatever
// stands on sq does not matter; every man between a slider and sq blocks.
// The slider tests look along a line only when a slider of `by` stands on
// it at all.
inline int Attacked(int sq, int by) {
  if (by == BLACK) {
    if (wpawn_att[sq] & bbd[BP]) return 1;
    if (knight_att[sq] & bbd[BN]) return 1;
  } else {
    if (bpawn_att[sq] & bbd[WP]) return 1;
    if (knight_att[sq] & bbd[WN]) return 1;
  }
  u64 diagonal = bbd[DIAGONAL_SLIDERS] & bbd[by];
  if ((bishop_ray[sq] & diagonal) && (BishopAttacks(sq) & diagonal)) return 1;
  u64 straight = bbd[STRAIGHT_SLIDERS] & bbd[by];
  if ((rook_ray[sq] & straight) && (RookAttacks(sq) & straight)) return 1;
  return (king_att[sq] & bbd[by + WK]) ? 1 : 0;
}

// Whether the side to move is in check.
inline bool InCheck() {
  return side == WHITE ? Attacked(wking, BLACK) : Attacked(bking, WHITE);
}

#endif
