/*
 * Tests that mark sequencing-primer candidates unacceptable, each with a reason code, working in
 * place on arrays of primerType. Every test here skips primers already rejected, so a primer keeps
 * the reason of the first test it failed and the order of calls decides which reason is reported.
 * Some steps only compute and store a value (melting temperature, stickiest self match, longest
 * mononucleotide repeat) that whichPrimersAreAcceptable later compares with the model's limits.
 * The counts object tallies the outcome for the report text, and sortAcceptablePrimers puts the
 * acceptable candidates first.
 */
#include "soFormat.h"
#include "primerAcceptance.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "createPrimerCandidates.h"
#include "dGetPrimerMeltingTemperature.h"
#include "findPrimerMatchesElsewhere.h"
#include "modelParameters.h"
#include "primerScreening.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Callers here skip primers already rejected, so the stored reason is that of the first test
// failed.
void reject(primerType* p, unsigned int nReason) {
  p->bAcceptable_ = false;
  p->nWhyNotAcceptable_ = nReason;
}

}  // namespace

// Both limits are inclusive: with limits 55 and 65, a temperature of 54.9 is rejected as too low
// and 65.0 is kept. The temperature is stored for whichPrimersAreAcceptable.
void calculatePrimerMeltingTemperatures(primerType* p, int n) {
  const sorvelParameters* pCP = pModelParameters();
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (!q->bAcceptable_) continue;
    q->dMeltingTemperature_ = dGetPrimerMeltingTemperature(q->pBases_, q->nPrimerLength_);
    if ((double)pCP->nPrimersMinMeltingTempToUse_ > q->dMeltingTemperature_)
      reject(q, nPrimerMeltingTempTooLow);
    else if (q->dMeltingTemperature_ > (double)pCP->nPrimersMaxMeltingTempToUse_)
      reject(q, nPrimerMeltingTempTooHigh);
  }
}

// Same test, but reports whether any primer passed; the flag stays false when n is 0 or every
// primer was already rejected.
void whichPrimersHaveAcceptableMeltingTemp(primerType* p, int n, bool& bSomeAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  bSomeAcceptable = false;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (!q->bAcceptable_) continue;
    q->dMeltingTemperature_ = dGetPrimerMeltingTemperature(q->pBases_, q->nPrimerLength_);
    const double dMin = pCP->nPrimersMinMeltingTempToUse_;
    const double dMax = pCP->nPrimersMaxMeltingTempToUse_;
    if (dMin <= q->dMeltingTemperature_ && q->dMeltingTemperature_ <= dMax)
      bSomeAcceptable = true;
    else
      reject(q, dMin > q->dMeltingTemperature_ ? nPrimerMeltingTempTooLow : nPrimerMeltingTempTooHigh);
  }
}

// Pairs primer base j with reverse-complement base j - i at each offset i and keeps the best
// score. The score only rises from what the primer already holds, and a repeat call finds nothing
// higher, so computing twice gives the same result.
void findStickiestSelfMatch(primerType* p) {
  const int L = p->nPrimerLength_;
  if (L <= 0) return;
  // the primer against its own reverse complement, each offset summed from
  // the 3' end: the position-weighted table of the primer, the base numbers
  // of its reverse complement and the most its bases up to j can add
  static const bool bIsGOrC[4] = {false, true, true, false};
  // One buffer of 6L + 1 ints holds 4L weights, L complement numbers and L + 1 running totals; up
  // to 64 bases it is on the stack, longer primers use the vector.
  int aSmall[6 * 64 + 1];
  std::vector<int> aLarge;
  int* pTable = aSmall;
  if (L > 64) {
    aLarge.resize(size_t(6 * L + 1));
    pTable = aLarge.data();
  }
  int* pComplementNumbers = pTable + 4 * L;
  int* pMost = pTable + 5 * L;  // pMost[j]: the matching weights of bases 0 .. j - 1
  pMost[0] = 0;
  for (int j = 0; j < L; ++j) {
    const int nBase = nNumberFromBase[(unsigned char)p->pBases_[j]];
    const int nWeight = bIsGOrC[nBase] ? 3 : 2;
    // A match weighs 3 where bIsGOrC marks the base number, else 2; any mismatch costs 6.
    for (int b = 0; b < 4; ++b) pTable[j * 4 + b] = b == nBase ? nWeight : -6;
    pComplementNumbers[L - 1 - j] = nNumberFromBase[(unsigned char)cComplementBase(p->pBases_[j])];
    pMost[j + 1] = pMost[j] + nWeight;
  }
  // Offsets cover every overlap of the two strands. Example with L = 20 and i = -5: bases 0 to 14
  // overlap, and the sum starts at -10, twice the offset.
  for (int i = -(L - 1); i <= L - 1; ++i) {
    const int nLow = i > 0 ? i : 0;
    const int nHigh = i >= 0 ? L - 1 : L - 1 + i;
    int nSum = i >= 0 ? 0 : 2 * i;
    // an offset that cannot pass the stickiest so far changes nothing
    if (nSum + pMost[nHigh + 1] - pMost[nLow] <= p->nScoreOfStickiestSelfMatch_) continue;
    int nLargest = -10000;
    int nLargestPos = 0;
    // The best partial sum and where it was reached are kept, so every score counts a stretch that
    // ends at nHigh.
    for (int j = nHigh; j >= nLow; --j) {
      nSum += pTable[j * 4 + pComplementNumbers[j - i]];
      if (nSum > nLargest) {
        nLargest = nSum;
        nLargestPos = j;
      }
    }
    if (nLargest > p->nScoreOfStickiestSelfMatch_) {
      p->nScoreOfStickiestSelfMatch_ = nLargest;
      p->nSelfMatchOffsetOfComplementedPrimer_ = i;
      p->nSelfMatchPosOf3PrimeSubOligo_ = nLargestPos;
    }
  }
}

// Only stores the scores; the self-match rejection happens later in whichPrimersAreAcceptable.
void findPrimerSelfMatches(primerType* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i].bAcceptable_) findStickiestSelfMatch(&p[i]);
}

// A score equal to nPrimersMaxSelfMatchScore_ is kept; only a higher one rejects.
void whichPrimersHaveAcceptableSelfMatch(primerType* p, int n, bool& bSomeAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  bSomeAcceptable = false;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (!q->bAcceptable_) continue;
    findStickiestSelfMatch(q);
    if (q->nScoreOfStickiestSelfMatch_ > pCP->nPrimersMaxSelfMatchScore_)
      reject(q, nPrimerAnnealsToSelf);
    else
      bSomeAcceptable = true;
  }
}

// When several tests fail, the first in this order gives the reason: matches elsewhere, screen
// matches, quality, self match, then low and high melting temperature. A value equal to its limit
// passes each test, and nAcceptable counts the survivors from 0.
void whichPrimersAreAcceptable(primerType* p, int n, int& nAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  nAcceptable = 0;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (!q->bAcceptable_) continue;
    if (q->nScoreOfStickiestFalseMatch_ > pCP->nPrimersMaxMatchElsewhereScoreToUse_)
      reject(q, nPrimerAnnealsElsewhere);
    else if (q->nScoreOfStickiestScreenMatch_ > pCP->nPrimersMaxMatchElsewhereScoreToUse_)
      reject(q, nPrimerAnnealsToScreenSequence);
    else if (q->ucMinQuality_ < pCP->nPrimersMinQuality_)
      reject(q, nPrimerQualityTooLow);
    else if (q->nScoreOfStickiestSelfMatch_ > pCP->nPrimersMaxSelfMatchScore_)
      reject(q, nPrimerAnnealsToSelf);
    else if (q->dMeltingTemperature_ < (double)pCP->nPrimersMinMeltingTempToUse_)
      reject(q, nPrimerMeltingTempTooLow);
    else if (q->dMeltingTemperature_ > (double)pCP->nPrimersMaxMeltingTempToUse_)
      reject(q, nPrimerMeltingTempTooHigh);
    else
      ++nAcceptable;
  }
}

// Longest run of one base, case ignored: "aAAcg" gives 3, and a length of 0 gives 0. The
// lower-case table is built once, on the first call.
int nGetLengthOfMononucleotideRepeat(const char* szBases, int nLength) {
  static const struct lowerCase {
    unsigned char c[256];
    lowerCase() {
      for (int i = 0; i < 256; ++i) c[i] = (unsigned char)tolower(i);
    }
  } lower;
  int nLongest = 0;
  int nRun = 0;
  for (int i = 0; i < nLength; ++i) {
    if (i > 0 && lower.c[(unsigned char)szBases[i]] == lower.c[(unsigned char)szBases[i - 1]])
      ++nRun;
    else
      nRun = 1;
    if (nRun > nLongest) nLongest = nRun;
  }
  return nLongest;
}

// Rejects only when the run exceeds the limit: with limit 4, a run of 4 is kept and a run of 5
// rejected.
void checkPrimersForMononucleotideRepeats(primerType* p, int n, int& nAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  nAcceptable = 0;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (!q->bAcceptable_) continue;
    q->nLongestMononucleotideRepeat_ = nGetLengthOfMononucleotideRepeat(q->pBases_, q->nPrimerLength_);
    if (q->nLongestMononucleotideRepeat_ > pCP->nPrimersMaxLengthOfMononucleotideRepeat_)
      reject(q, nPrimerMononucleotideRepeat);
    else
      ++nAcceptable;
  }
}

// Any character outside acgt in either case rejects the primer; the scan stops at the first such
// character, and a primer of length 0 passes.
void checkPrimersForACGT(primerType* p, int n, int& nAcceptable) {
  static const struct acgtTable {
    bool b[256] = {};
    acgtTable() {
      for (const char* p = "acgtACGT"; *p; ++p) b[(unsigned char)*p] = true;
    }
  } acgt;
  nAcceptable = 0;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (!q->bAcceptable_) continue;
    bool bAllACGT = true;
    for (int j = 0; j < q->nPrimerLength_ && bAllACGT; ++j) bAllACGT = acgt.b[(unsigned char)q->pBases_[j]];
    if (bAllACGT)
      ++nAcceptable;
    else
      reject(q, nPrimerNotAllACGT);
  }
}

// Reasons outside 1 to 17 count as unacceptable but add to no reason tally.
void countsOfWhyPrimersAreNotAcceptable::accountForOnePrimer(const primerType* p) {
  ++nPrimersTried_;
  if (p->bAcceptable_) {
    ++nAcceptablePrimers_;
    return;
  }
  ++nUnacceptablePrimers_;
  if (p->nWhyNotAcceptable_ >= 1 && p->nWhyNotAcceptable_ <= 17) ++nReasonCount_[p->nWhyNotAcceptable_];
}

// Reset first, so repeated passes do not accumulate.
void countsOfWhyPrimersAreNotAcceptable::accountForAllPrimers(primerType* p, int n) {
  *this = countsOfWhyPrimersAreNotAcceptable();
  for (int i = 0; i < n; ++i) accountForOnePrimer(&p[i]);
}

// Appends the totals, then one line per reason as a share of the primers tried; 50 of 200 prints
// 25.00% (50). Reasons are listed in report order, not by number.
void countsOfWhyPrimersAreNotAcceptable::getCountsInString(RWCString& soText) const {
  soText += soFormat("acceptable primers:   %d\nunacceptable primers: %d\nprimers tried:        %d\n",
                           nAcceptablePrimers_, nUnacceptablePrimers_, nPrimersTried_);
  // with nothing tried every percentage is 0
  auto line = [&](const char* szLabel, int nCount) {
    const float fPercent = nPrimersTried_ ? 100.0f * (float)nCount / (float)nPrimersTried_ : 0.0f;
    soText += soFormat("%s%6.2f%% (%d)\n", szLabel, (double)fPercent, nCount);
  };
  line("acceptable primers:                              ", nAcceptablePrimers_);
  line("primers anneal to sequences in file:             ", nReasonCount_[1]);
  line("primers too low quality:                         ", nReasonCount_[6]);
  line("primers anneal to somewhere else in assembly:    ", nReasonCount_[2]);
  line("primers anneal to self:                          ", nReasonCount_[3]);
  line("primers melting temp too low:                    ", nReasonCount_[4]);
  line("primers melting temp too high:                   ", nReasonCount_[5]);
  line("primers with mononucleotide repeats:             ", nReasonCount_[7]);
  line("primers with no template:                        ", nReasonCount_[8]);
  line("primers with not enough templates:               ", nReasonCount_[12]);
  line("primers in single subclone region:               ", nReasonCount_[9]);
  line("primers where high quality discrepancies:        ", nReasonCount_[10]);
  line("primers where high quality unaligned region:     ", nReasonCount_[11]);
  line("primers with not all acgt:                       ", nReasonCount_[13]);
}

// Only the four primer-pair reasons have a text here; any other code ends in throwFailedAssertion.
RWCString soWhyIsPrimerNotAcceptable(unsigned char ucReason) {
  switch (ucReason) {
    case nPrimerPairFormsProductElsewhere:
      return "primer pair forms product somewhere else";
    case nPrimerPairFormsProductWithinOrEnclosing:
      return "primer pair forms product within or enclosing desired product";
    case nPrimerPairMeltingTempsDiffer:
      return "primer melting temperatures differ too much";
    case nPrimerPairFormsPrimerDimer:
      return "primers form primer dimer";
    default:
      throwFailedAssertion("primerAcceptance.cpp", __LINE__, "ucReason is a primer pair reason");
  }
}

// Stable: acceptable primers come first, nearest the cursor first and then shortest, while
// rejected ones keep their relative order behind them.
void sortAcceptablePrimers(primerType* p, int n, bool /*bTopStrand*/) {
  std::stable_sort(p, p + n, [](const primerType& a, const primerType& b) {
    if (a.bAcceptable_ != b.bAcceptable_) return a.bAcceptable_;
    if (!a.bAcceptable_) return false;
    if (a.nUnpaddedDistanceFromCursor_ != b.nUnpaddedDistanceFromCursor_)
      return a.nUnpaddedDistanceFromCursor_ < b.nUnpaddedDistanceFromCursor_;
    return a.nPrimerLength_ < b.nPrimerLength_;
  });
  // Walks the acceptable primers and prints a line to standard output wherever the distance
  // decreases.
  bool bHavePrevious = false;
  int nPreviousDistance = 0;
  for (int i = 0; i < n; ++i) {
    if (!p[i].bAcceptable_) continue;
    if (bHavePrevious && p[i].nUnpaddedDistanceFromCursor_ < nPreviousDistance)
      std::cout << "problem: primers out of order " << i << " old dist " << nPreviousDistance << " new dist "
                << p[i].nUnpaddedDistanceFromCursor_ << std::endl;
    bHavePrevious = true;
    nPreviousDistance = p[i].nUnpaddedDistanceFromCursor_;
  }
}

// Reruns the chain after the clone search, screening as whole-clone primers. The overall test
// comes after the repeat and ACGT checks here, so reasons can differ from pickPrimers2's order,
// and nAcceptable ends as whichPrimersAreAcceptable's count.
void checkWholeClonePrimersAfterCloneSearch(primerType* p, int n, bool bTopStrand, int& nAcceptable) {
  if (pModelParameters()->bPrimersScreenForVector_) findPrimerMatchesAgainstSequencesInFile(p, n, true);
  copyPrimerMatchesFromShorterToLongerPrimers(p, n, bTopStrand);
  calculatePrimerMeltingTemperatures(p, n);
  findPrimerSelfMatches(p, n);
  checkPrimersForMononucleotideRepeats(p, n, nAcceptable);
  checkPrimersForACGT(p, n, nAcceptable);
  whichPrimersAreAcceptable(p, n, nAcceptable);
}
