// Setting up a position from its fields: the placement in pos.board, the
// side to move and slot 0's castling rights, en passant square and
// fifty-move count, however they were read.
#ifndef VELMOR_BOARD_SETUP_H
#define VELMOR_BOARD_SETUP_H

// Whether a pawn of the side to move could take en passant onto the empty
// square e, behind the pawn that has just stepped past it: the one rule for
// an en passant square, at set-up and in the whole-board check.
bool EnPassantPossible(int e);
// The first square from a1 on where a pawn stands on the first or last
// rank, or -1: a rule of set-up and of the whole-board check.
int PawnOnEndRank();
// Rebuilds every other form of the position from its fields and starts the
// game line at it, with its legal moves in the root list. The message when
// no legal game can reach it (the board is then undefined), else null.
const char *SetUpPosition();

#endif
