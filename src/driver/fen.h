// Position set-up from FEN.
#ifndef VELMOR_DRIVER_FEN_H
#define VELMOR_DRIVER_FEN_H

extern char fen_error[40];

// True when the given position was set up; false when the start position
// was set up instead (fen_error holds why).
bool SetFen(const char *fen);
// The set-up itself: the message when the FEN is refused (the board is then
// undefined), else null. A position without a legal move is set up; the
// tables and the game's result are left as they are.
const char *SetUpFen(const char *fen);

#endif
