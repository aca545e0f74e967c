// The board state: the record of a position, kept in several redundant
// forms (mailbox, bitboards, rotated occupancies, counts,
// hash key) so that every reader finds the form it needs without computing it.
#ifndef VELMOR_BOARD_BOARD_H
#define VELMOR_BOARD_BOARD_H

#include <cassert>
#include "board/ply.h"

typedef unsigned long long u64;

// Piece codes: type in bits 0-2, side in bit 3. Codes 0, 4, 8 and 12 never
// stand on a square; arrays indexed by code use them for aggregates.
enum {
  WHITE = 0, BLACK = 8,
  WP = 1, WK = 2, WN = 3, WB = 5, WR = 6, WQ = 7,
  BP = 9, BK = 10, BN = 11, BB = 13, BR = 14, BQ = 15
};

// The piece types and colours the codes are made of: code = colour + type.
enum { PAWN = 1, KING = 2, KNIGHT = 3, BISHOP = 5, ROOK = 6, QUEEN = 7 };
inline int TypeOf(int code) { return code & 7; }
inline int ColourOf(int code) { return code & 8; }
// Bishops, rooks and queens are the codes with bit 2 set; bits 0 and 2
// mark the diagonal sliders (bishop, queen), bits 1 and 2 the straight
// ones (rook, queen).
inline bool IsSlider(int code) { return (code & 4) != 0; }
inline bool SlidesDiagonally(int code) { return (code & 5) == 5; }
inline bool SlidesStraight(int code) { return (code & 6) == 6; }
// All ones when the test holds, none otherwise: a set kept or dropped
// without a branch.
inline u64 SlideMask(bool holds) { return 0 - (u64)holds; }

// The aggregate slots, at the codes no man has: bbd[DIAGONAL_SLIDERS] holds
// the bishops and queens of both sides, bbd[STRAIGHT_SLIDERS] the rooks and
// queens; pcount[colour + PIECES] counts a side's knights, bishops, rooks
// and queens. bbd[colour] is every man of the side, pcount[colour] its
// material.
enum { DIAGONAL_SLIDERS = 4, STRAIGHT_SLIDERS = 12, PIECES = 4 };

enum { CASTLE_WK = 1, CASTLE_WQ = 2, CASTLE_BK = 4, CASTLE_BQ = 8 };

// Squares used by name in the castling and set-up code.
enum {
  A1 = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7,
  A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63
};


// One position, a value: each thread works on its own `pos` (a fixed
// address per thread, which costs the hot code nothing), and any other
// position is a Board copied in and out of it.
struct Board {
  int board[64];      // piece code per square, 0 if empty
  u64 bbd[16];        // bitboard per code, and the aggregate slots above
  int pcount[16];     // men per code, and the aggregate slots above
  u64 rot90;          // occupancy by files
  u64 rot_a1h8;       // occupancy by a1-h8 diagonals
  u64 rot_a8h1;       // occupancy by a8-h1 diagonals
  u64 hashkey;
  int side;           // WHITE or BLACK
  int wking, bking;   // king squares
  int castle[PLY_SLOTS];  // per-ply slots: see ply.h
  int ep[PLY_SLOTS];
  int fifty[PLY_SLOTS];
  // The key before the move made at each ply, which taking the move back
  // restores: cheaper than undoing each of its terms.
  u64 key_before[PLY_SLOTS];
  // The pins of the position whose key is pin_cache_key (gen.h).
  u64 pinned;
  u64 pin_ray[64];
  u64 pin_cache_key;
};
extern thread_local Board pos;

// fifty[p] counts the plies since the last capture or pawn move; at this
// count the game is drawn by the fifty-move rule.
const int FIFTY_LIMIT = 100;

// The whole-board check (check.h) as a verdict: true when the state is
// sound with the slots of ply; else false, with the fault on standard error.
bool BoardIsOk(int ply);

// Checks too slow for every build, such as the whole-board check after
// every make, unmake and set-up: on with the CMake option
// VELMOR_SLOW_CHECKS (the sanitizer and fuzz builds), off in Release.
#ifdef VELMOR_SLOW_CHECKS
#define SLOW_CHECK(condition) assert(condition)
#else
#define SLOW_CHECK(condition) ((void)0)
#endif

#endif
