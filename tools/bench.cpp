// velmor-bench [DEPTH [THREADS]]: searches a fixed set of positions to a
// fixed depth and prints the node counts, the time to each depth and the
// speed, on THREADS threads (default 1). On one thread the total node
// count is the search's signature: any change to what the search does
// changes it. On more the counts are summed over the threads and vary
// from run to run.
#include <cstdio>
#include <cstdlib>
#include "board/keys.h"
#include "board/tables.h"
#include "driver/fen.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/init.h"
#include "search/state.h"
#include "search/think.h"
#include "search/threads.h"

namespace {

const int DEFAULT_DEPTH = 7;
// A transposition table's size can change which subtrees are searched again, so node totals
// compare only between runs with the same value here.
const int HASH_MB = 16;

// Adding, removing or editing an entry changes the total, so signatures taken before and after
// such an edit can't be compared. Each string must be a FEN that SetFen accepts, or the run stops
// there.
const char *const positions[] = {
    // Openings
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "r2qr1k1/1b1nbppp/p2p1n2/1pp1p3/4P3/2PP1N1P/PPBN1PP1/R1BQR1K1 w - - 0 12",
    "r2q1rk1/ppp2ppp/2n1bn2/2b1p3/3pP3/3P1NPP/PPP1NPB1/R1BQ1RK1 b - - 0 9",
    "r1b2rk1/pp3ppp/2n1pn2/2bp4/8/2N1PN2/PPB2PPP/R1B2RK1 w - - 0 1",
    // Middlegames with tactics
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1",
    "r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq - 0 1",
    "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2kr3r/pp1q1ppp/5n2/1Nb5/2Pp1B2/7Q/P4PPP/1R3RK1 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    // Checks
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",
    "4k3/8/8/8/1b6/5n2/8/4K3 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    // Promotions
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/P7/8/8/8/8/7p/K6k w - - 0 1",
    "3r4/4P3/8/8/8/8/1k6/4K3 w - - 0 1",
    "8/1P6/8/8/8/5k2/6p1/4K3 b - - 0 1",
    "8/PPP4k/8/8/8/8/4Kppp/8 w - - 0 1",
    // En passant
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "rnbqkbnr/pppp1ppp/8/8/3Pp3/4P3/PPP2PPP/RNBQKBNR b KQkq d3 0 3",
    "8/8/8/K2pP2r/8/8/8/7k w - d6 0 2",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    // Endgames
    "8/8/4k3/8/8/4K3/4P3/8 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/8/8/4k3/8/8/8/3QK3 w - - 0 1",
    "8/5k2/8/8/8/8/1R6/4K3 w - - 0 1",
    "8/8/1p1r1k2/p1pPN1p1/P3KnP1/1P6/8/3R4 b - - 0 1",
    "8/8/8/8/5kp1/P7/8/1K1N4 w - - 0 1",
    "3k4/8/8/8/8/8/2r5/Q3K3 w - - 0 1",
    "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1",
    "6k1/pp4pp/2p5/8/8/2P5/PP4PP/6K1 w - - 0 1",
    "8/8/2k5/5pp1/8/2K1P3/8/8 b - - 0 1",
};

// When each iteration of the running search was done, in milliseconds
// from its start: iteration d ends as the first root move of d + 1 starts.
int done_at[DEEPEST_ITERATION + 2];
int last_started = 0;
void NoteIteration() {
  if (search.iter_depth == last_started) return;
  for (int d = last_started; d < search.iter_depth; ++d) done_at[d] = ElapsedSince(search.start_time);
  last_started = search.iter_depth;
}

}  // namespace

int main(int argc, char **argv) {
  int depth = argc > 1 ? atoi(argv[1]) : DEFAULT_DEPTH;
  int threads = argc > 2 ? atoi(argv[2]) : 1;
  if (depth < 1 || depth > DEEPEST_ITERATION || threads < 1 || threads > MAX_SEARCH_THREADS) {
    fprintf(stderr, "usage: velmor-bench [DEPTH [THREADS]]  (DEPTH 1 to %d, default %d; THREADS 1 to %d, default 1)\n",
            DEEPEST_ITERATION, DEFAULT_DEPTH, MAX_SEARCH_THREADS);
    return 2;
  }
  InitEngine(HASH_MB, FIXED_KEY_SEED);
  SetSearchThreads(threads);
  long long to_depth[DEEPEST_ITERATION + 1] = {};
  // The depth alone ends each search.
  SearchLimits limits = {0, depth, 0, true};

  const int count = (int)(sizeof positions / sizeof positions[0]);
  unsigned long long total = 0;
  int elapsed = 0;
  for (int i = 0; i < count; ++i) {
    if (!SetFen(positions[i])) {
      fprintf(stderr, "bench position %d rejected: %s\n", i + 1, fen_error);
      return 1;
    }
    long long start = GetTime();
    last_started = 0;
    search.root_move_hook = NoteIteration;
    Think(limits, nullptr, nullptr);
    search.root_move_hook = nullptr;
    int took = ElapsedSince(start);
    // A mate found ends the search before the depth: the later depths are
    // reached with it.
    for (int d = last_started; d <= depth; ++d) done_at[d] = took;
    for (int d = 1; d <= depth; ++d) to_depth[d] += done_at[d];
    elapsed += took;
    unsigned long long nodes = SearchedNodes();
    total += nodes;
    printf("Position %2d/%d: %10llu nodes  %s\n", i + 1, count, nodes, positions[i]);
  }
  printf("===========================\n");
  if (threads > 1) printf("Threads: %d\n", threads);
  printf("Time to depth (ms):");
  for (int d = 1; d <= depth; ++d) printf(" %d:%lld", d, to_depth[d]);
  printf("\n");
  printf("Total time (ms): %d\n", elapsed);
  printf("Nodes searched: %llu\n", total);
  printf("Nodes/second: %llu\n", elapsed > 0 ? total * 1000 / (unsigned long long)elapsed : total * 1000);
  EndSearchThreads();
  FreeHash();
  FreeTables();
  return 0;
}
