// Static evaluation and the capture estimate.
#ifndef VELMOR_EVAL_EVAL_H
#define VELMOR_EVAL_EVAL_H

#include "board/move.h"

extern u64 center;
const u64 ring1 = 0x00003C24243C0000ULL;
const u64 ring2 = 0x007E424242427E00ULL;

int Evaluate();
int Centrality(int square);
int CaptureGain(Move move);

#endif
