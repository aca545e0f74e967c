// What the search keeps between searches, forgotten at once: for a new
// game, a new position or a new table size.
#ifndef VELMOR_SEARCH_TABLES_H
#define VELMOR_SEARCH_TABLES_H

// The table, the history and the killers, in that order.
void ClearTables();

#endif
