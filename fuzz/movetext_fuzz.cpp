// Move text against the game: the first line sets up a position (any text;
// a refused one leaves the start position), every further line is read as
// a move and played when legal, and a line starting with '<' takes the last
// move back. TextToMove must accept exactly the texts that name a legal
// move, and every game move and take-back must leave a sound game.
#include <cctype>
#include <cstdint>
#include <vector>
#include "check.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"

namespace {

// The legal move the text names, by the reference generator: a word of four
// or five characters (case ignored) ending at white space or the end.
unsigned ReferenceCode(const char *text) {
  char word[6];
  int length = 0;
  while (text[length] != '\0' && !std::isspace((unsigned char)text[length])) {
    if (length == 5) return 0;
    word[length] = (char)std::tolower((unsigned char)text[length]);
    ++length;
  }
  if (length != 4 && length != 5) return 0;
  for (int i : {0, 2})
    if (word[i] < 'a' || word[i] > 'h' || word[i + 1] < '1' || word[i + 1] > '8') return 0;
  unsigned code = (unsigned)((word[0] - 'a') + (word[1] - '1') * 8 + ((word[2] - 'a') + (word[3] - '1') * 8) * 64);
  if (length == 5) {
    const char *letters = "nbrq";
    const int types[4] = {3, 5, 6, 7};
    int promo = 0;
    for (int i = 0; i < 4; ++i)
      if (word[4] == letters[i]) promo = types[i];
    if (promo == 0) return 0;
    code |= (unsigned)promo << 12;
  }
  static unsigned legal[1024];
  int n = ReferenceMoves(legal);
  for (int i = 0; i < n; ++i)
    if (legal[i] == code) return code;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  StartEngine(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ResetEngine();
  std::vector<Board> before_move;
  bool first = true;
  ForEachLine(data, size, [&](const char *line) {
    if (first) {
      first = false;
      SetFen(line);
    } else if (line[0] == '<') {
      bool expected = game_line.index > 0;
      if (TakeBack() != expected) Fail("take-back with game_line.index %d", game_line.index);
      if (expected) {
        game_state = IN_PROGRESS;
        CheckSame(before_move.back(), "take-back");
        before_move.pop_back();
      }
    } else {
      Move m = TextToMove(line);
      unsigned code = ReferenceCode(line);
      if ((m & 0xFFFF) != code) Fail("TextToMove read \"%.8s\" as %x, the reference as %x", line, m, code);
      if (m != 0 && game_state == IN_PROGRESS) {
        before_move.push_back(pos);
        game_state = MakeGameMove(m);
      }
    }
    CheckGamePosition();
    return true;
  });
  return 0;
}
