/*
 * Wipes the hash table and history, which PrepareTables otherwise merely ages.
 */
#include "search/tables.h"

#include "search/hash.h"
#include "search/history.h"

void ClearTables() {
  ClearHash();
  ClearHistory();
  ClearKillers();
}
