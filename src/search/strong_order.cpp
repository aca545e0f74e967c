/*
 * Ranks moves in separate score bands and learns from cut-offs. ScoreStrongMoves scores a list
 * once, PickNext hands out its best remaining entry step by step, and RewardQuiet updates the
 * history and killers that later scoring reads. The history is indexed by pos.side, so its readers
 * and writers must run while the mover is still the side to move.
 */
#include "search/strong_order.h"

#include "eval/eval.h"
#include "search/strong_see.h"

namespace {

const int HASH_MOVE_SCORE = 1 << 30;
const int GOOD_CAPTURE_SCORE = 1 << 28;
const int KILLER_SCORE = 1 << 27;
const int BAD_CAPTURE_SCORE = -(1 << 28);
// History stays within +-HISTORY_LIMIT: each update moves a counter the
// bonus' share of the way to the limit, so old lessons fade.
const int HISTORY_LIMIT = 16384;
const int MAX_BONUS = 1600;

int history[2][4096];
Move killers[MAX_PLY][2];

// From 8192 a bonus of 1600 gives 8192 + 1600 - 800 = 8992, and -1600 gives 5792; at 16384 a
// positive bonus adds nothing.
void Update(int &counter, int bonus) {
  int size = bonus < 0 ? -bonus : bonus;
  counter += bonus - counter * size / HISTORY_LIMIT;
}

}  // namespace

void ClearStrongOrder() {
  for (auto &table : history)
    for (int &counter : table) counter = 0;
  for (auto &pair : killers) pair[0] = pair[1] = 0;
}

void AgeStrongOrder() {
  for (auto &table : history)
    for (int &counter : table) counter /= 2;
  // Killers are tied to plies of the finished search, so they go even though the history is kept.
  for (auto &pair : killers) pair[0] = pair[1] = 0;
}

void ScoreStrongMoves(s_move *first, s_move *end, int ply, Move hash_move) {
  const int *counters = history[pos.side >> 3];
  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    int score;
    if (move == hash_move) {
      score = HASH_MOVE_SCORE;
    } else if (IsTactical(move)) {
      // Among captures of one exchange value, the dearer victim first.
      int gain = See(move);
      // A point of gain counts 16, more than the 9 that a victim worth 900 adds.
      score = (gain >= 0 ? GOOD_CAPTURE_SCORE : BAD_CAPTURE_SCORE) + gain * 16 + piece_value[MoveCaptured(move)] / 100;
    } else if (move == killers[ply][0]) {
      score = KILLER_SCORE + 1;
    } else if (move == killers[ply][1]) {
      score = KILLER_SCORE;
    } else {
      score = counters[MoveSquares(move)];
    }
    m->score = score;
  }
}

// One step of a selection sort: an early cut-off saves ordering the rest. The swap keeps tried
// moves before m.
Move PickNext(s_move *m, s_move *end) {
  s_move *best = m;
  for (s_move *n = m + 1; n < end; ++n)
    if (n->score > best->score) best = n;
  if (best != m) {
    s_move kept = *best;
    *best = *m;
    *m = kept;
  }
  return m->move;
}

int QuietHistory(Move move) { return history[pos.side >> 3][MoveSquares(move)]; }

bool IsKiller(Move move, int ply) { return move == killers[ply][0] || move == killers[ply][1]; }

void RewardQuiet(Move move, int ply, int depth, const s_move *first, const s_move *cut) {
  int *counters = history[pos.side >> 3];
  int bonus = depth * depth < MAX_BONUS ? depth * depth : MAX_BONUS;
  Update(counters[MoveSquares(move)], bonus);
  // Takes in every quiet move already picked, even those the search skipped; cut itself is left
  // out.
  for (const s_move *m = first; m < cut; ++m)
    if (!IsTactical(m->move)) Update(counters[MoveSquares(m->move)], -bonus);
  // Without this test a repeated killer would fill both slots.
  if (move != killers[ply][0]) {
    killers[ply][1] = killers[ply][0];
    killers[ply][0] = move;
  }
}
