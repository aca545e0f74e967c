// The plies of a search and the per-ply storage, all sized from MAX_PLY.
//
// Slot p of every per-ply array describes the position at ply p of the line
// being searched: castle[p], ep[p] and fifty[p] (board.h), the search's
// ply_records[p], pv[p] and pv_length[p]. Slot 0 is the root, which is the
// game position: the game code keeps it and MakeGameMove plays into slot 1
// and copies it back. MakeMove at ply p reads slot p and writes slot p + 1.
//
// A node at ply p writes its move list into move_stack from its parent's
// ply_records[p - 1].list_end on and sets its own list_end to the end of
// that list, so the lists of one line lie one after another; the root's
// list_end is the start of move_stack.
#ifndef VELMOR_BOARD_PLY_H
#define VELMOR_BOARD_PLY_H

// A node at ply MAX_PLY ends at once and is never expanded: the search's
// nodes at plies 1 to MAX_PLY - 1 generate moves, ply_records holds the
// plies 0 to MAX_PLY - 1 and pv a line from each of them.
const int MAX_PLY = 64;

// castle, ep, fifty and pv_length: a move made at the last expanded ply
// writes slot MAX_PLY, and the node there sets its pv_length; the slots
// beyond are spare.
const int PLY_SLOTS = MAX_PLY + 8;

// Room of a pv row: the moves from its ply to at most MAX_PLY, and spare.
const int PV_ROOM = MAX_PLY + 2;

// move_stack holds a list for each ply that generates one (plies 1 to
// MAX_PLY - 1; the root list is the game's), and one spare.
const int STACK_LISTS = MAX_PLY;

#endif
