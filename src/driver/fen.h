// Position set-up from FEN.
#ifndef VELMOR_DRIVER_FEN_H
#define VELMOR_DRIVER_FEN_H

extern char fen_error[40];

// True when the given position was set up; false when the start position
// was set up instead (fen_error holds why).
bool SetFen(const char *fen);
bool ValidateFen();

#endif
