// Move ordering: the scores, the five-pass partial sort, killers, history
// and their ageing, the principal variation and the root list's front.
#include <cstring>
#include <random>
#include <vector>

#include "eval/eval.h"
#include "search_support.h"

namespace {

using namespace search_test;

// A quiet white knight move with its own history slot.
Move Quiet(int i) { return MakeMoveWord(i % 64, (i * 7 + 3) % 64, 0, WN, NORMAL); }

// The sort as the engine's documentation gives it: bubble passes from the
// back towards a boundary that moves on by one per pass, at most five,
// stopping after a pass without a swap.
void ReferenceSort(std::vector<s_move> &list) {
  int n = (int)list.size();
  for (int pass = 0; pass < 5 && pass < n - 1; ++pass) {
    bool swapped = false;
    for (int j = n - 1; j > pass; --j) {
      if (list[j].score > list[j - 1].score) {
        std::swap(list[j], list[j - 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// Orders quiet moves whose history counters hold the given scores; returns
// the scores in the resulting order.
std::vector<int> OrderByHistory(const std::vector<int> &scores) {
  ClearTables();
  pos.side = WHITE;
  s_move list[64];
  for (size_t i = 0; i < scores.size(); ++i) {
    list[i].move = Quiet((int)i);
    search.history[0][list[i].move & 4095] = (unsigned)scores[i];
  }
  OrderMoves(list, list + scores.size(), 5, 0);
  std::vector<int> out;
  for (size_t i = 0; i < scores.size(); ++i) out.push_back(list[i].score);
  return out;
}

class OrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestEngine();
    ClearTables();
  }
};

TEST_F(OrderTest, FivePassesSortTheFirstFiveAndLeaveTheRestPartlyOrdered) {
  struct { std::vector<int> in, out; } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 1, 2}},
      {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
      {{3, 1, 2}, {3, 2, 1}},
      {{5}, {5}},
      {{0, 9, 0, 8, 0, 7, 0, 6, 0, 5, 0, 4}, {9, 8, 7, 6, 5, 0, 4, 0, 0, 0, 0, 0}},
  };
  for (auto &c : cases) EXPECT_EQ(OrderByHistory(c.in), c.out);
}

TEST_F(OrderTest, EqualScoresKeepTheirListOrder) {
  ClearTables();
  s_move list[12];
  for (int i = 0; i < 12; ++i) list[i].move = Quiet(i);
  search.history[0][Quiet(7) & 4095] = 3;
  OrderMoves(list, list + 12, 1, 0);
  EXPECT_EQ(list[0].move, Quiet(7));
  for (int i = 1, j = 0; i < 12; ++i, ++j) {
    if (j == 7) ++j;
    EXPECT_EQ(list[i].move, Quiet(j)) << i;
  }
}

TEST_F(OrderTest, MatchesTheBubblePassesOnRandomLists) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 20000; ++trial) {
    int n = (int)(random() % 60);
    int range = 1 + (int)(random() % 12);
    std::vector<s_move> list(n);
    std::vector<int> scores(n);
    for (int i = 0; i < n; ++i) scores[i] = (int)(random() % range);
    for (int i = 0; i < n; ++i) list[i] = {Quiet(i), scores[i]};
    ReferenceSort(list);
    std::memset(search.history, 0, sizeof search.history);
    s_move engine[64];
    for (int i = 0; i < n; ++i) {
      engine[i].move = Quiet(i);
      search.history[0][engine[i].move & 4095] = (unsigned)scores[i];
    }
    OrderMoves(engine, engine + n, 2, 0);
    for (int i = 0; i < n; ++i) ASSERT_EQ(engine[i].move, list[i].move) << "trial " << trial << " entry " << i;
  }
}

TEST_F(OrderTest, ScoresOfHashMoveCapturesKillersAndHistory) {
  // White: Qd1 can take the pawn on d7 (defended by the king), Nc3 can take
  // the undefended pawn on b5.
  ASSERT_TRUE(Position("4k3/3p4/8/1p6/8/2N5/8/3QK3 w - - 0 1"));
  Move qxd7 = Legal("d1d7"), nxb5 = Legal("c3b5"), ne4 = Legal("c3e4"), nd5 = Legal("c3d5"),
       qd3 = Legal("d1d3"), kf2 = Legal("e1f2");
  ASSERT_TRUE(qxd7 && nxb5 && ne4 && nd5 && qd3 && kf2);
  search.ply_records[3].killer1 = ne4;
  search.ply_records[3].killer2 = nd5;
  search.history[0][qd3 & 4095] = 2701;
  search.history[0][kf2 & 4095] = 81;
  s_move list[6] = {{qxd7, 0}, {nxb5, 0}, {ne4, 0}, {nd5, 0}, {qd3, 0}, {kf2, 0}};
  OrderMoves(list, list + 6, 3, nxb5);
  Move order[6] = {qd3, nxb5, kf2, ne4, nd5, qxd7};
  int scores[6] = {2701, 2700, 81, 80, 70, -800};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(list[i].move, order[i]) << i;
    EXPECT_EQ(list[i].score, scores[i]) << i;
  }
  // The hash move's score is 2700 whatever kind of move it is; killers are
  // for quiet moves only.
  search.ply_records[3].killer1 = qxd7;
  s_move again[2] = {{qxd7, 0}, {nxb5, 0}};
  OrderMoves(again, again + 2, 3, qxd7);
  EXPECT_EQ(again[0].score, 2700);
  EXPECT_EQ(again[1].score, 100);
  OrderMoves(again, again + 2, 3, 0);
  EXPECT_EQ(again[0].move, nxb5);
  EXPECT_EQ(again[1].score, -800);
}

TEST_F(OrderTest, ALosingCaptureListedFirstSinksByOnePlacePerPass) {
  ASSERT_TRUE(Position("4k3/3p4/8/8/8/8/8/3QK3 w - - 0 1"));
  Move qxd7 = Legal("d1d7");
  ASSERT_TRUE(qxd7);
  s_move list[11];
  list[0].move = qxd7;
  for (int i = 1; i < 11; ++i) list[i].move = Quiet(i);
  OrderMoves(list, list + 11, 1, 0);
  EXPECT_EQ(list[5].move, qxd7);
  EXPECT_EQ(list[5].score, -800);
}

TEST_F(OrderTest, HistoryAndKillersLearnFromQuietMovesOnly) {
  pos.side = BLACK;
  Move a = Quiet(1), b = Quiet(2), c = Quiet(3);
  Move capture = MakeMoveWord(10, 20, WN, BB, NORMAL);
  Move promotion = MakeMoveWord(12, 4, 0, BP, PROMOTION, 7);
  UpdateHistory(a, 4, 3);
  EXPECT_EQ(search.history[1][a & 4095], 9u);
  EXPECT_EQ(search.history[0][a & 4095], 0u);
  EXPECT_EQ(search.ply_records[4].killer1, a);
  UpdateHistory(capture, 4, 5);
  UpdateHistory(promotion, 4, 5);
  EXPECT_EQ(search.history[1][capture & 4095], 0u);
  EXPECT_EQ(search.history[1][promotion & 4095], 0u);
  EXPECT_EQ(search.ply_records[4].killer1, a);
  EXPECT_EQ(search.ply_records[4].killer2, 0u);

  UpdateHistory(b, 4, 0);  // depth 0 adds nothing but still sets the killer
  EXPECT_EQ(search.history[1][b & 4095], 0u);
  EXPECT_EQ(search.ply_records[4].killer1, b);
  EXPECT_EQ(search.ply_records[4].killer2, a);
  UpdateHistory(b, 4, 1);  // already killer1: the killers stay
  EXPECT_EQ(search.ply_records[4].killer1, b);
  EXPECT_EQ(search.ply_records[4].killer2, a);
  UpdateHistory(a, 4, 1);  // killer2 comes first again
  EXPECT_EQ(search.ply_records[4].killer1, a);
  EXPECT_EQ(search.ply_records[4].killer2, b);
  UpdateHistory(c, 4, 1);
  EXPECT_EQ(search.ply_records[4].killer1, c);
  EXPECT_EQ(search.ply_records[4].killer2, a);
  EXPECT_EQ(search.ply_records[5].killer1, 0u);
}

TEST_F(OrderTest, AgeingDividesTheCountersBy256AndTheKillersAreForgottenApart) {
  search.history[0][17] = 1000;
  search.history[1][4000] = 255;
  search.history[1][1] = 0xFFFFFFFFu;
  search.ply_records[0].killer1 = search.ply_records[63].killer2 = Quiet(5);
  AgeHistory();
  EXPECT_EQ(search.history[0][17], 3u);
  EXPECT_EQ(search.history[1][4000], 0u);
  EXPECT_EQ(search.history[1][1], 0x00FFFFFFu);
  EXPECT_EQ(search.ply_records[0].killer1, Quiet(5));
  ClearKillers();
  EXPECT_EQ(search.ply_records[0].killer1, 0u);
  EXPECT_EQ(search.ply_records[63].killer2, 0u);
}

TEST_F(OrderTest, PrincipalVariationTakesTheLineFromThePlyBelow) {
  search.pv_length[6] = 6;
  UpdatePV(5, Quiet(1));
  EXPECT_EQ(search.pv_length[5], 6);
  EXPECT_EQ(search.pv[5][5], Quiet(1));

  search.pv[3][3] = Quiet(2);
  search.pv[3][4] = Quiet(3);
  search.pv[3][5] = Quiet(4);
  search.pv_length[3] = 6;
  UpdatePV(2, Quiet(9));
  EXPECT_EQ(search.pv_length[2], 6);
  EXPECT_EQ(search.pv[2][2], Quiet(9));
  EXPECT_EQ(search.pv[2][3], Quiet(2));
  EXPECT_EQ(search.pv[2][4], Quiet(3));
  EXPECT_EQ(search.pv[2][5], Quiet(4));

  search.pv_length[64] = 64;  // the deepest line: ply 63 with nothing below
  UpdatePV(63, Quiet(8));
  EXPECT_EQ(search.pv_length[63], 64);
  EXPECT_EQ(search.pv[63][63], Quiet(8));
}

TEST_F(OrderTest, MoveToFrontShiftsTheEntriesBeforeIt) {
  s_move list[5];
  for (int i = 0; i < 5; ++i) list[i] = {Quiet(i), i * 10};
  MoveToFront(list, list + 3);
  int expected[5] = {3, 0, 1, 2, 4};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list[i].move, Quiet(expected[i])) << i;
    EXPECT_EQ(list[i].score, expected[i] * 10) << i;
  }
  MoveToFront(list, list);
  EXPECT_EQ(list[0].move, Quiet(3));
}

}  // namespace
