#ifndef GETALIGNMENT_H
#define GETALIGNMENT_H

// Global alignment of two character sequences with a linear gap cost, in
// memory linear in their lengths (divide and conquer over midpoints).
//
// The across sequence gives the top row of the result, the down sequence the
// bottom row; '*' marks a gap column. A grid point (nX, nY) stands after nX
// characters of the across sequence and nY of the down sequence.
//
// The gap, match and mismatch scores are process-wide: getAlignment stores
// its arguments and every other operation here reads them. Penalties are
// positive numbers and are subtracted. Single-threaded.

#include "rwcstring.h"
#include "vekValOrderedVectorOfInt.h"

struct vekPoint {
  int nX = 0;
  int nY = 0;
  vekPoint() = default;
  vekPoint(int nXIn, int nYIn) : nX(nXIn), nY(nYIn) {}
};

// Aligns the two NUL-terminated sequences end to end. The rows are
// overwritten; every result passes the path, score and sequence checks, or
// ProgramLogicError is thrown (the rows may then hold a partial result).
void getAlignment(const char* pSeqAcross, const char* pSeqDown, int nGap, int nMatch,
                  int nMismatch, RWCString& soAlignmentTop, RWCString& soAlignmentBottom,
                  int& nScore);

// The path from just after ptStart up to and including ptEnd (the vectors are
// emptied first) and the score of the best path between the two points.
void getAlignment2(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross, const char* pSeqDown,
                   vekValOrderedVectorOfInt& aPathX, vekValOrderedVectorOfInt& aPathY,
                   int& nScore);

// A point on an optimal path strictly between start and end in the divided
// coordinate (the down sequence is halved while two or more rows remain).
void getMidPoint(vekPoint ptStart, vekPoint ptEnd, vekPoint& ptMidPoint, int& nScore,
                 const char* pSeqAcross, const char* pSeqDown);

// The column at which an optimal path crosses row nY (the first of equal
// totals), and the best score from start to end.
void getMidPointDivideByHorizontalLine(vekPoint ptStart, vekPoint ptEnd, int nY, int& nX,
                                       int& nScore, const char* pSeqAcross,
                                       const char* pSeqDown);

// The row at which an optimal path crosses column nX (the lowest of equal
// totals), and the best score from start to end.
void getMidPointDivideByVerticalLine(vekPoint ptStart, vekPoint ptEnd, int nX, int& nY,
                                     int& nScore, const char* pSeqAcross, const char* pSeqDown);

// Path and score of a straight run or of one diagonal cell (vectors emptied).
void getPrimitiveAlignment(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross,
                           const char* pSeqDown, vekValOrderedVectorOfInt& aPathX,
                           vekValOrderedVectorOfInt& aPathY, int& nScore);

// The two rows of a path that starts at (0, 0).
void alignmentFromNWPath(const vekValOrderedVectorOfInt& aAlignmentX,
                         const vekValOrderedVectorOfInt& aAlignmentY, const char* pSeqAcross,
                         const char* pSeqDown, RWCString& soAlignmentTop,
                         RWCString& soAlignmentBottom);

// Throws ProgramLogicError unless the path runs from (0, 0) to the end in
// steps of at most 1 in each coordinate.
void checkAlignmentPath(const vekValOrderedVectorOfInt& aAlignmentX,
                        const vekValOrderedVectorOfInt& aAlignmentY, const char* pSeqAcross,
                        const char* pSeqDown);

// Throws ProgramLogicError unless the rows score nScore.
void checkAlignmentScore(const RWCString& soAlignmentTop, const RWCString& soAlignmentBottom,
                         int nScore);

// Throws ProgramLogicError unless the rows without their '*' are the
// sequences.
void checkSameSequences(const RWCString& soAlignmentTop, const RWCString& soAlignmentBottom,
                        const char* pSeqAcross, const char* pSeqDown);
void checkSameSequences2(const RWCString& soStringWithPads, const char* pSeq);

// Writes the rows to standard output in blocks of 50 columns, with a line of
// '|' under equal columns between them.
void printAlignment(const RWCString& soAlignmentTop, const RWCString& soAlignmentBottom);

#endif
