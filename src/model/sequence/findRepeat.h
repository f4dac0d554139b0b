#ifndef FINDREPEAT_H
#define FINDREPEAT_H

// Tandem repeats (a unit of 1 to 5 bases repeated): the sequence is aligned
// locally with itself shifted by 1 to 5 positions, only those five diagonals
// being computed, so time and memory are linear in the length. Pairs are
// scored with the match matrix filled by setMatchMatrix(1, 4) (equal bases
// +1, N against anything 0, other pairs -4), which stays so filled; a gap
// costs 4. Single-threaded.

#include "rwcstring.h"

// The best score of the band and the first cell reaching it, rows first, as
// 1-based character positions (row i, column j: characters i and j are
// compared; the unit length is j - i). Rows run only to length - 5, so the
// last four characters never serve as the row character. Score 0 and cell
// (0, 0) when no cell scores above 0 (always for a length below 6).
void findRepeat(const char* pString, int nStringLength, int* pnScore,
                int* pnEndingRowOfBestScoredAlignment, int* pnEndingColOfBestScoredAlignment);

// The start of the repeat that ends at the given cell with the given score,
// and its alignment: row 1 reads the repeat from its start, row 3 the same
// stretch shifted by the unit length, row 2 marks each column (blank: equal,
// X: different, *: gap). The start is the first grid point, going backwards
// from the end, whose best path to the end scores exactly nScore. An end
// beyond the sequence, or a score no cell reaches, fails an assertion
// (ProgramLogicError).
void findAlignment(const char* pString, int nStringLength, int nScore,
                   int nEndingRowOfBestScoredAlignment, int nEndingColOfBestScoredAlignment,
                   int* pnStartingRow, int* pnStartingCol, RWCString& soAlignment1,
                   RWCString& soAlignment2, RWCString& soAlignment3);

#endif
