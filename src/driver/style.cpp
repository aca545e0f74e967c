/*
 * Maps style names to the global search_style and back. Command-line arguments go through SetStyle
 * too, so they share its table clearing.
 */
#include "driver/style.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "search/tables.h"

const char *StyleName(SearchStyle style) { return style == STRONG_STYLE ? "Strong" : "Exact"; }

bool SetStyle(const std::string &name) {
  SearchStyle style;
  if (strcasecmp(name.c_str(), "exact") == 0) style = EXACT_STYLE;
  else if (strcasecmp(name.c_str(), "strong") == 0) style = STRONG_STYLE;
  else return false;
  // The styles score by evaluations of their own: the table, history and
  // killers of one would mislead the other.
  if (style != search_style) ClearTables();
  search_style = style;
  return true;
}

int TakeStyleArguments(int argc, char **argv) {
  // Slot 0, the program name, stays. Later arguments slide down over the removed pairs: velmor
  // --style strong 16 becomes velmor 16, and 2 is returned.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--style") != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    if (i + 1 >= argc || !SetStyle(argv[i + 1])) {
      std::fprintf(stderr, "velmor: --style takes exact or strong%s%s\n", i + 1 < argc ? ", not " : "",
                   i + 1 < argc ? argv[i + 1] : "");
      std::exit(2);
    }
    ++i;
  }
  // Keeps the list null-terminated; kept never exceeds argc, so this slot exists.
  argv[kept] = nullptr;
  return kept;
}
