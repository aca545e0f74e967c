/*
 * Gives each thread its own game line, zero-initialised with index 0.
 */
#include "board/history.h"

thread_local GameLine game_line;
