/*
 * Adds positional terms to the default evaluation. StrongEvaluate runs SideTerms for both colours
 * on the global position, takes White's total minus Black's, and turns the sign to the side to
 * move before adding Evaluate, which is already in that view. The pawn masks SideTerms reads are
 * built at compile time.
 */
#include "eval/strong_eval.h"

#include "board/tables.h"
#include "eval/eval.h"

namespace {

const int KNIGHT_MOBILITY = 4, BISHOP_MOBILITY = 4, ROOK_MOBILITY = 2, QUEEN_MOBILITY = 1;
// The squares a piece reaches in a usual position: fewer cost, more gain.
const int KNIGHT_USUAL = 4, BISHOP_USUAL = 6, ROOK_USUAL = 6, QUEEN_USUAL = 10;
const int BISHOP_PAIR = 30;
const int ROOK_OPEN_FILE = 20, ROOK_HALF_OPEN_FILE = 10;
const int ISOLATED_PAWN = 12;
// By the pawn's rank from its own side (0-7), and more with few pieces left.
const int PASSED_PAWN[8] = {0, 5, 10, 20, 35, 60, 100, 0};
const int SHIELD_PAWN = 12;
const int FEW_PIECES = 4;

constexpr u64 FILE_A = 0x0101010101010101ULL;

struct PawnMasks {
  u64 file[8];
  u64 adjacent[8];           // the files beside file f
  u64 white_front[64];       // the squares ahead on its file and beside it
  u64 black_front[64];
};

// For e4 (square 28) white_front covers files d to f on ranks 5 to 8, and black_front the same
// files on ranks 1 to 3.
constexpr PawnMasks MakePawnMasks() {
  PawnMasks m{};
  for (int f = 0; f < 8; ++f) {
    m.file[f] = FILE_A << f;
    if (f > 0) m.adjacent[f] |= FILE_A << (f - 1);
    if (f < 7) m.adjacent[f] |= FILE_A << (f + 1);
  }
  for (int s = 0; s < 64; ++s) {
    int f = s & 7, r = s >> 3;
    u64 span = m.file[f] | m.adjacent[f];
    u64 ahead = 0, behind = 0;
    for (int q = r + 1; q < 8; ++q) ahead |= 0xFFULL << (8 * q);
    for (int q = 0; q < r; ++q) behind |= 0xFFULL << (8 * q);
    m.white_front[s] = span & ahead;
    m.black_front[s] = span & behind;
  }
  return m;
}

constexpr PawnMasks masks = MakePawnMasks();

// One side's terms beyond Evaluate, from its own view.
int SideTerms(int us) {
  int them = us ^ BLACK;
  u64 own = pos.bbd[us], own_pawns = pos.bbd[us + PAWN], their_pawns = pos.bbd[them + PAWN];
  int score = 0;

  // Clearing the lowest set bit steps to the next piece. A knight with only two squares free of
  // its own men scores 4 * (2 - 4) = -8.
  for (u64 x = pos.bbd[us + KNIGHT]; x; x &= x - 1)
    score += KNIGHT_MOBILITY * (PopCount(knight_att[LowestSquare(x)] & ~own) - KNIGHT_USUAL);
  for (u64 x = pos.bbd[us + BISHOP]; x; x &= x - 1)
    score += BISHOP_MOBILITY * (PopCount(BishopAttacks(LowestSquare(x)) & ~own) - BISHOP_USUAL);
  for (u64 x = pos.bbd[us + ROOK]; x; x &= x - 1) {
    int s = LowestSquare(x);
    score += ROOK_MOBILITY * (PopCount(RookAttacks(s) & ~own) - ROOK_USUAL);
    u64 file = masks.file[s & 7];
    // An own pawn on the file earns nothing, enemy pawns alone 10, no pawns 20.
    if (!(file & own_pawns)) score += file & their_pawns ? ROOK_HALF_OPEN_FILE : ROOK_OPEN_FILE;
  }
  for (u64 x = pos.bbd[us + QUEEN]; x; x &= x - 1) {
    int s = LowestSquare(x);
    score += QUEEN_MOBILITY * (PopCount((BishopAttacks(s) | RookAttacks(s)) & ~own) - QUEEN_USUAL);
  }
  if (pos.pcount[us + BISHOP] >= 2) score += BISHOP_PAIR;

  bool few = pos.pcount[WHITE + PIECES] + pos.pcount[BLACK + PIECES] <= FEW_PIECES;
  for (u64 x = own_pawns; x; x &= x - 1) {
    int s = LowestSquare(x);
    if (!(masks.adjacent[s & 7] & own_pawns)) score -= ISOLATED_PAWN;
    u64 front = us == WHITE ? masks.white_front[s] : masks.black_front[s];
    // Own pawns ahead do not matter, so two doubled pawns can both count as passed. A black pawn
    // on e3 has rank 5 and earns 60, or 120 with few pieces.
    if (!(front & their_pawns)) {
      int rank = us == WHITE ? s >> 3 : 7 - (s >> 3);
      score += few ? 2 * PASSED_PAWN[rank] : PASSED_PAWN[rank];
    }
  }

  if (pos.pcount[them + QUEEN] > 0) {
    int king = us == WHITE ? pos.wking : pos.bking;
    int rank_start = king & 56;
    // A shift by 64 is undefined: shifting in two steps yields 0 for a king on the eighth rank,
    // and the test covers the first.
    u64 above = ~0ULL << rank_start << 8, below = rank_start ? ~0ULL >> (64 - rank_start) : 0;
    u64 shield = king_att[king] & (us == WHITE ? above : below);
    score += SHIELD_PAWN * PopCount(shield & own_pawns);
  }
  return score;
}

}  // namespace

int StrongEvaluate() {
  int white = SideTerms(WHITE) - SideTerms(BLACK);
  return Evaluate() + (pos.side == BLACK ? -white : white);
}
