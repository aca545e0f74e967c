#include "board/gen.h"

#include "board/attack.h"

// Each thread's own: the lists of the line it searches or counts, however
// many threads search or count at once.
thread_local s_move move_stack[MOVE_STACK_SIZE];

namespace {

const u64 FILE_A = 0x0101010101010101ULL;
const u64 FILE_H = 0x8080808080808080ULL;

// Writes one move per square of `set`, highest square first, as the square
// loops' order demands.
template <typename Word>
inline s_move *EmitDescending(s_move *list, u64 set, Word word) {
  for (; set; ++list) {
    int t = HighestSquare(set);
    set ^= 1ULL << t;
    list->move = word(t);
  }
  return list;
}

inline s_move *Emit(s_move *list, int from, int to, int kind) {
  list->move = MakeMoveWord(from, to, pos.board[to], pos.board[from], kind);
  return list + 1;
}

// Every move of one man towards the squares of `moves`, highest first. The
// man's part of the word is built once: list stores may alias the board.
inline s_move *EmitAll(s_move *list, int from, u64 moves) {
  Move base = MakeMoveWord(from, 0, 0, pos.board[from], NORMAL);
  return EmitDescending(list, moves, [base](int t) { return base | MakeMoveWord(0, t, pos.board[t], 0, NORMAL); });
}

// A pinned man may only move along its pin ray.
inline bool PinAllows(u64 working, int from, int to) {
  return !(working & square_bit[from]) || (pos.pin_ray[from] & square_bit[to]);
}

// The squares an unpinned knight, bishop, rook or queen on c attacks.
inline u64 PieceAttacks(int c) {
  switch (TypeOf(pos.board[c])) {
    case KNIGHT: return knight_att[c];
    case BISHOP: return BishopAttacks(c);
    case ROOK: return RookAttacks(c);
    default: return BishopAttacks(c) | RookAttacks(c);
  }
}

// The king's steps from c onto `steps` that the other side does not attack.
inline s_move *EmitKingSteps(s_move *list, int c, u64 steps) {
  int enemy_side = pos.side ^ BLACK;
  while (steps) {
    int t = HighestSquare(steps);
    steps &= clear_bit[t];
    if (!Attacked(t, enemy_side)) list = Emit(list, c, t, NORMAL);
  }
  return list;
}

// Pawn moves onto the squares of `targets`, each from to - offset, highest
// target first; offset is the signed step of the move. Advances capture
// nothing, so only captures read the target square.
template <bool CAPTURES>
inline s_move *EmitPawnMoves(s_move *list, u64 targets, int offset, int kind, u64 working) {
  Move base = MakeMoveWord(0, 0, 0, pos.side + PAWN, kind);
  if (!working)
    return EmitDescending(list, targets, [base, offset](int to) {
      return base | MakeMoveWord(to - offset, to, CAPTURES ? pos.board[to] : 0, 0, NORMAL);
    });
  while (targets) {
    int to = HighestSquare(targets);
    targets &= clear_bit[to];
    int from = to - offset;
    if (!PinAllows(working, from, to)) continue;
    list->move = base | MakeMoveWord(from, to, CAPTURES ? pos.board[to] : 0, 0, NORMAL);
    ++list;
  }
  return list;
}

// The same for moves onto empty squares: nothing captured.
inline s_move *EmitQuiets(s_move *list, int from, u64 moves) {
  Move base = MakeMoveWord(from, 0, 0, pos.board[from], NORMAL);
  return EmitDescending(list, moves, [base](int t) { return base | MakeMoveWord(0, t, 0, 0, NORMAL); });
}

// Promotions onto `targets`: one word for each piece type of `promos`.
template <int N>
inline s_move *EmitPromotions(s_move *list, u64 targets, int offset, u64 working,
                              const int (&promos)[N]) {
  while (targets) {
    int to = HighestSquare(targets);
    targets &= clear_bit[to];
    int from = to - offset;
    if (!PinAllows(working, from, to)) continue;
    for (int promo : promos) {
      list->move = MakeMoveWord(from, to, pos.board[to], pos.board[from], PROMOTION, promo);
      ++list;
    }
  }
  return list;
}

inline u64 Shift(u64 b, int offset) { return offset > 0 ? b << offset : b >> -offset; }

// The three promotion groups (capture towards the a-file, advance, capture
// towards the h-file) for the pawns on their seventh rank, restricted to
// `allowed` squares.
template <int N>
__attribute__((noinline)) s_move *PromotionGroupsOf(s_move *list, u64 pawns, u64 allowed, u64 working,
                                                    const int (&promos)[N]) {
  int s = pos.side;
  u64 enemy = pos.bbd[s ^ BLACK] & allowed;
  u64 empty = ~(pos.bbd[WHITE] | pos.bbd[BLACK]) & allowed;
  int toward_a = s == WHITE ? 7 : -9, ahead = s == WHITE ? 8 : -8, toward_h = s == WHITE ? 9 : -7;
  list = EmitPromotions(list, Shift(pawns & ~FILE_A, toward_a) & enemy, toward_a, working, promos);
  list = EmitPromotions(list, Shift(pawns, ahead) & empty, ahead, working, promos);
  list = EmitPromotions(list, Shift(pawns & ~FILE_H, toward_h) & enemy, toward_h, working, promos);
  return list;
}

// Most positions have no pawn on its seventh rank: that test inline, the
// groups out of line.
template <int N>
inline s_move *PromotionGroups(s_move *list, u64 allowed, u64 working, const int (&promos)[N]) {
  u64 pawns = pos.bbd[pos.side + PAWN] & rank_mask[pos.side == WHITE ? 6 : 1];
  return pawns ? PromotionGroupsOf(list, pawns, allowed, working, promos) : list;
}

// Non-promoting pawn captures of side S onto `targets`, towards the a-file
// first; compiled for each side, whose steps are then constants.
template <int S>
s_move *PawnCaptures(s_move *list, u64 targets, u64 working) {
  u64 pawns = pos.bbd[S + PAWN] & ~rank_mask[S == WHITE ? 6 : 1];
  const int toward_a = S == WHITE ? 7 : -9, toward_h = S == WHITE ? 9 : -7;
  list = EmitPawnMoves<true>(list, Shift(pawns & ~FILE_A, toward_a) & targets, toward_a, NORMAL, working);
  return EmitPawnMoves<true>(list, Shift(pawns & ~FILE_H, toward_h) & targets, toward_h, NORMAL, working);
}

inline s_move *PawnCaptures(s_move *list, u64 targets, u64 working) {
  return pos.side == WHITE ? PawnCaptures<WHITE>(list, targets, working) : PawnCaptures<BLACK>(list, targets, working);
}

// Non-promoting advances: single steps onto `allowed` squares, then double
// steps whose first square is empty and whose second is in `allowed`.
s_move *PawnAdvances(s_move *list, u64 allowed, u64 working) {
  int s = pos.side;
  u64 empty = ~(pos.bbd[WHITE] | pos.bbd[BLACK]);
  u64 pawns = pos.bbd[s + PAWN] & ~rank_mask[s == WHITE ? 6 : 1];
  int ahead = s == WHITE ? 8 : -8;
  u64 once = Shift(pawns, ahead) & empty;
  list = EmitPawnMoves<false>(list, once & allowed, ahead, NORMAL, working);
  u64 twice = Shift(once & rank_mask[s == WHITE ? 2 : 5], ahead) & empty & allowed;
  return EmitPawnMoves<false>(list, twice, 2 * ahead, DOUBLE_PUSH, working);
}

const int QUEEN_ONLY[1] = {QUEEN};
const int UNDER_PROMOTIONS[3] = {KNIGHT, BISHOP, ROOK};
const int ALL_PROMOTIONS[4] = {QUEEN, KNIGHT, BISHOP, ROOK};

}  // namespace

// A man is pinned when it is the only man between its king and an enemy
// slider that moves along their common line: the same set as looking out
// from the king for the first own man and beyond it for such a slider,
// found from the few sliders on the king's lines instead. Each pinned man
// keeps its ray: the pinner's square and the squares between it and the
// king, the only squares the man may still move to (it may take the
// pinner).
u64 FindPins() {
  if (pos.hashkey == pos.pin_cache_key) return pos.pinned;
  pos.pin_cache_key = pos.hashkey;
  int s = pos.side;
  int k = s == WHITE ? pos.wking : pos.bking;
  u64 own = pos.bbd[s];
  u64 occ = pos.bbd[WHITE] | pos.bbd[BLACK];
  u64 sliders = ((rook_ray[k] & pos.bbd[STRAIGHT_SLIDERS]) | (bishop_ray[k] & pos.bbd[DIAGONAL_SLIDERS])) &
                pos.bbd[s ^ BLACK];
  u64 result = 0;
  for (; sliders; sliders &= sliders - 1) {
    int p = __builtin_ctzll(sliders);
    u64 shield = between[k][p] & occ;
    if (shield && !(shield & (shield - 1)) && (shield & own)) {
      result |= shield;
      pos.pin_ray[__builtin_ctzll(shield)] = square_bit[p] | between[k][p];
    }
  }
  pos.pinned = result;
  return result;
}

s_move *GenEnPassant(s_move *list, int e, u64 pinned) {
  int s = pos.side;
  int k = s == WHITE ? pos.wking : pos.bking;
  u64 capturers = s == WHITE ? bpawn_att[e] & pos.bbd[WP] : wpawn_att[e] & pos.bbd[BP];
  int d = s == WHITE ? e - 8 : e + 8;
  int captured = s == WHITE ? BP : WP;
  u64 danger = 0;
  if ((d >> 3) == (k >> 3)) danger = pos.bbd[STRAIGHT_SLIDERS] & pos.bbd[s ^ BLACK] & rank_mask[k >> 3];
  u64 occ = pos.bbd[WHITE] | pos.bbd[BLACK];
  while (capturers) {
    int c = HighestSquare(capturers);
    capturers &= clear_bit[c];
    u64 allowed = square_bit[e];
    if (pinned & square_bit[c]) allowed &= pos.pin_ray[c];
    if (!allowed) continue;
    if (danger) {
      // Both pawns leave the king's rank: the capture must not open it.
      if (!(between[c][k] & occ) && (RankAttacks(d) & danger)) continue;
      if (!(between[d][k] & occ) && (RankAttacks(c) & danger)) continue;
    }
    list->move = MakeMoveWord(c, e, captured, s + PAWN, EN_PASSANT);
    ++list;
  }
  return list;
}

s_move *GenCastling(s_move *list, int ply) {
  int R = pos.castle[ply];
  u64 occ = pos.bbd[WHITE] | pos.bbd[BLACK];
  if (pos.side == WHITE) {
    if ((R & CASTLE_WK) && !(occ & (square_bit[F1] | square_bit[G1])) && !Attacked(F1, BLACK) &&
        !Attacked(G1, BLACK)) {
      list->move = WHITE_SHORT;
      ++list;
    }
    if ((R & CASTLE_WQ) && !(occ & (square_bit[B1] | square_bit[C1] | square_bit[D1])) &&
        !Attacked(C1, BLACK) && !Attacked(D1, BLACK)) {
      list->move = WHITE_LONG;
      ++list;
    }
  } else {
    if ((R & CASTLE_BK) && !(occ & (square_bit[F8] | square_bit[G8])) && !Attacked(F8, WHITE) &&
        !Attacked(G8, WHITE)) {
      list->move = BLACK_SHORT;
      ++list;
    }
    if ((R & CASTLE_BQ) && !(occ & (square_bit[B8] | square_bit[C8] | square_bit[D8])) &&
        !Attacked(C8, WHITE) && !Attacked(D8, WHITE)) {
      list->move = BLACK_LONG;
      ++list;
    }
  }
  return list;
}

namespace {

// The moves of the pieces and the king as AddPieceMov makes them, for the
// captures and the quiet moves at once: each man's attack set is looked up
// once, the captures go to `list` and the quiet moves to `quiets`, each
// stream in the order AddPieceMov would give it.
s_move *PieceMovesSplit(s_move *list, s_move *&quiets, u64 working, u64 men) {
  u64 enemy = pos.bbd[pos.side ^ BLACK];
  u64 empty = ~(pos.bbd[WHITE] | pos.bbd[BLACK]);
  while (men & working) {
    int c = HighestSquare(men & working);
    men ^= 1ULL << c;
    // A pinned knight never moves; the others move along the pin ray.
    u64 moves = TypeOf(pos.board[c]) == KNIGHT ? 0 : PieceAttacks(c) & pos.pin_ray[c];
    list = EmitAll(list, c, moves & enemy);
    quiets = EmitQuiets(quiets, c, moves & empty);
  }
  while (men) {
    int c = HighestSquare(men);
    men ^= 1ULL << c;
    if (TypeOf(pos.board[c]) == KING) {
      list = EmitKingSteps(list, c, king_att[c] & enemy);
      quiets = EmitKingSteps(quiets, c, king_att[c] & empty);
      continue;
    }
    u64 moves = PieceAttacks(c);
    list = EmitAll(list, c, moves & enemy);
    quiets = EmitQuiets(quiets, c, moves & empty);
  }
  return list;
}

}  // namespace

s_move *GenQuiets(s_move *list, int ply) {
  u64 working = FindPins();
  list = GenCastling(list, ply);
  int s = pos.side;
  list = AddPieceMov(list, ~(pos.bbd[WHITE] | pos.bbd[BLACK]), working, pos.bbd[s] & ~pos.bbd[s + PAWN]);
  list = PawnAdvances(list, ~0ULL, working);
  return PromotionGroups(list, ~0ULL, working, UNDER_PROMOTIONS);
}

s_move *GenEvasions(s_move *list, int ply) {
  int s = pos.side, e = s ^ BLACK;
  int k = s == WHITE ? pos.wking : pos.bking;
  u64 own = pos.bbd[s], enemy = pos.bbd[e];
  u64 pawn_checkers = (s == WHITE ? wpawn_att[k] : bpawn_att[k]) & pos.bbd[e + PAWN];
  u64 checkers = pawn_checkers | (knight_att[k] & pos.bbd[e + KNIGHT]) |
                 (BishopAttacks(k) & pos.bbd[DIAGONAL_SLIDERS] & enemy) | (RookAttacks(k) & pos.bbd[STRAIGHT_SLIDERS] & enemy);
  int c1 = HighestSquare(checkers);
  u64 rest = checkers & clear_bit[c1];
  // Set-up admits more than two checkers: the king steps straight away
  // from none of them along its line. Bit step + 9 of lines marks each
  // checker's step towards the king (a pawn does not slide).
  unsigned lines = 0;
  for (u64 c = checkers & ~pawn_checkers; c; c &= clear_bit[HighestSquare(c)])
    lines |= 1u << (line_dir[HighestSquare(c)][k] + 9);

  u64 king_targets = king_att[k] & ~own;
  while (king_targets) {
    int t = HighestSquare(king_targets);
    king_targets &= clear_bit[t];
    int step = line_dir[k][t];
    if (!((lines >> (step + 9)) & 1) && !Attacked(t, e)) list = Emit(list, k, t, NORMAL);
  }
  if (rest) return list;

  u64 target = square_bit[c1] | (line_dir[k][c1] ? between[k][c1] : 0);
  u64 working = FindPins();
  list = AddPieceMov(list, target, working, own & ~pos.bbd[s + PAWN] & ~pos.bbd[s + KING]);
  list = PawnAdvances(list, target, working);
  list = PawnCaptures(list, enemy & target, working);
  int e_sq = pos.ep[ply];
  if (e_sq) {
    bool pusher_checks = s == WHITE ? (bpawn_att[e_sq - 8] & pos.bbd[WK]) != 0
                                    : (wpawn_att[e_sq + 8] & pos.bbd[BK]) != 0;
    if ((target & square_bit[e_sq]) || pusher_checks) list = GenEnPassant(list, e_sq, working);
  }
  return PromotionGroups(list, target, working, ALL_PROMOTIONS);
}

// Knights, bishops, rooks, queens and the king of `men` towards `target`,
// pinned men first and only along their rays. A king destination is tested
// for attacks with the king still on its square, so the king is never given
// here while in check (it would hide the square behind it). Removes each
// pinned man it handles from `pinned`; the pinned pawns, which `men` never
// holds, stay in it for the caller's pawn steps. Both checks guard the
// callers: no pawn is ever passed in, and a king is never pinned (it is
// the man the pins are taken from). GenLegal's PieceMovesSplit does the
// same work for captures and quiet moves at once, looking up each man's
// attacks only once.
s_move *AddPieceMov(s_move *list, unsigned long long target, unsigned long long &pinned, unsigned long long men) {
  const u64 *bbd = pos.bbd;  // the check reports the bitboards by this name
  assert((men & (bbd[WP] | bbd[BP]))==0);
  while (men & pinned) {
    int c = HighestSquare(men & pinned);
    men &= clear_bit[c];
    pinned &= clear_bit[c];
    u64 moves;
    switch (TypeOf(pos.board[c])) {
      case KNIGHT:
        moves = 0;
        break;
      case BISHOP:
        moves = BishopAttacks(c);
        break;
      case ROOK:
        moves = RookAttacks(c);
        break;
      case QUEEN:
        moves = BishopAttacks(c) | RookAttacks(c);
        break;
      default:
        assert(0);
        moves = 0;
    }
    list = EmitAll(list, c, moves & target & pos.pin_ray[c]);
  }
  while (men) {
    int c = HighestSquare(men);
    men ^= 1ULL << c;
    if (TypeOf(pos.board[c]) == KING)
      list = EmitKingSteps(list, c, king_att[c] & target);
    else
      list = EmitAll(list, c, PieceAttacks(c) & target);
  }
  return list;
}

namespace {

// The squares of `steps` the king may step to: those the other side does
// not attack.
inline u64 SafeSteps(u64 steps) {
  int enemy_side = pos.side ^ BLACK;
  u64 safe = steps;
  for (u64 t = steps; t; t &= t - 1)
    if (Attacked(__builtin_ctzll(t), enemy_side)) safe ^= t & (0 - t);
  return safe;
}

// Notes the captures of the man on c: the set by square, and the man
// among those that have any.
inline void NoteCaptures(u64 (&captures)[64], u64 &capturers, int c, u64 set) {
  captures[c] = set;
  capturers |= (u64)(set != 0) << c;
}

}  // namespace

// AddPieceMov's captures worked out by kind of man, each kind's attack
// sets in a loop of its own, then written in its order: the pinned men
// (only along their rays) and then the others, highest square first. Most
// men capture nothing, and are never visited again.
s_move *GenCaptures(s_move *list, int ply) {
  u64 working = FindPins();
  int s = pos.side;
  u64 enemy = pos.bbd[s ^ BLACK];
  u64 captures[64];  // read only for the squares of capturers
  u64 capturers = 0;
  for (u64 m = pos.bbd[s + KNIGHT] & ~working; m; m &= m - 1) {
    int c = __builtin_ctzll(m);
    NoteCaptures(captures, capturers, c, knight_att[c] & enemy);
  }
  for (u64 m = pos.bbd[s + BISHOP]; m; m &= m - 1) {
    int c = __builtin_ctzll(m);
    NoteCaptures(captures, capturers, c, BishopAttacks(c) & enemy);
  }
  for (u64 m = pos.bbd[s + ROOK]; m; m &= m - 1) {
    int c = __builtin_ctzll(m);
    NoteCaptures(captures, capturers, c, RookAttacks(c) & enemy);
  }
  for (u64 m = pos.bbd[s + QUEEN]; m; m &= m - 1) {
    int c = __builtin_ctzll(m);
    NoteCaptures(captures, capturers, c, (BishopAttacks(c) | RookAttacks(c)) & enemy);
  }
  int k = s == WHITE ? pos.wking : pos.bking;
  NoteCaptures(captures, capturers, k, SafeSteps(king_att[k] & enemy));
  for (u64 pinned = capturers & working; pinned; pinned &= pinned - 1) {
    int c = __builtin_ctzll(pinned);
    if (!(captures[c] &= pos.pin_ray[c])) capturers ^= square_bit[c];
  }
  for (u64 m = capturers & working; m;) {
    int c = HighestSquare(m);
    m ^= 1ULL << c;
    list = EmitAll(list, c, captures[c]);
  }
  for (u64 m = capturers & ~working; m;) {
    int c = HighestSquare(m);
    m ^= 1ULL << c;
    list = EmitAll(list, c, captures[c]);
  }
  list = PawnCaptures(list, enemy, working & pos.bbd[s + PAWN]);
  if (pos.ep[ply]) list = GenEnPassant(list, pos.ep[ply], working);
  return PromotionGroups(list, ~0ULL, working, QUEEN_ONLY);
}

namespace {

// Where GenLegal holds the quiet moves until the captures are written:
// each thread's own.
thread_local s_move quiet_scratch[MAX_MOVES];

}  // namespace

// Exactly GenCaptures followed by GenQuiets, in one pass over the men.
s_move *GenLegal(s_move *list, int ply) {
  if (InCheck()) return GenEvasions(list, ply);
  u64 working = FindPins();
  int s = pos.side;
  s_move *quiets = quiet_scratch;
  list = PieceMovesSplit(list, quiets, working, pos.bbd[s] & ~pos.bbd[s + PAWN]);
  list = PawnCaptures(list, pos.bbd[s ^ BLACK], working);
  if (pos.ep[ply]) list = GenEnPassant(list, pos.ep[ply], working);
  list = PromotionGroups(list, ~0ULL, working, QUEEN_ONLY);
  list = GenCastling(list, ply);
  for (s_move *q = quiet_scratch; q < quiets; ++q, ++list) list->move = q->move;
  list = PawnAdvances(list, ~0ULL, working);
  return PromotionGroups(list, ~0ULL, working, UNDER_PROMOTIONS);
}
