/*
 * Finds the first inconsistency in the current position and names it in text, where an empty
 * string means none. BoardFormFault rebuilds each derived form from the mailbox and compares;
 * RuleFault then tests chess rules and may use the bitboards, because BoardFault calls it only
 * when the forms agree. FirstDifference stands apart and compares two boards field by field.
 */
#include "board/check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "board/attack.h"
#include "board/keys.h"
#include "board/move.h"
#include "board/setup.h"
#include "board/tables.h"

namespace {

std::string Text(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char *format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer message to 159 characters and still terminates it.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

std::string BoardFormFault(int ply) {
  u64 men[16] = {};
  int count[16] = {};
  int kings[16] = {};
  u64 files = 0, a1h8 = 0, a8h1 = 0, key = 0;
  // Must precede every use of ply as an index into the per-ply slots.
  if (ply < 0 || ply >= PLY_SLOTS) return Text("ply %d", ply);
  for (int s = 0; s < 64; ++s) {
    int c = pos.board[s];
    if (c == 0) continue;
    // Rejects codes that would index outside the 16-entry arrays or fall on an aggregate slot: 12,
    // for instance, has type 4 and would corrupt men[STRAIGHT_SLIDERS].
    if (c < 0 || c > 15 || TypeOf(c) == 0 || TypeOf(c) == 4) return Text("code %d on square %d", c, s);
    int colour = ColourOf(c), type = TypeOf(c);
    men[c] |= square_bit[s];
    // Codes 0 and 8 stand for no man, so those entries hold a whole side. A white queen (7) is
    // entered in men[7], men[0], men[4] and men[12].
    men[colour] |= square_bit[s];
    if (type == BISHOP || type == QUEEN) men[DIAGONAL_SLIDERS] |= square_bit[s];
    if (type == ROOK || type == QUEEN) men[STRAIGHT_SLIDERS] |= square_bit[s];
    ++count[c];
    count[colour] += piece_value[c];
    if (type != PAWN && type != KING) ++count[colour + PIECES];
    if (type == KING) ++kings[colour];
    files |= rot90_bit[s];
    a1h8 |= rot_a1h8_bit[s];
    a8h1 |= rot_a8h1_bit[s];
    // XOR doesn't depend on order, so a scan by square gives the same key as one updated move by
    // move. A white pawn on e2 uses entry 1 * 64 + 12 = 76.
    key ^= ZobristKeys[c * 64 + s];
  }
  for (int i = 0; i < 16; ++i) {
    if (men[i] != pos.bbd[i]) return Text("bbd[%d] is %llx, the board gives %llx", i, pos.bbd[i], men[i]);
    if (count[i] != pos.pcount[i]) return Text("pcount[%d] is %d, the board gives %d", i, pos.pcount[i], count[i]);
  }
  if (files != pos.rot90) return Text("rot90 is %llx, the board gives %llx", pos.rot90, files);
  if (a1h8 != pos.rot_a1h8) return Text("rot_a1h8 is %llx, the board gives %llx", pos.rot_a1h8, a1h8);
  if (a8h1 != pos.rot_a8h1) return Text("rot_a8h1 is %llx, the board gives %llx", pos.rot_a8h1, a8h1);
  // Kings are counted from the board itself: two white kings with matching bitboards and counts
  // would pass the comparisons above.
  if (kings[WHITE] != 1 || kings[BLACK] != 1) return Text("%d white and %d black kings", kings[WHITE], kings[BLACK]);
  if (pos.wking < 0 || pos.wking > 63 || pos.board[pos.wking] != WK) return Text("wking is %d", pos.wking);
  if (pos.bking < 0 || pos.bking > 63 || pos.board[pos.bking] != BK) return Text("bking is %d", pos.bking);
  if (pos.side != WHITE && pos.side != BLACK) return Text("side is %d", pos.side);
  if (pos.castle[ply] < 0 || pos.castle[ply] > 15) return Text("castle[%d] is %d", ply, pos.castle[ply]);
  int e = pos.ep[ply];
  // The square lies behind the pawn the opponent just advanced: 40 to 47 with White to move, 16 to
  // 23 with Black.
  bool ep_rank = pos.side == WHITE ? (e >= 40 && e < 48) : (e >= 16 && e < 24);
  if (e != 0 && !ep_rank) return Text("ep[%d] is %d with side %d to move", ply, e, pos.side);
  // One table serves both: rights use entries 0 to 15 and en passant squares start at 16, so they
  // can't collide. Without an en passant square entry 0 is mixed in, and with no rights either the
  // two terms cancel. The range checks above keep both indexes valid.
  key ^= castle_ep_keys[pos.castle[ply]] ^ castle_ep_keys[e];
  if (pos.side == BLACK) key ^= side_key;
  if (key != pos.hashkey) return Text("hashkey is %llx, the position gives %llx", pos.hashkey, key);
  if (pos.fifty[ply] < 0) return Text("fifty[%d] is %d", ply, pos.fifty[ply]);
  return "";
}

namespace {

// What set-up admits and every legal move keeps.
std::string RuleFault(int ply) {
  int pawn = PawnOnEndRank();
  if (pawn >= 0) return Text("pawn on square %d", pawn);
  // Asks whether the side to move attacks the other king, which would mean the last move left it
  // in check.
  if (Attacked(pos.side == WHITE ? pos.bking : pos.wking, pos.side)) return "the side not to move is in check";
  // Each row is a right with the king's and rook's home squares; the king's square also tells the
  // colour.
  const int rights[4][3] = {{CASTLE_WK, E1, H1}, {CASTLE_WQ, E1, A1}, {CASTLE_BK, E8, H8}, {CASTLE_BQ, E8, A8}};
  for (auto &r : rights) {
    int colour = r[1] == E1 ? WHITE : BLACK;
    if ((pos.castle[ply] & r[0]) && (pos.board[r[1]] != colour + KING || pos.board[r[2]] != colour + ROOK))
      return Text("castling right %d without king and rook at home", r[0]);
  }
  int e = pos.ep[ply];
  if (e != 0 && !EnPassantPossible(e)) return Text("en passant square %d with no capture onto it", e);
  return "";
}

}  // namespace

std::string BoardFault(int ply) {
  std::string fault = BoardFormFault(ply);
  // The order matters: Attacked reads king squares and bitboards, which mean something only after
  // the form check has passed.
  return fault.empty() ? RuleFault(ply) : fault;
}

bool BoardIsOk(int ply) {
  std::string fault = BoardFault(ply);
  if (fault.empty()) return true;
  std::fprintf(stderr, "board check at ply %d: %s\n", ply, fault.c_str());
  return false;
}

// Reports the board first, so a misplaced man is named rather than the bitboards and key that
// follow from it. key_before and the pin fields are not compared.
std::string FirstDifference(const Board &a, const Board &b, int scratch_slot) {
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
  // Slots below scratch_slot must match: with 1, only slot 0 is compared.
  for (int p = 0; p < scratch_slot; ++p) {
    if (a.castle[p] != b.castle[p]) return "castle[" + std::to_string(p) + "]";
    if (a.ep[p] != b.ep[p]) return "ep[" + std::to_string(p) + "]";
    if (a.fifty[p] != b.fifty[p]) return "fifty[" + std::to_string(p) + "]";
  }
  return "";
}
