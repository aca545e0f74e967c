// The UCI front end: velmor as a UCI engine when the first command of the
// run is `uci`.
#ifndef VELMOR_UCI_UCI_H
#define VELMOR_UCI_UCI_H

// Whether the line is the command `uci` (blanks around it allowed).
bool IsUciCommand(const char *line);
// Answers `uci` and runs UCI commands to the end of the run.
[[noreturn]] void UciLoop();
// Runs one UCI line; false after quit. A search started by `go` ends
// before this returns.
bool UciExecute(const char *line);

#endif
