// Perft: the number of leaf positions of the legal move tree, against the
// published counts of the usual test positions and of positions built to
// catch en passant, castling and promotion faults; the counting of the last
// ply against the length of the generator's list.
#include <iterator>
#include <utility>
#include <vector>

#include "board/perft.h"
#include "board/perft_table.h"
#include "board_test_util.h"

namespace {

using namespace board_test;

struct PerftCase {
  const char *name;
  const char *fen;
  std::vector<std::pair<int, unsigned long long>> counts;  // depth and count
};

std::ostream &operator<<(std::ostream &out, const PerftCase &c) { return out << c.name; }

class PerftCount : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftCount, MatchesTheReference) {
  const PerftCase &c = GetParam();
  ASSERT_TRUE(SetPosition(c.fen));
  const Board before = pos;
  for (const auto &count : c.counts) {
    EXPECT_EQ(Perft(count.first, 0, move_stack), count.second) << "depth " << count.first;
    EXPECT_EQ(Perft(count.first, 0, move_stack, LIST_LEAVES), count.second) << "depth " << count.first << " by lists";
  }
  EXPECT_EQ(FirstDifference(before, pos, 1), "");
}

// The copy of the counting without the population count instruction, which
// this machine may never choose by itself.
TEST_P(PerftCount, MatchesTheReferenceWithoutPopcnt) {
  const PerftCase &c = GetParam();
  ASSERT_TRUE(SetPosition(c.fen));
  const bool chosen = perft_popcnt;
  perft_popcnt = false;
  for (const auto &count : c.counts) EXPECT_EQ(Perft(count.first, 0, move_stack), count.second) << "depth " << count.first;
  perft_popcnt = chosen;
}

// The usual test positions; the deep counts run in tools/perft.sh.
const PerftCase SUITE[] = {
    PerftCase{"Start", START, {{1, 20}, {2, 400}, {3, 8902}, {4, 197281}, {5, 4865609}}},
    PerftCase{"Kiwipete", KIWIPETE, {{1, 48}, {2, 2039}, {3, 97862}, {4, 4085603}}},
    PerftCase{"Position3", POS3, {{1, 14}, {2, 191}, {3, 2812}, {4, 43238}, {5, 674624}, {6, 11030083}}},
    PerftCase{"Position4", POS4, {{1, 6}, {2, 264}, {3, 9467}, {4, 422333}, {5, 15833292}}},
    PerftCase{"Position4Mirrored", POS4_MIRRORED, {{1, 6}, {2, 264}, {3, 9467}, {4, 422333}, {5, 15833292}}},
    PerftCase{"Position5", POS5, {{1, 44}, {2, 1486}, {3, 62379}, {4, 2103487}}},
    PerftCase{"Position6", POS6, {{1, 46}, {2, 2079}, {3, 89890}, {4, 3894594}}},
};

// Positions built to catch en passant, castling and promotion faults.
const PerftCase TRICKY[] = {
    PerftCase{"EnPassantWouldExposeKingOnDiagonal", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",
              {{6, 1440467}}},
    PerftCase{"EnPassantOfPinnedPawn", "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", {{6, 1015133}}},
    PerftCase{"EnPassantWouldOpenRank", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", {{6, 1134888}}},
    PerftCase{"CastlingThroughAttack", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", {{4, 1274206}}},
    PerftCase{"CastlingWithQueens", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", {{4, 1720476}}},
    PerftCase{"CastlingAllFour", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {{4, 314346}}},
    PerftCase{"ShortCastlingOnly", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", {{6, 661072}}},
    PerftCase{"LongCastlingOnly", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", {{6, 803711}}},
    PerftCase{"PromotionOutOfCheck", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", {{6, 3821001}}},
    PerftCase{"DiscoveredCheck", "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", {{5, 1004658}}},
    PerftCase{"PromotionGivesCheck", "4k3/1P6/8/8/8/8/K7/8 w - - 0 1", {{6, 217342}}},
    PerftCase{"UnderPromotionGivesCheck", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", {{6, 92683}}},
    PerftCase{"SelfStalemate", "K1k5/8/P7/8/8/8/8/8 w - - 0 1", {{6, 2217}}},
    PerftCase{"StalemateAndCheckmate", "8/k1P5/8/1K6/8/8/8/8 w - - 0 1", {{7, 567584}}},
    PerftCase{"DoubleCheck", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", {{4, 23527}}},
};

std::string CaseName(const ::testing::TestParamInfo<PerftCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Suite, PerftCount, ::testing::ValuesIn(SUITE), CaseName);
INSTANTIATE_TEST_SUITE_P(Tricky, PerftCount, ::testing::ValuesIn(TRICKY), CaseName);

// The count of the last ply against the length of the generator's list,
// at the position at ply and, when `children`, at every position one move
// on. Returns the moves to the first disagreement, or "".
std::string CompareCounts(int ply, bool children) {
  s_move *list = move_stack + ply * MAX_MOVES;
  s_move *end = GenLegal(list, ply);
  int counted = CountLegalMoves(ply);
  if (counted != end - list)
    return "counted " + std::to_string(counted) + ", listed " + std::to_string(end - list);
  if (!children) return "";
  for (s_move *m = list; m < end; ++m) {
    MakeMove(m->move, ply);
    std::string fault = CompareCounts(ply + 1, false);
    UnmakeMove(m->move, ply);
    if (!fault.empty()) return std::string(MoveToText(m->move).text) + " " + fault;
  }
  return "";
}

// Fixed-seed random numbers, the same on every run and target.
struct Random {
  unsigned long long state;
  unsigned Next(unsigned n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (unsigned)(state >> 33) % n;
  }
};

// Random games from the test positions: at every position of the game and
// every position one move on.
TEST(PerftCountLegalMoves, AgreesWithTheListInRandomGames) {
  Random random{2026};
  const int GAMES_PER_POSITION = 24, PLIES = 60;
  long positions = 0;
  std::vector<PerftCase> starts(std::begin(SUITE), std::end(SUITE));
  starts.insert(starts.end(), std::begin(TRICKY), std::end(TRICKY));
  for (const PerftCase &c : starts) {
    for (int game = 0; game < GAMES_PER_POSITION; ++game) {
      ASSERT_TRUE(SetPosition(c.fen));
      std::string line;
      for (int ply = 0; ply < PLIES; ++ply) {
        std::string fault = CompareCounts(ply, true);
        ASSERT_EQ(fault, "") << c.name << " after" << line;
        ++positions;
        s_move *list = move_stack + ply * MAX_MOVES;
        s_move *end = GenLegal(list, ply);
        if (end == list) break;
        Move m = list[random.Next((unsigned)(end - list))].move;
        line += std::string(" ") + MoveToText(m).text;
        MakeMove(m, ply);
      }
    }
  }
  EXPECT_GT(positions, 20000);
}

// Random crowded placements that set-up accepts: many pieces, pins and
// checks, castling rights wherever king and rook stand at home, and the
// longest lists known.
TEST(PerftCountLegalMoves, AgreesWithTheListInCrowdedPositions) {
  const char *const longest[] = {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
                                 "Kbnn1kb1/PP1q4/q4q2/2q4q/4q3/1q4q1/3q4/r6r b - - 0 1"};
  for (const char *fen : longest) {
    ASSERT_TRUE(SetPosition(fen));
    EXPECT_EQ(CompareCounts(0, true), "") << fen;
  }
  Random random{15};
  const char men[] = "QQQRRBBNNPPPPPPqqqrrbbnnpppppp";
  int accepted = 0;
  for (int attempt = 0; attempt < 3000; ++attempt) {
    char squares[64];
    std::memset(squares, 0, sizeof squares);
    squares[4] = 'K';
    squares[60] = 'k';
    if (random.Next(2)) squares[0] = 'R', squares[7] = 'R';
    if (random.Next(2)) squares[56] = 'r', squares[63] = 'r';
    int placed = 0, wanted = 12 + (int)random.Next(18);
    for (int tries = 0; placed < wanted && tries < 200; ++tries) {
      char man = men[random.Next(sizeof men - 1)];
      int sq = (int)random.Next(64);
      if (squares[sq] || ((man == 'P' || man == 'p') && (sq < 8 || sq >= 56))) continue;
      squares[sq] = man;
      ++placed;
    }
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
      int gap = 0;
      for (int file = 0; file < 8; ++file) {
        char c = squares[rank * 8 + file];
        if (!c) { ++gap; continue; }
        if (gap) fen += char('0' + gap);
        gap = 0;
        fen += c;
      }
      if (gap) fen += char('0' + gap);
      if (rank) fen += '/';
    }
    std::string rights;
    if (squares[0] == 'R' && squares[7] == 'R') rights += "KQ";
    if (squares[56] == 'r' && squares[63] == 'r') rights += "kq";
    fen += random.Next(2) ? " w " : " b ";
    fen += rights.empty() ? "-" : rights;
    fen += " - 0 1";
    if (!SetFen(fen.c_str())) continue;
    ++accepted;
    EXPECT_EQ(CompareCounts(0, true), "") << fen;
  }
  EXPECT_GT(accepted, 500);
}

// A table of one bucket and a small one, so that counts collide and are
// replaced all the time: the totals stay exact.
TEST(PerftTable, CountsStayExactWhateverTheSize) {
  for (int megabytes : {0, 1}) {
    PerftTable table;
    ASSERT_TRUE(MakePerftTable(table, megabytes));
    for (const PerftCase &c : {SUITE[0], SUITE[1], SUITE[2], TRICKY[0], TRICKY[3]}) {
      ASSERT_TRUE(SetPosition(c.fen));
      for (const auto &count : c.counts)
        EXPECT_EQ(Perft(count.first, 0, move_stack, COUNT_LEAVES, &table), count.second)
            << c.name << " depth " << count.first << " in " << megabytes << " MB";
    }
    FreePerftTable(table);
  }
}

}  // namespace
