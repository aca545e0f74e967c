// Coordinate move text (e2e4, e7e8q).
#ifndef VELMOR_DRIVER_MOVETEXT_H
#define VELMOR_DRIVER_MOVETEXT_H

#include "board/move.h"

// A move's text, held by its caller: two texts in one call, or two threads
// writing moves, never share a buffer.
struct MoveText {
  char text[6];
};

MoveText MoveToText(Move m);
// The matching move of the root list, or 0.
Move TextToMove(const char *text);

#endif
