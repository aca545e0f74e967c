/*
 * Allocates tables and the hash once per process, but redraws and rebinds the keys from the seed
 * on every call.
 */
#include "support.h"

#include <cstdlib>
#include "board/keys.h"
#include "board/tables.h"
#include "search/hash.h"

void InitEngine(unsigned seed) {
  static bool allocated = false;
  if (!allocated) {
    AllocTables();
    InitAttacks();
    allocated = true;
  }
  srand(seed);
  FillZobristKeys();
  BindKeys();
  static bool hashed = false;
  if (!hashed) {
    InitHash(4);
    hashed = true;
  }
}
