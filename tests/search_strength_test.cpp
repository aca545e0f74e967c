// Play held back for a person: the pick stays within the margin of the
// best root move, spreads over the near-best at the lowest Elo, and the
// scale runs one way from the lowest Elo to the highest.
#include <set>
#include <string>

#include "driver/movetext.h"
#include "search/strength.h"
#include "search/think.h"
#include "search_support.h"

namespace {

using namespace search_test;

class StrengthTest : public ::testing::Test {
 protected:
  // A cap below the budget of the higher Elos keeps the searches short.
  SearchResult ThinkAt(int elo) {
    limited_elo = elo;
    SearchResult result = Think(SearchLimits{0, 99, 200000, true}, nullptr, nullptr);
    limited_elo = 0;
    return result;
  }
  void TearDown() override { limited_elo = 0; }
};

// Every other move falls far below the margin, so at any Elo the pick is
// the one move that wins.
TEST_F(StrengthTest, AMoveFarAboveTheRestIsAlwaysPlayed) {
  const struct {
    const char *fen;
    const char *move;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8"},  // mate in one
      {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1d5"},       // a queen for nothing
  };
  for (const auto &c : cases) {
    for (int elo : {MIN_LIMITED_ELO, 1700, MAX_LIMITED_ELO}) {
      for (int trial = 0; trial < 8; ++trial) {
        ASSERT_TRUE(Position(c.fen));
        EXPECT_EQ(std::string(MoveToText(ThinkAt(elo).move).text), c.move) << c.fen << " at " << elo;
      }
    }
  }
}

// Each near-best move carries its own score into the pick, so the lowest
// Elo does not always play the same opening move.
TEST_F(StrengthTest, TheLowestEloSpreadsOverTheNearBest) {
  std::set<std::string> played;
  for (int trial = 0; trial < 30; ++trial) {
    ASSERT_TRUE(Position(START));
    played.insert(MoveToText(ThinkAt(MIN_LIMITED_ELO).move).text);
  }
  EXPECT_GT(played.size(), 1u);
}

TEST(StrengthScale, MoreNodesAndANarrowerMarginAsTheEloRises) {
  EXPECT_GT(LimitedNodes(MIN_LIMITED_ELO), 0u);
  EXPECT_EQ(LimitedMargin(MAX_LIMITED_ELO), 0);
  for (int elo = MIN_LIMITED_ELO + 1; elo <= MAX_LIMITED_ELO; ++elo) {
    EXPECT_GT(LimitedNodes(elo), LimitedNodes(elo - 1)) << elo;
    EXPECT_LE(LimitedMargin(elo), LimitedMargin(elo - 1)) << elo;
    EXPECT_GE(LimitedMargin(elo), 0) << elo;
  }
}

}  // namespace
