// UCI `go`: its parameters, the search they ask for, its info and bestmove.
#ifndef VELMOR_UCI_GO_H
#define VELMOR_UCI_GO_H

#include <climits>
#include <string>
#include <vector>
#include "board/move.h"

// A value go did not give.
const long long NOT_GIVEN = LLONG_MIN;

struct GoRequest {
  long long time_left[2] = {NOT_GIVEN, NOT_GIVEN};  // wtime, btime in ms
  long long increment[2] = {0, 0};    // winc, binc
  long long moves_to_go = 0;
  long long move_time = 0;
  long long depth = NOT_GIVEN;
  long long nodes = 0;
  long long mate = 0;  // moves
  bool infinite = false;
  bool ponder = false;
  std::vector<Move> search_moves;  // legal moves named by searchmoves
};

// The options that shape every search.
extern int multi_pv;

// The request of `go ...` (all its words); values that are missing or no
// number are reported with an info string and left out, and so are the
// entries of searchmoves that are no legal move.
GoRequest ReadGo(const std::vector<std::string> &words);
// The budget in ms by the xboard mode's rules for the side of colour,
// whose time left stands for the base of its control: moves to go is a
// control of that many moves, an increment an incremental control, neither
// sudden death. False when go gives that side no clock.
bool GoBudget(const GoRequest &go, int colour, int &budget);
// movetime's limit in ms, the whole of which the search may use: N less
// an overhead of at most 10 ms and at most a tenth of N. False when go
// gives none.
bool MoveTimeLimit(const GoRequest &go, int &limit);
// Searches as asked, answers `isready` meanwhile and acts on `stop`,
// `ponderhit`, `quit` and the end of input that come before the next
// `go`; prints bestmove. False when quit came.
bool RunGo(const GoRequest &go);

#endif
