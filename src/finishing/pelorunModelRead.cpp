/*
 * Builds the run's model read from every aligned read of every contig. Per unpadded position, in
 * the direction of sequencing, it counts the reads at each quality and turns those counts into
 * cumulative quality distributions. Medians of these give the expected quality of one read and of
 * the best of several. createModelRead resets and refills all the shared arrays; makeModelRead
 * then derives the per-template model reads and the segment bounds. dGetErrorsFixedAtBase
 * estimates how much of a consensus base's error a new read removes, and both reports rebuild the
 * model before printing from it.
 */
#include "pelorunModelRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

using qualityDistribution = std::array<float, nMAX_QUALITY_LEVEL2 + 1>;

sorvelParameters* pParameters() { return pModelParameters(); }

// The smallest quality whose entry, raised to the power k, is at least 0.5
// (bStrictly: greater than 0.5); nNone when there is none.
int nMedianOfBestOf(const qualityDistribution& a, int k, bool bStrictly, int nNone) {
  // a holds cumulative fractions, so a[q] to the power k is the chance that k independent reads,
  // and so the best of them, all have quality q or less; the first q where this reaches one half
  // is the median of the best of k.
  for (int q = 0; q <= nMAX_QUALITY_LEVEL2; ++q) {
    const double d = std::pow(double(a[q]), k);
    if (bStrictly ? d > 0.5 : d >= 0.5) return q;
  }
  return nNone;
}

// The value a count has when it is made by adding 1.0f that many times to
// 0.0f: exact up to 2^24, where adding one more no longer changes it.
float fCountAsAddedUp(long long nCount) { return float(std::min<long long>(nCount, 1LL << 24)); }

// Per read position (unpadded, from 0 in the read's direction), how many
// reads have each quality there, how many reach it and how many of those
// are aligned there; and the number of reads counted.
struct readCounts {
  std::vector<std::array<int, nMAX_QUALITY_LEVEL2 + 1>> aaQualities_;
  std::vector<int> aReads_;
  std::vector<int> aAligned_;
  int nReads_ = 0;

  void countBase(size_t n, unsigned char ucQuality) {
    if (ucQuality == 98 || ucQuality == 99) return;  // set by editing: not a measured quality
    ++aaQualities_[n][size_t(std::min<int>(ucQuality, nMAX_QUALITY_LEVEL2))];
    ++aReads_[n];
    ++aAligned_[n];
  }

  // Each real read that is aligned somewhere is counted. The arrays grow to its padded length,
  // which is never less than its unpadded length, so every position indexed below exists.
  void addReadsOf(Contig* pContig) {
    for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead) {
      LocatedFragment* pRead = pContig->pLocatedFragmentGet(nRead);
      if (pRead->bIsAFakeRead() || pRead->bWholeReadUnaligned_) continue;
      const int nPaddedLength = pRead->length();
      if (int(aaQualities_.size()) < nPaddedLength) {
        aaQualities_.resize(size_t(nPaddedLength), std::array<int, nMAX_QUALITY_LEVEL2 + 1>());
        aReads_.resize(size_t(nPaddedLength), 0);
        aAligned_.resize(size_t(nPaddedLength), 0);
      }
      ++nReads_;

      // S..E is the read's span in padded consensus positions and A..B its aligned part; bases
      // outside A..B are counted as reached at quality 0 but not as aligned.
      const int S = pRead->nGetAlignStart();
      const int E = S + nPaddedLength - 1;
      const int A = pRead->nGetAlignClipStart();
      const int B = pRead->nGetAlignClipEnd();
      int nUnpaddedOrientedReadPos = 0;
      // one base at padded consensus position c, inside or outside the
      // aligned region
      auto visit = [&](int c, bool bAligned) {
        const Ntide nt = pRead->ntGetFragFromConsPos(c);
        if (nt.cGetBase() == '*') return;
        ++nUnpaddedOrientedReadPos;
        const size_t n = size_t(nUnpaddedOrientedReadPos - 1);
        // Bases shown as 'x' are counted with their own quality, and as aligned, even outside
        // A..B.
        if (bAligned || nt.cGetBase() == 'x') {
          countBase(n, nt.ucGetQuality());
        } else {
          ++aaQualities_[n][0];
          ++aReads_[n];
        }
      };
      if (!pRead->bIsComplemented()) {
        for (int c = S; c <= E; ++c) visit(c, c >= A && c <= B);
      } else {
        for (int c = E; c >= S; --c) visit(c, c >= A && c <= B);
      }
      VEK_ASSERT(pRead->nGetUnpaddedSeqLength() == nUnpaddedOrientedReadPos);
    }
  }
};

}  // namespace

pelorunModelRead* pelorunModelRead::pGetRunModel() {
  // One model per process, made on the first call; each createModelRead refills it in place.
  static pelorunModelRead model;
  return &model;
}

void pelorunModelRead::createModelRead(Assembly* pAssembly) {
  // the table of error probabilities is filled at start-up; a process that
  // skipped it (a test driver) gets it here
  if (dErrorRateFromQuality[0] != 1.0) setErrorRateFromQuality();
  paQualityDistributions_.clear();
  paNumberOfReadsAtModelReadPos_.clear();
  paNumberOfAlignedReadsAtModelReadPos_.clear();

  // The reads are counted contig by contig, on the run's threads where
  // there are several, each into counts of its own, added up afterwards:
  // counts do not depend on the order in which they are made.
  const int nContigs = pAssembly->nNumContigs();
  // Each worker adds into its own readCounts, chosen by its worker number, so no counts are shared
  // between threads.
  const unsigned nThreads = nContigs > 1 ? nLoadSaveThreads() : 1u;
  std::vector<readCounts> aCounts(nThreads);
  if (nThreads <= 1) {
    for (int nContig = 0; nContig < nContigs; ++nContig) aCounts[0].addReadsOf(pAssembly->pGetContig(nContig));
  } else {
    runInOrder(
        size_t(nContigs), nThreads - 1, size_t(nContigs),
        [&](size_t nTask, unsigned nWorker) { aCounts[nWorker].addReadsOf(pAssembly->pGetContig(int(nTask))); },
        [](size_t) {});
  }
  int N = 0;
  size_t nPositions = 0;
  for (const readCounts& c : aCounts) {
    N += c.nReads_;
    nPositions = std::max(nPositions, c.aaQualities_.size());
  }
  paQualityDistributions_.assign(nPositions, qualityDistribution());
  paNumberOfReadsAtModelReadPos_.assign(nPositions, 0);
  paNumberOfAlignedReadsAtModelReadPos_.assign(nPositions, 0);
  for (size_t p = 0; p < nPositions; ++p) {
    for (int q = 0; q <= nMAX_QUALITY_LEVEL2; ++q) {
      // The count is summed as an integer and then converted, so the float is the same whatever
      // the number of threads.
      long long nCount = 0;
      for (const readCounts& c : aCounts)
        if (p < c.aaQualities_.size()) nCount += c.aaQualities_[p][size_t(q)];
      paQualityDistributions_[p][size_t(q)] = fCountAsAddedUp(nCount);
    }
    for (const readCounts& c : aCounts) {
      if (p >= c.aaQualities_.size()) continue;
      paNumberOfReadsAtModelReadPos_[p] += c.aReads_[p];
      paNumberOfAlignedReadsAtModelReadPos_[p] += c.aAligned_[p];
    }
  }
  nNumberOfReadsInModelRead_ = N;

  // Trailing positions reached by too few reads say nothing.
  const int T = std::max(1, N / 10);
  while (!paNumberOfReadsAtModelReadPos_.empty() && paNumberOfReadsAtModelReadPos_.back() < T) {
    paQualityDistributions_.pop_back();
    paNumberOfReadsAtModelReadPos_.pop_back();
    paNumberOfAlignedReadsAtModelReadPos_.pop_back();
  }
  // A negative maximum counts as 0 and empties the model.
  const size_t nMaximum = size_t(std::max(0, pParameters()->nPelorunMaximumFinishingReadLength_));
  if (paQualityDistributions_.size() > nMaximum) {
    paQualityDistributions_.resize(nMaximum);
    paNumberOfReadsAtModelReadPos_.resize(nMaximum);
    paNumberOfAlignedReadsAtModelReadPos_.resize(nMaximum);
  }

  const bool bLong = pParameters()->bPelorunUseLongModelReadRatherThanShort_;
  for (size_t p = 0; p < paQualityDistributions_.size(); ++p) {
    qualityDistribution& a = paQualityDistributions_[p];
    const int n = paNumberOfReadsAtModelReadPos_[p];
    // This happens only when every base at the position had quality 98 or 99; cumulative entries
    // that are all 1 give it median quality 0.
    if (n == 0) {
      // no read: every read counts as quality 0 here
      a.fill(1.0f);
      continue;
    }
    // reads too short to reach this position count as quality 0 there
    if (!bLong) a[0] += float(N - n);
    // The prefix sums make a[q] the count of quality q or less; the counts add up to the divisor,
    // so the last entry comes to 1.
    for (int q = 1; q <= nMAX_QUALITY_LEVEL2; ++q) a[q] += a[q - 1];
    const float fDivisor = float(bLong ? n : N);
    for (int q = 0; q <= nMAX_QUALITY_LEVEL2; ++q) a[q] /= fDivisor;
    float* pArrayOfQualityValues = a.data();
    VEK_ASSERT(pArrayOfQualityValues[nMAX_QUALITY_LEVEL2] == 1.0);
  }

  if (pParameters()->bPelorunEmulate9_66Behavior_) addRedundancyToModelReadFor9_66();
  makeModelRead();
}

void pelorunModelRead::addRedundancyToModelReadFor9_66() {
  // A redundancy below 2 changes nothing.
  const int r = int(pParameters()->dPelorunRedundancy_) - 1;
  if (r <= 0) return;
  for (qualityDistribution& a : paQualityDistributions_) {
    // Shifting the cumulative entries down by r lowers every quality by r, clamped at 0. Example:
    // r 2 turns quality 30 into 28 and quality 1 into 0.
    for (int j = 0; j <= nMAX_QUALITY_LEVEL2 - r; ++j) a[j] = a[j + r];
    for (int j = std::max(0, nMAX_QUALITY_LEVEL2 + 1 - r); j <= nMAX_QUALITY_LEVEL2; ++j) a[j] = 1.0f;
  }
}

void pelorunModelRead::makeModelRead() {
  const int L = nLength();
  // Model read k-1 holds, per position, the median quality of the best of k reads; M is at least
  // 1, so pModelReads_[0] always exists.
  const int M = std::max(1, pParameters()->nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_);
  pModelReads_.assign(size_t(M), std::vector<unsigned char>());
  for (std::vector<unsigned char>& v : pModelReads_) v.reserve(size_t(L));
  for (int p = 0; p < L; ++p) {
    qualityDistribution aWork;
    aWork.fill(1.0f);
    for (int k = 1; k <= M; ++k) {
      // aWork is the k-th power of the cumulative distribution, built up one factor per k.
      for (int q = 0; q <= nMAX_QUALITY_LEVEL2; ++q) aWork[q] *= paQualityDistributions_[size_t(p)][q];
      int nQuality = nMAX_QUALITY_LEVEL2 + 1;
      for (int q = 0; q <= nMAX_QUALITY_LEVEL2; ++q)
        if (double(aWork[q]) >= 0.5) {
          nQuality = q;
          break;
        }
      pModelReads_[size_t(k - 1)].push_back((unsigned char)nQuality);
    }
  }

  // The start is the first 1-based position where one read's median quality is above 0, or 1 when
  // there is none.
  nModelReadHighQualitySegmentStart_ = 1;
  for (int p = 1; p <= L; ++p)
    if (pModelReads_[0][size_t(p - 1)] != 0) {
      nModelReadHighQualitySegmentStart_ = p;
      break;
    }

  // Example: 200 reads at 80 percent make T2 160, and the aligned segment runs from the first to
  // the last position with at least 160 aligned reads.
  const long T2 = long(nNumberOfReadsInModelRead_) *
                  pParameters()->nPelorunConfidenceThatReadWillCoverSingleSubcloneRegion_ / 100;
  nModelReadAlignedSegmentEnd_ = -1;
  for (int p = L; p >= 1; --p)
    if (paNumberOfAlignedReadsAtModelReadPos_[size_t(p - 1)] >= T2) {
      nModelReadAlignedSegmentEnd_ = p;
      break;
    }
  nModelReadAlignedSegmentStart_ = -1;
  for (int p = 1; p <= L; ++p)
    if (paNumberOfAlignedReadsAtModelReadPos_[size_t(p - 1)] >= T2) {
      nModelReadAlignedSegmentStart_ = p;
      break;
    }
  // Either search finds a position exactly when the other does, so the configured bounds are used
  // only when no position qualifies or the model is empty.
  if (nModelReadAlignedSegmentStart_ == -1 || nModelReadAlignedSegmentEnd_ == -1) {
    nModelReadAlignedSegmentStart_ = pParameters()->nPelorunPotentialHighQualityPartOfReadStart_;
    nModelReadAlignedSegmentEnd_ = pParameters()->nPelorunPotentialHighQualityPartOfReadEnd_;
  }
}

double dGetErrorsFixedAtBase(double dConsensusErrors, double dReadErrors, unsigned char ucNewReadType,
                             unsigned char ucReadTypesPresent) {
  const double c = dConsensusErrors;
  const double r = dReadErrors;
  // f is 0.8 when the new read's type bits overlap those already present, and 1.0 otherwise.
  const double f = (ucNewReadType & ucReadTypesPresent) ? 0.8 : 1.0;
  if (c == 0.0) return 0.0;
  const double lo = r <= c ? r : c;
  const double hi = r <= c ? c : r;
  double dErrorsFixed = 0.0;
  // When an error probability is 1, a consensus that is certainly wrong keeps only the read's r,
  // so 1 - r is fixed; a read that is certainly wrong fixes nothing.
  if (hi == 1.0) {
    dErrorsFixed = c == 1.0 ? c - r : 0.0;
  } else {
    // dPagree and dPdisagree sum to 1. P1 and P2 are the error given agreement and given
    // disagreement; their qualities, averaged by those chances, give the remaining error e.
    // Example: c 0.1, r 0.01 and f 1 give dPagree 0.892, Q1 29.5, Q2 10.8, a mean of 27.5 and e
    // near 0.0018, so about 0.098 is fixed.
    const double A = 1.0 - f * hi;
    const double B = (f * hi + 1.0 - f) * lo;
    const double dPagree = (1.0 - lo) * A + B;
    const double P1 = B / dPagree;
    const double C = lo * f * (1.0 - hi);
    const double dPdisagree = (1.0 - lo) * f * hi + C;
    const double P2 = C / dPdisagree;
    const double Q1 = -10.0 * log10(P1);
    const double Q2 = -10.0 * log10(P2);
    const double e = pow(10.0, -(dPagree * Q1 + dPdisagree * Q2) / 10.0);
    dErrorsFixed = c - e;
  }
  // The comparisons are negated, so a NaN result also throws.
  if (!(dErrorsFixed <= dConsensusErrors))
    throwFailedAssertion("pelorunModelRead.cpp", __LINE__, "dErrorsFixed <= dConsensusErrors");
  if (!(dErrorsFixed >= 0))
    throwFailedAssertion("pelorunModelRead.cpp", __LINE__, "dErrorsFixed >= 0");
  return dErrorsFixed;
}

RWCString pelorunModelRead::soModelReadReport(Assembly* pAssembly) {
  createModelRead(pAssembly);
  const int N = nNumberOfReadsInModelRead_;
  RWCString so;
  so += "\n\n";
  so += soFormat("total reads used: %d\n", N);
  so += soFormat("high quality segment start = %d\n\n", nModelReadHighQualitySegmentStart_);
  so += soFormat("nModelReadAlignedSegmentStart_ = %d\n", nModelReadAlignedSegmentStart_);
  so += soFormat("nModelReadAlignedSegmentEnd_ = %d\n\n", nModelReadAlignedSegmentEnd_);
  so += "columns:\n";
  so += "read position, unpadded, in direction of sequencing\n";
  so += "median quality at that read position\n";
  so += "number of reads used at that read position to determine quality\n";
  so += "median maximum quality of 2 independent reads at that position\n";
  so += "median maximum quality of 3 independent reads at that position\n";
  so += "median maximum quality of 4 independent reads at that position\n";
  so += "quality value and % of reads that have that quality value or less at that sequence position\n";
  so += "\n";
  so += "read quality error for errors\n";
  so += "pos          prob  fixed\n\n\n";
  for (int p = 1; p <= nLength(); ++p) {
    const qualityDistribution& a = paQualityDistributions_[size_t(p - 1)];
    so += soFormat("%3d %2d %5d ", p, int(pModelRead()[size_t(p - 1)]),
                   paNumberOfReadsAtModelReadPos_[size_t(p - 1)]);
    // These are the best of 2, 3 and 4 reads, -1 where the median is never reached.
    so += soFormat("%2d %2d %2d ", nMedianOfBestOf(a, 2, false, -1), nMedianOfBestOf(a, 3, false, -1),
                   nMedianOfBestOf(a, 4, false, -1));
    for (int q = 0; q <= nMAX_QUALITY_LEVEL2; ++q) so += soFormat("%d: %.3f ", q, double(a[q]));
    so += "\n";
  }
  so += "\n\n\n";
  so += "Aligned reads at each position:\n";
  so += "\n";
  so += "read pos  # of aligned reads   fraction of total reads\n";
  for (int p = 1; p <= nLength(); ++p) {
    const int nAligned = paNumberOfAlignedReadsAtModelReadPos_[size_t(p - 1)];
    // An assembly with no counted reads prints 0 here instead of dividing by zero.
    const float fFraction = N > 0 ? float(nAligned) / float(N) : 0.0f;
    so += soFormat("%2d %5d %.5f\n", p, nAligned, double(fFraction));
  }
  return so;
}

RWCString pelorunModelRead::soErrorsFixedFormulaReport(Assembly* pAssembly) {
  createModelRead(pAssembly);
  RWCString so;
  so += "\n\n";
  so += "quality  new cons qual ----errors fixed----      ---error probability\n";
  so += "con read uni red       unique   redundant        consensus   read    \n";
  so += "\n";
  auto newQualities = [](double c, double r, double& dUnique, double& dRedundant) {
    // Types 2 and 8 share no bit, giving f 1.0; 2 and 2 give f 0.8. Adding 0.0 turns -0.0 into 0.0
    // when the remaining error is 1.
    dUnique = -10.0 * log10(c - dGetErrorsFixedAtBase(c, r, 2, 8)) + 0.0;  // no "-0.0"
    dRedundant = -10.0 * log10(c - dGetErrorsFixedAtBase(c, r, 2, 2)) + 0.0;
  };
  // At consensus quality 0 the error is 1.0, so the new quality equals the read's: rq 20 gives 20
  // in both columns.
  for (int cq = 0; cq <= 90; cq += 5) {
    for (int rq = 0; rq <= 50; rq += 10) {
      const double c = dErrorRateFromQuality[cq];
      double dUnique = 0.0, dRedundant = 0.0;
      newQualities(c, dErrorRateFromQuality[rq], dUnique, dRedundant);
      so += soFormat("%2d  %2d  %4.1f %4.1f ", cq, rq, dUnique, dRedundant);
      int nPosition = -1;
      // The first position whose single-read median reaches rq is found; its distribution gives
      // the best-of-2 and best-of-3 medians.
      for (int p = 1; p <= nLength(); ++p)
        if (pModelRead()[size_t(p - 1)] >= rq) {
          nPosition = p;
          break;
        }
      if (nPosition == -1) {
        so += " no model read position this good\n";
        continue;
      }
      const qualityDistribution& a = paQualityDistributions_[size_t(nPosition - 1)];
      // Here the comparison is strict, with 91 when the median is never passed, and the index is
      // capped at 100 before the table is read.
      const int q2 = nMedianOfBestOf(a, 2, true, 91);
      newQualities(c, dErrorRateFromQuality[std::min(q2, 100)], dUnique, dRedundant);
      so += soFormat("%4d 2 reads: %2d %4.1f %4.1f ", nPosition, q2, dUnique, dRedundant);
      const int q3 = nMedianOfBestOf(a, 3, true, 91);
      newQualities(c, dErrorRateFromQuality[std::min(q3, 100)], dUnique, dRedundant);
      so += soFormat("3 reads: %2d %4.1f %4.1f\n", q3, dUnique, dRedundant);
    }
  }
  return so;
}
