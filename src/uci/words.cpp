#include "uci/words.h"

#include <cctype>
#include <strings.h>

namespace {

const long long NUMBER_BOUND = 1LL << 62;

}  // namespace

std::vector<std::string> SplitWords(const char *line) {
  std::vector<std::string> words;
  for (const char *p = line;;) {
    while (std::isspace((unsigned char)*p)) ++p;
    if (*p == '\0') return words;
    const char *start = p;
    while (*p != '\0' && !std::isspace((unsigned char)*p)) ++p;
    words.emplace_back(start, p);
  }
}

bool SameWord(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

bool ReadNumber(const std::string &word, long long &value) {
  size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
  if (at == word.size()) return false;
  long long magnitude = 0;
  for (; at < word.size(); ++at) {
    if (!std::isdigit((unsigned char)word[at])) return false;
    magnitude = magnitude <= NUMBER_BOUND / 10 ? magnitude * 10 + (word[at] - '0') : NUMBER_BOUND;
  }
  if (magnitude > NUMBER_BOUND) magnitude = NUMBER_BOUND;
  value = word[0] == '-' ? -magnitude : magnitude;
  return true;
}
