#ifndef EXTENDALIGNMENT_H
#define EXTENDALIGNMENT_H

// Extension of an alignment anchored at the first character of both
// sequences as far as it pays: the end point with the best score of a path
// from the start (global from the start, free end), scores only, in memory
// of one row along the across sequence. A best score of 0 at (0, 0) means
// that no extension pays.

// Characters compared byte for byte (case matters). The lengths must be
// those of the NUL-terminated strings (ProgramLogicError otherwise). The end
// is given as counts of characters of each sequence.
void extendAlignment(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                     int nSeqAcrossLength, int* pnDownEnd, int* pnAcrossEnd, int* pnScore,
                     int nGap, int nMatch, int nMismatch);

// The same inside a band of diagonals (|down - across| <= band), pairs scored
// with the match matrix, which is filled with setMatchMatrix(match, mismatch)
// and stays so filled. Only the given lengths are read. A band below 1 counts
// as 1.
void extendAlignmentBanded(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                           int nSeqAcrossLength, int* pnDownEnd, int* pnAcrossEnd, int* pnScore,
                           int nGap, int nMatch, int nMismatch, int nBandSize);

#endif
