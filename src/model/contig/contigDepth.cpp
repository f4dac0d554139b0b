// Depth statistics of a contig and the self-checks of its read placement
// and position table.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "contig.h"
#include "modelParameters.h"
#include "soAddCommas.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Computes a contig's depth of coverage two ways and checks that its reads and its
// unpadded-position table fit the consensus. The mean depth divides the summed read lengths by the
// padded length. The detailed statistics count, per padded column, only runs of read bases whose
// quality reaches the model's threshold, using a difference array and a prefix sum. The two checks
// gather error text or throw InputDataError naming the contig or read.
double Contig::dGetDepthOfCoverage() {
  const int L = length();
  if (L == 0) return 0.0;
  double dSum = 0.0;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) dSum += apLocatedFragment_[n]->length();
  return dSum / L;
}

// Three-way comparison in the qsort style: -1, 1 or 0.
int nCompareIntegers(const int* pn1, const int* pn2) {
  if (*pn1 < *pn2) return -1;
  if (*pn1 > *pn2) return 1;
  return 0;
}

void Contig::getDepthOfCoverage(int& nMin, int& nMax, int& nMedian, int& nMean) {
  const int L = length();
  nMin = nMax = nMedian = nMean = 0;
  if (L == 0) return;
  const int nThreshold = pModelParameters()->nQualityThresholdForNavigateByDepthOfCoverage_;
  // one +1 where a good run of a read starts and one -1 where it ends
  std::vector<int> aReadDepth((size_t)L + 2, 0);
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    // Clamps the read's align-clipped span to columns 1..L, so only the part inside the contig
    // counts; a span that empties out is skipped.
    const int nFrom = pLocFrag->nAlignClipStart_ > 1 ? pLocFrag->nAlignClipStart_ : 1;
    const int nTo = pLocFrag->nAlignClipEnd_ < L ? pLocFrag->nAlignClipEnd_ : L;
    if (nFrom > nTo) continue;
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    bool bInRun = false;
    for (int p = nFrom; p <= nTo; ++p) {
      // pRead is indexed from the read's align start, so column p is read base p - nAlignStart;
      // the first column below threshold takes the -1 that ends the run.
      const bool bGood = nQualityForArithmetic(pRead[p - nAlignStart].ucQuality_) >= nThreshold;
      if (bGood && !bInRun) {
        ++aReadDepth[p];
        bInRun = true;
      } else if (!bGood && bInRun) {
        --aReadDepth[p];
        bInRun = false;
      }
    }
    // A run still open at nTo closes at nTo + 1, hence L + 2 slots. Example: a read good on 3..5
    // in a contig of length 6 marks +1 at 3 and -1 at 6, giving depth 1 on 3..5.
    if (bInRun) --aReadDepth[nTo + 1];
  }
  long long llSum = 0;
  int nDepth = 0;
  // The prefix sum turns the marks into per-column depth in place; the sum is a long long so a
  // deep, long contig cannot overflow it.
  for (int p = 1; p <= L; ++p) {
    nDepth += aReadDepth[p];
    aReadDepth[p] = nDepth;
    llSum += nDepth;
    if (p == 1 || nDepth < nMin) nMin = nDepth;
    if (p == 1 || nDepth > nMax) nMax = nDepth;
  }
  // Integer division truncates: total 10 over 4 columns gives 2.
  nMean = (int)(llSum / L);
  // the median of the depths of columns 1..L (the upper one of an even count)
  std::vector<int>::iterator itMiddle = aReadDepth.begin() + 1 + L / 2;
  std::nth_element(aReadDepth.begin() + 1, itMiddle, aReadDepth.begin() + 1 + L);
  nMedian = *itMiddle;
}

// Reports every offending read rather than the first: reads with no bases, and aligned reads whose
// padded span lies wholly outside 1..L. Wholly unaligned reads are skipped, but only after the
// empty check.
bool Contig::bIsSomeReadNotOnConsensus(RWCString& soErrors) {
  const int L = length();
  bool bSomething = false;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->length() == 0) {
      soErrors += pLocFrag->soName_ + " has no bases ";
      bSomething = true;
      continue;
    }
    if (pLocFrag->bWholeReadUnaligned_) continue;
    if (pLocFrag->nGetAlignStart() > L || pLocFrag->nGetAlignEnd() < 1) {
      soErrors += pLocFrag->soName_ + " padded positions " + soAddCommas(pLocFrag->nGetAlignStart()) + "-" +
                  soAddCommas(pLocFrag->nGetAlignEnd()) + " but contig " + soName_ + " is in range " + "1" + "-" +
                  soAddCommas(L) + " ";
      bSomething = true;
    }
  }
  return bSomething;
}

void Contig::throwErrorIfReadsAreNotOnConsensus() {
  RWCString soErrors;
  if (bIsSomeReadNotOnConsensus(soErrors))
    throw InputDataError(soErrors + "\n(File 'contig.cpp', line " + RWCString((long)__LINE__) + ")");
}

// Counts non-pad columns from the left; at each base column the count must equal the table's
// unpadded value, and the first mismatch throws with both positions. Pad columns are not looked
// up.
void Contig::throwErrorIfUnpaddedPositionsArrayIsWrong() {
  const int L = length();
  int nCount = 0;
  for (int p = 1; p <= L; ++p) {
    if ((*this)[p].bIsPad()) continue;
    ++nCount;
    // a table that does not reach this column is wrong here too
    const unpaddedFromPadded& t = unpaddedFromPadded_;
    // The null pointer and index bounds are tested before the lookup, so nUnpaddedFromPadded is
    // only asked about columns inside the table.
    const bool bInTable = t.pUnpaddedPositions_ && t.nUnpaddedPositionsMinIndex_ <= p && p <= t.nUnpaddedPositionsMaxIndex_;
    if (!bInTable || t.nUnpaddedFromPadded(p) != nCount)
      throw InputDataError(soName_ + " nUnpaddedIndex table is wrong starting at padded " + RWCString((long)p) +
                           " or unpadded " + RWCString((long)nCount) + "\n(File 'contig.cpp', line " +
                           RWCString((long)__LINE__) + ")");
  }
}
