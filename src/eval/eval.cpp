#include "eval/eval.h"

u64 center = 0x0000001818000000ULL;

namespace {

constexpr u64 CENTER = 0x0000001818000000ULL;

constexpr int CentralityOf(int s) {
  return (CENTER >> s & 1) ? 8 : (ring1 >> s & 1) ? 4 : (ring2 >> s & 1) ? 2 : 0;
}

struct SquareTerms {
  int centrality[64];
  int white_pawn[64];  // rank index, plus 5 in the centre
  int black_pawn[64];  // 7 - rank index, plus 5 in the centre
  int files_held[256]; // number of set bits of a file byte
};

constexpr SquareTerms MakeSquareTerms() {
  SquareTerms t{};
  for (int s = 0; s < 64; ++s) {
    int centre_pawn = (CENTER >> s & 1) ? 5 : 0;
    t.centrality[s] = CentralityOf(s);
    t.white_pawn[s] = (s >> 3) + centre_pawn;
    t.black_pawn[s] = 7 - (s >> 3) + centre_pawn;
  }
  for (int b = 0; b < 256; ++b)
    for (int f = 0; f < 8; ++f) t.files_held[b] += b >> f & 1;
  return t;
}

constexpr SquareTerms terms = MakeSquareTerms();

// The files holding at least one man of x, as a byte (bit f = file f).
inline int FileByte(u64 x) {
  x |= x >> 32;
  x |= x >> 16;
  x |= x >> 8;
  return (int)(x & 0xFF);
}

inline int PopLowest(u64 &x) {
  int s = __builtin_ctzll(x);
  x &= x - 1;
  return s;
}

}  // namespace

int Centrality(int square) { return terms.centrality[square]; }

int Evaluate() {
  int score = pcount[WHITE] - pcount[BLACK];

  u64 x = bbd[WP];
  // Pawns on one file beyond the first cost 10 each.
  score -= 10 * (pcount[WP] - terms.files_held[FileByte(x)]);
  while (x) score += terms.white_pawn[PopLowest(x)];

  x = bbd[BP];
  score += 10 * (pcount[BP] - terms.files_held[FileByte(x)]);
  while (x) score -= terms.black_pawn[PopLowest(x)];

  x = bbd[WN] | bbd[WB];
  while (x) score += terms.centrality[PopLowest(x)];
  x = bbd[BN] | bbd[BB];
  while (x) score -= terms.centrality[PopLowest(x)];

  if (pcount[4] + pcount[12] < 5) score += terms.centrality[wking] - terms.centrality[bking];

  return side == BLACK ? -score : score;
}
