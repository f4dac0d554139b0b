// Two coverage profiles per unpadded position: reads of high quality there,
// and templates whose consistent forward/reverse pair spans it.

#include <algorithm>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "modelParameters.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

// Without phd files every read quality is 0 and no read base would count:
// the depth then counts each read over the high-quality part its ace file's
// QA line gives.
bool bReadDepthFromAceClipping() {
  // True only when global parameters exist and phd files are not used.
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  return pCP && !pCP->bUsePhdFiles_;
}

// Builds a difference array with +1 at each read's start and -1 just past its end, then prefix
// sums give the depth. For example, with U 6 and one read over 3..5, the depths are 0,0,1,1,1,0.
// The size U+2 keeps index nEnd+1 = U+1 in bounds.
void Contig::calculateReadDepth() {
  delete pReadDepthArray_;
  pReadDepthArray_ = nullptr;
  const int Q = pModelParameters()->nAssemblyViewReadDepthQuality_;
  // Q is clamped to 0..100 before it is converted to an error rate.
  const double E = dErrorRateOfQuality((unsigned char)(Q < 0 ? 0 : (Q > 100 ? 100 : Q)));
  const int U = nGetUnpaddedEndIndex();
  pReadDepthArray_ = new RWTValVector<int>((size_t)U + 1, 0, "Contig::pReadDepthArray_");
  // one +1 and one -1 per read, summed once
  std::vector<int> aDifferences((size_t)U + 2, 0);
  const bool bFromAceClipping = bReadDepthFromAceClipping();
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = apLocatedFragment_[n];
    int nStart = 0;
    int nEnd = 0;
    if (bFromAceClipping) {
      if (pRead->bNoHighQualitySegment_) continue;
      // The ace quality clip positions are padded, hence the conversion.
      nStart = nUnpaddedIndex(pRead->nQualityClipStart_);
      nEnd = nUnpaddedIndex(pRead->nQualityClipEnd_);
    } else if (!pRead->bGetUserDefinedHighQualitySegment(E, nStart, nEnd)) {
      continue;
    }
    nStart = std::max(nStart, 1);
    nEnd = std::min(nEnd, U);
    if (nStart > nEnd) continue;
    ++aDifferences[nStart];
    --aDifferences[nEnd + 1];
  }
  int nDepth = 0;
  for (int u = 1; u <= U; ++u) {
    nDepth += aDifferences[u];
    (*pReadDepthArray_)[u] = nDepth;
  }
  // Records Q and the source, so calculateReadDepthIfNecessary can tell when the depths are stale.
  bReadDepthCalculated_ = true;
  nReadDepthParameterUsed_ = Q;
  bReadDepthFromAceClipping_ = bFromAceClipping;
}

void Contig::calculateReadDepthIfNecessary() {
  // A recalculation happens if depth was never computed, Q or the source changed, or the unpadded
  // length changed.
  if (bReadDepthCalculated_ && nReadDepthParameterUsed_ == pModelParameters()->nAssemblyViewReadDepthQuality_ &&
      bReadDepthFromAceClipping_ == bReadDepthFromAceClipping() &&
      pReadDepthArray_ && pReadDepthArray_->length() == nGetUnpaddedEndIndex() + 1)
    return;
  calculateReadDepth();
}

// Uses the same difference-array method, with each template spanning from its left read's clip
// start to its right read's clip end; a complemented forward read puts the reverse read on the
// left. Any template without a consistent pair fails an assertion. A null template list gives all
// zeros. Unlike pReadDepthArray_, this array is 0-based: entry u-1 holds position u.
void Contig::figureOutConsistentForwardReversePairDepth() {
  const int U = nGetUnpaddedEndIndex();
  while (aConsistentFwdRevPairDepth_.length() > 0) aConsistentFwdRevPairDepth_.removeLast();
  // The capacity is only grown, never shrunk.
  aConsistentFwdRevPairDepth_.increaseButNotDecreaseMaxLength(U);
  std::vector<int> aDifferences((size_t)U + 2, 0);
  if (pSubcloneTemplatesForFwdRevPairDepth_) {
    for (int n = 0; n < pSubcloneTemplatesForFwdRevPairDepth_->length(); ++n) {
      subcloneTTemplate* pSub = (*pSubcloneTemplatesForFwdRevPairDepth_)[n];
      LocatedFragment* pFwdRead = nullptr;
      LocatedFragment* pRevRead = nullptr;
      bool bHasFwdRevPair = false;
      char cProblem = ' ';
      if (!pSub->bHasAConsistentFwdRevPair(pFwdRead, pRevRead, bHasFwdRevPair, cProblem))
        throwFailedAssertion("contig.cpp", __LINE__,
                             "pSub->bHasAConsistentFwdRevPair( pFwdRead, pRevRead, bHasFwdRevPair, cProblem )");
      if (!bHasFwdRevPair) throwFailedAssertion("contig.cpp", __LINE__, "bHasFwdRevPair");
      int nStart, nEnd;
      if (pFwdRead->bComplemented_) {
        nStart = nUnpaddedIndex(pRevRead->nAlignClipStart_);
        nEnd = nUnpaddedIndex(pFwdRead->nAlignClipEnd_);
      } else {
        nStart = nUnpaddedIndex(pFwdRead->nAlignClipStart_);
        nEnd = nUnpaddedIndex(pRevRead->nAlignClipEnd_);
      }
      nStart = std::max(nStart, 1);
      nEnd = std::min(nEnd, U);
      if (nStart > nEnd) continue;
      ++aDifferences[nStart];
      --aDifferences[nEnd + 1];
    }
  }
  int nDepth = 0;
  for (int u = 1; u <= U; ++u) {
    nDepth += aDifferences[u];
    aConsistentFwdRevPairDepth_.append(nDepth);
  }
}
