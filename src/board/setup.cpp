#include "board/setup.h"

#include <cstring>
#include "board/attack.h"
#include "board/board.h"
#include "board/game_line.h"
#include "board/keys.h"
#include "board/move.h"
#include "board/root.h"
#include "board/tables.h"

bool EnPassantPossible(int e) {
  if (pos.board[e] != 0) return false;
  int rank = e >> 3, file = e & 7;
  int stepped = pos.side == WHITE ? e - 8 : e + 8;
  int enemy = pos.side == WHITE ? BP : WP, own = pos.side == WHITE ? WP : BP;
  if (rank != (pos.side == WHITE ? 5 : 2) || pos.board[stepped] != enemy) return false;
  return (file > 0 && pos.board[stepped - 1] == own) || (file < 7 && pos.board[stepped + 1] == own);
}

int PawnOnEndRank() {
  for (int sq = 0; sq < 64; ++sq)
    if (TypeOf(pos.board[sq]) == PAWN && (sq < 8 || sq >= 56)) return sq;
  return -1;
}

namespace {

// What the placement alone breaks, before any other form is built.
const char *PlacementFault() {
  if (PawnOnEndRank() >= 0) return "no pawns on first or last rank";
  int count[16] = {0};
  for (int sq = 0; sq < 64; ++sq) ++count[pos.board[sq]];
  if (count[WK] != 1 || count[BK] != 1) return "each side must have exactly one king";
  for (int s = WHITE; s <= BLACK; s += BLACK) {
    int extra = count[s + WP];
    if (count[s + WN] > 2) extra += count[s + WN] - 2;
    if (count[s + WB] > 2) extra += count[s + WB] - 2;
    if (count[s + WR] > 2) extra += count[s + WR] - 2;
    if (count[s + WQ] > 1) extra += count[s + WQ] - 1;
    if (extra > 8) return "maximum 8 pawns plus promoted pieces";
  }
  return nullptr;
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

const char *SetUpPosition() {
  if (const char *fault = PlacementFault()) return fault;
  RebuildBoardState();
  if (pos.side == WHITE ? Attacked(pos.bking, WHITE) : Attacked(pos.wking, BLACK)) return "side not moving is in check";
  if (pos.ep[0] && EnPassantShieldsKing()) return "ep square gives illegal position";
  StartGameLine();
  GenerateRootMoves();
  SLOW_CHECK(BoardIsOk(0));
  return nullptr;
}
