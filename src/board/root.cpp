/*
 * Fills each thread's own list of ply 0 moves, which lookups then scan.
 */
#include "board/root.h"

thread_local RootList root_list;

void GenerateRootMoves() {
  root_list.count = (int)(GenLegal(root_list.moves, 0) - root_list.moves);
}

Move RootMove(int from, int to, int promotion) {
  // This word serves only for comparison; the caller gets the list's own.
  int code = MoveCode(MakeMoveWord(from, to, 0, 0, NORMAL, promotion));
  for (int i = 0; i < root_list.count; ++i)
    if (MoveCode(root_list.moves[i].move) == code) return root_list.moves[i].move;
  return 0;
}
