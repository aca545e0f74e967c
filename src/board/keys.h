// Hashing keys: ZobristKeys[code * 64 + square] for the men; castle_ep_keys
// (entry 0 is 0) for castling rights and en passant squares; side_key.
#ifndef VELMOR_BOARD_KEYS_H
#define VELMOR_BOARD_KEYS_H

#include "board/board.h"

extern u64 *ZobristKeys;
extern u64 castle_ep_keys[48];
extern u64 side_key;

// The seed of the keys that the bench, the tests and the fuzz targets
// draw, so that node counts and saved inputs come out the same every run.
const unsigned FIXED_KEY_SEED = 12345;

// Draws the 1024 keys from rand(), five draws a key; then castle_ep_keys
// (entries 1 to 47) and side_key (entry 48) from them.
void DrawKeys();

#endif
