// Console output shared by the front ends: flushed protocol lines and the
// moves of a thinking line.
#ifndef VELMOR_DRIVER_OUTPUT_H
#define VELMOR_DRIVER_OUTPUT_H

#include "search/think.h"

void PrintLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Appends the line's pv from move first on, a blank before each, to text
// (room characters with the closing NUL) at length; returns the new length,
// room or more when the pv was cut.
int AppendPv(char *text, int length, int room, const ThinkingLine &line, int first);

#endif
