// The search driver: time budgets, the iterations and their stop rules,
// re-searches after a fail high or low, the thinking lines, the tables it
// starts from and the book.
#include <algorithm>
#include <regex>
#include <sstream>
#include <vector>

#include "book/book.h"
#include "driver/commands.h"
#include "driver/game.h"
#include "search/think.h"
#include "search_support.h"

namespace {

using namespace search_test;

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Depth(const std::string &line) { return std::stoi(line); }

class ThinkTest : public ::testing::Test {
 protected:
  // Thinks with the thinking lines captured, the depth limit the only stop
  // that can apply (however slow the machine).
  Move ThinkPosted() {
    move_time = 100000;
    post = true;
    ::testing::internal::CaptureStdout();
    Move m = Think();
    output = ::testing::internal::GetCapturedStdout();
    post = false;
    return m;
  }
  bool IsRootMove(Move m) {
    for (int i = 0; i < root_count; ++i)
      if (root_moves[i].move == m) return true;
    return false;
  }
  std::string output;
};

TEST_F(ThinkTest, TimeBudgets) {
  struct {
    const char *what;
    int move_time, moves, minutes, seconds, increment, clock, left, budget;
  } cases[] = {
      {"start-up st 2", 2, 0, 0, 0, 0, 0, 0, 1900},
      {"st 5", 5, 0, 0, 0, 0, 0, 0, 4900},
      {"st beats a level", 1, 40, 5, 0, 0, 30000, 40, 900},
      {"level 40 5 0, no clock", 0, 40, 5, 0, 0, 0, 40, 7500},
      {"level 40 5 0, no moves left", 0, 40, 5, 0, 0, 30000, 0, 7500},
      {"five minutes, 40 to go", 0, 40, 5, 0, 0, 30000, 40, 7500},
      {"one minute, 10 to go", 0, 40, 5, 0, 0, 6000, 10, 3000},
      {"five minutes, 10 to go", 0, 40, 5, 0, 0, 30000, 10, 15000},
      {"level 0 2 12 without a clock", 0, 0, 2, 0, 12, 0, 7, 13200},
      {"level 0 2 12, two minutes left", 0, 0, 2, 0, 12, 12000, 7, 13200},
      {"level 0 2 12, one second left: half of it", 0, 0, 2, 0, 12, 100, 7, 500},
      {"level 0 5 0, ten seconds left: a twentieth", 0, 0, 5, 0, 0, 1000, 0, 500},
      {"level 0 5 0, five minutes left", 0, 0, 5, 0, 0, 30000, 0, 3000},
      {"level 40 0:30 0", 0, 40, 0, 30, 0, 0, 0, 750},
      {"level 0 1:30 2", 0, 0, 1, 30, 2, 0, 0, 2900},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(START));
    move_time = c.move_time;
    level_moves = c.moves;
    level_minutes = c.minutes;
    level_seconds = c.seconds;
    level_increment = c.increment;
    engine_clock = c.clock;
    moves_left = c.left;
    max_depth = 1;
    Think();
    EXPECT_EQ(time_limit, c.budget) << c.what;
  }
}

TEST_F(ThinkTest, HugeSettingsGiveALongBudgetNotAnOverflow) {
  ASSERT_TRUE(Position(START));
  move_time = 3000000;
  max_depth = 1;
  Think();
  EXPECT_GT(time_limit, 1000000000);
}

TEST_F(ThinkTest, DepthLimitOneRunsOneIterationOfQuiescenceScores) {
  for (int limit : {1, 0, -5}) {
    ASSERT_TRUE(Position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
    max_depth = limit;
    Move m = ThinkPosted();
    EXPECT_TRUE(IsRootMove(m));
    EXPECT_EQ(m, root_moves[0].move);
    EXPECT_EQ(iter_depth, 2) << limit;  // counted on past 1, then stopped
    std::vector<std::string> lines = Lines(output);
    ASSERT_FALSE(lines.empty());
    for (const std::string &line : lines) EXPECT_EQ(Depth(line), 1) << line;
    // Every root move cost one quiescence search, nothing deeper: no table
    // entry was written.
    for (unsigned i = 0; i < hash_entries; ++i) ASSERT_EQ(hash_table[i].key, 0u);
  }
}

TEST_F(ThinkTest, ThinkingLinesShowDepthScoreTimeNodesAndTheLine) {
  ASSERT_TRUE(Position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  max_depth = 4;
  Move m = ThinkPosted();
  std::vector<std::string> lines = Lines(output);
  ASSERT_FALSE(lines.empty());
  std::regex format("(\\d+) (-?\\d+) (\\d+) (\\d+) [a-h][1-8][a-h][1-8][qrbn]?[!?]?( [a-h][1-8][a-h][1-8][qrbn]?)*");
  int last_depth = 0;
  for (const std::string &line : lines) {
    EXPECT_TRUE(std::regex_match(line, format)) << line;
    EXPECT_GE(Depth(line), last_depth);
    last_depth = Depth(line);
  }
  EXPECT_EQ(last_depth, 4);
  // The last new best line starts with the answer and is the principal
  // variation: at depth 4 it holds four moves.
  std::string last = lines.back();
  std::istringstream words(last);
  std::vector<std::string> fields;
  for (std::string w; words >> w;) fields.push_back(w);
  ASSERT_GE(fields.size(), 5u);
  EXPECT_EQ(fields[4], MoveToText(m));
  EXPECT_LE(std::stoul(fields[3]), (unsigned long)nodes);
  EXPECT_EQ(fields.size(), 4u + (size_t)pv_length[0]);
  EXPECT_EQ(std::stoi(fields[1]), last_score);
}

TEST_F(ThinkTest, AMateEndsTheSearchAndShowsAsDistanceFrom32767) {
  struct { const char *fen; int score, shown, depth; } cases[] = {
      // Rd8 mates. At depth 1 the checked king stands pat in the quiescence
      // search; depth 2 searches its replies and finds none.
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 30999, 32766, 2},
      // Rc1, Kb8, Rc8 mates: three plies.
      {"k7/8/1K6/8/8/8/8/1R6 w - - 0 1", 30997, 32764, 4},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(c.fen));
    ThinkPosted();
    EXPECT_EQ(last_score, c.score) << c.fen;
    EXPECT_EQ(iter_depth, c.depth + 1) << c.fen;  // stopped after that iteration
    std::vector<std::string> lines = Lines(output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::to_string(c.depth) + " " + std::to_string(c.shown) +
                                lines.back().substr(lines.back().find(' ', lines.back().find(' ') + 1)));
    for (const std::string &line : lines) EXPECT_LE(Depth(line), c.depth) << line;
  }
  // Being mated shows the other way round, and the search goes on.
  ASSERT_TRUE(Position("k7/8/1K6/8/8/8/8/7R b - - 0 1"));  // Kb8, Rh8 mates
  max_depth = 4;
  ThinkPosted();
  EXPECT_EQ(last_score, -30998);
  EXPECT_EQ(iter_depth, 5);
  std::vector<std::string> lines = Lines(output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(0, 9), "4 -32765 ");
}

TEST_F(ThinkTest, FailHighAndFailLowSearchTheSameDepthAgain) {
  // The depth-1 scores misjudge these positions by more than the window's
  // 50, so later iterations fail out of it.
  const char *fens[] = {
      "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
      "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
  };
  int highs = 0, lows = 0;
  for (const char *fen : fens) {
    ASSERT_TRUE(Position(fen));
    max_depth = 5;
    ThinkPosted();
    std::vector<std::string> lines = Lines(output);
    for (size_t i = 0; i < lines.size(); ++i) {
      bool high = lines[i].find('!') != std::string::npos;
      bool low = lines[i].find('?') != std::string::npos;
      if (!high && !low) continue;
      highs += high;
      lows += low;
      // The re-search reports at the same depth.
      ASSERT_LT(i + 1, lines.size()) << fen;
      EXPECT_EQ(Depth(lines[i + 1]), Depth(lines[i])) << lines[i];
      std::istringstream words(lines[i]);
      std::vector<std::string> f;
      for (std::string w; words >> w;) f.push_back(w);
      if (low) {
        EXPECT_EQ(f.size(), 5u) << "a fail low shows the move alone: " << lines[i];
      }
    }
  }
  EXPECT_GT(highs, 0);
  EXPECT_GT(lows, 0);
}

TEST_F(ThinkTest, ADrawnRootStartsWithClearedTablesOtherwiseAged) {
  const u64 PLANTED = 0x00F00BA400000000ULL;  // a key no searched position has
  auto Plant = [&] {
    HashEntry &e = hash_table[PLANTED & hash_mask];
    e.key = PLANTED;
    e.data = (u64)EXACT | (u64)(65536 + 10) << 3 | 5ULL << 20;
    history[0][100] = 1000;
    ply_records[7].killer1 = 0x00300C4C;
  };
  auto Planted = [&] { return hash_table[PLANTED & hash_mask].key == PLANTED; };
  struct { const char *what; int repeats; const char *fen; bool cleared; } cases[] = {
      {"fresh game", 0, START, false},
      {"root repeats the start position", 1, START, true},
      {"fifty-move count 91", 0, "4k3/8/8/8/8/8/4P3/R3K3 w - - 91 80", true},
      {"fifty-move count 90", 0, "4k3/8/8/8/8/8/4P3/R3K3 w - - 90 80", false},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(c.fen));
    for (int r = 0; r < c.repeats; ++r)
      for (const char *text : {"g1f3", "g8f6", "f3g1", "f6g8"}) game_state = MakeGameMove(Legal(text));
    max_depth = 1;
    Plant();
    Think();
    EXPECT_EQ(Planted(), !c.cleared) << c.what;
    EXPECT_EQ(history[0][100], c.cleared ? 0u : 3u) << c.what;
    EXPECT_EQ(ply_records[7].killer1, 0u) << c.what;
    if (!c.cleared) {
      EXPECT_TRUE((hash_table[PLANTED & hash_mask].data >> 60) & 1) << c.what;
    }
  }
}

TEST_F(ThinkTest, TheAnswerIsAlwaysTheFirstRootMove) {
  ASSERT_TRUE(Position("rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5"));
  max_depth = 4;
  move_time = 100000;
  Move m = Think();
  EXPECT_EQ(m, root_moves[0].move);
  EXPECT_EQ(pv[0][0], m);
  EXPECT_EQ(engine_side, WHITE);
  // Every root move is still in the list exactly once.
  ASSERT_TRUE(Position("rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5"));
  std::vector<Move> before;
  for (int i = 0; i < root_count; ++i) before.push_back(root_moves[i].move);
  max_depth = 4;
  Think();
  std::vector<Move> after;
  for (int i = 0; i < root_count; ++i) after.push_back(root_moves[i].move);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

TEST_F(ThinkTest, TheBookAnswersKnownPositionsWithoutSearching) {
  ASSERT_TRUE(Position(START));
  book_on = true;
  nodes = 12345;
  Move m = ThinkPosted();
  book_on = false;
  EXPECT_EQ(output, "0 0 0 0 (Book)\n");
  EXPECT_TRUE(IsRootMove(m));
  EXPECT_EQ(nodes, 12345u);
  // Out of the book it searches as usual.
  ASSERT_TRUE(Position("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1"));
  book_on = true;
  max_depth = 2;
  m = ThinkPosted();
  book_on = false;
  EXPECT_EQ(output.find("(Book)"), std::string::npos);
  EXPECT_TRUE(IsRootMove(m));
}

TEST_F(ThinkTest, BookLineIsPrintedEvenWithThinkingOff) {
  ASSERT_TRUE(Position(START));
  book_on = true;
  ::testing::internal::CaptureStdout();
  Think();
  std::string out = ::testing::internal::GetCapturedStdout();
  book_on = false;
  EXPECT_EQ(out, "0 0 0 0 (Book)\n");
}

TEST_F(ThinkTest, NoThinkingLinesWithPostOff) {
  ASSERT_TRUE(Position(START));
  max_depth = 3;
  ::testing::internal::CaptureStdout();
  Think();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
