// The game record: status after each move, the history limit and take-back.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "board/board.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "eval/eval.h"
#include "board_test_util.h"
#include "support.h"

namespace {

class DriverGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestEngine();
    // A fatal failure in SetUp makes gtest skip the test body, so no test plays on from a position
    // that was not set up.
    ASSERT_TRUE(SetFen(START_FEN));
  }
};

// Plays the blank-separated moves; the status after the last one.
int Play(const std::string &moves) {
  std::istringstream words(moves);
  std::string word;
  int status = IN_PROGRESS;
  while (words >> word) {
    Move m = TextToMove(word.c_str());
    EXPECT_NE(m, 0u) << word << " is not legal";
    // ASSERT_NE works only in functions returning void, so the helper records the failure with
    // EXPECT_NE and leaves by hand before a null move can be played.
    if (m == 0) return -100;
    status = MakeGameMove(m);
  }
  return status;
}

// Only the status of the last move is compared; what the earlier moves of a row return is
// overwritten in Play.
struct Ending {
  const char *fen;
  const char *moves;
  int status;
};

// The rows also fix which status wins when two apply: a mate on the hundredth ply comes before the
// fifty-move rule, and the fifty-move rule before dead material, as the last row shows with a lone
// bishop and a count going from 99 to 100. For repetition the set-up position counts as the first
// occurrence, so two knight round trips, eight plies, make the third.
const Ending ENDINGS[] = {
    {START_FEN, "f2f3 e7e5 g2g4 d8h4", WHITE_MATED},
    {START_FEN, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", BLACK_MATED},
    {"k7/8/8/2Q5/8/8/8/7K w - - 0 1", "c5b6", STALEMATE},
    {START_FEN, "g1f3 g8f6 f3g1 f6g8", IN_PROGRESS},
    {START_FEN, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", REPETITION},
    // Any way back counts; the second occurrence of a position does not.
    {START_FEN, "g1f3 g8f6 f3g1 f6g8 b1c3 b8c6 c3b1 c6b8", REPETITION},
    {START_FEN, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", IN_PROGRESS},
    {"k7/8/8/8/8/8/1R6/7K w - - 98 80", "h1g1", IN_PROGRESS},
    {"k7/8/8/8/8/8/1R6/7K w - - 99 80", "h1g1", FIFTY_MOVES},
    // A mate on the hundredth ply is a mate.
    {"k7/8/1K6/8/8/8/8/7R w - - 99 80", "h1h8", BLACK_MATED},
    // Dead positions by material.
    {"k7/8/8/8/8/8/6p1/7K w - - 0 1", "h1g2", NO_MATERIAL},
    {"k7/8/8/8/8/8/8/5B1K w - - 0 1", "h1h2", NO_MATERIAL},
    {"k7/8/8/8/8/8/8/5N1K w - - 0 1", "h1h2", NO_MATERIAL},
    {"k7/8/8/8/8/8/6r1/5N1K w - - 0 1", "h1g2", NO_MATERIAL},
    {"k1b5/8/8/8/8/8/8/5B1K w - - 0 1", "h1h2", NO_MATERIAL},
    {"k1b5/8/8/8/8/3B4/8/5B1K w - - 0 1", "h1h2", NO_MATERIAL},
    {"k1b5/8/4b3/8/8/3B4/8/5B1K w - - 0 1", "h1h2", NO_MATERIAL},
    // Endings in which a mate can still arise play on.
    {"k7/8/8/8/8/8/8/4NN1K w - - 0 1", "h1h2", IN_PROGRESS},
    {"kn6/8/8/8/8/8/8/5N1K w - - 0 1", "h1h2", IN_PROGRESS},
    {"kn6/8/8/8/8/8/8/5B1K w - - 0 1", "h1h2", IN_PROGRESS},
    {"kb6/8/8/8/8/8/8/5B1K w - - 0 1", "h1g1", IN_PROGRESS},
    {"k7/8/8/8/8/8/8/4NB1K w - - 0 1", "h1h2", IN_PROGRESS},
    {"k7/8/8/8/8/8/8/4BB1K w - - 0 1", "h1h2", IN_PROGRESS},
    {"k1b5/8/8/8/8/8/8/4BB1K w - - 0 1", "h1h2", IN_PROGRESS},
    {"k7/8/8/8/8/8/8/5B1K w - - 99 80", "h1h2", FIFTY_MOVES},
};

TEST_F(DriverGameTest, StatusAfterTheMove) {
  for (const Ending &c : ENDINGS) {
    SCOPED_TRACE(std::string(c.fen) + " / " + c.moves);
    // Setting up the position also restarts the game record, so a repetition is counted within one
    // row only.
    ASSERT_TRUE(SetFen(c.fen));
    EXPECT_EQ(Play(c.moves), c.status);
  }
}

// The search's material test and the game status disagree on purpose here, so one cannot replace
// the other. Two knights against a bare king play on in ENDINGS but are no mating material below;
// two bishops on squares of one colour are NO_MATERIAL there but mating material here.
TEST_F(DriverGameTest, MatingMaterialOfTheSearchKeepsItsOwnRule) {
  ASSERT_TRUE(SetFen("k7/8/8/8/8/8/8/4NN1K w - - 0 1"));
  EXPECT_FALSE(HasMatingMaterial(WHITE));
  EXPECT_FALSE(HasMatingMaterial(BLACK));
  ASSERT_TRUE(SetFen("k1b5/8/8/8/8/3B4/8/5B1K w - - 0 1"));
  EXPECT_TRUE(HasMatingMaterial(WHITE));
  ASSERT_TRUE(SetFen("kn6/8/8/8/8/8/8/4NB1K w - - 0 1"));
  EXPECT_TRUE(HasMatingMaterial(WHITE));
  EXPECT_FALSE(HasMatingMaterial(BLACK));
}

// Kings walking their home ranks, the pawns of one file pushed between the
// walks: every position new, never fifty quiet plies. 32 plies a round.
std::vector<std::string> LongGame(int rounds) {
  const char *files = "abcdefgh";
  std::vector<std::string> white_walk, black_walk;
  // The walk covers 16 squares, a1 to h1 and then h2 back to a2, each next to the one before, so
  // it has 15 king steps. Black's walk is the same on ranks 8 and 7.
  for (int f = 0; f < 8; ++f) white_walk.push_back(std::string(1, files[f]) + "1");
  for (int f = 7; f >= 0; --f) white_walk.push_back(std::string(1, files[f]) + "2");
  for (const std::string &sq : white_walk) black_walk.push_back(std::string(1, sq[0]) + (sq[1] == '1' ? "8" : "7"));
  std::vector<std::string> moves;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 15; ++i) {
      // Even rounds walk the path forwards and odd rounds backwards, so each round starts where
      // the last one ended: round 0 ends on a2 and a7, and round 1 begins with a2b2 and a7b7.
      int from = round % 2 == 0 ? i : 15 - i, to = round % 2 == 0 ? i + 1 : 14 - i;
      moves.push_back(white_walk[from] + white_walk[to]);
      moves.push_back(black_walk[from] + black_walk[to]);
    }
    std::string file(1, files[round]);
    // The two pushes reset the fifty-move count after 30 king plies and cannot be undone, so no
    // position of an earlier round can come back. Each round uses up one file, which limits rounds
    // to 8.
    moves.push_back(file + "3" + file + "4");
    moves.push_back(file + "6" + file + "5");
  }
  return moves;
}

const char LONG_GAME_FEN[] = "k7/8/pppppppp/8/8/PPPPPPPP/8/K7 w - - 0 1";

TEST_F(DriverGameTest, HistoryDropsTwentyRecordsAtTwoHundred) {
  ASSERT_TRUE(SetFen(LONG_GAME_FEN));
  // Seven rounds give 7 * 32 = 224 plies, enough for the 200 played here.
  std::vector<std::string> moves = LongGame(7);
  // keys[n] is the key after n moves, with keys[0] the set-up position.
  std::vector<u64> keys{pos.hashkey};
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(MakeGameMove(TextToMove(moves[i].c_str())), IN_PROGRESS) << moves[i];
    keys.push_back(pos.hashkey);
    // The index counts the moves on record. It reaches 199 after move 199; move 200 would make it
    // 200, but twenty records go and it stands at 180.
    ASSERT_EQ(game_line.index, i < 199 ? i + 1 : 180);
  }
  // The records kept are those of game positions 20 to 200.
  for (int i = 0; i <= 180; ++i) ASSERT_EQ(game_line.records[i].key, keys[i + 20]) << i;
  // Record 0 now holds position 20, so 180 take-backs reach it and one more is refused: the
  // dropped moves cannot be taken back.
  for (int i = 0; i < 180; ++i) ASSERT_TRUE(TakeBack()) << i;
  EXPECT_FALSE(TakeBack());
  EXPECT_EQ(pos.hashkey, keys[20]);
  // Play goes on from there as from any other position.
  EXPECT_EQ(MakeGameMove(TextToMove(moves[20].c_str())), IN_PROGRESS);
  EXPECT_EQ(pos.hashkey, keys[21]);
}

TEST_F(DriverGameTest, BelowTheLimitEveryMoveTakesBack) {
  ASSERT_TRUE(SetFen(LONG_GAME_FEN));
  const u64 start_key = pos.hashkey;
  std::vector<std::string> moves = LongGame(7);
  // 199 moves are the most that fit before records are dropped, so here the take-backs reach the
  // set-up position itself.
  for (int i = 0; i < 199; ++i) ASSERT_EQ(MakeGameMove(TextToMove(moves[i].c_str())), IN_PROGRESS);
  EXPECT_EQ(game_line.index, 199);
  for (int i = 0; i < 199; ++i) ASSERT_TRUE(TakeBack());
  EXPECT_FALSE(TakeBack());
  EXPECT_EQ(pos.hashkey, start_key);
}

// The board state with the game position's slots and its legal moves.
struct GameSnapshot {
  Board state;
  std::vector<Move> moves;

  static GameSnapshot Take() {
    GameSnapshot s{pos, {}};
    // The moves are copied in list order, and Difference compares them as vectors, so a take-back
    // that rebuilds the same moves in another order counts as a difference.
    for (int i = 0; i < root_list.count; ++i) s.moves.push_back(root_list.moves[i].move);
    return s;
  }
};

// The first field in which two game positions differ, or "".
std::string Difference(const GameSnapshot &a, const GameSnapshot &b) {
  std::string field = FirstDifference(a.state, b.state, 1);
  if (field.empty() && a.moves != b.moves) field = "root_list.moves";
  return field;
}

TEST_F(DriverGameTest, TakeBackRestoresEveryField) {
  const char *positions[] = {
      START_FEN,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 0 1",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6 37 1",
  };
  for (const char *fen : positions) {
    SCOPED_TRACE(fen);
    ASSERT_TRUE(SetFen(fen));
    const GameSnapshot before = GameSnapshot::Take();
    // The loop runs over the copied moves because MakeGameMove replaces root_list with the replies
    // of the other side.
    for (Move m : before.moves) {
      SCOPED_TRACE(MoveToText(m).text);
      MakeGameMove(m);
      EXPECT_EQ(game_line.index, 1);
      EXPECT_EQ(game_line.records[1].key, pos.hashkey);
      ASSERT_TRUE(TakeBack());
      EXPECT_EQ(game_line.index, 0);
      EXPECT_EQ(Difference(GameSnapshot::Take(), before), "");
    }
    EXPECT_FALSE(TakeBack());
  }
}

TEST_F(DriverGameTest, TakeBackAcrossSeveralMoves) {
  const GameSnapshot start = GameSnapshot::Take();
  // Thirteen plies, matching the take-backs below, with captures, a check, a king move that gives
  // up castling rights and a capturing promotion among them.
  Play("e2e4 d7d5 e4d5 g8f6 f1b5 c7c6 d5c6 d8d2 b1d2 e8d8 c6b7 h7h6 b7a8q");
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(TakeBack());
  EXPECT_FALSE(TakeBack());
  EXPECT_EQ(Difference(GameSnapshot::Take(), start), "");
}

}  // namespace
