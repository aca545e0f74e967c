/*
 * Turns FEN text into the global position and, for a new game, resets the state around it. The
 * placement is read first, because castling rights are checked against the men on the board; side
 * and the lenient fields follow, and SetUpPosition has the last word. SetFen adds the demand for a
 * legal move and falls back to the start position on any error.
 */
#include "driver/fen.h"

#include <cctype>
#include <cstring>
#include "board/board.h"
#include "board/setup.h"
#include "driver/game.h"
#include "driver/number.h"
#include "driver/startup.h"
#include "search/hash.h"
#include "search/tables.h"

char fen_error[40];

namespace {

// Returns 0 for any other character, which ReadPlacement reports as an invalid piece.
int PieceCode(char letter) {
  switch (letter) {
    case 'P': return WP;
    case 'K': return WK;
    case 'N': return WN;
    case 'B': return WB;
    case 'R': return WR;
    case 'Q': return WQ;
    case 'p': return BP;
    case 'k': return BK;
    case 'n': return BN;
    case 'b': return BB;
    case 'r': return BR;
    case 'q': return BQ;
  }
  return 0;
}

const char *SkipSpace(const char *p) {
  while (std::isspace((unsigned char)*p)) ++p;
  return p;
}

// Reads the piece placement into board; the message on failure, else null.
const char *ReadPlacement(const char *&p) {
  int rank = 7, file = 0;
  for (;; ++p) {
    char c = *p;
    if (c == '\0' || c == '\n') return "incomplete fen";
    // Leaves p on the space for the caller. Squares not mentioned stay empty, as SetUpFen cleared
    // the board.
    if (c == ' ') return nullptr;
    if (c == '/') {
      --rank;
      file = 0;
    } else if (c >= '0' && c <= '8') {
      // file may pass 7 here; that is refused only if a man follows on the same rank.
      file += c - '0';
    } else if (rank < 0 || file > 7) {
      return "bad rank/file in fen";
    } else if (int code = PieceCode(c)) {
      pos.board[rank * 8 + file++] = code;
    } else {
      return "invalid piece in fen";
    }
  }
}

// A right counts only with king and rook on their home squares, whatever the text claims.
int RightsFor(char letter) {
  switch (letter) {
    case 'K': return pos.board[E1] == WK && pos.board[H1] == WR ? CASTLE_WK : 0;
    case 'Q': return pos.board[E1] == WK && pos.board[A1] == WR ? CASTLE_WQ : 0;
    case 'k': return pos.board[E8] == BK && pos.board[H8] == BR ? CASTLE_BK : 0;
    case 'q': return pos.board[E8] == BK && pos.board[A8] == BR ? CASTLE_BQ : 0;
  }
  return 0;
}

// The castling, en passant and fifty-move fields, read leniently: where a
// field is missing or malformed, the rest is left at its default.
void ReadStateFields(const char *p) {
  p = SkipSpace(p);
  if (*p == '-') {
    ++p;
  } else {
    for (;; ++p) {
      if (*p == ' ') break;
      // Any other character takes this path too, replacing the rights read so far and leaving en
      // passant and the fifty-move count at 0.
      if (*p != 'K' && *p != 'Q' && *p != 'k' && *p != 'q') {
        // The field ends the text: every right the placement allows.
        pos.castle[0] = RightsFor('K') | RightsFor('Q') | RightsFor('k') | RightsFor('q');
        return;
      }
      pos.castle[0] |= RightsFor(*p);
    }
  }

  p = SkipSpace(p);
  if (*p == '-') {
    ++p;
  } else {
    if (p[0] < 'a' || p[0] > 'h' || p[1] < '1' || p[1] > '8') return;
    // For e3 this gives 2 * 8 + 4 = 20.
    int e = (p[1] - '1') * 8 + (p[0] - 'a');
    if (EnPassantPossible(e)) pos.ep[0] = e;
    p += 2;
  }

  p = SkipSpace(p);
  if (!std::isdigit((unsigned char)*p)) return;
  Decimal count = ReadDecimal(p, false, FIFTY_LIMIT);
  // A count at the limit or above is dropped, since GameStatus would call the game drawn at once.
  if (count.bounded < FIFTY_LIMIT) pos.fifty[0] = (int)count.bounded;
}

}  // namespace

const char *SetUpFen(const char *fen) {
  std::memset(pos.board, 0, sizeof pos.board);
  const char *p = fen;
  if (const char *error = ReadPlacement(p)) return error;

  p = SkipSpace(p);
  if (*p == 'w' || *p == 'W')
    pos.side = WHITE;
  else if (*p == 'b' || *p == 'B')
    pos.side = BLACK;
  else
    return "bad color in fen";
  // Cleared beforehand because ReadStateFields adds rights with |= and may return early.
  pos.castle[0] = pos.ep[0] = pos.fifty[0] = 0;
  ReadStateFields(p + 1);

  return SetUpPosition();
}

bool SetFen(const char *fen) {
  const char *error = SetUpFen(fen);
  if (error == nullptr && root_list.count == 0) error = "game over - no moves";
  if (error == nullptr) {
    game_state = IN_PROGRESS;
    ClearTables();
    return true;
  }
  // Copied before the start position is set up: the message may be
  // fen_error's own text.
  char message[sizeof fen_error];
  std::strcpy(message, error);
  // This nested call must succeed, or the recursion would not end: START_FEN has to be valid and
  // have a legal move.
  SetFen(START_FEN);
  std::strcpy(fen_error, message);
  return false;
}
