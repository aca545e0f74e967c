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

namespace {

// White's view from the inputs that the evaluation reads.
inline int WhiteScore(int material, u64 wp, u64 bp, int white_pawns, int black_pawns, u64 white_minors,
                      u64 black_minors, int pieces, int wk, int bk) {
  int score = material;
  score += InnerRanks(terms.white_pawns, wp) - InnerRanks(terms.black_pawns, bp);
  // Pawns on one file beyond the first cost 10 each.
  score -= 10 * (white_pawns - terms.bits[FileByte(wp)]);
  score += 10 * (black_pawns - terms.bits[FileByte(bp)]);
  score += InnerRanks(terms.central, white_minors) - InnerRanks(terms.central, black_minors);
  if (pieces < 5) score += terms.centrality[wk] - terms.centrality[bk];
  return score;
}

}  // namespace

int Evaluate() {
  int score = WhiteScore(pcount[WHITE] - pcount[BLACK], bbd[WP], bbd[BP], pcount[WP], pcount[BP],
                         bbd[WN] | bbd[WB], bbd[BN] | bbd[BB], pcount[4] + pcount[12], wking, bking);
  return side == BLACK ? -score : score;
}

int EvaluateAfter(Move move) {
  int from = MoveFrom(move), to = MoveTo(move), captured = MoveCaptured(move);
  int piece = MoveMover(move), kind = MoveKind(move);
  bool white = side == WHITE;
  // The inputs from the mover's side ("own") and the other side's.
  int material = white ? pcount[WHITE] - pcount[BLACK] : pcount[BLACK] - pcount[WHITE];
  u64 own_pawns = bbd[side + 1], their_pawns = bbd[(side ^ 8) + 1];
  int own_pawn_count = pcount[side + 1], their_pawn_count = pcount[(side ^ 8) + 1];
  u64 own_minors = bbd[side + 3] | bbd[side + 5], their_minors = bbd[(side ^ 8) + 3] | bbd[(side ^ 8) + 5];
  int pieces = pcount[4] + pcount[12];
  int own_king = white ? wking : bking;

  if (captured) {
    int square = kind == EN_PASSANT ? (white ? to - 8 : to + 8) : to;
    material += piece_value[captured];
    switch (captured & 7) {
      case 1:
        their_pawns ^= square_bit[square];
        --their_pawn_count;
        break;
      case 3:
      case 5:
        their_minors ^= square_bit[square];
        --pieces;
        break;
      default:
        --pieces;
        break;
    }
  }
  int type = piece & 7;
  if (kind == PROMOTION) {
    int promo = MovePromo(move);
    own_pawns ^= square_bit[from];
    --own_pawn_count;
    material += piece_value[promo] - piece_value[WP];
    ++pieces;
    if (promo == 3 || promo == 5) own_minors |= square_bit[to];
  } else if (type == 1) {
    own_pawns ^= square_bit[from] | square_bit[to];
  } else if (type == 3 || type == 5) {
    own_minors ^= square_bit[from] | square_bit[to];
  } else if (type == 2) {
    own_king = to;  // castling moves a rook too, which the evaluation does not see
  }

  // The side to move after the move is the other side: its view.
  if (white)
    return -WhiteScore(material, own_pawns, their_pawns, own_pawn_count, their_pawn_count, own_minors,
                       their_minors, pieces, own_king, bking);
  return WhiteScore(-material, their_pawns, own_pawns, their_pawn_count, own_pawn_count, their_minors,
                    own_minors, pieces, wking, own_king);
}
