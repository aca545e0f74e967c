// Position set-up from arbitrary text: SetFen either takes the position,
// which must then be legal with a correct move list that every root move
// makes and unmakes cleanly, or it names the fault and sets up the start.
#include <cstdint>
#include <cstring>
#include <string>
#include "check.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/startup.h"

namespace {
Board start_position;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  StartEngine(false);
  ResetEngine();
  start_position = pos;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ResetEngine();
  std::string text(reinterpret_cast<const char *>(data), size);
  std::memset(fen_error, 0, sizeof fen_error);
  if (!SetFen(text.c_str())) {
    if (fen_error[0] == '\0') Fail("a refused position left no message");
    CheckSame(start_position, "a refused set-up");
    if (root_list.count != 20) Fail("after a refused set-up %d moves", root_list.count);
  } else if (fen_error[0] != '\0') {
    Fail("an accepted position left the message \"%s\"", fen_error);
  }
  if (game_line.index != 0 || game_state != IN_PROGRESS) Fail("set-up left game %d, status %d", game_line.index, game_state);
  CheckGamePosition();
  CheckRootMoves();
  return 0;
}
