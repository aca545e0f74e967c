// The compiled-in opening book and its probe.
#ifndef VELMOR_BOOK_BOOK_H
#define VELMOR_BOOK_BOOK_H

#include "board/move.h"

struct BookPosition {
  unsigned char square[64];  // book code per square
  unsigned char side;        // 0 White to move, else Black
  unsigned char ep;          // en passant square or 0
};

class Book {
 public:
  Book();  // seeds rand() with the time in seconds
  Move BookMove();
  const char *MoveText(const BookPosition &position);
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
  char text[8];
};

extern Book book;

// Generated data: 1024 key values, and the table of 104-byte records.
extern const u64 book_keys[1024];
extern const unsigned char book_table[];

#endif
