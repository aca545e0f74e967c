// Console output: flushed protocol lines, thinking lines, feature lines,
// board diagram.
#ifndef VELMOR_DRIVER_OUTPUT_H
#define VELMOR_DRIVER_OUTPUT_H

#include "search/think.h"

void PrintLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// DEPTH SCORE CENTISECONDS NODES PV, a mark after the move on a fail high
// (!) or low (?), mates shown as distances from 32767.
void PrintThinking(const ThinkingLine &line);
// Appends the line's pv from move first on, a blank before each, to text
// (room characters with the closing NUL) at length; returns the new length,
// room or more when the pv was cut.
int AppendPv(char *text, int length, int room, const ThinkingLine &line, int first);
void SendFeatures();
void ShowBoard();

#endif
