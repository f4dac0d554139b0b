#ifndef ALIGNMENTSCORES_H
#define ALIGNMENTSCORES_H

// Scores of the alignment operations are summed in 64 bits, so that long
// sequences cannot wrap part-way through; results are handed out as int.

#include <climits>

#include "vek_exception.h"

typedef long long alignmentScore;

inline alignmentScore llMax3(alignmentScore a, alignmentScore b, alignmentScore c) {
  const alignmentScore m = a > b ? a : b;
  return m > c ? m : c;
}

// The score as an int; a score beyond the range of int fails an assertion
// naming the source.
inline int nAlignmentScoreAsInt(alignmentScore llScore, const char* szSource, int nLine) {
  if (llScore < INT_MIN || llScore > INT_MAX)
    throwFailedAssertion(szSource, nLine, "score within the range of int");
  return static_cast<int>(llScore);
}

#endif
