// A table of perft counts keyed by position and depth, for deep perft.
// The threads of one count share it, so that each profits from the
// others' counts. An entry holds its check word (key ^ data) and its
// data, each read and written whole: an entry torn by two writers fails
// its check and reads as a miss, so every count found is exact.
#ifndef VELMOR_BOARD_PERFT_TABLE_H
#define VELMOR_BOARD_PERFT_TABLE_H

#include "board/board.h"

struct PerftEntry {
  u64 check;
  u64 data;  // depth 0-5, count 6-63
};

struct PerftTable {
  PerftEntry *entries = nullptr;
  u64 mask = 0;  // index mask, of buckets of two entries
  u64 bytes = 0;
};

// Makes a table of at most `megabytes` (a power of two number of
// entries); false when there is no such memory.
bool MakePerftTable(PerftTable &table, int megabytes);
void FreePerftTable(PerftTable &table);

// The count of the current position at depth, if the table holds it.
bool PerftProbe(const PerftTable &table, int depth, u64 &count);
void PerftStore(PerftTable &table, int depth, u64 count);

#endif
