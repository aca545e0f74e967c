// The strong search style: the board as it found it, a legal answer, and
// the scores that the rules force (mates, the fifty-move rule, material
// that cannot mate) as the default search gives them.
#include "board/check.h"
#include "board/root.h"
#include "driver/style.h"
#include "search/score.h"
#include "search/strong.h"
#include "search/strong_see.h"
#include "search_support.h"

namespace {

using namespace search_test;

class StrongTest : public ::testing::Test {
 protected:
  SearchResult ThinkTo(int depth, SearchStyle style = STRONG_STYLE) {
    search_style = style;
    SearchResult result = Think(SearchLimits{0, depth, 0, true}, nullptr, nullptr);
    search_style = EXACT_STYLE;
    return result;
  }
  bool IsRootMove(Move m) {
    for (int i = 0; i < root_list.count; ++i)
      if (root_list.moves[i].move == m) return true;
    return false;
  }
  void TearDown() override { search_style = EXACT_STYLE; }
};

// Null moves, en passant squares, castling rights and promotions along
// the way all come back undone.
TEST_F(StrongTest, LeavesTheBoardAsItFoundItAndAnswersALegalMove) {
  const char *const fens[] = {
      START,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "8/PPP4k/8/8/8/8/4Kppp/8 w - - 0 1",
      "4k3/8/8/8/1b6/5n2/8/4K3 w - - 0 1",
  };
  for (const char *fen : fens) {
    ASSERT_TRUE(Position(fen));
    const Board before = pos;
    SearchResult result = ThinkTo(9);
    EXPECT_EQ(FirstDifference(before, pos, 1), "") << fen;
    EXPECT_TRUE(IsRootMove(result.move)) << fen;
    EXPECT_EQ(result.move, root_list.moves[0].move) << fen;
  }
}

TEST_F(StrongTest, ScoresWhatTheRulesForceAsTheDefaultSearchDoes) {
  const struct {
    const char *fen;
    int score;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", MATE - 1},
      // A mate outranks the fifty-move draw; anything else is the draw.
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 99 80", MATE - 1},
      {"7k/8/8/8/8/8/8/KQ6 w - - 99 80", 0},
      {"r6k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", MATE - 3},
      {"k7/8/1K6/8/8/8/8/2R5 b - - 0 1", -MATE + 4},
      // A knight alone cannot mate: every line is a draw.
      {"8/8/4k3/8/8/3NK3/8/8 w - - 0 1", 0},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(Position(c.fen));
    EXPECT_EQ(ThinkTo(8, EXACT_STYLE).score, c.score) << c.fen;
    ASSERT_TRUE(Position(c.fen));
    EXPECT_EQ(ThinkTo(8).score, c.score) << c.fen;
  }
}

}  // namespace

namespace {

// The styles score by evaluations of their own: after a change of style
// the search must not meet the other style's entries, history or killers.
TEST(StyleChange, TheDefaultSearchAfterTheStrongOneIsAsFromAFreshStart) {
  const char *const ITALIAN = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  InitTestEngine();
  ASSERT_TRUE(SetFen(ITALIAN));
  Think(SearchLimits{0, 6, 0, true}, nullptr, nullptr);
  unsigned long long fresh = search.nodes;
  ASSERT_TRUE(SetStyle("strong"));
  Think(SearchLimits{0, 8, 0, true}, nullptr, nullptr);
  ASSERT_TRUE(SetStyle("exact"));
  // As UCI's position sets it up: the root list anew, the tables kept.
  ASSERT_EQ(SetUpFen(ITALIAN), nullptr);
  Think(SearchLimits{0, 6, 0, true}, nullptr, nullptr);
  EXPECT_EQ(search.nodes, fresh);
}

}  // namespace

namespace {

using namespace search_test;

// The exchange on the target square, each side bringing its least valuable
// man and stopping where going on would lose.
TEST(StrongSee, WorksOutTheExchangeOnTheTargetSquare) {
  const struct {
    const char *what, *fen, *move;
    int value;
  } cases[] = {
      {"an undefended pawn", "4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", 100},
      {"a defended pawn for a rook", "4k3/2p5/3p4/8/8/8/8/3RK3 w - - 0 1", "d1d6", -400},
      {"pawn takes, pawn back, knight takes", "4k3/8/2p5/3p4/4P3/2N5/8/4K3 w - - 0 1", "e4d5", 100},
      // The rook behind the rook joins in once the front one has gone.
      {"x-ray support", "3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 100},
      {"x-ray defence", "3rk3/3r4/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -400},
      // The queen taking the pawn back would be lost to the bishop.
      {"the side behind stops", "4k3/8/2b1p3/3n4/8/8/6B1/3QK3 w - - 0 1", "g2d5", 0},
      {"a king takes back what nothing guards", "8/8/4k3/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -400},
      {"a king cannot take back a guarded man", "8/8/4k3/3p4/8/1B6/8/3RK3 w - - 0 1", "d1d5", 100},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
      {"a promotion that stands", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", 800},
      {"a promotion taken back", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", -100},
      {"a quiet move to a safe square", "4k3/8/8/4p3/8/1N6/8/4K3 w - - 0 1", "b3c5", 0},
      {"a knight into a pawn's reach", "4k3/8/8/4p3/8/1N6/8/4K3 w - - 0 1", "b3d4", -300},
      {"a queen put where a pawn takes it", "4k3/8/4p3/8/8/8/8/3QK3 w - - 0 1", "d1d5", -900},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(Position(c.fen)) << c.what;
    Move move = Legal(c.move);
    ASSERT_NE(move, 0u) << c.what;
    EXPECT_EQ(See(move), c.value) << c.what;
  }
}

}  // namespace
