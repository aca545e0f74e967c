#include "search/strong_search.h"

#include <cmath>
#include "board/attack.h"
#include "board/gen.h"
#include "eval/eval.h"
#include "eval/strong_eval.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/strong_order.h"
#include "search/strong_quiesce.h"
#include "search/strong_see.h"
#include "search/think.h"

namespace {

const int INFINITE_SCORE = 32767;
const int MAX_REDUCED_DEPTH = 64;
const int MAX_REDUCED_MOVES = 64;
// Reverse futility: a node this far above beta at a shallow depth is
// taken to hold. Futility: a quiet move at a shallow depth from this far
// below alpha is not tried.
const int REVERSE_FUTILITY_MARGIN = 80;
const int REVERSE_FUTILITY_DEPTH = 6;
const int FUTILITY_MARGIN[] = {0, 120, 220, 320};
const int FUTILITY_DEPTH = 3;
// Late move pruning: at a shallow depth, off the principal variation, the
// quiet moves after the first LATE_MOVE_COUNT + depth^2 are not tried.
const int LATE_MOVE_DEPTH = 3;
const int LATE_MOVE_COUNT = 3;
// The null move's reduction grows with the depth and the margin over beta.
const int NULL_EVAL_STEP = 200;
const int IIR_DEPTH = 4;
// Near the leaves, off the principal variation, a move that loses more
// than this per ply of depth in the exchange on its square is not tried.
const int SEE_DEPTH = 6;
const int SEE_QUIET_MARGIN = 60;
const int SEE_CAPTURE_MARGIN = 100;
// A quiet move's reduction shrinks a ply for this much history, and grows
// for as much against it.
const int HISTORY_PER_PLY = 6000;

// The plies a quiet late move loses, by depth and by its place in the list.
int reductions[MAX_REDUCED_DEPTH][MAX_REDUCED_MOVES];

s_move fifty_scratch[MAX_MOVES];

// Passes the move to the other side at ply p, as MakeMove would for a move
// that changes nothing: no en passant square, the same castling rights.
// The fifty count starts again, so that no repetition is found across it.
void MakeNullMove(int p) {
  pos.hashkey ^= castle_ep_keys[pos.ep[p]] ^ side_key;
  pos.ep[p + 1] = 0;
  pos.castle[p + 1] = pos.castle[p];
  pos.fifty[p + 1] = 0;
  pos.side ^= BLACK;
}

void UnmakeNullMove(int p) {
  pos.side ^= BLACK;
  pos.hashkey ^= castle_ep_keys[pos.ep[p]] ^ side_key;
}

// The table's depths count as the default search counts them, one less
// than here, so that either style reads the other's entries rightly.
int TableDepth(int depth) { return depth - 1; }

}  // namespace

void InitStrongSearch() {
  for (int d = 1; d < MAX_REDUCED_DEPTH; ++d)
    for (int n = 1; n < MAX_REDUCED_MOVES; ++n)
      reductions[d][n] = (int)(0.75 + std::log((double)d) * std::log((double)n) / 2.25);
}

int StrongSearch(int alpha, int beta, int depth, int ply, bool null_allowed) {
  if (depth <= 0) return StrongQuiesce(alpha, beta, ply);
  ++search.nodes;
  if (ply > search.seldepth) search.seldepth = ply;
  search.pv_length[ply] = ply;
  if (ply >= MAX_PLY - 1) return StrongEvaluate();
  if ((search.nodes & 1023) == 0) {
    CheckTime();
    if (search.time_up) return 0;
  }
  search.ply_records[ply].key = pos.hashkey;

  int f = pos.fifty[ply];
  if (f >= 4 && Repetition(ply, ply > 1)) return 0;
  if (f >= FIFTY_LIMIT) {
    // Only a mate outranks the fifty-move draw.
    if (!InCheck() || GenEvasions(fifty_scratch, ply) != fifty_scratch) return 0;
  } else if (!HasMatingMaterial(WHITE) && !HasMatingMaterial(BLACK)) {
    return 0;
  }

  bool pv_node = beta - alpha > 1;
  int hash_score;
  Move hash_move;
  if (HashProbe(ply, TableDepth(depth), alpha, beta, hash_score, hash_move) && !pv_node) return hash_score;
  search.pv_length[ply] = ply;

  bool in_check = InCheck();
  int static_eval = in_check ? -INFINITE_SCORE : StrongEvaluate();

  if (!pv_node && !in_check && depth <= REVERSE_FUTILITY_DEPTH && beta > -MATE_BOUND && beta < MATE_BOUND &&
      static_eval - REVERSE_FUTILITY_MARGIN * depth >= beta)
    return static_eval;

  // A side that can pass and still reach beta at a lower depth is taken to
  // reach it; not where passing may be the best move (pawn endings, check).
  if (!pv_node && !in_check && null_allowed && depth >= 2 && static_eval >= beta &&
      pos.pcount[pos.side + PIECES] > 0) {
    int reduction = 3 + depth / 6 + (static_eval - beta) / NULL_EVAL_STEP;
    if (reduction > depth - 1) reduction = depth - 1;
    search.ply_records[ply].list_end = search.ply_records[ply - 1].list_end;
    MakeNullMove(ply);
    int v = -StrongSearch(-beta, -beta + 1, depth - 1 - reduction, ply + 1, false);
    UnmakeNullMove(ply);
    if (search.time_up) return 0;
    if (v >= beta) return v > MATE_BOUND ? beta : v;
  }

  // Without a move from the table the ordering is poor: a ply less, which
  // also fills the table for the next visit.
  if (!hash_move && depth >= IIR_DEPTH) --depth;

  s_move *first = search.ply_records[ply - 1].list_end;
  s_move *end = GenLegal(first, ply);
  if (end == first) return in_check ? -MATE + ply : 0;
  search.ply_records[ply].list_end = end;
  ScoreStrongMoves(first, end, ply, hash_move);

  int best_score = -INFINITE_SCORE;
  Move best = 0;
  int searched = 0;
  bool futile = !pv_node && !in_check && depth <= FUTILITY_DEPTH && alpha > -MATE_BOUND &&
                static_eval + FUTILITY_MARGIN[depth] <= alpha;
  for (s_move *m = first; m < end; ++m) {
    Move move = PickNext(m, end);
    bool quiet = !IsTactical(move);
    int history_score = quiet ? QuietHistory(move) : 0;
    bool losing = !pv_node && !in_check && depth <= SEE_DEPTH && searched > 0 && best_score > -MATE_BOUND &&
                  See(move) < -(quiet ? SEE_QUIET_MARGIN : SEE_CAPTURE_MARGIN) * depth;
    MakeMove(move, ply);
    HashPrefetch();
    bool gives_check = InCheck();
    bool late = !pv_node && !in_check && depth <= LATE_MOVE_DEPTH && searched >= LATE_MOVE_COUNT + depth * depth;
    if (((futile || late) && quiet && !gives_check && searched > 0) || (losing && !gives_check)) {
      UnmakeMove(move, ply);
      continue;
    }
    // Checks are searched a ply deeper, while the line is short enough.
    int new_depth = depth - 1 + (gives_check && ply < 2 * search.iter_depth ? 1 : 0);
    int v;
    if (searched == 0) {
      v = -StrongSearch(-beta, -alpha, new_depth, ply + 1, true);
    } else {
      // Late quiet moves rarely matter: searched shallower first, and to
      // the full depth only when they beat alpha there.
      int r = 0;
      if (depth >= 3 && quiet && searched >= 3 && !in_check && !gives_check) {
        r = reductions[depth < MAX_REDUCED_DEPTH ? depth : MAX_REDUCED_DEPTH - 1]
                      [searched < MAX_REDUCED_MOVES ? searched : MAX_REDUCED_MOVES - 1];
        if (pv_node || IsKiller(move, ply)) --r;
        r -= history_score / HISTORY_PER_PLY;
        if (r > new_depth - 1) r = new_depth - 1;
        if (r < 0) r = 0;
      }
      v = -StrongSearch(-alpha - 1, -alpha, new_depth - r, ply + 1, true);
      if (v > alpha && r > 0) v = -StrongSearch(-alpha - 1, -alpha, new_depth, ply + 1, true);
      if (v > alpha && v < beta) v = -StrongSearch(-beta, -alpha, new_depth, ply + 1, true);
    }
    UnmakeMove(move, ply);
    if (search.time_up) return 0;
    ++searched;
    if (v > best_score) {
      best_score = v;
      if (v > alpha) {
        best = move;
        if (v >= beta) {
          HashStore(ply, TableDepth(depth), LOWER, v, move);
          if (quiet) RewardQuiet(move, ply, depth, first, m);
          return v;
        }
        UpdatePV(ply, move);
        alpha = v;
      }
    }
  }
  HashStore(ply, TableDepth(depth), best ? EXACT : UPPER, best_score, best);
  return best_score;
}
