// The xboard protocol command interpreter.
#ifndef VELMOR_DRIVER_COMMANDS_H
#define VELMOR_DRIVER_COMMANDS_H

extern bool force_mode;
extern bool xboard_mode;
extern bool analyze_mode;
extern int engine_side;

// Reads and runs commands until quit; Shutdown(1) at the end of input.
void CommandLoop();
// Runs one input line, a command or a move, with the engine's answer when
// it is the engine's turn; false after quit.
bool ExecuteLine(const char *line);

#endif
