// The command interpreter fed arbitrary bytes, cut into lines as the
// program's own line reader cuts standard input. After every line the game
// position must be sound. Searches are held to two plies so that an input
// full of `go` lines still runs in milliseconds; nothing else is changed.
#include <cstdint>
#include "check.h"
#include "xboard/commands.h"
#include "xboard/settings.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  StartEngine(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ResetEngine();
  ForEachLine(data, size, [](const char *line) {
    if (settings.max_depth > 2) settings.max_depth = 2;
    bool more = ExecuteLine(line);
    CheckGamePosition();
    return more;
  });
  return 0;
}
