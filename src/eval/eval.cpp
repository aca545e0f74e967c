#include "eval/eval.h"

namespace {

using eval_detail::CENTER;
using eval_detail::CentralityOf;
using eval_detail::ENDGAME_PIECES;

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

namespace {

const u64 FILE_A = 0x0101010101010101ULL;

// Whether another pawn of `pawns` than the one on sq shares its file: a
// side's doubled-pawn cost (Doubled) falls by 10 when such a pawn leaves,
// and stays when a pawn alone on its file does.
inline bool FileShared(u64 pawns, int sq) { return ((pawns ^ square_bit[sq]) & (FILE_A << (sq & 7))) != 0; }

}  // namespace

int EvaluateTacticalAfter(Move move, int current) {
  int from = MoveFrom(move), to = MoveTo(move), captured = MoveCaptured(move);
  int piece = MoveMover(move), kind = MoveKind(move);
  int us = pos.side;
  const short (&term)[16][64] = eval_detail::man_terms.term;
  const int *centrality = terms.centrality;
  int pieces = pos.pcount[WHITE + PIECES] + pos.pcount[BLACK + PIECES];
  int own_king = us == WHITE ? pos.wking : pos.bking, their_king = us == WHITE ? pos.bking : pos.wking;
  int king_term = pieces < ENDGAME_PIECES ? centrality[own_king] - centrality[their_king] : 0;

  // The change of every term, from the mover's view.
  int gain = 0;
  if (captured) {
    int square = kind == EN_PASSANT ? (us == WHITE ? to - 8 : to + 8) : to;
    gain += piece_value[captured] + term[captured][square];
    if (TypeOf(captured) == PAWN) gain -= FileShared(pos.bbd[captured], square) ? 10 : 0;
    else --pieces;
  }
  u64 pawns = pos.bbd[us + PAWN];
  if (kind == PROMOTION) {
    int promo = MovePromo(move);
    gain += piece_value[promo] - piece_value[WP] - term[piece][from];
    gain += FileShared(pawns, from) ? 10 : 0;
    if (promo == KNIGHT || promo == BISHOP) gain += centrality[to];
    ++pieces;
  } else if (TypeOf(piece) == PAWN) {
    // A capture: onto another file. The side's pawns cover one file more
    // when the new one held none of them, one fewer when the pawn was the
    // only one on its old file; each file more costs 10 less.
    gain += term[piece][to] - term[piece][from];
    gain += ((pawns & (FILE_A << (to & 7))) ? 0 : 10) - (FileShared(pawns, from) ? 0 : 10);
  } else if (TypeOf(piece) == KING) {
    own_king = to;
  } else {
    gain += term[piece][to] - term[piece][from];
  }
  gain += (pieces < ENDGAME_PIECES ? centrality[own_king] - centrality[their_king] : 0) - king_term;

  // The side to move after the move is the other side: its view.
  return -(current + gain);
}

bool HasMatingMaterial(int colour) {
  return pos.pcount[colour + WP] > 0 || pos.pcount[colour + WQ] > 0 || pos.pcount[colour + WR] > 0 ||
         pos.pcount[colour + WB] >= 2 || (pos.pcount[colour + WB] >= 1 && pos.pcount[colour + WN] >= 1);
}
