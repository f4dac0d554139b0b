#ifndef GETALIGNMENTBANDED_H
#define GETALIGNMENTBANDED_H

// Global alignment of two sequences restricted to a band of diagonals around
// the main diagonal: time and traceback memory grow with length x band, so
// two long, nearly collinear sequences are cheap to align.
//
// The down sequence gives the rows (index i), the across sequence the columns
// (index j); a cell (j, i) is the grid point after j across and i down
// characters. The band holds the cells with i - band <= j <= i + band, so the
// two lengths may differ by at most the band. Pairs are scored with the match
// matrix, which this fills with setMatchMatrix(match, mismatch) and leaves so
// filled; a gap costs the gap value. Single-threaded: the band and the
// traceback size are process-wide.

#include "rwcstring.h"

// Aligns the two sequences (lengths given; they need not end in NUL). The
// three rows are overwritten: the down row, a comparison row ("X" for a
// negative pair score, "?" for 0, blank for a positive one, "*" for a gap)
// and the across row. A band below 1 counts as 1. Lengths that differ by
// more than the band fail an assertion (ProgramLogicError).
void getAlignmentBanded(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                        int nSeqAcrossLength, int nGap, int nMatch, int nMismatch, int nBandSize,
                        RWCString& soDownRow, RWCString& soComparisonRow, RWCString& soAcrossRow,
                        int& nScore);

// The index of a band cell in the traceback array of the alignment being
// made: nDown x (2 x band + 1) + (nAcross - nDown + band). A cell outside the
// band or the array fails an assertion.
long long nWhereCameFromAcrossDown(int nAcross, int nDown);

#endif
