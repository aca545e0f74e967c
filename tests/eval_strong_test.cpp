// The strong style's evaluation: both colours alike, over random games.
#include <random>
#include <string>
#include <vector>

#include "board/root.h"
#include "driver/game.h"
#include "eval/strong_eval.h"
#include "search_support.h"

namespace {

using namespace search_test;

// Kings on either edge rank, pawns about to promote, pieces traded off:
// every position reached and its colour-reversed mirror evaluate alike.
TEST(StrongEvaluate, MirroredPositionsScoreTheSame) {
  const char *starts[] = {
      START,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/PPP4k/8/8/8/8/4Kppp/8 w - - 0 1",
      "1k6/8/8/3q4/8/8/PPP5/1K1R4 w - - 0 1",
      "4k3/1p1p1p2/8/8/8/8/1P1P1P2/4K3 w - - 0 1",
  };
  std::mt19937 random(2027);
  std::vector<std::string> positions;
  for (const char *fen : starts) {
    for (int game = 0; game < 3; ++game) {
      ASSERT_TRUE(Position(fen));
      for (int ply = 0; ply < 40 && game_state == IN_PROGRESS; ++ply) {
        positions.push_back(Fen());
        game_state = MakeGameMove(root_list.moves[random() % root_list.count].move);
      }
    }
  }
  ASSERT_GE(positions.size(), 300u);
  for (const std::string &fen : positions) {
    ASSERT_TRUE(Position(fen.c_str()));
    int score = StrongEvaluate();
    std::string mirror = Mirror(fen);
    ASSERT_TRUE(Position(mirror.c_str())) << fen;
    EXPECT_EQ(StrongEvaluate(), score) << fen << " / " << mirror;
  }
}

}  // namespace
