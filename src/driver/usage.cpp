/*
 * Answers the arguments that only ask for information, printing to standard output. It neither
 * exits nor starts the engine: the caller acts on the result.
 */
#include "driver/usage.h"

#include <cstdio>
#include <cstring>
#include "driver/startup.h"

namespace {

// The hash sizes are typed out here, so a change to DEFAULT_HASH_MB, MIN_HASH_MB or MAX_HASH_MB
// needs the same change in this text. The 4 MB for `velmor -book` comes from HashRequest, which
// reads the first argument as a number, takes the leading minus as negative and returns the
// minimum.
const char USAGE[] =
    "Usage: velmor [--style exact|strong] [HASH_MB] [-book] [--threads N]\n"
    "       velmor --help | -h | --version\n"
    "\n"
    "A chess engine for xboard, UCI and other interfaces speaking either\n"
    "protocol: it reads commands and moves on standard input (type `help` for\n"
    "the commands, or `uci` first for UCI) and writes its moves on standard\n"
    "output.\n"
    "\n"
    "  --style S  wherever it stands, and taken out before the rest are read:\n"
    "             the search style, exact (the default: the full-width search\n"
    "             as it always was) or strong (selective, and far stronger).\n"
    "             UCI's Style option chooses it too.\n"
    "  HASH_MB    the first argument, always: the transposition table's size in\n"
    "             megabytes (default 16; the largest power of two not above it,\n"
    "             4 to 2048). `velmor -book` alone therefore gets 4 MB: write\n"
    "             `velmor 16 -book`.\n"
    "  -book      as the last argument: play known openings from the built-in\n"
    "             book.\n"
    "  --threads N\n"
    "             anywhere: search on N threads (1 to 256, default 1). The\n"
    "             other arguments are read as if it were not there.\n"
    "  -h, --help print this text and exit.\n"
    "  --version  print the program's name and version and exit.\n"
    "\n"
    "The manual: man 6 velmor (doc/velmor.6 in the source tree).\n";

}  // namespace

bool AnswerInfoArgument(const char *argument) {
  // Whole words only, in this letter case: -H or --helpme returns false and prints nothing.
  if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
    std::fputs(USAGE, stdout);
    return true;
  }
  if (std::strcmp(argument, "--version") == 0) {
    // The same string as the start-up banner uses, so the two cannot differ.
    std::printf("%s\n", ENGINE_NAME);
    return true;
  }
  return false;
}
