/*
 * Holds the engine's move generation and game bookkeeping to a slow second opinion worked out from
 * the mailbox alone. PseudoMoves lists candidates, ReferenceMoves plays each on a copied board and
 * drops those that leave the king attacked, and CompareLists sets the result against the engine's
 * list. The checks read the thread's `pos` and the global game state, so StartEngine and then
 * ResetEngine must run first. CheckGamePosition tests the board's form before anything relies on
 * it, and every failure ends in Fail, which aborts.
 */
#include "check.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "board/check.h"
#include "board/gen.h"
#include "board/keys.h"
#include "board/tables.h"
#include "xboard/commands.h"
#include "xboard/engine_move.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "xboard/settings.h"
#include "driver/startup.h"
#include "search/hash.h"
#include "search/init.h"
#include "search/threads.h"

namespace {

// Steps are {rank, file} pairs, not square offsets, so OnBoard can reject a step that would wrap
// from the h-file to the a-file.
const int KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
const int KING_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
const int ROOK_RAYS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const int BISHOP_RAYS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool OnBoard(int r, int f) { return r >= 0 && r < 8 && f >= 0 && f < 8; }

// Whether a man of side `by` attacks sq on the mailbox b.
bool MailboxAttacked(const int *b, int sq, int by) {
  int r = sq >> 3, f = sq & 7;
  // Looks backwards from the target: a white pawn attacks up the board, so it must stand one rank
  // below sq, a black one a rank above.
  int pawn_rank = by == WHITE ? r - 1 : r + 1;
  for (int df : {-1, 1})
    if (OnBoard(pawn_rank, f + df) && b[pawn_rank * 8 + f + df] == by + WP) return true;
  for (auto &s : KNIGHT_STEPS)
    if (OnBoard(r + s[0], f + s[1]) && b[(r + s[0]) * 8 + f + s[1]] == by + WN) return true;
  for (auto &s : KING_STEPS)
    if (OnBoard(r + s[0], f + s[1]) && b[(r + s[0]) * 8 + f + s[1]] == by + WK) return true;
  for (int pass = 0; pass < 2; ++pass) {
    auto &rays = pass ? BISHOP_RAYS : ROOK_RAYS;
    int slider = pass ? WB : WR;
    for (auto &d : rays) {
      for (int rr = r + d[0], ff = f + d[1]; OnBoard(rr, ff); rr += d[0], ff += d[1]) {
        int c = b[rr * 8 + ff];
        // An empty square lets the ray run on; the first man met decides it, either as a matching
        // slider or as a blocker.
        if (c == 0) continue;
        if (c == by + slider || c == by + WQ) return true;
        break;
      }
    }
  }
  return false;
}

// The -1 for a missing king is no square to index with; CheckGamePosition runs the board check,
// which demands one king a side, before it uses the result.
int KingSquare(const int *b, int colour) {
  for (int s = 0; s < 64; ++s)
    if (b[s] == colour + WK) return s;
  return -1;
}

// promo is a colourless type (WQ, WR, WB or WN), 0 for no promotion; ReferenceMoves adds the side
// when it places the man.
struct Pseudo {
  int from, to, promo;
  bool en_passant, castling;
};

// The pseudo-legal moves of the side to move on the mailbox.
int PseudoMoves(Pseudo *out, int ply) {
  // Colours are 0 and 8, so the XOR with BLACK gives the other side. `ply` only selects the castle
  // and ep slots; the men come from the current board.
  int n = 0, us = pos.side, them = pos.side ^ BLACK;
  auto add = [&](int from, int to, int promo = 0, bool ep_capture = false, bool castling = false) {
    out[n++] = Pseudo{from, to, promo, ep_capture, castling};
  };
  for (int s = 0; s < 64; ++s) {
    int c = pos.board[s];
    if (c == 0 || (c & 8) != us) continue;
    int r = s >> 3, f = s & 7, type = c & 7;
    if (type == WP) {
      int dir = us == WHITE ? 1 : -1, last = us == WHITE ? 7 : 0, start = us == WHITE ? 1 : 6;
      auto add_pawn = [&](int to) {
        if ((to >> 3) == last)
          for (int p : {WQ, WR, WB, WN}) add(s, to, p);
        else
          add(s, to);
      };
      // For a white pawn on e2 (12), r is 1 and f is 4, so ahead is 20 and twice is 28. The double
      // step is tried only once the single step is known to be free.
      int ahead = (r + dir) * 8 + f;
      if (OnBoard(r + dir, f) && pos.board[ahead] == 0) {
        add_pawn(ahead);
        int twice = (r + 2 * dir) * 8 + f;
        if (r == start && pos.board[twice] == 0) add(s, twice);
      }
      for (int df : {-1, 1}) {
        if (!OnBoard(r + dir, f + df)) continue;
        int to = (r + dir) * 8 + f + df;
        if (pos.board[to] != 0 && (pos.board[to] & 8) == them)
          add_pawn(to);
        else if (pos.ep[ply] != 0 && to == pos.ep[ply] && pos.board[to] == 0)
          add(s, to, 0, true);
      }
    } else if (type == WN || type == WK) {
      for (auto &st : type == WN ? KNIGHT_STEPS : KING_STEPS) {
        int rr = r + st[0], ff = f + st[1];
        if (!OnBoard(rr, ff)) continue;
        int t = pos.board[rr * 8 + ff];
        if (t == 0 || (t & 8) == them) add(s, rr * 8 + ff);
      }
    } else {
      // Pass 0 walks the straight rays and pass 1 the diagonals; a bishop skips the first, a rook
      // the second, and a queen takes both.
      for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 && type == WB) continue;
        if (pass == 1 && type == WR) continue;
        for (auto &d : pass ? BISHOP_RAYS : ROOK_RAYS) {
          for (int rr = r + d[0], ff = f + d[1]; OnBoard(rr, ff); rr += d[0], ff += d[1]) {
            int t = pos.board[rr * 8 + ff];
            if (t == 0 || (t & 8) == them) add(s, rr * 8 + ff);
            if (t != 0) break;
          }
        }
      }
    }
  }
  // Castling: rights, empty squares between, king not passing an attack.
  int home = us == WHITE ? E1 : E8, rights = pos.castle[ply];
  int short_right = us == WHITE ? CASTLE_WK : CASTLE_BK, long_right = us == WHITE ? CASTLE_WQ : CASTLE_BQ;
  // From E1 (4) the rooks are looked for on 7 and 0. The king's start, transit and target squares
  // must be unattacked, while home - 3 need only be empty, since just the rook crosses it.
  if (pos.board[home] == us + WK && !MailboxAttacked(pos.board, home, them)) {
    if ((rights & short_right) && pos.board[home + 3] == us + WR && pos.board[home + 1] == 0 &&
        pos.board[home + 2] == 0 && !MailboxAttacked(pos.board, home + 1, them) &&
        !MailboxAttacked(pos.board, home + 2, them))
      add(home, home + 2, 0, false, true);
    if ((rights & long_right) && pos.board[home - 4] == us + WR && pos.board[home - 1] == 0 &&
        pos.board[home - 2] == 0 && pos.board[home - 3] == 0 && !MailboxAttacked(pos.board, home - 1, them) &&
        !MailboxAttacked(pos.board, home - 2, them))
      add(home, home - 2, 0, false, true);
  }
  return n;
}

const char *const FEN_ERRORS[] = {
    "incomplete fen", "bad rank/file in fen", "invalid piece in fen", "bad color in fen",
    "no pawns on first or last rank", "each side must have exactly one king",
    "maximum 8 pawns plus promoted pieces", "side not moving is in check",
    "ep square gives illegal position", "game over - no moves"};

bool book_switch = false;

}  // namespace

// Writes to standard error because StartEngine has sent standard output away.
void Fail(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::fprintf(stderr, "check failed: ");
  std::vfprintf(stderr, format, args);
  std::fprintf(stderr, "\nboard:");
  // The s ^ 7 mirrors the files: s = 63 prints a8 (56) first and s = 56 prints h8, giving rank 8
  // on top with the a-file on the left.
  for (int s = 63; s >= 0; --s) std::fprintf(stderr, "%s%d", (s & 7) == 7 ? "\n  " : " ", pos.board[s ^ 7]);
  std::fprintf(stderr, "\nside %d castle %d ep %d fifty %d game_line.index %d\n", pos.side, pos.castle[0], pos.ep[0],
               pos.fifty[0], game_line.index);
  va_end(args);
  std::abort();
}

void StartEngine(bool book) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  // Fixed keys, so that a saved input replays the same way.
  InitEngine(4, FIXED_KEY_SEED);
  book_switch = book;
}

void ResetEngine() {
  // Each input meets the engine of a new process: a fresh start of the
  // position, the search (on one thread) and the table, and a fresh
  // interpreter.
  SetSearchThreads(1);
  InitEngine(4, FIXED_KEY_SEED);
  std::srand(1);
  ResetInterpreter();
  engine_options.book_on = book_switch;
  if (!SetFen(START_FEN)) Fail("the start position was refused");
}

void CheckBoardState(int ply) {
  std::string fault = BoardFault(ply);
  if (!fault.empty()) Fail("%s", fault.c_str());
}

int ReferenceMoves(unsigned *codes, int ply) {
  // Static storage, so a call overwrites the list of the one before; the codes that callers keep
  // are in their own array.
  static Pseudo pseudo[1024];
  int n = PseudoMoves(pseudo, ply), legal = 0;
  for (int i = 0; i < n; ++i) {
    const Pseudo &m = pseudo[i];
    // Moves are tried on a copy, which leaves `pos` untouched and keeps the engine's make and
    // unmake out of the reference.
    int b[64];
    std::memcpy(b, pos.board, sizeof b);
    int mover = b[m.from];
    b[m.from] = 0;
    b[m.to] = m.promo ? pos.side + m.promo : mover;
    // The captured pawn is beside the mover, not on the target: White taking onto d6 (43) clears
    // d5 (35).
    if (m.en_passant) b[pos.side == WHITE ? m.to - 8 : m.to + 8] = 0;
    if (m.castling) {
      bool short_side = m.to > m.from;
      // White's short castling, 4 to 6, brings the rook from 7 to 5; the long one, 4 to 2, brings
      // it from 0 to 3.
      int rook_from = short_side ? m.from + 3 : m.from - 4, rook_to = short_side ? m.from + 1 : m.from - 1;
      b[rook_to] = b[rook_from];
      b[rook_from] = 0;
    }
    // Testing the king after the move covers pins, king steps and en passant discoveries in one
    // rule. The code for e2e4 is 12 | 28 << 6 = 1804.
    if (!MailboxAttacked(b, KingSquare(b, pos.side), pos.side ^ BLACK))
      codes[legal++] = (unsigned)(m.from | m.to << 6 | m.promo << 12);
  }
  return legal;
}

// Checks the parts of a move word that the 16-bit comparison leaves out: mover, captured man and
// kind. It must run before the move is made, as it reads the mover from its starting square.
static void CheckMoveWord(Move m, int ply) {
  int from = MoveFrom(m), to = MoveTo(m), kind = MoveKind(m);
  if (MoveMover(m) != pos.board[from]) Fail("move %x: mover %d, board has %d", m, MoveMover(m), pos.board[from]);
  int captured = kind == EN_PASSANT ? (pos.side ^ BLACK) + WP : pos.board[to];
  if (MoveCaptured(m) != captured) Fail("move %x: captured %d, board has %d", m, MoveCaptured(m), captured);
  // A king shifts by two squares only when castling, for example 4 to 6, so the distance alone
  // tells what kind the word must carry.
  bool castling = (pos.board[from] & 7) == WK && (to - from == 2 || from - to == 2);
  if (castling != (kind == CASTLE_SHORT || kind == CASTLE_LONG)) Fail("move %x: castling kind %d", m, kind);
  if ((MovePromo(m) != 0) != (kind == PROMOTION)) Fail("move %x: promotion kind %d", m, kind);
  if (kind == EN_PASSANT && to != pos.ep[ply]) Fail("move %x: en passant onto %d, ep is %d", m, to, pos.ep[ply]);
}

// The engine's list against the reference's, as sorted 16-bit codes.
static void CompareLists(const s_move *list, int count, int ply, const char *what) {
  static unsigned mine[MAX_MOVES], reference[1024];
  // Comes before the loop because `mine` has room for MAX_MOVES codes only.
  if (count < 0 || count > MAX_MOVES) Fail("%s: %d moves", what, count);
  int n = ReferenceMoves(reference, ply);
  for (int i = 0; i < count; ++i) {
    mine[i] = list[i].move & 0xFFFF;
    CheckMoveWord(list[i].move, ply);
  }
  // The two generators list moves in different orders, so both are sorted. A move listed twice
  // still fails, through the count or the element comparison, though neither loop below prints it.
  std::sort(mine, mine + count);
  std::sort(reference, reference + n);
  if (n != count || !std::equal(mine, mine + count, reference)) {
    for (int i = 0; i < n; ++i)
      if (!std::binary_search(mine, mine + count, reference[i]))
        std::fprintf(stderr, "missing: %s\n", MoveToText(reference[i]).text);
    for (int i = 0; i < count; ++i)
      if (!std::binary_search(reference, reference + n, mine[i]))
        std::fprintf(stderr, "not legal: %s\n", MoveToText(mine[i]).text);
    Fail("%s: %d moves, the reference finds %d", what, count, n);
  }
}

void CheckGamePosition() {
  CheckBoardState(0);
  if (game_line.index < 0 || game_line.index >= GAME_RECORDS - 1) Fail("game_line.index %d", game_line.index);
  const GameRecord &r = game_line.records[game_line.index];
  // The record at the current index must mirror the live position, with the slots of ply 0, where
  // the game position is kept.
  if (r.key != pos.hashkey || r.ep != pos.ep[0] || r.fifty != pos.fifty[0] || r.castle != pos.castle[0])
    Fail("game record %d does not describe the position", game_line.index);
  CompareLists(root_list.moves, root_list.count, 0, "root_list.moves");
  bool in_check = MailboxAttacked(pos.board, KingSquare(pos.board, pos.side), pos.side ^ BLACK);
  switch (game_state) {
    case IN_PROGRESS:
      if (root_list.count == 0) Fail("game in progress without a legal move");
      break;
    case BLACK_MATED:
    case WHITE_MATED:
      // The mated side is the one to move, so BLACK_MATED must go with Black to move and
      // WHITE_MATED with White.
      if (root_list.count != 0 || !in_check || (game_state == BLACK_MATED) != (pos.side == BLACK))
        Fail("mate status %d with %d moves", game_state, root_list.count);
      break;
    case STALEMATE:
      if (root_list.count != 0 || in_check) Fail("stalemate status with %d moves", root_list.count);
      break;
    case FIFTY_MOVES:
      if (pos.fifty[0] < 100) Fail("fifty-move status at count %d", pos.fifty[0]);
      break;
  }
  // Without a legal move only mate, stalemate or STOPPED will do; a fifty-move status is refused
  // here even at count 100.
  if (root_list.count == 0 && game_state != BLACK_MATED && game_state != WHITE_MATED &&
      game_state != STALEMATE && game_state != STOPPED)
    Fail("no legal move, status %d", game_state);
  // The terminator is checked first, since the strcmp calls below rely on it.
  if (fen_error[sizeof fen_error - 1] != '\0') Fail("fen_error is not terminated");
  if (fen_error[0]) {
    bool known = false;
    for (const char *text : FEN_ERRORS) known = known || std::strcmp(fen_error, text) == 0;
    if (!known) Fail("fen_error \"%s\"", fen_error);
  }
}

// Walks root_list at ply 0, so each child's castle, ep and fifty values are read from slot 1. The
// children are checked as fully as the root: board form, rules and move list.
void CheckRootMoves() {
  Board before = pos;
  static s_move child[MAX_MOVES];
  for (int i = 0; i < root_list.count; ++i) {
    Move m = root_list.moves[i].move;
    if (TextToMove(MoveToText(m).text) != m) Fail("%s does not read back as its move", MoveToText(m).text);
    MakeMove(m, 0);
    CheckBoardState(1);
    // GenLegal returns the end of the list it wrote, so the difference is the number of moves.
    int count = (int)(GenLegal(child, 1) - child);
    CompareLists(child, count, 1, "the moves after a root move");
    UnmakeMove(m, 0);
    CheckSame(before, "make and unmake of a root move");
  }
}

void CheckSame(const Board &before, const char *after_what) {
  // A scratch slot of 1 compares slot 0 alone, since making a root move writes slot 1 and unmaking
  // leaves it there.
  std::string field = FirstDifference(before, pos, 1);
  if (!field.empty()) Fail("%s did not restore the position: %s differs", after_what, field.c_str());
}
