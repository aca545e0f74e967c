// The helper threads of a search on several cores: they search the same
// root on the shared table and print nothing (the scheme known as Lazy
// SMP); the thread that called Think alone decides the move. Started once
// and reused from search to search; with one thread there are none.
#ifndef VELMOR_SEARCH_THREADS_H
#define VELMOR_SEARCH_THREADS_H

#include "board/move.h"

const int MAX_SEARCH_THREADS = 256;

// The threads of each search from now on, the caller's included (1 to
// MAX_SEARCH_THREADS). Not while a search runs.
void SetSearchThreads(int count);
int SearchThreads();
// Ends the helpers, searching or not, and waits for them: before the
// table they share goes away.
void EndSearchThreads();

// For Think: the helpers start on the caller's position, root moves and
// game line; they stop at once and are waited for.
void StartHelpers();
void StopHelpers();

// The nodes of the running or last search, summed over its threads.
unsigned long long SearchedNodes();
// How many moves of a line from the game position are legal there in
// turn: with helpers a table entry may have been written by two threads at
// once and mix two positions' entries, so a line built from the table's
// moves is cut before the first that is not.
int LegalLength(const Move *line, int length);
// Whether helpers are searching (the caller's thread only).
bool Helped();

#endif
