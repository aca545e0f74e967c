// The static evaluation and the capture estimate.
#include <random>
#include <vector>

#include "driver/game.h"
#include "eval/eval.h"
#include "search_support.h"

namespace {

using namespace search_test;

// Scores are from the side to move: after 1. e4 White's pawn is worth 8 instead of 1 on e2, so
// Black, to move, sees 1 - 8 = -7. A change to a piece value or a square bonus must be carried
// into these sums by hand.
TEST(Evaluate, Values) {
  // A pawn is 100 plus a rank step (1, 2, 3 on e2, e3, e4) and 5 more on a centre square, less 10
  // for each extra pawn on its file. Knights and bishops add their square's Centrality to 300,
  // rooks and queens add nothing. Kings add theirs only while at most four pieces other than kings
  // and pawns remain on both sides together: e4 against g7 gives 8 - 2.
  struct { const char *what, *fen; int score; } cases[] = {
      {"start", START, 0},
      {"after 1. e4, Black to move", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", -7},
      {"two pawns on a file", "4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", 200 + 1 + 2 - 10},
      {"three pawns on a file", "4k3/8/8/8/4P3/4P3/4P3/4K3 w - - 0 1", 300 + 1 + 2 + 3 + 5 - 20},
      {"pawns on neighbouring files", "4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", 200 + 2},
      {"black doubled pawns", "4k3/4p3/4p3/8/8/8/8/4K3 w - - 0 1", -(200 + 1 + 2 - 10)},
      {"black centre pawn", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", -(100 + 3 + 5)},
      {"knight d4", "4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", 308},
      {"knight c3", "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", 304},
      {"knight b2", "4k3/8/8/8/8/8/1N6/4K3 w - - 0 1", 302},
      {"knight a1", "4k3/8/8/8/8/8/8/N3K3 w - - 0 1", 300},
      {"bishop e5", "4k3/8/8/4B3/8/8/8/4K3 w - - 0 1", 308},
      {"black bishop f6, Black to move", "4k3/8/5b2/8/8/8/8/4K3 b - - 0 1", 304},
      {"rook d4", "4k3/8/8/8/3R4/8/8/4K3 w - - 0 1", 500},
      {"queen d4", "4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1", 900},
      {"five pieces: no king term", "r6r/6k1/8/8/4K3/8/8/R2B3R w - - 0 1", 300},
      {"four pieces: kings count", "r6r/6k1/8/8/4K3/8/8/R6R w - - 0 1", 8 - 2},
      {"kings and pawns", "8/8/3k4/8/8/8/4P3/3K4 w - - 0 1", 100 + 1 + 0 - 4},
      {"queen against a lone king", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 900},
      {"the same with the king on e4", "4k3/8/8/8/4K3/8/8/3Q4 w - - 0 1", 908},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(c.fen)) << c.what;
    EXPECT_EQ(Evaluate(), c.score) << c.what;
  }
}

// Squares count from a1 = 0 along the ranks, so d4 is 3 * 8 + 3 = 27.
TEST(Evaluate, Centrality) {
  struct { int square, value; } cases[] = {
      {27, 8}, {28, 8}, {35, 8}, {36, 8},  // d4 e4 d5 e5
      {18, 4}, {21, 4}, {42, 4}, {45, 4}, {26, 4},  // c3 f3 c6 f6 c4
      {9, 2}, {14, 2}, {49, 2}, {54, 2}, {33, 2},  // b2 g2 b7 g7 b5
      {0, 0}, {7, 0}, {56, 0}, {63, 0}, {24, 0}, {4, 0},  // corners, a4, e1
  };
  for (auto c : cases) EXPECT_EQ(Centrality(c.square), c.value) << c.square;
  int total = 0;
  for (int s = 0; s < 64; ++s) total += Centrality(s);
  // The sum, 120, also covers the squares not listed above: four of 8, twelve of 4, twenty of 2
  // and the 28 edge squares at 0.
  EXPECT_EQ(total, 4 * 8 + 12 * 4 + 20 * 2);
}

// Random legal games from a few positions: every position reached and its
// colour-reversed mirror evaluate alike.
TEST(Evaluate, MirroredPositionsScoreTheSame) {
  const char *starts[] = {
      START,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
  };
  // A fixed seed and the raw generator output, with no distribution object, keep the choice of
  // moves repeatable from run to run.
  std::mt19937 random(2024);
  std::vector<std::string> positions;
  for (const char *fen : starts) {
    for (int game = 0; game < 2; ++game) {
      ASSERT_TRUE(Position(fen));
      for (int ply = 0; ply < 40 && game_state == IN_PROGRESS; ++ply) {
        // Saved before the move is made, so the start position is included and the one after a
        // game's last move is not.
        positions.push_back(Fen());
        // The loop's state test also protects the modulo, which needs at least one move in the
        // root list.
        game_state = MakeGameMove(root_list.moves[random() % root_list.count].move);
      }
    }
  }
  // Five starts, two games and 40 plies give at most 400 positions; the floor fails the test if
  // games end too early to prove much.
  ASSERT_GE(positions.size(), 300u);
  int nonzero = 0;
  for (const std::string &fen : positions) {
    ASSERT_TRUE(Position(fen.c_str()));
    int score = Evaluate();
    std::string mirror = Mirror(fen);
    ASSERT_TRUE(Position(mirror.c_str())) << fen;
    // Equal, not negated: the mirror swaps the side to move along with the colours.
    EXPECT_EQ(Evaluate(), score) << fen << " / " << mirror;
    nonzero += score != 0;
  }
  // An evaluation stuck at 0 would pass every mirror comparison, so most scores have to differ
  // from 0.
  EXPECT_GT(nonzero, 250);
}

// The evaluation of the position a move leads to, worked out without
// playing the move, is the evaluation after playing it: every kind of move
// over random games.
TEST(Evaluate, AfterAMoveWithoutPlayingIt) {
  const char *starts[] = {
      START,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
  };
  std::mt19937 random(99);
  int checked = 0;
  for (const char *fen : starts) {
    ASSERT_TRUE(Position(fen));
    for (int ply = 0; ply < 60 && game_state == IN_PROGRESS; ++ply) {
      for (int i = 0; i < root_list.count; ++i) {
        Move move = root_list.moves[i].move;
        // Needs the position and its score from before the move; the result is already from the
        // opponent's side, like Evaluate() once the move is made.
        int predicted = EvaluateAfter(move, Evaluate());
        MakeMove(move, 0);
        int actual = Evaluate();
        // Taken back before the check, so that a failure prints the position the move starts from,
        // and the next move and the game itself continue from there.
        UnmakeMove(move, 0);
        ASSERT_EQ(predicted, actual) << Fen() << " " << MoveToText(move).text;
        ++checked;
      }
      game_state = MakeGameMove(root_list.moves[random() % root_list.count].move);
    }
  }
  // At most 6 * 60 = 360 positions are visited, so this asks for about 14 moves in each.
  EXPECT_GT(checked, 5000);
}

// The gain is what is captured, plus 800 for a promotion, less the full value of the piece then
// standing on the target square if the enemy attacks it. Taking a defended rook with a promoting
// pawn gives 500 + 800 - 900 = 400, the new queen being what is lost. The result is from the
// mover's side, so Black's good captures are positive too.
TEST(CaptureGain, Values) {
  struct { const char *what, *fen, *move; int gain; } cases[] = {
      {"queen takes a defended pawn", "4k3/3p4/8/8/8/8/8/3QK3 w - - 0 1", "d1d7", -800},
      {"pawn takes an undefended rook", "4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},
      {"promotion to a free square", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 800},
      {"under-promotion counts the same", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", 800},
      {"capture-promotion onto a defended rook", "1r6/P1k5/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 400},
      {"promotion push onto an attacked square", "r5k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", -100},
      {"knight takes a defended pawn", "4k3/8/3p4/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", -200},
      {"bishop takes a defended knight", "4k3/8/4p3/3n4/8/8/6B1/4K3 w - - 0 1", "g2d5", 0},
      {"rook takes an undefended queen", "4k3/8/8/8/8/8/1q5R/4K3 w - - 0 1", "h2b2", 900},
      {"king takes an undefended knight", "4k3/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1d2", 300},
      {"quiet move onto an attacked square", "4k3/8/8/8/8/1p6/8/R3K3 w - - 0 1", "a1a2", -500},
      {"quiet king move", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1e2", 0},
      {"black pawn takes a defended bishop", "4k3/8/8/4p3/3B4/2P5/8/4K3 b - - 0 1", "e5d4", 200},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", 100},
      {"en passant onto a defended square", "4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", 0},
  };
  for (auto c : cases) {
    ASSERT_TRUE(Position(c.fen)) << c.what;
    Move move = Legal(c.move);
    // Legal gives 0 for a move it can't find, so a mistyped case stops here instead of testing a
    // null move.
    ASSERT_NE(move, 0u) << c.what;
    u64 key = pos.hashkey;
    EXPECT_EQ(CaptureGain(move), c.gain) << c.what;
    // The estimate must leave the board as it was; the hash key stands in for comparing the whole
    // position.
    EXPECT_EQ(pos.hashkey, key);
  }
}

}  // namespace
