// Mates as the front ends show them: both count from the plies to the mate.
#ifndef VELMOR_DRIVER_MATE_H
#define VELMOR_DRIVER_MATE_H

#include "search/score.h"

// Whether a score announces a mate, for either side.
inline bool IsMateScore(int score) { return score > MATE_BOUND || score < -MATE_BOUND; }
// The plies from the root to the mate that a mate score announces.
inline int MatePlies(int score) { return MATE - (score < 0 ? -score : score); }

#endif
