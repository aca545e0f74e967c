// Program start-up and shut-down.
#ifndef VELMOR_DRIVER_STARTUP_H
#define VELMOR_DRIVER_STARTUP_H

const int DEFAULT_HASH_MB = 16;
const int MIN_HASH_MB = 4;
// The table sizing counts bytes in 32 bits: 2048 MB is the largest table
// it can make, and larger requests would overflow it.
const int MAX_HASH_MB = 2048;

// What the command line asked for, as both front ends read it; each may
// turn the book off or on since.
struct EngineOptions {
  bool book_on = false;
  int hash_request = DEFAULT_HASH_MB;  // in megabytes, as bounded
  int threads_request = 1;             // search threads, as bounded
};
extern EngineOptions engine_options;
extern const char ENGINE_NAME[];  // "Velmor v1.3 QT"
extern const char START_FEN[];

// Start-up: tables, keys, hash, book switch, banner, start position.
void StartUp(int argc, char **argv);
[[noreturn]] void Shutdown(int code);
// The hash size asked for by the command line, in megabytes (4 to 2048),
// and whether the book switch is on: the first argument is the size, the
// last decides the book.
int HashRequest(int argc, char **argv);
bool BookRequested(int argc, char **argv);
// A thread count as given, brought within 1 to MAX_SEARCH_THREADS.
int ThreadsWithin(int count);
// Takes `--threads N` out of the arguments, wherever it stands; returns
// the count, bounded, or 1 without it.
int TakeThreadsArgument(int &argc, char **argv);

#endif
