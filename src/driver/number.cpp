/*
 * Reads decimal numbers in one pass that keeps two values, one wrapping and one saturating.
 * ParseInt uses the wrapped value and ScanInt the bounded one, so they differ on numbers past 64
 * bits.
 */
#include "driver/number.h"

#include <cassert>
#include <cctype>
#include <climits>

Decimal ReadDecimal(const char *text, bool plus_allowed, unsigned long long bound) {
  // A smaller bound would let bound - digit below wrap around.
  assert(bound >= 9);
  Decimal d;
  while (std::isspace((unsigned char)*text)) ++text;
  if (*text == '-' || (plus_allowed && *text == '+')) d.negative = *text++ == '-';
  for (; *text >= '0' && *text <= '9'; ++text, ++d.digits) {
    unsigned digit = (unsigned)(*text - '0');
    d.wrapped = d.wrapped * 10 + digit;
    // Tests before multiplying, so nothing overflows: with bound 2049, reading 2050 reaches 205,
    // which exceeds 2049 / 10 = 204, and gives 2049.
    d.bounded = d.bounded > (bound - digit) / 10 ? bound : d.bounded * 10 + digit;
  }
  d.end = text;
  return d;
}

int ParseInt(const char *text) {
  Decimal d = ReadDecimal(text, false, ULLONG_MAX);
  unsigned long long value = d.negative ? 0 - d.wrapped : d.wrapped;
  return (int)(unsigned int)value;
}

bool ScanInt(const char *text, int &value, const char *&end) {
  // One above LLONG_MAX, so the negation below cannot overflow.
  const unsigned long long beyond = 1ULL << 63;
  Decimal d = ReadDecimal(text, true, beyond);
  if (d.digits == 0) return false;
  // Bounded to the 64-bit range as the C library's reading is, then cut to
  // the low 32 bits as it stores them.
  long long wide = d.negative ? (d.bounded >= beyond ? LLONG_MIN : -(long long)d.bounded)
                              : (d.bounded >= beyond ? LLONG_MAX : (long long)d.bounded);
  value = (int)(unsigned int)(unsigned long long)wide;
  end = d.end;
  return true;
}
