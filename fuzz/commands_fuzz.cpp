// The command interpreter fed arbitrary bytes, cut into lines as the
// program's own line reader cuts standard input. After every line the game
// position must be sound. Searches are held to two plies so that an input
// full of `go` lines still runs in milliseconds, and to four threads: under
// the sanitizers the helpers of `cores 256` starve the main search for most
// of a minute. Nothing else is changed.
#include <cstdint>
#include "check.h"
#include "search/threads.h"
#include "xboard/commands.h"
#include "xboard/settings.h"

namespace {
const int MAX_DEPTH = 2;
const int MAX_THREADS = 4;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  StartEngine(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ResetEngine();
  ForEachLine(data, size, [](const char *line) {
    if (settings.max_depth > MAX_DEPTH) settings.max_depth = MAX_DEPTH;
    bool more = ExecuteLine(line);
    if (SearchThreads() > MAX_THREADS) SetSearchThreads(MAX_THREADS);
    CheckGamePosition();
    return more;
  });
  return 0;
}
