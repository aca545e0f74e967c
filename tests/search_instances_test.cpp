// Many positions in one process: a fresh start of the engine (InitEngine,
// which makes this thread's position and search state anew) searches any
// position exactly as a new process does, whatever was searched before.
#include "search_support.h"

#include "driver/game.h"
#include "search/think.h"

namespace {

using namespace search_test;

// The node count of a search to depth from a fresh start, as the bench
// (a new process with the tests' keys and a 16 MB table) counts it.
unsigned long long FreshSearch(const char *fen, int depth) {
  InitEngine(16, FIXED_KEY_SEED);
  if (!SetFen(fen)) return 0;
  Think(SearchLimits{0, depth, 0, true}, nullptr, nullptr);
  return search.nodes;
}

const char *const ITALIAN = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

TEST(Instances, APositionSearchedAfterOthersGivesTheNodesOfANewProcess) {
  // velmor-bench's counts at depth 6.
  const unsigned long long start_nodes = 51206;
  struct { const char *what; const char *before; } cases[] = {
      {"nothing before", nullptr},
      {"another position before", ITALIAN},
      {"the same position before", START},
  };
  for (auto c : cases) {
    if (c.before) {
      // The earlier search leaves its table, history, killers, line and
      // game records behind.
      FreshSearch(c.before, 6);
      SetFen(c.before);
      MakeGameMove(TextToMove(c.before == START ? "e2e4" : "a2a3"));
    }
    EXPECT_EQ(FreshSearch(START, 6), start_nodes) << c.what;
  }
  // And another position after the start position.
  FreshSearch(START, 6);
  EXPECT_EQ(FreshSearch(ITALIAN, 6), 282773u);
}

}  // namespace
