/*
 * Draws an opening move at random, by weight, from a sorted table of hashed positions. The game
 * position is recoded and hashed, and its key is searched for; when it is absent, the
 * colour-swapped position is tried and its moves are turned back. Probe leaves the entry in the
 * hit_ members, which Pick reads straight afterwards, so each probe overwrites the last result.
 * The packed move drawn becomes a root move only at the end.
 */
#include "book/book.h"

#include <cstdlib>
#include "board/board.h"
#include "board/root.h"

namespace {

// Book code of each board code; rooks with a castling right are patched in
// by GamePosition.
const unsigned char BOOK_CODE[16] = {0, 1, 6, 2, 0, 3, 4, 5, 0, 9, 14, 10, 0, 11, 12, 13};
// The white code of each book promotion code; codes without a letter
// promote to nothing.
const int PROMOTION_CODE[8] = {0, 0, WN, WB, WR, WQ, 0, 0};
const int FIRST_EP = 16, LAST_EP = 47;

// Assembled byte by byte, so neither the host's byte order nor the record's alignment matters.
u64 ReadU64(const unsigned char *p) {
  u64 value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

int ReadU16(const unsigned char *p) { return p[0] | p[1] << 8; }

const unsigned char *Record(int index) { return book_table + index * BOOK_RECORD_SIZE; }

u64 EntryKey(int index) { return ReadU64(Record(index)); }

// Flips the rank and keeps the file: 12 (e2) gives (7 - 1) * 8 + 4 = 52 (e7). Applying it twice
// gives the square back.
int Mirror(int square) { return (7 - square / 8) * 8 + square % 8; }

bool IsEpSquare(int square) { return square >= FIRST_EP && square <= LAST_EP; }

}  // namespace

Book book;

Book::Book()
    : entry_count((int)(unsigned)ReadU64(book_table)),
      minimum_men((short)ReadU16(book_table + BOOK_MINIMUM_AT)),
      key_table(book_keys),
      hit_weights(),
      hit_moves(),
      hit_length(0) {}

BookPosition GamePosition() {
  BookPosition position;
  int rights = pos.castle[0];
  for (int s = 0; s < 64; ++s) position.square[s] = BOOK_CODE[pos.board[s]];
  // Castling rights have no keys of their own: the changed rook code alone sets apart equal
  // placements with different rights.
  if (pos.board[A1] == WR && (rights & CASTLE_WQ)) position.square[A1] = 7;
  if (pos.board[H1] == WR && (rights & CASTLE_WK)) position.square[H1] = 7;
  if (pos.board[A8] == BR && (rights & CASTLE_BQ)) position.square[A8] = 15;
  if (pos.board[H8] == BR && (rights & CASTLE_BK)) position.square[H8] = 15;
  position.side = (unsigned char)pos.side;
  position.ep = (unsigned char)pos.ep[0];
  return position;
}

u64 BookKey(const BookPosition &position, const u64 *keys) {
  u64 key = 0;
  // Empty squares are skipped and no man has code 8, so indices 0..63 and 512..575 are free for
  // the en passant and side keys.
  for (int s = 0; s < 64; ++s)
    if (position.square[s] != 0) key ^= keys[position.square[s] * 64 + s];
  if (position.side != 0) key ^= keys[BOOK_SIDE_KEY];
  if (IsEpSquare(position.ep)) key ^= keys[position.ep];
  return key;
}

Move Book::BookMove() {
  unsigned short m = Pick(GamePosition());
  return m == 0 ? 0 : LegalBookMove(m);
}

Move LegalBookMove(unsigned short move) {
  return RootMove(move & 63, (move >> 6) & 63, PROMOTION_CODE[(move >> 12) & 7]);
}

unsigned short Book::Pick(const BookPosition &position) {
  int men = 0;
  for (int s = 0; s < 64; ++s) {
    // A larger code would index beyond the 1024 keys.
    if (position.square[s] > 15) return 0;
    if (position.square[s] != 0) ++men;
  }
  if (men < minimum_men) return 0;
  if (!Probe(position) || hit_length == 0) return 0;
  // With weights 60 and 40, r = 59 takes the first move and r = 60 the second. Weights adding up
  // to less than 100 leave the remaining draws without a book move.
  int r = std::rand() % 100;
  int sum = 0;
  for (int i = 0; i < hit_length; ++i) {
    sum += hit_weights[i];
    if (sum > r) return hit_moves[i];
  }
  return 0;
}

bool Book::Probe(const BookPosition &position) {
  hit_length = 0;
  int index = Find(Key(position));
  if (index != 0) {
    Load(index);
    return true;
  }
  BookPosition mirror;
  for (int s = 0; s < 64; ++s)
    mirror.square[Mirror(s)] = position.square[s] ? position.square[s] ^ BLACK : 0;
  mirror.ep = IsEpSquare(position.ep) ? (unsigned char)Mirror(position.ep) : 0;
  mirror.side = position.side == 0 ? 1 : 0;
  index = Find(Key(mirror));
  if (index == 0) return false;
  Load(index);
  for (int i = 0; i < hit_length; ++i) {
    int m = hit_moves[i];
    // The promotion bits carry no colour and stay; 12 to 28 (e2e4) becomes 52 to 36 (e7e5).
    hit_moves[i] = (unsigned short)(Mirror(m & 63) | Mirror((m >> 6) & 63) << 6 | (m & 0x7000));
  }
  return true;
}

void Book::Load(int index) {
  const unsigned char *record = Record(index);
  hit_length = BOOK_SLOTS;
  // Running backwards leaves hit_length at the first zero move; a list without one keeps all 32
  // slots.
  for (int i = BOOK_SLOTS - 1; i >= 0; --i) {
    hit_weights[i] = (signed char)record[BOOK_WEIGHTS_AT + i];
    hit_moves[i] = (unsigned short)ReadU16(record + BOOK_MOVES_AT + 2 * i);
    if (hit_moves[i] == 0) hit_length = i;
  }
}

// The keys are sorted: an interpolation estimate of the place, widened by
// doubling steps until it brackets the key, then a binary search.
int Book::Find(u64 key) const {
  int n = entry_count;
  int c = n / 256;
  int step = c + 1;
  // The key's top 31 bits as a fraction of the range. With n = 1000 and a fraction of one half, g
  // is 500 and the first window is 496..504.
  float f = (float)(key >> 33) * (1.0f / 2147483648.0f);
  int g = (int)((float)n * f);
  int hi = g + c + 1;
  if (hi > n) hi = n;
  int lo = hi - 2 * c - 2;
  // Record 0 is the header, so the search stays at 1 or above and 0 can mean not found.
  if (lo < 1) lo = 1;
  while (EntryKey(lo) > key) {
    hi = lo;
    step *= 2;
    lo -= step;
    if (lo < 1) {
      lo = 1;
      break;
    }
  }
  while (EntryKey(hi) < key) {
    lo = hi;
    step *= 2;
    hi += step;
    if (hi > n) {
      hi = n;
      break;
    }
  }
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    u64 k = EntryKey(mid);
    if (key < k)
      hi = mid - 1;
    else if (key > k)
      lo = mid + 1;
    else
      return mid;
  }
  return 0;
}

u64 Book::Key(const BookPosition &position) const { return BookKey(position, key_table); }
