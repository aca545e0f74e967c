// The UCI mode's search is the xboard mode's: `go depth N` from a position
// gives the thinking lines of `sd N` and `go`, line by line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>
#include "board/board.h"
#include "xboard/commands.h"
#include "driver/fen.h"
#include "xboard/settings.h"
#include "driver/startup.h"
#include "uci/uci.h"
#include "uci/go.h"
#include "uci/words.h"
#include "search/score.h"
#include "support.h"

namespace {

const int XBOARD_MATE_SHIFT = 1767;  // a mate's score in a thinking line

// What both modes say of a search, in the UCI's terms.
struct Line {
  int depth;
  std::string score;  // "cp S" or "mate N"
  int fail;
  unsigned nodes;
  std::string pv;
  bool operator==(const Line &o) const {
    return depth == o.depth && score == o.score && fail == o.fail && nodes == o.nodes && pv == o.pv;
  }
};

std::ostream &operator<<(std::ostream &out, const Line &l) {
  return out << "depth " << l.depth << " " << l.score << " fail " << l.fail << " nodes " << l.nodes
             << " pv" << l.pv;
}

std::string Score(int score) {
  if (score > MATE_BOUND) return "mate " + std::to_string((MATE - score + 1) / 2);
  if (score < -MATE_BOUND) return "mate " + std::to_string(-((MATE + score) / 2));
  return "cp " + std::to_string(score);
}

std::string RunLines(std::initializer_list<std::string> lines, bool uci) {
  // The same keys and a fresh table for both modes.
  InitTestEngine();
  ResetSettings();
  modes.force_mode = modes.xboard_mode = modes.analyze_mode = engine_options.book_on = false;
  ::testing::internal::CaptureStdout();
  for (const std::string &line : lines) uci ? UciExecute(line.c_str()) : ExecuteLine(line.c_str());
  return ::testing::internal::GetCapturedStdout();
}

// "D S T N move[!?] move ..." lines, and the "move M" line.
std::vector<Line> XboardLines(const std::string &output, std::string &move) {
  std::vector<Line> lines;
  std::istringstream in(output);
  for (std::string text; std::getline(in, text);) {
    std::istringstream words(text);
    Line l;
    int score, centiseconds;
    std::string first;
    if (text.rfind("move ", 0) == 0) {
      move = text.substr(5);
    } else if (words >> l.depth >> score >> centiseconds >> l.nodes >> first) {
      if (score > MATE_BOUND + XBOARD_MATE_SHIFT) score -= XBOARD_MATE_SHIFT;
      if (score < -MATE_BOUND - XBOARD_MATE_SHIFT) score += XBOARD_MATE_SHIFT;
      l.score = Score(score);
      l.fail = first.back() == '!' ? 1 : first.back() == '?' ? -1 : 0;
      if (l.fail) first.pop_back();
      l.pv = " " + first;
      for (std::string m; words >> m;) l.pv += " " + m;
      lines.push_back(l);
    }
  }
  return lines;
}

// The words of a line.
std::vector<std::string> Words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// "info depth D seldepth S score cp S|mate N [lowerbound|upperbound] nodes
// N nps N time T hashfull H pv ..." lines, and the bestmove. Every search
// ends with "info depth D seldepth S nodes N nps N time T hashfull H", the
// final figures, right before bestmove.
std::vector<Line> UciLines(const std::string &output, std::string &move) {
  std::vector<Line> lines;
  std::istringstream in(output);
  unsigned last_nodes = 0;
  bool figures_last = false;
  for (std::string text; std::getline(in, text);) {
    std::vector<std::string> w = Words(text);
    if (!w.empty() && w[0] == "bestmove") {
      EXPECT_TRUE(figures_last) << "no final figures before " << text;
      move = w.size() > 1 ? w[1] : "";
      continue;
    }
    // A search that runs past a second names the root move it is on: a slow
    // build (the sanitizers') or a busy machine shows such lines.
    if (w.size() == 7 && w[3] == "currmove") continue;
    EXPECT_GE(w.size(), 13u) << text;
    if (w.size() < 13) continue;
    EXPECT_EQ(w[0], "info") << text;
    EXPECT_EQ(w[1], "depth") << text;
    EXPECT_EQ(w[3], "seldepth") << text;
    if (w[5] == "nodes") {
      EXPECT_EQ(w.size(), 13u) << text;
      EXPECT_GE(std::stoul(w[6]), last_nodes) << text;
      figures_last = true;
      continue;
    }
    figures_last = false;
    Line l;
    l.depth = std::stoi(w[2]);
    EXPECT_EQ(w[5], "score") << text;
    l.score = w[6] + " " + w[7];
    size_t at = 8;
    l.fail = w[at] == "lowerbound" ? 1 : w[at] == "upperbound" ? -1 : 0;
    if (l.fail) ++at;
    EXPECT_EQ(w[at], "nodes") << text;
    l.nodes = last_nodes = std::stoul(w[at + 1]);
    EXPECT_EQ(w[at + 4], "time") << text;
    EXPECT_EQ(w[at + 6], "hashfull") << text;
    EXPECT_EQ(w[at + 8], "pv") << text;
    for (size_t i = at + 9; i < w.size(); ++i) l.pv += " " + w[i];
    lines.push_back(l);
  }
  return lines;
}

struct Case {
  const char *fen;
  int depth;
};

const Case CASES[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6},
    // Kiwipete: captures, castling, promotions near
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
    // Black to move: the score's sign is the side to move's
    {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 3", 6},
    // a rook ending, searched deep
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 8},
    // White mates in one: the search ends on the mate
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 4},
    // Black, in check, is mated in one whatever it plays
    {"7k/8/6K1/8/8/8/8/Q7 b - - 0 1", 5},
};

TEST(UciTest, GoDepthSearchesAsSdAndGo) {
  for (const Case &c : CASES) {
    std::string depth = std::to_string(c.depth);
    std::string xboard_move, uci_move;
    // st 1000: no time limit comes near these searches.
    std::vector<Line> xboard = XboardLines(
        RunLines({"xboard", "st 1000", "sd " + depth, std::string("setboard ") + c.fen, "go"}, false),
        xboard_move);
    std::vector<Line> uci = UciLines(
        RunLines({std::string("position fen ") + c.fen, "go depth " + depth}, true), uci_move);
    EXPECT_EQ(uci, xboard) << c.fen;
    ASSERT_FALSE(uci.empty()) << c.fen;
    EXPECT_TRUE(uci.back().depth == c.depth || uci.back().score.rfind("mate", 0) == 0) << c.fen;
    EXPECT_EQ(uci_move, xboard_move) << c.fen;
  }
}

TEST(UciTest, UciNewGameClearsTheTables) {
  std::string move;
  const char *const SEARCH[] = {"position startpos moves e2e4", "go depth 6"};
  std::vector<Line> fresh = UciLines(RunLines({SEARCH[0], SEARCH[1]}, true), move);
  // Run starts afresh; the second search of a run meets the first one's
  // entries unless ucinewgame clears them.
  std::vector<Line> again =
      UciLines(RunLines({SEARCH[0], SEARCH[1], "ucinewgame", SEARCH[0], SEARCH[1]}, true), move);
  std::vector<Line> kept = UciLines(RunLines({SEARCH[0], SEARCH[1], SEARCH[0], SEARCH[1]}, true), move);
  ASSERT_EQ(again.size(), 2 * fresh.size());
  EXPECT_EQ(std::vector<Line>(again.begin() + fresh.size(), again.end()), fresh);
  EXPECT_LT(kept.back().nodes, fresh.back().nodes);
}

TEST(UciTest, MoveTimeLeavesAtMostTenMillisecondsOrATenth) {
  const int NONE = -1;
  struct {
    const char *go;
    int limit;
  } cases[] = {
      {"go movetime 1000", 990}, {"go movetime 100", 90}, {"go movetime 50", 45},
      {"go movetime 9", 9},      {"go movetime 1", 1},    {"go movetime 0", NONE},
      {"go movetime -5", NONE},  {"go wtime 1000 btime 1000", NONE},
      {"go movetime 99999999999999", 2147483647},
  };
  for (const auto &c : cases) {
    int limit = NONE;
    EXPECT_EQ(MoveTimeLimit(ReadGo(SplitWords(c.go)), limit), c.limit != NONE) << c.go;
    EXPECT_EQ(limit, c.limit) << c.go;
  }
}

TEST(UciTest, GoBudgetFollowsTheXboardRules) {
  const int NONE = -1;
  struct {
    const char *go;
    int colour, budget;
  } cases[] = {
      // moves to go: the control's share, at most a twentieth of the clock
      {"go wtime 60000 btime 30000 movestogo 40", WHITE, 1500},
      {"go wtime 60000 btime 30000 movestogo 40", BLACK, 750},
      {"go wtime 60000 btime 60000 movestogo 2", WHITE, 3000},
      // an increment: it and a hundredth of the clock, at most half of it
      {"go wtime 30000 btime 30000 winc 1000 binc 1000", WHITE, 1300},
      {"go wtime 1000 btime 1000 winc 5000 binc 5000", BLACK, 500},
      // sudden death: a hundredth
      {"go wtime 60000 btime 60000", WHITE, 600},
      // a clock spent or overdrawn: nothing
      {"go wtime -50 btime -50", WHITE, 0},
      // movetime is a limit of its own
      {"go movetime 1000 wtime 60000 btime 60000", WHITE, 600},
      // no clock of that side
      {"go depth 5 nodes 1000 movetime 1000", WHITE, NONE},
      {"go wtime 1000", BLACK, NONE},
  };
  for (const auto &c : cases) {
    int budget = NONE;
    bool timed = GoBudget(ReadGo(SplitWords(c.go)), c.colour, budget);
    EXPECT_EQ(timed, c.budget != NONE) << c.go;
    EXPECT_EQ(budget, c.budget) << c.go << (c.colour == WHITE ? ", White" : ", Black");
  }
}

}  // namespace
