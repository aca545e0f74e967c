/*
 * Allocates and fills the line geometry and the sliding attack tables, which are indexed by square
 * and seven occupancy bits. InitBoard seeds rand() first, because the keys are drawn inside
 * AllocTables on the first call and directly on later ones; a non-null line_dir tells the two
 * apart. The four attack tables share one filler that takes each line's squares from a
 * per-orientation function. Those functions must keep the bit order of the rotated boards.
 */
#include "board/tables.h"

#include <cstdlib>
#include "board/keys.h"

int (*line_dir)[64];
u64 (*between)[64];
u64 (*rank_att)[128];
u64 (*file_att)[128];
u64 (*a1h8_att)[128];
u64 (*a8h1_att)[128];

void AllocTables() {
  line_dir = new int[64][64];
  between = new u64[64][64];
  rank_att = new u64[64][128];
  file_att = new u64[64][128];
  a1h8_att = new u64[64][128];
  a8h1_att = new u64[64][128];
  ZobristKeys = new u64[1024];
  DrawKeys();
}

void FreeTables() {
  delete[] line_dir;
  delete[] between;
  delete[] rank_att;
  delete[] file_att;
  delete[] a1h8_att;
  delete[] a8h1_att;
  delete[] ZobristKeys;
  // Null pointers let a later InitBoard allocate and fill the tables again.
  line_dir = nullptr;
  between = nullptr;
  rank_att = file_att = a1h8_att = a8h1_att = nullptr;
  ZobristKeys = nullptr;
}

namespace {

int Sign(int x) { return (x > 0) - (x < 0); }

void InitLines() {
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      int dr = (b >> 3) - (a >> 3), df = (b & 7) - (a & 7);
      bool aligned = b != a && (dr == 0 || df == 0 || dr == df || dr == -df);
      if (!aligned) {
        line_dir[a][b] = 0;
        // All ones marks a pair on no common line, distinct from neighbours, whose set is 0.
        between[a][b] = ~0ULL;
        continue;
      }
      // From a1 (0) to c3 (18) dr and df are 2, so the step is 9 and the set holds b2 (9).
      int step = 8 * Sign(dr) + Sign(df);
      line_dir[a][b] = step;
      u64 set = 0;
      for (int s = a + step; s != b; s += step) set |= 1ULL << s;
      between[a][b] = set;
    }
  }
}

// One orientation of the line tables: line_of(s, squares) lists the squares
// of s's line by position and returns s's position and the line's length.
template <typename LineOf>
void InitLineTable(u64 (*table)[128], LineOf line_of) {
  for (int s = 0; s < 64; ++s) {
    int squares[8];
    int len = 0;
    int pos = line_of(s, squares, len);
    // Bit p of k is the man at position p. Position 7 needs no bit, as a line's end is included
    // either way, and bits past a short diagonal's length are ignored. With pos 3 and k = 34 (men
    // at 1 and 5) the set is positions 1, 2, 4 and 5.
    for (int k = 0; k < 128; ++k) {
      u64 set = 0;
      for (int p = pos - 1; p >= 0; --p) {
        set |= 1ULL << squares[p];
        if (k & (1 << p)) break;
      }
      for (int p = pos + 1; p < len; ++p) {
        set |= 1ULL << squares[p];
        if (k & (1 << p)) break;
      }
      table[s][k] = set;
    }
  }
}

int RankLine(int s, int *squares, int &len) {
  len = 8;
  for (int p = 0; p < 8; ++p) squares[p] = (s & 56) + p;
  return s & 7;
}

int FileLine(int s, int *squares, int &len) {
  len = 8;
  for (int p = 0; p < 8; ++p) squares[p] = 8 * (7 - p) + (s & 7);
  return 7 - (s >> 3);
}

// Diagonals: every square t of s's diagonal goes to its own position.
template <typename SameLine, typename Position>
int DiagonalLine(int s, int *squares, int &len, SameLine same, Position position) {
  len = 0;
  for (int t = 0; t < 64; ++t) {
    if (same(s, t)) {
      // The scan meets c1, b2, a3 in this order, but A8H1Line's position puts them at 2, 1, 0.
      squares[position(t)] = t;
      ++len;
    }
  }
  return position(s);
}

int A8H1Line(int s, int *squares, int &len) {
  return DiagonalLine(
      s, squares, len, [](int a, int b) { return (a >> 3) + (a & 7) == (b >> 3) + (b & 7); },
      [](int t) { return tables_detail::Min(t & 7, 7 - (t >> 3)); });
}

int A1H8Line(int s, int *squares, int &len) {
  return DiagonalLine(
      s, squares, len, [](int a, int b) { return (a >> 3) - (a & 7) == (b >> 3) - (b & 7); },
      [](int t) { return tables_detail::Min(t >> 3, t & 7); });
}

}  // namespace

void InitAttacks() {
  InitLines();
  InitLineTable(rank_att, RankLine);
  InitLineTable(file_att, FileLine);
  InitLineTable(a8h1_att, A8H1Line);
  InitLineTable(a1h8_att, A1H8Line);
}

void InitBoard(unsigned key_seed) {
  std::srand(key_seed);
  if (line_dir) {
    DrawKeys();
    return;
  }
  AllocTables();
  InitAttacks();
}
