#include "getAlignmentBanded.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "alignmentScores.h"
#include "baseTables.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "getAlignmentBanded";

// The band and the size of the traceback array of the alignment being made,
// for nWhereCameFromAcrossDown.
thread_local int nBandSizeStatic = 0;
thread_local long long nSizeOfWhereCameFromArray = 0;

const char cMovedRight = 'R';  // along the across sequence: across character against a gap
const char cMovedDown = 'W';   // along the down sequence: down character against a gap
const char cMovedDiagonally = 'G';
const char cStartCell = 'Z';

typedef alignmentScore scoreType;

void checkThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

int nPairScore(char cAcross, char cDown) {
  return nMatchMatrix[(unsigned char)cAcross][(unsigned char)cDown];
}

}  // namespace

long long nWhereCameFromAcrossDown(int nAcross, int nDown) {
  checkThat(static_cast<long long>(nDown) - nBandSizeStatic <= nAcross,
            "nDown - nBandSizeStatic <= nAcross", __LINE__);
  if (static_cast<long long>(nAcross) > static_cast<long long>(nDown) + nBandSizeStatic) {
    fprintf(stderr,
            "error in nWhereCameFromAcrossDown nAcross = %d nDown = %d and ! nAcross <= nDown + "
            "nBandSizeStatic\n",
            nAcross, nDown);
    checkThat(false, "false", __LINE__);
  }
  const long long nToReturn = static_cast<long long>(nDown) * (2LL * nBandSizeStatic + 1) +
                              (static_cast<long long>(nAcross) - nDown + nBandSizeStatic);
  if (nToReturn >= nSizeOfWhereCameFromArray || nToReturn < 0) {
    fprintf(stderr,
            "nToReturn = %lld nSizeOfWhereCameFromArray = %lld nAcross = %d nDown = %d "
            "nBandSizeStatic = %d\n",
            nToReturn, nSizeOfWhereCameFromArray, nAcross, nDown, nBandSizeStatic);
    checkThat(false, "false", __LINE__);
  }
  return nToReturn;
}

namespace {

// Fills the band's scores row by row and the traceback cells, in the score
// type T: int where no score can leave its range (nearly always), else the
// 64-bit alignmentScore. A cell's choice is made without branches (which
// the data decide and the processor mostly guesses wrong): the move down
// wins a tie with the move right, and the diagonal a tie with both.
template <class T>
void fillBand(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength, int nSeqAcrossLength, int nGap,
              int nBand, char* pWhereCameFrom) {
  std::vector<T> aScore(static_cast<size_t>(nSeqAcrossLength) + 2, 0);
  const T tGap = static_cast<T>(nGap);
  const long long llRowWidth = 2LL * nBand + 1;

  // row 0: the across characters against gaps
  const int nRow0End = std::min(nBand, nSeqAcrossLength);
  for (int j = 0; j <= nRow0End; ++j) {
    aScore[j] = -tGap * j;
    pWhereCameFrom[j + nBand] = cMovedRight;
  }
  pWhereCameFrom[nBand] = cStartCell;

  T* const pScore = aScore.data();
  for (int i = 1; i <= nSeqDownLength; ++i) {
    const int j0 = std::max(0, i - nBand);
    const long long llLast = std::min(static_cast<long long>(i) + nBand,
                                      static_cast<long long>(nSeqAcrossLength));
    if (llLast < j0) break;  // the remaining rows lie outside the band
    const int nLast = static_cast<int>(llLast);
    // the pair score of an across character with this row's down character
    const unsigned char ucDown = static_cast<unsigned char>(pSeqDown[i - 1]);
    auto pair = [ucDown](char cAcross) -> T {
      return static_cast<T>(nMatchMatrix[static_cast<unsigned char>(cAcross)][ucDown]);
    };
    char* const pRowCells = pWhereCameFrom + static_cast<long long>(i) * llRowWidth + nBand - i;

    // the previous row's score at j - 1, for the cell j being filled
    T tDiag;
    if (j0 == 0) {
      tDiag = pScore[0];
      pScore[0] -= tGap;
      pRowCells[0] = cMovedDown;
    } else {
      // no left neighbour in the band; a tie goes to the move down
      const T tFromDiag = pScore[j0 - 1] + pair(pSeqAcross[j0 - 1]);
      const T tFromUp = pScore[j0] - tGap;
      tDiag = pScore[j0];
      const bool bDiag = tFromDiag > tFromUp;
      pScore[j0] = bDiag ? tFromDiag : tFromUp;
      pRowCells[j0] = bDiag ? cMovedDiagonally : cMovedDown;
    }

    // the cells with an up neighbour in the band; the one at the band's
    // right edge (i + band) has none
    const int nRightEdge = static_cast<long long>(i) + nBand <= nLast ? i + nBand : -1;
    const int nLastWithUp = nRightEdge < 0 ? nLast : nLast - 1;
    T tLeft = pScore[j0];
    for (int j = j0 + 1; j <= nLastWithUp; ++j) {
      const T tFromDiag = tDiag + pair(pSeqAcross[j - 1]);
      const T tUp = pScore[j];
      tDiag = tUp;
      const T tFromUp = tUp - tGap;
      const T tFromLeft = tLeft - tGap;
      const bool bUp = tFromUp >= tFromLeft;
      const T tUpOrLeft = bUp ? tFromUp : tFromLeft;
      const char cUpOrLeft = bUp ? cMovedDown : cMovedRight;
      const bool bDiag = tFromDiag >= tUpOrLeft;
      tLeft = bDiag ? tFromDiag : tUpOrLeft;
      pScore[j] = tLeft;
      pRowCells[j] = bDiag ? cMovedDiagonally : cUpOrLeft;
    }
    if (nRightEdge >= 0 && nRightEdge > j0) {
      const int j = nRightEdge;
      const T tFromDiag = tDiag + pair(pSeqAcross[j - 1]);
      const T tFromLeft = tLeft - tGap;
      const bool bDiag = tFromDiag >= tFromLeft;
      pScore[j] = bDiag ? tFromDiag : tFromLeft;
      pRowCells[j] = bDiag ? cMovedDiagonally : cMovedRight;
    }
  }
}

}  // namespace

void getAlignmentBanded(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                        int nSeqAcrossLength, int nGap, int nMatch, int nMismatch, int nBandSize,
                        RWCString& soDownRow, RWCString& soComparisonRow, RWCString& soAcrossRow,
                        int& nScore) {
  setMatchMatrix(nMatch, nMismatch);
  // A band of 0 would take the first cell's up neighbour from a cell the
  // previous row never computed.
  const int nBand = nBandSize < 1 ? 1 : nBandSize;
  nBandSizeStatic = nBand;

  nSizeOfWhereCameFromArray =
      (static_cast<long long>(nSeqDownLength) + 1) * (2LL * nBand + 1) + 1;
  std::vector<char> aWhereCameFrom(static_cast<size_t>(nSizeOfWhereCameFromArray), 0);
  auto cell = [&](int nAcross, int nDown) -> char& {
    return aWhereCameFrom[static_cast<size_t>(nWhereCameFromAcrossDown(nAcross, nDown))];
  };
  // A cell's score is reached by at most one step per character of the two
  // sequences, each worth at most the largest of the three values.
  const long long llLargestStep = std::max({std::llabs(static_cast<long long>(nGap)),
                                            std::llabs(static_cast<long long>(nMatch)),
                                            std::llabs(static_cast<long long>(nMismatch))});
  const long long llLargestScore =
      (static_cast<long long>(nSeqDownLength) + nSeqAcrossLength + 2) * (llLargestStep + 1);
  if (llLargestScore < INT_MAX / 2)
    fillBand<int>(pSeqDown, pSeqAcross, nSeqDownLength, nSeqAcrossLength, nGap, nBand, aWhereCameFrom.data());
  else
    fillBand<scoreType>(pSeqDown, pSeqAcross, nSeqDownLength, nSeqAcrossLength, nGap, nBand,
                        aWhereCameFrom.data());

  // traceback from the end cell, building the rows backwards
  std::string soDown, soComparison, soAcross;
  const size_t nRoom = static_cast<size_t>(nBand) +
                       static_cast<size_t>(std::max(nSeqDownLength, nSeqAcrossLength));
  soDown.reserve(nRoom);
  soComparison.reserve(nRoom);
  soAcross.reserve(nRoom);
  scoreType llScore = 0;
  int nAcross = nSeqAcrossLength;
  int nDown = nSeqDownLength;
  for (;;) {
    const char cWhereCameFrom = cell(nAcross, nDown);
    if (cWhereCameFrom == cStartCell) break;
    if (cWhereCameFrom == cMovedDiagonally) {
      const char cA = pSeqAcross[nAcross - 1];
      const char cD = pSeqDown[nDown - 1];
      const int nPair = nPairScore(cA, cD);
      soDown += cD;
      soAcross += cA;
      soComparison += nPair < 0 ? 'X' : (nPair == 0 ? '?' : ' ');
      llScore += nPair;
      --nAcross;
      --nDown;
    } else if (cWhereCameFrom == cMovedDown) {
      soDown += pSeqDown[nDown - 1];
      soComparison += '*';
      soAcross += '*';
      llScore -= nGap;
      --nDown;
    } else {
      checkThat(cWhereCameFrom == cMovedRight, "cWhereCameFrom == cMovedRight", __LINE__);
      soDown += '*';
      soComparison += '*';
      soAcross += pSeqAcross[nAcross - 1];
      llScore -= nGap;
      --nAcross;
    }
  }
  std::reverse(soDown.begin(), soDown.end());
  std::reverse(soComparison.begin(), soComparison.end());
  std::reverse(soAcross.begin(), soAcross.end());
  soDownRow = RWCString(soDown.data(), soDown.size());
  soComparisonRow = RWCString(soComparison.data(), soComparison.size());
  soAcrossRow = RWCString(soAcross.data(), soAcross.size());
  nScore = nAlignmentScoreAsInt(llScore, szSource, __LINE__);
}
