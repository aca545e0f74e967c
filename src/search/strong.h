// The search style the user chooses. EXACT is the search as it always
// was; STRONG searches selectively (principal-variation search, null
// move, reductions, extensions and pruning) and plays much stronger, at
// the price of node counts that depend on every one of those choices.
#ifndef VELMOR_SEARCH_STRONG_H
#define VELMOR_SEARCH_STRONG_H

#include "search/think.h"

enum SearchStyle { EXACT_STYLE, STRONG_STYLE };

// Read by Think at the start of each search.
extern SearchStyle search_style;

// Think's work in the strong style: the same limits, hooks, root list,
// counters and result.
SearchResult ThinkStrong(const SearchLimits &limits, ThinkingHook thinking, StopHook stop);

#endif
