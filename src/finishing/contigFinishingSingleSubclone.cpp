// Single-subclone regions: positions whose reads all come from one subclone
// template (or no read at all), and the custom-primer reads on other
// templates that cover them.

#include <algorithm>
#include <cstdio>

#include "assembly.h"
#include "contig.h"
#include "contigFinishing.h"
#include "experiment.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "pelorunModelRead.h"
#include "pelorunPrimerServices.h"
#include "primerType.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

const int nMaxSubcloneCoverage = 10000;

sorvelParameters* pParameters() { return pModelParameters(); }

FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

int nTemplatesToUse() {
  return std::min(5, pParameters()->nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_);
}

// Sorts the primer's five template slots by count, largest first (an
// exchange sort: equal counts are not swapped), then empties the slots
// that fix nothing.
void sortAndEliminateTemplates(primerType* pPrimer, int* anCounts) {
  for (int i = 0; i < 4; ++i)
    for (int k = i + 1; k < 5; ++k)
      if (anCounts[i] < anCounts[k]) {
        std::swap(anCounts[i], anCounts[k]);
        std::swap(pPrimer->pSubcloneTemplates_[i], pPrimer->pSubcloneTemplates_[k]);
      }
  for (int n = 1; n < 5; ++n)
    if (!(anCounts[n - 1] >= anCounts[n]))
      throwFailedAssertion("contig5.cpp", __LINE__,
                           "nSingleSubcloneBasesFixedByThisTemplate[ nTemplate - 1 ] >= "
                           "nSingleSubcloneBasesFixedByThisTemplate[ nTemplate ]");
  for (int n = 0; n < 5; ++n)
    if (anCounts[n] == 0) pPrimer->pSubcloneTemplates_[n] = nullptr;
}

}  // namespace

void contigFinishing::setSingleSubcloneCodesFromTheContig() {
  if (!pContig_->pSingleSubcloneArray_) pContig_->pelorunSetSingleSubcloneArrays(true);
  const RWTValVector<int>& aCodes = *pContig_->pSingleSubcloneArray_;
  aSingleSubcloneCodes_.assign(size_t(L_ + 1), 0);
  aTemplateOfSingleSubcloneBase_.assign(size_t(L_ + 1), nullptr);
  for (int u = 1; u <= L_; ++u) aSingleSubcloneCodes_[size_t(u)] = aCodes[u];
  // the template of a position with code 1 is that of every subclone read
  // over it
  for (int nRead = 0; nRead < pContig_->nGetNumberOfFragsInContig(); ++nRead) {
    LocatedFragment* pRead = pContig_->pLocatedFragmentGet(nRead);
    if (pRead->bWholeReadUnaligned_ || pRead->bIsWholeCloneTemplateNotSubcloneTemplate()) continue;
    const int nFrom = std::max(1, pRead->nGetAlignClipStartUnpadded());
    const int nTo = std::min(L_, pRead->nGetAlignClipEndUnpadded());
    const RWCString* pName = &pRead->soGetTemplateName();
    for (int u = nFrom; u <= nTo; ++u)
      if (aSingleSubcloneCodes_[size_t(u)] == 1 && !aTemplateOfSingleSubcloneBase_[size_t(u)])
        aTemplateOfSingleSubcloneBase_[size_t(u)] = pName;
  }
}

void contigFinishing::markSingleSubcloneBase(int u, const RWCString* pTemplateName) {
  int& nCode = aSingleSubcloneCodes_[size_t(u)];
  if (nCode == 0) {
    nCode = 1;
    aTemplateOfSingleSubcloneBase_[size_t(u)] = pTemplateName;
  } else if (nCode == 1 && aTemplateOfSingleSubcloneBase_[size_t(u)] &&
             *aTemplateOfSingleSubcloneBase_[size_t(u)] != *pTemplateName) {
    nCode = 2;
  }
}

int contigFinishing::nCountSingleSubcloneBases() const {
  int n = 0;
  for (int u = 1; u <= L_; ++u) n += aSingleSubcloneCodes_[size_t(u)] < 2;
  return n;
}

void contigFinishing::pelorunPrintSingleSubcloneRegions() {
  int nStart = 0;
  for (int u = 1; u <= L_ + 1; ++u) {
    const bool bSingle = u <= L_ && aSingleSubcloneCodes_[size_t(u)] < 2;
    if (bSingle && nStart == 0) nStart = u;
    if (!bSingle && nStart != 0) {
      fprintf(pOut(), "  Single subclone region from %d to %d (%d bp)\n", nStart, u - 1, u - nStart);
      nStart = 0;
    }
  }
}

bool contigFinishing::bGetLikelyAlignedRegionOnContig2(int nPos, bool bTopStrand, int& nStart, int& nEnd) {
  const pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  const int A = pModel->nModelReadAlignedSegmentStart_;
  const int B = pModel->nModelReadAlignedSegmentEnd_;
  if (bTopStrand) {
    nStart = nPos + A - 1;
    nEnd = nPos + B - 1;
  } else {
    nEnd = nPos - A + 1;
    nStart = nPos - B + 1;
  }
  nStart = std::max(nStart, 1);
  nEnd = std::min(nEnd, L_);
  return nEnd >= nStart;
}

bool contigFinishing::bGetLikelyAlignedRegionOnContig(experiment* pExp, int& nStart, int& nEnd) {
  if (!bGetLikelyAlignedRegionOnContig2(pExp->nUnpaddedStartOfRead_, pExp->bTopStrandNotBottomStrand_, nStart, nEnd))
    return false;
  if (pExp->nReadType_ == nCustomPrimerWalk) return true;
  nStart = std::max(nStart, pExp->nUnpaddedLeft_);
  nEnd = std::min(nEnd, pExp->nUnpaddedRight_);
  return nEnd >= nStart;
}

void contigFinishing::pelorunFindSingleSubcloneRegionsFromSuggestedExperiments() {
  for (int n = 0; n < aChosenExperiments_.length(); ++n) {
    experiment* pExp = aChosenExperiments_[n];
    if (pExp->bIsUniversalPrimerRead() && !pExp->bDeNovoNotResequence_) continue;
    int s = 0, e = 0;
    if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) continue;
    pelorunAdjustSingleSubcloneArrays(pExp);
  }
}

void contigFinishing::pelorunAdjustSingleSubcloneArrays(experiment* pExp) {
  int s = 0, e = 0;
  if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) return;
  if (pExp->bIsUniversalPrimerRead()) {
    if (!pExp->pSubcloneTemplate_) return;
    for (int u = s; u <= e; ++u) markSingleSubcloneBase(u, &pExp->pSubcloneTemplate_->soTemplateName_);
  } else if (pExp->bCloneNotSubcloneTemplate_) {
    for (int u = s; u <= e; ++u) aSingleSubcloneCodes_[size_t(u)] = nMaxSubcloneCoverage;
  } else if (pExp->pCustomPrimer_) {
    for (int n = 0; n < nTemplatesToUse(); ++n) {
      subcloneTTemplate* pTemplate = pExp->pCustomPrimer_->pSubcloneTemplates_[n];
      if (!pTemplate) break;
      for (int u = std::max(s, pTemplate->nUnpaddedStart_); u <= std::min(e, pTemplate->nUnpaddedEnd_); ++u)
        markSingleSubcloneBase(u, &pTemplate->soTemplateName_);
    }
  }
}

void contigFinishing::pelorunSetCumulativeSingleSubcloneArray() {
  aCumulativeSingleSubcloneArray_.assign(size_t(L_ + 1), 0);
  for (int u = 1; u <= L_; ++u)
    aCumulativeSingleSubcloneArray_[size_t(u)] =
        aCumulativeSingleSubcloneArray_[size_t(u - 1)] + (aSingleSubcloneCodes_[size_t(u)] < 2 ? 1 : 0);
}

void contigFinishing::orderTemplatesAndSetSingleSubcloneValues(experiment* pExp) {
  int s = 0, e = 0;
  pExp->nSingleSubcloneBasesFixed_ = 0;
  pExp->dSingleSubcloneBasesFixedPerDollar_ = 0.0;
  if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) return;
  if (pExp->bCloneNotSubcloneTemplate_) {
    pExp->nSingleSubcloneBasesFixed_ =
        aCumulativeSingleSubcloneArray_[size_t(e)] - aCumulativeSingleSubcloneArray_[size_t(s - 1)];
  } else if (pExp->pCustomPrimer_) {
    int anCounts[5] = {};
    for (int n = 0; n < 5; ++n) {
      subcloneTTemplate* pTemplate = pExp->pCustomPrimer_->pSubcloneTemplates_[n];
      if (!pTemplate) continue;
      for (int u = std::max(s, pTemplate->nUnpaddedStart_); u <= std::min(e, pTemplate->nUnpaddedEnd_); ++u) {
        const int nCode = aSingleSubcloneCodes_[size_t(u)];
        // an uncovered position counts whatever its position number
        if (nCode == 0 || (nCode == 1 && aTemplateOfSingleSubcloneBase_[size_t(u)] &&
                           *aTemplateOfSingleSubcloneBase_[size_t(u)] != pTemplate->soTemplateName_))
          ++anCounts[n];
      }
    }
    sortAndEliminateTemplates(pExp->pCustomPrimer_, anCounts);
    pExp->nSingleSubcloneBasesFixed_ = anCounts[0];
  }
  pExp->dSingleSubcloneBasesFixedPerDollar_ = pExp->nSingleSubcloneBasesFixed_ / pExp->fCost_;
}

void contigFinishing::adjustSingleSubcloneBasesFixedByExperiment(experiment* pExp) {
  int s = 0, e = 0;
  if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) return;
  if (pExp->bCloneNotSubcloneTemplate_) {
    int n = 0;
    for (int u = s; u <= e; ++u) n += aSingleSubcloneCodes_[size_t(u)] < 2;
    pExp->nSingleSubcloneBasesFixed_ = n;
  } else if (pExp->pCustomPrimer_) {
    orderTemplatesAndSetSingleSubcloneValues(pExp);
    return;
  }
  pExp->dSingleSubcloneBasesFixedPerDollar_ = pExp->nSingleSubcloneBasesFixed_ / pExp->fCost_;
}

void contigFinishing::pelorunCreateCandidateExperimentsToCoverSingleSubcloneRegions() {
  clearExperimentCandidatesList();
  if (!getPelorunPrimerServices().bInstalled()) return;
  sorvelParameters* pCP = pParameters();
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  const int M = pCP->nPrimersMaximumLengthOfAPrimerToUse_;
  const int nMin = pCP->nPelorunMinNumberOfSingleSubcloneBasesFixedByAnExp_;
  auto tryPosition = [&](int p, bool bTop) {
    int s = 0, e = 0;
    if (!bGetLikelyAlignedRegionOnContig2(p, bTop, s, e)) return;
    if (aCumulativeSingleSubcloneArray_[size_t(e)] - aCumulativeSingleSubcloneArray_[size_t(s - 1)] < nMin) return;
    if (!bCustomPrimerQualityTest(p, bTop)) return;
    const unsigned char ucCode = bTop ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    if (pCP->bPelorunAllowWholeCloneReads_) maybeCreateExperimentWithCustomPrimer(ucCode, bTop, p, true, true);
    if (pCP->bPelorunAllowCustomPrimerSubcloneReads_) maybeCreateExperimentWithCustomPrimer(ucCode, bTop, p, false, true);
  };
  for (int p = M + 1; p <= L_ + 1; ++p) tryPosition(p, true);
  for (int p = L_ - M; p >= 0; --p) tryPosition(p, false);
}

experiment* contigFinishing::pGetBestSingleSubcloneExperiment() {
  sorvelParameters* pCP = pParameters();
  for (;;) {
    experiment* pBest = nullptr;
    double dBest = 0.0;
    for (int n = 0; n < aExperimentCandidates_.length(); ++n) {
      experiment* pExp = aExperimentCandidates_[n];
      if (pExp->nState_ != nAvailableExperiment || pExp->nSingleSubcloneBasesFixed_ == 0) continue;
      if (!(pExp->dSingleSubcloneBasesFixedPerDollar_ > dBest)) continue;
      if (pCP->bPelorunDoNotAllowSubcloneCustomPrimerReadsCloseTogether_ && pExp->nReadType_ == nCustomPrimerWalk &&
          !pExp->bCloneNotSubcloneTemplate_ && bThereIsAnotherSubcloneCustomPrimerReadTooCloseOnTheSameStrand(pExp)) {
        pExp->nState_ = nRejectedExperiment;
        continue;
      }
      pBest = pExp;
      dBest = pExp->dSingleSubcloneBasesFixedPerDollar_;
    }
    if (!pBest) return nullptr;
    if (!pBest->bHasThisExperimentOrOneLikeItBeenTriedBefore()) return pBest;
    pBest->nState_ = nRejectedExperiment;
  }
}

void contigFinishing::findWindowOfMostSingleSubcloneBasesFixed(experiment* pExp) {
  int s = std::max(1, pExp->nUnpaddedLeft_);
  int e = std::min(L_, pExp->nUnpaddedRight_);
  const RWCString* pName = nullptr;
  if (pExp->bIsCustomPrimerRead() && !pExp->bCloneNotSubcloneTemplate_ && pExp->pCustomPrimer_ &&
      pExp->pCustomPrimer_->pSubcloneTemplates_[0]) {
    subcloneTTemplate* pTemplate = pExp->pCustomPrimer_->pSubcloneTemplates_[0];
    s = std::max(s, pTemplate->nUnpaddedStart_);
    e = std::min(e, pTemplate->nUnpaddedEnd_);
    pName = &pTemplate->soTemplateName_;
  }
  if (s > e) return;
  int anRing[10] = {};
  int nSum = 0, nBest = 0, nBestEnd = pExp->nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_;
  for (int u = s; u <= e; ++u) {
    const int nCode = aSingleSubcloneCodes_[size_t(u)];
    const int nScore = nCode == 0 || (nCode == 1 && aTemplateOfSingleSubcloneBase_[size_t(u)] &&
                                      (!pName || *aTemplateOfSingleSubcloneBase_[size_t(u)] != *pName));
    const int nSlot = (u - s) % 10;
    nSum += nScore - anRing[nSlot];
    anRing[nSlot] = nScore;
    if (u == s + 9 || (u > s + 9 && nSum > nBest)) {
      nBest = nSum;
      nBestEnd = u;
    }
  }
  pExp->nSingleSubcloneBasesFixedInWindow_ = nBest;
  pExp->nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_ = nBestEnd;
}

void contigFinishing::adjustSingleSubcloneRegionsInRemainingExperiments(experiment* pChosen) {
  pelorunAdjustSingleSubcloneArrays(pChosen);
  for (int n = 0; n < aExperimentCandidates_.length(); ++n) {
    experiment* pExp = aExperimentCandidates_[n];
    if (pExp == pChosen || pExp->nReadType_ != nCustomPrimerWalk || pExp->nState_ != nAvailableExperiment ||
        pExp->nSingleSubcloneBasesFixed_ < 1 || !pExp->bOverlaps(pChosen))
      continue;
    adjustSingleSubcloneBasesFixedByExperiment(pExp);
  }
}

void contigFinishing::pelorunChooseSingleSubcloneExperiments() {
  for (experiment* pBest = pGetBestSingleSubcloneExperiment(); pBest; pBest = pGetBestSingleSubcloneExperiment()) {
    pBest->nPurpose_ = nPurposeSingleSubcloneBases;
    findWindowOfMostSingleSubcloneBasesFixed(pBest);
    pBest->chooseExperiment();
    pBest->print();
    aChosenExperiments_.append(pBest);
    if (pContig_->pAssembly_ && pContig_->pAssembly_->pChosenExperiments_)
      pContig_->pAssembly_->pChosenExperiments_->append(pBest);
    adjustSingleSubcloneRegionsInRemainingExperiments(pBest);
    if (!pDistributionsOfChosenReads_.bEmpty()) adjustConsensusDistributionsAndArrays(pBest);
  }
}

void contigFinishing::coverSingleSubcloneRegions() {
  setSingleSubcloneCodesFromTheContig();
  if (nCountSingleSubcloneBases() == 0) {
    fprintf(pOut(), "No single subclone regions\n");
    return;
  }
  pelorunFindSingleSubcloneRegionsFromSuggestedExperiments();
  pelorunSetCumulativeSingleSubcloneArray();
  pelorunCreateCandidateExperimentsToCoverSingleSubcloneRegions();
  pelorunChooseSingleSubcloneExperiments();
  const int nRemaining = nCountSingleSubcloneBases();
  fprintf(pOut(), "Number of remaining single subclone bases: %d\n", nRemaining);
  if (nRemaining >= 1) {
    fprintf(pOut(), "Could find no experiment to resolve these remaining regions {\n");
    pelorunPrintSingleSubcloneRegions();
    fprintf(pOut(), "}\n");
  }
}
