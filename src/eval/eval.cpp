#include "eval/eval.h"

namespace {

// With fewer pieces than this (knights to queens, both sides together)
// the kings' centrality counts: the endgame, where the king must come out.
const int ENDGAME_PIECES = 5;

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
  // One pawn's term on a square, for its own side: the rank index (White)
  // or 7 minus it (Black), plus 5 in the centre.
  short white_pawn[64];
  short black_pawn[64];
  unsigned char bits[256];  // set bits of a byte
};

constexpr SquareTerms MakeSquareTerms() {
  SquareTerms t{};
  for (int s = 0; s < 64; ++s) {
    int centre_pawn = (CENTER >> s & 1) ? 5 : 0;
    t.centrality[s] = CentralityOf(s);
    t.white_pawn[s] = (short)((s >> 3) + centre_pawn);
    t.black_pawn[s] = (short)(7 - (s >> 3) + centre_pawn);
  }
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

// What doubled pawns cost a side with these pawns.
inline int Doubled(u64 pawns, int count) { return 10 * (count - terms.bits[FileByte(pawns)]); }

}  // namespace

int Centrality(int square) { return terms.centrality[square]; }

int Evaluate() {
  u64 wp = pos.bbd[WP], bp = pos.bbd[BP];
  int score = pos.pcount[WHITE] - pos.pcount[BLACK];
  score += InnerRanks(terms.white_pawns, wp) - InnerRanks(terms.black_pawns, bp);
  score += Doubled(bp, pos.pcount[BP]) - Doubled(wp, pos.pcount[WP]);
  score += InnerRanks(terms.central, pos.bbd[WN] | pos.bbd[WB]) - InnerRanks(terms.central, pos.bbd[BN] | pos.bbd[BB]);
  if (pos.pcount[WHITE + PIECES] + pos.pcount[BLACK + PIECES] < ENDGAME_PIECES) score += terms.centrality[pos.wking] - terms.centrality[pos.bking];
  return pos.side == BLACK ? -score : score;
}

int EvaluateAfter(Move move, int current) {
  int from = MoveFrom(move), to = MoveTo(move), captured = MoveCaptured(move);
  int piece = MoveMover(move), kind = MoveKind(move);
  int us = pos.side, them = pos.side ^ BLACK;
  const short *own_pawn = us == WHITE ? terms.white_pawn : terms.black_pawn;
  const int *centrality = terms.centrality;
  int type = TypeOf(piece);
  int pieces = pos.pcount[WHITE + PIECES] + pos.pcount[BLACK + PIECES];

  if (!captured && kind != PROMOTION) {
    // A quiet move changes only its own man's term (castling's rook has none).
    int gain = 0;
    if (type == PAWN) gain = own_pawn[to] - own_pawn[from];
    else if (type == KNIGHT || type == BISHOP || (type == KING && pieces < ENDGAME_PIECES)) gain = centrality[to] - centrality[from];
    return -(current + gain);
  }

  const short *their_pawn = us == WHITE ? terms.black_pawn : terms.white_pawn;
  int own_king = us == WHITE ? pos.wking : pos.bking, their_king = us == WHITE ? pos.bking : pos.wking;
  int king_term = pieces < ENDGAME_PIECES ? centrality[own_king] - centrality[their_king] : 0;

  // The change of every term, from the mover's view.
  int gain = 0;
  if (captured) {
    int square = kind == EN_PASSANT ? (us == WHITE ? to - 8 : to + 8) : to;
    gain += piece_value[captured];
    switch (TypeOf(captured)) {
      case PAWN: {
        u64 pawns = pos.bbd[them + PAWN];
        int count = pos.pcount[them + PAWN];
        gain += their_pawn[square] + Doubled(pawns ^ square_bit[square], count - 1) - Doubled(pawns, count);
        break;
      }
      case KNIGHT:
      case BISHOP:
        gain += centrality[square];
        --pieces;
        break;
      default:
        --pieces;
        break;
    }
  }
  if (kind == PROMOTION) {
    int promo = MovePromo(move);
    u64 pawns = pos.bbd[us + PAWN];
    int count = pos.pcount[us + PAWN];
    gain += piece_value[promo] - piece_value[WP] - own_pawn[from];
    gain -= Doubled(pawns ^ square_bit[from], count - 1) - Doubled(pawns, count);
    if (promo == KNIGHT || promo == BISHOP) gain += centrality[to];
    ++pieces;
  } else if (type == PAWN) {  // a capture: onto another file
    u64 pawns = pos.bbd[us + PAWN];
    int count = pos.pcount[us + PAWN];
    gain += own_pawn[to] - own_pawn[from];
    gain -= Doubled(pawns ^ square_bit[from] ^ square_bit[to], count) - Doubled(pawns, count);
  } else if (type == KNIGHT || type == BISHOP) {
    gain += centrality[to] - centrality[from];
  } else if (type == KING) {
    own_king = to;
  }
  gain += (pieces < ENDGAME_PIECES ? centrality[own_king] - centrality[their_king] : 0) - king_term;

  // The side to move after the move is the other side: its view.
  return -(current + gain);
}

bool HasMatingMaterial(int colour) {
  return pos.pcount[colour + WP] > 0 || pos.pcount[colour + WQ] > 0 || pos.pcount[colour + WR] > 0 ||
         pos.pcount[colour + WB] >= 2 || (pos.pcount[colour + WB] >= 1 && pos.pcount[colour + WN] >= 1);
}
