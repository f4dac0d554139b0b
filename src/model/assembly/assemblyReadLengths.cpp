/*
 * Measures how long reads are across a set of contigs and summarizes the lengths as a mean and
 * standard deviation. The file-local length helper feeds a two-pass routine. The first pass covers
 * every read with a high-quality segment. The second drops the long outliers the first pass
 * exposes. The Assembly methods keep the result in three members and compute it lazily:
 * getReadLengthStatistics runs the scan only until bReadLengthStatisticsFound_ is set.
 */
#include <cmath>
#include <vector>

#include "assembly.h"
#include "contig.h"

namespace {

// A read's length in unpadded consensus bases from its first sequenced base
// to the end of its high-quality segment; false for a read without one.
bool bReadLength(Contig* pContig, LocatedFragment* pLocFrag, double& dLength) {
  if (pLocFrag->bNoHighQualitySegment_) return false;
  // A forward read runs from its align start to its quality clip end, and a complemented read from
  // its quality clip start to its align end. For example, unpadded align start 101 and clip end
  // 600 give 500.
  if (!pLocFrag->bComplemented_)
    dLength = pContig->nUnpaddedIndex(pLocFrag->nQualityClipEnd_) - pContig->nUnpaddedIndex(pLocFrag->nAlignStart_) + 1;
  else
    dLength = pContig->nUnpaddedIndex(pLocFrag->nGetAlignEnd()) - pContig->nUnpaddedIndex(pLocFrag->nQualityClipStart_) +
              1;
  return true;
}

}  // namespace

void findReadLengthStatisticsOfContigs(Contig* const* ppContigs, int nContigs, double& dMean,
                                       double& dStandardDeviation) {
  std::vector<double> aLengths;
  for (int c = 0; c < nContigs; ++c) {
    Contig* pContig = ppContigs[c];
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      double dLength = 0;
      if (bReadLength(pContig, pContig->apLocatedFragment_[n], dLength)) aLengths.push_back(dLength);
    }
  }
  auto stats = [](const std::vector<double>& a, double dBelow, double& dM, double& dSD) {
    double dN = 0, dSum = 0, dSumSquares = 0;
    for (double d : a) {
      // Only values strictly below dBelow count, so a read exactly at the cutoff is dropped.
      if (!(d < dBelow)) continue;
      dN += 1;
      dSum += d;
      dSumSquares += d * d;
    }
    if (dN == 0) {
      dM = dSD = 0;
      return;
    }
    dM = dSum / dN;
    const double dVariance = dSumSquares / dN - dM * dM;
    dSD = dVariance > 0 ? sqrt(dVariance) : 0;
  };
  // HUGE_VAL as the bound lets every length into the first pass.
  stats(aLengths, HUGE_VAL, dMean, dStandardDeviation);
  // With no lengths, the first pass has already set both outputs to 0.
  if (aLengths.empty()) return;
  // again without the reads of 3 standard deviations or more above the mean
  const int nCut = (int)(dMean + 3.0 * dStandardDeviation);
  stats(aLengths, nCut, dMean, dStandardDeviation);
}

void Assembly::findReadLengthStatistics() {
  std::vector<Contig*> a;
  for (int n = 0; n < dapContigs_.length(); ++n) a.push_back(dapContigs_[n]);
  findReadLengthStatisticsOfContigs(a.data(), (int)a.size(), dReadLengthMean_, dReadLengthStandardDeviation_);
  bReadLengthStatisticsFound_ = true;
}

void Assembly::getReadLengthStatistics(double& dMean, double& dStandardDeviation) {
  if (!bReadLengthStatisticsFound_) findReadLengthStatistics();
  dMean = dReadLengthMean_;
  dStandardDeviation = dReadLengthStandardDeviation_;
}
