/*
 * Fills the hashing keys from rand(); ZobristKeys must already point to 1024 entries.
 */
#include "board/keys.h"

#include <cstdlib>

u64 *ZobristKeys;
u64 castle_ep_keys[48];
u64 side_key;

void DrawKeys() {
  for (int i = 0; i < 1024; ++i) {
    u64 r1 = (u64)rand(), r2 = (u64)rand(), r3 = (u64)rand(), r4 = (u64)rand(), r5 = (u64)rand();
    ZobristKeys[i] = r1 ^ (r2 << 15) ^ (r3 << 30) ^ (r4 << 45) ^ (r5 << 60);
  }
  castle_ep_keys[0] = 0;
  // Code 0 is an empty square, so no man uses entries below 64.
  for (int i = 1; i < 48; ++i) castle_ep_keys[i] = ZobristKeys[i];
  side_key = ZobristKeys[48];
}
