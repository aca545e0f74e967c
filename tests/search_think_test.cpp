// Iterative deepening: the iterations and their stop rules, re-searches
// after a fail high or low, the thinking lines, the tables it starts from,
// the limits and the stop hook.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

#include "driver/game.h"
#include "xboard/print.h"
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

// A move in coordinates: a2a4, a promotion's letter after it.
bool IsMoveText(const std::string &w) {
  bool squares = w.size() >= 4 && w[0] >= 'a' && w[0] <= 'h' && w[1] >= '1' && w[1] <= '8' &&
                 w[2] >= 'a' && w[2] <= 'h' && w[3] >= '1' && w[3] <= '8';
  return squares && (w.size() == 4 || (w.size() == 5 && std::strchr("qrbn", w[4])));
}

bool IsNumber(const std::string &w, bool sign_allowed) {
  size_t at = sign_allowed && w.size() > 1 && w[0] == '-' ? 1 : 0;
  if (at == w.size()) return false;
  for (; at < w.size(); ++at)
    if (!std::isdigit((unsigned char)w[at])) return false;
  return true;
}

// DEPTH SCORE TIME NODES MOVE[!?] MOVE..., single blanks between.
bool IsThinkingLine(const std::string &line) {
  std::vector<std::string> w;
  size_t at = 0;
  for (size_t blank; (blank = line.find(' ', at)) != std::string::npos; at = blank + 1)
    w.push_back(line.substr(at, blank - at));
  w.push_back(line.substr(at));
  if (w.size() < 5 || !IsNumber(w[0], false) || !IsNumber(w[1], true) || !IsNumber(w[2], false) ||
      !IsNumber(w[3], false))
    return false;
  std::string first = w[4];
  if (first.back() == '!' || first.back() == '?') first.pop_back();
  if (!IsMoveText(first)) return false;
  for (size_t i = 5; i < w.size(); ++i)
    if (!IsMoveText(w[i])) return false;
  return true;
}

class ThinkTest : public ::testing::Test {
 protected:
  // Thinks with the thinking lines captured as xboard shows them, the
  // depth limit the only stop that can apply (however slow the machine).
  SearchResult ThinkPosted(int depth = 99) {
    ::testing::internal::CaptureStdout();
    SearchResult result = Think(DepthOnly(depth), PrintThinking, nullptr);
    output = ::testing::internal::GetCapturedStdout();
    return result;
  }
  static SearchLimits DepthOnly(int depth) { return SearchLimits{100000000, depth, 0, false}; }
  bool IsRootMove(Move m) {
    for (int i = 0; i < root_list.count; ++i)
      if (root_list.moves[i].move == m) return true;
    return false;
  }
  std::string output;
};

TEST_F(ThinkTest, DepthLimitOneRunsOneIterationOfQuiescenceScores) {
  for (int limit : {1, 0, -5}) {
    ASSERT_TRUE(Position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
    Move m = ThinkPosted(limit).move;
    EXPECT_TRUE(IsRootMove(m));
    EXPECT_EQ(m, root_list.moves[0].move);
    EXPECT_EQ(search.iter_depth, 2) << limit;  // counted on past 1, then stopped
    std::vector<std::string> lines = Lines(output);
    ASSERT_FALSE(lines.empty());
    for (const std::string &line : lines) EXPECT_EQ(Depth(line), 1) << line;
    // Every root move cost one quiescence search, nothing deeper: no table
    // entry was written.
    for (unsigned i = 0; i < hash_entries; ++i) ASSERT_FALSE(EntryLive(hash_table[i]) && hash_table[i].data);
  }
}

TEST_F(ThinkTest, ThinkingLinesShowDepthScoreTimeNodesAndTheLine) {
  ASSERT_TRUE(Position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  SearchResult result = ThinkPosted(4);
  Move m = result.move;
  std::vector<std::string> lines = Lines(output);
  ASSERT_FALSE(lines.empty());
  int last_depth = 0;
  for (const std::string &line : lines) {
    EXPECT_TRUE(IsThinkingLine(line)) << line;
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
  EXPECT_EQ(fields[4], MoveToText(m).text);
  EXPECT_LE(std::stoul(fields[3]), (unsigned long)search.nodes);
  EXPECT_EQ(fields.size(), 4u + (size_t)search.pv_length[0]);
  EXPECT_EQ(std::stoi(fields[1]), result.score);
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
    EXPECT_EQ(ThinkPosted().score, c.score) << c.fen;
    EXPECT_EQ(search.iter_depth, c.depth + 1) << c.fen;  // stopped after that iteration
    std::vector<std::string> lines = Lines(output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::to_string(c.depth) + " " + std::to_string(c.shown) +
                                lines.back().substr(lines.back().find(' ', lines.back().find(' ') + 1)));
    for (const std::string &line : lines) EXPECT_LE(Depth(line), c.depth) << line;
  }
  // Being mated shows the other way round, and the search goes on.
  ASSERT_TRUE(Position("k7/8/1K6/8/8/8/8/7R b - - 0 1"));  // Kb8, Rh8 mates
  EXPECT_EQ(ThinkPosted(4).score, -30998);
  EXPECT_EQ(search.iter_depth, 5);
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
    ThinkPosted(5);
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
    u64 key = pos.hashkey;
    pos.hashkey = PLANTED;
    HashStore(0, 5, EXACT, 10, 0);
    pos.hashkey = key;
    search.history[0][100] = 1000;
    search.ply_records[7].killer1 = 0x00300C4C;
  };
  auto Planted = [&] { return StoredKey(PLANTED & hash_mask) == PLANTED; };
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
    Plant();
    Think(DepthOnly(1), nullptr, nullptr);
    EXPECT_EQ(Planted(), !c.cleared) << c.what;
    EXPECT_EQ(search.history[0][100], c.cleared ? 0u : 3u) << c.what;
    EXPECT_EQ(search.ply_records[7].killer1, 0u) << c.what;
    if (!c.cleared) {
      EXPECT_FALSE(EntryFresh(hash_table[PLANTED & hash_mask])) << c.what;
    }
  }
}

TEST_F(ThinkTest, TheAnswerIsAlwaysTheFirstRootMove) {
  ASSERT_TRUE(Position("rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5"));
  Move m = Think(DepthOnly(4), nullptr, nullptr).move;
  EXPECT_EQ(m, root_list.moves[0].move);
  EXPECT_EQ(search.pv[0][0], m);
  // Every root move is still in the list exactly once.
  ASSERT_TRUE(Position("rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5"));
  std::vector<Move> before;
  for (int i = 0; i < root_list.count; ++i) before.push_back(root_list.moves[i].move);
  Think(DepthOnly(4), nullptr, nullptr);
  std::vector<Move> after;
  for (int i = 0; i < root_list.count; ++i) after.push_back(root_list.moves[i].move);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

TEST_F(ThinkTest, WithoutAThinkingHookNothingIsPrinted) {
  ASSERT_TRUE(Position(START));
  ::testing::internal::CaptureStdout();
  Think(DepthOnly(3), nullptr, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// What the stop hook saw: its calls, and the node count at each.
std::vector<unsigned> stop_calls;
int stop_after = 0;  // the call that ends the search; 0 never
bool CountingStop() {
  stop_calls.push_back(search.nodes);
  return (int)stop_calls.size() == stop_after;
}
// Turns an unlimited search into one whose time is spent, at the third
// call: what a front end does when a ponder search becomes a timed one.
bool TimeFromTheThirdCall() {
  stop_calls.push_back(search.nodes);
  if (stop_calls.size() == 3) search.limits = SearchLimits{-1, 99, 0, false};
  return false;
}

TEST_F(ThinkTest, TheStopHookIsAskedAtEveryClockCheckAndEndsTheSearch) {
  ASSERT_TRUE(Position(START));
  stop_calls.clear();
  stop_after = 0;
  Move m = Think(DepthOnly(4), nullptr, CountingStop).move;
  ASSERT_EQ(stop_calls.size(), search.nodes / 1024);
  for (size_t i = 0; i < stop_calls.size(); ++i) EXPECT_EQ(stop_calls[i], 1024 * (i + 1));
  EXPECT_TRUE(IsRootMove(m));

  // Each ends at a clock check: the last call the hook sees.
  struct { const char *what; SearchLimits limits; StopHook stop; int stop_after, calls; } cases[] = {
      {"the hook says stop at its fifth call", DepthOnly(99), CountingStop, 5, 5},
      {"the hook turns infinite into timed", SearchLimits{-1, 99, 0, true}, TimeFromTheThirdCall, 0, 3},
      {"5000 nodes: the check at 5120", SearchLimits{100000000, 99, 5000, false}, CountingStop, 0, 5},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(START));
    stop_calls.clear();
    stop_after = c.stop_after;
    m = Think(c.limits, nullptr, c.stop).move;
    EXPECT_EQ(stop_calls.size(), (size_t)c.calls) << c.what;
    EXPECT_EQ(search.nodes, 1024u * c.calls) << c.what;  // nothing searched after the check
    EXPECT_TRUE(IsRootMove(m)) << c.what;
    EXPECT_EQ(search.time_up, 1) << c.what;
  }
}

TEST_F(ThinkTest, AnInfiniteSearchIgnoresItsBudgetAndEndsAtItsDepth) {
  ASSERT_TRUE(Position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  Move m = Think(DepthOnly(4), nullptr, nullptr).move;
  unsigned timed = search.nodes;
  ASSERT_TRUE(Position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  EXPECT_EQ(Think(SearchLimits{-1, 4, 0, true}, nullptr, nullptr).move, m);
  EXPECT_EQ(search.nodes, timed);
  EXPECT_EQ(search.iter_depth, 5);
  EXPECT_EQ(search.time_up, 0);
}

}  // namespace
