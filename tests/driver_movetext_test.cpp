// Coordinate move text: what reads as which legal move, and what reads as
// none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "support.h"

namespace {

// Checks that coordinate text and legal moves convert into each other. TextToMove searches the
// moves of the position last loaded or reached and gives 0 when none fits, so each test sets its
// position first; MoveToText turns the result back into text for comparison. The engine is
// prepared before each test.
class DriverMoveTextTest : public ::testing::Test {
 protected:
  void SetUp() override { InitTestEngine(); }
};

struct Reading {
  const char *fen;
  const char *text;
  const char *move;  // the text of the move found, "" for none
};

const char PROMOTING[] = "r3k3/1P6/8/8/8/8/8/4K2R w K - 0 1";
const char EN_PASSANT[] = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";

// Letter case is ignored, and so is anything after white space, but characters joined to the move
// spoil it. A promotion needs its piece letter and other moves must not have one. With a1 as 0 and
// eight squares to a rank, i1i3 would compute as 8 to 24, which is the legal a2a4, so the file has
// to be range-checked before the arithmetic.
const Reading READINGS[] = {
    {START_FEN, "e2e4", "e2e4"},
    {START_FEN, "E2E4", "e2e4"},
    {START_FEN, "e2e4\n", "e2e4"},
    {START_FEN, "e2e4 and more text", "e2e4"},
    {START_FEN, "e2e4\tx", "e2e4"},
    {START_FEN, "g1f3", "g1f3"},
    {START_FEN, "e2e5", ""},
    {START_FEN, "e2e4q", ""},
    {START_FEN, "e2e4qq", ""},
    {START_FEN, "e2e4e2e4", ""},
    {START_FEN, "e2e", ""},
    {START_FEN, "", ""},
    {START_FEN, "0-0", ""},
    {START_FEN, "O-O", ""},
    // Out-of-range letters and digits name no square (i1i3 would alias
    // a2a4 in the square arithmetic).
    {START_FEN, "i1i3", ""},
    {START_FEN, "a2a9", ""},
    {START_FEN, "a0a4", ""},
    {START_FEN, "`2`4", ""},
    {PROMOTING, "b7b8q", "b7b8q"},
    {PROMOTING, "b7b8Q", "b7b8q"},
    {PROMOTING, "b7b8r", "b7b8r"},
    {PROMOTING, "b7b8b", "b7b8b"},
    {PROMOTING, "b7a8n", "b7a8n"},
    {PROMOTING, "b7b8", ""},
    {PROMOTING, "b7b8k", ""},
    {PROMOTING, "b7b8p", ""},
    {PROMOTING, "e1g1", "e1g1"},
    {PROMOTING, "e1h1", ""},
    {EN_PASSANT, "e5d6", "e5d6"},
};

TEST_F(DriverMoveTextTest, ReadsOnlyLegalMovesOfTheGamePosition) {
  for (const Reading &c : READINGS) {
    SCOPED_TRACE(std::string(c.fen) + " / " + c.text);
    ASSERT_TRUE(SetFen(c.fen));
    Move m = TextToMove(c.text);
    EXPECT_EQ(m == 0 ? std::string() : std::string(MoveToText(m).text), c.move);
  }
}

TEST_F(DriverMoveTextTest, EveryLegalMoveReadsBackFromItsText) {
  const char *positions[] = {START_FEN, PROMOTING, EN_PASSANT,
                             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"};
  for (const char *fen : positions) {
    SCOPED_TRACE(fen);
    ASSERT_TRUE(SetFen(fen));
    for (int i = 0; i < root_list.count; ++i) EXPECT_EQ(TextToMove(MoveToText(root_list.moves[i].move).text), root_list.moves[i].move);
  }
}

TEST_F(DriverMoveTextTest, NothingReadsWithoutLegalMoves) {
  // White stalemates black: Qc5-b6.
  ASSERT_TRUE(SetFen("k7/8/8/2Q5/8/8/8/7K w - - 0 1"));
  ASSERT_EQ(MakeGameMove(TextToMove("c5b6")), STALEMATE);
  EXPECT_EQ(root_list.count, 0);
  EXPECT_EQ(TextToMove("a8b8"), 0u);
  EXPECT_EQ(TextToMove("a8a7"), 0u);
}

// A printer names two moves in one call (bestmove and ponder): each text
// must be its own, not one buffer written twice.
TEST_F(DriverMoveTextTest, TwoTextsInOneCallKeepTheirOwnMoves) {
  ASSERT_TRUE(SetFen(START_FEN));
  char line[16];
  std::snprintf(line, sizeof line, "%s %s", MoveToText(TextToMove("e2e4")).text,
                MoveToText(TextToMove("g1f3")).text);
  EXPECT_STREQ(line, "e2e4 g1f3");
}

TEST_F(DriverMoveTextTest, WritesCastlingAsTheKingsMove) {
  ASSERT_TRUE(SetFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
  EXPECT_STREQ(MoveToText(TextToMove("e8c8")).text, "e8c8");
  EXPECT_EQ(MoveKind(TextToMove("e8c8")), CASTLE_LONG);
  EXPECT_EQ(MoveKind(TextToMove("e8g8")), CASTLE_SHORT);
}

}  // namespace
