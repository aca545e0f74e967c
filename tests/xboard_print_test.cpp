// The xboard front end's printers: the score a thinking line shows, and
// the result line of each end of a game.
#include <gtest/gtest.h>

#include <string>
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "search/score.h"
#include "xboard/print.h"
#include "support.h"

namespace {

// Mates count down from 32767 for the side that mates and up from -32767
// for the side mated; every other score shows as it is.
TEST(XboardPrintTest, ThinkingLinesShowMatesAsDistancesFrom32767) {
  InitTestEngine();
  ASSERT_TRUE(SetFen(START_FEN));
  const Move pv[] = {TextToMove("e2e4")};
  const struct {
    int score;
    const char *line;
  } cases[] = {
      {MATE - 1, "3 32766 0 7 e2e4\n"},        {MATE - 10, "3 32757 0 7 e2e4\n"},
      {-(MATE - 2), "3 -32765 0 7 e2e4\n"},    {-(MATE - 9), "3 -32758 0 7 e2e4\n"},
      {MATE_BOUND + 1, "3 31768 0 7 e2e4\n"},  {MATE_BOUND, "3 30000 0 7 e2e4\n"},
      {-MATE_BOUND, "3 -30000 0 7 e2e4\n"},    {-12, "3 -12 0 7 e2e4\n"},
  };
  for (const auto &c : cases) {
    ::testing::internal::CaptureStdout();
    PrintThinking(ThinkingLine{3, c.score, 4, 7, pv, 1, 0});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line) << c.score;
  }
}

TEST(XboardPrintTest, ResultLines) {
  const struct {
    int state;
    const char *line;
  } lines[] = {
      {BLACK_MATED, "1-0 {Checkmate}\n"},          {WHITE_MATED, "0-1 {Checkmate}\n"},
      {BLACK_RESIGNS, "1-0 {Black resigns}\n"},    {WHITE_RESIGNS, "0-1 {White resigns}\n"},
      {STALEMATE, "1/2-1/2 {Stalemate}\n"},        {REPETITION, "1/2-1/2 {3 repetitions}\n"},
      {FIFTY_MOVES, "1/2-1/2 {50 move rule}\n"},   {NO_MATERIAL, "1/2-1/2 {Insufficient force}\n"},
      {IN_PROGRESS, ""},                           {STOPPED, ""},
  };
  for (const auto &c : lines) {
    game_state = c.state;
    ::testing::internal::CaptureStdout();
    PrintResult();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
  }
  game_state = IN_PROGRESS;
}

}  // namespace
