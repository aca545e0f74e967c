// The book probe: keys, the search of the sorted table, direct and
// colour-reversed lookup, the weighted choice and the move text.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book/book.h"
#include "book_table.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "support.h"

namespace {

// A square's number is its file plus 8 times its rank, both counted from 0, so f6 is 5 + 8 * 5 =
// 45.
enum { D1 = 3, D2 = 11, E2 = 12, H2 = 15, E4 = 28, F6 = 45, B7 = 49, C7 = 50, E7 = 52, C8 = 58, E8 = 60 };

const char *const BLACK_PAWN_ON_E5 = "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The tests move one shared game, so each starts from the start position and puts it back. The
// book keeps its last hit between calls, so a test that reads hit_length or HitRow makes its own
// lookup first.
class BookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestEngine();
    SetFen(START_FEN);
  }
  void TearDown() override { SetFen(START_FEN); }
};

// Writes the last hit in its slot order, in the "move weight" form of the rows below, so that a
// whole hit compares in one step.
std::vector<std::string> HitRow() {
  std::vector<std::string> row;
  for (int i = 0; i < book.hit_length; ++i)
    row.push_back(BookText(book.hit_moves[i]) + " " + std::to_string(book.hit_weights[i]));
  return row;
}

// Both rows add up to 100, so every draw from 0 to 99 lands on a move. The tests cut the words by
// position: four characters of move, a space, then the weight.
const std::vector<std::string> START_ROW = {"e2e4 35", "d2d4 30", "g1f3 15", "c2c4 10", "b2b4 6", "f2f4 4"};
const std::vector<std::string> AFTER_E4_ROW = {"e7e5 26", "c7c5 25", "e7e6 14", "c7c6 13", "g8f6 12", "d7d6 10"};

// The start position's key from its 32 men, castling rooks as codes 7 and 15.
u64 StartKey(int white_rook, int black_rook) {
  // The codes of the back rank from a to h; a black man has the white code plus 8.
  const int back[8] = {4, 2, 3, 5, 6, 3, 2, 4};
  u64 key = 0;
  for (int f = 0; f < 8; ++f) {
    int piece = back[f] == 4 ? white_rook : back[f];
    // A man's term sits at code * 64 + square: a white rook of code 7 on a1 uses 448, a black pawn
    // on e7 uses 9 * 64 + 52 = 628. The highest, code 15 on h8, is 1023, the last of the 1024
    // keys.
    key ^= book_keys[piece * 64 + f] ^ book_keys[1 * 64 + 8 + f];
    key ^= book_keys[9 * 64 + 48 + f] ^ book_keys[(back[f] == 4 ? black_rook : back[f] + 8) * 64 + 56 + f];
  }
  return key;
}

// Castling rights reach the key through the rook codes alone. White to move and en passant square
// 0 add no term.
TEST_F(BookTest, InitialPositionKeyIsTheXorOfItsMen) {
  BookPosition start = GamePosition();
  EXPECT_EQ(start.square[A1], 7);
  EXPECT_EQ(start.square[H1], 7);
  EXPECT_EQ(start.square[A8], 15);
  EXPECT_EQ(start.square[H8], 15);
  EXPECT_EQ(start.side, 0);
  EXPECT_EQ(start.ep, 0);
  EXPECT_EQ(book.Key(start), StartKey(7, 15));
}

TEST_F(BookTest, BlackToMoveAddsTheSideTerm) {
  BookPosition position = GamePosition();
  u64 white = book.Key(position);
  // Any side byte other than 0 counts as Black and adds the same single term.
  for (int side : {1, 8, 255}) {
    position.side = (unsigned char)side;
    EXPECT_EQ(book.Key(position), white ^ book_keys[BOOK_SIDE_KEY]) << side;
  }
}

TEST_F(BookTest, LostCastlingRightsTurnTheRooksIntoPlainRooks) {
  // Both rooks of each side go out and come back: the placement is the
  // start position's, the rights are gone.
  BookPosition moved = PositionAfter({"b1c3", "b8c6", "g1f3", "g8f6", "a1b1", "a8b8", "h1g1", "h8g8",
                                      "b1a1", "b8a8", "g1h1", "g8h8", "c3b1", "c6b8", "f3g1", "f6g8"});
  EXPECT_EQ(moved.square[A1], 4);
  EXPECT_EQ(moved.square[H8], 12);
  EXPECT_NE(book.Key(moved), StartKey(7, 15));
  EXPECT_EQ(book.Key(moved), StartKey(4, 12));

  // Only White's king side and Black's queen side keep their rights, so each corner is checked by
  // itself.
  SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq - 0 1");
  BookPosition some = GamePosition();
  EXPECT_EQ(some.square[A1], 4);
  EXPECT_EQ(some.square[H1], 7);
  EXPECT_EQ(some.square[A8], 15);
  EXPECT_EQ(some.square[H8], 12);
}

TEST_F(BookTest, OnlyThirdAndSixthRankEnPassantSquaresEnterTheKey) {
  BookPosition position = GamePosition();
  u64 plain = book.Key(position);
  // Men's terms start at index 64, so a square from 64 up would toggle some man's term if it were
  // let through: 200 is 3 * 64 + 8, a white bishop on a2. 15 and 48 lie just outside the two
  // ranks.
  for (int e : {0, 1, 8, 15, 48, 63, 64, 200}) {
    position.ep = (unsigned char)e;
    EXPECT_EQ(book.Key(position), plain) << e;
  }
  for (int e : {16, 23, 40, 47}) {
    position.ep = (unsigned char)e;
    EXPECT_EQ(book.Key(position), plain ^ book_keys[e]) << e;
  }
}

TEST_F(BookTest, FindAgreesWithAPlainSearch) {
  int n = book.entry_count;
  ASSERT_GT(n, 1);
  // The reference answer, found by trying every entry. Entries count from 1 because record 0 is
  // the header, which leaves 0 to mean not found.
  auto plain = [n](u64 key) {
    for (int i = 1; i <= n; ++i)
      if (TableKey(i) == key) return i;
    return 0;
  };
  // The ends of the key range, the neighbours of the first and last keys, and the two values
  // around the top bit, which a signed comparison would put in the wrong order.
  std::vector<u64> probes = {0, ~0ULL, TableKey(1) - 1, TableKey(n) + 1, 1ULL << 63, (1ULL << 63) - 1};
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(book.Find(TableKey(i)), i);
    probes.push_back(TableKey(i) - 1);
    probes.push_back(TableKey(i) + 1);
    // Halving the difference instead of the sum avoids overflow, and the result falls inside the
    // gap because the keys ascend.
    if (i < n) probes.push_back(TableKey(i) + (TableKey(i + 1) - TableKey(i)) / 2);
  }
  u64 state = 99;  // splitmix64: keys spread over the whole range
  for (int i = 0; i < 20000; ++i) {
    u64 z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    probes.push_back(z ^ (z >> 31));
  }
  for (u64 key : probes) EXPECT_EQ(book.Find(key), plain(key)) << std::hex << key;
}

TEST_F(BookTest, ProbeFindsAStoredPositionDirectly) {
  EXPECT_TRUE(book.Probe(GamePosition()));
  EXPECT_EQ(HitRow(), START_ROW);
  EXPECT_TRUE(book.Probe(PositionAfter({"e2e4"})));
  EXPECT_EQ(HitRow(), AFTER_E4_ROW);
}

TEST_F(BookTest, ProbeFindsTheColourReversedPositionWithItsMovesMirrored) {
  // Not stored, but its mirror image is the position after 1. e4.
  SetFen(BLACK_PAWN_ON_E5);
  BookPosition position = GamePosition();
  EXPECT_TRUE(book.Probe(position));
  // The mirror flips ranks and keeps files: e7e5 becomes e2e4 and g8f6 becomes g1f3. Weights and
  // order stay as stored.
  const std::vector<std::string> mirrored = {"e2e4 26", "c2c4 25", "e2e3 14", "c2c3 13", "g1f3 12", "d2d3 10"};
  EXPECT_EQ(HitRow(), mirrored);
  for (int slot = book.hit_length; slot < BOOK_SLOTS; ++slot) EXPECT_EQ(book.hit_moves[slot], 0) << slot;

  std::map<std::string, int> seen;
  for (int i = 0; i < 200; ++i) {
    Move m = book.BookMove();
    ASSERT_NE(m, 0u);
    ++seen[MoveToText(m).text];
  }
  for (auto &[text, count] : seen)
    EXPECT_TRUE(text == "e2e4" || text == "c2c4" || text == "e2e3" || text == "c2c3" || text == "g1f3" ||
                text == "d2d3")
        << text;
  // The lightest move has weight 10, so 200 draws miss it with a chance of 0.9 to the power 200,
  // below one in a billion.
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(BookTest, TheMirrorCarriesOnlyARealEnPassantSquare) {
  SetFen(BLACK_PAWN_ON_E5);
  BookPosition position = GamePosition();
  position.ep = 8;  // no en passant square: the mirror has none either
  EXPECT_TRUE(book.Probe(position));
  // Square 20 mirrors to 44, which is on the sixth rank and so changes the mirror's key.
  position.ep = 20;  // e3: the mirror has e6, and the position after 1. e4 has none
  EXPECT_FALSE(book.Probe(position));
  EXPECT_EQ(book.hit_length, 0);
}

TEST_F(BookTest, ProbeMissesAPositionOutOfBook) {
  // Fills the hit first, so that the zero length below shows that a miss clears it.
  book.Probe(GamePosition());
  EXPECT_FALSE(book.Probe(PositionAfter({"a2a3"})));
  EXPECT_EQ(book.hit_length, 0);
  EXPECT_EQ(book.Pick(GamePosition()), 0);
  EXPECT_EQ(book.BookMove(), 0u);
}

// The move Pick must give for the random number r: the first at which the
// running sum of the weights exceeds r.
std::string Expected(const std::vector<std::string> &row, int r) {
  int sum = 0;
  for (const std::string &word : row) {
    sum += std::stoi(word.substr(5));
    // In the start row, r = 34 still gives e2e4 (35 > 34), while r = 35 gives d2d4 (65 > 35).
    if (sum > r) return word.substr(0, 4);
  }
  return "";
}

TEST_F(BookTest, PickTakesTheMoveWhereTheRunningSumPassesTheDraw) {
  BookPosition start = GamePosition();
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::srand(seed);
    int r = std::rand() % 100;
    // Seeding again makes Pick draw the number just read into r. This holds only while Pick takes
    // its draw from the first rand() call, modulo 100.
    std::srand(seed);
    unsigned short m = book.Pick(start);
    EXPECT_EQ(m ? BookText(m) : "", Expected(START_ROW, r)) << "r = " << r;
  }
}

TEST_F(BookTest, ASingleMoveOfNinetyGivesNoMoveForDrawsFromNinety) {
  BookPosition position{};
  bool found = false;
  WalkBook([&](int index) {
    if (!found && TableLength(index) == 1 && TableWeight(index, 0) == 90) {
      // The position must be copied during the visit, since the walk goes on to move the game.
      position = GamePosition();
      found = true;
    }
  });
  ASSERT_TRUE(found);
  int with_move = 0, without = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::srand(seed);
    int r = std::rand() % 100;
    std::srand(seed);
    unsigned short m = book.Pick(position);
    EXPECT_EQ(m != 0, r < 90) << "r = " << r;
    (m ? with_move : without) += 1;
  }
  EXPECT_GT(without, 0);
  EXPECT_GT(with_move, without);
}

TEST_F(BookTest, PickNeedsTheMinimumOfMenAndLooksNothingUpBelowIt) {
  BookPosition start = GamePosition();
  EXPECT_EQ(book.minimum_men, 25);
  ASSERT_TRUE(book.Probe(start));

  BookPosition few = start;
  for (int s = 8; s < 16; ++s) few.square[s] = 0;  // 24 men
  std::srand(7);
  // Notes the first number after the seed; if Pick draws nothing, the next rand() must return it
  // again.
  int next = std::rand();
  std::srand(7);
  EXPECT_EQ(book.Pick(few), 0);
  EXPECT_EQ(book.hit_length, 6);  // the last probe's hit: no lookup was made
  EXPECT_EQ(std::rand(), next);   // and no number was drawn

  // The count is compared with the minimum: 32 men pass 32 but not 33.
  book.minimum_men = 33;
  EXPECT_EQ(book.Pick(start), 0);
  book.minimum_men = 32;
  EXPECT_NE(book.Pick(start), 0);
  // The book is shared with the other tests, so its minimum must be put back. The checks above are
  // EXPECT, which carry on after a failure and so always reach this line.
  book.minimum_men = 25;
}

TEST_F(BookTest, PickRefusesASquareByteAboveFifteen) {
  BookPosition start = GamePosition();
  // Code 16 on e4 would index 16 * 64 + 28 = 1052, beyond the 1024 keys. The start position has e4
  // empty, so the extra man cannot cause a refusal for too few men.
  for (int code : {16, 128, 255}) {
    BookPosition bad = start;
    bad.square[E4] = (unsigned char)code;
    EXPECT_EQ(book.Pick(bad), 0) << code;
  }
}

TEST_F(BookTest, FrequenciesFromTheInitialPositionFollowTheWeights) {
  // Six standard deviations of the binomial count: a correct build fails
  // this for about one seed in a hundred million.
  const int draws = 100000;
  std::srand(20240117);
  for (const auto &row : {START_ROW, AFTER_E4_ROW}) {
    BookPosition position = row == START_ROW ? PositionAfter({}) : PositionAfter({"e2e4"});
    std::map<std::string, int> count;
    for (int i = 0; i < draws; ++i) ++count[BookText(book.Pick(position))];
    // Checked before the loop, because indexing count there would insert a move that was never
    // drawn.
    EXPECT_EQ(count.size(), row.size());
    for (const std::string &word : row) {
      double p = std::stoi(word.substr(5)) / 100.0;
      // For e2e4, p = 0.35 gives 35000 expected and a tolerance of about 905.
      double expected = draws * p, tolerance = 6 * std::sqrt(draws * p * (1 - p));
      EXPECT_NEAR(count[word.substr(0, 4)], expected, tolerance) << word;
    }
  }
}

TEST_F(BookTest, BookMoveIsALegalMoveOfTheGamePosition) {
  for (int i = 0; i < 100; ++i) {
    Move m = book.BookMove();
    ASSERT_NE(m, 0u);
    bool listed = false;
    for (int j = 0; j < root_list.count; ++j) listed |= root_list.moves[j].move == m;
    EXPECT_TRUE(listed);
    std::string text = MoveToText(m).text;
    EXPECT_TRUE(text == "e2e4" || text == "d2d4" || text == "g1f3" || text == "c2c4" || text == "b2b4" ||
                text == "f2f4")
        << text;
  }
}

TEST_F(BookTest, BookMoveAnswersOneEFourWithABookReply) {
  PositionAfter({"e2e4"});
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[MoveToText(book.BookMove()).text];
  // Indexing seen adds a missing reply with count 0, which fails here; the size check then rules
  // out a seventh reply.
  for (const std::string &word : AFTER_E4_ROW) EXPECT_GT(seen[word.substr(0, 4)], 0) << word;
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(BookTest, ABookMoveThatIsNotLegalGivesNoMove) {
  // The entry is found, but the move list (here emptied) does not hold the
  // book's move, so no root move matches it.
  root_list.count = 0;
  EXPECT_EQ(book.BookMove(), 0u);
  EXPECT_EQ(book.hit_length, 6);
}

// A book move holds the from square in bits 0 to 5, the to square in bits 6 to 11 and the
// promotion in bits 12 to 14, so e2e4 is 12 + 28 * 64 = 1804. Only promotion codes 2 to 5 give a
// letter. The text does not depend on legality.
TEST(BookMoveText, WritesCoordinatesAndAnUpperCasePromotionLetter) {
  struct Case {
    int from, to, promotion;
    const char *text;
  } cases[] = {
      {E2, E4, 0, "e2e4"},  {G8, F6, 0, "g8f6"},  {A1, H8, 0, "a1h8"},  {E7, E8, 5, "e7e8Q"},
      {B7, A8, 2, "b7a8N"}, {C7, C8, 3, "c7c8B"}, {H2, H1, 4, "h2h1R"}, {D2, D1, 1, "d2d1"},
      {D2, D1, 6, "d2d1"},  {D2, D1, 7, "d2d1"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BookText((unsigned short)(c.from | c.to << 6 | c.promotion << 12)), c.text) << c.text;
}

TEST(LegalBookMove, ThePromotionCodeIsReadAsTheLegalPromotion) {
  InitTestEngine();
  SetFen("8/4P1k1/8/8/8/8/8/4K3 w - - 0 1");
  // A pawn reaching e8 must promote, so a code that names no promotion piece matches no legal
  // move.
  for (int code : {0, 1, 6, 7}) EXPECT_EQ(LegalBookMove((unsigned short)(E7 | E8 << 6 | code << 12)), 0u) << code;
  for (int code = 2; code <= 5; ++code) {
    Move m = LegalBookMove((unsigned short)(E7 | E8 << 6 | code << 12));
    ASSERT_NE(m, 0u) << code;
    // Translates the book's promotion codes into the engine's piece codes; slots 0 and 1 are never
    // read, as the loop starts at 2.
    const int engine_type[6] = {0, 0, WN, WB, WR, WQ};
    EXPECT_EQ(MovePromo(m), engine_type[code]);
  }
  // This test has no fixture to restore the start position for it.
  SetFen(START_FEN);
}

}  // namespace
