/*
 * Finds tandem repeats by aligning a sequence locally against itself shifted by 1 to 5 positions.
 * findRepeat sweeps the band forwards with one row of scores and reports the best score and the
 * cell where it ends. findAlignment takes that score and cell, sweeps the band backwards from the
 * end to find where a path reaching the score starts, then traces that path forward into three
 * display rows. Both fill the match matrix with setMatchMatrix(1, nRepeatGap) before scoring, so
 * the score passed between them is computed under the same pair scores.
 */
#include "findRepeat.h"

#include <cstdio>
#include <string>
#include <vector>

#include "alignmentScores.h"
#include "baseTables.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "findRepeat";

const int nRepeatGap = 4;
const int nWidestUnit = 5;  // the band: offsets 1 to 5

void checkThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

// Casting the bytes to unsigned char keeps bytes above 127 from giving negative indexes; the first
// index is the column character.
int nPair(const char* pString, long long nColumnChar, long long nRowChar) {
  return nMatchMatrix[(unsigned char)pString[nColumnChar]][(unsigned char)pString[nRowChar]];
}

}  // namespace

void findRepeat(const char* pString, int nStringLength, int* pnScore,
                int* pnEndingRowOfBestScoredAlignment, int* pnEndingColOfBestScoredAlignment) {
  setMatchMatrix(1, nRepeatGap);
  // A negative length is treated as empty: the row then has one entry and no row is scored.
  const int nLength = nStringLength < 0 ? 0 : nStringLength;
  // R[j] holds the cell (i - 1, j) until row i replaces it
  std::vector<alignmentScore> aRow(static_cast<size_t>(nLength) + 1, 0);
  // With the best starting at 0 and the strict comparison below, the first cell in row-major order
  // that reaches the top score is kept.
  alignmentScore llBest = 0;
  int nBestRow = 0;
  int nBestCol = 0;
  // Rows stop at nLength - 5 so that the widest column, i + 5, still names a character of the
  // string.
  for (int i = 1; i <= nLength - nWidestUnit; ++i) {
    alignmentScore llDiag = aRow[i];  // the cell (i - 1, i)
    for (int j = i + 1; j <= i + nWidestUnit; ++j) {
      // Compares 1-based characters j and i. For "AAAAAAA", cell (1, 2) scores 0 + 1 = 1, and cell
      // (2, 3) then scores 1 + 1 = 2 from it.
      alignmentScore llScore = llDiag + nPair(pString, j - 1, i - 1);
      // Clamping at 0 makes the alignment local, so a repeat may begin at any cell.
      if (llScore < 0) llScore = 0;
      // Saves (i - 1, j) before it is overwritten, because it is the diagonal predecessor of the
      // next column.
      llDiag = aRow[j];
      // the vertical neighbour (i - 1, j) lies outside the band when j = i + 5
      if (j < i + nWidestUnit && aRow[j] - nRepeatGap > llScore) llScore = aRow[j] - nRepeatGap;
      // the horizontal neighbour (i, j - 1) lies outside the band when j = i + 1
      if (j > i + 1 && aRow[j - 1] - nRepeatGap > llScore) llScore = aRow[j - 1] - nRepeatGap;
      aRow[j] = llScore;
      if (llScore > llBest) {
        llBest = llScore;
        nBestRow = i;
        nBestCol = j;
      }
    }
  }
  *pnScore = nAlignmentScoreAsInt(llBest, szSource, __LINE__);
  *pnEndingRowOfBestScoredAlignment = nBestRow;
  *pnEndingColOfBestScoredAlignment = nBestCol;
}

void findAlignment(const char* pString, int nStringLength, int nScore,
                   int nEndingRowOfBestScoredAlignment, int nEndingColOfBestScoredAlignment,
                   int* pnStartingRow, int* pnStartingCol, RWCString& soAlignment1,
                   RWCString& soAlignment2, RWCString& soAlignment3) {
  const int nEndRow = nEndingRowOfBestScoredAlignment;
  const int nEndCol = nEndingColOfBestScoredAlignment;
  checkThat(nEndRow <= nStringLength, "nEndingRowOfBestScoredAlignment <= nStringLength",
            __LINE__);
  checkThat(nEndCol <= nStringLength, "nEndingColOfBestScoredAlignment <= nStringLength",
            __LINE__);
  // The end must be a cell of the band; any other end would send the walk
  // through cells that were never computed.
  checkThat(nEndRow >= 0 && nEndCol > nEndRow && nEndCol <= nEndRow + nWidestUnit,
            "end cell within the band", __LINE__);
  setMatchMatrix(1, nRepeatGap);

  // Here aRow[j] holds the best score from grid point (i + 1, j) forward to the end cell until row
  // i replaces it; the extra entry covers column nEndCol + 1.
  std::vector<alignmentScore> aRow(static_cast<size_t>(nStringLength) + 2, 0);
  // Each row gets five moves, one per unit length: cell (i, j) lands at (j - i - 1) + 5i, so (2,
  // 4) is entry 11. Rows up to nStringLength stay inside the table.
  std::vector<char> aWhereCameFrom(static_cast<size_t>(nWidestUnit) * nStringLength + nWidestUnit,
                                   0);
  auto cDirection = [&](int i, int j) -> char& {
    return aWhereCameFrom[static_cast<size_t>(j - i - 1) + static_cast<size_t>(nWidestUnit) * i];
  };

  // Rows run backwards so that every cell's successors, to its right in the same row and in the
  // row below, are already scored when the cell is reached.
  for (int i = nEndRow; i >= 0; --i) {
    const int nTopCol = i + nWidestUnit < nEndCol ? i + nWidestUnit : nEndCol;
    // the row i + 1 value of the column right of the cell being computed
    alignmentScore llOldRight = aRow[static_cast<size_t>(nTopCol) + 1];
    for (int j = nTopCol; j >= i + 1; --j) {
      const alignmentScore llOldHere = aRow[j];  // the cell (i + 1, j)
      alignmentScore llScore = 0;
      char cMove = 0;
      // The end cell closes every path with 0. Other cells on its row can only move right, and
      // cells on its column can only move down.
      if (i == nEndRow && j == nEndCol) {
        cMove = 'Z';
        llScore = 0;
      } else if (i == nEndRow) {
        cMove = 'L';
        llScore = aRow[j + 1] - nRepeatGap;
      } else if (j == nEndCol) {
        cMove = 'U';
        llScore = llOldHere - nRepeatGap;
      } else {
        // A diagonal move enters (i + 1, j + 1) and adds the pair score of 0-based characters i
        // and j, the same pair findRepeat scores at that cell.
        const alignmentScore llDiag = llOldRight + nPair(pString, j, i);
        const alignmentScore llDown = llOldHere - nRepeatGap;
        const alignmentScore llAlong = aRow[j + 1] - nRepeatGap;
        // Ties always go to the diagonal, and between the two gaps to the move along the row.
        if (j == i + nWidestUnit) {
          // no move along the columns inside the band
          cMove = llDiag >= llDown ? 'D' : 'U';
        } else if (j == i + 1) {
          // the downward move would leave the band
          cMove = llDiag >= llAlong ? 'D' : 'L';
        } else if (llDiag >= llDown && llDiag >= llAlong) {
          cMove = 'D';
        } else {
          cMove = llAlong >= llDown ? 'L' : 'U';
        }
        llScore = cMove == 'D' ? llDiag : (cMove == 'L' ? llAlong : llDown);
      }
      aRow[j] = llScore;
      cDirection(i, j) = cMove;
      // The old (i + 1, j) becomes the diagonal successor of the next cell, (i, j - 1).
      llOldRight = llOldHere;

      // The first grid point in this backward order whose path to the end scores exactly nScore is
      // taken as the start; no later cell is scored.
      if (llScore != nScore) continue;

      // the start: trace forward to the end cell
      *pnStartingRow = i;
      *pnStartingCol = j;
      std::string so1, so2, so3;
      int nRow = i;
      int nCol = j;
      // The walk only visits cells to the right in this row or in rows already done, so returning
      // early leaves nothing unscored for it. Row 1 reads from 0-based nRow, row 3 from nCol.
      for (char c = cDirection(nRow, nCol); c != 'Z'; c = cDirection(nRow, nCol)) {
        if (c == 'D') {
          so1 += pString[nRow];
          so2 += pString[nRow] == pString[nCol] ? ' ' : 'X';
          so3 += pString[nCol];
          ++nRow;
          ++nCol;
        } else if (c == 'U') {
          so1 += pString[nRow];
          so2 += '*';
          so3 += '*';
          ++nRow;
        } else {
          so1 += '*';
          so2 += '*';
          so3 += pString[nCol];
          ++nCol;
        }
      }
      soAlignment1 = RWCString(so1.data(), so1.size());
      soAlignment2 = RWCString(so2.data(), so2.size());
      soAlignment3 = RWCString(so3.data(), so3.size());
      checkThat(soAlignment1.length() == soAlignment2.length(),
                "soAlignment1.length() == soAlignment2.length()", __LINE__);
      checkThat(soAlignment2.length() == soAlignment3.length(),
                "soAlignment2.length() == soAlignment3.length()", __LINE__);
      return;
    }
  }
  // Reached when no grid point's score equals nScore, for example when nScore is not the score
  // findRepeat gave for this end.
  fprintf(stderr, "couldn't find best score\n");
  checkThat(false, "false", __LINE__);
}
