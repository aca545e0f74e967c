/*
 * Cuts a UCI line into words at white space, and compares words and reads numbers for option
 * handling.
 */
#include "uci/words.h"

#include <cctype>
#include <strings.h>
#include "driver/number.h"

namespace {

const long long NUMBER_BOUND = 1LL << 62;

}  // namespace

std::vector<std::string> SplitWords(const char *line) {
  std::vector<std::string> words;
  for (const char *p = line;;) {
    while (std::isspace((unsigned char)*p)) ++p;
    // Tested after the blanks are skipped, so trailing blanks add no empty word.
    if (*p == '\0') return words;
    const char *start = p;
    while (*p != '\0' && !std::isspace((unsigned char)*p)) ++p;
    words.emplace_back(start, p);
  }
}

bool SameWord(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

bool ReadNumber(const std::string &word, long long &value) {
  // The words hold no blanks: the number is the whole word.
  Decimal d = ReadDecimal(word.c_str(), true, NUMBER_BOUND);
  // No digits or leftover text, as in 12x, fails and leaves value untouched.
  if (d.digits == 0 || d.end != word.c_str() + word.size()) return false;
  value = d.negative ? -(long long)d.bounded : (long long)d.bounded;
  return true;
}
