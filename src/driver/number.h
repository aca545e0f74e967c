// The one decimal reader of the command parsers; each parser keeps its own
// rules for signs, for what may follow and for numbers out of its range.
#ifndef VELMOR_DRIVER_NUMBER_H
#define VELMOR_DRIVER_NUMBER_H

struct Decimal {
  bool negative = false;
  int digits = 0;                  // 0: no number
  unsigned long long wrapped = 0;  // the digits' value modulo 2^64
  unsigned long long bounded = 0;  // the digits' value, at most the bound
  const char *end = nullptr;       // after the last digit read
};

// Reads blanks, a minus (or a plus, when plus_allowed) and the decimal
// digits after them from text on. bound is at least 9.
Decimal ReadDecimal(const char *text, bool plus_allowed, unsigned long long bound);
// The leading number of text as the xboard commands read it: blanks, a
// minus and digits, without a plus; the low 32 bits of the number, or 0
// when there is none.
int ParseInt(const char *text);
// The leading number of text as C's %d reads it (blanks, either sign): the
// int that reading stores, and where the digits end; false when there is
// no number. A number beyond 64 bits is first bounded to them.
bool ScanInt(const char *text, int &value, const char *&end);

#endif
