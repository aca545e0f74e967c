/*
 * Defines the per-thread search state, which starts from SearchState's member initialisers.
 */
#include "search/state.h"

thread_local SearchState search;
