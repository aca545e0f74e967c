/*
 * Rows are indexed by absolute ply, so a child's tail copies straight across; the child must have
 * set its pv_length first.
 */
#include "search/pv.h"

#include "search/state.h"

void UpdatePV(int ply, Move move) {
  Move *row = search.pv[ply];
  const Move *below = search.pv[ply + 1];
  row[ply] = move;
  int length = search.pv_length[ply + 1];
  for (int j = ply + 1; j < length; ++j) row[j] = below[j];
  search.pv_length[ply] = length;
}

void SetPVMove(int ply, Move move) {
  search.pv[ply][ply] = move;
  search.pv_length[ply] = ply + 1;
}
