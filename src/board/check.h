// The whole-board check: the redundant forms of the board state against the
// mailbox and the rules set-up enforces; and the comparison of two
// positions, to show that a line of moves and take-backs restores one.
#ifndef VELMOR_BOARD_CHECK_H
#define VELMOR_BOARD_CHECK_H

#include <string>
#include "board/board.h"

// The first fault of the board state with the castle/ep/fifty slots of ply,
// as text; "" when there is none. BoardFormFault compares the redundant
// forms (bitboards, counts, rotated occupancies, king squares, key) with
// the mailbox; BoardFault adds the rules set-up enforces and every legal
// move keeps, and BoardIsOk (board.h) is its verdict.
std::string BoardFormFault(int ply);
std::string BoardFault(int ply);

// Names the first field in which two positions differ, or "". The per-ply
// slots from scratch_slot up are left out: a make at ply p writes slot
// p + 1 (and the plies above it theirs), and unmake restores none of them.
std::string FirstDifference(const Board &a, const Board &b, int scratch_slot = PLY_SLOTS);

#endif
