/*
 * Starts the engine: board tables first, then a newly allocated hash table.
 */
#include "search/init.h"

#include "board/tables.h"
#include "search/hash.h"

int InitEngine(int hash_mb, unsigned key_seed) {
  InitBoard(key_seed);
  FreeHash();
  return InitHash(hash_mb);
}
