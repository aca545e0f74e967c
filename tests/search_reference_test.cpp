// The search against a plain transcription of its rules: every move
// played before its node is searched, the moves ordered by five bubble
// passes over the whole scored list before the first one is tried. Node
// counts, scores, the table and the history must agree exactly, or the
// shortcuts of the real search have changed what it searches.
#include <vector>

#include "driver/game.h"
#include "eval/eval.h"
#include "search/quiesce.h"
#include "search/repetition.h"
#include "search/search.h"
#include "search_support.h"

namespace {

using namespace search_test;

// Runs a negamax alpha-beta search in its simplest form and compares it with Search on eight
// positions at depths 0 to 3. ReferenceSearch recurses down to depth 0 and hands each child there
// to ReferenceQuiesce; BubbleOrder and ReferenceFilter arrange their move lists. The lists lie on
// one stack: a node's list starts at the list_end of the ply above, so a node must set its own
// before it descends. Evaluation, move generation, hash table and history updates are the engine's
// own functions, not transcribed here.
void BubbleOrder(s_move *first, s_move *end, int ply, Move hash_move) {
  for (s_move *m = first; m < end; ++m) {
    Move move = m->move;
    if (IsTactical(move)) m->score = CaptureGain(move);
    else if (move == search.ply_records[ply].killer1) m->score = 80;
    else if (move == search.ply_records[ply].killer2) m->score = 70;
    else m->score = (int)search.history[pos.side >> 3][move & 4095];
    // Comes last so that it replaces a capture gain or killer score. A history counter above 2700
    // still sorts ahead of the hash move.
    if (move == hash_move) m->score = 2700;
  }
  // Each pass carries the best remaining score up to first + pass, so five passes settle the first
  // five places. The strict comparison below keeps equal scores in generation order, which the
  // node counts depend on.
  for (int pass = 0; pass < 5 && first + pass < end - 1; ++pass) {
    bool swapped = false;
    for (s_move *m = end - 1; m > first + pass; --m) {
      if (m->score > m[-1].score) {
        std::swap(*m, m[-1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// Drops moves with a negative gain and brings each new best gain to the front, shifting the others
// back by one. It is not a full sort: gains 300, 0, 800, 500 become 800, 300, 0, 500, because 500
// never beats the best so far.
void ReferenceFilter(s_move *first, s_move *&end) {
  int best = 0;
  for (s_move *m = first; m < end;) {
    int gain = CaptureGain(m->move);
    if (gain < 0) {
      *m = *--end;
      // The last entry now sits in this slot and has not been examined, so m must not advance.
      continue;
    }
    if (gain > best) {
      s_move kept = *m;
      for (s_move *p = m; p > first; --p) *p = p[-1];
      *first = kept;
      best = gain;
    }
    ++m;
  }
}

int ReferenceQuiesce(int alpha, int beta, int ply) {
  search.pv_length[ply] = ply;
  ++search.nodes;
  if (ply >= 64) return beta;
  int s = Evaluate();
  if (s > alpha) {
    if (s >= beta) return s;
    alpha = s;
  }
  s_move *first = search.ply_records[ply - 1].list_end, *end;
  if (InCheck()) {
    end = GenEvasions(first, ply);
    // Mate is decided before the filter runs, since a list the filter empties still had legal
    // evasions.
    if (end == first) return -31000 + ply;
  } else {
    end = GenCaptures(first, ply);
    // With no captures at all the static score comes back even below alpha, but when the filter
    // drops them all alpha does. With alpha 100 and s 40 the results are 40 and 100.
    if (end == first) return s;
  }
  ReferenceFilter(first, end);
  search.ply_records[ply].list_end = end;
  for (s_move *m = first; m < end; ++m) {
    MakeMove(m->move, ply);
    int v = -ReferenceQuiesce(-beta, -alpha, ply + 1);
    UnmakeMove(m->move, ply);
    if (v > alpha) {
      if (v >= beta) return v;
      alpha = v;
      UpdatePV(ply, m->move);
    }
  }
  return alpha;
}

int ReferenceSearch(int alpha, int beta, int depth, int ply) {
  ++search.nodes;
  search.pv_length[ply] = ply;
  if (ply >= 64) return beta;
  search.ply_records[ply].key = pos.hashkey;
  int f = pos.fifty[ply];
  if (f >= 4 && Repetition(ply, ply > 1)) return 0;
  if (f >= 100) {
    // At a count of 100 mate still outranks the draw, so evasions are tried in a local list that
    // leaves the shared stack alone. A mated node falls through to the mate score below.
    s_move scratch[MAX_MOVES];
    if (!InCheck() || GenEvasions(scratch, ply) != scratch) return 0;
  } else if (!HasMatingMaterial(WHITE) && !HasMatingMaterial(BLACK)) {
    return 0;
  }
  int score;
  Move hash_move;
  if (HashProbe(ply, depth, alpha, beta, score, hash_move)) return score;
  s_move *first = search.ply_records[ply - 1].list_end, *end;
  if (InCheck()) {
    end = GenEvasions(first, ply);
    if (end == first) return -31000 + ply;
  } else {
    end = GenQuiets(GenCaptures(first, ply), ply);
    if (end == first) return 0;
  }
  BubbleOrder(first, end, ply, hash_move);
  search.ply_records[ply].list_end = end;
  Move best = 0;
  for (s_move *m = first; m < end; ++m) {
    MakeMove(m->move, ply);
    int v = depth > 0 ? -ReferenceSearch(-beta, -alpha, depth - 1, ply + 1) : -ReferenceQuiesce(-beta, -alpha, ply + 1);
    UnmakeMove(m->move, ply);
    if (v > alpha) {
      if (v >= beta) {
        HashStore(ply, depth, LOWER, v, m->move);
        UpdateHistory(m->move, ply, depth);
        return v;
      }
      UpdatePV(ply, m->move);
      best = m->move;
      alpha = v;
    }
  }
  // Without a move that raised alpha the true score is at most alpha, hence UPPER and an empty
  // move.
  HashStore(ply, depth, best ? EXACT : UPPER, alpha, best);
  if (best) UpdateHistory(best, ply, depth);
  return alpha;
}

// The entries the table holds, whether fresh or stale; not the slots a
// clearing has emptied, whose bytes stay as they were.
u64 TableChecksum() {
  u64 sum = 0;
  for (unsigned i = 0; i < hash_entries; ++i) {
    const HashEntry &e = hash_table[i];
    // The shift binds tighter than the XOR, so freshness flips only the top bit. Multiplying by 31
    // makes the sum depend on slot order as well as content.
    if (EntryLive(e) && e.data) sum = sum * 31 + (StoredKey(i) ^ e.data ^ (u64)EntryFresh(e) << 63);
  }
  return sum;
}

TEST(SearchReference, SameNodesScoresAndTable) {
  const char *fens[] = {
      START,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/8/8/K2pP2r/8/8/8/7k w - d6 0 2",
  };
  for (const char *fen : fens) {
    for (int depth = 0; depth <= 3; ++depth) {
      ASSERT_TRUE(Position(fen));
      NodeAt(1);
      search.nodes = 0;
      int score = Search(-32767, 32767, depth, 1);
      unsigned searched = search.nodes;
      std::vector<Move> line(search.pv[1] + 1, search.pv[1] + search.pv_length[1]);
      u64 table = TableChecksum();
      unsigned history_sum = 0;
      for (auto &t : search.history)
        for (unsigned h : t) history_sum += h;

      // The second run needs the same setup as the first, because both write to the same global
      // search state.
      ASSERT_TRUE(Position(fen));
      NodeAt(1);
      search.nodes = 0;
      EXPECT_EQ(ReferenceSearch(-32767, 32767, depth, 1), score) << fen << " depth " << depth;
      EXPECT_EQ(search.nodes, searched) << fen << " depth " << depth;
      EXPECT_EQ(std::vector<Move>(search.pv[1] + 1, search.pv[1] + search.pv_length[1]), line) << fen << " depth " << depth;
      EXPECT_EQ(TableChecksum(), table) << fen << " depth " << depth;
      unsigned reference_history = 0;
      for (auto &t : search.history)
        for (unsigned h : t) reference_history += h;
      EXPECT_EQ(reference_history, history_sum) << fen << " depth " << depth;
    }
  }
}

}  // namespace
