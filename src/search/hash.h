// The transposition table: buckets of two 16-byte slots.
#ifndef VELMOR_SEARCH_HASH_H
#define VELMOR_SEARCH_HASH_H

#include "board/keys.h"
#include "board/move.h"

enum { LOWER = 1, UPPER = 2, EXACT = 3 };

// A slot's place gives bits 1-16 of its key (every table has at least
// 131072 slots), so those bits of the stored key hold the generation: the
// number, modulo 65536, of the search that last wrote or hit the slot.
// A slot is fresh while that is the current search; it is empty when its
// generation is older than the last clearing. With the one-bucket
// fallback the key is stored whole and every slot counts as fresh.
// While several threads search (ShareTable), the key word holds the key
// exclusive-ored with the data word: a slot whose two words two threads
// wrote at once no longer matches any position's key, and counts as empty.
struct HashEntry {
  u64 key;   // the position key, bits 1-16 the generation
  u64 data;  // bound 0-1, score+65536 3-19, depth 20-31, move 32-59
};

extern HashEntry *hash_table;
extern unsigned int hash_entries;
extern unsigned int hash_mask;
extern HashEntry fallback_bucket[2];

// Allocates the table, empty; returns megabytes.
int InitHash(int megabytes);
// Every entry becomes empty.
void ClearHash();
// The table shared by several searching threads or not: its entries
// become empty, and from now on carry their check (HashEntry) or not.
void ShareTable(bool shared);
void FreeHash();
// Starts a new generation: every slot becomes stale at once. Neither
// this nor ClearHash passes over the table.
void AgeHash();
// Holds an entry, not one that a clearing has emptied.
bool EntryLive(const HashEntry &entry);
// Written or hit by the current search.
bool EntryFresh(const HashEntry &entry);
// True when the entry decides the node (score set); hash_move is set either way.
bool HashProbe(int ply, int depth, int alpha, int beta, int &score, Move &hash_move);
void HashStore(int ply, int depth, int bound, int score, Move move);
// The move stored for the current position, 0 when none; the entry is
// left as it is.
Move StoredMove();
// Per mille of the table's first thousand slots that hold an entry.
int HashFull();

// Both prefetches are always inlined: GCC counts a function of loads and a
// prefetch as one without effect, and at link time drops its calls.

// Starts loading the bucket of the current position, so that the probe
// at the head of the next node finds it in the cache.
__attribute__((always_inline)) inline void HashPrefetch() { __builtin_prefetch(hash_table + (pos.hashkey & hash_mask)); }

// The same for the position that move would lead to, before it is made.
// The key is the usual one for a plain move or capture; castling, en
// passant and promotions may miss the bucket, which only costs the load.
__attribute__((always_inline)) inline void HashPrefetchAfter(Move move) {
  int from = MoveFrom(move), to = MoveTo(move), piece = MoveMover(move), captured = MoveCaptured(move);
  u64 key = pos.hashkey ^ side_key ^ ZobristKeys[piece * 64 + from] ^ ZobristKeys[piece * 64 + to];
  if (captured) key ^= ZobristKeys[captured * 64 + to];
  __builtin_prefetch(hash_table + (key & hash_mask));
}

#endif
