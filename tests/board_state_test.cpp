// The board state after set-up, the placement primitives and their
// consistency checks.
#include "board_test_util.h"

namespace {

using namespace board_test;

TEST(BoardState, StartPosition) {
  ASSERT_TRUE(SetPosition(START));
  EXPECT_EQ(pos.pcount[WHITE], 3900);
  EXPECT_EQ(pos.pcount[BLACK], 3900);
  EXPECT_EQ(pos.pcount[WP], 8);
  EXPECT_EQ(pos.pcount[BP], 8);
  EXPECT_EQ(pos.pcount[WQ], 1);
  EXPECT_EQ(pos.pcount[WK], 1);
  EXPECT_EQ(pos.pcount[4], 7);
  EXPECT_EQ(pos.pcount[12], 7);
  EXPECT_EQ(pos.bbd[WHITE], 0x000000000000FFFFULL);
  EXPECT_EQ(pos.bbd[BLACK], 0xFFFF000000000000ULL);
  // c1, d1, f1, c8, d8, f8 and a1, d1, h1, a8, d8, h8
  EXPECT_EQ(pos.bbd[4], 0x2C0000000000002CULL);
  EXPECT_EQ(pos.bbd[12], 0x8900000000000089ULL);
  EXPECT_EQ(pos.rot90, 0xC3C3C3C3C3C3C3C3ULL);
  EXPECT_EQ(__builtin_popcountll(pos.rot_a1h8), 32);
  EXPECT_EQ(__builtin_popcountll(pos.rot_a8h1), 32);
  EXPECT_EQ(pos.wking, 4);
  EXPECT_EQ(pos.bking, 60);
  EXPECT_EQ(pos.side, WHITE);
  EXPECT_EQ(pos.castle[0], 15);
  EXPECT_EQ(pos.ep[0], 0);
  EXPECT_EQ(pos.fifty[0], 0);
  EXPECT_EQ(BoardFault(0), "");
}

TEST(BoardState, SetUpBuildsEveryFormFromTheMailbox) {
  for (const char *fen : {START, KIWIPETE, POS3, POS4, POS4_MIRRORED, POS5, POS6}) {
    ASSERT_TRUE(SetPosition(fen));
    EXPECT_EQ(BoardFault(0), "") << fen;
  }
}

TEST(BoardKeys, CastleEnPassantAndSideKeysComeFromTheKeyTable) {
  InitTestEngine();
  EXPECT_EQ(castle_ep_keys[0], 0ULL);
  // Piece keys sit at code * 64 + square and code 0 means empty, so entries below 64 are free for
  // these.
  for (int i = 1; i < 48; ++i) EXPECT_EQ(castle_ep_keys[i], ZobristKeys[i]) << i;
  EXPECT_EQ(side_key, ZobristKeys[48]);
}

TEST(BoardKeys, FiveDrawsPerKey) {
  InitTestEngine(99);
  // Reseeding replays the draws from the start, which matches only if the keys take the first 5 *
  // 1024 = 5120 draws after seeding.
  srand(99);
  for (int i = 0; i < 1024; ++i) {
    u64 r[5];
    for (u64 &x : r) x = (u64)rand();
    // Each draw is shifted 15 bits further than the last, so the fifth contributes only its low
    // four bits.
    ASSERT_EQ(ZobristKeys[i], r[0] ^ (r[1] << 15) ^ (r[2] << 30) ^ (r[3] << 45) ^ (r[4] << 60)) << i;
  }
  // Without this, tests that run later in the same process would start with the keys of seed 99.
  InitTestEngine();
}

// The aggregate boards: bishops and queens in bbd[4], rooks and queens in
// bbd[12].
TEST(BoardPlacement, SlidersEnterTheAggregateBoards) {
  struct Case {
    int code;
    bool diagonal, straight;
  };
  const Case cases[] = {{WQ, true, true},   {BQ, true, true},   {WR, false, true}, {BR, false, true},
                        {WB, true, false},  {BB, true, false},  {WN, false, false}, {BN, false, false},
                        {WP, false, false}, {BP, false, false}, {WK, false, false}, {BK, false, false}};
  InitTestEngine();
  for (const Case &c : cases) {
    ClearBoard();
    AddPiece(c.code, 27);
    EXPECT_EQ(pos.bbd[4], c.diagonal ? 1ULL << 27 : 0) << "code " << c.code;
    EXPECT_EQ(pos.bbd[12], c.straight ? 1ULL << 27 : 0) << "code " << c.code;
    EXPECT_EQ(pos.bbd[c.code], 1ULL << 27);
    EXPECT_EQ(pos.bbd[c.code & 8], 1ULL << 27);
    EXPECT_EQ(pos.pcount[c.code & 8], piece_value[c.code]);
    EXPECT_EQ(pos.pcount[(c.code & 8) + 4], (c.code & 7) == 1 ? 0 : 1);  // set-up takes the king out
    EXPECT_EQ(pos.hashkey, ZobristKeys[c.code * 64 + 27]);
  }
  ClearBoard();
}

TEST(BoardPlacement, AddThenRemoveAndMoveThereAndBackRestoreEverything) {
  for (const char *fen : {START, KIWIPETE}) {
    ASSERT_TRUE(SetPosition(fen));
    const Board before = pos;
    ASSERT_EQ(pos.board[27], 0);  // d4 is empty in both
    for (int code : {WP, WN, WB, WR, WQ, BP, BN, BB, BR, BQ}) {
      AddPiece(code, 27);
      EXPECT_EQ(BoardFormFault(0), "") << fen << " code " << code;
      RemovePiece(code, 27);
      EXPECT_EQ(FirstDifference(before, pos), "") << fen << " code " << code;
    }
  }
  ASSERT_TRUE(SetPosition(START));
  const Board start = pos;
  const int moves[][3] = {{WN, 6, 21}, {WQ, 3, 27}, {WK, 4, 28}, {BR, 63, 40}, {BB, 61, 34}, {BP, 52, 36}};
  for (const auto &m : moves) {
    MovePiece(m[0], m[1], m[2]);
    EXPECT_EQ(pos.pcount[WHITE], 3900);
    EXPECT_EQ(pos.pcount[BLACK], 3900);
    // The king square belongs to make and unmake, not to placement.
    if (m[0] != WK) {
      EXPECT_EQ(BoardFormFault(0), "") << "move code " << m[0];
    }
    MovePiece(m[0], m[2], m[1]);
    EXPECT_EQ(FirstDifference(start, pos), "") << "move code " << m[0];
  }
}

// The consistency checks stop the program and report the condition, the
// file, the line and the function (as the compiler writes it): the
// report is part of what a user sees, so code added above a check must
// not move it.
std::string Escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    // Makes brackets and the like match themselves in the regular expression: board[b1]==0 becomes
    // board\[b1\]==0.
    if (std::strchr(".[]()*+?{}|^$\\", c)) out += '\\';
    out += c;
  }
  return out;
}

// A null function matches any: the compiler spells AddPieceMov's own way.
std::string Report(const char *file, int line, const char *function, const char *condition) {
  return Escaped(file) + ":" + std::to_string(line) + ": " + (function ? Escaped(function) : ".*") + ": Assertion `" +
         Escaped(condition) + "' failed";
}

// assert prints its condition as written in the source, so these strings have to change with it,
// spacing included.
const char ADD[] = "void AddPiece(int, int)", MOVE[] = "void MovePiece(int, int, int)",
           REMOVE[] = "void RemovePiece(int, int)";
const char ADD_CHECK[] = "board[b1]==0", MOVE_CHECK[] = "board[b1]==c1 && board[b2]==0",
           REMOVE_CHECK[] = "(board[b2]==c1) && ((c1 & 7) != 2)";

using BoardPlacementDeathTest = ::testing::Test;

TEST_F(BoardPlacementDeathTest, AddOntoAnOccupiedSquare) {
  ASSERT_TRUE(SetPosition(START));
  EXPECT_DEATH(AddPiece(WQ, 1), Report("move.h", 13, ADD, ADD_CHECK));
}

TEST_F(BoardPlacementDeathTest, MoveOfAManNotOnItsSquare) {
  ASSERT_TRUE(SetPosition(START));
  EXPECT_DEATH(MovePiece(WN, 28, 36), Report("move.h", 40, MOVE, MOVE_CHECK));
}

TEST_F(BoardPlacementDeathTest, MoveOntoAnOccupiedSquare) {
  ASSERT_TRUE(SetPosition(START));
  EXPECT_DEATH(MovePiece(WN, 6, 12), Report("move.h", 40, MOVE, MOVE_CHECK));
}

TEST_F(BoardPlacementDeathTest, RemoveOfAKing) {
  ASSERT_TRUE(SetPosition(START));
  EXPECT_DEATH(RemovePiece(WK, 4), Report("move.h", 64, REMOVE, REMOVE_CHECK));
}

TEST_F(BoardPlacementDeathTest, RemoveOfAManNotThere) {
  ASSERT_TRUE(SetPosition(START));
  EXPECT_DEATH(RemovePiece(WQ, 4), Report("move.h", 64, REMOVE, REMOVE_CHECK));
}

// Unmaking a move that was not made trips the move check of the unmake.
TEST_F(BoardPlacementDeathTest, UnmakeOfAMoveNotMade) {
  ASSERT_TRUE(SetPosition(START));
  Move g1f3 = MakeMoveWord(6, 21, 0, WN, NORMAL);
  EXPECT_DEATH(UnmakeMove(g1f3, 0), Report("move.h", 40, MOVE, MOVE_CHECK));
}

TEST_F(BoardPlacementDeathTest, AddPieceMovGivenAPawn) {
  ASSERT_TRUE(SetPosition(START));
  s_move list[MAX_MOVES];
  u64 none = 0;
  EXPECT_DEATH(AddPieceMov(list, ~0ULL, none, pos.bbd[WP] | pos.bbd[WN]),
               Report("gen.cpp", 345, nullptr, "(men & (bbd[WP] | bbd[BP]))==0"));
}

TEST_F(BoardPlacementDeathTest, AddPieceMovGivenAPinnedKing) {
  ASSERT_TRUE(SetPosition(START));
  s_move list[MAX_MOVES];
  u64 king = pos.bbd[WK];
  EXPECT_DEATH(AddPieceMov(list, ~0ULL, king, pos.bbd[WK]), Report("gen.cpp", 365, nullptr, "0"));
}

}  // namespace
