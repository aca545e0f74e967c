#include "search/strong_see.h"

#include "board/tables.h"

namespace {

const int KING_VALUE = 20000;
// The men of a side by rising value, as the exchange brings them in.
const int CAPTURE_ORDER[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

enum { NORTH, SOUTH, EAST, WEST, NORTH_EAST, NORTH_WEST, SOUTH_EAST, SOUTH_WEST };
// Whether a direction runs towards higher squares.
const bool RUNS_UP[8] = {true, false, true, false, true, true, false, false};
// The squares from a square in one direction, on an empty board.
struct Rays {
  u64 ray[8][64];
};

constexpr Rays MakeRays() {
  Rays rays{};
  const int dr[8] = {1, -1, 0, 0, 1, 1, -1, -1}, df[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  for (int d = 0; d < 8; ++d)
    for (int s = 0; s < 64; ++s)
      for (int r = (s >> 3) + dr[d], f = (s & 7) + df[d]; r >= 0 && r < 8 && f >= 0 && f < 8; r += dr[d], f += df[d])
        rays.ray[d][s] |= 1ULL << (8 * r + f);
  return rays;
}

constexpr Rays rays = MakeRays();

// The direction from one square to another on a line through both, or -1.
struct Directions {
  signed char towards[64][64];
};

constexpr Directions MakeDirections() {
  Directions t{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      t.towards[a][b] = -1;
      for (int d = 0; d < 8; ++d)
        if (rays.ray[d][a] >> b & 1) t.towards[a][b] = (signed char)d;
    }
  return t;
}

constexpr Directions directions = MakeDirections();

// The slider that a man leaving `gone` uncovers against s: the first man
// of occupied beyond it on the line from s, when it slides that way.
u64 Uncovered(int s, int gone, u64 occupied) {
  int d = directions.towards[s][gone];
  if (d < 0) return 0;
  u64 beyond = rays.ray[d][gone] & occupied;
  if (!beyond) return 0;
  u64 first = RUNS_UP[d] ? beyond & (0 - beyond) : square_bit[HighestSquare(beyond)];
  return first & pos.bbd[d < NORTH_EAST ? STRAIGHT_SLIDERS : DIAGONAL_SLIDERS];
}

// Every man of either side that attacks s on the present board.
u64 AttackersOf(int s) {
  return (wpawn_att[s] & pos.bbd[BP]) | (bpawn_att[s] & pos.bbd[WP]) |
         (knight_att[s] & (pos.bbd[WN] | pos.bbd[BN])) | (king_att[s] & (pos.bbd[WK] | pos.bbd[BK])) |
         (BishopAttacks(s) & pos.bbd[DIAGONAL_SLIDERS]) | (RookAttacks(s) & pos.bbd[STRAIGHT_SLIDERS]);
}

int ValueOf(int type) { return type == KING ? KING_VALUE : piece_value[type]; }

}  // namespace

int See(Move move) {
  int from = MoveFrom(move), to = MoveTo(move);
  u64 occupied = (pos.bbd[WHITE] | pos.bbd[BLACK]) ^ square_bit[from];
  u64 attackers = AttackersOf(to) & occupied;
  attackers |= Uncovered(to, from, occupied);
  int gain[33];  // a square has at most 32 men to take on it
  gain[0] = piece_value[MoveCaptured(move)];
  int on_square = ValueOf(TypeOf(MoveMover(move)));
  if (MovePromo(move)) {
    gain[0] += piece_value[WQ] - piece_value[WP];
    on_square = piece_value[WQ];
  }
  if (MoveKind(move) == EN_PASSANT) {
    int taken = pos.side == WHITE ? to - 8 : to + 8;
    occupied ^= square_bit[taken];
    attackers |= Uncovered(to, taken, occupied);
  }
  int side = pos.side ^ BLACK;
  int d = 0;
  for (;;) {
    u64 own = attackers & pos.bbd[side];
    if (!own) break;
    int type = 0;
    u64 men = 0;
    for (int t : CAPTURE_ORDER) {
      men = own & pos.bbd[side + t];
      if (men) {
        type = t;
        break;
      }
    }
    // A king takes only where nothing takes it back.
    if (type == KING && (attackers & pos.bbd[side ^ BLACK])) break;
    ++d;
    gain[d] = on_square - gain[d - 1];
    on_square = ValueOf(type);
    int taker = LowestSquare(men);
    occupied ^= square_bit[taker];
    attackers = (attackers ^ square_bit[taker]) | Uncovered(to, taker, occupied);
    side ^= BLACK;
  }
  while (d > 0) {
    if (-gain[d - 1] < gain[d]) gain[d - 1] = -gain[d];
    --d;
  }
  return gain[0];
}
