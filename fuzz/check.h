// Checks that the fuzz targets run after every input: the board state's
// redundant forms agree with `board`, the position is one the rules allow,
// and the game's legal move list matches a plain mailbox generator that
// shares no code with the engine's bitboard generators. A failed check
// prints what differs and aborts, so libFuzzer keeps the input.
#ifndef VELMOR_FUZZ_CHECK_H
#define VELMOR_FUZZ_CHECK_H

#include <cstddef>
#include <cstdio>
#include "board/board.h"
#include "board/check.h"
#include "board/move.h"
#include "xboard/commands.h"
#include "driver/input.h"

// Engine start-up as the program does it (tables, keys, a 4 MB table),
// the keys from the fixed seed, standard output sent to /dev/null and the
// book switch kept for ResetEngine. Call once.
void StartEngine(bool book);

// The settings and modes a fresh program starts with (the book as
// StartEngine set it), and the start position.
void ResetEngine();

// The whole-board check (BoardFault) with castle/ep/fifty of `ply`.
void CheckBoardState(int ply = 0);

// The game position: the board state, a legal position, the current game
// record, and root_list.moves equal to the reference generator's moves.
void CheckGamePosition();

// Every root move made at ply 0 keeps the invariants in the child and is
// unmade to exactly the position before; its text reads back to itself.
void CheckRootMoves();

// Fails unless the state equals before in everything but the per-ply
// slots above the game's (board/check.h).
void CheckSame(const Board &before, const char *after_what);

// The reference generator's legal moves of the position at `ply`, as
// from | to << 6 | promo << 12 (the low 16 bits of a move word).
int ReferenceMoves(unsigned *codes, int ply = 0);

// Cuts data into lines with the program's own line reader and calls run
// on each (NUL-terminated; the text ends at a NUL byte, as it does for a C
// string), until run returns false.
template <typename Run>
void ForEachLine(const unsigned char *data, size_t size, Run run) {
  if (size == 0) return;
  std::FILE *in = fmemopen(const_cast<unsigned char *>(data), size, "rb");
  char line[LINE_ROOM];
  while (ReadLine(line, in) && run(line)) {
  }
  std::fclose(in);
}

[[noreturn]] void Fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
