// Splitting a UCI line into blank-separated words.
#ifndef VELMOR_UCI_WORDS_H
#define VELMOR_UCI_WORDS_H

#include <string>
#include <vector>

// Messages quote at most this much of what they refuse.
const int QUOTED = 40;

std::vector<std::string> SplitWords(const char *line);
// Whether two words are equal, letter case aside.
bool SameWord(const std::string &a, const char *b);
// A whole decimal number (a sign allowed) into value, bounded to
// -2^62..2^62; false when the word is no number.
bool ReadNumber(const std::string &word, long long &value);

#endif
