// Helpers shared by the board tests: set-up from FEN, move lists as text,
// a copy of the whole board state, and the state recomputed from the mailbox.
#ifndef VELMOR_TESTS_BOARD_TEST_UTIL_H
#define VELMOR_TESTS_BOARD_TEST_UTIL_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/board.h"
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
    text += MoveToText(m->move);
  }
  return text;
}

// Every field of the board state.
struct Snapshot {
  int board[64];
  u64 bbd[16];
  int pcount[16];
  u64 rot90, rot_a1h8, rot_a8h1, hashkey;
  int side, wking, bking;
  int castle[PLY_SLOTS], ep[PLY_SLOTS], fifty[PLY_SLOTS];

  static Snapshot Take() {
    Snapshot s;
    std::memcpy(s.board, ::board, sizeof s.board);
    std::memcpy(s.bbd, ::bbd, sizeof s.bbd);
    std::memcpy(s.pcount, ::pcount, sizeof s.pcount);
    s.rot90 = ::rot90;
    s.rot_a1h8 = ::rot_a1h8;
    s.rot_a8h1 = ::rot_a8h1;
    s.hashkey = ::hashkey;
    s.side = ::side;
    s.wking = ::wking;
    s.bking = ::bking;
    std::memcpy(s.castle, ::castle, sizeof s.castle);
    std::memcpy(s.ep, ::ep, sizeof s.ep);
    std::memcpy(s.fifty, ::fifty, sizeof s.fifty);
    return s;
  }
};

// Names the first field in which two states differ. The per-ply slots from
// `scratch_slot` up are left out: a make at ply p writes slot p + 1 (and
// the plies above it theirs), and unmake restores none of them.
inline std::string FirstDifference(const Snapshot &a, const Snapshot &b, int scratch_slot = PLY_SLOTS) {
  for (int i = 0; i < 64; ++i)
    if (a.board[i] != b.board[i]) return "board[" + std::to_string(i) + "]";
  for (int i = 0; i < 16; ++i)
    if (a.bbd[i] != b.bbd[i]) return "bbd[" + std::to_string(i) + "]";
  for (int i = 0; i < 16; ++i)
    if (a.pcount[i] != b.pcount[i]) return "pcount[" + std::to_string(i) + "]";
  if (a.rot90 != b.rot90) return "rot90";
  if (a.rot_a1h8 != b.rot_a1h8) return "rot_a1h8";
  if (a.rot_a8h1 != b.rot_a8h1) return "rot_a8h1";
  if (a.hashkey != b.hashkey) return "hashkey";
  if (a.side != b.side) return "side";
  if (a.wking != b.wking) return "wking";
  if (a.bking != b.bking) return "bking";
  for (int p = 0; p < scratch_slot; ++p) {
    if (a.castle[p] != b.castle[p]) return "castle[" + std::to_string(p) + "]";
    if (a.ep[p] != b.ep[p]) return "ep[" + std::to_string(p) + "]";
    if (a.fifty[p] != b.fifty[p]) return "fifty[" + std::to_string(p) + "]";
  }
  return "";
}

// The position key as defined, from the mailbox and the slots of ply p.
inline u64 KeyFromScratch(int p) {
  u64 key = 0;
  for (int s = 0; s < 64; ++s)
    if (board[s]) key ^= ZobristKeys[board[s] * 64 + s];
  key ^= castle_ep_keys[castle[p]] ^ castle_ep_keys[ep[p]];
  if (side == BLACK) key ^= side_key;
  return key;
}

// The square of a name such as "e4".
inline int Sq(const char *name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// First bit of diagonal number d in the diagonal layouts.
inline int DiagonalStart(int d) { return d <= 7 ? d * (d + 1) / 2 : 64 - (15 - d) * (16 - d) / 2; }
inline u64 Rot90Bit(int s) { return 1ULL << (8 * (s & 7) + 7 - (s >> 3)); }
inline u64 RotA8H1Bit(int s) {
  int r = s >> 3, f = s & 7;
  return 1ULL << (DiagonalStart(r + f) + std::min(f, 7 - r));
}
inline u64 RotA1H8Bit(int s) {
  int r = s >> 3, f = s & 7;
  return 1ULL << (DiagonalStart(7 + r - f) + std::min(r, f));
}

// Checks every redundant form of the position against the mailbox: the
// bitboards, rotated occupancies, counts and material, king squares and
// the key of ply p. Returns the first disagreement, or "".
inline std::string Inconsistency(int p) {
  u64 men[16] = {};
  u64 rot90_ = 0, a1h8 = 0, a8h1 = 0;
  int count[16] = {};
  for (int s = 0; s < 64; ++s) {
    int c = board[s];
    if (!c) continue;
    if ((c & 7) == 0 || (c & 7) == 4) return "bad code on square " + std::to_string(s);
    u64 bit = 1ULL << s;
    men[c] |= bit;
    men[c & 8] |= bit;
    if ((c & 5) == 5) men[4] |= bit;
    if ((c & 6) == 6) men[12] |= bit;
    rot90_ |= Rot90Bit(s);
    a1h8 |= RotA1H8Bit(s);
    a8h1 |= RotA8H1Bit(s);
    count[c] += 1;
    count[c & 8] += piece_value[c];
    if ((c & 7) != 1 && (c & 7) != 2) count[(c & 8) + 4] += 1;
  }
  for (int i = 0; i < 16; ++i)
    if (bbd[i] != men[i]) return "bbd[" + std::to_string(i) + "]";
  for (int i = 0; i < 16; ++i)
    if (pcount[i] != count[i]) return "pcount[" + std::to_string(i) + "]";
  if (rot90 != rot90_) return "rot90";
  if (rot_a1h8 != a1h8) return "rot_a1h8";
  if (rot_a8h1 != a8h1) return "rot_a8h1";
  if (board[wking] != WK || PopCount(bbd[WK]) != 1) return "wking";
  if (board[bking] != BK || PopCount(bbd[BK]) != 1) return "bking";
  if (hashkey != KeyFromScratch(p)) return "hashkey";
  return "";
}

// An empty board with nothing placed, for building positions man by man.
inline void ClearBoard() {
  std::memset(board, 0, sizeof board);
  std::memset(bbd, 0, sizeof bbd);
  std::memset(pcount, 0, sizeof pcount);
  rot90 = rot_a1h8 = rot_a8h1 = 0;
  hashkey = 0;
}

// Finds text among the legal moves of the position at ply 0.
inline Move FindMove(const char *text) {
  s_move list[MAX_MOVES];
  s_move *end = GenLegal(list, 0);
  for (s_move *m = list; m < end; ++m)
    if (std::strcmp(MoveToText(m->move), text) == 0) return m->move;
  return 0;
}

}  // namespace board_test

#endif
