#include "eval/eval.h"

u64 center = 0x0000001818000000ULL;

namespace {

constexpr u64 CENTER = 0x0000001818000000ULL;

constexpr int CentralityOf(int s) {
  return (CENTER >> s & 1) ? 8 : (ring1 >> s & 1) ? 4 : (ring2 >> s & 1) ? 2 : 0;
}

struct SquareTerms {
  int centrality[64];
  // Pawn terms of one rank byte: the rank index (White) or 7 minus it
  // (Black) per pawn, plus 5 per pawn on a centre square.
  short white_pawns[8][256];
  short black_pawns[8][256];
  // Centrality of the squares of one rank byte.
  short central[8][256];
  unsigned char bits[256];  // set bits of a byte
};

constexpr SquareTerms MakeSquareTerms() {
  SquareTerms t{};
  for (int s = 0; s < 64; ++s) t.centrality[s] = CentralityOf(s);
  for (int b = 0; b < 256; ++b)
    for (int f = 0; f < 8; ++f) t.bits[b] += b >> f & 1;
  for (int r = 0; r < 8; ++r) {
    for (int b = 0; b < 256; ++b) {
      int centre = (int)((CENTER >> (8 * r)) & 0xFF & (u64)b);
      int centre_pawns = t.bits[centre];
      t.white_pawns[r][b] = (short)(r * t.bits[b] + 5 * centre_pawns);
      t.black_pawns[r][b] = (short)((7 - r) * t.bits[b] + 5 * centre_pawns);
      for (int f = 0; f < 8; ++f)
        if (b >> f & 1) t.central[r][b] = (short)(t.central[r][b] + CentralityOf(8 * r + f));
    }
  }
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

// The sum of a rank-byte table over the men of x on the second to the
// seventh rank: pawns never stand on the first or last, and those ranks
// are edge squares of centrality 0.
inline int InnerRanks(const short (&table)[8][256], u64 x) {
  return table[1][(x >> 8) & 0xFF] + table[2][(x >> 16) & 0xFF] +
         table[3][(x >> 24) & 0xFF] + table[4][(x >> 32) & 0xFF] +
         table[5][(x >> 40) & 0xFF] + table[6][(x >> 48) & 0xFF];
}

}  // namespace

int Centrality(int square) { return terms.centrality[square]; }

int Evaluate() {
  int score = pcount[WHITE] - pcount[BLACK];

  u64 wp = bbd[WP], bp = bbd[BP];
  score += InnerRanks(terms.white_pawns, wp) - InnerRanks(terms.black_pawns, bp);
  // Pawns on one file beyond the first cost 10 each.
  score -= 10 * (pcount[WP] - terms.bits[FileByte(wp)]);
  score += 10 * (pcount[BP] - terms.bits[FileByte(bp)]);

  score += InnerRanks(terms.central, bbd[WN] | bbd[WB]);
  score -= InnerRanks(terms.central, bbd[BN] | bbd[BB]);

  if (pcount[4] + pcount[12] < 5) score += terms.centrality[wking] - terms.centrality[bking];

  return side == BLACK ? -score : score;
}
