// The one start-up of the engine, for the program, the tools, the tests and
// the fuzz targets alike.
#ifndef VELMOR_SEARCH_INIT_H
#define VELMOR_SEARCH_INIT_H

// This thread's position, game line, root list and search state made
// afresh, the board's tables and keys (InitBoard, keys drawn from
// key_seed), then a transposition table of hash_mb megabytes by InitHash's
// rules in place of any earlier one. Returns the megabytes in use. A
// second call is a new start with the same keys for the same seed: the
// engine as a new process has it (the board's tables are built only once).
int InitEngine(int hash_mb, unsigned key_seed);

#endif
