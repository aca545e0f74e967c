// Shared set-up for the unit tests: the engine's tables, with the hashing
// keys drawn from a fixed seed so that every run sees the same keys.
#ifndef VELMOR_TESTS_SUPPORT_H
#define VELMOR_TESTS_SUPPORT_H

void InitEngine(unsigned seed = 12345);

#endif
