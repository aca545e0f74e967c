// Scores of mates: MATE - ply for the side that mates at ply, the negation
// for the side mated. Every score beyond MATE_BOUND is a mate, and the
// table stores such scores from the node, not the root.
#ifndef VELMOR_SEARCH_SCORE_H
#define VELMOR_SEARCH_SCORE_H

const int MATE = 31000;
const int MATE_BOUND = 30000;

#endif
