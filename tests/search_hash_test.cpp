// The transposition table: sizing, keys, the mate-score form, what a probe
// decides, and the bucket's replacement rule.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>

#include "board/keys.h"
#include "search_support.h"

namespace {

using namespace search_test;

const u64 KEY = 0x0123456789ABCDE0ULL;
const u64 OTHER = KEY + (1ULL << 40);  // same bucket, different position
const Move MOVE_A = 0x00100C4C;  // any word below bit 28 will do
const Move MOVE_B = 0x00500D55;

int StoredScore(const HashEntry &e) { return (int)((e.data >> 3) & 0x1FFFF) - 65536; }
int StoredDepth(const HashEntry &e) { return (int)((e.data >> 20) & 0xFFF); }
Move StoredMove(const HashEntry &e) { return (Move)((e.data >> 32) & 0x0FFFFFFF); }
bool Stale(const HashEntry &e) { return !EntryFresh(e); }

HashEntry &First() { return hash_table[KEY & hash_mask]; }
HashEntry &Second() { return hash_table[(KEY & hash_mask) + 1]; }

class HashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestEngine();
    ClearTables();
    saved_key = pos.hashkey;
  }
  void TearDown() override { pos.hashkey = saved_key; }
  void Store(u64 key, int ply, int depth, int bound, int score, Move move) {
    pos.hashkey = key;
    HashStore(ply, depth, bound, score, move);
  }
  // Probes with the key; returns whether it decided, with score and move.
  bool Probe(u64 key, int ply, int depth, int alpha, int beta, int &score, Move &move) {
    pos.hashkey = key;
    score = 12345;
    return HashProbe(ply, depth, alpha, beta, score, move);
  }
  u64 saved_key;
};

TEST(HashSize, LargestPowerOfTwoMegabytesNotAboveTheRequest) {
  InitTestEngine();
  struct { int requested, megabytes; unsigned entries; } cases[] = {
      {2, 2, 131072}, {3, 2, 131072}, {4, 4, 262144}, {5, 4, 262144}, {7, 4, 262144},
      {16, 16, 1048576}, {100, 64, 4194304},
  };
  for (auto c : cases) {
    FreeHash();
    EXPECT_EQ(InitHash(c.requested), c.megabytes) << c.requested;
    EXPECT_EQ(hash_entries, c.entries) << c.requested;
    EXPECT_EQ(hash_mask, c.entries - 2) << c.requested;
  }
  FreeHash();
  ASSERT_EQ(InitHash(4), 4);
}

TEST(HashSize, NoMemoryLeavesTheOneFallbackBucket) {
  InitTestEngine();
  FreeHash();
  // Leave the process no room for even the smallest table; large blocks
  // must come from fresh mappings, not from memory the heap already holds.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  malloc_trim(0);
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  long pages = 0;
  FILE *statm = fopen("/proc/self/statm", "r");
  ASSERT_NE(statm, nullptr);
  ASSERT_EQ(fscanf(statm, "%ld", &pages), 1);
  fclose(statm);
  rlimit tight = saved;
  tight.rlim_cur = (rlim_t)pages * 4096 + (1 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  int megabytes = InitHash(16);
  setrlimit(RLIMIT_AS, &saved);

  EXPECT_EQ(megabytes, 0);
  EXPECT_EQ(hash_table, fallback_bucket);
  EXPECT_EQ(hash_entries, 0u);
  EXPECT_EQ(hash_mask, 0u);
  // Every position shares the bucket; clearing and ageing pass it by.
  pos.hashkey = KEY;
  HashStore(0, 3, EXACT, 10, MOVE_A);
  pos.hashkey = ~KEY;
  HashStore(0, 2, EXACT, 20, MOVE_B);
  EXPECT_EQ(fallback_bucket[0].key, KEY);  // fresh and deeper: stays first
  EXPECT_EQ(fallback_bucket[1].key, ~KEY);
  AgeHash();
  ClearTables();
  EXPECT_EQ(fallback_bucket[0].key, KEY);
  EXPECT_FALSE(Stale(fallback_bucket[0]));
  FreeHash();  // leaves the static bucket alone
  fallback_bucket[0] = fallback_bucket[1] = HashEntry{0, 0};
  ASSERT_EQ(InitHash(4), 4);
}

TEST_F(HashTest, MateScoresAreStoredAsDistanceFromTheStoringNode) {
  int score;
  Move move;
  Store(KEY, 3, 2, EXACT, 30993, MOVE_A);
  EXPECT_EQ(StoredScore(First()), 30996);
  ASSERT_TRUE(Probe(KEY, 5, 0, -32767, 32767, score, move));
  EXPECT_EQ(score, 30991);

  Store(KEY, 3, 2, EXACT, -30995, MOVE_A);
  EXPECT_EQ(StoredScore(First()), -30998);
  ASSERT_TRUE(Probe(KEY, 5, 0, -32767, 32767, score, move));
  EXPECT_EQ(score, -30993);

  Store(KEY, 3, 2, EXACT, 29999, MOVE_A);  // not a mate score: as it is
  ASSERT_TRUE(Probe(KEY, 5, 0, -32767, 32767, score, move));
  EXPECT_EQ(score, 29999);
}

TEST_F(HashTest, ExactEntriesDecideWhateverTheWindow) {
  int score;
  Move move;
  Store(KEY, 2, 4, EXACT, 100, MOVE_A);
  search.pv_length[2] = 2;
  search.pv[2][2] = 0;
  EXPECT_TRUE(Probe(KEY, 2, 4, 200, 300, score, move));  // outside: returned as it is
  EXPECT_EQ(score, 100);
  EXPECT_EQ(search.pv_length[2], 2);
  EXPECT_TRUE(Probe(KEY, 2, 4, 50, 150, score, move));  // inside: a one-move line
  EXPECT_EQ(score, 100);
  EXPECT_EQ(move, MOVE_A);
  EXPECT_EQ(search.pv[2][2], MOVE_A);
  EXPECT_EQ(search.pv_length[2], 3);

  Store(OTHER, 2, 4, EXACT, 100, 0);
  search.pv_length[2] = 2;
  EXPECT_TRUE(Probe(OTHER, 2, 4, 50, 150, score, move));  // inside, no move: no line
  EXPECT_EQ(search.pv_length[2], 2);
}

TEST_F(HashTest, BoundsDecideOnlyOnTheirSideOfTheWindow) {
  struct {
    int bound, stored_depth, probe_depth, score, alpha, beta;
    bool decides;
  } cases[] = {
      {LOWER, 5, 5, 40, -10, 40, true},     // lower bound at beta
      {LOWER, 5, 5, 39, -10, 40, false},    // lower bound below beta
      {UPPER, 5, 5, -10, -10, 40, true},    // upper bound at alpha
      {UPPER, 5, 5, -9, -10, 40, false},    // upper bound above alpha
      {EXACT, 4, 5, 0, -10, 40, false},     // too shallow
      {LOWER, 0, 6, 30500, 0, 30000, true}, // a winning mate bound is trusted at any depth
      {EXACT, 0, 6, 30500, 0, 40, true},
      {UPPER, 0, 6, 30500, 30600, 30700, false},
      {LOWER, 0, 6, -30500, -30600, -30550, false},  // a losing one is not
  };
  for (auto c : cases) {
    ClearTables();
    Store(KEY, 4, c.stored_depth, c.bound, c.score, MOVE_B);
    int score;
    Move move = 0;
    EXPECT_EQ(Probe(KEY, 4, c.probe_depth, c.alpha, c.beta, score, move), c.decides)
        << "bound " << c.bound << " score " << c.score;
    if (c.decides) {
      EXPECT_EQ(score, c.score);
    }
    EXPECT_EQ(move, MOVE_B);  // the hash move comes back either way
  }
}

TEST_F(HashTest, AMissGivesNoMove) {
  int score;
  Move move = MOVE_A;
  Store(KEY, 1, 3, EXACT, 5, MOVE_A);
  EXPECT_FALSE(Probe(KEY ^ 2, 1, 0, -100, 100, score, move));  // other slot of no bucket
  EXPECT_EQ(move, 0u);
  EXPECT_FALSE(Probe(OTHER, 1, 0, -100, 100, score, move));
  EXPECT_EQ(move, 0u);
}

TEST_F(HashTest, AStoreForTheKeyInTheFirstSlotKeepsItsMoveWhenItHasNone) {
  Store(KEY, 1, 6, EXACT, 20, MOVE_A);
  Store(KEY, 1, 2, UPPER, -5, 0);
  EXPECT_EQ(StoredKey(KEY & hash_mask), KEY);
  EXPECT_EQ(StoredMove(First()), MOVE_A);
  EXPECT_EQ(StoredDepth(First()), 2);
  EXPECT_EQ(StoredScore(First()), -5);
  EXPECT_EQ(First().data & 3, (u64)UPPER);
}

TEST_F(HashTest, AFreshDeeperFirstSlotSendsTheStoreToTheSecond) {
  Store(OTHER, 1, 4, LOWER, 1, MOVE_B);  // second slot, below
  Store(KEY, 1, 9, EXACT, 7, MOVE_A);    // moves OTHER down into the second slot
  EXPECT_EQ(StoredKey((KEY & hash_mask) + 1), OTHER);
  Store(OTHER, 1, 3, UPPER, -2, 0);      // first is fresh and deeper
  EXPECT_EQ(StoredKey(KEY & hash_mask), KEY);
  EXPECT_EQ(StoredMove(First()), MOVE_A);
  EXPECT_EQ(StoredKey((KEY & hash_mask) + 1), OTHER);
  EXPECT_EQ(StoredMove(Second()), 0u);   // its old move is not kept
  EXPECT_EQ(StoredDepth(Second()), 3);
}

TEST_F(HashTest, AShallowerOrStaleFirstSlotMovesDown) {
  Store(OTHER, 1, 2, LOWER, 1, MOVE_B);
  Store(KEY, 1, 2, EXACT, 7, 0);  // depth 2 <= 2: OTHER goes to the second slot
  EXPECT_EQ(StoredKey(KEY & hash_mask), KEY);
  EXPECT_EQ(StoredKey((KEY & hash_mask) + 1), OTHER);
  EXPECT_EQ(StoredMove(Second()), MOVE_B);

  ClearTables();
  Store(KEY, 1, 9, EXACT, 7, MOVE_A);
  AgeHash();
  Store(OTHER, 1, 0, UPPER, 3, 0);  // stale first of depth 9 gives way
  EXPECT_EQ(StoredKey(KEY & hash_mask), OTHER);
  EXPECT_EQ(StoredDepth(First()), 0);
  EXPECT_FALSE(Stale(First()));
  EXPECT_EQ(StoredKey((KEY & hash_mask) + 1), KEY);
  EXPECT_EQ(StoredDepth(Second()), 9);
  EXPECT_EQ(StoredMove(Second()), MOVE_A);
  EXPECT_TRUE(Stale(Second()));
}

TEST_F(HashTest, AStoreWithoutMoveTakesTheMoveOfTheSameKeyInTheSecondSlot) {
  Store(KEY, 1, 1, EXACT, 5, MOVE_A);
  Store(OTHER, 1, 1, EXACT, 6, MOVE_B);  // KEY now second
  ASSERT_EQ(StoredKey((KEY & hash_mask) + 1), KEY);
  Store(KEY, 1, 1, UPPER, 4, 0);  // first (OTHER) is not deeper: replaced
  EXPECT_EQ(StoredKey(KEY & hash_mask), KEY);
  EXPECT_EQ(StoredMove(First()), MOVE_A);
  EXPECT_EQ(StoredKey((KEY & hash_mask) + 1), OTHER);
}

TEST_F(HashTest, AnyHitFreshensTheSlot) {
  Store(KEY, 1, 1, EXACT, 5, MOVE_A);
  AgeHash();
  ASSERT_TRUE(Stale(First()));
  int score;
  Move move;
  EXPECT_FALSE(Probe(KEY, 1, 8, -100, 100, score, move));  // too shallow to decide
  EXPECT_FALSE(Stale(First()));
  EXPECT_EQ(StoredScore(First()), 5);
}

TEST_F(HashTest, DepthsOutsideTheFieldAreClamped) {
  Store(KEY, 1, 5000, EXACT, 5, MOVE_A);
  EXPECT_EQ(StoredDepth(First()), 4095);
  EXPECT_EQ(StoredScore(First()), 5);
  EXPECT_EQ(StoredMove(First()), MOVE_A);
  EXPECT_EQ((First().data >> 60), 0u);
  ClearTables();
  Store(KEY, 1, -3, EXACT, 5, MOVE_A);
  EXPECT_EQ(StoredDepth(First()), 0);
}

TEST_F(HashTest, AgeingChangesOnlyFreshnessAndClearingEmptiesEverything) {
  Store(KEY, 1, 7, LOWER, -300, MOVE_B);
  u64 data = First().data;
  AgeHash();
  EXPECT_TRUE(Stale(First()));
  EXPECT_EQ(First().data, data);
  EXPECT_EQ(StoredKey(KEY & hash_mask), KEY);
  search.history[0][100] = 5;
  search.history[1][4095] = 6;
  search.ply_records[0].killer1 = search.ply_records[63].killer2 = MOVE_A;
  ClearTables();
  EXPECT_FALSE(EntryLive(First()));
  int score;
  Move move = MOVE_A;
  EXPECT_FALSE(Probe(KEY, 1, 0, -1000, 1000, score, move));
  EXPECT_EQ(move, 0u);
  EXPECT_EQ(search.history[0][100], 0u);
  EXPECT_EQ(search.history[1][4095], 0u);
  EXPECT_EQ(search.ply_records[0].killer1, 0u);
  EXPECT_EQ(search.ply_records[63].killer2, 0u);
}

// Clearing passes over no slot: it counts every one as empty, for any
// number of searches or clearings after it, and an emptied first slot
// gives way to any store as an empty one does.
TEST_F(HashTest, AClearedSlotStaysEmpty) {
  auto Empty = [] {
    for (unsigned i = 0; i < hash_entries; ++i)
      if (EntryLive(hash_table[i]) && (StoredKey(i) != (i & 0x1FFFEu) || hash_table[i].data)) return false;
    return true;
  };
  struct { int ageings, clearings; } cases[] = {{0, 0}, {1, 0}, {16385, 0}, {65536, 0}, {0, 65536}, {3, 40000}};
  for (auto c : cases) {
    ClearTables();
    Store(KEY, 1, 9, EXACT, 7, MOVE_A);
    Store(OTHER, 1, 2, EXACT, 7, MOVE_B);  // second slot
    ClearTables();
    for (int i = 0; i < c.ageings; ++i) AgeHash();
    for (int i = 0; i < c.clearings; ++i) ClearTables();
    EXPECT_TRUE(Empty()) << c.ageings << " " << c.clearings;
    int score;
    Move move;
    EXPECT_FALSE(Probe(KEY, 1, 0, -1000, 1000, score, move));
    Store(OTHER, 1, 0, UPPER, 3, 0);  // to the first slot, the second keeps no entry
    EXPECT_EQ(StoredKey(KEY & hash_mask), OTHER);
    EXPECT_EQ(StoredMove(First()), 0u);
    EXPECT_NE(StoredKey((KEY & hash_mask) + 1), KEY);
    EXPECT_NE(StoredKey((KEY & hash_mask) + 1), OTHER);
  }
}

// The generation counts modulo 65536: a slot left alone for that many
// searches, or for any number, must still be stale, never fresh again.
TEST_F(HashTest, ASlotLeftAloneForAnyNumberOfSearchesStaysStale) {
  for (int searches : {1, 65536, 65537}) {
    ClearTables();
    Store(KEY, 1, 9, EXACT, 7, MOVE_A);
    for (int i = 0; i < searches; ++i) AgeHash();
    EXPECT_TRUE(Stale(First())) << searches;
    Store(OTHER, 1, 0, UPPER, 3, 0);  // a stale first slot gives way
    EXPECT_EQ(StoredKey(KEY & hash_mask), OTHER) << searches;
    EXPECT_EQ(StoredKey((KEY & hash_mask) + 1), KEY) << searches;
  }
}

}  // namespace

namespace {

// Two threads that write one slot at once may leave the key word of one
// entry beside the data word of another: while the table is shared, such a
// slot matches neither position, and every whole entry still works as it
// does unshared.
TEST_F(HashTest, ASharedTableNeverUsesASlotMixedFromTwoWriters) {
  ShareTable(true);
  int score;
  Move move;
  Store(KEY, 0, 5, EXACT, 40, MOVE_A);
  EXPECT_TRUE(Probe(KEY, 0, 5, -100, 100, score, move));
  EXPECT_EQ(score, 40);
  EXPECT_EQ(move, MOVE_A);
  // Bits 1-16 are the generation, the rest the key: here checked by the data.
  EXPECT_EQ((First().key ^ First().data) & ~0x1FFFEULL, KEY & ~0x1FFFEULL);
  // The other writer's data word in the slot, beside the first one's key.
  HashEntry whole = First();
  Store(OTHER, 0, 7, LOWER, 300, MOVE_B);
  HashEntry other = First();
  First() = HashEntry{whole.key, other.data};
  Second() = HashEntry{0, 0};
  EXPECT_FALSE(Probe(KEY, 0, 1, -100, 100, score, move));
  EXPECT_EQ(move, 0u);
  EXPECT_FALSE(Probe(OTHER, 0, 1, -100, 100, score, move));
  EXPECT_EQ(move, 0u);
  ShareTable(false);
  // Unshared, the key word is the key as it always was.
  Store(KEY, 0, 5, EXACT, 40, MOVE_A);
  EXPECT_EQ(First().key & ~0x1FFFEULL, KEY & ~0x1FFFEULL);
}

}  // namespace
