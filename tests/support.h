// Shared set-up for the unit tests: the engine's own start-up with a small
// table and the hashing keys drawn from a fixed seed, so that every run
// sees the same keys.
#ifndef VELMOR_TESTS_SUPPORT_H
#define VELMOR_TESTS_SUPPORT_H

#include "board/keys.h"
#include "search/init.h"

inline void InitTestEngine(unsigned seed = FIXED_KEY_SEED) { InitEngine(4, seed); }

#endif
