// velmor-perft DEPTH [FEN] [MOVE...]: counts the leaf positions of the legal
// move tree per root move, in the manner of the perftree debugger, with the
// engine's own set-up, generators, make and unmake.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/gen.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "search/init.h"

namespace {

// The last ply's positions are counted by the length of their move lists.
unsigned long long Perft(int depth, int ply, s_move *list) {
  s_move *end = GenLegal(list, ply);
  if (depth <= 1) return (unsigned long long)(end - list);
  unsigned long long count = 0;
  for (s_move *m = list; m < end; ++m) {
    MakeMove(m->move, ply);
    count += Perft(depth - 1, ply + 1, end);
    UnmakeMove(m->move, ply);
  }
  return count;
}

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
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmor-perft DEPTH [FEN] [MOVE...]\n");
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
      count = Perft(depth - 1, 1, move_stack);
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
