// The UCI commands fed arbitrary bytes, cut into lines by the program's own
// line reader. After every line the game position must be sound. A `go`
// is read as the program reads it, then held to two plies and to a search
// that ends by itself (no infinite or ponder, which would wait for input
// that never comes); a table above 16 MB would only slow the runs down,
// so such setoption lines are left out. Nothing else is changed.
#include <cstdint>
#include <string>
#include <vector>
#include "check.h"
#include "uci/uci.h"
#include "uci/go.h"
#include "uci/words.h"

namespace {

const long long MAX_TABLE_MB = 16;
const long long MAX_DEPTH = 2;

bool LargeTable(const std::vector<std::string> &words) {
  if (words.empty() || words[0] != "setoption") return false;
  long long value;
  for (size_t i = 1; i + 1 < words.size(); ++i)
    if (SameWord(words[i], "value") && ReadNumber(words[i + 1], value) && value > MAX_TABLE_MB)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  StartEngine(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ResetEngine();
  ForEachLine(data, size, [](const char *line) {
    std::vector<std::string> words = SplitWords(line);
    bool more = true;
    if (!words.empty() && words[0] == "go") {
      GoRequest go = ReadGo(words);
      go.infinite = go.ponder = false;
      if (go.depth == NOT_GIVEN || go.depth > MAX_DEPTH) go.depth = MAX_DEPTH;
      more = RunGo(go);
    } else if (!LargeTable(words)) {
      more = UciExecute(line);
    }
    CheckGamePosition();
    return more;
  });
  return 0;
}
