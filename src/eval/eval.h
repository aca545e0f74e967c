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
// Evaluate of the position that move (of the side to move) leads to,
// without playing it; current is Evaluate of the present position. Only
// the terms the move changes are worked out.
int EvaluateAfter(Move move, int current);
int Centrality(int square);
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
