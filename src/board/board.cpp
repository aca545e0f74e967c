/*
 * Defines each thread's own current position, zero-filled until something writes it.
 */
#include "board/board.h"

thread_local Board pos;
