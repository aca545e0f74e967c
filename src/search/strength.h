// Play held back for a person: the strong search with a node limit and a
// random pick among the root moves whose scores come near the best, both
// from the Elo asked for.
#ifndef VELMOR_SEARCH_STRENGTH_H
#define VELMOR_SEARCH_STRENGTH_H

const int MIN_LIMITED_ELO = 1000;
const int MAX_LIMITED_ELO = 2400;

// 0 for full strength, else the Elo to play at (MIN_LIMITED_ELO to
// MAX_LIMITED_ELO).
extern int limited_elo;

// The nodes one search may spend at the Elo, doubling at each step of so
// many points.
unsigned long long LimitedNodes(int elo);
// How far below the best score a root move may be and still be picked:
// wide at the lowest Elo, none near the top.
int LimitedMargin(int elo);
// Picks one of the first `count` root moves (their scores set by the
// search) within the margin of the best, the better ones likelier, and
// moves it to the front.
void PickLimitedMove(int count);

#endif
