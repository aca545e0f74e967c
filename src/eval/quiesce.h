#ifndef VELMOR_EVAL_QUIESCE_H
#define VELMOR_EVAL_QUIESCE_H

// Captures-only search from a stand-pat score (evasions when in check).
int Quiesce(int alpha, int beta, int ply);

#endif
