// The alpha-beta search: draws, mates, the ply limit, what it stores, and
// a time-out inside the tree.
#include "driver/game.h"
#include "search/search.h"
#include "search_support.h"

namespace {

using namespace search_test;

const char *const MATE_IN_ONE = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";  // Rd8#
const char *const ONLY_MOVE = "7k/8/8/8/8/8/6q1/7K w - - 0 1";  // Kxg2, then bare kings

// The slot holding the current key, or null.
HashEntry *Entry() {
  unsigned int i = pos.hashkey & hash_mask;
  if (StoredKey(i) == pos.hashkey) return hash_table + i;
  return StoredKey(i + 1) == pos.hashkey ? hash_table + i + 1 : nullptr;
}
int EntryBound(const HashEntry *e) { return (int)(e->data & 3); }
int EntryDepth(const HashEntry *e) { return (int)((e->data >> 20) & 0xFFF); }
int EntryScore(const HashEntry *e) { return (int)((e->data >> 3) & 0x1FFFF) - 65536; }
Move EntryMove(const HashEntry *e) { return (Move)((e->data >> 32) & 0x0FFFFFFF); }

class SearchTest : public ::testing::Test {
 protected:
  void Node(const char *fen, int ply = 1) {
    ASSERT_TRUE(Position(fen));
    NodeAt(ply);
    search.nodes = 0;
  }
  // Plays the game-position move `text` at ply - 1 (2 or more) so that the
  // node at ply is the position after it; fifty_before sets the count
  // before the move.
  void After(const char *fen, const char *text, int ply, int fifty_before = 0) {
    Node(fen, ply - 1);
    played = Legal(text);
    ASSERT_NE(played, 0u);
    before = ply - 1;
    pos.fifty[before] = fifty_before;
    MakeMove(played, before);
    search.ply_records[ply - 1].list_end = move_stack;
    search.nodes = 0;
  }
  void TearDown() override {
    if (played) UnmakeMove(played, before);
    search.time_up = 0;
  }
  Move played = 0;
  int before = 0;
};

TEST_F(SearchTest, AtTheMaximumPlyReturnsBetaAndCountsOneNode) {
  Node(START, 64);
  EXPECT_EQ(Search(-3, 40, 5, 64), 40);
  EXPECT_EQ(search.nodes, 1u);
}

TEST_F(SearchTest, CheckmateScoresByPlyAndStalemateIsADraw) {
  After(MATE_IN_ONE, "d1d8", 3);
  EXPECT_EQ(Search(-32767, 32767, 2, 3), -30997);
  UnmakeMove(played, before);
  After("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "c1c7", 2);
  EXPECT_EQ(Search(-32767, 32767, 2, 2), 0);
}

TEST_F(SearchTest, InsufficientMaterialIsADrawBeforeAnySearch) {
  for (int f : {0, 3, 50, 99, 100, 120}) {
    Node("4k3/8/8/8/8/8/8/3NK3 w - - 0 1");
    pos.fifty[1] = f;
    EXPECT_EQ(Search(-100, 100, 3, 1), 0) << f;
    EXPECT_EQ(search.nodes, 1u) << f;
  }
  Node("4k3/8/8/8/8/8/8/2BNK3 w - - 0 1");  // bishop and knight can mate
  Search(-100, 100, 1, 1);
  EXPECT_GT(search.nodes, 1u);
}

TEST_F(SearchTest, AtAFiftyMoveCountOf100OnlyMateCounts) {
  Node("4k3/8/8/8/8/8/3q4/4K2R w K - 0 1");  // in check, with evasions
  pos.fifty[1] = 100;
  EXPECT_EQ(Search(-100, 100, 3, 1), 0);
  EXPECT_EQ(search.nodes, 1u);
  Node("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");  // not in check
  pos.fifty[1] = 100;
  EXPECT_EQ(Search(-100, 100, 3, 1), 0);
  EXPECT_EQ(search.nodes, 1u);
  // Mated by a rook move that brings the count to 100.
  After(MATE_IN_ONE, "d1d8", 2, 99);
  ASSERT_EQ(pos.fifty[2], 100);
  EXPECT_EQ(Search(-32767, 32767, 3, 2), -31000 + 2);
}

TEST_F(SearchTest, ARepetitionIsADraw) {
  // g1f3 g8f6 in the game, then f3g1 f6g8 on the line: the start position
  // again at ply 2, four plies after its game record.
  ASSERT_TRUE(Position(START));
  game_state = MakeGameMove(Legal("g1f3"));
  game_state = MakeGameMove(Legal("g8f6"));
  NodeAt(1);
  search.ply_records[0].key = pos.hashkey;
  Move back1 = Legal("f3g1");
  MakeMove(back1, 0);
  search.ply_records[1].key = pos.hashkey;
  Move back2 = 0;  // not a root move: generate it
  s_move list[MAX_MOVES];
  s_move *end = GenLegal(list, 1);
  for (s_move *m = list; m < end; ++m)
    if (std::string(MoveToText(m->move).text) == "f6g8") back2 = m->move;
  ASSERT_NE(back2, 0u);
  MakeMove(back2, 1);
  search.ply_records[1].list_end = move_stack;
  search.nodes = 0;
  EXPECT_EQ(pos.fifty[2], 4);
  EXPECT_EQ(Search(-100, 100, 4, 2), 0);
  EXPECT_EQ(search.nodes, 1u);
  UnmakeMove(back2, 1);
  UnmakeMove(back1, 0);
}

TEST_F(SearchTest, DepthZeroSearchesEveryMoveWithQuiesceAndStoresDepthZero) {
  Node(START);
  ClearTables();
  int score = Search(-32767, 32767, 0, 1);
  EXPECT_EQ(search.nodes, 21u);  // the node and one quiescence node per move
  HashEntry *e = Entry();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(EntryDepth(e), 0);
  EXPECT_EQ(EntryBound(e), EXACT);
  EXPECT_EQ(EntryScore(e), score);
  EXPECT_NE(EntryMove(e), 0u);
}

TEST_F(SearchTest, ScoreAtBetaCutsOffAndScoreAtAlphaChangesNothing) {
  Node(ONLY_MOVE);
  ClearTables();
  EXPECT_EQ(Search(-32767, 32767, 1, 1), 0);  // Kxg2 leaves bare kings
  Move kxg2 = Legal("h1g2");

  ClearTables();
  EXPECT_EQ(Search(-10, 0, 1, 1), 0);
  HashEntry *e = Entry();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(EntryBound(e), LOWER);
  EXPECT_EQ(EntryMove(e), kxg2);
  EXPECT_EQ(search.ply_records[1].killer1, 0u);  // a capture is no killer

  ClearTables();
  HashStore(1, 0, EXACT, 5, kxg2);  // too shallow to decide at depth 1
  EXPECT_EQ(Search(0, 10, 1, 1), 0);
  e = Entry();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(EntryBound(e), UPPER);
  EXPECT_EQ(EntryDepth(e), 1);
  EXPECT_EQ(EntryMove(e), kxg2);  // the older move is kept
}

TEST_F(SearchTest, AHashHitAnswersAtOnce) {
  Node(START);
  ClearTables();
  HashStore(1, 6, LOWER, 250, Legal("e2e4"));
  EXPECT_EQ(Search(-100, 200, 5, 1), 250);
  EXPECT_EQ(search.nodes, 1u);
}

TEST_F(SearchTest, QuietMovesThatCutOffBecomeKillersAndGainHistory) {
  // Black to move: every reply loses to something; at depth 2 the cut-offs
  // below fill killers and history of the plies they happen at.
  Node("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  ClearTables();
  Search(-32767, 32767, 2, 1);
  unsigned total = 0;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 4096; ++i) total += search.history[c][i];
  EXPECT_GT(total, 0u);
  EXPECT_NE(search.ply_records[2].killer1, 0u);
  EXPECT_FALSE(IsTactical(search.ply_records[2].killer1));
}

TEST_F(SearchTest, ATimeOutRestoresThePositionAndStoresNothing) {
  Node("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  ClearTables();
  u64 key = pos.hashkey;
  int mailbox[64];
  for (int s = 0; s < 64; ++s) mailbox[s] = pos.board[s];
  search.limits.budget_ms = -1;
  search.nodes = 1022;  // the node is the 1023rd, its first child reads the clock
  EXPECT_EQ(Search(-32767, 32767, 3, 1), 0);
  EXPECT_EQ(search.time_up, 1);
  EXPECT_EQ(pos.hashkey, key);
  for (int s = 0; s < 64; ++s) EXPECT_EQ(pos.board[s], mailbox[s]);
  for (unsigned i = 0; i < hash_entries; ++i) ASSERT_FALSE(EntryLive(hash_table[i]) && hash_table[i].data) << i;
}

}  // namespace
