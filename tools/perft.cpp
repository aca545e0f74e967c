// velmor-perft [--list] DEPTH [FEN] [MOVE...]: counts the leaf positions of
// the legal move tree per root move, in the manner of the perftree debugger,
// with the engine's own set-up, generators, make and unmake. --list counts
// the last ply by the length of the move lists instead of from the target
// sets.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/perft.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "search/init.h"

namespace {

[[noreturn]] void Fail(const char *what, const char *detail) {
  std::fprintf(stderr, "velmor-perft: %s: %s\n", what, detail);
  std::exit(2);
}

int ReadDepth(const char *text) {
  char *end = nullptr;
  long depth = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || depth < 1 || depth > 20)
    Fail("depth must be a number from 1 to 20", text);
  return (int)depth;
}

// Moves come as separate arguments or as one space-separated argument.
std::vector<std::string> SplitMoves(int argc, char **argv, int first) {
  std::vector<std::string> moves;
  for (int i = first; i < argc; ++i) {
    const char *p = argv[i];
    while (*p) {
      while (*p == ' ') ++p;
      const char *start = p;
      while (*p && *p != ' ') ++p;
      if (p > start) moves.emplace_back(start, p);
    }
  }
  return moves;
}

}  // namespace

int main(int argc, char **argv) {
  // The switch may stand anywhere; the other arguments keep their places.
  PerftLeaves leaves = COUNT_LEAVES;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0)
      leaves = LIST_LEAVES;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmor-perft [--list] DEPTH [FEN] [MOVE...]\n");
    return 2;
  }
  int depth = ReadDepth(argv[1]);
  InitEngine(4, FIXED_KEY_SEED);
  const char *fen = argc > 2 ? argv[2] : START_FEN;
  if (!SetFen(fen)) Fail("invalid FEN", fen_error);
  for (const std::string &text : SplitMoves(argc, argv, 3)) {
    Move m = TextToMove(text.c_str());
    if (!m) Fail("not a legal move", text.c_str());
    game_state = MakeGameMove(m);
  }

  auto start = std::chrono::steady_clock::now();
  unsigned long long total = 0;
  for (int i = 0; i < root_count; ++i) {
    Move m = root_moves[i].move;
    unsigned long long count = 1;
    if (depth > 1) {
      MakeMove(m, 0);
      count = Perft(depth - 1, 1, move_stack, leaves);
      UnmakeMove(m, 0);
    }
    total += count;
    std::printf("%s %llu\n", MoveToText(m), count);
  }
  std::printf("\n%llu\n", total);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "nodes %llu time %.0f ms nps %.0f\n", total, ms,
               ms > 0 ? total * 1000.0 / ms : 0.0);
  return 0;
}
