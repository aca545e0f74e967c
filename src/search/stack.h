// The search's record of each ply of the line being searched.
#ifndef VELMOR_SEARCH_STACK_H
#define VELMOR_SEARCH_STACK_H

#include "board/gen.h"

struct PlyRecord {
  s_move *list_end;  // where the child's list starts (board/ply.h)
  Move killer1;
  Move killer2;
  u64 key;
};

#endif
