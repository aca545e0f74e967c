#include "board/perft.h"

#include "board/attack.h"
#include "board/perft_table.h"

namespace {

const u64 FILE_A = 0x0101010101010101ULL;
const u64 FILE_H = 0x8080808080808080ULL;

inline u64 Shift(u64 b, int offset) { return offset > 0 ? b << offset : b >> -offset; }

// The counting code is compiled twice, for HW true with the population
// count instruction and for HW false without it. The builtin becomes the
// instruction only in code compiled for it (CountAfterEachPopcnt and
// CountMovesPopcnt, into which the rest is flattened).
template <bool HW>
inline int Count(u64 x) {
  return HW ? __builtin_popcountll(x) : PopCount(x);
}

// The count of a set that is often empty, as a blocked slider's moves
// are: without popcnt the test costs less than the portable count.
template <bool HW>
inline int CountOrNone(u64 x) {
  return HW ? __builtin_popcountll(x) : x ? PopCount(x) : 0;
}

// Knights, bishops, rooks and queens of side s onto `allowed`: a pinned
// man only along its ray, a pinned knight not at all. A queen's two sets
// are disjoint, so her moves are the sum of both counts.
template <bool HW>
int PieceMoves(int s, u64 allowed, u64 pins) {
  int n = 0;
  for (u64 b = bbd[s + KNIGHT] & ~pins; b; b &= b - 1) n += Count<HW>(knight_att[LowestSquare(b)] & allowed);
  u64 diagonal = bbd[DIAGONAL_SLIDERS] & bbd[s], straight = bbd[STRAIGHT_SLIDERS] & bbd[s];
  for (u64 b = diagonal & ~pins; b; b &= b - 1) n += CountOrNone<HW>(BishopAttacks(LowestSquare(b)) & allowed);
  for (u64 b = straight & ~pins; b; b &= b - 1) n += CountOrNone<HW>(RookAttacks(LowestSquare(b)) & allowed);
  for (u64 b = (diagonal | straight) & pins; b; b &= b - 1) {
    int c = LowestSquare(b);
    u64 moves = 0;
    if (diagonal & square_bit[c]) moves |= BishopAttacks(c);
    if (straight & square_bit[c]) moves |= RookAttacks(c);
    n += Count<HW>(moves & allowed & pin_ray[c]);
  }
  return n;
}

// Pawn steps, double steps and captures of side s onto `allowed` (en
// passant aside); a move to the last rank counts once per promotion piece.
template <bool HW>
int PawnMoves(int s, u64 allowed, u64 pins) {
  bool white = s == WHITE;
  int toward_a = white ? 7 : -9, ahead = white ? 8 : -8, toward_h = white ? 9 : -7;
  u64 enemy = bbd[s ^ 8] & allowed;
  u64 empty = ~(bbd[WHITE] | bbd[BLACK]);
  u64 third = rank_mask[white ? 2 : 5], last = rank_mask[white ? 7 : 0];
  u64 pawns = bbd[s + PAWN] & ~pins;
  u64 once = Shift(pawns, ahead) & empty;
  u64 twice = Shift(once & third, ahead) & empty & allowed;
  once &= allowed;
  u64 west = Shift(pawns & ~FILE_A, toward_a) & enemy;
  u64 east = Shift(pawns & ~FILE_H, toward_h) & enemy;
  int n = Count<HW>(once) + Count<HW>(twice) + Count<HW>(west) + Count<HW>(east);
  if (pawns & rank_mask[white ? 6 : 1])
    n += 3 * (Count<HW>(once & last) + Count<HW>(west & last) + Count<HW>(east & last));
  for (u64 b = bbd[s + PAWN] & pins; b; b &= b - 1) {
    int c = LowestSquare(b);
    u64 step = Shift(square_bit[c], ahead) & empty;
    u64 moves = (step | (Shift(step & third, ahead) & empty)) & allowed;
    moves |= (white ? wpawn_att[c] : bpawn_att[c]) & enemy;
    n += Count<HW>(moves & pin_ray[c]) * ((moves & last) ? 4 : 1);
  }
  return n;
}

// The king's steps onto `steps` that side e does not attack, tested with
// the king on its square (outside check it hides no square).
int KingSteps(u64 steps, int e) {
  int n = 0;
  for (; steps; steps &= steps - 1) n += !Attacked(LowestSquare(steps), e);
  return n;
}

template <bool HW>
int Evasions(int ply, int s, int k) {
  int e = s ^ 8;
  u64 own = bbd[s], enemy = bbd[e];
  u64 pawn_checkers = (s == WHITE ? wpawn_att[k] : bpawn_att[k]) & bbd[e + PAWN];
  u64 checkers = pawn_checkers | (knight_att[k] & bbd[e + KNIGHT]) | (BishopAttacks(k) & bbd[DIAGONAL_SLIDERS] & enemy) |
                 (RookAttacks(k) & bbd[STRAIGHT_SLIDERS] & enemy);
  // No king step may go straight away from a sliding checker: the king
  // itself hides the square behind it.
  unsigned lines = 0;
  for (u64 c = checkers & ~pawn_checkers; c; c &= c - 1) lines |= 1u << (line_dir[LowestSquare(c)][k] + 9);
  int n = 0;
  for (u64 t = king_att[k] & ~own; t; t &= t - 1) {
    int to = LowestSquare(t);
    if (!((lines >> (line_dir[k][to] + 9)) & 1) && !Attacked(to, e)) ++n;
  }
  if (checkers & (checkers - 1)) return n;

  int checker = LowestSquare(checkers);
  u64 target = square_bit[checker] | (line_dir[k][checker] ? between[k][checker] : 0);
  u64 pins = FindPins();
  n += PieceMoves<HW>(s, target, pins) + PawnMoves<HW>(s, target, pins);
  int e_sq = ep[ply];
  if (e_sq) {
    bool pusher_checks = s == WHITE ? (bpawn_att[e_sq - 8] & bbd[WK]) != 0
                                    : (wpawn_att[e_sq + 8] & bbd[BK]) != 0;
    s_move scratch[2];
    if ((target & square_bit[e_sq]) || pusher_checks) n += (int)(GenEnPassant(scratch, e_sq, pins) - scratch);
  }
  return n;
}

// Castling and en passant, rare and ruled by many conditions, are counted
// by their own generators.
template <bool HW>
int CountMoves(int ply) {
  int s = side, e = s ^ 8;
  int k = s == WHITE ? wking : bking;
  if (Attacked(k, e)) return Evasions<HW>(ply, s, k);
  u64 own = bbd[s];
  u64 pins = FindPins();
  s_move scratch[2];
  int n = PieceMoves<HW>(s, ~own, pins) + PawnMoves<HW>(s, ~0ULL, pins) + KingSteps(king_att[k] & ~own, e);
  n += (int)(GenCastling(scratch, ply) - scratch);
  if (ep[ply]) n += (int)(GenEnPassant(scratch, ep[ply], pins) - scratch);
  return n;
}

// The last two plies: every move made and its replies counted.
template <bool HW>
u64 CountAfterEach(const s_move *first, const s_move *end, int ply) {
  u64 count = 0;
  for (const s_move *m = first; m < end; ++m) {
    MakeMove(m->move, ply);
    count += (u64)CountMoves<HW>(ply + 1);
    UnmakeMove(m->move, ply);
  }
  return count;
}

// The two compiled copies of the counting. Each is flattened, all of it
// in one piece of code: make and unmake are too large for the compiler to
// inline on its own here, and the calls cost more than the code they
// would save; and only code compiled within the popcnt function may use
// the instruction.
__attribute__((flatten)) u64 CountAfterEachPortable(const s_move *first, const s_move *end, int ply) {
  return CountAfterEach<false>(first, end, ply);
}
__attribute__((target("popcnt"), flatten)) u64 CountAfterEachPopcnt(const s_move *first, const s_move *end,
                                                                    int ply) {
  return CountAfterEach<true>(first, end, ply);
}
__attribute__((target("popcnt"), flatten)) int CountMovesPopcnt(int ply) { return CountMoves<true>(ply); }

bool CpuHasPopcnt() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
}

template <PerftLeaves LEAVES>
u64 Tree(int depth, int ply, s_move *list, PerftTable *table) {
  if (depth == 1) return LEAVES == COUNT_LEAVES ? (u64)CountLegalMoves(ply) : (u64)(GenLegal(list, ply) - list);
  u64 count;
  if (table && PerftProbe(*table, depth, count)) return count;
  s_move *end = GenLegal(list, ply);
  if (LEAVES == COUNT_LEAVES && depth == 2) {
    count = perft_popcnt ? CountAfterEachPopcnt(list, end, ply) : CountAfterEachPortable(list, end, ply);
    if (table) PerftStore(*table, depth, count);
    return count;
  }
  count = 0;
  for (s_move *m = list; m < end; ++m) {
    MakeMove(m->move, ply);
    count += Tree<LEAVES>(depth - 1, ply + 1, end, table);
    UnmakeMove(m->move, ply);
  }
  if (table) PerftStore(*table, depth, count);
  return count;
}

}  // namespace

bool perft_popcnt = CpuHasPopcnt();

int CountLegalMoves(int ply) { return perft_popcnt ? CountMovesPopcnt(ply) : CountMoves<false>(ply); }

u64 Perft(int depth, int ply, s_move *list, PerftLeaves leaves, PerftTable *table) {
  assert(depth >= 1);
  return leaves == COUNT_LEAVES ? Tree<COUNT_LEAVES>(depth, ply, list, table)
                                : Tree<LIST_LEAVES>(depth, ply, list, table);
}
