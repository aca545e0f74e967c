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

// The best five entries read so far, best first, an entry read later
// losing ties (the scan runs from the back, so it is the earlier one).
// Entries scoring as low as the worst buffered one sit in a ring of their
// own: the common entry that ties with the worst then costs no shifting.
class TopFive {
 public:
  void Start(const s_move &x) {
    head_count = 0;
    tail[0] = x;
    tail_front = 0;
    tail_count = 1;
    tail_score = x.score;
  }
  // Takes x (read just before every buffered entry); returns the entry
  // pushed out, or null while the buffer is not yet full.
  const s_move *Push(const s_move &x) {
    if (x.score < tail_score) {
      if (head_count + tail_count == SORT_PASSES) {
        out = x;
        return &out;
      }
      // Still filling: x is the new worst and the old worst joins the head.
      for (int i = 0; i < tail_count; ++i) head[head_count++] = TailAt(i);
      tail[0] = x;
      tail_front = 0;
      tail_count = 1;
      tail_score = x.score;
      return nullptr;
    }
    if (x.score == tail_score) {
      tail_front = (tail_front - 1) & RING_MASK;
      tail[tail_front] = x;
      ++tail_count;
    } else {
      int i = head_count++;
      while (i > 0 && x.score >= head[i - 1].score) {
        head[i] = head[i - 1];
        --i;
      }
      head[i] = x;
    }
    if (head_count + tail_count <= SORT_PASSES) return nullptr;
    out = TailAt(--tail_count);
    if (tail_count == 0) {
      // The head's worst run becomes the tail.
      tail_score = head[head_count - 1].score;
      int j = head_count;
      while (j > 0 && head[j - 1].score == tail_score) --j;
      tail_front = 0;
      tail_count = head_count - j;
      for (int k = 0; k < tail_count; ++k) tail[k] = head[j + k];
      head_count = j;
    }
    return &out;
  }
  void Write(s_move *first) const {
    for (int i = 0; i < head_count; ++i) *first++ = head[i];
    for (int i = 0; i < tail_count; ++i) *first++ = TailAt(i);
  }

 private:
  static const int RING_MASK = 7;
  const s_move &TailAt(int i) const { return tail[(tail_front + i) & RING_MASK]; }
  s_move head[SORT_PASSES + 1];
  s_move tail[RING_MASK + 1];
  s_move out;
  int head_count, tail_front, tail_count, tail_score;
};

}  // namespace

s_move *ScoreMoves(s_move *first, s_move *end, int ply, Move hash_move) {
  const unsigned int *counters = history[side >> 3];
  Move k1 = ply_records[ply].killer1, k2 = ply_records[ply].killer2;
  s_move *best = first;
  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    int score;
    if (move == hash_move) score = HASH_MOVE_SCORE;
    else if (IsTactical(move)) score = CaptureGain(move);
    else if (move == k1) score = KILLER1_SCORE;
    else if (move == k2) score = KILLER2_SCORE;
    else score = (int)counters[move & 4095];
    m->score = score;
    if (score > best->score) best = m;
  }
  return best;
}

void SortScored(s_move *first, s_move *end) {
  if (end - first < 2) return;
  // The order is that of five bubble passes from the back (each pass swaps
  // a later entry past an earlier one of strictly lower score, from the end
  // to a boundary that moves one entry on per pass): the five best, stably,
  // then the rest as the passes leave it. One pass from the back with a
  // buffer of the best five seen gives exactly that order: an entry pushed
  // out of the buffer lands five places behind the one just read.
  TopFive top;
  top.Start(end[-1]);
  for (s_move *m = end - 2; m >= first; --m) {
    const s_move *out = top.Push(*m);
    if (out) m[SORT_PASSES] = *out;
  }
  top.Write(first);
}

void OrderMoves(s_move *first, s_move *end, int ply, Move hash_move) {
  ScoreMoves(first, end, ply, hash_move);
  SortScored(first, end);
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
