#include <string>
#include "driver/input.h"
#include "driver/startup.h"
#include "driver/usage.h"
#include "uci/uci.h"
#include "xboard/commands.h"

// The first line chooses the protocol: each front end that a first line
// opens is asked in turn, and the xboard interpreter, which also serves a
// console, takes every other.
int main(int argc, char **argv) {
  if (argc == 2 && AnswerInfoArgument(argv[1])) return 0;
  StartUp(argc, argv);
  StartInputReader(IsUciCommand);
  std::string first_line;
  if (!TakeLine(first_line)) Shutdown(1);
  if (IsUciCommand(first_line.c_str())) UciLoop();
  CommandLoop(first_line);
  Shutdown(0);
}
