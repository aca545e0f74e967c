// The xboard protocol command interpreter.
#ifndef VELMOR_DRIVER_COMMANDS_H
#define VELMOR_DRIVER_COMMANDS_H

#include <cstdio>

extern bool force_mode;
extern bool xboard_mode;
extern bool analyze_mode;
extern int engine_side;

// An input line has at most 511 characters besides its line feed.
const int LINE_ROOM = 512;

// Reads and runs commands until quit; Shutdown(1) at the end of input.
void CommandLoop();
// Reads the next line into line, room characters with the closing NUL,
// with its line feed when it fits with it (a line of room - 1 characters
// leaves its line feed for the next read, an empty line). A longer line is
// passed over whole. False at the end of input.
bool ReadLine(char *line, int room, std::FILE *in);
inline bool ReadLine(char (&line)[LINE_ROOM], std::FILE *in) { return ReadLine(line, LINE_ROOM, in); }
// Runs one input line, a command or a move, with the engine's answer when
// it is the engine's turn; false after quit.
bool ExecuteLine(const char *line);

#endif
