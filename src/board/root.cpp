/*
 * Holds the list GenLegal writes for ply 0; RootMove compares move codes only and returns the
 * list's own full word.
 */
#include "board/root.h"

s_move root_moves[MAX_MOVES];
int root_count = 0;

void GenerateRootMoves() {
  root_count = (int)(GenLegal(root_moves, 0) - root_moves);
}

Move RootMove(int from, int to, int promotion) {
  int code = MoveCode(MakeMoveWord(from, to, 0, 0, NORMAL, promotion));
  for (int i = 0; i < root_count; ++i)
    if (MoveCode(root_moves[i].move) == code) return root_moves[i].move;
  return 0;
}
