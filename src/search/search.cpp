#include "search/search.h"

#include "board/attack.h"
#include "board/gen.h"
#include "eval/eval.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/repetition.h"
#include "search/score.h"

namespace {

// The frontier (depth 0, whose replies are quiescence searches) and the
// nodes above it compiled apart: each loop carries only its own work.
// bucket_cold: the parent could not start loading this node's bucket well
// ahead (its first two moves, before its list is in order).
template <bool FRONTIER>
int SearchNode(int alpha, int beta, int depth, int ply, bool bucket_cold = false) {
  ++search.nodes;
  if (ply > search.seldepth) search.seldepth = ply;
  search.pv_length[ply] = ply;
  if (ply >= MAX_PLY) return beta;
  if (search.nodes % CLOCK_CHECK_INTERVAL == 0) {
    CheckTime();
    if (search.time_up) return 0;
  }
  search.ply_records[ply].key = pos.hashkey;

  int f = pos.fifty[ply];
  if (f >= 4 && Repetition(ply, ply > 1)) return 0;
  if (f >= FIFTY_LIMIT) {
    // Only a mate outranks the fifty-move draw. The evasions go where this
    // node's list would.
    s_move *room = search.ply_records[ply - 1].list_end;
    if (!InCheck() || GenEvasions(room, ply) != room) return 0;
  } else if (!HasMatingMaterial(WHITE) && !HasMatingMaterial(BLACK)) {
    return 0;
  }

  // At a frontier node whose bucket is still on its way, the moves are
  // generated before the probe waits for it, so that the two overlap; the
  // one probe in seven that decides the node wastes them.
  s_move *first = search.ply_records[ply - 1].list_end;
  bool generated = FRONTIER && bucket_cold;
  s_move *end = generated ? GenLegal(first, ply) : first;
  int hash_score;
  Move hash_move;
  if (HashProbe(ply, depth, alpha, beta, hash_score, hash_move)) return hash_score;
  // The hash move is nearly always tried first: start loading its bucket
  // while the moves are generated and scored.
  if (!FRONTIER && hash_move) HashPrefetchAfter(hash_move);

  if (!generated) end = GenLegal(first, ply);
  if (end == first) return InCheck() ? -MATE + ply : 0;
  search.ply_records[ply].list_end = end;
  Move move = ScoreMoves(first, end, ply, hash_move)->move;

  // The frontier's replies are scored from this position's evaluation.
  int current = FRONTIER ? Evaluate() : 0;
  Move best = 0;
  for (s_move *m = first;;) {
    int v;
    if (!FRONTIER) {
      // The list is in order after the first move: start loading the
      // next move's bucket while this one's subtree is searched.
      if (m != first && m + 1 < end) HashPrefetchAfter(m[1].move);
      MakeMove(move, ply);
      HashPrefetch();
      v = depth > 1 ? -SearchNode<false>(-beta, -alpha, depth - 1, ply + 1)
                    : -SearchNode<true>(-beta, -alpha, depth - 1, ply + 1, m <= first + 1);
      UnmakeMove(move, ply);
    } else {
      v = -QuiesceAfter(move, -beta, -alpha, ply + 1, current);
    }
    if (search.time_up) return 0;
    if (v > alpha) {
      if (v >= beta) {
        HashStore(ply, depth, LOWER, v, move);
        UpdateHistory(move, ply, depth);
        return v;
      }
      UpdatePV(ply, move);
      best = move;
      alpha = v;
    }
    // The first move went without a cut-off: now the list needs its order
    // (which starts with that move).
    if (m == first) SortScored(first, end);
    if (++m == end) break;
    move = m->move;
  }
  HashStore(ply, depth, best ? EXACT : UPPER, alpha, best);
  if (best) UpdateHistory(best, ply, depth);
  return alpha;
}

}  // namespace

int Search(int alpha, int beta, int depth, int ply) {
  return depth > 0 ? SearchNode<false>(alpha, beta, depth, ply) : SearchNode<true>(alpha, beta, depth, ply);
}
