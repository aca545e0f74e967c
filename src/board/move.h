// Piece placement with incremental hashing, and making and unmaking moves.
// Inline: the searches run these at every node.
#ifndef VELMOR_BOARD_MOVE_H
#define VELMOR_BOARD_MOVE_H

#include <cassert>
#include "board/board.h"
#include "board/tables.h"
#include "board/keys.h"

// Puts man c1 on the empty square b1.
inline void AddPiece(int c1, int b1) {
  assert(board[b1]==0);
  int s = ColourOf(c1);
  u64 m = square_bit[b1];
  board[b1] = c1;
  bbd[c1] |= m;
  bbd[s] |= m;
  rot90 |= rot90_bit[b1];
  rot_a8h1 |= rot_a8h1_bit[b1];
  rot_a1h8 |= rot_a1h8_bit[b1];
  hashkey ^= ZobristKeys[c1 * 64 + b1];
  pcount[c1] += 1;
  pcount[s] += piece_value[c1];
  if (TypeOf(c1) != PAWN) {
    pcount[s + PIECES] += 1;
    if (IsSlider(c1)) {
      if (SlidesDiagonally(c1)) bbd[DIAGONAL_SLIDERS] |= m;
      if (SlidesStraight(c1)) bbd[STRAIGHT_SLIDERS] |= m;
    }
  }
}

// Moves man c1 from b1, where it stands, to the empty square b2.
// Material and counts do not change; the hash key swaps the man's
// square term.
inline void MovePiece(int c1, int b1, int b2) {
  int s = ColourOf(c1);
  u64 m = square_bit[b1] | square_bit[b2];
  assert(board[b1]==c1 && board[b2]==0);
  board[b1] = 0;
  board[b2] = c1;
  bbd[c1] ^= m;
  bbd[s] ^= m;
  rot90 ^= rot90_bit[b1] | rot90_bit[b2];
  rot_a8h1 ^= rot_a8h1_bit[b1] | rot_a8h1_bit[b2];
  rot_a1h8 ^= rot_a1h8_bit[b1] | rot_a1h8_bit[b2];
  hashkey ^= ZobristKeys[c1 * 64 + b1] ^ ZobristKeys[c1 * 64 + b2];
  if (IsSlider(c1)) {
    if (SlidesDiagonally(c1)) bbd[DIAGONAL_SLIDERS] ^= m;
    if (SlidesStraight(c1)) bbd[STRAIGHT_SLIDERS] ^= m;
  }
}

// Takes man c1 off square b2, where it stands. Never a king: kings are
// only ever moved, so a king removal can only be a programming fault.
// The exact inverse of AddPiece, step by step, so that a removal after
// an addition leaves every field as it was, the key included.
// (The search inlines all three operations; the checks stay in.)
inline void RemovePiece(int c1, int b2) {
  int s = ColourOf(c1);
  u64 keep;
  keep = clear_bit[b2];
  assert((board[b2]==c1) && ((c1 & 7) != 2));
  board[b2] = 0;
  bbd[c1] &= keep;
  bbd[s] &= keep;
  rot90 &= ~rot90_bit[b2];
  rot_a8h1 &= ~rot_a8h1_bit[b2];
  rot_a1h8 &= ~rot_a1h8_bit[b2];
  hashkey ^= ZobristKeys[c1 * 64 + b2];
  pcount[c1] -= 1;
  pcount[s] -= piece_value[c1];
  if (TypeOf(c1) != PAWN) {
    pcount[s + PIECES] -= 1;
    if (IsSlider(c1)) {
      if (SlidesDiagonally(c1)) bbd[DIAGONAL_SLIDERS] &= keep;
      if (SlidesStraight(c1)) bbd[STRAIGHT_SLIDERS] &= keep;
    }
  }
}

// The move word: from 0-5, to 6-11, promo 12-14, captured 16-19,
// piece 20-23, kind 24-26. Zero is no move.
typedef unsigned int Move;

enum { NORMAL = 0, CASTLE_SHORT = 1, CASTLE_LONG = 2, EN_PASSANT = 3, PROMOTION = 4, DOUBLE_PUSH = 5 };

inline int MoveFrom(Move m) { return m & 63; }
inline int MoveTo(Move m) { return (m >> 6) & 63; }
inline int MovePromo(Move m) { return (m >> 12) & 7; }
inline int MoveCaptured(Move m) { return (m >> 16) & 15; }
inline int MoveMover(Move m) { return (m >> 20) & 15; }
inline int MoveKind(Move m) { return (m >> 24) & 7; }
// Captures and promotions: the promo or captured field is set.
inline bool IsTactical(Move m) { return (m & 0xF7000) != 0; }

inline Move MakeMoveWord(int from, int to, int captured, int piece, int kind, int promo = 0) {
  return (Move)(from | to << 6 | promo << 12 | captured << 16 | piece << 20 | kind << 24);
}

const Move WHITE_SHORT = 0x01200184;
const Move WHITE_LONG = 0x02200084;
const Move BLACK_SHORT = 0x01A00FBC;
const Move BLACK_LONG = 0x02A00EBC;

// Plays move at ply p: reads slot p of castle/ep/fifty, writes slot p + 1.
inline void MakeMove(Move move, int p) {
  int from = move & 63, to = (move >> 6) & 63;
  int captured = (move >> 16) & 15, piece = (move >> 20) & 15;
  int kind = (move >> 24) & 7;
  int R = castle[p];

  hashkey ^= castle_ep_keys[ep[p]];
  ep[p + 1] = 0;
  fifty[p + 1] = (captured != 0 || (piece & 7) == 1) ? 0 : fifty[p] + 1;

  if ((piece & 1) && (captured & 7) != 6) {
    castle[p + 1] = R;
  } else {
    int N = R;
    switch (piece) {
      case WK: wking = to; N &= ~(CASTLE_WK | CASTLE_WQ); break;
      case WR: if (from == A1) N &= ~CASTLE_WQ; else if (from == H1) N &= ~CASTLE_WK; break;
      case BK: bking = to; N &= ~(CASTLE_BK | CASTLE_BQ); break;
      case BR: if (from == A8) N &= ~CASTLE_BQ; else if (from == H8) N &= ~CASTLE_BK; break;
    }
    if (captured == WR) {
      if (to == A1) N &= ~CASTLE_WQ; else if (to == H1) N &= ~CASTLE_WK;
    } else if (captured == BR) {
      if (to == A8) N &= ~CASTLE_BQ; else if (to == H8) N &= ~CASTLE_BK;
    }
    castle[p + 1] = N;
    hashkey ^= castle_ep_keys[R] ^ castle_ep_keys[N];
  }

  int mover = piece;
  switch (kind) {
    case CASTLE_SHORT:
      MovePiece(board[from + 3], from + 3, from + 1);
      fifty[p + 1] = 0;
      break;
    case CASTLE_LONG:
      MovePiece(board[from - 4], from - 4, from - 1);
      fifty[p + 1] = 0;
      break;
    case EN_PASSANT:
      RemovePiece(captured, side == WHITE ? to - 8 : to + 8);
      break;
    case PROMOTION:
      RemovePiece(piece, from);
      mover = side + ((move >> 12) & 7);
      AddPiece(mover, from);
      if (captured) RemovePiece(captured, to);
      break;
    case DOUBLE_PUSH: {
      int e = side == WHITE ? to - 8 : to + 8;
      if (side == WHITE ? (wpawn_att[e] & bbd[BP]) : (bpawn_att[e] & bbd[WP])) {
        ep[p + 1] = e;
        hashkey ^= castle_ep_keys[e];
      }
      break;
    }
    default:
      if (captured) RemovePiece(captured, to);
      break;
  }
  MovePiece(mover, from, to);
  side ^= 8;
  hashkey ^= side_key;
}

// Takes move back; slot p describes the position before it, p + 1 after.
inline void UnmakeMove(Move move, int p) {
  int from = move & 63, to = (move >> 6) & 63;
  int captured = (move >> 16) & 15, piece = (move >> 20) & 15;
  int kind = (move >> 24) & 7;

  side ^= 8;
  hashkey ^= side_key ^ castle_ep_keys[ep[p + 1]] ^ castle_ep_keys[ep[p]];
  if (!(piece & 1) || (captured & 7) == 6) {
    if (piece == WK) wking = from;
    else if (piece == BK) bking = from;
    hashkey ^= castle_ep_keys[castle[p]] ^ castle_ep_keys[castle[p + 1]];
  }
  switch (kind) {
    case CASTLE_SHORT:
      MovePiece(board[from + 1], from + 1, from + 3);
      break;
    case CASTLE_LONG:
      MovePiece(board[from - 1], from - 1, from - 4);
      break;
    case EN_PASSANT:
      MovePiece(piece, to, from);
      AddPiece(captured, side == WHITE ? to - 8 : to + 8);
      return;
    case PROMOTION:
      RemovePiece(side + ((move >> 12) & 7), to);
      AddPiece(piece, to);
      break;
  }
  MovePiece(piece, to, from);
  if (captured) AddPiece(captured, to);
}

#endif
