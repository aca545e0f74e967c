// The search style by name: the command line's `--style NAME` and UCI's
// Style option.
#ifndef VELMOR_DRIVER_STYLE_H
#define VELMOR_DRIVER_STYLE_H

#include <string>
#include "search/strong.h"

// "Exact" or "Strong".
const char *StyleName(SearchStyle style);
// Sets search_style from exact or strong, letter case aside, and clears
// the tables when it changes; false (and the style unchanged) for any
// other word.
bool SetStyle(const std::string &name);
// Takes every `--style NAME` out of the arguments and sets the style from
// it, so that the rest read as they would without it; returns the new
// count. A missing or unknown name ends the run with status 2.
int TakeStyleArguments(int argc, char **argv);

#endif
