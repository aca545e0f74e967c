// Piece placement with incremental hashing, and making and unmaking moves.
// Inline: the searches run these at every node; the placements always, or GCC would call them.
#ifndef VELMOR_BOARD_MOVE_H
#define VELMOR_BOARD_MOVE_H

#include <cassert>
#include "board/board.h"
#include "board/tables.h"
#include "board/keys.h"
// Puts man c1 on the empty square b1.
__attribute__((always_inline)) inline void AddPiece(int c1, int b1) {
  const int *board = pos.board;  // the checks report the mailbox by this name
  assert(board[b1]==0);
  int s = ColourOf(c1);
  u64 m = square_bit[b1];
  pos.board[b1] = c1;
  pos.bbd[c1] |= m;
  pos.bbd[s] |= m;
  pos.rot90 |= rot90_bit[b1];
  pos.rot_a8h1 |= rot_a8h1_bit[b1];
  pos.rot_a1h8 |= rot_a1h8_bit[b1];
  pos.hashkey ^= ZobristKeys[c1 * 64 + b1];
  pos.pcount[c1] += 1;
  pos.pcount[s] += piece_value[c1];
  // The count of pieces and the slider sets without a branch on the kind
  // of man, which the search cannot predict: each mask is all or nothing.
  pos.pcount[s + PIECES] += TypeOf(c1) != PAWN;
  pos.bbd[DIAGONAL_SLIDERS] |= m & SlideMask(SlidesDiagonally(c1));
  pos.bbd[STRAIGHT_SLIDERS] |= m & SlideMask(SlidesStraight(c1));
}

// Moves man c1 from b1, where it stands, to the empty square b2. Material
// and counts do not change; the hash key swaps the man's square term, and
// the slider sets change as AddPiece's do, with no branch on the kind of
// man.
__attribute__((always_inline)) inline void MovePiece(int c1, int b1, int b2) {
  const int *board = pos.board;
  int s = ColourOf(c1);
  u64 m = square_bit[b1] | square_bit[b2];
  assert(board[b1]==c1 && board[b2]==0);
  pos.board[b1] = 0;
  pos.board[b2] = c1;
  pos.bbd[c1] ^= m;
  pos.bbd[s] ^= m;
  pos.rot90 ^= rot90_bit[b1] | rot90_bit[b2];
  pos.rot_a8h1 ^= rot_a8h1_bit[b1] | rot_a8h1_bit[b2];
  pos.rot_a1h8 ^= rot_a1h8_bit[b1] | rot_a1h8_bit[b2];
  pos.hashkey ^= ZobristKeys[c1 * 64 + b1] ^ ZobristKeys[c1 * 64 + b2];
  pos.bbd[DIAGONAL_SLIDERS] ^= m & SlideMask(SlidesDiagonally(c1));
  pos.bbd[STRAIGHT_SLIDERS] ^= m & SlideMask(SlidesStraight(c1));
}

// Takes man c1 off square b2, where it stands. Never a king: kings are
// only ever moved, so a king removal can only be a programming fault.
// The exact inverse of AddPiece, step by step, so that a removal after
// an addition leaves every field as it was, the key included (the search
// inlines all three operations; the checks stay in). The count of pieces
// and the slider sets change without a branch on the kind of man, as in
// AddPiece.
__attribute__((always_inline)) inline void RemovePiece(int c1, int b2) {
  const int *board = pos.board;
  int s = ColourOf(c1);
  u64 keep = clear_bit[b2];
  assert((board[b2]==c1) && ((c1 & 7) != 2));
  pos.board[b2] = 0;
  pos.bbd[c1] &= keep;
  pos.bbd[s] &= keep;
  pos.rot90 &= ~rot90_bit[b2];
  pos.rot_a8h1 &= ~rot_a8h1_bit[b2];
  pos.rot_a1h8 &= ~rot_a1h8_bit[b2];
  pos.hashkey ^= ZobristKeys[c1 * 64 + b2];
  pos.pcount[c1] -= 1;
  pos.pcount[s] -= piece_value[c1];
  pos.pcount[s + PIECES] -= TypeOf(c1) != PAWN;
  pos.bbd[DIAGONAL_SLIDERS] &= keep | ~SlideMask(SlidesDiagonally(c1));
  pos.bbd[STRAIGHT_SLIDERS] &= keep | ~SlideMask(SlidesStraight(c1));
}

// The move word: from 0-5, to 6-11, promo 12-14, captured 16-19,
// piece 20-23, kind 24-26. Zero is no move. Words with disjoint fields
// combine by or, so a generator may build the mover's part once.
typedef unsigned int Move;

enum { NORMAL = 0, CASTLE_SHORT = 1, CASTLE_LONG = 2, EN_PASSANT = 3, PROMOTION = 4, DOUBLE_PUSH = 5 };

inline int MoveFrom(Move m) { return m & 63; }
inline int MoveTo(Move m) { return (m >> 6) & 63; }
inline int MovePromo(Move m) { return (m >> 12) & 7; }
inline int MoveCaptured(Move m) { return (m >> 16) & 15; }
inline int MoveMover(Move m) { return (m >> 20) & 15; }
inline int MoveKind(Move m) { return (m >> 24) & 7; }
// From, to and promotion: what the move's text names.
inline int MoveCode(Move m) { return m & 0xFFFF; }
// From and to alone.
inline int MoveSquares(Move m) { return m & 4095; }
// Captures and promotions: the promo or captured field is set.
inline bool IsTactical(Move m) { return (m & 0xF7000) != 0; }

constexpr Move MakeMoveWord(int from, int to, int captured, int piece, int kind, int promo = 0) {
  return (Move)(from | to << 6 | promo << 12 | captured << 16 | piece << 20 | kind << 24);
}

const Move WHITE_SHORT = MakeMoveWord(E1, G1, 0, WK, CASTLE_SHORT);
const Move WHITE_LONG = MakeMoveWord(E1, C1, 0, WK, CASTLE_LONG);
const Move BLACK_SHORT = MakeMoveWord(E8, G8, 0, BK, CASTLE_SHORT);
const Move BLACK_LONG = MakeMoveWord(E8, C8, 0, BK, CASTLE_LONG);

namespace move_detail {
struct CastleKept {
  int rights[64];
};
constexpr CastleKept MakeCastleKept() {
  CastleKept k{};
  for (int s = 0; s < 64; ++s) k.rights[s] = CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ;
  k.rights[E1] &= ~(CASTLE_WK | CASTLE_WQ);
  k.rights[A1] &= ~CASTLE_WQ;
  k.rights[H1] &= ~CASTLE_WK;
  k.rights[E8] &= ~(CASTLE_BK | CASTLE_BQ);
  k.rights[A8] &= ~CASTLE_BQ;
  k.rights[H8] &= ~CASTLE_BK;
  return k;
}
inline constexpr CastleKept castle_kept_table = MakeCastleKept();
}  // namespace move_detail

// The castling rights that a move from or to the square keeps. A right is
// only held while its king and rook stand at home, so a move that leaves or
// lands on one of their squares is a move of that king or rook, or the
// capture of that rook.
inline constexpr const int (&castle_kept)[64] = move_detail::castle_kept_table.rights;

// The square one step behind to, as the side to move advances: where the
// pawn taken en passant stands, and the square a double step passes.
inline int Behind(int to) { return pos.side == WHITE ? to - 8 : to + 8; }

// Plays move at ply p: reads slot p of castle/ep/fifty, writes slot p + 1.
inline void MakeMove(Move move, int p) {
  int from = MoveFrom(move), to = MoveTo(move);
  int captured = MoveCaptured(move), piece = MoveMover(move);
  int kind = MoveKind(move);
  int R = pos.castle[p];

  pos.key_before[p] = pos.hashkey;
  pos.hashkey ^= castle_ep_keys[pos.ep[p]];
  pos.ep[p + 1] = 0;
  pos.fifty[p + 1] = (captured != 0 || TypeOf(piece) == PAWN) ? 0 : pos.fifty[p] + 1;

  int N = R & castle_kept[from] & castle_kept[to];
  pos.castle[p + 1] = N;
  if (N != R) pos.hashkey ^= castle_ep_keys[R] ^ castle_ep_keys[N];
  if (piece == WK) pos.wking = to;
  else if (piece == BK) pos.bking = to;

  int mover = piece;
  switch (kind) {
    case CASTLE_SHORT:
      MovePiece(pos.board[from + 3], from + 3, from + 1);
      pos.fifty[p + 1] = 0;
      break;
    case CASTLE_LONG:
      MovePiece(pos.board[from - 4], from - 4, from - 1);
      pos.fifty[p + 1] = 0;
      break;
    case EN_PASSANT:
      RemovePiece(captured, Behind(to));
      break;
    case PROMOTION:
      RemovePiece(piece, from);
      mover = pos.side + MovePromo(move);
      AddPiece(mover, from);
      if (captured) RemovePiece(captured, to);
      break;
    case DOUBLE_PUSH: {
      int e = Behind(to);
      if (pos.side == WHITE ? (wpawn_att[e] & pos.bbd[BP]) : (bpawn_att[e] & pos.bbd[WP])) {
        pos.ep[p + 1] = e;
        pos.hashkey ^= castle_ep_keys[e];
      }
      break;
    }
    default:
      if (captured) RemovePiece(captured, to);
      break;
  }
  MovePiece(mover, from, to);
  pos.side ^= BLACK;
  pos.hashkey ^= side_key;
  SLOW_CHECK(BoardIsOk(p + 1));
}

// Takes move back; slot p describes the position before it (its key as
// MakeMove saved it), p + 1 after.
inline void UnmakeMove(Move move, int p) {
  int from = MoveFrom(move), to = MoveTo(move);
  int captured = MoveCaptured(move), piece = MoveMover(move);
  int kind = MoveKind(move);

  pos.side ^= BLACK;
  if (piece == WK) pos.wking = from;
  else if (piece == BK) pos.bking = from;
  switch (kind) {
    case CASTLE_SHORT:
      MovePiece(pos.board[from + 1], from + 1, from + 3);
      break;
    case CASTLE_LONG:
      MovePiece(pos.board[from - 1], from - 1, from - 4);
      break;
    case EN_PASSANT:
      MovePiece(piece, to, from);
      AddPiece(captured, Behind(to));
      pos.hashkey = pos.key_before[p];
      SLOW_CHECK(BoardIsOk(p));
      return;
    case PROMOTION:
      RemovePiece(pos.side + MovePromo(move), to);
      AddPiece(piece, to);
      break;
  }
  MovePiece(piece, to, from);
  if (captured) AddPiece(captured, to);
  pos.hashkey = pos.key_before[p];
  SLOW_CHECK(BoardIsOk(p));
}

#endif
