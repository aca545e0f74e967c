// Square geometry and attack tables over rotated bitboards: in each of the
// four occupancy layouts a line through a square is a run of bits, so a
// shift and a mask index a precomputed attack set.
#ifndef VELMOR_BOARD_TABLES_H
#define VELMOR_BOARD_TABLES_H

#include "board/board.h"

namespace tables_detail {
constexpr int Start(int d) { return d <= 7 ? d * (d + 1) / 2 : 64 - (15 - d) * (16 - d) / 2; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
struct Geometry {
  u64 square_bit[64], clear_bit[64], rot90_bit[64], rot_a8h1_bit[64], rot_a1h8_bit[64];
  unsigned char shift_a8h1[64], shift_a1h8[64];
  u64 knight_att[64], king_att[64], wpawn_att[64], bpawn_att[64];
  u64 bishop_ray[64], rook_ray[64];
};
constexpr u64 Ray(int r, int f, int dr, int df) {
  u64 set = 0;
  for (r += dr, f += df; r >= 0 && r < 8 && f >= 0 && f < 8; r += dr, f += df) set |= 1ULL << (8 * r + f);
  return set;
}
constexpr u64 Step(int r, int f) {
  return (r >= 0 && r < 8 && f >= 0 && f < 8) ? 1ULL << (8 * r + f) : 0;
}
constexpr Geometry MakeGeometry() {
  Geometry g{};
  for (int s = 0; s < 64; ++s) {
    int r = s >> 3, f = s & 7;
    g.square_bit[s] = 1ULL << s;
    g.clear_bit[s] = ~(1ULL << s);
    g.rot90_bit[s] = 1ULL << (8 * f + 7 - r);
    g.rot_a8h1_bit[s] = 1ULL << (Start(r + f) + Min(f, 7 - r));
    g.rot_a1h8_bit[s] = 1ULL << (Start(7 + r - f) + Min(r, f));
    g.shift_a8h1[s] = (unsigned char)Start(r + f);
    g.shift_a1h8[s] = (unsigned char)Start(7 + r - f);
    g.knight_att[s] = Step(r + 1, f + 2) | Step(r + 1, f - 2) | Step(r - 1, f + 2) |
                      Step(r - 1, f - 2) | Step(r + 2, f + 1) | Step(r + 2, f - 1) |
                      Step(r - 2, f + 1) | Step(r - 2, f - 1);
    g.king_att[s] = Step(r + 1, f - 1) | Step(r + 1, f) | Step(r + 1, f + 1) | Step(r, f - 1) |
                    Step(r, f + 1) | Step(r - 1, f - 1) | Step(r - 1, f) | Step(r - 1, f + 1);
    g.wpawn_att[s] = r == 7 ? 0 : Step(r + 1, f - 1) | Step(r + 1, f + 1);
    g.bpawn_att[s] = r == 0 ? 0 : Step(r - 1, f - 1) | Step(r - 1, f + 1);
    g.bishop_ray[s] = Ray(r, f, 1, 1) | Ray(r, f, 1, -1) | Ray(r, f, -1, 1) | Ray(r, f, -1, -1);
    g.rook_ray[s] = Ray(r, f, 1, 0) | Ray(r, f, -1, 0) | Ray(r, f, 0, 1) | Ray(r, f, 0, -1);
  }
  return g;
}
inline constexpr Geometry geometry = MakeGeometry();
}  // namespace tables_detail

inline constexpr const u64 (&square_bit)[64] = tables_detail::geometry.square_bit;
inline constexpr const u64 (&clear_bit)[64] = tables_detail::geometry.clear_bit;
inline constexpr const u64 (&rot90_bit)[64] = tables_detail::geometry.rot90_bit;
inline constexpr const u64 (&rot_a8h1_bit)[64] = tables_detail::geometry.rot_a8h1_bit;
inline constexpr const u64 (&rot_a1h8_bit)[64] = tables_detail::geometry.rot_a1h8_bit;
inline constexpr const unsigned char (&shift_a8h1)[64] = tables_detail::geometry.shift_a8h1;
inline constexpr const unsigned char (&shift_a1h8)[64] = tables_detail::geometry.shift_a1h8;
inline constexpr const u64 (&knight_att)[64] = tables_detail::geometry.knight_att;
inline constexpr const u64 (&king_att)[64] = tables_detail::geometry.king_att;
inline constexpr const u64 (&wpawn_att)[64] = tables_detail::geometry.wpawn_att;
inline constexpr const u64 (&bpawn_att)[64] = tables_detail::geometry.bpawn_att;
// The lines through a square on an empty board: a cheap first test of
// whether a slider could reach it at all.
inline constexpr const u64 (&bishop_ray)[64] = tables_detail::geometry.bishop_ray;
inline constexpr const u64 (&rook_ray)[64] = tables_detail::geometry.rook_ray;

inline constexpr u64 rank_mask[8] = {
    0xFFULL,         0xFF00ULL,         0xFF0000ULL,         0xFF000000ULL,
    0xFF00000000ULL, 0xFF0000000000ULL, 0xFF000000000000ULL, 0xFF00000000000000ULL};

inline constexpr int piece_value[16] = {0, 100, 0, 300, 0, 300, 500, 900,
                                        0, 100, 0, 300, 0, 300, 500, 900};

// Start-up tables: heap arrays, allocated by AllocTables, filled by InitAttacks.
extern int (*line_dir)[64];
extern u64 (*between)[64];
extern u64 (*rank_att)[128];
extern u64 (*file_att)[128];
extern u64 (*a1h8_att)[128];
extern u64 (*a8h1_att)[128];

// Allocates the six start-up tables and ZobristKeys, then draws the keys
// from rand() as it stands (DrawKeys).
void AllocTables();
void InitAttacks();
// The board's part of start-up (InitEngine), and the one place that seeds
// the keys: rand() seeded with key_seed, then the start-up tables allocated
// and filled with the keys drawn on the first call, the keys redrawn on
// every later one.
void InitBoard(unsigned key_seed);
// Releases what AllocTables allocated (shut-down).
void FreeTables();

// Bit operations through the compiler's builtins, so that the build's
// instruction set decides: popcnt, lzcnt and tzcnt where the target has
// them, a portable sequence otherwise. Without popcnt the builtin is a
// call into the compiler's library, slower than the parallel sum inline.
inline int PopCount(u64 x) {
#ifdef __POPCNT__
  return __builtin_popcountll(x);
#else
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return (int)((x * 0x0101010101010101ULL) >> 56);
#endif
}
inline int LowestSquare(u64 x) { return __builtin_ctzll(x); }

// Index of the highest set bit; 0 for 0 and for 1: the tests' reference
// for HighestSquare.
inline int BitIndex(u64 x) {
  return x ? 63 ^ __builtin_clzll(x) : 0;
}
// The same for a set known not to be empty: the square loops' scan.
inline int HighestSquare(u64 x) { return 63 ^ __builtin_clzll(x); }

// Line lookups on the current occupancy. Each set includes the first man met
// in every direction, whoever owns it.
inline u64 RankAttacks(int s) {
  return rank_att[s][((pos.bbd[WHITE] | pos.bbd[BLACK]) >> (s & 56)) & 127];
}
inline u64 FileAttacks(int s) {
  return file_att[s][(pos.rot90 >> ((s & 7) << 3)) & 127];
}
inline u64 A8H1Attacks(int s) {
  return a8h1_att[s][(pos.rot_a8h1 >> shift_a8h1[s]) & 127];
}
inline u64 A1H8Attacks(int s) {
  return a1h8_att[s][(pos.rot_a1h8 >> shift_a1h8[s]) & 127];
}
inline u64 BishopAttacks(int s) { return A8H1Attacks(s) | A1H8Attacks(s); }
inline u64 RookAttacks(int s) { return RankAttacks(s) | FileAttacks(s); }

#endif
