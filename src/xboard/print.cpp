#include "xboard/print.h"

#include <cstdio>
#include "board/board.h"
#include "driver/game.h"
#include "driver/mate.h"
#include "driver/movetext.h"
#include "driver/output.h"
#include "driver/startup.h"

namespace {

const char FRAME_LINE[] = "  +---+---+---+---+---+---+---+---+";
const char FILE_LINE[] = "    a   b   c   d   e   f   g   h";
const char WHITE_LETTERS[] = " PKN BRQ";
const char BLACK_LETTERS[] = " pkn brq";
// xboard's score of a mate on the board: a mate n plies away shows as
// this less n, with the sign of the side it favours.
const int SHOWN_MATE = 32767;

}  // namespace

void PrintThinking(const ThinkingLine &line) {
  int t = (line.elapsed_ms + 5) / 10;
  int shown = line.score;
  if (IsMateScore(line.score)) shown = (line.score > 0 ? 1 : -1) * (SHOWN_MATE - MatePlies(line.score));
  const char *mark = line.fail > 0 ? "!" : line.fail < 0 ? "?" : "";
  // The longest line, 64 moves of 6 characters and the figures, fits.
  char text[512];
  int length = std::snprintf(text, sizeof text, "%d %d %ld %llu %s%s", line.depth, shown, (long)t,
                             line.nodes, MoveToText(line.pv[0]).text, mark);
  AppendPv(text, length, sizeof text, line, 1);
  PrintLine("%s", text);
}

void SendFeatures() {
  PrintLine("feature done=0");
  // A string value is quoted: xboard rejects an unquoted one.
  PrintLine("feature ping=0 setboard=1 time=1 variants=\"normal,nocastle\"");
  PrintLine("feature sigint=0 sigterm=0 colors=0 analyze=1");
  PrintLine("feature myname=\"%s\"", ENGINE_NAME);
  PrintLine("feature done=1");
}

void ShowBoard() {
  std::printf("\n%s\n", FRAME_LINE);
  for (int rank = 7; rank >= 0; --rank) {
    std::printf("%d |", rank + 1);
    for (int file = 0; file < 8; ++file) {
      int code = pos.board[rank * 8 + file];
      if (code == 0)
        std::fputs("   ", stdout);
      else if (ColourOf(code) == BLACK)
        std::printf("<%c>", BLACK_LETTERS[TypeOf(code)]);
      else
        std::printf("[%c]", WHITE_LETTERS[code]);
      std::fputc('|', stdout);
    }
    std::printf("\n%s\n", FRAME_LINE);
  }
  std::printf("%s\n", FILE_LINE);
  // A reader on a pipe sees the diagram now, not with the next reply.
  std::fflush(stdout);
}

void PrintResult() {
  switch (game_state) {
    case BLACK_MATED: PrintLine("1-0 {Checkmate}"); break;
    case WHITE_MATED: PrintLine("0-1 {Checkmate}"); break;
    case BLACK_RESIGNS: PrintLine("1-0 {Black resigns}"); break;
    case WHITE_RESIGNS: PrintLine("0-1 {White resigns}"); break;
    case STALEMATE: PrintLine("1/2-1/2 {Stalemate}"); break;
    case REPETITION: PrintLine("1/2-1/2 {3 repetitions}"); break;
    case FIFTY_MOVES: PrintLine("1/2-1/2 {50 move rule}"); break;
    case NO_MATERIAL: PrintLine("1/2-1/2 {Insufficient force}"); break;
  }
}
