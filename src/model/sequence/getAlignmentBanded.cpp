#include "getAlignmentBanded.h"

#include <algorithm>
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

void getAlignmentBanded(const char* pSeqDown, const char* pSeqAcross, int nSeqDownLength,
                        int nSeqAcrossLength, int nGap, int nMatch, int nMismatch, int nBandSize,
                        RWCString& soDownRow, RWCString& soComparisonRow, RWCString& soAcrossRow,
                        int& nScore) {
  setMatchMatrix(nMatch, nMismatch);
  // A band of 0 would take the first cell's up neighbour from a cell the
  // previous row never computed.
  const int nBand = nBandSize < 1 ? 1 : nBandSize;
  nBandSizeStatic = nBand;

  std::vector<scoreType> aScore(static_cast<size_t>(nSeqAcrossLength) + 2, 0);
  nSizeOfWhereCameFromArray =
      (static_cast<long long>(nSeqDownLength) + 1) * (2LL * nBand + 1) + 1;
  std::vector<char> aWhereCameFrom(static_cast<size_t>(nSizeOfWhereCameFromArray), 0);
  auto cell = [&](int nAcross, int nDown) -> char& {
    return aWhereCameFrom[static_cast<size_t>(nWhereCameFromAcrossDown(nAcross, nDown))];
  };

  // row 0: the across characters against gaps
  const int nRow0End = std::min(nBand, nSeqAcrossLength);
  for (int j = 0; j <= nRow0End; ++j) {
    aScore[j] = -static_cast<scoreType>(nGap) * j;
    cell(j, 0) = cMovedRight;
  }
  cell(0, 0) = cStartCell;

  for (int i = 1; i <= nSeqDownLength; ++i) {
    const int j0 = std::max(0, i - nBand);
    const long long llLast = std::min(static_cast<long long>(i) + nBand,
                                      static_cast<long long>(nSeqAcrossLength));
    if (llLast < j0) break;  // the remaining rows lie outside the band
    const int nLast = static_cast<int>(llLast);
    const char cDown = pSeqDown[i - 1];
    // the row's cells lie in the band, so they are addressed directly (cell()
    // checks each place against it)
    char* const pRowCells = aWhereCameFrom.data() + static_cast<long long>(i) * (2LL * nBand + 1) + nBand - i;

    // the previous row's score at j - 1, for the cell j being filled
    scoreType llDiag = 0;
    if (j0 == 0) {
      llDiag = aScore[0];
      aScore[0] -= nGap;
      pRowCells[0] = cMovedDown;
    } else {
      // no left neighbour in the band; a tie goes to the move down
      const scoreType llFromDiag = aScore[j0 - 1] + nPairScore(pSeqAcross[j0 - 1], cDown);
      const scoreType llFromUp = aScore[j0] - nGap;
      llDiag = aScore[j0];
      if (llFromDiag > llFromUp) {
        aScore[j0] = llFromDiag;
        pRowCells[j0] = cMovedDiagonally;
      } else {
        aScore[j0] = llFromUp;
        pRowCells[j0] = cMovedDown;
      }
    }

    const long long llRightEdge = static_cast<long long>(i) + nBand;
    for (int j = j0 + 1; j <= nLast; ++j) {
      const scoreType llFromDiag = llDiag + nPairScore(pSeqAcross[j - 1], cDown);
      const scoreType llFromLeft = aScore[j - 1] - nGap;
      llDiag = aScore[j];
      if (j == llRightEdge) {
        // no up neighbour in the band
        if (llFromDiag >= llFromLeft) {
          aScore[j] = llFromDiag;
          pRowCells[j] = cMovedDiagonally;
        } else {
          aScore[j] = llFromLeft;
          pRowCells[j] = cMovedRight;
        }
      } else {
        const scoreType llFromUp = aScore[j] - nGap;
        if (llFromDiag >= llFromUp && llFromDiag >= llFromLeft) {
          aScore[j] = llFromDiag;
          pRowCells[j] = cMovedDiagonally;
        } else if (llFromUp >= llFromDiag && llFromUp >= llFromLeft) {
          aScore[j] = llFromUp;
          pRowCells[j] = cMovedDown;
        } else {
          aScore[j] = llFromLeft;
          pRowCells[j] = cMovedRight;
        }
      }
    }
  }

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
