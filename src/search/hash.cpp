#include "search/hash.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "board/keys.h"
#include "search/pv.h"
#include "search/score.h"

HashEntry fallback_bucket[2];
HashEntry *hash_table = fallback_bucket;
unsigned int hash_entries = 0;
unsigned int hash_mask = 0;

namespace {

const uintptr_t CACHE_LINE = 64;
// What calloc gave for the table, which starts at the first cache line in it.
void *table_memory = nullptr;

// The helper threads of a search (search/threads.h) read and write the
// table as it does: every word is read and written whole, with no
// ordering, which costs nothing. On x86-64 that is a plain move; on i386
// a 64-bit atomic goes through the x87 unit, so there the halves are read
// and written, each whole: a word whose halves come from two writers is one
// more way for a slot to mix two writers' words, which the check of a
// shared table (hash.h) refuses as it refuses the others.
#if defined(__i386__)
typedef unsigned int __attribute__((may_alias)) Half;
inline u64 Load(const u64 &word) {
  const Half *half = reinterpret_cast<const Half *>(&word);
  return __atomic_load_n(half, __ATOMIC_RELAXED) | (u64)__atomic_load_n(half + 1, __ATOMIC_RELAXED) << 32;
}
inline void Store(u64 &word, u64 value) {
  Half *half = reinterpret_cast<Half *>(&word);
  __atomic_store_n(half, (unsigned int)value, __ATOMIC_RELAXED);
  __atomic_store_n(half + 1, (unsigned int)(value >> 32), __ATOMIC_RELAXED);
}
#else
inline u64 Load(const u64 &word) { return __atomic_load_n(&word, __ATOMIC_RELAXED); }
inline void Store(u64 &word, u64 value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }
#endif

const u64 GENERATION_FIELD = 0xFFFFULL << 1;
const u64 GENERATION_STEP = 1ULL << 1;
// A slot untouched for 65536 searches would look fresh again, so each new
// generation marks a fixed run of slots as of the one before: the largest
// table (2^27 slots) is marked through within 16384 generations, and no
// stored generation is ever 65536 or more behind. A fixed 128 KB per
// search whatever the size.
const unsigned int MARKED_PER_SEARCH = 8192;
const unsigned int LARGEST_TABLE = 1u << 27;
// Clearing starts a generation too, and counts every slot of an older one
// as empty; the marking empties such slots for good. Every slot is marked
// within 16384 generations of the last time, so none is older than this.
const unsigned int LONGEST_LIFE = LARGEST_TABLE / MARKED_PER_SEARCH + 1;

// The bits of the stored key compared with the position key: all but the
// generation with a table, all of them with the fallback bucket.
u64 key_bits = ~0ULL;
u64 generation = 0;  // the current one, in place in the key
// While the table is shared, the key word is the key ^ the data word. The
// probe and the store are compiled both ways, so that one thread's search
// pays nothing for it.
bool table_shared = false;

// A slot's key from its two words, and the key word for a key and data.
template <bool SHARED>
inline u64 KeyOf(u64 key_word, u64 data) { return SHARED ? key_word ^ data : key_word; }
template <bool SHARED>
inline u64 KeyWord(u64 key, u64 data) { return SHARED ? key ^ data : key; }
inline u64 KeyOf(u64 key_word, u64 data) { return table_shared ? key_word ^ data : key_word; }
inline u64 KeyWord(u64 key, u64 data) { return table_shared ? key ^ data : key; }
// Generations since the last clearing (at most LONGEST_LIFE): slots of
// these and of the current one hold entries, older ones are empty.
unsigned int live_generations = 0;
unsigned int mark_cursor = 0;

bool KeyLive(u64 key) {
  u64 age = (generation - (key & ~key_bits)) & ~key_bits;
  return (age >> 1) <= live_generations;
}
bool KeyFresh(u64 key) { return (key & ~key_bits) == generation; }

// Starts the next generation after marking a run of slots: a slot that
// holds an entry as of the current one, any other as empty. Between
// searches, while no helper runs: plain accesses.
void NextGeneration() {
  for (unsigned int i = 0; i < MARKED_PER_SEARCH; ++i) {
    HashEntry &e = hash_table[mark_cursor];
    if (KeyLive(KeyOf(e.key, e.data)))
      e.key = KeyWord((KeyOf(e.key, e.data) & key_bits) | generation, e.data);
    else
      e = HashEntry{generation, 0};
    mark_cursor = (mark_cursor + 1) & (hash_entries - 1);
  }
  generation = (generation + GENERATION_STEP) & GENERATION_FIELD;
}

// An empty slot also holds the keys that are 0 but in bits 1-16, which
// changes nothing: a bucket whose first slot is empty is empty, of depth 0.
bool Holds(u64 key) { return ((key ^ pos.hashkey) & key_bits) == 0 && KeyLive(key); }

const int MAX_STORED_DEPTH = 4095;
// The bits of a move word an entry keeps (the move word's 28).
const Move MOVE_FIELD = 0x0FFFFFFF;

int EntryBound(u64 data) { return (int)(data & 3); }
int EntryScore(u64 data) { return (int)((data >> 3) & 0x1FFFF) - 65536; }
int EntryDepth(u64 data) { return (int)((data >> 20) & 0xFFF); }
Move EntryMove(u64 data) { return (Move)((data >> 32) & MOVE_FIELD); }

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
    // No object may be larger than PTRDIFF_MAX (2 GB on a 32-bit target):
    // such a size counts as memory that ran short. Fresh zeroed pages are
    // an empty table, and the kernel supplies them as the search first
    // touches them. Counted in bytes, which fit a size_t on either target
    // (at most 2^27 slots of 16).
    bool possible = (size_t)s * sizeof(HashEntry) <= (size_t)PTRDIFF_MAX - CACHE_LINE;
    table_memory = possible ? std::calloc((size_t)s * sizeof(HashEntry) + CACHE_LINE, 1) : nullptr;
    if (table_memory) {
      // Each bucket within one cache line: one miss a probe, and the
      // prefetch of its start brings the whole bucket.
      uintptr_t start = ((uintptr_t)table_memory + CACHE_LINE - 1) & ~(uintptr_t)(CACHE_LINE - 1);
      hash_table = reinterpret_cast<HashEntry *>(start);
      assert(s <= LARGEST_TABLE);
      key_bits = ~GENERATION_FIELD;
      ClearHash();
      return (int)((unsigned long long)s * 16 / 1048576);
    }
    b -= 32768;
    n -= 1;
  }
  hash_table = fallback_bucket;
  hash_entries = 0;
  hash_mask = 0;
  key_bits = ~0ULL;
  ClearHash();
  return 0;
}

void ClearHash() {
  // No pass over the table, which may be large and the move timed: a new
  // generation, and every slot of an older one counts as empty.
  if (hash_entries) {
    NextGeneration();
    live_generations = 0;
  }
}

void ShareTable(bool shared) {
  table_shared = shared;
  // Entries written the other way would read as other keys.
  std::memset(hash_table, 0, (hash_entries ? hash_entries : 2) * sizeof(HashEntry));
  ClearHash();
}

void FreeHash() {
  std::free(table_memory);
  table_memory = nullptr;
  // Whatever runs after this finds the one-bucket table, never freed memory.
  hash_table = fallback_bucket;
  hash_entries = 0;
  hash_mask = 0;
  key_bits = ~0ULL;
  generation = 0;
  live_generations = 0;
  // The marking starts again at the start of the next table, which may be
  // smaller than this one.
  mark_cursor = 0;
}

void AgeHash() {
  if (!hash_entries) return;
  NextGeneration();
  if (live_generations < LONGEST_LIFE) ++live_generations;
}

bool EntryLive(const HashEntry &entry) { return KeyLive(KeyOf(Load(entry.key), Load(entry.data))); }

bool EntryFresh(const HashEntry &entry) { return KeyFresh(KeyOf(Load(entry.key), Load(entry.data))); }

namespace {

template <bool SHARED>
bool Probe(int ply, int depth, int alpha, int beta, int &score, Move &hash_move) {
  // Unshared, the data word is read only for a slot that holds the position.
  HashEntry *e = hash_table + (pos.hashkey & hash_mask);
  u64 data = SHARED ? Load(e->data) : 0;
  u64 key = KeyOf<SHARED>(Load(e->key), data);
  if (!Holds(key)) {
    ++e;
    if (SHARED) data = Load(e->data);
    key = KeyOf<SHARED>(Load(e->key), data);
    if (!Holds(key)) {
      hash_move = 0;
      return false;
    }
  }
  if (!SHARED) data = Load(e->data);
  Store(e->key, KeyWord<SHARED>((key & key_bits) | generation, data));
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
        SetPVMove(ply, hash_move);
      }
      break;
    default:
      return false;
  }
  score = s;
  return true;
}

template <bool SHARED>
void StoreIn(int ply, int depth, int bound, int score, Move move) {
  if (score > MATE_BOUND) score += ply;
  else if (score < -MATE_BOUND) score -= ply;
  // Worked out before the first write, after which the compiler would read
  // the globals again.
  u64 stored_key = (pos.hashkey & key_bits) | generation;
  HashEntry *first = hash_table + (pos.hashkey & hash_mask);
  HashEntry *second = first + 1;
  HashEntry *target;
  u64 first_word = Load(first->key);
  u64 first_data = SHARED ? Load(first->data) : 0;
  u64 first_key = KeyOf<SHARED>(first_word, first_data);
  if (Holds(first_key)) {
    target = first;
    if (!move) move = EntryMove(SHARED ? first_data : Load(first->data));
  } else {
    if (!SHARED) first_data = Load(first->data);
    if (!KeyFresh(first_key) || EntryDepth(first_data) <= depth) {
      if (!move && SHARED) {
        u64 second_data = Load(second->data);
        if (Holds(KeyOf<true>(Load(second->key), second_data))) move = EntryMove(second_data);
      } else if (!move && Holds(Load(second->key))) {
        move = EntryMove(Load(second->data));
      }
      // Moved whole: its key word goes with its own data.
      Store(second->key, first_word);
      Store(second->data, first_data);
      target = first;
    } else {
      target = second;
    }
  }
  if (depth < 0) depth = 0;
  if (depth > MAX_STORED_DEPTH) depth = MAX_STORED_DEPTH;
  u64 data = (u64)bound | (u64)(score + 65536) << 3 | (u64)depth << 20 | (u64)(move & MOVE_FIELD) << 32;
  Store(target->key, KeyWord<SHARED>(stored_key, data));
  Store(target->data, data);
}

}  // namespace

bool HashProbe(int ply, int depth, int alpha, int beta, int &score, Move &hash_move) {
  return table_shared ? Probe<true>(ply, depth, alpha, beta, score, hash_move)
                      : Probe<false>(ply, depth, alpha, beta, score, hash_move);
}

void HashStore(int ply, int depth, int bound, int score, Move move) {
  if (table_shared)
    StoreIn<true>(ply, depth, bound, score, move);
  else
    StoreIn<false>(ply, depth, bound, score, move);
}

Move StoredMove() {
  HashEntry *e = hash_table + (pos.hashkey & hash_mask);
  for (int slot = 0; slot < 2; ++slot) {
    u64 data = Load(e[slot].data);
    if (Holds(KeyOf(Load(e[slot].key), data))) return EntryMove(data);
  }
  return 0;
}

int HashFull() {
  // The one-bucket fallback has two slots: a thousandth of nothing.
  unsigned int counted = hash_entries < 1000 ? hash_entries : 1000;
  int held = 0;
  for (unsigned int i = 0; i < counted; ++i)
    if (Load(hash_table[i].data) != 0 && EntryLive(hash_table[i])) ++held;
  return counted ? held * 1000 / (int)counted : 0;
}

