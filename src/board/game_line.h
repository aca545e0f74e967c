// Playing the game's moves and taking them back: the game position at
// ply 0, its record in the game line (history.h) and its root list.
#ifndef VELMOR_BOARD_GAME_LINE_H
#define VELMOR_BOARD_GAME_LINE_H

#include "board/history.h"

// The game line starts afresh at the position set up: its one record.
void StartGameLine();
// Plays the legal move m in the game position and records it. At the cap
// of the line the oldest records go, and with them the take-backs that
// reach them.
void PlayGameMove(Move m);
// Takes the last recorded move back; false when the line holds none.
bool TakeBack();

#endif
