// Position set-up from FEN: lenient reading of every field, and every
// refusal, which must leave the start position in play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "board/board.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/startup.h"
#include "support.h"

namespace {

class DriverFenTest : public ::testing::Test {
 protected:
  void SetUp() override { InitTestEngine(); }
};

TEST_F(DriverFenTest, StartPosition) {
  ASSERT_TRUE(SetFen(START_FEN));
  EXPECT_EQ(root_list.count, 20);
  EXPECT_EQ(pos.castle[0], 15);
  EXPECT_EQ(pos.ep[0], 0);
  EXPECT_EQ(pos.fifty[0], 0);
  EXPECT_EQ(pos.side, WHITE);
  EXPECT_EQ(game_line.index, 0);
  EXPECT_EQ(game_state, IN_PROGRESS);
  EXPECT_EQ(game_line.records[0].key, pos.hashkey);
  EXPECT_EQ(game_line.records[0].castle, 15);
}

struct Accepted {
  const char *fen;
  int side, castle, ep, fifty;
};

// e3 = 20, c6 = 42, d6 = 43.
const Accepted ACCEPTED[] = {
    // Text ending after the side letter: rights from the placement (none).
    {"8/8/8/8/8/8/8/K6k w", WHITE, 0, 0, 0},
    {"8/8/8/8/8/8/8/K6k B", BLACK, 0, 0, 0},
    // A castling field ended by the line end grants every possible right...
    {"r3k2r/8/8/8/8/8/8/R3K2R w Kk\n", WHITE, 15, 0, 0},
    {"r3k2r/8/8/8/8/8/8/R3K2R w Kk", WHITE, 15, 0, 0},
    // ...one ended by a blank only the rights named.
    {"r3k2r/8/8/8/8/8/8/R3K2R w Kk - 0 1", WHITE, CASTLE_WK | CASTLE_BK, 0, 0},
    // A letter whose king or rook is not at home is ignored.
    {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", WHITE, CASTLE_BK | CASTLE_BQ, 0, 0},
    {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, 7, 0, 0},
    // En passant: taken only when a pawn can capture onto the square.
    {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", BLACK, 0, 0, 0},
    {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", BLACK, 0, 20, 0},
    {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", BLACK, 0, 20, 0},
    {"4k3/8/8/8/3pP3/8/8/4K3 b - e6 0 1", BLACK, 0, 0, 0},
    {"4k3/8/8/8/3pP3/8/8/4K3 w - e3 0 1", WHITE, 0, 0, 0},
    // The horizontal case is left to the generator: the capturer blocks.
    {"8/8/8/K1pP3r/8/8/8/7k w - c6 0 1", WHITE, 0, 42, 0},
    // King and stepped pawn on one file: the pawn shielded the king before
    // its step too, from below or above; d6 = 43, e3 = 20.
    {"3r3k/8/8/3pP3/3K4/8/8/8 w - d6 0 2", WHITE, 0, 43, 0},
    {"3K4/8/8/3pP3/8/8/8/3q3k w - d6 0 2", WHITE, 0, 43, 0},
    {"7K/8/8/4k3/3pP3/8/8/4Q3 b - e3 0 1", BLACK, 0, 20, 0},
    // A malformed square stops the reading; the counters keep 0.
    {"4k3/8/8/8/3pP3/8/8/4K3 b - z3 12 1", BLACK, 0, 0, 0},
    {"4k3/8/8/8/3pP3/8/8/4K3 b - e9 12 1", BLACK, 0, 0, 0},
    // The fifty-move count: below 100 taken, 100 or more dropped.
    {"8/8/8/8/8/8/8/K6k w - - 99 80", WHITE, 0, 0, 99},
    {"8/8/8/8/8/8/8/K6k w - - 100 80", WHITE, 0, 0, 0},
    {"8/8/8/8/8/8/8/K6k w - - 123456789012 80", WHITE, 0, 0, 0},
    {"8/8/8/8/8/8/8/K6k w - - 0099 80", WHITE, 0, 0, 99},
    {"8/8/8/8/8/8/8/K6k w - - x 80", WHITE, 0, 0, 0},
    {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 7 1 trailing words", BLACK, 0, 20, 7},
    // Short ranks, "0" squares and spare slashes.
    {"k/8/8/8/8/8/8/K w", WHITE, 0, 0, 0},
    {"8/8/8/8/8/8/8/K06k/// w", WHITE, 0, 0, 0},
    {"8/8/8/8/8/8/8/K6k   \t w - - 5", WHITE, 0, 0, 5},
};

TEST_F(DriverFenTest, LenientReading) {
  for (const Accepted &c : ACCEPTED) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetFen(c.fen));
    EXPECT_EQ(pos.side, c.side);
    EXPECT_EQ(pos.castle[0], c.castle);
    EXPECT_EQ(pos.ep[0], c.ep);
    EXPECT_EQ(pos.fifty[0], c.fifty);
    EXPECT_EQ(game_line.records[0].key, pos.hashkey);
  }
}

TEST_F(DriverFenTest, PlacementOfMen) {
  ASSERT_TRUE(SetFen("8/8/8/8/8/8/8/K06k w"));
  EXPECT_EQ(pos.board[A1], WK);
  EXPECT_EQ(pos.board[H1], BK);
  EXPECT_EQ(pos.wking, A1);
  EXPECT_EQ(pos.bking, H1);
  ASSERT_TRUE(SetFen("k7/8/8/8/8/8/8/K w"));
  EXPECT_EQ(pos.board[A8], BK);
}

TEST_F(DriverFenTest, SuccessResetsTheGame) {
  game_state = STOPPED;
  ASSERT_TRUE(SetFen("8/8/8/8/8/8/8/K6k w"));
  EXPECT_EQ(game_state, IN_PROGRESS);
}

struct Refused {
  const char *fen;
  const char *message;
};

const Refused REFUSED[] = {
    {"8/8/8", "incomplete fen"},
    {"8/8/8/8/8/8/8/K6k\n w", "incomplete fen"},
    {"", "incomplete fen"},
    {"8/8/8/8/8/8/8/K6kK w", "bad rank/file in fen"},
    {"k7/8/8/8/8/8/8/8/K7 w", "bad rank/file in fen"},
    {"8/8/8/8/8/8/8/K6k\tw", "bad rank/file in fen"},
    {"8/8/8/8/8/8/8/K\t6k w", "invalid piece in fen"},
    {"9/8/8/8/8/8/8/K6k w", "invalid piece in fen"},
    {"8/8/8/8/8/8/8/K6x w", "invalid piece in fen"},
    {"k7/8/8/8/8/8/8/K7 x", "bad color in fen"},
    {"k7/8/8/8/8/8/8/K7 ", "bad color in fen"},
    {"k6P/8/8/8/8/8/8/K7 w", "no pawns on first or last rank"},
    {"k7/8/8/8/8/8/8/K6p w", "no pawns on first or last rank"},
    {"8/8/8/8/8/8/8/K7 w", "each side must have exactly one king"},
    {"k7/8/8/8/8/8/8/K6K w", "each side must have exactly one king"},
    {"k7/pppppppp/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", "maximum 8 pawns plus promoted pieces"},
    {"qq2k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", "maximum 8 pawns plus promoted pieces"},
    {"k7/8/8/8/8/8/8/R6K w", "side not moving is in check"},
    {"K7/8/8/8/8/8/8/r6k b", "side not moving is in check"},
    // The stepped pawn on d5 shields the king on b3 from the bishop on f7:
    // before the step that king stood in check.
    {"7k/5b2/8/3pP3/8/1K6/8/8 w - d6 0 1", "ep square gives illegal position"},
    {"7k/1q6/8/3pP3/8/5K2/8/8 w - d6 0 1", "ep square gives illegal position"},
    {"8/8/6k1/8/3pP3/8/2B5/K7 b - e3 0 1", "ep square gives illegal position"},
    {"k7/8/K7/8/8/8/8/1R6 b - - 0 1", "game over - no moves"},
    {"k7/8/1QK5/8/8/8/8/8 b - - 0 1", "game over - no moves"},
    {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "game over - no moves"},
};

TEST_F(DriverFenTest, EveryRefusalSetsUpTheStartPosition) {
  ASSERT_TRUE(SetFen(START_FEN));
  const u64 start_key = pos.hashkey;
  for (const Refused &c : REFUSED) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetFen("8/8/8/8/8/8/8/K6k w - - 7"));
    game_state = STOPPED;
    EXPECT_FALSE(SetFen(c.fen));
    EXPECT_STREQ(fen_error, c.message);
    EXPECT_EQ(pos.hashkey, start_key);
    EXPECT_EQ(root_list.count, 20);
    EXPECT_EQ(pos.castle[0], 15);
    EXPECT_EQ(pos.fifty[0], 0);
    EXPECT_EQ(game_line.index, 0);
    EXPECT_EQ(game_state, IN_PROGRESS);
    EXPECT_EQ(pos.board[E1], WK);
  }
}

TEST_F(DriverFenTest, PromotedPiecesUpToTheLimitAreAccepted) {
  // Seven pawns and a third knight; nine queens without pawns.
  EXPECT_TRUE(SetFen("k7/pppppppp/8/8/8/8/PPPPPPP1/NNN1K3 w - - 0 1"));
  EXPECT_TRUE(SetFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"));
}

TEST_F(DriverFenTest, FailureKeepsOnlyTheNewMessage) {
  EXPECT_FALSE(SetFen("k7/8/8/8/8/8/8/K7 x"));
  EXPECT_TRUE(SetFen(START_FEN));
  EXPECT_STREQ(fen_error, "bad color in fen");  // success leaves the old text
  EXPECT_FALSE(SetFen("8/8/8/8/8/8/8/K7 w"));
  EXPECT_STREQ(fen_error, "each side must have exactly one king");
}

TEST_F(DriverFenTest, TheLongestMoveListFitsTheRootList) {
  ASSERT_TRUE(SetFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"));
  EXPECT_EQ(root_list.count, 218);
}

}  // namespace
