#include "search/strength.h"

#include <random>
#include "board/root.h"
#include "search/clock.h"
#include "search/order.h"

int limited_elo = 0;

namespace {

const unsigned long long NODES_AT_LOWEST = 1024;
const int ELO_PER_DOUBLING = 100;
const int MARGIN_AT_LOWEST = 100;

std::mt19937 &Random() {
  static std::mt19937 random((unsigned)GetTime());
  return random;
}

}  // namespace

unsigned long long LimitedNodes(int elo) {
  int doublings = (elo - MIN_LIMITED_ELO) / ELO_PER_DOUBLING;
  int rest = (elo - MIN_LIMITED_ELO) % ELO_PER_DOUBLING;
  unsigned long long nodes = NODES_AT_LOWEST << doublings;
  return nodes + nodes * (unsigned long long)rest / ELO_PER_DOUBLING;
}

int LimitedMargin(int elo) {
  return MARGIN_AT_LOWEST * (MAX_LIMITED_ELO - elo) / (MAX_LIMITED_ELO - MIN_LIMITED_ELO);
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
