// Console output: flushed protocol lines, feature lines, board diagram.
#ifndef VELMOR_DRIVER_OUTPUT_H
#define VELMOR_DRIVER_OUTPUT_H

void PrintLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
void SendFeatures();
void ShowBoard();

#endif
