#include "search/hash.h"

#include <cstdint>
#include <cstring>
#include <new>
#include "board/keys.h"
#include "search/order.h"
#include "search/score.h"

HashEntry fallback_bucket[2];
HashEntry *hash_table = fallback_bucket;
unsigned int hash_entries = 0;
unsigned int hash_mask = 0;

namespace {

const u64 STALE = 1ULL << 60;
const int MAX_STORED_DEPTH = 4095;

int EntryBound(u64 data) { return (int)(data & 3); }
int EntryScore(u64 data) { return (int)((data >> 3) & 0x1FFFF) - 65536; }
int EntryDepth(u64 data) { return (int)((data >> 20) & 0xFFF); }
Move EntryMove(u64 data) { return (Move)((data >> 32) & 0x0FFFFFFF); }

}  // namespace

int InitHash(int megabytes) {
  // Byte counts stay within 32 bits: 2048 MB is the largest table.
  int n = megabytes > 4095 ? 4095 : megabytes;
  int b = n * 32768;
  while (n >= 2) {
    unsigned int s = 65536;
    if (b >= 65536)
      while (s <= (unsigned int)b) s *= 2;
    hash_entries = s;
    hash_mask = (s - 1) & ~1u;
    // On a 32-bit target new[] cannot make 2 GB at all and throws, nothrow
    // or not: such a size counts as memory that ran short.
    bool possible = s <= PTRDIFF_MAX / sizeof(HashEntry);
    hash_table = possible ? new (std::nothrow) HashEntry[s] : nullptr;
    if (hash_table) {
      ClearTables();
      return (int)((unsigned long long)s * 16 / 1048576);
    }
    b -= 32768;
    n -= 1;
  }
  hash_table = fallback_bucket;
  hash_entries = 0;
  hash_mask = 0;
  ClearTables();
  return 0;
}

void ClearTables() {
  if (hash_entries) std::memset(hash_table, 0, (size_t)hash_entries * sizeof(HashEntry));
  std::memset(history, 0, sizeof history);
  for (int p = 0; p < MAX_PLY; ++p) ply_records[p].killer1 = ply_records[p].killer2 = 0;
}

void FreeHash() {
  if (hash_table != fallback_bucket) delete[] hash_table;
  // Whatever runs after this finds the one-bucket table, never freed memory.
  hash_table = fallback_bucket;
  hash_entries = 0;
  hash_mask = 0;
}

void AgeHash() {
  for (unsigned int i = 0; i < hash_entries; ++i) hash_table[i].data |= STALE;
}

bool HashProbe(int ply, int depth, int alpha, int beta, int &score, Move &hash_move) {
  HashEntry *e = hash_table + (hashkey & hash_mask);
  if (e->key != hashkey) {
    ++e;
    if (e->key != hashkey) {
      hash_move = 0;
      return false;
    }
  }
  u64 data = e->data & ~STALE;
  e->data = data;
  hash_move = EntryMove(data);
  int s = EntryScore(data);
  if (s > MATE_BOUND) s -= ply;
  else if (s < -MATE_BOUND) s += ply;
  int bound = EntryBound(data);
  if (EntryDepth(data) < depth && !(s > MATE_BOUND && bound != UPPER)) return false;
  switch (bound) {
    case LOWER:
      if (s < beta) return false;
      break;
    case UPPER:
      if (s > alpha) return false;
      break;
    case EXACT:
      if (s > alpha && s < beta && hash_move) {
        pv[ply][ply] = hash_move;
        pv_length[ply] = ply + 1;
      }
      break;
    default:
      return false;
  }
  score = s;
  return true;
}

void HashStore(int ply, int depth, int bound, int score, Move move) {
  if (score > MATE_BOUND) score += ply;
  else if (score < -MATE_BOUND) score -= ply;
  HashEntry *first = hash_table + (hashkey & hash_mask);
  HashEntry *second = first + 1;
  HashEntry *target;
  if (first->key == hashkey) {
    target = first;
    if (!move) move = EntryMove(first->data);
  } else if ((first->data & STALE) || EntryDepth(first->data) <= depth) {
    if (!move && second->key == hashkey) move = EntryMove(second->data);
    *second = *first;
    target = first;
  } else {
    target = second;
  }
  if (depth < 0) depth = 0;
  if (depth > MAX_STORED_DEPTH) depth = MAX_STORED_DEPTH;
  target->key = hashkey;
  target->data = (u64)bound | (u64)(score + 65536) << 3 | (u64)depth << 20 |
                 (u64)(move & 0x0FFFFFFF) << 32;
}
