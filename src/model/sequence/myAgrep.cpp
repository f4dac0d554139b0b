/*
 * Finds where a short query ends in a text with at most k differences, using one bit word per
 * error count d, in which bit j means the first j + 1 query characters match up to the current
 * text position with at most d differences. myAgrepAndFilter then thins out matches that lie close
 * together.
 */
#include "myAgrep.h"

#include <cstdint>
#include <vector>

#include "vek_exception.h"

namespace {

// A/a 0, C/c 1, G/g 2, T/t 3, every other byte 4 (257 entries, as the table
// is indexed by byte value plus a spare).
struct baseClassTable {
  int nNumberFromBase2[257];
  baseClassTable() {
    for (int& n : nNumberFromBase2) n = 4;
    const char* szBases = "ACGT";
    for (int n = 0; n < 4; ++n) {
      nNumberFromBase2[(unsigned char)szBases[n]] = n;
      nNumberFromBase2[(unsigned char)(szBases[n] - 'A' + 'a')] = n;
    }
  }
};

const baseClassTable& classes() {
  static const baseClassTable table;
  return table;
}

}  // namespace

void myAgrep(const char* pText, int nTextLength, const char* pQuery, int nQueryLength,
             int nMaxErrors, RWTValOrderedVector<int>* pMatchPositions,
             RWTValOrderedVector<int>* pMatchScores) {
  if (!(nQueryLength <= static_cast<int>(sizeof(long long) * 8)))
    throwFailedAssertion("myAgrep", __LINE__, "nQueryLength <= sizeof( long long ) * 8");
  if (nQueryLength <= 0) return;  // an empty query has no last character to match
  const int k = nMaxErrors < 0 ? 0 : nMaxErrors;
  const int* pClass = classes().nNumberFromBase2;

  // One mask per base class: bit j is set when query character j is in that class. Example: query
  // "ACG" gives mask 1 for A, 2 for C and 4 for G, and a match is bit 2 (4).
  uint64_t aMasks[5] = {0, 0, 0, 0, 0};
  for (int j = 0; j < nQueryLength; ++j)
    aMasks[pClass[(unsigned char)pQuery[j]]] |= uint64_t(1) << j;
  const uint64_t llMatchBit = uint64_t(1) << (nQueryLength - 1);

  std::vector<uint64_t> llHistory(static_cast<size_t>(k) + 1, 0);
  std::vector<uint64_t> llPreviousTextPosHistory(static_cast<size_t>(k) + 1, 0);
  // before the text, the first d query characters may be left out
  for (int d = 0; d <= k; ++d)
    llPreviousTextPosHistory[d] = d >= 64 ? ~uint64_t(0) : (uint64_t(1) << d) - 1;

  for (int p = 0; p < nTextLength; ++p) {
    const uint64_t llB = aMasks[pClass[(unsigned char)pText[p]]];
    llHistory[0] = ((llHistory[0] << 1) | 1) & llB;
    for (int d = 1; d <= k; ++d) {
      const uint64_t llPrevious = llPreviousTextPosHistory[d - 1];
      // The terms, in order: a matching character extends last position's d word; a substitution
      // comes from last position's d - 1 word shifted, and a skipped text character from it
      // unshifted; a skipped query character comes from this position's d - 1 word shifted; and
      // the first query character is always reachable with one difference.
      llHistory[d] = (((llPreviousTextPosHistory[d] << 1) | 1) & llB) |
                     ((llPrevious | llHistory[d - 1]) << 1) | llPrevious | 1;
    }
    if (llHistory[k] & llMatchBit) {
      // The score is the smallest d whose word holds the match bit; the loop ends by d = k at the
      // latest, whose word was just tested.
      int d = 0;
      while (!(llHistory[d] & llMatchBit)) ++d;
      pMatchPositions->append(p);
      pMatchScores->append(d);
    }
    llPreviousTextPosHistory = llHistory;
  }
}

void myAgrepAndFilter(const char* pText, int nTextLength, const char* pQuery, int nQueryLength,
                      int nMaxErrors, RWTValOrderedVector<int>* pMatchPositions,
                      RWTValOrderedVector<int>* pMatchScores,
                      RWTValOrderedVector<bool>* pKeepFlags) {
  myAgrep(pText, nTextLength, pQuery, nQueryLength, nMaxErrors, pMatchPositions, pMatchScores);
  if (!(pMatchPositions->length() == pMatchScores->length()))
    throwFailedAssertion("myAgrepAndFilter", __LINE__,
                         "pMatchPositions->length() == pMatchScores->length()");
  const int nMatches = pMatchPositions->length();
  for (int n = 0; n < nMatches; ++n) pKeepFlags->append(true);

  const long long llWindow = 2LL * (nMaxErrors < 0 ? 0 : nMaxErrors);
  for (int q = 0; q < nMatches; ++q) {
    const long long llFirstPosition = (*pMatchPositions)[q];
    int nLastInWindow = q;
    int nBest = q;
    for (int r = q + 1; r < nMatches && (*pMatchPositions)[r] - llFirstPosition <= llWindow; ++r) {
      nLastInWindow = r;
      if ((*pMatchScores)[r] < (*pMatchScores)[nBest]) nBest = r;
    }
    // Example with nMaxErrors 1 (window 2): positions 10, 11, 12 scoring 2, 1, 1. From q = 0 the
    // best is 11, the first of the ties, and 10 and 12 lose their flags, so only 11 stays kept.
    for (int r = q; r <= nLastInWindow; ++r)
      if (r != nBest) (*pKeepFlags)[r] = false;
  }
}
