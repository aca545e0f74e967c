// The xboard protocol command interpreter.
#ifndef VELMOR_XBOARD_COMMANDS_H
#define VELMOR_XBOARD_COMMANDS_H

#include <string>
#include "board/board.h"

// The interpreter's modes; a fresh value holds those of start-up.
struct XboardModes {
  bool force_mode = false;
  bool xboard_mode = false;
  bool analyze_mode = false;
  int engine_side = WHITE;
  bool ponder = false;  // hard: after its move the engine thinks on the reply
};
extern XboardModes modes;

// Runs the first line of the run and then the lines of the input reader
// until quit; Shutdown(1) at the end of input.
void CommandLoop(const std::string &first_line);
// Runs one input line, a command or a move, with the engine's answer when
// it is the engine's turn, or in analysis the analysis of the position once
// no line waits; false after quit.
bool ExecuteLine(const char *line);
// The interpreter as a new process has it: its modes, its settings and
// the resignation rule's score made anew, no analysis waiting.
void ResetInterpreter();
// Runs a line's command and nothing after it: for the commands that a
// search answers while it runs (ping, time, otim).
void RunSettingLine(const char *line);

#endif
