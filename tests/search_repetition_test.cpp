// The repetition walk: back along the searched line, then into the game,
// every second ply from four on, as far as the fifty-move count reaches.
#include "driver/game.h"
#include "search/repetition.h"
#include "search_support.h"

namespace {

using namespace search_test;

// Checks Repetition against a table of hand-placed keys instead of played moves. Run fills the
// line and the game records with distinct filler keys, plants K where a case asks for it, makes K
// the current key and returns the verdict. Position and game index are globals, so the fixture
// saves the key and index before each test and puts them back afterwards.
const u64 K = 0xC0FFEE1234567ULL;

// One placement of K and the expected answer; one_suffices tells whether a single earlier match is
// enough or two are needed.
struct Case {
  const char *what;
  int ply, fifty, game_index;
  int line_match[2];  // plies of the line holding K (-1: none)
  int game_match[2];  // game records holding K (-1: none)
  bool one_suffices, expected;
};

class RepetitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestEngine();
    saved_key = pos.hashkey;
    saved_index = game_line.index;
  }
  void TearDown() override {
    pos.hashkey = saved_key;
    game_line.index = saved_index;
  }
  bool Run(const Case &c) {
    // The fillers, counting up from 1000 and 5000, stay far below K, so only planted entries can
    // match.
    for (int p = 0; p < MAX_PLY; ++p) search.ply_records[p].key = 1000 + p;
    for (int g = 0; g < GAME_RECORDS; ++g) game_line.records[g].key = 5000 + g;
    for (int p : c.line_match)
      if (p >= 0) search.ply_records[p].key = K;
    for (int g : c.game_match)
      if (g >= 0) game_line.records[g].key = K;
    game_line.index = c.game_index;
    pos.fifty[c.ply] = c.fifty;
    pos.hashkey = K;
    return Repetition(c.ply, c.one_suffices);
  }
  u64 saved_key;
  int saved_index;
};

TEST_F(RepetitionTest, Cases) {
  // A position d plies back from ply p is line record p - d, or game record game_index + p - d
  // once p - d is negative. From ply 1 at index 50, distances 4 and 6 are records 47 and 45; from
  // ply 0 at index 3, distance 4 would be record -1, so nothing is found.
  const Case cases[] = {
      {"fifty 3: never", 4, 3, 50, {0, -1}, {49, 47}, true, false},
      {"ply 4, fifty 4: the root", 4, 4, 50, {0, -1}, {-1, -1}, true, true},
      {"ply 4: two plies back is the other side", 4, 10, 50, {2, -1}, {-1, -1}, true, false},
      {"odd distance", 5, 10, 50, {0, -1}, {-1, -1}, true, false},
      {"ply 1: twice in the game", 1, 6, 50, {-1, -1}, {47, 45}, false, true},
      {"ply 1: once is not enough", 1, 6, 50, {-1, -1}, {47, -1}, false, false},
      {"ply 1: the second one beyond the count", 1, 5, 50, {-1, -1}, {47, 45}, false, false},
      {"ply 2: distance 4 in the game", 2, 4, 50, {-1, -1}, {48, -1}, true, true},
      {"distance 6 beyond a count of 5", 2, 5, 50, {-1, -1}, {46, -1}, true, false},
      {"ply 3: distance 4 is ply -1", 3, 4, 50, {-1, -1}, {49, -1}, true, true},
      {"ply 3: distance 6 is ply -3", 3, 6, 50, {-1, -1}, {47, -1}, true, true},
      {"ply 6: distance 4 on the line", 6, 4, 50, {2, -1}, {-1, -1}, true, true},
      {"ply 6: distance 6 is the root", 6, 6, 50, {0, -1}, {-1, -1}, true, true},
      {"ply 6: distance 8 in the game", 6, 8, 50, {-1, -1}, {48, -1}, true, true},
      {"ply 6: line and game together", 6, 8, 50, {0, -1}, {48, -1}, false, true},
      {"game too short", 1, 20, 2, {-1, -1}, {-1, -1}, true, false},
      {"root test: one suffices", 0, 4, 10, {-1, -1}, {6, -1}, true, true},
      {"root test: at game index 3 nothing is 4 back", 0, 8, 3, {-1, -1}, {-1, -1}, true, false},
  };
  for (const Case &c : cases) EXPECT_EQ(Run(c), c.expected) << c.what;
}

}  // namespace
