#include "driver/output.h"

#include <cstdarg>
#include <cstdio>
#include "board/board.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "search/score.h"

namespace {

const char FRAME_LINE[] = "  +---+---+---+---+---+---+---+---+";
const char FILE_LINE[] = "    a   b   c   d   e   f   g   h";
const char WHITE_LETTERS[] = " PKN BRQ";
const char BLACK_LETTERS[] = " pkn brq";
const int MATE_SHOWN_SHIFT = 1767;

}  // namespace

void PrintLine(const char *format, ...) {
  // Longer messages are cut at the buffer, never written past it.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fputs(buffer, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int AppendPv(char *text, int length, int room, const ThinkingLine &line, int first) {
  for (int j = first; j < line.pv_length && length < room; ++j)
    length += std::snprintf(text + length, room - length, " %s", MoveToText(line.pv[j]));
  return length;
}

void PrintThinking(const ThinkingLine &line) {
  int t = (line.elapsed_ms + 5) / 10;
  int shown = line.score > MATE_BOUND ? line.score + MATE_SHOWN_SHIFT
            : line.score < -MATE_BOUND ? line.score - MATE_SHOWN_SHIFT : line.score;
  const char *mark = line.fail > 0 ? "!" : line.fail < 0 ? "?" : "";
  // The longest line, 64 moves of 6 characters and the figures, fits.
  char text[512];
  int length = std::snprintf(text, sizeof text, "%d %d %ld %llu %s%s", line.depth, shown, (long)t,
                             line.nodes, MoveToText(line.pv[0]), mark);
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
