/*
 * Resets the engine's state, then rebuilds its tables.
 */
#include "search/init.h"

#include "board/history.h"
#include "board/root.h"
#include "board/tables.h"
#include "search/hash.h"
#include "search/state.h"

int InitEngine(int hash_mb, unsigned key_seed) {
  pos = Board();
  game_line = GameLine();
  root_list = RootList();
  search = SearchState();
  InitBoard(key_seed);
  // InitHash overwrites the old table's pointer, so free it first.
  FreeHash();
  return InitHash(hash_mb);
}
