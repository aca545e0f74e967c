// Console output: flushed protocol lines, thinking lines, feature lines,
// board diagram.
#ifndef VELMOR_DRIVER_OUTPUT_H
#define VELMOR_DRIVER_OUTPUT_H

#include "search/think.h"

void PrintLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// DEPTH SCORE CENTISECONDS NODES PV, a mark after the move on a fail high
// (!) or low (?), mates shown as distances from 32767.
void PrintThinking(const ThinkingLine &line);
void SendFeatures();
void ShowBoard();

#endif
