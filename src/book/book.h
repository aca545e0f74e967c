// The compiled-in opening book and its probe.
#ifndef VELMOR_BOOK_BOOK_H
#define VELMOR_BOOK_BOOK_H

#include "board/move.h"

// A position in the book's own coding: per square 0 empty, 1 pawn, 2 knight,
// 3 bishop, 4 rook, 5 queen, 6 king, 7 rook that still carries a castling
// right; 8 added for a black man.
struct BookPosition {
  unsigned char square[64];  // book code per square
  unsigned char side;        // 0 White to move, else Black
  unsigned char ep;          // en passant square or 0
};

class Book {
 public:
  Book();
  // A legal move of the game position drawn from its entry, or 0.
  Move BookMove();
  unsigned short Pick(const BookPosition &position);
  bool Probe(const BookPosition &position);
  int Find(u64 key) const;
  u64 Key(const BookPosition &position) const;

  int entry_count;
  int minimum_men;
  const u64 *key_table;
  signed char hit_weights[32];
  unsigned short hit_moves[32];
  int hit_length;

 private:
  void Load(int index);
};

extern Book book;

// The game position (board, side, castle[0], ep[0]) in the book's coding.
BookPosition GamePosition();
// The key of a position under the given 1024-value key table.
u64 BookKey(const BookPosition &position, const u64 *keys);
// The root move a book move stands for, 0 when it is none (not legal in
// the game position).
Move LegalBookMove(unsigned short move);

// The table: 104-byte little-endian records. Record 0 is the header (entry
// count at 0, 8 bytes; minimum men at 40, 2 bytes); records 1..N are the
// entries, sorted by key: key at 0, weight[32] at 8, move[32] at 40.
// A book move is from | to << 6 | promotion << 12, the promotion as a book
// code (2 knight .. 5 queen); 0 ends the list.
const int BOOK_RECORD_SIZE = 104;
const int BOOK_MINIMUM_AT = 40;
const int BOOK_WEIGHTS_AT = 8;
const int BOOK_MOVES_AT = 40;
const int BOOK_SLOTS = 32;
const int BOOK_SIDE_KEY = 512;

// Generated data (book_data.cpp, made by velmor-bookgen from book.txt).
extern const u64 book_keys[1024];
extern const unsigned char book_table[];
extern const unsigned book_table_size;  // bytes

#endif
