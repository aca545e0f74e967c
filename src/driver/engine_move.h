// The engine's answer in the game position: the book's move, or a search
// within the settings' limits.
#ifndef VELMOR_DRIVER_ENGINE_MOVE_H
#define VELMOR_DRIVER_ENGINE_MOVE_H

#include "board/move.h"

// The score of the last search the engine moved by; a book move keeps it.
extern int last_score;

// Sets engine_side to the side to move; prints the book line or, with
// post, the thinking lines.
Move EngineMove();

#endif
