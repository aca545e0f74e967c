// The quiescence search: stand pat, the capture filter and its order,
// evasions, mates, the ply limit and the clock.
#include "eval/eval.h"
#include "search/quiesce.h"
#include "search_support.h"

namespace {

using namespace search_test;

class QuiesceTest : public ::testing::Test {
 protected:
  // Sets up fen as a quiescence node at ply 1.
  void Node(const char *fen) {
    ASSERT_TRUE(Position(fen));
    NodeAt(1);
    search.nodes = 0;
  }
  std::string ListAtPly1() {
    std::string text;
    for (s_move *m = move_stack; m < search.ply_records[1].list_end; ++m) text += std::string(text.empty() ? "" : " ") + MoveToText(m->move).text;
    return text;
  }
};

TEST_F(QuiesceTest, AtTheMaximumPlyReturnsBetaAndCountsOneNode) {
  Node(START);
  NodeAt(64);
  search.nodes = 0;
  EXPECT_EQ(Quiesce(-50, 77, 64), 77);
  EXPECT_EQ(search.nodes, 1u);
  EXPECT_EQ(search.pv_length[64], 64);
}

TEST_F(QuiesceTest, WithoutCapturesTheStaticScoreEvenBelowAlpha) {
  Node("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  int s = Evaluate();
  EXPECT_EQ(Quiesce(s + 100, s + 200, 1), s);
  EXPECT_EQ(search.nodes, 1u);
}

TEST_F(QuiesceTest, OnlyLosingCapturesGiveAlphaOrTheStaticScore) {
  // The knight can only take a pawn defended by another pawn.
  Node("4k3/8/3p4/4p3/8/5N2/8/4K3 w - - 0 1");
  int s = Evaluate();
  EXPECT_EQ(Quiesce(s - 50, s + 50, 1), s);   // raised to the static score
  EXPECT_EQ(Quiesce(s + 10, s + 50, 1), s + 10);  // alpha above it
  EXPECT_EQ(search.nodes, 2u);
  EXPECT_EQ(search.ply_records[1].list_end, move_stack);
}

TEST_F(QuiesceTest, StandPatAtBetaComesBeforeTheCheckTest) {
  // White is in check by the queen but a queen up; no evasion is generated.
  Node("4k3/8/8/8/8/8/3q4/3QK2Q w - - 0 1");
  int s = Evaluate();
  search.ply_records[1].list_end = nullptr;
  EXPECT_EQ(Quiesce(-1000, s, 1), s);
  EXPECT_EQ(search.ply_records[1].list_end, nullptr);
  EXPECT_EQ(search.nodes, 1u);
}

TEST_F(QuiesceTest, ACheckmatedSideScoresMateAtItsPly) {
  // After Rd8 the black king is mated; search the reply node at ply 2.
  Node("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  pos.castle[1] = pos.castle[0];
  pos.ep[1] = pos.ep[0];
  pos.fifty[1] = pos.fifty[0];
  search.ply_records[1].list_end = move_stack;
  Move mate = Legal("d1d8");
  MakeMove(mate, 1);
  EXPECT_EQ(Quiesce(-32767, 32767, 2), -31000 + 2);
  UnmakeMove(mate, 1);
}

TEST_F(QuiesceTest, InCheckEvasionsPassTheSameFilter) {
  // The rook on a1 checks along the first rank. The knight can take it or
  // block on c1, where the rook takes it: the block is dropped, the capture
  // comes first, the king's step to d2 stays.
  Node("4k3/8/8/8/8/1N6/4PPP1/r3K1NB w - - 0 1");
  int s = Evaluate();
  Quiesce(s - 1, s + 2000, 1);
  EXPECT_EQ(ListAtPly1(), "b3a1 e1d2");
  // The king boxed in and the one block attacked: alpha comes back.
  Node("4k3/8/8/8/8/4N3/3PPP2/r3K3 w - - 0 1");
  s = Evaluate();
  EXPECT_EQ(Quiesce(s + 100, s + 2000, 1), s + 100);
  EXPECT_EQ(ListAtPly1(), "");
  EXPECT_EQ(Quiesce(s - 300, s + 2000, 1), s);  // alpha raised by standing pat
}

TEST_F(QuiesceTest, PromotionPushesAreSearchedOnlyWhenTheSquareIsSafe) {
  Node("6k1/1P6/8/8/8/8/8/4K3 w - - 0 1");
  Quiesce(-32767, 32767, 1);
  EXPECT_EQ(ListAtPly1(), "b7b8q");
  Node("r5k1/1P6/8/8/8/8/8/4K3 w - - 0 1");
  Quiesce(-32767, 32767, 1);
  EXPECT_EQ(ListAtPly1(), "b7a8q");  // b8 is covered by the rook; taking it is not
}

TEST_F(QuiesceTest, TheFilterBringsTheBestGainFirstAndLeavesTheRest) {
  // Only CaptureGain matters: hand-made words onto squares Black does not
  // attack, with gains 300, 0, 800, 500.
  Node("7k/8/8/8/8/8/8/K7 w - - 0 1");
  Move n_takes_n = MakeMoveWord(17, 34, BN, WN, NORMAL);
  Move quiet = MakeMoveWord(17, 27, 0, WN, NORMAL);
  Move promotion = MakeMoveWord(52, 60, 0, WP, PROMOTION, 7);
  Move p_takes_r = MakeMoveWord(12, 21, BR, WP, NORMAL);
  s_move list[4] = {{n_takes_n, 1}, {quiet, 2}, {promotion, 3}, {p_takes_r, 4}};
  ASSERT_EQ(FilterCaptures(list, list + 4), list + 4);
  Move expected[4] = {promotion, n_takes_n, quiet, p_takes_r};
  int scores[4] = {3, 1, 2, 4};  // the score field travels with its move
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].move, expected[i]) << i;
    EXPECT_EQ(list[i].score, scores[i]) << i;
  }
}

TEST_F(QuiesceTest, ALosingMoveGivesItsSlotToTheLastEntry) {
  Node("7k/8/8/8/8/8/8/K7 w - - 0 1");
  Move loser = MakeMoveWord(40, 54, BP, WQ, NORMAL);  // next to the black king: -800
  Move quiet = MakeMoveWord(17, 27, 0, WN, NORMAL);
  Move n_takes_n = MakeMoveWord(17, 34, BN, WN, NORMAL);
  Move p_takes_r = MakeMoveWord(12, 21, BR, WP, NORMAL);
  s_move list[4] = {{loser, 0}, {quiet, 0}, {n_takes_n, 0}, {p_takes_r, 0}};
  ASSERT_EQ(FilterCaptures(list, list + 4), list + 3);
  // p_takes_r fills slot 0 and is examined there; n_takes_n stays behind it.
  Move expected[3] = {p_takes_r, quiet, n_takes_n};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i].move, expected[i]) << i;
  s_move last[2] = {{quiet, 0}, {loser, 0}};
  EXPECT_EQ(FilterCaptures(last, last + 2), last + 1);
  s_move none[1] = {{loser, 0}};
  EXPECT_EQ(FilterCaptures(none, none + 1), none);
}

TEST_F(QuiesceTest, GainsOfEqualValueKeepTheFirstInFront) {
  Node("7k/8/8/8/8/8/8/K7 w - - 0 1");
  Move a = MakeMoveWord(17, 34, BN, WN, NORMAL);
  Move b = MakeMoveWord(18, 35, BB, WN, NORMAL);
  Move c = MakeMoveWord(19, 36, BR, WN, NORMAL);
  Move d = MakeMoveWord(20, 37, BN, WN, NORMAL);
  s_move list[4] = {{a, 0}, {b, 0}, {c, 0}, {d, 0}};
  FilterCaptures(list, list + 4);
  Move expected[4] = {c, a, b, d};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i].move, expected[i]) << i;
}

TEST_F(QuiesceTest, PinnedMenCaptureOnlyAlongTheirPin) {
  // The knight on e3 is pinned by the rook on e8 and could take on d5; the
  // bishop on c3 is pinned by the bishop on a5 and can take it.
  Node("4r1k1/8/8/b2n4/8/2B1N3/8/4K3 w - - 0 1");
  Quiesce(-32767, 32767, 1);
  EXPECT_EQ(ListAtPly1(), "c3a5");
}

TEST_F(QuiesceTest, TheClockIsReadAtEveryThousandTwentyFourthNode) {
  Node("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  search.limits.budget_ms = -1;  // any reading finds the time spent
  search.nodes = 1022;
  Quiesce(-32767, 32767, 1);
  EXPECT_EQ(search.nodes, 1023u);
  EXPECT_EQ(search.time_up, 0);
  int s = Evaluate();
  EXPECT_NE(s, 0);
  EXPECT_EQ(Quiesce(-32767, 32767, 1), 0);
  EXPECT_EQ(search.nodes, 1024u);
  EXPECT_EQ(search.time_up, 1);
  search.time_up = 0;
}

TEST_F(QuiesceTest, ATimeOutInsideRestoresThePositionAndAnswersZero) {
  Node("r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq - 0 3");
  u64 key = pos.hashkey;
  search.limits.budget_ms = -1;
  search.nodes = 1022;  // the first child reads the clock
  EXPECT_EQ(Quiesce(-32767, 32767, 1), 0);
  EXPECT_EQ(search.time_up, 1);
  EXPECT_EQ(pos.hashkey, key);
  EXPECT_EQ(pos.side, BLACK);
  search.time_up = 0;
}

}  // namespace
