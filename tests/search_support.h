// Helpers shared by the search and evaluation tests: set-up from FEN with
// the fixed keys, search settings back at their start values, a node at any
// ply, the position as FEN text and its colour-reversed mirror.
#ifndef VELMOR_TESTS_SEARCH_SUPPORT_H
#define VELMOR_TESTS_SEARCH_SUPPORT_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "board/board.h"
#include "board/gen.h"
#include "driver/fen.h"
#include "driver/movetext.h"
#include "xboard/settings.h"
#include "driver/startup.h"
#include "search/clock.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/order.h"
#include "search/pv.h"
#include "search/tables.h"
#include "support.h"

namespace search_test {

inline const char *const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The start-up settings, thinking output and book off.
inline void QuietSettings() {
  ResetSettings();
  settings.post = false;
  engine_options.book_on = false;
  search.time_up = 0;
}

inline ::testing::AssertionResult Position(const char *fen) {
  InitTestEngine();
  QuietSettings();
  if (SetFen(fen)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "set-up rejected " << fen << ": " << fen_error;
}

// Makes the game position a node at the given ply (1 or more): its slots
// copied up, its list at the start of the move stack, the line below it
// holding keys no position has.
inline void NodeAt(int ply) {
  pos.castle[ply] = pos.castle[0];
  pos.ep[ply] = pos.ep[0];
  pos.fifty[ply] = pos.fifty[0];
  for (int p = 0; p < ply; ++p) search.ply_records[p].key = 0x5EA4C4ULL + p;
  search.ply_records[ply - 1].list_end = move_stack;
  search.time_up = 0;
  search.start_time = GetTime();
  search.limits = SearchLimits{1 << 30, 99, 0, false};
  search.stop_hook = nullptr;
}

// The position key of the table slot at index, 0 when a clearing has
// emptied it: the slot's place gives bits 1-16 of the key, which the slot
// holds its generation in.
inline u64 StoredKey(unsigned int index) {
  const u64 place_bits = 0xFFFFULL << 1;
  if (!EntryLive(hash_table[index])) return 0;
  return (hash_table[index].key & ~place_bits) | (index & place_bits);
}

// The legal move with this text in the game position (0 if none).
inline Move Legal(const char *text) { return TextToMove(text); }

inline std::string Fen() {
  static const char letters[] = " PKN BRQ pkn brq";
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int gap = 0;
    for (int file = 0; file < 8; ++file) {
      int code = pos.board[rank * 8 + file];
      if (!code) {
        ++gap;
        continue;
      }
      if (gap) fen += char('0' + gap);
      gap = 0;
      fen += letters[code];
    }
    if (gap) fen += char('0' + gap);
    if (rank) fen += '/';
  }
  fen += pos.side == WHITE ? " w " : " b ";
  std::string rights;
  if (pos.castle[0] & CASTLE_WK) rights += 'K';
  if (pos.castle[0] & CASTLE_WQ) rights += 'Q';
  if (pos.castle[0] & CASTLE_BK) rights += 'k';
  if (pos.castle[0] & CASTLE_BQ) rights += 'q';
  fen += rights.empty() ? "-" : rights;
  fen += ' ';
  if (pos.ep[0]) {
    fen += char('a' + (pos.ep[0] & 7));
    fen += char('1' + (pos.ep[0] >> 3));
  } else {
    fen += '-';
  }
  fen += " " + std::to_string(pos.fifty[0]) + " 1";
  return fen;
}

// Ranks flipped, colours swapped, the other side to move.
inline std::string Mirror(const std::string &fen) {
  size_t blank = fen.find(' ');
  std::string placement = fen.substr(0, blank), rest = fen.substr(blank + 1);
  std::string flipped;
  size_t start = 0;
  while (true) {
    size_t slash = placement.find('/', start);
    std::string rank = placement.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    flipped = flipped.empty() ? rank : rank + "/" + flipped;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (char &c : flipped) c = isupper((unsigned char)c) ? (char)tolower(c) : (char)toupper(c);
  char to_move = rest[0] == 'w' ? 'b' : 'w';
  size_t rights_end = rest.find(' ', 2);
  std::string rights = rest.substr(2, rights_end - 2), swapped;
  for (char c : std::string("KQkq"))
    if (rights.find(isupper((unsigned char)c) ? (char)tolower(c) : (char)toupper(c)) != std::string::npos) swapped += c;
  if (swapped.empty()) swapped = "-";
  size_t ep_end = rest.find(' ', rights_end + 1);
  std::string ep_field = rest.substr(rights_end + 1, ep_end - rights_end - 1);
  if (ep_field != "-") ep_field[1] = char('1' + ('8' - ep_field[1]));
  return flipped + " " + to_move + " " + swapped + " " + ep_field + rest.substr(ep_end);
}

}  // namespace search_test

#endif
