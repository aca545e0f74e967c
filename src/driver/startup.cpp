#include "driver/startup.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "board/tables.h"
#include "driver/fen.h"
#include "driver/number.h"
#include "driver/output.h"
#include "driver/style.h"
#include "search/hash.h"
#include "search/init.h"
#include "search/threads.h"

EngineOptions engine_options;
const char ENGINE_NAME[] = "Velmor v1.3 QT";
const char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int HashRequest(int argc, char **argv) {
  if (argc < 2) return DEFAULT_HASH_MB;
  // Read as ParseInt reads (blanks, a minus, the leading digits), but a
  // number of any length is bounded, never wrapped into range.
  Decimal d = ReadDecimal(argv[1], false, MAX_HASH_MB + 1);
  if (d.negative || d.bounded <= MIN_HASH_MB) return MIN_HASH_MB;
  return d.bounded > MAX_HASH_MB ? MAX_HASH_MB : (int)d.bounded;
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
  engine_options.threads_request = TakeThreadsArgument(argc, argv);
  engine_options.hash_request = HashRequest(argc, argv);
  int megabytes = InitEngine(engine_options.hash_request, (unsigned)std::time(nullptr));
  engine_options.book_on = BookRequested(argc, argv);
  SetSearchThreads(engine_options.threads_request);

  PrintLine("\n%s by Harnek [01/27/05]", ENGINE_NAME);
  PrintLine("v1.3 additions by Tollin   [07/07/10]");
  PrintLine(engine_options.book_on ? "internal book is on" : "internal book is off");
  // The features wait for protover: a GUI reads done=1 as the end of its
  // start-up, and before protover it allows only done=0.
  PrintLine("%d mb hash\n", megabytes);

  SetFen(START_FEN);
}

void Shutdown(int code) {
  // The helpers may be searching: they stop before their table goes.
  EndSearchThreads();
  FreeTables();
  FreeHash();
  std::exit(code);
}

int ThreadsWithin(int count) { return count < 1 ? 1 : count > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : count; }

int TakeThreadsArgument(int &argc, char **argv) {
  int count = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") != 0) continue;
    int taken = i + 1 < argc ? 2 : 1;
    if (taken == 2) count = ThreadsWithin(ParseInt(argv[i + 1]));
    for (int j = i; j + taken <= argc; ++j) argv[j] = argv[j + taken];
    argc -= taken;
    --i;
  }
  return count;
}
