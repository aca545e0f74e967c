#include "search/order.h"

#include <climits>
#include "eval/eval.h"

namespace {

const int HASH_MOVE_SCORE = 2700;
const int KILLER1_SCORE = 80;
const int KILLER2_SCORE = 70;
const int SORT_PASSES = 5;

// The best five entries read so far, best first; between equal scores the
// entry read later wins, since the scan runs from the back and it lies
// earlier in the list. Entries scoring as low as the worst buffered one
// sit in a ring of their own, so that the common entry that ties with the
// worst costs no shifting.
const int RING_MASK = 7;
struct TopFive {
  s_move head[SORT_PASSES + 1];  // better than the ring's score
  s_move tail[RING_MASK + 1];    // the ring, all of one score
  s_move out;
  int head_count, tail_front, tail_count, tail_score;
};

inline const s_move &TailAt(const TopFive &t, int i) { return t.tail[(t.tail_front + i) & RING_MASK]; }

inline void StartTop(TopFive &t, const s_move &x) {
  t.head_count = 0;
  t.tail[0] = x;
  t.tail_front = 0;
  t.tail_count = 1;
  t.tail_score = x.score;
}

// Takes x, read just before every buffered entry; returns the entry pushed
// out, or null while the buffer is not yet full.
inline const s_move *PushTop(TopFive &t, const s_move &x) {
  if (x.score < t.tail_score) {
    if (t.head_count + t.tail_count == SORT_PASSES) {
      t.out = x;
      return &t.out;
    }
    // Still filling: x is the new worst and the old worst joins the head.
    for (int i = 0; i < t.tail_count; ++i) t.head[t.head_count++] = TailAt(t, i);
    t.tail[0] = x;
    t.tail_front = 0;
    t.tail_count = 1;
    t.tail_score = x.score;
    return nullptr;
  }
  if (x.score == t.tail_score) {
    t.tail_front = (t.tail_front - 1) & RING_MASK;
    t.tail[t.tail_front] = x;
    ++t.tail_count;
  } else {
    int i = t.head_count++;
    while (i > 0 && x.score >= t.head[i - 1].score) {
      t.head[i] = t.head[i - 1];
      --i;
    }
    t.head[i] = x;
  }
  if (t.head_count + t.tail_count <= SORT_PASSES) return nullptr;
  t.out = TailAt(t, --t.tail_count);
  if (t.tail_count == 0) {
    // The head's worst run becomes the ring.
    t.tail_score = t.head[t.head_count - 1].score;
    int j = t.head_count;
    while (j > 0 && t.head[j - 1].score == t.tail_score) --j;
    t.tail_front = 0;
    t.tail_count = t.head_count - j;
    for (int k = 0; k < t.tail_count; ++k) t.tail[k] = t.head[j + k];
    t.head_count = j;
  }
  return &t.out;
}

inline void WriteTop(const TopFive &t, s_move *first) {
  for (int i = 0; i < t.head_count; ++i) *first++ = t.head[i];
  for (int i = 0; i < t.tail_count; ++i) *first++ = TailAt(t, i);
}

}  // namespace

s_move *ScoreMoves(s_move *first, s_move *end, int ply, Move hash_move) {
  unsigned int *counters = search.history[pos.side >> 3];
  // In a legal list a quiet move's word follows from its squares and the
  // board (the mover stands on its from square; the geometry gives the
  // kind), so the killers and a quiet hash move are lent their scores
  // through their history slots for the pass, the highest precedence
  // written last: the common quiet move then costs a single lookup.
  const PlyRecord &r = search.ply_records[ply];
  const Move lent[3] = {r.killer2, r.killer1, hash_move};
  const int lent_score[3] = {KILLER2_SCORE, KILLER1_SCORE, HASH_MOVE_SCORE};
  unsigned int kept[3];
  for (int i = 0; i < 3; ++i) {
    Move move = lent[i];
    kept[i] = counters[MoveSquares(move)];
    if (move && !IsTactical(move) && MoveMover(move) == pos.board[MoveFrom(move)])
      counters[MoveSquares(move)] = (unsigned int)lent_score[i];
  }
  s_move *best = first;
  int best_score = INT_MIN;
  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    int score;
    if (!IsTactical(move)) score = (int)counters[MoveSquares(move)];
    else score = move == hash_move ? HASH_MOVE_SCORE : CaptureGain(move);
    m->score = score;
    if (score > best_score) {
      best_score = score;
      best = m;
    }
  }
  for (int i = 2; i >= 0; --i) counters[MoveSquares(lent[i])] = kept[i];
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
  StartTop(top, end[-1]);
  for (s_move *m = end - 2; m >= first; --m) {
    const s_move *out = PushTop(top, *m);
    if (out) m[SORT_PASSES] = *out;
  }
  WriteTop(top, first);
}

void OrderMoves(s_move *first, s_move *end, int ply, Move hash_move) {
  ScoreMoves(first, end, ply, hash_move);
  SortScored(first, end);
}

void MoveToFront(s_move *front, s_move *entry) {
  if (entry <= front) return;
  s_move kept = *entry;
  for (s_move *m = entry; m > front; --m) *m = m[-1];
  *front = kept;
}
