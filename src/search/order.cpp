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
  // Five bubble passes from the back: enough for the first few moves,
  // which is where nearly all cut-offs happen.
  for (int pass = 0; pass < SORT_PASSES; ++pass) {
    s_move *boundary = first + pass;
    if (boundary >= end - 1) break;
    bool swapped = false;
    for (s_move *m = end - 1; m > boundary; --m) {
      if (m->score > m[-1].score) {
        s_move t = *m;
        *m = m[-1];
        m[-1] = t;
        swapped = true;
      }
    }
    if (!swapped) break;
  }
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
