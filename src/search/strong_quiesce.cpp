/*
 * Settles captures below the strong search by recursion, with the static evaluation as a floor
 * when not in check. The result may lie outside alpha..beta. The parent must have set its
 * list_end, since this node's moves are written from there.
 */
#include "search/strong_quiesce.h"

#include "board/attack.h"
#include "board/gen.h"
#include "eval/eval.h"
#include "eval/strong_eval.h"
#include "search/clock.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/score.h"
#include "search/strong_order.h"

namespace {

// What a capture may gain beyond its victim through the position, and
// beyond which no capture at all can reach alpha.
const int DELTA_MARGIN = 200;
const int PROMOTION_GAIN = 800;
const int LARGEST_GAIN = 900 + PROMOTION_GAIN;

}  // namespace

int StrongQuiesce(int alpha, int beta, int ply) {
  search.pv_length[ply] = ply;
  ++search.nodes;
  if (ply > search.seldepth) search.seldepth = ply;
  if (ply >= MAX_PLY) return beta;
  if ((search.nodes & 1023) == 0) {
    CheckTime();
    // The 0 is no score: callers test time_up before they use it.
    if (search.time_up) return 0;
  }

  bool in_check = InCheck();
  int stand_pat = 0;
  s_move *first = search.ply_records[ply - 1].list_end;
  s_move *end;
  if (in_check) {
    end = GenEvasions(first, ply);
    if (end == first) return -MATE + ply;
  } else {
    stand_pat = StrongEvaluate();
    if (stand_pat >= beta) return stand_pat;
    // With stand_pat -1500 and alpha 300, even 1700 more reaches only 200, so no captures are
    // generated.
    if (stand_pat + LARGEST_GAIN <= alpha) return stand_pat;
    if (stand_pat > alpha) alpha = stand_pat;
    end = GenCaptures(first, ply);
  }
  search.ply_records[ply].list_end = end;
  ScoreStrongMoves(first, end, ply, 0);

  // In check there is no standing pat, so the score starts from being mated and any better evasion
  // raises it.
  int best_score = in_check ? -MATE + ply : stand_pat;
  for (s_move *m = first; m < end; ++m) {
    Move move = PickNext(m, end);
    if (!in_check) {
      // The rest lose material in the exchange.
      if (m->score < 0) break;
      int gain = piece_value[MoveCaptured(move)] + (MovePromo(move) ? PROMOTION_GAIN : 0);
      // With stand_pat 0, alpha 350 and a victim worth 100, 0 + 100 + 200 falls short and the move
      // is skipped; a later one may still promote.
      if (stand_pat + gain + DELTA_MARGIN <= alpha) continue;
    }
    MakeMove(move, ply);
    int v = -StrongQuiesce(-beta, -alpha, ply + 1);
    UnmakeMove(move, ply);
    if (search.time_up) return 0;
    if (v > best_score) {
      best_score = v;
      if (v > alpha) {
        if (v >= beta) return v;
        alpha = v;
        UpdatePV(ply, move);
      }
    }
  }
  return best_score;
}
