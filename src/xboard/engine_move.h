// The engine's answer in the game position: the book's move, or a search
// within the settings' limits; the analysis and the pondering searches;
// and what input arriving meanwhile does to each.
#ifndef VELMOR_XBOARD_ENGINE_MOVE_H
#define VELMOR_XBOARD_ENGINE_MOVE_H

#include "board/move.h"

// The score of the last search the engine moved by; a book move keeps it.
extern int last_score;

// Sets engine_side to the side to move; prints the book line or, with
// post, the thinking lines. While it searches, `?` ends the search with the
// best move so far, `quit` ends the run, and force, new, result, setboard,
// undo and remove call the search off: then it returns 0 and they wait
// their turn. Other lines wait until the move is played.
Move EngineMove();
// Searches the game position without a time limit, with the thinking lines
// when post is on, until the depth limit, a mate, or input: `.` and ping
// first in the waiting lines are answered at once (`.` with a status
// line); any other line, or the end of input, ends the search. True when
// input ended it.
bool Analyse();
// After the engine's move, searches the position after the reply it
// expects (the second move of its last line) without a time limit, time
// and otim applied meanwhile. The reply arriving turns it into the timed
// search of the engine's answer, whose move it returns; anything else
// ends it with the reply taken back, and it returns 0 (as it does when
// the last search expected no reply, or the reply ends the game).
Move Ponder();

#endif
