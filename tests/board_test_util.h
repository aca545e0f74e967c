// Helpers shared by the board tests: set-up from FEN, move lists as text,
// and the whole-board check with its snapshots (board/check.h).
#ifndef VELMOR_TESTS_BOARD_TEST_UTIL_H
#define VELMOR_TESTS_BOARD_TEST_UTIL_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/board.h"
#include "board/check.h"
#include "board/gen.h"
#include "board/keys.h"
#include "board/move.h"
#include "board/tables.h"
#include "driver/fen.h"
#include "driver/movetext.h"
#include "support.h"

namespace board_test {

inline const char *const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline const char *const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
inline const char *const POS3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
inline const char *const POS4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
inline const char *const POS4_MIRRORED = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
inline const char *const POS5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
inline const char *const POS6 = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

// Sets up fen for the test; a rejected FEN fails the test with set-up's message.
inline ::testing::AssertionResult SetPosition(const char *fen) {
  InitTestEngine();
  if (SetFen(fen)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "set-up rejected " << fen << ": " << fen_error;
}

inline std::string ListText(const s_move *begin, const s_move *end) {
  std::string text;
  for (const s_move *m = begin; m < end; ++m) {
    if (!text.empty()) text += ' ';
    text += MoveToText(m->move).text;
  }
  return text;
}

// The square of a name such as "e4".
inline int Sq(const char *name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// An empty board with nothing placed, for building positions man by man.
inline void ClearBoard() {
  std::memset(pos.board, 0, sizeof pos.board);
  std::memset(pos.bbd, 0, sizeof pos.bbd);
  std::memset(pos.pcount, 0, sizeof pos.pcount);
  pos.rot90 = pos.rot_a1h8 = pos.rot_a8h1 = 0;
  pos.hashkey = 0;
}

// Finds text among the legal moves of the position at ply 0.
inline Move FindMove(const char *text) {
  s_move list[MAX_MOVES];
  s_move *end = GenLegal(list, 0);
  for (s_move *m = list; m < end; ++m)
    if (std::strcmp(MoveToText(m->move).text, text) == 0) return m->move;
  return 0;
}

}  // namespace board_test

#endif
