// The engine's answer: the book's move or a search within the settings,
// the lines it prints, and what the driver keeps of it.
#include "book/book.h"
#include "xboard/commands.h"
#include "xboard/engine_move.h"
#include "driver/game.h"
#include "search/think.h"
#include "search_support.h"

namespace {

using namespace search_test;

bool IsRootMove(Move m) {
  for (int i = 0; i < root_list.count; ++i)
    if (root_list.moves[i].move == m) return true;
  return false;
}

class EngineMoveTest : public ::testing::Test {
 protected:
  void TearDown() override { QuietSettings(); }
  // The answer with what it printed.
  Move Answer() {
    ::testing::internal::CaptureStdout();
    Move m = EngineMove();
    output = ::testing::internal::GetCapturedStdout();
    return m;
  }
  std::string output;
};

TEST_F(EngineMoveTest, TheBookAnswersKnownPositionsWithoutSearching) {
  ASSERT_TRUE(Position(START));
  engine_options.book_on = true;
  settings.post = true;
  search.nodes = 12345;
  last_score = -700;
  Move m = Answer();
  EXPECT_EQ(output, "0 0 0 0 (Book)\n");
  EXPECT_TRUE(IsRootMove(m));
  EXPECT_EQ(search.nodes, 12345u);
  EXPECT_EQ(last_score, -700);  // a book move keeps the last search's score
  // Out of the book it searches as usual.
  ASSERT_TRUE(Position("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1"));
  engine_options.book_on = true;
  settings.post = true;
  settings.max_depth = 2;
  m = Answer();
  EXPECT_EQ(output.find("(Book)"), std::string::npos);
  EXPECT_NE(output, "");
  EXPECT_TRUE(IsRootMove(m));
}

TEST_F(EngineMoveTest, BookLineIsPrintedEvenWithThinkingOff) {
  ASSERT_TRUE(Position(START));
  engine_options.book_on = true;
  Answer();
  EXPECT_EQ(output, "0 0 0 0 (Book)\n");
}

TEST_F(EngineMoveTest, ASearchWithinTheSettingsGivesTheMoveAndKeepsItsScore) {
  ASSERT_TRUE(Position("k7/8/1K6/8/8/8/8/1R6 w - - 0 1"));  // mate in two
  settings.max_depth = 3;
  settings.move_time = 100000;
  Move m = Answer();
  EXPECT_EQ(output, "");  // post is off
  EXPECT_EQ(search.iter_depth, 4);
  EXPECT_EQ(m, root_list.moves[0].move);
  EXPECT_EQ(modes.engine_side, WHITE);
  EXPECT_EQ(last_score, Think(SearchLimits{100000000, 3, 0, false}, nullptr, nullptr).score);
  // Black to move: the engine plays Black.
  ASSERT_TRUE(Position("k7/8/1K6/8/8/8/8/7R b - - 0 1"));
  settings.max_depth = 4;
  Answer();
  EXPECT_EQ(modes.engine_side, BLACK);
  EXPECT_EQ(last_score, -30998);
}

}  // namespace
