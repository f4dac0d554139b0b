#ifndef MYAGREP_H
#define MYAGREP_H

// Approximate matching of a short query (at most 64 characters) in a text:
// every text position at which the query ends with at most a given number of
// differences (substitutions, insertions, deletions), found in one pass with
// bit-parallel state words. A, C, G and T match in either case; any two
// characters outside A, C, G, T (N, X, * and the like) match each other.

#include "rwtvalorderedvector.h"

// Appends, for each 0-based text position at which a match ends, the position
// and the fewest differences with which it ends there. The vectors are not
// emptied first. A query longer than 64 fails an assertion
// (ProgramLogicError) before anything is appended; an empty query matches
// nowhere.
void myAgrep(const char* pText, int nTextLength, const char* pQuery, int nQueryLength,
             int nMaxErrors, RWTValOrderedVector<int>* pMatchPositions,
             RWTValOrderedVector<int>* pMatchScores);

// As myAgrep, then one keep flag per match: of the matches that lie within
// 2 x nMaxErrors positions of one another, only the first with the fewest
// differences stays kept (a match is kept only when it is the best of every
// such window that holds it). The three vectors must start empty.
void myAgrepAndFilter(const char* pText, int nTextLength, const char* pQuery, int nQueryLength,
                      int nMaxErrors, RWTValOrderedVector<int>* pMatchPositions,
                      RWTValOrderedVector<int>* pMatchScores,
                      RWTValOrderedVector<bool>* pKeepFlags);

#endif
