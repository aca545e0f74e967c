// Test access to the compiled-in book table, read straight from its bytes,
// and a walk over the book from the start position.
#ifndef VELMOR_TESTS_BOOK_TABLE_H
#define VELMOR_TESTS_BOOK_TABLE_H

#include <functional>
#include <string>
#include <vector>

#include "book/book.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"

inline const unsigned char *TableRecord(int index) { return book_table + index * BOOK_RECORD_SIZE; }

inline u64 TableKey(int index) {
  u64 key = 0;
  for (int i = 7; i >= 0; --i) key = key << 8 | TableRecord(index)[i];
  return key;
}

inline unsigned short TableMove(int index, int slot) {
  const unsigned char *p = TableRecord(index) + BOOK_MOVES_AT + 2 * slot;
  return (unsigned short)(p[0] | p[1] << 8);
}

inline int TableWeight(int index, int slot) {
  return (signed char)TableRecord(index)[BOOK_WEIGHTS_AT + slot];
}

inline int TableLength(int index) {
  int n = 0;
  while (n < BOOK_SLOTS && TableMove(index, n) != 0) ++n;
  return n;
}

// Coordinate text of a book move, the promotion letter in upper case (e7e8Q).
inline std::string BookText(unsigned short move) {
  const char promotion_letter[8] = {0, 0, 'N', 'B', 'R', 'Q', 0, 0};
  int from = move & 63, to = (move >> 6) & 63;
  std::string text = {(char)('a' + from % 8), (char)('1' + from / 8), (char)('a' + to % 8), (char)('1' + to / 8)};
  if (promotion_letter[(move >> 12) & 7]) text += promotion_letter[(move >> 12) & 7];
  return text;
}

// The moves and weights of an entry, as "e2e4 35" words.
inline std::vector<std::string> TableRow(int index) {
  std::vector<std::string> row;
  for (int slot = 0; slot < TableLength(index); ++slot)
    row.push_back(BookText(TableMove(index, slot)) + " " + std::to_string(TableWeight(index, slot)));
  return row;
}

inline void WalkFrom(int index, std::vector<bool> &seen, const std::function<void(int)> &visit) {
  seen[index] = true;
  visit(index);
  for (int slot = 0; slot < TableLength(index); ++slot) {
    Move m = LegalBookMove(TableMove(index, slot));
    if (m == 0) continue;  // the visitor reports it
    MakeGameMove(m);
    int child = book.Find(book.Key(GamePosition()));
    if (child != 0 && !seen[child]) WalkFrom(child, seen, visit);
    TakeBack();
  }
}

// Visits, once each, every entry that book moves reach from the start
// position, with the game position set up as that entry's position.
// Returns which entries were seen.
inline std::vector<bool> WalkBook(const std::function<void(int)> &visit) {
  std::vector<bool> seen(book.entry_count + 1, false);
  SetFen(START_FEN);
  int root = book.Find(book.Key(GamePosition()));
  if (root != 0) WalkFrom(root, seen, visit);
  SetFen(START_FEN);
  return seen;
}

// The game position after the moves from the start position.
inline BookPosition PositionAfter(const std::vector<const char *> &moves) {
  SetFen(START_FEN);
  for (const char *text : moves) MakeGameMove(TextToMove(text));
  return GamePosition();
}

#endif
