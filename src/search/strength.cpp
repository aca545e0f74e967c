#include "search/strength.h"

#include <cmath>
#include <random>
#include "board/root.h"
#include "search/clock.h"
#include "search/order.h"

int limited_elo = 0;

namespace {

// The node budget doubles every ELO_PER_DOUBLING points from
// NODES_AT_REFERENCE at REFERENCE_ELO: the knobs to shift when the strong
// search itself gains or loses strength.
const int REFERENCE_ELO = 1500;
const double NODES_AT_REFERENCE = 32768;
const double ELO_PER_DOUBLING = 100;
// The margin is the widest, FULL_MARGIN, up to FULL_MARGIN_ELO, and narrows
// evenly from there to none at NO_MARGIN_ELO: above some 30 000 nodes a
// doubling gains little, a point of margin some 5 Elo.
const int FULL_MARGIN = 100;
const int FULL_MARGIN_ELO = 1300;
const int NO_MARGIN_ELO = 2075;

std::mt19937 &Random() {
  static std::mt19937 random((unsigned)GetTime());
  return random;
}

}  // namespace

unsigned long long LimitedNodes(int elo) {
  return (unsigned long long)std::llround(NODES_AT_REFERENCE * std::exp2((elo - REFERENCE_ELO) / ELO_PER_DOUBLING));
}

int LimitedMargin(int elo) {
  if (elo <= FULL_MARGIN_ELO) return FULL_MARGIN;
  if (elo >= NO_MARGIN_ELO) return 0;
  return FULL_MARGIN * (NO_MARGIN_ELO - elo) / (NO_MARGIN_ELO - FULL_MARGIN_ELO);
}

void PickLimitedMove(int count) {
  int best = root_list.moves[0].score;
  for (int i = 1; i < count; ++i)
    if (root_list.moves[i].score > best) best = root_list.moves[i].score;
  int floor = best - LimitedMargin(limited_elo);
  // A move weighs the cube of the points by which it clears the floor, and
  // one point more: the best stays the likeliest, the nearly as good are
  // played now and then.
  auto weight = [&](int i) -> long long {
    long long above = root_list.moves[i].score < floor ? 0 : root_list.moves[i].score - floor + 1;
    return above * above * above;
  };
  long long total = 0;
  for (int i = 0; i < count; ++i) total += weight(i);
  long long ticket = std::uniform_int_distribution<long long>(0, total - 1)(Random());
  for (int i = 0; i < count; ++i) {
    ticket -= weight(i);
    if (ticket < 0) {
      MoveToFront(root_list.moves, root_list.moves + i);
      return;
    }
  }
}
