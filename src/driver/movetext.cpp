/*
 * Converts between moves and coordinate text, numbering squares as file plus eight times rank.
 * Writing needs only the move itself; reading checks the word's shape and then looks the move up
 * through RootMove, so its answer depends on the current root list.
 */
#include "driver/movetext.h"

#include <cctype>
#include "board/root.h"

namespace {

// Indexed by MovePromo's value: 3 gives n, 5 b, 6 r and 7 q. A blank means no fifth character.
const char PROMOTION_LETTERS[] = "   n brq";

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

int PromotionType(char letter) {
  switch (letter) {
    case 'q': return QUEEN;
    case 'r': return ROOK;
    case 'b': return BISHOP;
    case 'n': return KNIGHT;
  }
  return 0;
}

}  // namespace

MoveText MoveToText(Move m) {
  MoveText move_text;
  char *text = move_text.text;
  int from = MoveFrom(m), to = MoveTo(m);
  text[0] = (char)('a' + (from & 7));
  text[1] = (char)('1' + (from >> 3));
  text[2] = (char)('a' + (to & 7));
  text[3] = (char)('1' + (to >> 3));
  int promo = MovePromo(m);
  char letter = PROMOTION_LETTERS[promo];
  text[4] = letter == ' ' ? '\0' : letter;
  text[5] = '\0';
  return move_text;
}

Move TextToMove(const char *text) {
  char word[6];
  int length = 0;
  while (text[length] != '\0' && !std::isspace((unsigned char)text[length])) {
    // Stops a long word before it writes past the buffer.
    if (length == 6) return 0;
    word[length] = (char)std::tolower((unsigned char)text[length]);
    ++length;
  }
  if (length != 4 && length != 5) return 0;
  // Letters beyond h and digits beyond 8 would alias onto real squares.
  if (!IsFile(word[0]) || !IsRank(word[1]) || !IsFile(word[2]) || !IsRank(word[3])) return 0;
  int promo = 0;
  if (length == 5) {
    promo = PromotionType(word[4]);
    if (promo == 0) return 0;
  }
  // For e2e4 this passes 4 + 1 * 8 = 12 and 4 + 3 * 8 = 28.
  return RootMove((word[0] - 'a') + (word[1] - '1') * 8, (word[2] - 'a') + (word[3] - '1') * 8, promo);
}
