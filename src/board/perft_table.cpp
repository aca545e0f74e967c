#include "board/perft_table.h"

#include <sys/mman.h>

namespace {

// The depth spreads the counts of one position over the table.
inline u64 DepthKey(int depth) { return pos.hashkey ^ (u64)depth * 0x9E3779B97F4A7C15ULL; }

inline u64 Load(const u64 &word) { return __atomic_load_n(&word, __ATOMIC_RELAXED); }
inline void Save(u64 &word, u64 value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }

inline int EntryDepth(u64 data) { return (int)(data & 63); }

}  // namespace

bool MakePerftTable(PerftTable &table, int megabytes) {
  u64 entries = 2;
  while (entries * 2 * sizeof(PerftEntry) <= (u64)megabytes << 20) entries *= 2;
  u64 bytes = entries * sizeof(PerftEntry);
  if (bytes > (size_t)-1 / 2) return false;
  // Fresh anonymous pages read as zero: an empty table.
  void *memory = mmap(nullptr, (size_t)bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  table.entries = static_cast<PerftEntry *>(memory);
  table.mask = entries - 2;
  table.bytes = bytes;
  return true;
}

void FreePerftTable(PerftTable &table) {
  if (table.entries) munmap(table.entries, (size_t)table.bytes);
  table = PerftTable{};
}

bool PerftProbe(const PerftTable &table, int depth, u64 &count) {
  u64 key = DepthKey(depth);
  const PerftEntry *bucket = table.entries + (key & table.mask);
  for (int i = 0; i < 2; ++i) {
    u64 data = Load(bucket[i].data);
    if ((Load(bucket[i].check) ^ data) == key && EntryDepth(data) == depth) {
      count = data >> 6;
      return true;
    }
  }
  return false;
}

// The first entry of a bucket keeps the deepest count, the second the
// latest of the others.
void PerftStore(PerftTable &table, int depth, u64 count) {
  u64 key = DepthKey(depth);
  PerftEntry *bucket = table.entries + (key & table.mask);
  PerftEntry *entry = EntryDepth(Load(bucket[0].data)) <= depth ? bucket : bucket + 1;
  u64 data = count << 6 | (u64)depth;
  Save(entry->check, key ^ data);
  Save(entry->data, data);
}
