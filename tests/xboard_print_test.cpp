// The xboard front end's result lines, one for each end of a game.
#include <gtest/gtest.h>

#include "driver/game.h"
#include "xboard/print.h"

namespace {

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
