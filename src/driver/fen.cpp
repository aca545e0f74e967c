#include "driver/fen.h"

#include <cctype>
#include <cstring>
#include "board/attack.h"
#include "board/board.h"
#include "board/keys.h"
#include "board/move.h"
#include "board/tables.h"
#include "driver/game.h"
#include "driver/startup.h"
#include "search/hash.h"

char fen_error[40];

namespace {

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
    if (c == ' ') return nullptr;
    if (c == '/') {
      --rank;
      file = 0;
    } else if (c >= '0' && c <= '8') {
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

int RightsFor(char letter) {
  switch (letter) {
    case 'K': return pos.board[E1] == WK && pos.board[H1] == WR ? CASTLE_WK : 0;
    case 'Q': return pos.board[E1] == WK && pos.board[A1] == WR ? CASTLE_WQ : 0;
    case 'k': return pos.board[E8] == BK && pos.board[H8] == BR ? CASTLE_BK : 0;
    case 'q': return pos.board[E8] == BK && pos.board[A8] == BR ? CASTLE_BQ : 0;
  }
  return 0;
}

// Whether a pawn of the side to move could take en passant onto the empty
// square e, behind the pawn that has just stepped past it.
bool EnPassantPossible(int e) {
  if (pos.board[e] != 0) return false;
  int rank = e >> 3, file = e & 7;
  int stepped = pos.side == WHITE ? e - 8 : e + 8;
  int enemy = pos.side == WHITE ? BP : WP, own = pos.side == WHITE ? WP : BP;
  if (rank != (pos.side == WHITE ? 5 : 2) || pos.board[stepped] != enemy) return false;
  return (file > 0 && pos.board[stepped - 1] == own) || (file < 7 && pos.board[stepped + 1] == own);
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
    int e = (p[1] - '1') * 8 + (p[0] - 'a');
    if (EnPassantPossible(e)) pos.ep[0] = e;
    p += 2;
  }

  p = SkipSpace(p);
  if (!std::isdigit((unsigned char)*p)) return;
  int count = 0;
  for (; std::isdigit((unsigned char)*p); ++p)
    if (count < FIFTY_LIMIT) count = count * 10 + (*p - '0');
  if (count < FIFTY_LIMIT) pos.fifty[0] = count;
}

// Every derived form of the board state, from board alone.
void RebuildBoardState() {
  std::memset(pos.bbd, 0, sizeof pos.bbd);
  std::memset(pos.pcount, 0, sizeof pos.pcount);
  pos.rot90 = pos.rot_a1h8 = pos.rot_a8h1 = 0;
  pos.hashkey = 0;
  for (int sq = 0; sq < 64; ++sq) {
    int code = pos.board[sq];
    if (code == 0) continue;
    pos.board[sq] = 0;
    AddPiece(code, sq);
    if (code == WK) pos.wking = sq;
    if (code == BK) pos.bking = sq;
  }
  pos.hashkey ^= castle_ep_keys[pos.castle[0]] ^ castle_ep_keys[pos.ep[0]];
  // AddPiece counted the kings among the pieces.
  pos.pcount[WHITE + PIECES] -= 1;
  pos.pcount[BLACK + PIECES] -= 1;
  if (pos.side == BLACK) pos.hashkey ^= side_key;
}

// Whether the double step cannot have been played: the stepped pawn stands
// between the king of the side to move and an enemy slider on a rank or
// diagonal, so before the step that king stood in check with the other
// side to move. On a file the pawn shielded the king before its step as
// well: that position is legal.
bool EnPassantShieldsKing() {
  int king = pos.side == WHITE ? pos.wking : pos.bking;
  int stepped = pos.side == WHITE ? pos.ep[0] - 8 : pos.ep[0] + 8;
  int dir = line_dir[king][stepped];
  if (dir < 0) dir = -dir;
  if (dir == 0 || dir == 8 || (between[king][stepped] & (pos.bbd[WHITE] | pos.bbd[BLACK]))) return false;
  int enemy = pos.side ^ BLACK;
  u64 reach, sliders;
  switch (dir) {
    case 1: reach = RankAttacks(stepped); sliders = pos.bbd[STRAIGHT_SLIDERS]; break;
    case 7: reach = A8H1Attacks(stepped); sliders = pos.bbd[DIAGONAL_SLIDERS]; break;
    default: reach = A1H8Attacks(stepped); sliders = pos.bbd[DIAGONAL_SLIDERS]; break;
  }
  return (reach & sliders & pos.bbd[enemy]) != 0;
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
  pos.castle[0] = pos.ep[0] = pos.fifty[0] = 0;
  ReadStateFields(p + 1);

  if (!ValidateFen()) return fen_error;
  RebuildBoardState();
  if (pos.side == WHITE ? Attacked(pos.bking, WHITE) : Attacked(pos.wking, BLACK)) return "side not moving is in check";
  if (pos.ep[0] && EnPassantShieldsKing()) return "ep square gives illegal position";

  game_line.index = 0;
  game_line.records[0] = GameRecord{pos.hashkey, pos.ep[0], pos.fifty[0], pos.castle[0], 0};
  GenerateRootMoves();
  SLOW_CHECK(BoardIsOk(0));
  return nullptr;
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
  SetFen(START_FEN);
  std::strcpy(fen_error, message);
  return false;
}

bool ValidateFen() {
  int count[16] = {0};
  for (int sq = 0; sq < 64; ++sq) {
    int code = pos.board[sq];
    if (TypeOf(code) == PAWN && (sq < 8 || sq >= 56)) {
      std::strcpy(fen_error, "no pawns on first or last rank");
      return false;
    }
    ++count[code];
  }
  if (count[WK] != 1 || count[BK] != 1) {
    std::strcpy(fen_error, "each side must have exactly one king");
    return false;
  }
  for (int s = WHITE; s <= BLACK; s += BLACK) {
    int extra = count[s + WP];
    if (count[s + WN] > 2) extra += count[s + WN] - 2;
    if (count[s + WB] > 2) extra += count[s + WB] - 2;
    if (count[s + WR] > 2) extra += count[s + WR] - 2;
    if (count[s + WQ] > 1) extra += count[s + WQ] - 1;
    if (extra > 8) {
      std::strcpy(fen_error, "maximum 8 pawns plus promoted pieces");
      return false;
    }
  }
  return true;
}
