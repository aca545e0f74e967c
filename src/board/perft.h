// Perft: the number of leaf positions of the legal move tree, the check of
// the generators and of make and unmake.
#ifndef VELMOR_BOARD_PERFT_H
#define VELMOR_BOARD_PERFT_H

#include "board/gen.h"

// How the last ply is counted: from the target sets without writing a
// move (CountLegalMoves), or by the length of GenLegal's list.
enum PerftLeaves { COUNT_LEAVES, LIST_LEAVES };

struct PerftTable;

// The leaves `depth` plies below the position at ply; the inner plies'
// lists go from `list` up. A table, when given, keeps the counts of the
// subtrees from two plies up.
u64 Perft(int depth, int ply, s_move *list, PerftLeaves leaves = COUNT_LEAVES,
          PerftTable *table = nullptr);

// The length of GenLegal's list for the position at ply, worked out from
// the target sets with the same pin, check and en passant rules.
int CountLegalMoves(int ply);

// Whether the counting uses the population count instruction: chosen at
// start-up from what the processor has (any x86-64 or i686 runs the
// program); a test may set it false to run the other copy.
extern bool perft_popcnt;

#endif
