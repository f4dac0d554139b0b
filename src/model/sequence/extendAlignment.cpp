/*
 * Finds how far an alignment anchored at the start of both sequences should extend, by dynamic
 * programming over one row of scores along the across sequence. Each function keeps the best cell
 * seen and reports the characters used from each sequence and the score. The banded form computes
 * only cells near the diagonal, with pair scores from the shared match matrix.
 */
#include "extendAlignment.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "alignmentScores.h"
#include "baseTables.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "extendAlignment";

}  // namespace

void extendAlignment(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                     int nSeqAcrossLength, int* pnDownEnd, int* pnAcrossEnd, int* pnScore,
                     int nGap, int nMatch, int nMismatch) {
  if (static_cast<long long>(strlen(pSeqDown)) != nSeqDownLength)
    throwFailedAssertion(szSource, __LINE__, "strlen( pSeqDown ) == nSeqDownLength");
  if (static_cast<long long>(strlen(pSeqAcross)) != nSeqAcrossLength)
    throwFailedAssertion(szSource, __LINE__, "strlen( pSeqAcross ) == nSeqAcrossLength");

  // Row 0 costs m across characters against gaps: with gap 2, cell 3 is -6.
  std::vector<alignmentScore> aRow(static_cast<size_t>(nSeqAcrossLength) + 1);
  for (int m = 0; m <= nSeqAcrossLength; ++m) aRow[m] = -static_cast<alignmentScore>(nGap) * m;
  alignmentScore llBest = 0;
  int nBestDown = 0;
  int nBestAcross = 0;
  for (int i = 1; i <= nSeqDownLength; ++i) {
    const char cDown = pSeqDown[i - 1];
    // llDiag holds the previous row's value one column left, read before that slot is overwritten.
    alignmentScore llDiag = aRow[0];
    aRow[0] -= nGap;
    for (int m = 1; m <= nSeqAcrossLength; ++m) {
      const alignmentScore llS = llDiag + (pSeqAcross[m - 1] == cDown ? nMatch : -nMismatch);
      llDiag = aRow[m];
      aRow[m] = llMax3(llS, aRow[m - 1] - nGap, aRow[m] - nGap);
      // Strict, and starting from 0, so the first best cell is kept and no positive cell reports
      // (0, 0). For "ac" against "ac", match 1, gap 2, the best is (2, 2), score 2.
      if (aRow[m] > llBest) {
        llBest = aRow[m];
        nBestDown = i;
        nBestAcross = m;
      }
    }
  }
  *pnDownEnd = nBestDown;
  *pnAcrossEnd = nBestAcross;
  *pnScore = nAlignmentScoreAsInt(llBest, szSource, __LINE__);
}

void extendAlignmentBanded(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                           int nSeqAcrossLength, int* pnDownEnd, int* pnAcrossEnd, int* pnScore,
                           int nGap, int nMatch, int nMismatch, int nBandSize) {
  setMatchMatrix(nMatch, nMismatch);
  // A band of 0 would take the first cell's up neighbour from a cell the
  // previous row never computed.
  const int nBand = nBandSize < 1 ? 1 : nBandSize;
  auto nPair = [](char cAcross, char cDown) {
    return nMatchMatrix[(unsigned char)cAcross][(unsigned char)cDown];
  };

  std::vector<alignmentScore> aRow(static_cast<size_t>(nSeqAcrossLength) + 1, 0);
  const int nRow0End = std::min(nBand, nSeqAcrossLength);
  for (int m = 0; m <= nRow0End; ++m) aRow[m] = -static_cast<alignmentScore>(nGap) * m;

  alignmentScore llBest = 0;
  int nBestDown = 0;
  int nBestAcross = 0;
  auto consider = [&](int i, int j) {
    if (aRow[j] > llBest) {
      llBest = aRow[j];
      nBestDown = i;
      nBestAcross = j;
    }
  };
  for (int i = 1; i <= nSeqDownLength; ++i) {
    // With band 2, row 5 covers columns 3 to 7, clipped to the across length.
    const int j0 = std::max(0, i - nBand);
    const long long llRightEdge = static_cast<long long>(i) + nBand;
    const int nLast = static_cast<int>(std::min(llRightEdge, static_cast<long long>(nSeqAcrossLength)));
    // Once i exceeds the across length by more than the band, every later row is empty too.
    if (nLast < j0) break;  // the remaining rows lie outside the band
    const char cDown = pSeqDown[i - 1];

    alignmentScore llDiag = aRow[j0];  // the previous row's score at j, for cell j + 1
    if (j0 == 0) {
      aRow[0] -= nGap;
    } else {
      // The left-edge cell has no left neighbour in the band; its diagonal is the previous row's
      // left edge.
      aRow[j0] = std::max(aRow[j0 - 1] + nPair(pSeqAcross[j0 - 1], cDown), aRow[j0] - nGap);
    }
    consider(i, j0);
    for (int j = j0 + 1; j <= nLast; ++j) {
      const alignmentScore llS = llDiag + nPair(pSeqAcross[j - 1], cDown);
      llDiag = aRow[j];
      // Compared with the unclipped edge, so a row clipped by the across length keeps its up
      // neighbour at the last column.
      if (j == llRightEdge)
        aRow[j] = std::max(llS, aRow[j - 1] - nGap);  // no up neighbour in the band
      else
        aRow[j] = llMax3(llS, aRow[j - 1] - nGap, aRow[j] - nGap);
      consider(i, j);
    }
  }
  *pnDownEnd = nBestDown;
  *pnAcrossEnd = nBestAcross;
  *pnScore = nAlignmentScoreAsInt(llBest, szSource, __LINE__);
}
