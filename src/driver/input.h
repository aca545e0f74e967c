// Input: the lines of standard input, read by a thread of their own so
// that a running search can act on the commands that cannot wait.
#ifndef VELMOR_DRIVER_INPUT_H
#define VELMOR_DRIVER_INPUT_H

#include <string>

// Starts the reader; from then on only it reads standard input.
void StartInputReader();
// The next line in order of arrival, waiting for one; false once the input
// has ended and every line has been taken.
bool TakeLine(std::string &line);
// The first waiting line for which urgent is true, taken out of turn (the
// others keep their order); false when there is none. urgent is told
// whether a line before it starts a search (starts is true for it). Cheap
// when no line has come since the last look: the search calls it at every
// clock check.
bool TakeUrgentLine(bool (*urgent)(const std::string &line, bool behind_search),
                    bool (*starts)(const std::string &line), std::string &line);
// Waits until a line comes or the input ends, unless one has come since
// the last look for urgent lines.
void WaitForInput();
// Whether standard input has ended (lines may still be waiting).
bool InputEnded();
// Whether a waiting line starts a search (starts is true for it).
bool SearchWaits(bool (*starts)(const std::string &line));

#endif
