/*
 * Writes whole lines to standard output and builds the move list of a thinking line in the
 * caller's buffer.
 */
#include "driver/output.h"

#include <cstdarg>
#include <cstdio>
#include "driver/movetext.h"

void PrintLine(const char *format, ...) {
  // Longer messages are cut at the buffer, never written past it.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fputs(buffer, stdout);
  std::fputc('\n', stdout);
  // Output to a pipe is normally held back in a buffer; a GUI would wait for the line.
  std::fflush(stdout);
}

int AppendPv(char *text, int length, int room, const ThinkingLine &line, int first) {
  // snprintf returns the length it wanted, so a cut move takes length to room or beyond and ends
  // the loop.
  for (int j = first; j < line.pv_length && length < room; ++j)
    length += std::snprintf(text + length, room - length, " %s", MoveToText(line.pv[j]).text);
  return length;
}
