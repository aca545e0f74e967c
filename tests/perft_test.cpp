// Perft: the number of leaf positions of the legal move tree, against the
// published counts of the usual test positions and of positions built to
// catch en passant, castling and promotion faults.
#include <utility>
#include <vector>

#include "board_test_util.h"

namespace {

using namespace board_test;

// The last ply is counted by the length of the legal list, as the perft
// tool does.
unsigned long long Perft(int depth, int ply, s_move *list) {
  s_move *end = GenLegal(list, ply);
  if (depth <= 1) return (unsigned long long)(end - list);
  unsigned long long count = 0;
  for (s_move *m = list; m < end; ++m) {
    MakeMove(m->move, ply);
    count += Perft(depth - 1, ply + 1, end);
    UnmakeMove(m->move, ply);
  }
  return count;
}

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
  const Snapshot before = Snapshot::Take();
  for (const auto &count : c.counts)
    EXPECT_EQ(Perft(count.first, 0, move_stack), count.second) << "depth " << count.first;
  EXPECT_EQ(FirstDifference(before, Snapshot::Take(), 1), "");
}

// The deep counts run in tools/perft.sh.
INSTANTIATE_TEST_SUITE_P(
    Suite, PerftCount,
    ::testing::Values(
        PerftCase{"Start", START, {{1, 20}, {2, 400}, {3, 8902}, {4, 197281}, {5, 4865609}}},
        PerftCase{"Kiwipete", KIWIPETE, {{1, 48}, {2, 2039}, {3, 97862}, {4, 4085603}}},
        PerftCase{"Position3", POS3, {{1, 14}, {2, 191}, {3, 2812}, {4, 43238}, {5, 674624}, {6, 11030083}}},
        PerftCase{"Position4", POS4, {{1, 6}, {2, 264}, {3, 9467}, {4, 422333}, {5, 15833292}}},
        PerftCase{"Position4Mirrored", POS4_MIRRORED, {{1, 6}, {2, 264}, {3, 9467}, {4, 422333}, {5, 15833292}}},
        PerftCase{"Position5", POS5, {{1, 44}, {2, 1486}, {3, 62379}, {4, 2103487}}},
        PerftCase{"Position6", POS6, {{1, 46}, {2, 2079}, {3, 89890}, {4, 3894594}}}),
    [](const ::testing::TestParamInfo<PerftCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Tricky, PerftCount,
    ::testing::Values(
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
        PerftCase{"DoubleCheck", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", {{4, 23527}}}),
    [](const ::testing::TestParamInfo<PerftCase> &info) { return std::string(info.param.name); });

}  // namespace
