// The last two plies of perft: the moves of a position counted from the
// bitboards and rotated occupancies alone, and the moves before them made
// in those alone, each in a copy of them on the stack (Sets).
// The position itself stays as it is before the last two plies; castling
// rights and the en passant square are passed along instead. Everything
// is specialised by the side to move, S, and by HW, whether the
// population count instruction may be used (perft.cpp compiles the
// counting once for each).
#ifndef VELMOR_BOARD_PERFT_COUNT_H
#define VELMOR_BOARD_PERFT_COUNT_H

#include "board/attack.h"
#include "board/gen.h"

namespace perft_count {

const u64 FILE_A = 0x0101010101010101ULL;
const u64 FILE_H = 0x8080808080808080ULL;

template <int OFFSET>
inline u64 Shift(u64 b) {
  return OFFSET > 0 ? b << OFFSET : b >> -OFFSET;
}

// The builtin becomes the instruction only in code compiled for popcnt.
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

// The bitboards and rotated occupancies of the position, copied: the
// counting reads and changes them relative to the stack pointer, where
// the thread-local position would take a register for its base.
struct Sets {
  u64 bbd[16];
  u64 rot90, rot_a1h8, rot_a8h1;
};

inline Sets SetsOf(const Board &board) {
  Sets b;
  for (int i = 0; i < 16; ++i) b.bbd[i] = board.bbd[i];
  b.rot90 = board.rot90;
  b.rot_a1h8 = board.rot_a1h8;
  b.rot_a8h1 = board.rot_a8h1;
  return b;
}

// The line lookups of tables.h and the attack test of attack.h, on the
// copy.
inline u64 RankAttacks(const Sets &b, int s) {
  return rank_att[s][((b.bbd[WHITE] | b.bbd[BLACK]) >> (s & 56)) & 127];
}
inline u64 FileAttacks(const Sets &b, int s) { return file_att[s][(b.rot90 >> ((s & 7) << 3)) & 127]; }
inline u64 BishopAttacks(const Sets &b, int s) {
  return a8h1_att[s][(b.rot_a8h1 >> shift_a8h1[s]) & 127] | a1h8_att[s][(b.rot_a1h8 >> shift_a1h8[s]) & 127];
}
inline u64 RookAttacks(const Sets &b, int s) { return RankAttacks(b, s) | FileAttacks(b, s); }

// Whether a man of side E attacks sq.
template <int E>
inline bool Attacked(const Sets &b, int sq) {
  if ((E == BLACK ? wpawn_att[sq] : bpawn_att[sq]) & b.bbd[E + PAWN]) return true;
  if (knight_att[sq] & b.bbd[E + KNIGHT]) return true;
  u64 diagonal = b.bbd[DIAGONAL_SLIDERS] & b.bbd[E];
  if ((bishop_ray[sq] & diagonal) && (BishopAttacks(b, sq) & diagonal)) return true;
  u64 straight = b.bbd[STRAIGHT_SLIDERS] & b.bbd[E];
  if ((rook_ray[sq] & straight) && (RookAttacks(b, sq) & straight)) return true;
  return (king_att[sq] & b.bbd[E + KING]) != 0;
}

// The directions of side S's pawns, and its ranks.
template <int S>
struct Pawns {
  static const int AHEAD = S == WHITE ? 8 : -8;
  static const int TOWARD_A = S == WHITE ? 7 : -9;
  static const int TOWARD_H = S == WHITE ? 9 : -7;
  static constexpr u64 THIRD = rank_mask[S == WHITE ? 2 : 5];
  static constexpr u64 SEVENTH = rank_mask[S == WHITE ? 6 : 1];
  static constexpr u64 LAST = rank_mask[S == WHITE ? 7 : 0];
  // The squares from which a pawn of S attacks sq.
  static u64 AttackersOf(int sq) { return S == WHITE ? bpawn_att[sq] : wpawn_att[sq]; }
  // The squares a pawn of S on sq attacks.
  static u64 AttacksFrom(int sq) { return S == WHITE ? wpawn_att[sq] : bpawn_att[sq]; }
};

// What the king of the side to move faces: the men that give check, the
// pinned men and each pinned man's ray (the pinner's square and the
// squares between it and the king), and the moves of the pinned sliders.
// All found from the few enemy sliders on the king's lines.
struct KingWatch {
  u64 checkers;
  u64 pinned;
  int pinned_slider_moves;
  u64 ray[64];
};

// A pinned bishop, rook or queen that moves along its pin line has the
// squares between king and pinner but its own, and the pinner: as many
// as there are squares between.
template <bool HW, int S>
inline void Watch(const Sets &b, KingWatch &w, int k, u64 occ) {
  const int E = S ^ BLACK;
  u64 own = b.bbd[S];
  u64 diagonal = b.bbd[DIAGONAL_SLIDERS] & b.bbd[E], straight = b.bbd[STRAIGHT_SLIDERS] & b.bbd[E];
  w.checkers = (Pawns<S>::AttacksFrom(k) & b.bbd[E + PAWN]) | (knight_att[k] & b.bbd[E + KNIGHT]);
  w.pinned = 0;
  w.pinned_slider_moves = 0;
  u64 snipers = (bishop_ray[k] & diagonal) | (rook_ray[k] & straight);
  for (; snipers; snipers &= snipers - 1) {
    int p = LowestSquare(snipers);
    u64 shield = between[k][p] & occ;
    if (!shield) {
      w.checkers |= square_bit[p];
    } else if (!(shield & (shield - 1)) && (shield & own)) {
      int c = LowestSquare(shield);
      w.pinned |= shield;
      w.ray[c] = square_bit[p] | between[k][p];
      u64 along = bishop_ray[k] & square_bit[p] ? b.bbd[DIAGONAL_SLIDERS] : b.bbd[STRAIGHT_SLIDERS];
      if (along & shield) w.pinned_slider_moves += Count<HW>(between[k][p]);
    }
  }
}

// The line attacks of a side's bishops, rooks and queens by square, from
// the position before the last move: the move leaves a slider's set as it
// is unless it changed the occupancy of one of the set's squares (the
// side's men do not move, so each slider left stands where it stood).
struct SliderSets {
  u64 diagonal[64];
  u64 straight[64];
};

template <int S>
inline void KeepSliderSets(SliderSets &kept, const Sets &b) {
  for (u64 m = b.bbd[DIAGONAL_SLIDERS] & b.bbd[S]; m; m &= m - 1)
    kept.diagonal[LowestSquare(m)] = BishopAttacks(b, LowestSquare(m));
  for (u64 m = b.bbd[STRAIGHT_SLIDERS] & b.bbd[S]; m; m &= m - 1)
    kept.straight[LowestSquare(m)] = RookAttacks(b, LowestSquare(m));
}

// Knights, bishops, rooks and queens of S, not pinned, onto `allowed`; the
// sliders' sets from `kept` unless `changed`, the squares whose occupancy
// the last move changed, meets them. A queen's two sets are disjoint, so
// her moves are the sum of both counts.
template <bool HW, int S>
inline int FreePieceMoves(const Sets &b, u64 allowed, u64 pinned, const SliderSets &kept, u64 changed) {
  int n = 0;
  for (u64 m = b.bbd[S + KNIGHT] & ~pinned; m; m &= m - 1) n += Count<HW>(knight_att[LowestSquare(m)] & allowed);
  u64 free = b.bbd[S] & ~pinned;
  for (u64 m = b.bbd[DIAGONAL_SLIDERS] & free; m; m &= m - 1) {
    int sq = LowestSquare(m);
    u64 a = kept.diagonal[sq];
    if (a & changed) a = BishopAttacks(b, sq);
    n += CountOrNone<HW>(a & allowed);
  }
  for (u64 m = b.bbd[STRAIGHT_SLIDERS] & free; m; m &= m - 1) {
    int sq = LowestSquare(m);
    u64 a = kept.straight[sq];
    if (a & changed) a = RookAttacks(b, sq);
    n += CountOrNone<HW>(a & allowed);
  }
  return n;
}

// Pawn steps, double steps and captures of S's pawns not pinned, onto
// `allowed` (en passant aside); a move to the last rank counts once per
// promotion piece.
template <bool HW, int S>
inline int FreePawnMoves(const Sets &b, u64 allowed, u64 pinned, u64 empty) {
  typedef Pawns<S> P;
  u64 enemy = b.bbd[S ^ BLACK] & allowed;
  u64 pawns = b.bbd[S + PAWN] & ~pinned;
  u64 once = Shift<P::AHEAD>(pawns) & empty;
  u64 twice = Shift<P::AHEAD>(once & P::THIRD) & empty & allowed;
  once &= allowed;
  u64 west = Shift<P::TOWARD_A>(pawns & ~FILE_A) & enemy;
  u64 east = Shift<P::TOWARD_H>(pawns & ~FILE_H) & enemy;
  int n = Count<HW>(once) + Count<HW>(twice) + Count<HW>(west) + Count<HW>(east);
  if (pawns & P::SEVENTH) n += 3 * (Count<HW>(once & P::LAST) + Count<HW>(west & P::LAST) + Count<HW>(east & P::LAST));
  return n;
}

// The pinned pawns' moves along their rays.
template <bool HW, int S>
inline int PinnedPawnMoves(const Sets &b, const KingWatch &w, u64 empty) {
  typedef Pawns<S> P;
  int n = 0;
  for (u64 m = b.bbd[S + PAWN] & w.pinned; m; m &= m - 1) {
    int c = LowestSquare(m);
    u64 step = Shift<P::AHEAD>(square_bit[c]) & empty;
    u64 moves = step | (Shift<P::AHEAD>(step & P::THIRD) & empty);
    moves |= P::AttacksFrom(c) & b.bbd[S ^ BLACK];
    moves &= w.ray[c];
    n += Count<HW>(moves) * ((moves & P::LAST) ? 4 : 1);
  }
  return n;
}

// En passant onto e: a pinned capturer only along its ray, and never so
// that both pawns leave the king's rank and open it to a rook or queen.
template <int S>
inline int EnPassantMoves(const Sets &b, int e, int k, const KingWatch &w, u64 occ) {
  const int E = S ^ BLACK;
  u64 capturers = Pawns<S>::AttackersOf(e) & b.bbd[S + PAWN];
  if (!capturers) return 0;
  int d = e - Pawns<S>::AHEAD;
  u64 danger = 0;
  if ((d >> 3) == (k >> 3)) danger = b.bbd[STRAIGHT_SLIDERS] & b.bbd[E] & rank_mask[k >> 3];
  int n = 0;
  for (; capturers; capturers &= capturers - 1) {
    int c = LowestSquare(capturers);
    if ((w.pinned & square_bit[c]) && !(w.ray[c] & square_bit[e])) continue;
    if (danger) {
      if (!(between[c][k] & occ) && (RankAttacks(b, d) & danger)) continue;
      if (!(between[d][k] & occ) && (RankAttacks(b, c) & danger)) continue;
    }
    ++n;
  }
  return n;
}

// Castling with the rights R: the king's path empty and unattacked (the
// king is not in check here).
template <int S>
inline int CastlingMoves(const Sets &b, int R, u64 occ) {
  const int E = S ^ BLACK;
  const int home = S == WHITE ? 0 : 56;
  int n = 0;
  if ((R & (S == WHITE ? CASTLE_WK : CASTLE_BK)) && !(occ & (square_bit[home + 5] | square_bit[home + 6])) &&
      !Attacked<E>(b, home + 5) && !Attacked<E>(b, home + 6))
    ++n;
  if ((R & (S == WHITE ? CASTLE_WQ : CASTLE_BQ)) &&
      !(occ & (square_bit[home + 1] | square_bit[home + 2] | square_bit[home + 3])) && !Attacked<E>(b, home + 2) &&
      !Attacked<E>(b, home + 3))
    ++n;
  return n;
}

// Out of check: the king's steps, then (against a single checker) the
// captures of the checker and the blocks. A pinned man never ends a
// check: its ray and the checking line meet only at the king.
template <bool HW, int S>
inline int Evasions(const Sets &b, int k, int e_sq, const KingWatch &w, u64 occ, const SliderSets &kept,
                    u64 changed) {
  const int E = S ^ BLACK;
  // No king step may go straight away from a sliding checker: the king
  // itself hides the square behind it.
  u64 pawn_checkers = Pawns<S>::AttacksFrom(k) & b.bbd[E + PAWN];
  unsigned lines = 0;
  for (u64 c = w.checkers & ~pawn_checkers; c; c &= c - 1) lines |= 1u << (line_dir[LowestSquare(c)][k] + 9);
  int n = 0;
  for (u64 t = king_att[k] & ~b.bbd[S]; t; t &= t - 1) {
    int to = LowestSquare(t);
    if (!((lines >> (line_dir[k][to] + 9)) & 1) && !Attacked<E>(b, to)) ++n;
  }
  if (w.checkers & (w.checkers - 1)) return n;

  int checker = LowestSquare(w.checkers);
  u64 target = square_bit[checker] | (line_dir[k][checker] ? between[k][checker] : 0);
  n += FreePieceMoves<HW, S>(b, target, w.pinned, kept, changed) + FreePawnMoves<HW, S>(b, target, w.pinned, ~occ);
  if (e_sq) {
    bool pusher_checks = (Pawns<E>::AttacksFrom(e_sq - Pawns<S>::AHEAD) & b.bbd[S + KING]) != 0;
    if ((target & square_bit[e_sq]) || pusher_checks) n += EnPassantMoves<S>(b, e_sq, k, w, occ);
  }
  return n;
}

// The legal moves of side S with castling rights R and en passant square
// e_sq (0: none; else the square a double step just passed, whether or
// not a pawn may take there); S's slider sets kept from before the last
// move, which changed the occupancy of `changed`.
template <bool HW, int S>
inline int CountMoves(const Sets &b, int R, int e_sq, const SliderSets &kept, u64 changed) {
  const int E = S ^ BLACK;
  u64 own = b.bbd[S];
  u64 occ = own | b.bbd[E];
  int k = LowestSquare(b.bbd[S + KING]);
  KingWatch w;
  Watch<HW, S>(b, w, k, occ);
  if (w.checkers) return Evasions<HW, S>(b, k, e_sq, w, occ, kept, changed);
  int n = FreePieceMoves<HW, S>(b, ~own, w.pinned, kept, changed) + w.pinned_slider_moves +
          FreePawnMoves<HW, S>(b, ~0ULL, w.pinned, ~occ);
  if (b.bbd[S + PAWN] & w.pinned) n += PinnedPawnMoves<HW, S>(b, w, ~occ);
  for (u64 t = king_att[k] & ~own; t; t &= t - 1) n += !Attacked<E>(b, LowestSquare(t));
  if (R & (S == WHITE ? CASTLE_WK | CASTLE_WQ : CASTLE_BK | CASTLE_BQ)) n += CastlingMoves<S>(b, R, occ);
  if (e_sq) n += EnPassantMoves<S>(b, e_sq, k, w, occ);
  return n;
}

// The same for a position on its own.
template <bool HW, int S>
inline int CountMoves(const Sets &b, int R, int e_sq) {
  SliderSets kept;
  KeepSliderSets<S>(kept, b);
  return CountMoves<HW, S>(b, R, e_sq, kept, 0);
}

// Man `code` of side C on or off the squares of m, in the bitboards (the
// rotated occupancies apart).
template <int C>
inline void Flip(Sets &b, int code, u64 m) {
  SLOW_CHECK(ColourOf(code) == C);
  b.bbd[code] ^= m;
  b.bbd[C] ^= m;
  if (IsSlider(code)) {
    if (SlidesDiagonally(code)) b.bbd[DIAGONAL_SLIDERS] ^= m;
    if (SlidesStraight(code)) b.bbd[STRAIGHT_SLIDERS] ^= m;
  }
}

// A square's occupancy flipped in the rotated occupancies.
inline void FlipRotated(Sets &b, int sq) {
  b.rot90 ^= rot90_bit[sq];
  b.rot_a8h1 ^= rot_a8h1_bit[sq];
  b.rot_a1h8 ^= rot_a1h8_bit[sq];
}

// Plays move of side S in the bitboards and rotated occupancies alone.
template <int S>
inline void Toggle(Sets &b, Move move) {
  int from = MoveFrom(move), to = MoveTo(move);
  int captured = MoveCaptured(move), piece = MoveMover(move);
  u64 f = square_bit[from], t = square_bit[to];
  switch (MoveKind(move)) {
    case CASTLE_SHORT:
      Flip<S>(b, piece, f | t);
      Flip<S>(b, S + ROOK, square_bit[from + 3] | square_bit[from + 1]);
      FlipRotated(b, from);
      FlipRotated(b, to);
      FlipRotated(b, from + 3);
      FlipRotated(b, from + 1);
      return;
    case CASTLE_LONG:
      Flip<S>(b, piece, f | t);
      Flip<S>(b, S + ROOK, square_bit[from - 4] | square_bit[from - 1]);
      FlipRotated(b, from);
      FlipRotated(b, to);
      FlipRotated(b, from - 4);
      FlipRotated(b, from - 1);
      return;
    case EN_PASSANT: {
      int d = to - Pawns<S>::AHEAD;
      Flip<S>(b, piece, f | t);
      Flip<S ^ BLACK>(b, captured, square_bit[d]);
      FlipRotated(b, from);
      FlipRotated(b, to);
      FlipRotated(b, d);
      return;
    }
    case PROMOTION:
      Flip<S>(b, piece, f);
      Flip<S>(b, S + MovePromo(move), t);
      break;
    default:
      Flip<S>(b, piece, f | t);
      break;
  }
  FlipRotated(b, from);
  if (captured)
    Flip<S ^ BLACK>(b, captured, t);
  else
    FlipRotated(b, to);
}

// The replies to each move of side S from the position at ply, counted.
template <bool HW, int S>
inline u64 CountAfterEach(const s_move *first, const s_move *end, int ply) {
  const int E = S ^ BLACK;
  int R = pos.castle[ply];
  const Sets before = SetsOf(pos);
  const u64 occ = before.bbd[WHITE] | before.bbd[BLACK];
  SliderSets kept;
  KeepSliderSets<E>(kept, before);
  u64 count = 0;
  for (const s_move *m = first; m < end; ++m) {
    Move move = m->move;
    Sets b = before;
    Toggle<S>(b, move);
    int e_sq = MoveKind(move) == DOUBLE_PUSH ? MoveTo(move) - Pawns<S>::AHEAD : 0;
    u64 changed = occ ^ b.bbd[WHITE] ^ b.bbd[BLACK];
    int rights = R & castle_kept[MoveFrom(move)] & castle_kept[MoveTo(move)];
    count += (u64)CountMoves<HW, E>(b, rights, e_sq, kept, changed);
  }
  return count;
}

}  // namespace perft_count

#endif
