// Forward/reverse pair consistency over the whole assembly: the per-contig
// depth of consistent pairs, and the inconsistent pairs that enough similar
// pairs confirm, with the Poisson estimate of how many are needed.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "fwdRevPair.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

// Returns the mean number of the nPairs pairs expected to have at least nConfirming pairs near
// them by chance. Each pair falls within d of a given one with probability p = d/(2L), and the
// count of such pairs is treated as Poisson with mean lambda = nPairs*p. Example: d=1000,
// L=1,000,000 and nPairs=200 give p=0.0005 and lambda=0.1; with nConfirming=2, S=1.1 and
// e^-0.1*1.1=0.99532, so the result is 200*0.00468 ≈ 0.936.
float fGetPredictedMeanNumberOfConfirmingClusters(int nConfirming, int nPairs, long long nAssemblyLength) {
  // an assembly without bases leaves every pair in one place
  if (nAssemblyLength <= 0) return (float)nPairs;
  const int d = pModelParameters()->nAssemblyViewFilterInconsistentFwdRevPairsIfThisClose_;
  // Dividing by 2.0 keeps the division in double, so a small d over a large L does not truncate to
  // zero.
  const float p = (float)(d / (2.0 * (double)nAssemblyLength));
  const float fLambda = (float)nPairs * p;
  float S = 0.0f;
  // each term is the previous one times lambda divided by i: the same
  // operations, in the same order, as building it from 1.0 each time
  float fTerm = 1.0f;
  // When nConfirming is 0 or less, S stays 0 and the result is nPairs: every pair counts as
  // confirmed.
  for (int i = 0; i < nConfirming; ++i) {
    if (i > 0) {
      fTerm *= fLambda;
      fTerm /= (float)i;
    }
    S += fTerm;
  }
  // A large lambda makes expf underflow to 0 while S overflows to infinity, and their product is
  // then not finite; that case takes the logarithm path below.
  const float fProduct = expf(-fLambda) * S;
  if (std::isfinite(fProduct)) return (float)(nPairs * (1.0 - (double)fProduct));
  // lambda beyond single precision: the same probability in logarithms
  double dBelow = 0.0;
  // Each Poisson term is built as exp(i*ln(lambda) - lambda - ln(i!)), so no single factor
  // overflows.
  for (int i = 0; i < nConfirming; ++i) dBelow += exp(i * log((double)fLambda) - fLambda - lgamma(i + 1.0));
  // The sum is clamped to 1 so rounding cannot make the result negative.
  return (float)(nPairs * (1.0 - std::min(1.0, dBelow)));
}

// Sum of the unpadded lengths of all contigs; 0 when there are none.
long long Assembly::nGetAssemblyUnpaddedLength() {
  long long L = 0;
  for (int c = 0; c < nNumContigs(); ++c) L += pGetContig(c)->nGetUnpaddedSeqLength();
  return L;
}

// Uses the inconsistent-pair count stored by the last filterInconsistentFwdRevPairs, so it is
// meaningful only after that call.
float Assembly::fGetPredictedMeanNumberOfConfirmingClusters2(int nConfirming) {
  return fGetPredictedMeanNumberOfConfirmingClusters(nConfirming, nNumberOfInconsistentFwdRevPairs_,
                                                     nGetAssemblyUnpaddedLength());
}

// Binary search for the smallest cluster size whose predicted random count falls below the
// expected value E. The search keeps F(lo) >= E and F(hi) < E as working assumptions. Example:
// N=200 and the numbers in the function above give F(2) ≈ 0.936; with E=1, hi drops 200→100→…→2
// and 2 is returned. N of 0, 1 or 2 is returned unchanged.
int Assembly::nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(int N) {
  if (N <= 2) return N;
  const long long L = nGetAssemblyUnpaddedLength();
  const double E = pModelParameters()->dAssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs_;
  int hi = N, lo = 1;
  while (hi - lo > 1) {
    // The sum is taken in long long so lo+hi cannot overflow int.
    const int mid = (int)(((long long)lo + hi) / 2);
    const float F = fGetPredictedMeanNumberOfConfirmingClusters(mid, N, L);
    if (E > F)
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

void Assembly::figureOutConsistentForwardReversePairDepthOfAllContigs(bool bDoNotShowSpecifiedTemplates) {
  // The counts are incremented below, so they must start from zero on each call.
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->nSubcloneTemplatesForFwdRevPairDepth_ = 0;
  // Yields the contig holding both reads of a consistent pair, or nullptr when the template has no
  // pair, is hidden, is inconsistent, or has a read that is unaligned or in another contig.
  auto contigOfConsistentPair = [&](subcloneTTemplate* pSub) -> Contig* {
    if (!pSub->bHasForwardReversePair_) return nullptr;
    if (bDoNotShowSpecifiedTemplates && pSub->bDoNotShowFwdRevPair_) return nullptr;
    LocatedFragment* pFwd = nullptr;
    LocatedFragment* pRev = nullptr;
    bool bHasFwdRevPair = false;
    char cProblem = ' ';
    if (!pSub->bHasAConsistentFwdRevPair(pFwd, pRev, bHasFwdRevPair, cProblem) || !bHasFwdRevPair) return nullptr;
    if (pFwd->bWholeReadUnaligned_ || pRev->bWholeReadUnaligned_ || pFwd->pContig_ != pRev->pContig_) return nullptr;
    return pFwd->pContig_;
  };
  // The result is cached per template, so the consistency test runs once even though templates are
  // walked twice.
  std::vector<Contig*> aContigOfTemplate((size_t)apTemplatesSortedByName_.length());
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    Contig* p = contigOfConsistentPair(apTemplatesSortedByName_[n]);
    aContigOfTemplate[(size_t)n] = p;
    if (p) ++p->nSubcloneTemplatesForFwdRevPairDepth_;
  }
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* p = pGetContig(c);
    // Any list left over from an earlier call is freed before it is replaced with one sized by the
    // exact count.
    delete p->pSubcloneTemplatesForFwdRevPairDepth_;
    p->pSubcloneTemplatesForFwdRevPairDepth_ = new RWTPtrOrderedVector<subcloneTTemplate>(
        (size_t)p->nSubcloneTemplatesForFwdRevPairDepth_, "Contig::pSubcloneTemplatesForFwdRevPairDepth_");
  }
  // Appending in index order keeps each contig's list in the same template-name order as
  // apTemplatesSortedByName_.
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n)
    if (Contig* p = aContigOfTemplate[(size_t)n]) p->pSubcloneTemplatesForFwdRevPairDepth_->append(apTemplatesSortedByName_[n]);
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* p = pGetContig(c);
    // The list exists only while the depth is computed; it is freed and nulled right after, so no
    // contig keeps it past this call.
    p->figureOutConsistentForwardReversePairDepth();
    delete p->pSubcloneTemplatesForFwdRevPairDepth_;
    p->pSubcloneTemplatesForFwdRevPairDepth_ = nullptr;
  }
}

void Assembly::filterInconsistentFwdRevPairs() {
  sorvelParameters* pCP = pModelParameters();
  arrayOfFwdRevPairs aPairs((size_t)apTemplatesSortedByName_.length());
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
    if (!pSub->bHasForwardReversePair_) continue;
    LocatedFragment* pFwd = nullptr;
    LocatedFragment* pRev = nullptr;
    bool bHasFwdRevPair = false;
    char cProblem = ' ';
    // Only templates whose pair exists but fails the consistency test get past this check; those
    // are the inconsistent pairs.
    if (pSub->bHasAConsistentFwdRevPair(pFwd, pRev, bHasFwdRevPair, cProblem) || !bHasFwdRevPair) continue;
    VEK_ASSERT(cProblem != ' ');
    aPairs.append(new fwdRevPair(pFwd, pRev, cProblem));
  }
  const int N = aPairs.length();
  // This count is read later by fGetPredictedMeanNumberOfConfirmingClusters2 and by the threshold
  // search.
  nNumberOfInconsistentFwdRevPairs_ = N;
  // The backward scan below stops at the first earlier pair that is on another first contig or
  // more than d away. It therefore finds all neighbours only if this order groups pairs by first
  // contig and first position.
  aPairs.resort();
  if (pCP->bAssemblyViewCalculateHowManyPairsToConfirmAnInconsistentFwdRevPair_)
    pCP->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_ =
        nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(N);
  const int d = pCP->nAssemblyViewFilterInconsistentFwdRevPairsIfThisClose_;
  const int nNeeded = pCP->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_;
  int nConfirmed = 0;
  std::vector<int> aConfirming;
  // The scan starts at 1 because pair 0 has no earlier pairs; it can still be confirmed when a
  // later pair lists it.
  for (int j = 1; j < N; ++j) {
    fwdRevPair* P = aPairs[j];
    aConfirming.clear();
    for (int k = j - 1; k >= 0; --k) {
      fwdRevPair* Q = aPairs[k];
      // The first ends may be up to d apart, but the second ends must be strictly less than d
      // apart.
      if (Q->pContig1_ != P->pContig1_ || std::llabs((long long)Q->nUnpaddedPos1_ - P->nUnpaddedPos1_) > d) break;
      if (Q->cProblem_ == P->cProblem_ && Q->pContig2_ == P->pContig2_ &&
          std::llabs((long long)Q->nUnpaddedPos2_ - P->nUnpaddedPos2_) < d)
        aConfirming.push_back(k);
    }
    // P counts itself: with nNeeded=3, P plus two similar earlier pairs confirm all three.
    if ((int)aConfirming.size() + 1 < nNeeded) continue;
    // A pair can be confirmed by several clusters, so the flag keeps nConfirmed a count of
    // distinct pairs.
    if (!P->bConfirmed_) {
      P->bConfirmed_ = true;
      ++nConfirmed;
    }
    for (int k : aConfirming)
      if (!aPairs[k]->bConfirmed_) {
        aPairs[k]->bConfirmed_ = true;
        ++nConfirmed;
      }
  }
  // The previous result list owns its pairs and is destroyed with them.
  if (pFilteredInconsistentFwdRevPairs_) {
    pFilteredInconsistentFwdRevPairs_->clearAndDestroy();
    delete pFilteredInconsistentFwdRevPairs_;
  }
  pFilteredInconsistentFwdRevPairs_ = new arrayOfFwdRevPairs((size_t)nConfirmed);
  // Confirmed pairs move to the new list, which owns them from here on; every other pair is
  // deleted here.
  for (int n = 0; n < N; ++n) {
    if (aPairs[n]->bConfirmed_)
      pFilteredInconsistentFwdRevPairs_->append(aPairs[n]);
    else
      delete aPairs[n];
  }
}
