#ifndef FULLSMITHWATERMAN_H
#define FULLSMITHWATERMAN_H

// The best local alignment of two sequences (Smith-Waterman with a linear gap
// cost), scores only, in memory of one row. Characters are compared byte for
// byte (case matters); equal characters gain nMatch, different ones cost
// nMismatch, a gap costs nGap (penalties positive, subtracted).

// Finds where the best local alignment of the two NUL-terminated sequences
// lies: starts and ends as 0-based indexes (ends inclusive) and its score.
// Both buffers are changed: they end holding exactly the two aligned pieces
// (empty when nothing scores above 0, with starts 0 and ends -1). The end is
// found by a forward pass and the start by a pass over the reversed
// prefixes; the two scores are written to the run's output file and must
// agree (ProgramLogicError otherwise).
void fullSmithWaterman(char* pSeq1, char* pSeq2, int* pnStart1, int* pnStart2, int* pnEnd1,
                       int* pnEnd2, int* pnBestScore, int nGap, int nMatch, int nMismatch);

// The first cell, in the order of the loops (sequence 1 outside, sequence 2
// inside), that reaches the best local score: as counts of characters
// (0 and 0 when no cell scores above 0), and the score.
void findMaximumPointAndScore(const char* pSeq1, const char* pSeq2, int* pnEnd1, int* pnEnd2,
                              int* pnBestScore, int nGap, int nMatch, int nMismatch);

// Reverses a NUL-terminated string in place.
void reverseString(char* sz);

#endif
