// The legal move generators: the order of the moves, the fused full list,
// the attack test, and the longest lists that set-up admits.
#include <vector>

#include "board/attack.h"
#include "board_test_util.h"
#include "driver/game.h"

namespace {

using namespace board_test;

// CAPTURES and QUIETS together cover a side that is not in check, EVASIONS a side that is. LEGAL
// takes either, since GenLegal chooses the path itself.
enum Generator { CAPTURES, QUIETS, EVASIONS, LEGAL };

// The moves one generator gives for the position at ply 0; for QUIETS, what
// GenQuiets appends after GenCaptures, as the full list is built.
std::string Generate(Generator g) {
  s_move list[MAX_MOVES];
  s_move *begin = list, *end = list;
  switch (g) {
    case CAPTURES: end = GenCaptures(list, 0); break;
    case QUIETS:
      // The captures are generated only to find where the quiet moves start, and begin steps over
      // them. With rooks on a1 and a8 the QUIETS text therefore runs to a1a7 and leaves out a1a8,
      // which is a capture.
      begin = GenCaptures(list, 0);
      end = GenQuiets(begin, 0);
      break;
    case EVASIONS: end = GenEvasions(list, 0); break;
    case LEGAL: end = GenLegal(list, 0); break;
  }
  return ListText(begin, end);
}

struct OrderCase {
  const char *what;
  const char *fen;
  Generator generator;
  // Moves in coordinate form separated by one space, in generation order, so a reordering fails as
  // surely as a missing move. A promotion ends in the letter of the new piece.
  const char *moves;
};

// A quiet list starts with castling, short before long, then the king and pieces from the highest
// square down, then the pawns, single steps before double ones. The en passant rows turn on two
// men leaving one rank: with the king on a5, pawns on b5 and c5 and a rook on h5, b5c6 empties
// both b5 and c5 and exposes the king, but a knight on g5 blocks the rook and the capture stands.
const OrderCase kOrderCases[] = {
    // Captures and queen promotions.
    {"no captures in the start position", START, CAPTURES, ""},
    {"a pinned knight does not move", "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", LEGAL, "e1f2 e1d2 e1f1 e1d1"},
    {"a rook pinned on a file takes its pinner or moves along the file",
     "4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", LEGAL, "e2e8 e2e7 e2e6 e2e5 e2e4 e2e3 e1f2 e1d2 e1f1 e1d1"},
    {"a bishop pinned on a rank does not move", "8/8/8/8/8/8/8/r2BK2k w - - 0 1", LEGAL, "e1f2 e1e2 e1d2 e1f1"},
    {"the king takes the undefended man only", "b6k/8/8/3n1n2/4K3/8/8/8 w - - 0 1", CAPTURES, "e4f5"},
    {"pinned men first, then the men from the highest square: g1 before b1",
     "7k/8/8/8/8/p4p1p/3n4/1NKR1rN1 w - - 0 1", CAPTURES, "d1f1 g1h3 g1f3 c1d2 b1a3 b1d2"},
    {"pawn captures towards the a-file before those towards the h-file",
     "4k3/8/2n5/1P1P4/8/8/8/4K3 w - - 0 1", CAPTURES, "d5c6 b5c6"},
    {"black pawn captures towards the a-file first", "4k3/8/8/8/4p1p1/3N1N2/8/4K3 b - - 0 1", CAPTURES,
     "g4f3 e4d3 e4f3"},
    {"queen promotions: capture towards a, advance, capture towards h",
     "1n1n2k1/2P5/8/8/8/8/8/4K3 w - - 0 1", CAPTURES, "c7b8q c7c8q c7d8q"},
    {"black queen promotions", "4k3/8/8/8/8/8/1p6/N1N1K3 b - - 0 1", CAPTURES, "b2a1q b2b1q b2c1q"},
    {"en passant that would open the king's rank", "4k3/8/8/KPp4r/8/8/8/8 w - c6 0 2", CAPTURES, ""},
    {"en passant with another man on the rank", "4k3/8/8/KPp3Nr/8/8/8/8 w - c6 0 2", CAPTURES, "b5c6"},
    {"black en passant that would open the king's rank", "8/8/8/8/R2pP2k/8/8/4K3 b - e3 0 2", CAPTURES, ""},
    {"en passant along the pin ray", "4k3/6b1/8/4Pp2/8/2K5/8/8 w - f6 0 2", CAPTURES, "e5f6"},
    {"en passant off the pin ray", "4k3/6b1/8/3pP3/8/2K5/8/8 w - d6 0 2", CAPTURES, ""},
    {"two pawns take en passant, the higher first", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 2", CAPTURES, "e5d6 c5d6"},
    // Quiet moves, castling and under-promotions.
    {"the start position's twenty moves", START, LEGAL,
     "g1h3 g1f3 b1c3 b1a3 h2h3 g2g3 f2f3 e2e3 d2d3 c2c3 b2b3 a2a3 "
     "h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4"},
    {"long castling with b1 attacked", "4k3/8/8/8/8/n7/8/R3K3 w Q - 0 1", QUIETS,
     "e1c1 e1f2 e1e2 e1d2 e1f1 e1d1 a1a2 a1d1 a1c1 a1b1"},
    {"no long castling with c1 attacked", "4k3/8/8/8/8/4b3/8/R3K3 w Q - 0 1", QUIETS,
     "e1e2 e1f1 e1d1 a1a8 a1a7 a1a6 a1a5 a1a4 a1a3 a1a2 a1d1 a1c1 a1b1"},
    {"no long castling with d1 attacked", "4k3/8/8/8/8/8/1n6/R3K3 w Q - 0 1", QUIETS,
     "e1f2 e1e2 e1d2 e1f1 a1a8 a1a7 a1a6 a1a5 a1a4 a1a3 a1a2 a1d1 a1c1 a1b1"},
    {"no long castling with b1 occupied", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", QUIETS,
     "e1f2 e1e2 e1d2 e1f1 e1d1 b1c3 b1a3 b1d2 a1a8 a1a7 a1a6 a1a5 a1a4 a1a3 a1a2"},
    {"black castles long only, f8 attacked", "r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", QUIETS,
     "e8c8 h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 h8h1 e8d8 e8e7 e8d7 "
     "a8d8 a8c8 a8b8 a8a7 a8a6 a8a5 a8a4 a8a3 a8a2 a8a1"},
    {"no short castling with g1 attacked", "4k3/8/8/8/8/7n/8/4K2R w K - 0 1", QUIETS,
     "h1h2 h1g1 h1f1 e1e2 e1d2 e1f1 e1d1"},
    {"no short castling with f1 occupied", "4k3/8/8/8/8/8/8/4KB1R w K - 0 1", QUIETS,
     "h1h8 h1h7 h1h6 h1h5 h1h4 h1h3 h1h2 h1g1 f1a6 f1b5 f1c4 f1h3 f1d3 f1g2 f1e2 e1f2 e1e2 e1d2 e1d1"},
    {"short castling before long", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", QUIETS,
     "e1g1 e1c1 h1h7 h1h6 h1h5 h1h4 h1h3 h1h2 h1g1 h1f1 e1f2 e1e2 e1d2 e1f1 e1d1 "
     "a1a7 a1a6 a1a5 a1a4 a1a3 a1a2 a1d1 a1c1 a1b1"},
    {"black castling", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", QUIETS,
     "e8g8 e8c8 h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 h8h1 e8f8 e8d8 e8f7 e8e7 e8d7 "
     "a8d8 a8c8 a8b8 a8a7 a8a6 a8a5 a8a4 a8a3 a8a2 a8a1"},
    {"under-promotions on both captures, the a-file side first", "rnb1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", QUIETS,
     "e1f2 e1e2 e1d2 e1f1 e1d1 b7a8n b7a8b b7a8r b7c8n b7c8b b7c8r"},
    {"queen promotions of those captures", "rnb1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", CAPTURES, "b7a8q b7c8q"},
    {"under-promotions by advance", "4k3/6P1/8/8/8/8/8/K7 w - - 0 1", QUIETS,
     "a1b2 a1a2 a1b1 g7g8n g7g8b g7g8r"},
    {"a pawn pinned on its file advances", "4r2k/8/8/8/8/8/4P3/4K3 w - - 0 1", QUIETS,
     "e1f2 e1d2 e1f1 e1d1 e2e3 e2e4"},
    {"a pawn pinned on a diagonal does not advance", "4k3/8/b7/8/8/8/4P3/5K2 w - - 0 1", QUIETS,
     "f1g2 f1f2 f1g1 f1e1"},
    {"single advances, then double advances, highest first", "4k3/8/8/8/8/1P6/P1P4P/4K3 w - - 0 1", QUIETS,
     "e1f2 e1e2 e1d2 e1f1 e1d1 b3b4 h2h3 c2c3 a2a3 h2h4 c2c4 a2a4"},
    {"black single advances, then double advances", "4k3/p1p4p/1p6/8/8/8/8/4K3 b - - 0 1", QUIETS,
     "e8f8 e8d8 e8f7 e8e7 e8d7 h7h6 c7c6 a7a6 b6b5 h7h5 c7c5 a7a5"},
    // Check evasions.
    {"double check: king moves only", "4r2k/8/8/8/8/3n4/2B5/4K3 w - - 0 1", EVASIONS, "e1d2 e1f1 e1d1"},
    {"a rank check: not beyond the king, not into the rook's rank", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1",
     EVASIONS, "e1f2 e1e2 e1d2"},
    {"a file check: the king may not step away along the file", "4k3/8/7K/3pP3/8/8/8/7r w - d6 0 2",
     EVASIONS, "h6g7 h6g6 h6g5"},
    {"a pawn check does not slide: e8f7", "4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", EVASIONS,
     "e8f8 e8d8 e8f7 e8e7 e8d7"},
    {"a pawn check does not slide: e6f7", "8/8/4k3/3P4/8/8/8/4K3 b - - 0 1", EVASIONS,
     "e6f7 e6e7 e6d7 e6f6 e6d6 e6f5 e6e5 e6d5"},
    {"a knight check: captures of the knight only", "4k3/8/8/8/8/1R1n4/1NP1P3/4K3 w - - 0 1", EVASIONS,
     "e1d2 e1f1 e1d1 b3d3 b2d3 e2d3 c2d3"},
    {"a double advance blocks a rank check", "4k3/8/8/8/K6r/8/4P3/8 w - - 0 1", EVASIONS,
     "a4b5 a4a5 a4b3 a4a3 e2e4"},
    {"king, pinned man, pieces, single and double advances, pawn capture",
     "1r5k/8/6b1/7P/1R3P2/7R/3PP3/1K2N3 w - - 0 1", EVASIONS,
     "b1b2 b1a2 b1c1 b1a1 h3d3 e1d3 e1c2 f4f5 d2d3 e2e4 h5g6"},
    {"pawn captures of the checker, towards the a-file first", "k7/8/2r4K/1P1P4/8/8/8/8 w - - 0 1", EVASIONS,
     "h6h7 h6g7 h6h5 h6g5 d5d6 d5c6 b5c6"},
    {"the checking pawn taken en passant", "4k3/8/8/2PpP3/4K3/8/8/8 w - d6 0 2", EVASIONS,
     "e4f5 e4d5 e4f4 e4d4 e4f3 e4e3 e4d3 e5d6 c5d6"},
    {"en passant onto the check line", "4k3/8/r6K/3pP3/8/8/8/8 w - d6 0 2", EVASIONS,
     "h6h7 h6g7 h6h5 h6g5 e5e6 e5d6"},
    {"promotions out of check: queen, knight, bishop, rook", "1r5K/P1P1P3/8/8/8/8/8/k7 w - - 0 1", EVASIONS,
     "h8h7 h8g7 c7b8q c7b8n c7b8b c7b8r e7e8q e7e8n e7e8b e7e8r c7c8q c7c8n c7c8b c7c8r "
     "a7b8q a7b8n a7b8b a7b8r"},
};

TEST(BoardGen, OrderOfTheMoves) {
  for (const OrderCase &c : kOrderCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetPosition(c.fen));
    // The EVASIONS rows must be in check and all others must not be, because the separate
    // generators are split by that condition. A mistyped position stops here instead of showing up
    // as a wrong list.
    ASSERT_EQ(InCheck(), c.generator == EVASIONS) << c.fen;
    // Generate returns a std::string, so this compares texts and not pointers. EXPECT lets the
    // remaining rows run after a mismatch, while the ASSERTs above end the test.
    EXPECT_EQ(Generate(c.generator), c.moves) << c.fen;
  }
}

TEST(BoardGen, CheckmateLeavesNoMove) {
  ASSERT_TRUE(SetPosition("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2"));
  // The queen on h4 checks the king on e1 through g3 and f2. No white man can take it or reach g3,
  // and f2, the king's one empty neighbour, lies on the checking line.
  MakeMove(FindMove("d8h4"), 0);
  ASSERT_TRUE(InCheck());
  s_move list[MAX_MOVES];
  // MakeMove at ply 0 filled the slots of ply 1, so the generators are given ply 1. A result equal
  // to list means that no move was added.
  EXPECT_EQ(GenEvasions(list, 1), list);
  EXPECT_EQ(GenLegal(list, 1), list);
}

TEST(BoardGen, StalemateLeavesNoMove) {
  ASSERT_TRUE(SetPosition("k7/8/1Q6/8/8/8/8/4K3 w - - 0 1"));
  // The king's step passes the turn to Black and leaves the queen on b6 covering a7, b7 and b8,
  // the three squares the black king could go to, while a8 itself is not attacked.
  MakeMove(FindMove("e1d2"), 0);
  ASSERT_FALSE(InCheck());
  s_move list[MAX_MOVES];
  // GenQuiets starts writing where GenCaptures stopped, so the end equals list only when both add
  // nothing.
  EXPECT_EQ(GenQuiets(GenCaptures(list, 1), 1), list);
  EXPECT_EQ(GenLegal(list, 1), list);
}

// The generators write the move field of their own entries only.
TEST(BoardGen, GeneratorsWriteOnlyTheMoveFields) {
  // Generated move words keep bit 15 and bits 27 to 31 clear, and this value has some of them set,
  // so no generated move can be mistaken for it.
  const Move SENTINEL = 0xDEADBEEF;
  // In the second position the pawn on d5 checks the king on e4, which sends GenLegal through the
  // evasions; the first covers the path out of check.
  for (const char *fen : {KIWIPETE, "4k3/8/8/2PpP3/4K3/8/8/8 w - d6 0 2"}) {
    ASSERT_TRUE(SetPosition(fen));
    s_move list[MAX_MOVES];
    for (s_move &m : list) m = s_move{SENTINEL, 12345};
    s_move *end = GenLegal(list, 0);
    for (s_move *m = list; m < end; ++m) EXPECT_EQ(m->score, 12345);
    // The entry at end must be untouched too: a generator that wrote a candidate and then declined
    // to advance would fail here. These lists are far shorter than MAX_MOVES, so end is still
    // inside the array.
    EXPECT_EQ(end->move, SENTINEL);
    EXPECT_EQ(end->score, 12345);
  }
}

// Copies out the move words alone, because the generators leave score unset and comparing it would
// read leftover values. Vectors let one comparison check length, content and order.
std::vector<Move> Words(const s_move *begin, const s_move *end) {
  std::vector<Move> words;
  for (const s_move *m = begin; m < end; ++m) words.push_back(m->move);
  return words;
}

// The fused full list against the separate generators, at every node of
// a small tree: evasions in check, else captures followed by quiet moves.
long CompareGenerators(int ply, int depth) {
  s_move legal[MAX_MOVES], split[MAX_MOVES];
  s_move *legal_end = GenLegal(legal, ply);
  // GenLegal must reach this same choice from the position itself. GenQuiets appends to the
  // captures, so split holds one continuous list.
  s_move *split_end = InCheck() ? GenEvasions(split, ply) : GenQuiets(GenCaptures(split, ply), ply);
  // EXPECT, not ASSERT: a fatal assertion returns without a value and will not compile in a
  // function that returns long.
  EXPECT_EQ(Words(legal, legal_end), Words(split, split_end)) << "at ply " << ply;
  long nodes = 1;
  // A node at depth 0 has had its lists compared and only makes no further moves. From the start
  // position depth 3 thus compares 1 + 20 + 400 + 8902 = 9323 nodes.
  if (depth == 0) return nodes;
  for (s_move *m = legal; m < legal_end; ++m) {
    MakeMove(m->move, ply);
    nodes += CompareGenerators(ply + 1, depth - 1);
    UnmakeMove(m->move, ply);
  }
  return nodes;
}

TEST(BoardGen, FullListEqualsCapturesThenQuietsOrEvasions) {
  struct Tree {
    const char *fen;
    int depth;
  };
  // The last two trees start with an en passant capture that would expose the king: along the rank
  // from a4 to h4 for Black, along the diagonal from g7 to c3 for White.
  const Tree trees[] = {{START, 3},
                        {KIWIPETE, 3},
                        {POS3, 4},
                        {POS4, 3},
                        {POS4_MIRRORED, 3},
                        {POS5, 3},
                        {POS6, 3},
                        {"r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 0 1", 3},
                        {"8/8/8/8/R2pP2k/8/8/4K3 b - e3 0 2", 4},
                        {"4k3/6b1/8/3pP3/8/2K5/8/8 w - d6 0 2", 4}};
  long nodes = 0;
  for (const Tree &t : trees) {
    SCOPED_TRACE(t.fen);
    ASSERT_TRUE(SetPosition(t.fen));
    nodes += CompareGenerators(0, t.depth);
  }
  // Guards against trees that quietly shrink, for instance through an empty list at the root,
  // where the comparisons would still pass.
  EXPECT_GT(nodes, 100000);
}

// The attack test, whoever stands on the square.
TEST(BoardAttack, AttackedSquares) {
  struct Case {
    const char *fen;
    const char *square;
    int by;
    int attacked;
  };
  // Attacked reads the board as it stands, with the king as a blocker. The rook on a1 does not
  // reach f1 past a king on e1, so this test alone cannot tell whether that king may step to f1.
  // The evasion rows have the same position, and their list omits e1f1.
  const Case cases[] = {
      {START, "e3", BLACK, 0},
      {START, "f6", BLACK, 1},
      {START, "e2", WHITE, 1},  // own men defend
      {START, "a6", BLACK, 1},  // knight b8
      {START, "d4", WHITE, 0},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4", BLACK, 1},  // a white man attacked by a black pawn
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "d5", WHITE, 1},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "d4", BLACK, 0},  // pawns take diagonally only
      {"K6k/8/8/8/8/8/8/R7 w - - 0 1", "h1", WHITE, 1},
      {"K6k/8/8/8/8/8/8/R3n3 w - - 0 1", "h1", WHITE, 0},  // blocked on e1
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "f1", BLACK, 0},  // the king blocks the rook's rank
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "d1", BLACK, 1},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "d2", WHITE, 1},  // the white king
      {"6k1/8/8/8/8/8/8/B6K w - - 0 1", "h8", WHITE, 1},   // the long diagonal
      {"6k1/8/8/8/8/8/8/B6K w - - 0 1", "g8", WHITE, 0},
      {"8/7k/8/8/8/8/1Q6/7K w - - 0 1", "b8", WHITE, 1},   // a queen on the file
      {"8/7k/8/8/8/8/1Q6/7K w - - 0 1", "a1", WHITE, 1},   // and on the diagonal
      {"8/7k/8/8/8/8/1Q6/7K w - - 0 1", "c4", WHITE, 0},
      {"7k/8/8/8/8/8/7p/7K w - - 0 1", "g1", BLACK, 1},    // a black pawn on the h-file
      {"7k/8/8/8/8/p7/8/K7 w - - 0 1", "h1", BLACK, 0},    // no wrap from the a-file
      {"k7/8/7P/8/8/8/8/K7 w - - 0 1", "a8", WHITE, 0},    // no wrap from the h-file
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(SetPosition(c.fen));
    EXPECT_EQ(Attacked(Sq(c.square), c.by), c.attacked) << c.fen << " " << c.square;
  }
}

// Set-up admits up to nine queens, two rooks, two bishops and two knights a
// side; the lists must hold the longest move list of any position it takes.
TEST(BoardGen, CrowdedPositionsFitTheLists) {
  struct Case {
    const char *fen;
    int moves;
  };
  // The first row has nine queens, two rooks, two bishops and two knights, the full set allowed to
  // a side. The second is the first with ranks flipped and colours swapped, so Black must reach
  // the same 218.
  const Case cases[] = {
      // The most moves known for a legal position; a search over placements
      // that set-up accepts found no list longer than 218 either.
      {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 218},
      {"Kbnn1kb1/PP1q4/q4q2/2q4q/4q3/1q4q1/3q4/r6r b - - 0 1", 218},
      {"BR1Q4/6Q1/K3Q3/2Q4Q/B4Q2/N2Q4/NR4Q1/kb2Q3 w - - 0 1", 218},
      {"1Q4Q1/3Q4/Q4Q2/2Q4Q/4Q3/1Q6/R5Rb/1KB1BNNk w - - 0 1", 217},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetPosition(c.fen));
    EXPECT_EQ(root_list.count, c.moves);
    // Twice the usual size, so that a list somewhat longer than MAX_MOVES is reported by the
    // comparisons and does not first run past this array.
    s_move list[2 * MAX_MOVES];
    EXPECT_EQ(GenLegal(list, 0) - list, c.moves);
    EXPECT_EQ(GenQuiets(GenCaptures(list, 0), 0) - list, c.moves);
    EXPECT_LE(c.moves, MAX_MOVES);
  }
}

}  // namespace
