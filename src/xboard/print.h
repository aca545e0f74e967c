// The xboard front end's printers: thinking lines, features, the board
// diagram and the result line.
#ifndef VELMOR_XBOARD_PRINT_H
#define VELMOR_XBOARD_PRINT_H

#include "search/think.h"

// DEPTH SCORE CENTISECONDS NODES PV, a mark after the move on a fail high
// (!) or low (?), mates shown as distances from 32767.
void PrintThinking(const ThinkingLine &line);
void SendFeatures();
void ShowBoard();
// The result line of game_state when the game has ended; nothing while it
// is in progress or stopped.
void PrintResult();

#endif
