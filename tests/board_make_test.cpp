// Making and unmaking moves: the rules for castling rights, en passant
// squares, the fifty-move count and material, and exact restoration.
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "board_test_util.h"

namespace {

using namespace board_test;

struct RuleCase {
  const char *what;
  const char *fen;
  const char *move;
  // castle_after adds 1 for White's short right, 2 for White's long one, 4 for Black's short and 8
  // for Black's long. ep_after is the square passed over, numbered rank * 8 + file from a1 = 0, so
  // f6 is 45, and 0 means none.
  int castle_after, ep_after, fifty_after;
  std::vector<std::pair<const char *, int>> squares;  // squares and their codes after the move
  // Index WHITE or BLACK is the side's material value, a piece code is the number of such men, and
  // 4 or 12 is White's or Black's count of men above pawns. b7b8q gives +800, a queen's 900 less
  // the pawn's 100.
  std::vector<std::pair<int, int>> count_changes;     // pcount index and change; others unchanged
};

// Starting the count at 5 tells a move that counts on, giving 6, from one that resets it to 0.
const char *const CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1";
const char *const CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5 1";

// Both ends of a move can cost a right: a1a8 takes away 2 for leaving a1 and 8 for the rook lost
// on a8, so 15 becomes 5. The rows with pawns on h4 and a5 catch a neighbour test that wraps round
// the board edge, as those squares are 31 and 32.
const RuleCase kRuleCases[] = {
    {"white castles short", CASTLING, "e1g1", 12, 0, 0,
     {{"e1", 0}, {"f1", WR}, {"g1", WK}, {"h1", 0}}, {}},
    {"white castles long", CASTLING, "e1c1", 12, 0, 0,
     {{"a1", 0}, {"b1", 0}, {"c1", WK}, {"d1", WR}, {"e1", 0}}, {}},
    {"black castles short", CASTLING_BLACK, "e8g8", 3, 0, 0,
     {{"e8", 0}, {"f8", BR}, {"g8", BK}, {"h8", 0}}, {}},
    {"black castles long", CASTLING_BLACK, "e8c8", 3, 0, 0,
     {{"a8", 0}, {"b8", 0}, {"c8", BK}, {"d8", BR}, {"e8", 0}}, {}},
    {"a king move loses both rights", CASTLING, "e1e2", 12, 0, 6, {{"e2", WK}}, {}},
    {"a black king move loses both rights", CASTLING_BLACK, "e8d8", 3, 0, 6, {{"d8", BK}}, {}},
    {"the a1 rook leaves", CASTLING, "a1a2", 13, 0, 6, {{"a2", WR}}, {}},
    {"the h1 rook leaves", CASTLING, "h1h5", 14, 0, 6, {{"h5", WR}}, {}},
    {"the a8 rook leaves", CASTLING_BLACK, "a8a3", 7, 0, 6, {{"a3", BR}}, {}},
    {"the a1 rook leaves without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 5 1", "a1a2", 13, 0, 6, {}, {}},
    {"a rook leaving d1 changes nothing", "r3k2r/8/8/8/8/8/8/3RK2R w Kkq - 5 1", "d1d5", 13, 0, 6, {}, {}},
    {"a rook takes the rook on a8", CASTLING, "a1a8", 5, 0, 0,
     {{"a1", 0}, {"a8", WR}}, {{BLACK, -500}, {BR, -1}, {12, -1}}},
    {"a black rook takes the rook on h1", CASTLING_BLACK, "h8h1", 10, 0, 0,
     {{"h8", 0}, {"h1", BR}}, {{WHITE, -500}, {WR, -1}, {4, -1}}},
    {"a bishop takes the rook on h8", "r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq - 5 1", "b2h8", 11, 0, 0,
     {{"h8", WB}}, {{BLACK, -500}, {BR, -1}, {12, -1}}},
    {"a knight takes a rook away from the corners", "r3k2r/8/8/8/3r4/8/4N3/R3K2R w KQkq - 5 1", "e2d4", 15, 0, 0,
     {{"d4", WN}}, {{BLACK, -500}, {BR, -1}, {12, -1}}},
    {"a quiet knight move counts on", "4k3/8/8/8/8/8/8/4K1N1 w - - 41 1", "g1f3", 0, 0, 42, {{"f3", WN}}, {}},
    {"a single pawn step resets the count", "4k3/8/8/8/8/8/4P3/4K3 w - - 41 1", "e2e3", 0, 0, 0, {{"e3", WP}}, {}},
    {"e2e4 with no black pawn beside", START, "e2e4", 15, 0, 0, {{"e4", WP}, {"e2", 0}}, {}},
    {"f7f5 beside the pawn on e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", "f7f5", 15, 45, 0,
     {{"f5", BP}}, {}},
    {"d2d4 beside a black pawn on c4", "4k3/8/8/8/2p5/8/3P4/4K3 w - - 0 1", "d2d4", 0, 19, 0, {{"d4", WP}}, {}},
    {"h2h4 with a black pawn on a5, not beside", "4k3/8/8/p7/8/8/7P/4K3 w - - 0 1", "h2h4", 0, 0, 0, {}, {}},
    {"a7a5 with a white pawn on h4, not beside", "4k3/p7/8/8/7P/8/8/4K3 b - - 0 1", "a7a5", 0, 0, 0, {}, {}},
    {"e5xf6 takes the pawn on f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6", 15, 0, 0,
     {{"e5", 0}, {"f5", 0}, {"f6", WP}}, {{BLACK, -100}, {BP, -1}}},
    {"e4xd3 takes the pawn on d4", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", 0, 0, 0,
     {{"e4", 0}, {"d4", 0}, {"d3", BP}}, {{WHITE, -100}, {WP, -1}}},
    {"b7b8=Q", "4k3/1P6/8/8/8/8/8/4K3 w - - 3 1", "b7b8q", 0, 0, 0,
     {{"b7", 0}, {"b8", WQ}}, {{WHITE, 800}, {WP, -1}, {WQ, 1}, {4, 1}}},
    {"b7xa8=N takes the rook and its right", "r3k3/1P6/8/8/8/8/8/4K3 w q - 3 1", "b7a8n", 0, 0, 0,
     {{"b7", 0}, {"a8", WN}}, {{WHITE, 200}, {WP, -1}, {WN, 1}, {4, 1}, {BLACK, -500}, {BR, -1}, {12, -1}}},
    {"g2xh1=R takes the rook and its right", "4k3/8/8/8/8/8/6p1/4K2R b K - 0 1", "g2h1r", 0, 0, 0,
     {{"g2", 0}, {"h1", BR}}, {{BLACK, 400}, {BP, -1}, {BR, 1}, {12, 1}, {WHITE, -500}, {WR, -1}, {4, -1}}},
    {"e2e1=B", "8/8/8/8/8/5k2/4p3/K7 b - - 0 1", "e2e1b", 0, 0, 0,
     {{"e2", 0}, {"e1", BB}}, {{BLACK, 200}, {BP, -1}, {BB, 1}, {12, 1}}},
};

TEST(BoardMake, RulesOfTheMoves) {
  for (const RuleCase &c : kRuleCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetPosition(c.fen));
    Move m = FindMove(c.move);
    ASSERT_NE(m, 0u) << c.move << " is not generated";
    const Board before = pos;
    // Made at ply 0, the move writes castle, ep and fifty in slot 1, which is why the checks below
    // read index 1.
    MakeMove(m, 0);
    EXPECT_EQ(pos.castle[1], c.castle_after);
    EXPECT_EQ(pos.ep[1], c.ep_after);
    EXPECT_EQ(pos.fifty[1], c.fifty_after);
    EXPECT_EQ(pos.side, before.side ^ 8);
    for (const auto &sq : c.squares) EXPECT_EQ(pos.board[Sq(sq.first)], sq.second) << sq.first;
    // Indices that a row does not list stay 0 here, so an unexpected change in any of the sixteen
    // counters fails too.
    int change[16] = {};
    for (const auto &cc : c.count_changes) change[cc.first] = cc.second;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pos.pcount[i] - before.pcount[i], change[i]) << "pcount[" << i << "]";
    EXPECT_EQ(BoardFault(1), "");
    UnmakeMove(m, 0);
    // Slot 1 is named because the make wrote it and the unmake does not have to restore it.
    EXPECT_EQ(FirstDifference(before, pos, 1), "");
  }
}

TEST(BoardMake, CastlingWordsAndKingSquares) {
  ASSERT_TRUE(SetPosition(CASTLING));
  // The low six bits hold the from square and the next six the to square: e1g1 has 4 + 6 * 64 =
  // 0x184. The whole word is compared, so a change of layout shows up here.
  EXPECT_EQ(FindMove("e1g1"), 0x01200184u);
  EXPECT_EQ(FindMove("e1c1"), 0x02200084u);
  MakeMove(0x01200184u, 0);
  // The king's square is kept apart from the board array, and castling must update both on make
  // and on unmake; 6 is g1 and 4 is e1.
  EXPECT_EQ(pos.wking, 6);
  UnmakeMove(0x01200184u, 0);
  EXPECT_EQ(pos.wking, 4);
  ASSERT_TRUE(SetPosition(CASTLING_BLACK));
  EXPECT_EQ(FindMove("e8g8"), 0x01A00FBCu);
  EXPECT_EQ(FindMove("e8c8"), 0x02A00EBCu);
  MakeMove(0x02A00EBCu, 0);
  EXPECT_EQ(pos.bking, 58);
}

TEST(BoardMake, MoveWordFields) {
  ASSERT_TRUE(SetPosition("r3k3/1P6/8/8/8/8/8/4K3 w q - 3 1"));
  Move m = FindMove("b7a8n");
  EXPECT_EQ(MoveFrom(m), Sq("b7"));
  EXPECT_EQ(MoveTo(m), Sq("a8"));
  // The promotion field holds a type without colour, 3 for a knight, while the captured and mover
  // fields hold coloured codes.
  EXPECT_EQ(MovePromo(m), 3);
  EXPECT_EQ(MoveCaptured(m), BR);
  EXPECT_EQ(MoveMover(m), WP);
  EXPECT_EQ(MoveKind(m), PROMOTION);
  EXPECT_EQ(m & 0xF8008000u, 0u);  // bit 15 and bits 27-31 stay clear
  ASSERT_TRUE(SetPosition("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"));
  m = FindMove("e5f6");
  EXPECT_EQ(MoveKind(m), EN_PASSANT);
  // The captured man is recorded although the to square f6 is empty: the pawn taken stands on f5.
  EXPECT_EQ(MoveCaptured(m), BP);
  EXPECT_EQ(MoveKind(FindMove("d2d4")), DOUBLE_PUSH);
  EXPECT_EQ(MoveKind(FindMove("d2d3")), NORMAL);
  EXPECT_EQ(MoveKind(FindMove("e1e2")), NORMAL);
}

// Make and unmake of every legal move, one and two plies deep, at a ply
// other than 0: each made position is consistent and each unmake restores
// every field but the slot the make wrote.
void CheckMovesOf(int ply, int depth) {
  s_move list[MAX_MOVES];
  s_move *end = GenLegal(list, ply);
  for (s_move *m = list; m < end; ++m) {
    const Board before = pos;
    MakeMove(m->move, ply);
    std::string wrong = BoardFault(ply + 1);
    ASSERT_EQ(wrong, "") << "after " << MoveToText(m->move).text << " at ply " << ply;
    // Goes deeper while the move is on the board, so the unmake below also has to work after other
    // moves were made and taken back on top of it.
    if (depth > 1) CheckMovesOf(ply + 1, depth - 1);
    UnmakeMove(m->move, ply);
    wrong = FirstDifference(before, pos, ply + 1);
    ASSERT_EQ(wrong, "") << "after unmaking " << MoveToText(m->move).text << " at ply " << ply;
  }
}

TEST(BoardMake, UnmakeRestoresEveryFieldForEveryMove) {
  const char *fens[] = {START, KIWIPETE, POS3, POS4, POS4_MIRRORED, POS5, POS6, CASTLING, CASTLING_BLACK,
                        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
                        "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 0 1"};
  for (const char *fen : fens) {
    SCOPED_TRACE(fen);
    ASSERT_TRUE(SetPosition(fen));
    // Start from ply 3 with the slots of ply 0 copied there.
    pos.castle[3] = pos.castle[0];
    pos.ep[3] = pos.ep[0];
    pos.fifty[3] = pos.fifty[0];
    // Moves are made at plies 3 and 4 and write slots 4 and 5, so code that used a fixed slot in
    // place of the given ply would be caught.
    CheckMovesOf(3, 2);
  }
}

// Random legal games, each ply one slot further up the stacks: after every
// make of every legal move the key and every other form agree with the
// mailbox, and every unmake restores the position exactly.
TEST(BoardMake, KeyStaysExactOverRandomGames) {
  // Seven positions, matched by game % 7 below, so each is played 20 times in 140 games. A change
  // in the length of the list needs the same change there.
  const char *fens[] = {START, KIWIPETE, POS3, POS4, POS5, POS6, "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 0 1"};
  std::mt19937 rng(2024);
  int made = 0;
  for (int game = 0; game < 140; ++game) {
    const char *fen = fens[game % 7];
    ASSERT_TRUE(SetPosition(fen));
    // MakeMove at ply writes slot ply + 1, which must stay below PLY_SLOTS.
    for (int ply = 0; ply + 1 < PLY_SLOTS; ++ply) {
      s_move list[MAX_MOVES];
      s_move *end = GenLegal(list, ply);
      // Mate or stalemate ends the game; going on would also take a remainder by zero where the
      // next move is drawn.
      if (end == list) break;
      for (s_move *m = list; m < end; ++m) {
        const Board before = pos;
        MakeMove(m->move, ply);
        ++made;
        std::string wrong = BoardFault(ply + 1);
        ASSERT_EQ(wrong, "") << fen << ": game " << game << " ply " << ply << " move " << MoveToText(m->move).text;
        UnmakeMove(m->move, ply);
        wrong = FirstDifference(before, pos, ply + 1);
        ASSERT_EQ(wrong, "") << fen << ": game " << game << " ply " << ply << " unmaking " << MoveToText(m->move).text;
      }
      // Every move has been tried and taken back by now; one drawn at random stays made and
      // carries the game a ply further.
      MakeMove(list[rng() % (end - list)].move, ply);
    }
  }
  EXPECT_GT(made, 100000);
}

// Plays the moves at rising plies from the set-up position, each found in
// the list generated at its ply; returns the key reached.
u64 KeyAfter(const char *fen, std::initializer_list<const char *> moves) {
  EXPECT_TRUE(SetPosition(fen));
  int p = 0;
  for (const char *text : moves) {
    s_move list[MAX_MOVES];
    s_move *end = GenLegal(list, p);
    Move m = 0;
    for (s_move *x = list; x < end; ++x)
      if (std::strcmp(MoveToText(x->move).text, text) == 0) m = x->move;
    EXPECT_NE(m, 0u) << text;
    if (!m) return 0;
    MakeMove(m, p++);
  }
  return pos.hashkey;
}

TEST(BoardKeys, TranspositionsShareTheKey) {
  EXPECT_EQ(KeyAfter(START, {"g1f3", "g8f6", "b1c3"}), KeyAfter(START, {"b1c3", "g8f6", "g1f3"}));
  // The knights are home after four moves that advance the fifty-move count, so equal keys mean
  // that the count is not part of the key.
  EXPECT_EQ(KeyAfter(START, {"g1f3", "g8f6", "f3g1", "f6g8"}), KeyAfter(START, {}));
  // Rights lost and regained differ: the king went and came back.
  EXPECT_NE(KeyAfter(CASTLING, {"e1f1", "e8f8", "f1e1", "f8e8"}), KeyAfter(CASTLING, {}));
  // After both kings have moved, the key must equal that of the same men set up with no castling
  // rights.
  EXPECT_EQ(KeyAfter(CASTLING, {"e1f1", "e8f8", "f1e1", "f8e8"}), KeyAfter("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {}));
}

// A double step that no enemy pawn can take records no en passant square,
// so the key equals that of the same position set up without one.
TEST(BoardKeys, UselessEnPassantSquareStaysOutOfTheKey) {
  ASSERT_TRUE(SetPosition(START));
  MakeMove(FindMove("e2e4"), 0);
  u64 key = pos.hashkey;
  ASSERT_TRUE(SetPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
  EXPECT_EQ(pos.hashkey, key);
  ASSERT_TRUE(SetPosition("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2"));
  MakeMove(FindMove("f7f5"), 0);
  key = pos.hashkey;
  ASSERT_TRUE(SetPosition("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3"));
  // 45 is f6. The made position has its en passant term in the key and the one set up without the
  // square has not, so adding that term by XOR must close the whole difference.
  EXPECT_EQ(pos.hashkey ^ castle_ep_keys[45], key);
}

}  // namespace
