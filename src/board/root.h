// The legal moves of the game position (ply 0): the search's root list,
// best first after a search, and the list that move text and the book's
// moves are matched against.
#ifndef VELMOR_BOARD_ROOT_H
#define VELMOR_BOARD_ROOT_H

#include "board/gen.h"

struct RootList {
  s_move moves[MAX_MOVES];
  int count;
};
extern thread_local RootList root_list;

// Fills the list afresh, in generation order.
void GenerateRootMoves();
// The root move from `from` to `to` promoting to the white code of
// `promotion` (0: none), or 0 when there is none.
Move RootMove(int from, int to, int promotion);

#endif
