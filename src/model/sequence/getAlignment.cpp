/*
 * Computes a global alignment of two strings with a linear gap cost in memory proportional to
 * their lengths. llAppendPath splits the rectangle between two path points at a midpoint. The
 * midpoint is found by adding a forward score row to a backward one, and the halves are recursed
 * on until each piece is a straight line or a single diagonal step, whose points are appended in
 * path order. getAlignment sets the file-level scores that every helper reads; the other entry
 * points do not set them and use the values from the last getAlignment call. The path then becomes
 * two rows with '*' for gaps, which are checked against the path, the score and the inputs.
 */
#include "getAlignment.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "alignmentScores.h"
#include "vek_exception.h"

namespace {

// The scores of the alignment being made (see getAlignment).
int nGap = 0;
int nMatch = 0;
int nMismatch = 0;

typedef alignmentScore scoreType;
typedef std::vector<scoreType> scoreRow;

const char szSource[] = "getAlignment";

// A failed check throws through throwFailedAssertion with this file's name, the caller's line and
// the condition text.
void checkThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

// An overflowing score is reported with this line, not the caller's.
int nScoreAsInt(scoreType llScore) { return nAlignmentScoreAsInt(llScore, szSource, __LINE__); }

// One pass of the linear-gap recurrence over a row of nWidth + 1 cells
// (indices 0 to nWidth), started at cell scores -nGap x j. For each of
// nSteps steps the step's character is compared with the row character of
// each cell: pRowChars(j) gives the character of cell j (j >= 1) and
// pStepChar(k) that of step k (0-based).
template <class RowChar, class StepChar>
void fillScoreRow(scoreRow& aRow, size_t nWidth, long long nSteps, RowChar pRowChars,
                  StepChar pStepChar) {
  // After k steps, cell j holds the best global score for the first j row characters against the
  // first k step characters. The start row is all gaps: with nGap 2 and width 3 it is 0, -2, -4,
  // -6. When nSteps is 0 the row stays this way.
  aRow.assign(nWidth + 1, 0);
  for (size_t j = 0; j <= nWidth; ++j) aRow[j] = -static_cast<scoreType>(nGap) * scoreType(j);
  for (long long k = 0; k < nSteps; ++k) {
    const char cStep = pStepChar(k);
    // The diagonal is taken before column 0 is lowered. Column 0 then stands for all step
    // characters so far set against gaps.
    scoreType llDiag = aRow[0];
    aRow[0] -= nGap;
    for (size_t j = 1; j <= nWidth; ++j) {
      const scoreType llS = llDiag + (pRowChars(j) == cStep ? nMatch : -nMismatch);
      llDiag = aRow[j];
      // The three choices are: the step character against a gap (from above), a row character
      // against a gap (from the left), or the two characters paired.
      aRow[j] = llMax3(aRow[j] - nGap, aRow[j - 1] - nGap, llS);
    }
  }
}

// Appends the primitive path from ptStart (excluded) to ptEnd.
scoreType llAppendPrimitivePath(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross,
                                const char* pSeqDown, vekValOrderedVectorOfInt& aPathX,
                                vekValOrderedVectorOfInt& aPathY) {
  scoreType llScore = 0;
  // Same X means a vertical run, with each down character against a gap. Same Y means a horizontal
  // run. If start and end are equal, nothing is appended and the score is 0.
  if (ptStart.nX == ptEnd.nX) {
    for (int nY = ptStart.nY + 1; nY <= ptEnd.nY; ++nY) {
      aPathX.append(ptStart.nX);
      aPathY.append(nY);
      llScore -= nGap;
    }
  } else if (ptStart.nY == ptEnd.nY) {
    for (int nX = ptStart.nX + 1; nX <= ptEnd.nX; ++nX) {
      aPathX.append(nX);
      aPathY.append(ptStart.nY);
      llScore -= nGap;
    }
  } else {
    // Any other piece must be one diagonal step.
    checkThat(ptStart.nX + 1 == ptEnd.nX, "ptStart.nX + 1 == ptEnd.nX", __LINE__);
    checkThat(ptStart.nY + 1 == ptEnd.nY, "ptStart.nY + 1 == ptEnd.nY", __LINE__);
    const char cAcross = pSeqAcross[ptEnd.nX - 1];
    const char cDown = pSeqDown[ptEnd.nY - 1];
    if (cAcross == cDown) {
      llScore = nMatch;
    } else if (static_cast<scoreType>(nMismatch) > 2 * static_cast<scoreType>(nGap)) {
      // the across character against a gap, then a gap against the down one
      aPathX.append(ptStart.nX + 1);
      aPathY.append(ptStart.nY);
      llScore = -2 * static_cast<scoreType>(nGap);
    } else {
      llScore = -static_cast<scoreType>(nMismatch);
    }
    aPathX.append(ptEnd.nX);
    aPathY.append(ptEnd.nY);
  }
  return llScore;
}

// Appends the optimal path from ptStart (excluded) to ptEnd and returns the
// best score between the two points.
scoreType llAppendPath(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross,
                       const char* pSeqDown, vekValOrderedVectorOfInt& aPathX,
                       vekValOrderedVectorOfInt& aPathY);

scoreType llMidPoint(vekPoint ptStart, vekPoint ptEnd, vekPoint& ptMidPoint,
                     const char* pSeqAcross, const char* pSeqDown);

scoreType llAppendPath(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross,
                       const char* pSeqDown, vekValOrderedVectorOfInt& aPathX,
                       vekValOrderedVectorOfInt& aPathY) {
  // Lines and single diagonal steps are solved directly. Everything else is at least 2 tall or 2
  // wide, which llMidPoint needs.
  if (ptStart.nX == ptEnd.nX || ptStart.nY == ptEnd.nY ||
      (ptEnd.nX == ptStart.nX + 1 && ptEnd.nY == ptStart.nY + 1))
    return llAppendPrimitivePath(ptStart, ptEnd, pSeqAcross, pSeqDown, aPathX, aPathY);

  vekPoint ptMidPoint;
  // The midpoint's score is the best score between the two points. The halves' own scores are not
  // used, and getAlignment checks the finished rows against this one. The first half is appended
  // before the second so the points stay in order, and the midpoint is appended once, as the end
  // of the first half.
  const scoreType llScore = llMidPoint(ptStart, ptEnd, ptMidPoint, pSeqAcross, pSeqDown);
  llAppendPath(ptStart, ptMidPoint, pSeqAcross, pSeqDown, aPathX, aPathY);
  llAppendPath(ptMidPoint, ptEnd, pSeqAcross, pSeqDown, aPathX, aPathY);
  checkThat(aPathX.length() == aPathY.length(), "aPathX.length() == aPathY.length()", __LINE__);
  return llScore;
}

scoreType llDivideByHorizontalLine(vekPoint ptStart, vekPoint ptEnd, int nY, int& nX,
                                   const char* pSeqAcross, const char* pSeqDown) {
  const size_t nWidth = static_cast<size_t>(static_cast<long long>(ptEnd.nX) - ptStart.nX);
  scoreRow aForward;
  // forward: rows S.nY + 1 .. nY, cell j holds across character S.nX + j
  fillScoreRow(
      aForward, nWidth, static_cast<long long>(nY) - ptStart.nY,
      [&](size_t j) { return pSeqAcross[ptStart.nX + j - 1]; },
      [&](long long k) { return pSeqDown[ptStart.nY + k]; });
  scoreRow aBackward;
  // backward: rows E.nY down to nY + 1, cell j holds across character E.nX - j + 1
  fillScoreRow(
      aBackward, nWidth, static_cast<long long>(ptEnd.nY) - nY,
      [&](size_t j) { return pSeqAcross[ptEnd.nX - j]; },
      [&](long long k) { return pSeqDown[ptEnd.nY - 1 - k]; });
  size_t nBest = 0;
  // Forward cell j and backward cell nWidth - j belong to the same column. Their sum is the best
  // score of a path crossing row nY at S.nX + j. Strict comparison keeps the leftmost column among
  // ties.
  scoreType llBest = aForward[0] + aBackward[nWidth];
  for (size_t j = 1; j <= nWidth; ++j) {
    const scoreType llTotal = aForward[j] + aBackward[nWidth - j];
    if (llTotal > llBest) {
      llBest = llTotal;
      nBest = j;
    }
  }
  // nBest is a count from the start, so the column is made absolute here.
  nX = static_cast<int>(ptStart.nX + static_cast<long long>(nBest));
  return llBest;
}

// The same split with the roles swapped. Cells run along the down sequence, each step takes one
// across character, and ties keep the topmost row.
scoreType llDivideByVerticalLine(vekPoint ptStart, vekPoint ptEnd, int nX, int& nY,
                                 const char* pSeqAcross, const char* pSeqDown) {
  const size_t nHeight = static_cast<size_t>(static_cast<long long>(ptEnd.nY) - ptStart.nY);
  scoreRow aForward;
  fillScoreRow(
      aForward, nHeight, static_cast<long long>(nX) - ptStart.nX,
      [&](size_t i) { return pSeqDown[ptStart.nY + i - 1]; },
      [&](long long k) { return pSeqAcross[ptStart.nX + k]; });
  scoreRow aBackward;
  fillScoreRow(
      aBackward, nHeight, static_cast<long long>(ptEnd.nX) - nX,
      [&](size_t i) { return pSeqDown[ptEnd.nY - i]; },
      [&](long long k) { return pSeqAcross[ptEnd.nX - 1 - k]; });
  size_t nBest = 0;
  scoreType llBest = aForward[0] + aBackward[nHeight];
  for (size_t i = 1; i <= nHeight; ++i) {
    const scoreType llTotal = aForward[i] + aBackward[nHeight - i];
    if (llTotal > llBest) {
      llBest = llTotal;
      nBest = i;
    }
  }
  nY = static_cast<int>(ptStart.nY + static_cast<long long>(nBest));
  return llBest;
}

scoreType llMidPoint(vekPoint ptStart, vekPoint ptEnd, vekPoint& ptMidPoint,
                     const char* pSeqAcross, const char* pSeqDown) {
  // A piece at least 2 tall is cut at a row strictly between start and end: start (0,0) and end
  // (5,3) give row 1. The sum is taken in long long so that large coordinates cannot overflow.
  if (static_cast<long long>(ptEnd.nY) - ptStart.nY >= 2) {
    const int nY = static_cast<int>((static_cast<long long>(ptStart.nY) + ptEnd.nY) / 2);
    int nX = 0;
    const scoreType llScore =
        llDivideByHorizontalLine(ptStart, ptEnd, nY, nX, pSeqAcross, pSeqDown);
    ptMidPoint = vekPoint(nX, nY);
    return llScore;
  }
  // A piece only 1 tall but at least 2 wide is cut at a column instead.
  if (static_cast<long long>(ptEnd.nX) - ptStart.nX >= 2) {
    const int nX = static_cast<int>((static_cast<long long>(ptStart.nX) + ptEnd.nX) / 2);
    int nY = 0;
    const scoreType llScore = llDivideByVerticalLine(ptStart, ptEnd, nX, nY, pSeqAcross, pSeqDown);
    ptMidPoint = vekPoint(nX, nY);
    return llScore;
  }
  // Only a piece smaller than that arrives here. llAppendPath never passes one.
  checkThat(false, "false", __LINE__);
  return 0;
}

int nLengthOf(const char* pSeq) {
  const size_t nLength = strlen(pSeq);
  // Path coordinates are int, so a longer string is refused.
  checkThat(nLength <= size_t(INT_MAX), "strlen( pSeq ) <= INT_MAX", __LINE__);
  return static_cast<int>(nLength);
}

}  // namespace

void getAlignment(const char* pSeqAcross, const char* pSeqDown, int nGapIn, int nMatchIn,
                  int nMismatchIn, RWCString& soAlignmentTop, RWCString& soAlignmentBottom,
                  int& nScore) {
  nGap = nGapIn;
  nMatch = nMatchIn;
  nMismatch = nMismatchIn;

  // The alignment always spans both whole strings, from (0,0) to their lengths.
  const vekPoint ptStart(0, 0);
  const vekPoint ptEnd(nLengthOf(pSeqAcross), nLengthOf(pSeqDown));

  vekValOrderedVectorOfInt aPathX(64);
  vekValOrderedVectorOfInt aPathY(64);
  // the path starts at (0, 0)
  aPathX.append(0);
  aPathY.append(0);
  nScore =
      nScoreAsInt(llAppendPath(ptStart, ptEnd, pSeqAcross, pSeqDown, aPathX, aPathY));

  // Every stage is checked: the path's steps, the score of the finished rows, and the rows against
  // the input strings.
  checkAlignmentPath(aPathX, aPathY, pSeqAcross, pSeqDown);
  alignmentFromNWPath(aPathX, aPathY, pSeqAcross, pSeqDown, soAlignmentTop, soAlignmentBottom);
  checkAlignmentScore(soAlignmentTop, soAlignmentBottom, nScore);
  checkSameSequences(soAlignmentTop, soAlignmentBottom, pSeqAcross, pSeqDown);
}

void getAlignment2(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross, const char* pSeqDown,
                   vekValOrderedVectorOfInt& aPathX, vekValOrderedVectorOfInt& aPathY,
                   int& nScore) {
  // Unlike getAlignment, these paths do not receive the start point.
  aPathX = vekValOrderedVectorOfInt(64);
  aPathY = vekValOrderedVectorOfInt(64);
  nScore = nScoreAsInt(llAppendPath(ptStart, ptEnd, pSeqAcross, pSeqDown, aPathX, aPathY));
}

void getMidPoint(vekPoint ptStart, vekPoint ptEnd, vekPoint& ptMidPoint, int& nScore,
                 const char* pSeqAcross, const char* pSeqDown) {
  nScore = nScoreAsInt(llMidPoint(ptStart, ptEnd, ptMidPoint, pSeqAcross, pSeqDown));
}

void getMidPointDivideByHorizontalLine(vekPoint ptStart, vekPoint ptEnd, int nY, int& nX,
                                       int& nScore, const char* pSeqAcross,
                                       const char* pSeqDown) {
  nScore = nScoreAsInt(llDivideByHorizontalLine(ptStart, ptEnd, nY, nX, pSeqAcross, pSeqDown));
}

void getMidPointDivideByVerticalLine(vekPoint ptStart, vekPoint ptEnd, int nX, int& nY,
                                     int& nScore, const char* pSeqAcross, const char* pSeqDown) {
  nScore = nScoreAsInt(llDivideByVerticalLine(ptStart, ptEnd, nX, nY, pSeqAcross, pSeqDown));
}

void getPrimitiveAlignment(vekPoint ptStart, vekPoint ptEnd, const char* pSeqAcross,
                           const char* pSeqDown, vekValOrderedVectorOfInt& aPathX,
                           vekValOrderedVectorOfInt& aPathY, int& nScore) {
  aPathX = vekValOrderedVectorOfInt(64);
  aPathY = vekValOrderedVectorOfInt(64);
  nScore = nScoreAsInt(
      llAppendPrimitivePath(ptStart, ptEnd, pSeqAcross, pSeqDown, aPathX, aPathY));
}

// Each pair of consecutive points makes one column. If X stays the same, a '*' is placed over the
// down character at index nY. If Y stays the same, the across character at nX is placed over a
// '*'. Otherwise the two characters are paired. Across "A" and down "C" with the path
// (0,0),(1,0),(1,1) give "A*" over "*C".
void alignmentFromNWPath(const vekValOrderedVectorOfInt& aAlignmentX,
                         const vekValOrderedVectorOfInt& aAlignmentY, const char* pSeqAcross,
                         const char* pSeqDown, RWCString& soAlignmentTop,
                         RWCString& soAlignmentBottom) {
  soAlignmentTop = "";
  soAlignmentBottom = "";
  checkThat(aAlignmentX.length() == aAlignmentY.length(),
            "aAlignmentX.length() == aAlignmentY.length()", __LINE__);
  const int nPoints = aAlignmentX.length();
  if (nPoints > 1) {
    // Room is made for one column per step.
    soAlignmentTop.increaseMaxLength(size_t(nPoints - 1));
    soAlignmentBottom.increaseMaxLength(size_t(nPoints - 1));
  }
  for (int k = 1; k < nPoints; ++k) {
    const int nX = aAlignmentX[k - 1];
    const int nY = aAlignmentY[k - 1];
    if (aAlignmentX[k] == nX) {
      soAlignmentTop.append('*');
      soAlignmentBottom.append(pSeqDown[nY]);
    } else if (aAlignmentY[k] == nY) {
      soAlignmentTop.append(pSeqAcross[nX]);
      soAlignmentBottom.append('*');
    } else {
      soAlignmentTop.append(pSeqAcross[nX]);
      soAlignmentBottom.append(pSeqDown[nY]);
    }
  }
}

void checkAlignmentPath(const vekValOrderedVectorOfInt& aAlignmentX,
                        const vekValOrderedVectorOfInt& aAlignmentY, const char* pSeqAcross,
                        const char* pSeqDown) {
  checkThat(aAlignmentX.length() == aAlignmentY.length(),
            "aAlignmentX.length() == aAlignmentY.length()", __LINE__);
  // The length is checked before the first element is read.
  checkThat(aAlignmentX.length() > 0 && aAlignmentX[0] == 0, "aAlignmentX[0] == 0", __LINE__);
  checkThat(aAlignmentY[0] == 0, "aAlignmentY[0] == 0", __LINE__);
  // Each step moves X and Y by 0 or 1 each.
  for (int n = 1; n < aAlignmentX.length(); ++n) {
    checkThat((aAlignmentX[n] == aAlignmentX[n - 1] + 1) || (aAlignmentX[n] == aAlignmentX[n - 1]),
              "( aAlignmentX[n] == aAlignmentX[ n-1 ] + 1 ) || "
              "( aAlignmentX[n] == aAlignmentX[ n-1 ] )",
              __LINE__);
    checkThat((aAlignmentY[n] == aAlignmentY[n - 1] + 1) || (aAlignmentY[n] == aAlignmentY[n - 1]),
              "( aAlignmentY[n] == aAlignmentY[ n-1 ] + 1 ) || "
              "( aAlignmentY[n] == aAlignmentY[ n-1 ] )",
              __LINE__);
  }
  // The path must end at both strings' lengths.
  const int nLast = aAlignmentX.length() - 1;
  checkThat(static_cast<long long>(aAlignmentX[nLast]) ==
                static_cast<long long>(strlen(pSeqAcross)),
            "(int) aAlignmentX[ aAlignmentX.length() - 1 ] == strlen( pSeqAcross )", __LINE__);
  checkThat(static_cast<long long>(aAlignmentY[nLast]) ==
                static_cast<long long>(strlen(pSeqDown)),
            "(int) aAlignmentY[ aAlignmentX.length() - 1 ] == strlen( pSeqDown )", __LINE__);
}

void checkAlignmentScore(const RWCString& soAlignmentTop, const RWCString& soAlignmentBottom,
                         int nScore) {
  checkThat(soAlignmentTop.length() == soAlignmentBottom.length(),
            "soAlignmentTop.length() == soAlignmentBottom.length()", __LINE__);
  const char* szTop = soAlignmentTop.data();
  const char* szBottom = soAlignmentBottom.data();
  scoreType llSupposedScore = 0;
  for (int n = 0; n < soAlignmentTop.length(); ++n) {
    // A column with '*' in either row counts as one gap. This also matches the two gap columns
    // made in place of an expensive mismatch.
    if (szTop[n] == '*' || szBottom[n] == '*')
      llSupposedScore -= nGap;
    else if (szTop[n] == szBottom[n])
      llSupposedScore += nMatch;
    else
      llSupposedScore -= nMismatch;
  }
  checkThat(nScore == llSupposedScore, "nScore == nSupposedScore", __LINE__);
}

void checkSameSequences(const RWCString& soAlignmentTop, const RWCString& soAlignmentBottom,
                        const char* pSeqAcross, const char* pSeqDown) {
  checkSameSequences2(soAlignmentTop, pSeqAcross);
  checkSameSequences2(soAlignmentBottom, pSeqDown);
}

// The non-'*' characters of the row must spell pSeq exactly. For "A*C" against "AC", nSeq reaches
// 1, which equals the length minus 1. An empty row against an empty string leaves nSeq at -1,
// which passes.
void checkSameSequences2(const RWCString& soStringWithPads, const char* pSeq) {
  const long long nSeqLength = static_cast<long long>(strlen(pSeq));
  const char* szRow = soStringWithPads.data();
  long long nSeq = -1;
  for (int n = 0; n < soStringWithPads.length(); ++n) {
    if (szRow[n] == '*') continue;
    ++nSeq;
    // a row longer than the sequence is compared with its end (never read past it)
    const char cSeq = nSeq < nSeqLength ? pSeq[nSeq] : '\0';
    checkThat(cSeq == szRow[n] && nSeq < nSeqLength, "pSeq[ nSeq ] == soStringWithPads[ n ]",
              __LINE__);
  }
  checkThat(nSeq == nSeqLength - 1, "nSeq == ( strlen( pSeq ) - 1 )", __LINE__);
}

void printAlignment(const RWCString& soAlignmentTop, const RWCString& soAlignmentBottom) {
  const int nColumns = soAlignmentTop.length();
  const int nBottomLength = soAlignmentBottom.length();
  const char* szTop = soAlignmentTop.data();
  const char* szBottom = soAlignmentBottom.data();
  // a bottom row shorter than the top one is shown with blanks
  auto cBottom = [&](int n) { return n < nBottomLength ? szBottom[n] : ' '; };
  // Blocks of 50 columns, each printed as the top row, a bar row and the bottom row, then a blank
  // line. 120 columns give blocks of 50, 50 and 20.
  for (int nBlockStart = 0; nBlockStart < nColumns; nBlockStart += 50) {
    const int nBlockEnd = nColumns - nBlockStart > 50 ? nBlockStart + 50 : nColumns;
    for (int n = nBlockStart; n < nBlockEnd; ++n) fputc(szTop[n], stdout);
    fputc('\n', stdout);
    for (int n = nBlockStart; n < nBlockEnd; ++n)
      fputc(szTop[n] == cBottom(n) ? '|' : ' ', stdout);
    fputc('\n', stdout);
    for (int n = nBlockStart; n < nBlockEnd; ++n) fputc(cBottom(n), stdout);
    fputc('\n', stdout);
    fputc('\n', stdout);
  }
}
