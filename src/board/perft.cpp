#include "board/perft.h"

#include "board/perft_count.h"
#include "board/perft_table.h"

// The counting is compiled twice, each copy flattened into one piece of
// code per side to move (the calls would cost more than the code they
// save): one for processors with the population count instruction, into
// whose code the builtin becomes that instruction, and one without it.
// Other processors than x86 have a count of their own: there the popcnt
// copy is plain code, and the one chosen.
#if defined(__x86_64__) || defined(__i386__)
#define POPCNT_CODE __attribute__((target("popcnt"), flatten))
#else
#define POPCNT_CODE __attribute__((flatten))
#endif

namespace {

using perft_count::CountAfterEach;
using perft_count::CountMoves;
using perft_count::Sets;
using perft_count::SetsOf;

__attribute__((flatten)) u64 CountAfterEachPortable(const s_move *first, const s_move *end, int ply) {
  return pos.side == WHITE ? CountAfterEach<false, WHITE>(first, end, ply) : CountAfterEach<false, BLACK>(first, end, ply);
}
POPCNT_CODE u64 CountAfterEachPopcnt(const s_move *first, const s_move *end, int ply) {
  return pos.side == WHITE ? CountAfterEach<true, WHITE>(first, end, ply) : CountAfterEach<true, BLACK>(first, end, ply);
}
__attribute__((flatten)) int CountMovesPortable(int ply) {
  Sets b = SetsOf(pos);
  return pos.side == WHITE ? CountMoves<false, WHITE>(b, pos.castle[ply], pos.ep[ply])
                           : CountMoves<false, BLACK>(b, pos.castle[ply], pos.ep[ply]);
}
POPCNT_CODE int CountMovesPopcnt(int ply) {
  Sets b = SetsOf(pos);
  return pos.side == WHITE ? CountMoves<true, WHITE>(b, pos.castle[ply], pos.ep[ply])
                           : CountMoves<true, BLACK>(b, pos.castle[ply], pos.ep[ply]);
}

bool CpuHasPopcnt() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
#else
  return true;
#endif
}

template <PerftLeaves LEAVES>
u64 Tree(int depth, int ply, s_move *list, PerftTable *table) {
  if (depth == 1) return LEAVES == COUNT_LEAVES ? (u64)CountLegalMoves(ply) : (u64)(GenLegal(list, ply) - list);
  u64 count;
  if (table && PerftProbe(*table, depth, count)) return count;
  s_move *end = GenLegal(list, ply);
  if (LEAVES == COUNT_LEAVES && depth == 2) {
    count = perft_popcnt ? CountAfterEachPopcnt(list, end, ply) : CountAfterEachPortable(list, end, ply);
    if (table) PerftStore(*table, depth, count);
    return count;
  }
  count = 0;
  for (s_move *m = list; m < end; ++m) {
    MakeMove(m->move, ply);
    count += Tree<LEAVES>(depth - 1, ply + 1, end, table);
    UnmakeMove(m->move, ply);
  }
  if (table) PerftStore(*table, depth, count);
  return count;
}

}  // namespace

bool perft_popcnt = CpuHasPopcnt();

int CountLegalMoves(int ply) { return perft_popcnt ? CountMovesPopcnt(ply) : CountMovesPortable(ply); }

u64 Perft(int depth, int ply, s_move *list, PerftLeaves leaves, PerftTable *table) {
  assert(depth >= 1);
  return leaves == COUNT_LEAVES ? Tree<COUNT_LEAVES>(depth, ply, list, table)
                                : Tree<LIST_LEAVES>(depth, ply, list, table);
}
