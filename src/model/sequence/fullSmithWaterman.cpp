/*
 * Computes a best local alignment in two scoring passes over one row each. The forward pass finds
 * the first cell holding the best score, which gives the ends. The caller's buffers are then cut
 * there and reversed, and a second pass over the reversed prefixes finds how far back the
 * alignment reaches, which gives the starts. Cutting and reversing once more leaves each buffer
 * holding its aligned piece in the first orientation.
 */
#include "fullSmithWaterman.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "alignmentScores.h"
#include "modelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "fullSmithWaterman";

}  // namespace

void findMaximumPointAndScore(const char* pSeq1, const char* pSeq2, int* pnEnd1, int* pnEnd2,
                              int* pnBestScore, int nGap, int nMatch, int nMismatch) {
  const size_t nLength1 = strlen(pSeq1);
  const size_t nLength2 = strlen(pSeq2);
  // one row of local scores along sequence 2; R[0] stays 0
  std::vector<alignmentScore> aRow(nLength2 + 1, 0);
  alignmentScore llBest = 0;
  size_t nBest1 = 0;
  size_t nBest2 = 0;
  for (size_t j = 1; j <= nLength1; ++j) {
    const char c1 = pSeq1[j - 1];
    // llDiag carries the previous row's value one cell to the left, saved before that cell is
    // overwritten. aRow[i] still holds the value from the row above until the update.
    alignmentScore llDiag = aRow[0];
    for (size_t i = 1; i <= nLength2; ++i) {
      const alignmentScore llS = llDiag + (pSeq2[i - 1] == c1 ? nMatch : -nMismatch);
      llDiag = aRow[i];
      alignmentScore llNew = llMax3(aRow[i] - nGap, aRow[i - 1] - nGap, llS);
      // Clamping to 0 lets an alignment start anywhere, which makes it local.
      if (llNew < 0) llNew = 0;
      aRow[i] = llNew;
      // Strict comparison keeps the first cell in loop order among equal best scores.
      if (llNew > llBest) {
        llBest = llNew;
        nBest1 = j;
        nBest2 = i;
      }
    }
  }
  *pnEnd1 = static_cast<int>(nBest1);
  *pnEnd2 = static_cast<int>(nBest2);
  *pnBestScore = nAlignmentScoreAsInt(llBest, szSource, __LINE__);
}

void reverseString(char* sz) {
  size_t nLeft = 0;
  size_t nRight = strlen(sz);
  // "abc": the first pass swaps indexes 0 and 2, giving "cba". Then nRight is 2 and nLeft is 1, so
  // the loop stops with the middle character untouched.
  while (nRight > nLeft + 1) {
    --nRight;
    const char c = sz[nLeft];
    sz[nLeft] = sz[nRight];
    sz[nRight] = c;
    ++nLeft;
  }
}

void fullSmithWaterman(char* pSeq1, char* pSeq2, int* pnStart1, int* pnStart2, int* pnEnd1,
                       int* pnEnd2, int* pnBestScore, int nGap, int nMatch, int nMismatch) {
  int nEnd1 = 0;
  int nEnd2 = 0;
  findMaximumPointAndScore(pSeq1, pSeq2, &nEnd1, &nEnd2, pnBestScore, nGap, nMatch, nMismatch);

  // the prefixes that end at the best cell, read backwards
  pSeq1[nEnd1] = '\0';
  pSeq2[nEnd2] = '\0';
  reverseString(pSeq1);
  reverseString(pSeq2);

  int nReversedEnd1 = 0;
  int nReversedEnd2 = 0;
  int nBestReversedScore = 0;
  findMaximumPointAndScore(pSeq1, pSeq2, &nReversedEnd1, &nReversedEnd2, &nBestReversedScore,
                           nGap, nMatch, nMismatch);

  fprintf(pModelRunOutput(), "pnBestScore = %d nBestReversedScore = %d\n", *pnBestScore,
          nBestReversedScore);
  // Both passes score the same best alignment, so a difference stops the run with a failed
  // assertion.
  if (*pnBestScore != nBestReversedScore)
    throwFailedAssertion(szSource, __LINE__, "*pnBestScore == nBestReversedScore");

  // the buffers now hold exactly the aligned pieces, in their first orientation
  pSeq1[nReversedEnd1] = '\0';
  pSeq2[nReversedEnd2] = '\0';
  reverseString(pSeq1);
  reverseString(pSeq2);

  *pnStart1 = nEnd1 - nReversedEnd1;
  *pnStart2 = nEnd2 - nReversedEnd2;
  *pnEnd1 = nEnd1 - 1;
  *pnEnd2 = nEnd2 - 1;
}
