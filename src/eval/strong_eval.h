// The evaluation of the strong search style: the default evaluation and
// the terms it leaves out.
#ifndef VELMOR_EVAL_STRONG_EVAL_H
#define VELMOR_EVAL_STRONG_EVAL_H

// Evaluate, plus from the side to move's view: the mobility of knights,
// bishops, rooks and queens, the bishop pair, rooks on open and half-open
// files, passed and isolated pawns, and the pawn shield of a king while
// the other side has its queen.
int StrongEvaluate();

#endif
