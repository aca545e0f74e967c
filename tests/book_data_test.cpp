// The compiled-in book: its layout, its counts, and that every entry is a
// position the engine reaches from the start by legal book moves.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book/book.h"
#include "book_table.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "support.h"

namespace {

class BookDataTest : public ::testing::Test {
 protected:
  void SetUp() override { InitTestEngine(); }
};

TEST_F(BookDataTest, HeaderHoldsTheCountAndTheMinimum) {
  EXPECT_EQ(book.entry_count, 923);
  EXPECT_EQ(book.minimum_men, 25);
  EXPECT_EQ(book_table_size, 924u * BOOK_RECORD_SIZE);
  EXPECT_EQ(book.key_table, book_keys);
  const unsigned char *header = TableRecord(0);
  for (int i = 0; i < BOOK_RECORD_SIZE; ++i) {
    int expected = i == 0 ? 923 & 255 : i == 1 ? 923 >> 8 : i == BOOK_MINIMUM_AT ? 25 : 0;
    EXPECT_EQ(header[i], expected) << "byte " << i;
  }
}

TEST_F(BookDataTest, KeysAscendStrictly) {
  for (int i = 2; i <= book.entry_count; ++i) EXPECT_LT(TableKey(i - 1), TableKey(i)) << i;
}

TEST_F(BookDataTest, KeyTableIsWellMixed) {
  std::set<u64> distinct(book_keys, book_keys + 1024);
  EXPECT_EQ(distinct.size(), 1024u);
  EXPECT_EQ(distinct.count(0), 0u);
  // Each bit is set in about half of the values (1024 draws: 512 +- 16 sd).
  for (int bit = 0; bit < 64; ++bit) {
    int ones = 0;
    for (u64 key : book_keys) ones += (int)(key >> bit & 1);
    EXPECT_NEAR(ones, 512, 100) << "bit " << bit;
  }
}

TEST_F(BookDataTest, CountsOfMovesAndWeights) {
  std::map<int, int> by_length;
  int full = 0, ninety = 0;
  for (int i = 1; i <= book.entry_count; ++i) {
    int length = TableLength(i), sum = 0;
    ++by_length[length];
    for (int slot = 0; slot < length; ++slot) {
      int w = TableWeight(i, slot);
      EXPECT_TRUE(w >= 1 && w <= 100) << i;
      sum += w;
      EXPECT_EQ(TableMove(i, slot) >> 12, 0) << "promotion or bit 15 in entry " << i;
    }
    for (int slot = length; slot < BOOK_SLOTS; ++slot) {
      EXPECT_EQ(TableMove(i, slot), 0) << i;
      EXPECT_EQ(TableWeight(i, slot), 0) << i;
    }
    if (sum == 100) ++full;
    if (length == 1 && sum == 90) ++ninety;
  }
  const std::map<int, int> expected = {{1, 404}, {2, 251}, {3, 167}, {4, 71}, {5, 20}, {6, 10}};
  EXPECT_EQ(by_length, expected);
  EXPECT_EQ(full, 798);
  EXPECT_EQ(ninety, 125);
}

TEST_F(BookDataTest, ShownRowsAreAsGiven) {
  struct Row {
    std::vector<const char *> moves;
    std::vector<std::string> row;
  } rows[] = {
      {{}, {"e2e4 35", "d2d4 30", "g1f3 15", "c2c4 10", "b2b4 6", "f2f4 4"}},
      {{"e2e4"}, {"e7e5 26", "c7c5 25", "e7e6 14", "c7c6 13", "g8f6 12", "d7d6 10"}},
      {{"d2d4"}, {"d7d5 40", "g8f6 38", "f7f5 22"}},
      {{"e2e4", "e7e5"}, {"g1f3 35", "f2f4 20", "b1c3 19", "f1c4 17", "d2d4 9"}},
      {{"e2e4", "e7e5", "g1f3"}, {"b8c6 44", "g8f6 26", "d7d6 16", "f7f5 14"}},
  };
  for (const Row &r : rows) {
    BookPosition position = PositionAfter(r.moves);
    EXPECT_EQ(position.ep, 0);
    int index = book.Find(book.Key(position));
    ASSERT_NE(index, 0) << r.moves.size();
    EXPECT_EQ(TableRow(index), r.row);
  }
  SetFen(START_FEN);
}

// Every entry is reached from the start position by book moves, each move
// is legal where it is stored, and every stored position has its 25 men.
// Reaching an entry through its key recomputes that key from the position.
TEST_F(BookDataTest, EveryEntryIsReachedByLegalBookMoves) {
  int visits = 0;
  std::vector<bool> seen = WalkBook([&](int index) {
    ++visits;
    BookPosition position = GamePosition();
    int men = 0;
    for (unsigned char code : position.square) men += code != 0;
    EXPECT_GE(men, 25) << "entry " << index;
    for (int slot = 0; slot < TableLength(index); ++slot) {
      std::string text = BookText(TableMove(index, slot));
      EXPECT_NE(TextToMove(text.c_str()), 0u) << text << " in entry " << index;
    }
  });
  EXPECT_EQ(visits, book.entry_count);
  for (int i = 1; i <= book.entry_count; ++i) EXPECT_TRUE(seen[i]) << "entry " << i << " is not reached";
}

}  // namespace
