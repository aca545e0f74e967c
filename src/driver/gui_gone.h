// Whether the GUI has gone while the engine searches.
#ifndef VELMOR_DRIVER_GUI_GONE_H
#define VELMOR_DRIVER_GUI_GONE_H

// True once standard output has lost its reader (a pipe or socket whose
// other end is closed): nobody would see the move. Asks the system at most
// once a millisecond and answers as last found in between; a terminal or a
// file never loses its reader. A stop hook for the search.
bool GuiGone();

#endif
