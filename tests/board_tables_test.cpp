// Square geometry and the attack tables over rotated bitboards, checked
// against walks over the board.
#include <initializer_list>
#include <random>

#include "board_test_util.h"

namespace {

using namespace board_test;

u64 Bits(std::initializer_list<int> squares) {
  u64 b = 0;
  for (int s : squares) b |= 1ULL << s;
  return b;
}

// The squares a slider on s reaches in direction (df, dr) over occupancy
// occ, the first occupied square included.
u64 Ray(int s, int df, int dr, u64 occ) {
  u64 set = 0;
  int f = (s & 7) + df, r = (s >> 3) + dr;
  while (f >= 0 && f < 8 && r >= 0 && r < 8) {
    int t = 8 * r + f;
    set |= 1ULL << t;
    if (occ & (1ULL << t)) break;
    f += df;
    r += dr;
  }
  return set;
}

struct Line {
  const char *name;
  u64 (*table)[128];
  int df, dr;  // one direction along the line; the other is its opposite
  int (*square_at)(int s, int pos);  // the square at a position of s's line, or -1
};

int RankSquare(int s, int pos) { return (s & 56) + pos; }
int FileSquare(int s, int pos) { return 8 * (7 - pos) + (s & 7); }
// a8-h1 diagonals: r + f constant, position min(f, 7 - r).
int A8H1Square(int s, int pos) {
  int d = (s >> 3) + (s & 7);
  for (int t = 0; t < 64; ++t)
    if ((t >> 3) + (t & 7) == d && std::min(t & 7, 7 - (t >> 3)) == pos) return t;
  return -1;
}
// a1-h8 diagonals: r - f constant, position min(r, f).
int A1H8Square(int s, int pos) {
  int e = (s >> 3) - (s & 7);
  for (int t = 0; t < 64; ++t)
    if ((t >> 3) - (t & 7) == e && std::min(t >> 3, t & 7) == pos) return t;
  return -1;
}

TEST(BoardTables, LineTablesMatchWalksForEveryIndex) {
  InitTestEngine();
  const Line lines[] = {{"rank_att", rank_att, 1, 0, RankSquare},
                        {"file_att", file_att, 0, 1, FileSquare},
                        {"a8h1_att", a8h1_att, 1, -1, A8H1Square},
                        {"a1h8_att", a1h8_att, 1, 1, A1H8Square}};
  for (const Line &line : lines) {
    for (int s = 0; s < 64; ++s) {
      for (int k = 0; k < 128; ++k) {
        // Bit p of the index is position p of the line; bits beyond a short
        // diagonal's end belong to the next diagonal and must not matter.
        u64 occ = 0;
        for (int pos = 0; pos < 7; ++pos) {
          int t = line.square_at(s, pos);
          if (t >= 0 && (k & (1 << pos))) occ |= 1ULL << t;
        }
        u64 expected = Ray(s, line.df, line.dr, occ) | Ray(s, -line.df, -line.dr, occ);
        ASSERT_EQ(line.table[s][k], expected) << line.name << " square " << s << " index " << k;
      }
    }
  }
}

// The lookups index the tables through the rotated occupancies that the
// placement primitives keep; random boards check the bit maps end to end.
TEST(BoardTables, LookupsOnRandomBoardsMatchWalks) {
  InitTestEngine();
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    ClearBoard();
    unsigned density = 1 + round % 8;  // from nearly empty to nearly full
    for (int s = 0; s < 64; ++s)
      if (rng() % 9 < density) AddPiece(WP, s);
    u64 occ = pos.bbd[WHITE] | pos.bbd[BLACK];
    for (int s = 0; s < 64; ++s) {
      ASSERT_EQ(RankAttacks(s), Ray(s, 1, 0, occ) | Ray(s, -1, 0, occ)) << "square " << s;
      ASSERT_EQ(FileAttacks(s), Ray(s, 0, 1, occ) | Ray(s, 0, -1, occ)) << "square " << s;
      ASSERT_EQ(A8H1Attacks(s), Ray(s, 1, -1, occ) | Ray(s, -1, 1, occ)) << "square " << s;
      ASSERT_EQ(A1H8Attacks(s), Ray(s, 1, 1, occ) | Ray(s, -1, -1, occ)) << "square " << s;
    }
  }
  ClearBoard();
}

TEST(BoardTables, SpotValues) {
  InitTestEngine();
  EXPECT_EQ(rank_att[Sq("a1")][0], 0xFEULL);
  EXPECT_EQ(rank_att[Sq("a1")][8], 0x0EULL);  // d1 occupied
  EXPECT_EQ(file_att[Sq("e4")][0], Bits({Sq("e1"), Sq("e2"), Sq("e3"), Sq("e5"), Sq("e6"), Sq("e7"), Sq("e8")}));
  EXPECT_EQ(a1h8_att[Sq("a1")][0], 0x8040201008040200ULL);
  EXPECT_EQ(a8h1_att[Sq("h1")][0], Bits({Sq("g2"), Sq("f3"), Sq("e4"), Sq("d5"), Sq("c6"), Sq("b7"), Sq("a8")}));
  // A man on h1 along the first rank: h1 is bit 7, outside the index.
  for (int k = 0; k < 128; ++k) EXPECT_EQ(rank_att[Sq("h1")][k] & (1ULL << 7), 0ULL);
  EXPECT_EQ(rank_att[Sq("a1")][1], rank_att[Sq("a1")][0]);  // its own bit is ignored

  EXPECT_EQ(line_dir[Sq("e1")][Sq("e8")], 8);
  EXPECT_EQ(line_dir[Sq("e1")][Sq("a5")], 7);
  EXPECT_EQ(between[Sq("e1")][Sq("a5")], Bits({Sq("d2"), Sq("c3"), Sq("b4")}));
  EXPECT_EQ(line_dir[Sq("e1")][Sq("f3")], 0);
  EXPECT_EQ(between[Sq("e1")][Sq("f3")], ~0ULL);
  EXPECT_EQ(line_dir[Sq("e4")][Sq("e4")], 0);
  EXPECT_EQ(between[Sq("e4")][Sq("e4")], ~0ULL);
  EXPECT_EQ(between[Sq("e4")][Sq("f5")], 0ULL);  // neighbours
  EXPECT_EQ(line_dir[Sq("h8")][Sq("a1")], -9);
  EXPECT_EQ(line_dir[Sq("a4")][Sq("h4")], 1);

  EXPECT_EQ(wpawn_att[Sq("a4")], Bits({Sq("b5")}));
  EXPECT_EQ(wpawn_att[Sq("h4")], Bits({Sq("g5")}));
  EXPECT_EQ(bpawn_att[Sq("e5")], Bits({Sq("d4"), Sq("f4")}));
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(wpawn_att[56 + f], 0ULL);
    EXPECT_EQ(bpawn_att[f], 0ULL);
  }
  EXPECT_EQ(knight_att[Sq("a1")], Bits({Sq("b3"), Sq("c2")}));
  EXPECT_EQ(knight_att[Sq("e4")], Bits({Sq("d2"), Sq("f2"), Sq("c3"), Sq("g3"), Sq("c5"), Sq("g5"), Sq("d6"), Sq("f6")}));
  EXPECT_EQ(king_att[Sq("a1")], Bits({Sq("a2"), Sq("b1"), Sq("b2")}));
  EXPECT_EQ(king_att[Sq("h8")], Bits({Sq("g8"), Sq("g7"), Sq("h7")}));
}

// Every pair of squares: on a shared line the step and the squares in
// between, found by walking; otherwise step 0 and all bits set.
TEST(BoardTables, LineDirAndBetweenForEveryPair) {
  InitTestEngine();
  int expected_dir[64][64] = {};
  u64 expected_between[64][64];
  for (auto &row : expected_between)
    for (u64 &b : row) b = ~0ULL;
  const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
  for (int a = 0; a < 64; ++a) {
    for (const auto &step : steps) {
      u64 passed = 0;
      int f = (a & 7) + step[0], r = (a >> 3) + step[1];
      while (f >= 0 && f < 8 && r >= 0 && r < 8) {
        int b = 8 * r + f;
        expected_dir[a][b] = 8 * step[1] + step[0];
        expected_between[a][b] = passed;
        passed |= 1ULL << b;
        f += step[0];
        r += step[1];
      }
    }
  }
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      ASSERT_EQ(line_dir[a][b], expected_dir[a][b]) << a << " to " << b;
      ASSERT_EQ(between[a][b], expected_between[a][b]) << a << " to " << b;
    }
  }
}

TEST(BoardTables, BitIndexIsTheHighestSetBit) {
  EXPECT_EQ(BitIndex(0), 0);
  EXPECT_EQ(BitIndex(1), 0);
  EXPECT_EQ(BitIndex(2), 1);
  EXPECT_EQ(BitIndex(0xFF), 7);
  EXPECT_EQ(BitIndex(0x8000000000000001ULL), 63);
  EXPECT_EQ(BitIndex(0x0000000100000000ULL), 32);
  for (int s = 0; s < 64; ++s) EXPECT_EQ(BitIndex((1ULL << s) | 1), s);
}

}  // namespace
