// The answers to `velmor --help` and `velmor --version`.
#ifndef VELMOR_DRIVER_USAGE_H
#define VELMOR_DRIVER_USAGE_H

// Prints the usage for "--help" or "-h", the name for "--version", and
// says whether the argument was one of those.
bool AnswerInfoArgument(const char *argument);

#endif
