// Nothing is allocated while searching: every heap allocation of the test
// program is counted, and a search must not add to the count.
#include <cstddef>
#include <cstdlib>

#include "search/search.h"
#include "search/think.h"
#include "search_support.h"

// AddressSanitizer brings its own allocator; counting around it would
// replace its interceptors, so the sanitized build leaves this test out.
#ifndef __SANITIZE_ADDRESS__

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *block, size_t size);

namespace {
size_t allocations = 0;
}

// The C library's allocator, counted. operator new comes through malloc.
extern "C" void *malloc(size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
extern "C" void *calloc(size_t count, size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
extern "C" void *realloc(void *block, size_t size) {
  ++allocations;
  return __libc_realloc(block, size);
}

namespace {

using namespace search_test;

TEST(NoAllocation, TheCounterSeesAllocations) {
  size_t before = allocations;
  void *volatile p = malloc(100);
  int *volatile q = new int[10];
  delete[] q;
  free(p);
  EXPECT_EQ(allocations - before, 2u);
}

TEST(NoAllocation, ThinkAndSearchAllocateNothing) {
  const char *fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  for (const char *fen : fens) {
    ASSERT_TRUE(Position(fen));
    size_t before = allocations;
    Think(SearchLimits{100000000, 4, 0, false}, nullptr, nullptr);
    NodeAt(1);
    Search(-32767, 32767, 2, 1);
    EXPECT_EQ(allocations, before) << fen;
  }
}

}  // namespace

#endif  // __SANITIZE_ADDRESS__
