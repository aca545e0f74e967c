#include "driver/startup.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "board/tables.h"
#include "driver/fen.h"
#include "driver/output.h"
#include "driver/settings.h"
#include "driver/style.h"
#include "search/hash.h"
#include "search/init.h"

bool book_on = false;
int hash_request = DEFAULT_HASH_MB;
const char ENGINE_NAME[] = "Velmor v1.3 QT";
const char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int HashRequest(int argc, char **argv) {
  if (argc < 2) return DEFAULT_HASH_MB;
  // Read as ParseInt reads (blanks, a minus, the leading digits), but a
  // number of any length is bounded, never wrapped into range.
  const char *text = argv[1];
  while (std::isspace((unsigned char)*text)) ++text;
  if (*text == '-') return MIN_HASH_MB;
  long long megabytes = 0;
  while (*text >= '0' && *text <= '9' && megabytes <= MAX_HASH_MB)
    megabytes = megabytes * 10 + (*text++ - '0');
  if (megabytes <= MIN_HASH_MB) return MIN_HASH_MB;
  return megabytes > MAX_HASH_MB ? MAX_HASH_MB : (int)megabytes;
}

bool BookRequested(int argc, char **argv) {
  // Only the last argument decides.
  return argc >= 2 && std::strcmp(argv[argc - 1], "-book") == 0;
}

void StartUp(int argc, char **argv) {
  // Output to a GUI that has gone fails rather than killing the run by a
  // signal: a search then notices it and the run ends with status 1, as at
  // the end of its input.
  std::signal(SIGPIPE, SIG_IGN);
  argc = TakeStyleArguments(argc, argv);
  // Keys drawn from the time in seconds differ from run to run; the book's
  // draws continue the same sequence.
  hash_request = HashRequest(argc, argv);
  int megabytes = InitEngine(hash_request, (unsigned)std::time(nullptr));
  book_on = BookRequested(argc, argv);
  ResetSettings();

  PrintLine("\n%s by Harnek [01/27/05]", ENGINE_NAME);
  PrintLine("v1.3 additions by Tollin   [07/07/10]");
  PrintLine(book_on ? "internal book is on" : "internal book is off");
  // The features wait for protover: a GUI reads done=1 as the end of its
  // start-up, and before protover it allows only done=0.
  PrintLine("%d mb hash\n", megabytes);

  SetFen(START_FEN);
}

void Shutdown(int code) {
  FreeTables();
  FreeHash();
  std::exit(code);
}

int ParseInt(const char *text) {
  while (std::isspace((unsigned char)*text)) ++text;
  bool negative = *text == '-';
  if (negative) ++text;
  // Wraps like the 64-bit accumulator it is; only the low 32 bits count.
  unsigned long long value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10 + (unsigned long long)(*text++ - '0');
  if (negative) value = 0 - value;
  return (int)(unsigned int)value;
}
