// Input: the lines of standard input, read by a thread of their own so
// that a running search can act on the commands that cannot wait.
#ifndef VELMOR_DRIVER_INPUT_H
#define VELMOR_DRIVER_INPUT_H

#include <cstdio>
#include <string>

// A line of the xboard mode has at most 511 characters besides its line
// feed.
const int LINE_ROOM = 512;

// Reads the next line into line, room characters with the closing NUL,
// with its line feed when it fits with it (a line of room - 1 characters
// leaves its line feed for the next read, an empty line). A longer line is
// passed over whole and counted in passed_over, when given. False at the
// end of input.
bool ReadLine(char *line, int room, std::FILE *in, int *passed_over = nullptr);
inline bool ReadLine(char (&line)[LINE_ROOM], std::FILE *in) { return ReadLine(line, LINE_ROOM, in); }

// Starts the reader; from then on only it reads standard input. The first
// line is read with LINE_ROOM; the lines after it with the UCI mode's
// room of 65536 when wide is true for the first, else with LINE_ROOM.
void StartInputReader(bool (*wide)(const char *first_line));
// The next line in order of arrival, waiting for one; false once the input
// has ended and every line has been taken.
bool TakeLine(std::string &line);
// The lines passed over for their length (ReadLine) before the line that
// TakeLine took last; all of them once it has returned false. A front end
// that reports them compares it with the count it has reported.
int LinesPassedOver();
// The first waiting line for which urgent is true, taken out of turn (the
// others keep their order); false when there is none. urgent is told
// whether a line before it starts a search (starts is true for it). Cheap
// when no line has come since the last look: the search calls it at every
// clock check.
bool TakeUrgentLine(bool (*urgent)(const std::string &line, bool behind_search),
                    bool (*starts)(const std::string &line), std::string &line);
// The first waiting line, taken when take is true for it; false when none
// waits or take refuses it.
bool TakeFirstLine(bool (*take)(const std::string &line), std::string &line);
// Waits until a line comes or the input ends, unless one has come since
// the last look for urgent lines.
void WaitForInput();
// Whether standard input has ended (lines may still be waiting).
bool InputEnded();
// Whether a waiting line is one for which match is true; the first such
// line is copied to found, when given.
bool LineWaits(bool (*match)(const std::string &line), std::string *found = nullptr);
// Whether a waiting line starts a search (starts is true for it).
inline bool SearchWaits(bool (*starts)(const std::string &line)) { return LineWaits(starts); }
// Whether the reader runs: without it (a test calling the commands
// itself) no line ever comes.
bool ReadingInput();
// Whether any line waits. Without a reader (a test calling the commands
// itself) none ever does.
bool LinesWaiting();
// The number of lines that have come, and the end of input counted as one:
// a search looks at the waiting lines again only when it has changed.
unsigned InputArrivals();
// Waits until InputArrivals() differs from seen.
void WaitForArrival(unsigned seen);

#endif
