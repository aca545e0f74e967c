#include "search/order.h"

#include "eval/eval.h"

PlyRecord ply_records[MAX_PLY];
unsigned int history[2][4096];
Move pv[MAX_PLY][66];
int pv_length[PLY_SLOTS];

namespace {

const int HASH_MOVE_SCORE = 2700;
const int KILLER1_SCORE = 80;
const int KILLER2_SCORE = 70;
const int SORT_PASSES = 5;

}  // namespace

void OrderMoves(s_move *first, s_move *end, int ply, Move hash_move) {
  const unsigned int *counters = history[side >> 3];
  Move k1 = ply_records[ply].killer1, k2 = ply_records[ply].killer2;
  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    if (move == hash_move) m->score = HASH_MOVE_SCORE;
    else if (IsTactical(move)) m->score = CaptureGain(move);
    else if (move == k1) m->score = KILLER1_SCORE;
    else if (move == k2) m->score = KILLER2_SCORE;
    else m->score = (int)counters[move & 4095];
  }
  // The order is that of five bubble passes from the back (each pass swaps
  // a later entry past an earlier one of strictly lower score, from the end
  // to a boundary that moves one entry on per pass): the five best, stably,
  // then the rest as the passes leave it. One pass from the back with a
  // buffer of the best five seen gives exactly that order: an entry pushed
  // out of the buffer lands five places behind the one just read.
  if (end - first < 2) return;
  s_move top[SORT_PASSES + 1];
  int count = 0;
  for (s_move *m = end - 1; m >= first; --m) {
    s_move x = *m;
    int i = count;
    // x lies before every buffered entry, so it wins ties.
    while (i > 0 && x.score >= top[i - 1].score) {
      top[i] = top[i - 1];
      --i;
    }
    top[i] = x;
    if (count == SORT_PASSES) m[SORT_PASSES] = top[SORT_PASSES];
    else ++count;
  }
  for (int i = 0; i < count; ++i) first[i] = top[i];
}

void UpdateHistory(Move move, int ply, int depth) {
  if (IsTactical(move)) return;
  history[side >> 3][move & 4095] += (unsigned int)(depth * depth);
  PlyRecord &r = ply_records[ply];
  if (move != r.killer1) {
    r.killer2 = r.killer1;
    r.killer1 = move;
  }
}

void AgeHistory() {
  for (auto &table : history)
    for (unsigned int &counter : table) counter >>= 8;
  for (PlyRecord &r : ply_records) r.killer1 = r.killer2 = 0;
}

void UpdatePV(int ply, Move move) {
  Move *row = pv[ply];
  const Move *below = pv[ply + 1];
  row[ply] = move;
  int length = pv_length[ply + 1];
  for (int j = ply + 1; j < length; ++j) row[j] = below[j];
  pv_length[ply] = length;
}

void MoveToFront(s_move *front, s_move *entry) {
  if (entry <= front) return;
  s_move kept = *entry;
  for (s_move *m = entry; m > front; --m) *m = m[-1];
  *front = kept;
}
