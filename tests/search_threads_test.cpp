// The search on several threads: the answer is a legal move of the game
// position, every line shown is legal move by move, the stop hook ends the
// helpers with the search, and the nodes are summed over the threads.
#include <chrono>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "board/root.h"
#include "search/think.h"
#include "search/threads.h"
#include "search_support.h"

namespace {

using namespace search_test;

// The order counts: the one-thread test below takes its position by index 1.
const char *const POSITIONS[] = {
    START,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/P7/8/8/8/8/7p/K6k w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
};

// Whether every move of the line is legal in turn from the game position.
bool PlaysOut(const Move *line, int length) {
  // There is no unmaking here: the whole board is copied first and put back by assignment, however
  // far the line got. An empty line counts as legal.
  Board kept = pos;
  bool legal = true;
  for (int p = 0; p < length && legal; ++p) {
    s_move *end = GenLegal(move_stack, p);
    legal = false;
    for (s_move *m = move_stack; m < end; ++m) legal = legal || m->move == line[p];
    // Played only once found in the legal list, so the next pass generates replies from the
    // position this move leads to.
    if (legal) MakeMove(line[p], p);
  }
  pos = kept;
  return legal;
}

std::vector<std::string> bad_lines;
std::vector<unsigned long long> line_nodes;
// Runs as the thinking hook in the middle of a search, so it only records and leaves the checks to
// the test. A bad line is noted by its first move, not by the move that failed.
void CheckLine(const ThinkingLine &line) {
  if (!PlaysOut(line.pv, line.pv_length)) bad_lines.push_back(MoveToText(line.pv[0]).text);
  line_nodes.push_back(line.nodes);
}

// A node count, not a number of calls: at 0 the hook would stop the search the first time it is
// asked.
unsigned long long stop_after = 0;
bool StopAfter() { return search.nodes >= stop_after; }

class ThreadsTest : public ::testing::Test {
 protected:
  // Both lists are globals that outlive a test, so each test starts by emptying them.
  void SetUp() override {
    bad_lines.clear();
    line_nodes.clear();
  }
  void TearDown() override { SetSearchThreads(1); }
  bool IsRootMove(Move m) {
    for (int i = 0; i < root_list.count; ++i)
      if (root_list.moves[i].move == m) return true;
    return false;
  }
};

// a1 is 0 and h8 is 63: "e4" gives 4 + 8 * 3 = 28. Only two characters are read, so a move's text
// plus 2 gives its target square.
int Square(const char *text) { return (text[0] - 'a') + 8 * (text[1] - '1'); }

// The line's moves as the position after the moves before has them; the
// first that is not legal there as the word of a plain move of the man on
// its square, and nothing after it.
std::vector<Move> LineFrom(const std::vector<const char *> &moves) {
  std::vector<Move> line;
  Board kept = pos;
  for (size_t p = 0; p < moves.size(); ++p) {
    s_move *end = GenLegal(move_stack, (int)p);
    Move found = 0;
    for (s_move *m = move_stack; m < end; ++m)
      if (std::strcmp(MoveToText(m->move).text, moves[p]) == 0) found = m->move;
    // After e2e4, "d2d4" is not among Black's moves, so a word is built from the man on d2 and the
    // line ends with two entries, of which LegalLength should accept one.
    if (!found) {
      int from = Square(moves[p]);
      line.push_back(MakeMoveWord(from, Square(moves[p] + 2), 0, pos.board[from], NORMAL));
      break;
    }
    line.push_back(found);
    MakeMove(found, (int)p);
  }
  pos = kept;
  return line;
}

TEST_F(ThreadsTest, LegalLengthCutsALineAtItsFirstMoveNotLegalInTurn) {
  ASSERT_TRUE(Position(START));
  struct Case {
    const char *what;
    std::vector<const char *> moves;
    int legal;
  } cases[] = {
      {"a legal line", {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}, 5},
      {"the same side twice", {"e2e4", "d2d4"}, 1},
      {"the other side first", {"e7e5"}, 0},
      {"a man that has gone", {"e2e4", "d7d5", "e4d5", "d8d5", "d5d4", "e1e2"}, 4},
      {"a king left in check", {"e2e4", "e7e5", "d1h5", "f7f6"}, 3},
  };
  for (const Case &c : cases) {
    Board kept = pos;
    std::vector<Move> line = LineFrom(c.moves);
    EXPECT_EQ(LegalLength(line.data(), (int)line.size()), c.legal) << c.what;
    // LegalLength has to try moves out to judge the later ones, so key, squares and bitboards are
    // compared with the copy taken before.
    EXPECT_TRUE(pos.hashkey == kept.hashkey && std::memcmp(pos.board, kept.board, sizeof pos.board) == 0 &&
                std::memcmp(pos.bbd, kept.bbd, sizeof pos.bbd) == 0)
        << c.what << ": the position is as it was";
  }
  Move noise = 0x0FFFFFFF;
  EXPECT_EQ(LegalLength(&noise, 1), 0);
}

TEST_F(ThreadsTest, EveryAnswerIsARootMoveAndEveryLineLegal) {
  for (int threads : {2, 4}) {
    for (const char *fen : POSITIONS) {
      ASSERT_TRUE(Position(fen));
      SetSearchThreads(threads);
      // Node counts start again with each search, so they may only be compared within one;
      // bad_lines is kept through the whole test.
      line_nodes.clear();
      Move m = Think(SearchLimits{0, 7, 0, true}, CheckLine, nullptr).move;
      EXPECT_TRUE(IsRootMove(m)) << threads << " threads: " << fen;
      EXPECT_TRUE(bad_lines.empty()) << threads << " threads: " << fen << ": " << bad_lines.size();
      EXPECT_GE(SearchedNodes(), search.nodes);
      for (size_t i = 1; i < line_nodes.size(); ++i) EXPECT_GE(line_nodes[i], line_nodes[i - 1]) << fen;
    }
  }
}

TEST_F(ThreadsTest, TheStopHookEndsTheHelpersWithTheSearch) {
  ASSERT_TRUE(Position(START));
  SetSearchThreads(4);
  stop_after = 20000;
  // With no time budget, no node limit and the deepest iteration allowed, the hook is what is
  // meant to end this search.
  Move m = Think(SearchLimits{0, DEEPEST_ITERATION, 0, true}, nullptr, StopAfter).move;
  EXPECT_TRUE(IsRootMove(m));
  unsigned long long summed = SearchedNodes();
  // Strictly more than the main search's own count, which shows that the helpers did search.
  EXPECT_GT(summed, search.nodes);
  // Nothing searches on after the answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A helper still running would have raised the sum during the pause.
  EXPECT_EQ(SearchedNodes(), summed);
}

TEST_F(ThreadsTest, BackToOneThreadTheSearchIsTheSingleThreadedOne) {
  ASSERT_TRUE(Position(POSITIONS[1]));
  Think(SearchLimits{0, 6, 0, true}, nullptr, nullptr);
  // Saved now because the next Think counts afresh in the same field.
  unsigned long long alone = search.nodes;
  Move answer = root_list.moves[0].move;
  ASSERT_TRUE(Position(POSITIONS[1]));
  SetSearchThreads(3);
  // Its result is not checked; it is run for what it might leave behind to disturb the search
  // after it.
  Think(SearchLimits{0, 6, 0, true}, nullptr, nullptr);
  SetSearchThreads(1);
  ASSERT_TRUE(Position(POSITIONS[1]));
  Think(SearchLimits{0, 6, 0, true}, nullptr, nullptr);
  // An equal node count is a much stricter test than an equal move: a leftover table entry or
  // helper would be likely to change it.
  EXPECT_EQ(search.nodes, alone);
  EXPECT_EQ(SearchedNodes(), alone);
  EXPECT_EQ(root_list.moves[0].move, answer);
}

}  // namespace
