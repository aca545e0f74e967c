// Static evaluation and the capture estimate.
#ifndef VELMOR_EVAL_EVAL_H
#define VELMOR_EVAL_EVAL_H

#include "board/attack.h"
#include "board/move.h"

const u64 ring1 = 0x00003C24243C0000ULL;
const u64 ring2 = 0x007E424242427E00ULL;

// White's view turned to the side to move's: material, pawn advance,
// doubled pawns, centre pawns, central minor pieces, and a central king
// when few pieces are left.
int Evaluate();
int Centrality(int square);

namespace eval_detail {
// With fewer pieces than this (knights to queens, both sides together)
// the kings' centrality counts: the endgame, where the king must come out.
const int ENDGAME_PIECES = 5;
constexpr u64 CENTER = 0x0000001818000000ULL;
constexpr int CentralityOf(int s) {
  return (CENTER >> s & 1) ? 8 : (ring1 >> s & 1) ? 4 : (ring2 >> s & 1) ? 2 : 0;
}
// The term of one man on a square, for its own side, by code: a pawn's
// rank index (White) or 7 minus it (Black) plus 5 in the centre, the
// centrality of a knight, a bishop or a king (the king's counts only in
// the endgame); the other men have none.
struct ManTerms {
  short term[16][64];
};
constexpr ManTerms MakeManTerms() {
  ManTerms t{};
  for (int s = 0; s < 64; ++s) {
    int centre_pawn = (CENTER >> s & 1) ? 5 : 0;
    t.term[WP][s] = (short)((s >> 3) + centre_pawn);
    t.term[BP][s] = (short)(7 - (s >> 3) + centre_pawn);
    const int central_codes[6] = {WN, WB, WK, BN, BB, BK};
    for (int code : central_codes) t.term[code][s] = (short)CentralityOf(s);
  }
  return t;
}
inline constexpr ManTerms man_terms = MakeManTerms();
}  // namespace eval_detail

// Evaluate of the position a capture or promotion leads to (EvaluateAfter).
int EvaluateTacticalAfter(Move move, int current);

// Evaluate of the position that move (of the side to move) leads to,
// without playing it; current is Evaluate of the present position. Only
// the terms the move changes are worked out. Inline: a quiet move changes
// only its own man's term (castling's rook has none), and most moves the
// frontier tries are quiet.
inline int EvaluateAfter(Move move, int current) {
  if (MoveCaptured(move) || MoveKind(move) == PROMOTION) return EvaluateTacticalAfter(move, current);
  const short *term = eval_detail::man_terms.term[MoveMover(move)];
  int gain = term[MoveTo(move)] - term[MoveFrom(move)];
  if (TypeOf(MoveMover(move)) == KING &&
      pos.pcount[WHITE + PIECES] + pos.pcount[BLACK + PIECES] >= eval_detail::ENDGAME_PIECES)
    gain = 0;
  return -(current + gain);
}
// Whether colour has the men to mate with: a pawn, a queen or a rook, two
// bishops, or a bishop and a knight. Where neither side has them the
// search scores a draw.
bool HasMatingMaterial(int colour);

// What a capture or promotion of the side to move wins, counting the
// mover (or the new queen) as lost when the target square is attacked.
// Inline: move ordering and the quiescence filter score every capture.
inline int CaptureGain(Move move) {
  int to = MoveTo(move);
  int gain = piece_value[MoveCaptured(move)];
  int risk = piece_value[MoveMover(move)];
  if (MovePromo(move)) {  // counted as a queen, whatever the promotion
    gain += piece_value[WQ] - piece_value[WP];
    risk = piece_value[WQ];
  }
  if (Attacked(to, pos.side ^ BLACK)) gain -= risk;
  return gain;
}

#endif
