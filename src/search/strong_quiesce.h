// The quiescence search of the strong style.
#ifndef VELMOR_SEARCH_STRONG_QUIESCE_H
#define VELMOR_SEARCH_STRONG_QUIESCE_H

// Captures and queen promotions from a stand-pat score (every evasion in
// check), dearest victim first; captures that lose in the exchange
// and captures that cannot lift the score to alpha are left out.
int StrongQuiesce(int alpha, int beta, int ply);

#endif
