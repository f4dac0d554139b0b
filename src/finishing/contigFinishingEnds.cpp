// The ends of a contig: the neighbour across each gap learnt from read
// pairs, the contig-end pair it makes with its gap size, and de novo
// universal-primer reads on templates sticking out of an end, so that their
// other read lands across the gap.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigFinishing.h"
#include "contigView.h"
#include "experiment.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "pelorunExpTag.h"
#include "pelorunModelRead.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "subcloneTemplateQueries.h"
#include "vek_exception.h"

namespace {

// Finds and acts on what lies beyond each end of a contig. The file does this in three steps,
// running the left end before the right. First, read pairs whose read points out of a contig end
// and whose mate sits near an end of another contig are grouped by that other contig end. The
// best-supported neighbour becomes a contigEndPair with a gap size, and it can be offered a
// minilibrary. When too few pairs link the end, de novo universal-primer reads are chosen on
// templates that stick out past the end, so that each new read lands across the gap. Templates
// flagged or used by the left-end pass stay flagged or used for the right-end pass.
sorvelParameters* pParameters() { return pModelParameters(); }

// Falls back to stderr when the parameters name no output file.
FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

// Gates only the diagnostic printing; the decisions below run the same either way.
bool bMessages() { return pParameters()->bPrintContigEndPairInfo_; }

// Any value other than nLeftGap is reported as "Right".
const char* szEnd(int nWhichGap) { return nWhichGap == nLeftGap ? "Left" : "Right"; }

}  // namespace

// Leaves pPair untouched unless the best neighbour has at least K distinct templates, but always
// sets nMostLinks to the best count, which is 0 when nothing links. The caller uses nMostLinks to
// work out how many extra reads to call.
void contigFinishing::findNeighborForOneGap(contigEndPair*& pPair, int nWhichGap, int& nMostLinks) {
  sorvelParameters* pCP = pParameters();
  FILE* pFile = pOut();
  const int T = pCP->nPrimersMaxInsertSizeOfASubclone_;
  const int K = pCP->nPelorunCallHowManyReversesToFlankGaps_;
  const int P = pContig_->length();
  const bool bLeft = nWhichGap == nLeftGap;
  Assembly* pAssembly = pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  // Only reads within one maximum subclone insert size (T) of this end are examined. For the left
  // end that is positions 1..T+1, and for the right end P-T..P.
  std::unique_ptr<ContigView> pView(pContig_->pGetContigView(bLeft ? 1 : P - T, bLeft ? T + 1 : P));
  // One candidate neighbour, keyed by mate contig and mate end. nCount counts distinct templates,
  // and pTemplates owns the list of them.
  struct link {
    Contig* pContig;
    int nEnd;
    int nCount;
    std::unique_ptr<RWTValOrderedVector<subcloneTTemplate*>> pTemplates;
  };
  std::vector<link> aLinks;
  bool bHeadingWritten = false;
  nMostLinks = 0;
  // A null view leaves aLinks empty, so the function returns with nMostLinks 0.
  for (int n = 0; pView && n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pRead = pView->pLocatedFragmentGet(n);
    if (pRead->bWholeReadUnaligned_ || pRead->bIsWholeCloneTemplateNotSubcloneTemplate() || pRead->bIsAFakeRead())
      continue;
    // A read must point toward this gap. For the left end that means a complemented read (printed
    // "<-"), and for the right end an uncomplemented one.
    if (pRead->bIsComplemented() != bLeft) continue;
    subcloneTTemplate* pSub = pAssembly ? pAssembly->pGetSubcloneTemplateByTemplateName(pRead->soGetTemplateName()) : nullptr;
    if (!pSub) continue;
    if (pSub->bReadsInconsistent_ || pSub->bReadsTooFarApartForInsert_ || pSub->bUnalignedHighQualityRegion_ ||
        pSub->bChimeric_ || pSub->bConflictsWithGapNeighbor_ || pSub->bShortInsert_)
      continue;
    // High-quality discrepancies are tolerated only when the template has a forward/reverse pair.
    if (pSub->bHighQualityDiscrepancies_ && !pSub->bHasForwardReversePair_) continue;
    LocatedFragment* pMate = nullptr;
    // Only templates whose other read lies in a different contig can link across the gap.
    if (!pSub->bHasAnotherReadInADifferentContig(pRead, pMate) || !pMate) continue;
    Contig* pMateContig = pMate->pContig_;
    if (bMessages()) {
      if (!bHeadingWritten) {
        fprintf(pFile, "read contig strand (start  end)   mate-read  mate-contig strand (start   end) mate-contig-length\n");
        bHeadingWritten = true;
      }
      fprintf(pFile, "%-20s %-10s %2s %7d %7d %-20s %-10s %2s %7d %7d %8d\n", pRead->soGetName().data(),
              pContig_->soGetName().data(), pRead->bIsComplemented() ? "<-" : "->", pRead->nGetAlignClipStartUnpadded(),
              pRead->nGetAlignClipEndUnpadded(), pMate->soGetName().data(), pMateContig->soGetName().data(),
              pMate->bIsComplemented() ? "<-" : "->", pMate->nGetAlignClipStartUnpadded(),
              pMate->nGetAlignClipEndUnpadded(), pMateContig->nGetUnpaddedSeqLength());
    }
    int nMateEnd = 0;
    if (pMate->bIsWalkingNotUniversalPrimerRead()) {
      if (!pMate->bIsReadNearEndOfContig(nMateEnd)) {
        if (bMessages()) fprintf(pFile, " Mate not near end of contig\n\n");
        continue;
      }
      // a contig without a high-quality segment names no end: the one the
      // mate points out of
      if (nMateEnd != nLeftGap && nMateEnd != nRightGap) nMateEnd = pMate->bIsComplemented() ? nLeftGap : nRightGap;
    } else if (!pMate->bIsReadNearEndOfContigAndPointingOut(nMateEnd)) {
      if (bMessages()) fprintf(pFile, " Mate not near end of contig and pointing out.\n\n");
      continue;
    }
    // Links are told apart by both contig and end. The left and right ends of one mate contig are
    // therefore separate candidates.
    auto it = std::find_if(aLinks.begin(), aLinks.end(),
                           [&](const link& l) { return l.pContig == pMateContig && l.nEnd == nMateEnd; });
    if (it == aLinks.end()) {
      link l{pMateContig, nMateEnd, 1, std::unique_ptr<RWTValOrderedVector<subcloneTTemplate*>>(
                                           new RWTValOrderedVector<subcloneTTemplate*>(0, "findNeighborForOneGap"))};
      l.pTemplates->append(pSub);
      aLinks.push_back(std::move(l));
    } else {
      // The count goes up once per template, so a second read of the same template adds nothing.
      bool bThere = false;
      for (int k = 0; k < it->pTemplates->length() && !bThere; ++k) bThere = (*it->pTemplates)[k] == pSub;
      if (!bThere) {
        it->pTemplates->append(pSub);
        ++it->nCount;
      }
    }
  }

  // Ties keep the earlier link as best. For example, counts 3,5,5 give best index 1 and runner-up
  // index 2.
  int nBest = -1, nRunnerUp = -1;
  for (int n = 0; n < int(aLinks.size()); ++n) {
    if (nBest == -1 || aLinks[size_t(n)].nCount > aLinks[size_t(nBest)].nCount) {
      nRunnerUp = nBest;
      nBest = n;
    } else if (nRunnerUp == -1 || aLinks[size_t(n)].nCount > aLinks[size_t(nRunnerUp)].nCount) {
      nRunnerUp = n;
    }
  }
  if (nBest == -1) return;
  link& best = aLinks[size_t(nBest)];
  nMostLinks = best.nCount;
  // Below K there is too little support to make a pair. No templates are flagged either.
  if (nMostLinks < K) return;
  // Once a neighbour is established, templates backing weaker links (fewer than K) are flagged as
  // conflicting and barred from use. Later searches then skip them, because they are filtered at
  // the bConflictsWithGapNeighbor_ check.
  for (link& l : aLinks) {
    if (l.nCount >= K) continue;
    for (int k = 0; k < l.pTemplates->length(); ++k) {
      (*l.pTemplates)[k]->bConflictsWithGapNeighbor_ = true;
      (*l.pTemplates)[k]->bOKToUse_ = false;
    }
  }
  // The gap size is estimated from the best link's templates alone. A negative value means the
  // contigs overlap.
  const int nGapSize = pContig_->nGetGapSize(best.pTemplates.get());
  if (bMessages()) {
    fprintf(pFile, "Enough existing fwd/rev pairs to establish:\n");
    fprintf(pFile, "%s end of %s has %d fwd/rev pairs connecting it to\n%s end of %s with gap size %d %s\n",
            szEnd(best.nEnd), best.pContig->soGetName().data(), best.nCount, szEnd(nWhichGap),
            pContig_->soGetName().data(), nGapSize, nGapSize < 0 ? "(contigs overlap)" : "");
  }
  pPair = new contigEndPair(pContig_, best.pContig, nWhichGap, best.nEnd);
  pPair->nNumberOfLinks_ = best.nCount;
  pPair->nGapSize_ = nGapSize;
  // The pair takes ownership of the template list. The other links' lists are freed when aLinks
  // goes out of scope.
  pPair->pTemplates_ = best.pTemplates.release();
  // The runner-up is only reported. The pair is still built from the best link.
  if (nRunnerUp != -1 && aLinks[size_t(nRunnerUp)].nCount >= K && bMessages()) {
    fprintf(pFile, "Warning:  another contig is a candidate:\n");
    fprintf(pFile, "%s end of %s has %d fwd/rev pairs connecting it to this end of this contig\n",
            szEnd(aLinks[size_t(nRunnerUp)].nEnd), aLinks[size_t(nRunnerUp)].pContig->soGetName().data(),
            aLinks[size_t(nRunnerUp)].nCount);
  }
}

bool contigFinishing::bWillThisTemplateWorkForFlankingThisGap(subcloneTTemplate* pTemplate, int nWhichGap,
                                                              int& nReadTypeToSuggest) {
  bool bFwd = false, bFwdInContig = false, bFwdComplemented = false;
  bool bRev = false, bRevInContig = false, bRevComplemented = false;
  inventoryUniversalPrimerReadsForGapFlanking(pTemplate, bFwd, bFwdInContig, bFwdComplemented, bRev, bRevInContig,
                                              bRevComplemented, pContig_);
  // A template that already has both universal-primer reads has nothing left to call.
  if (bFwd && bRev) return false;
  if (bFwdInContig) {
    nReadTypeToSuggest = nUniversalReverse;
    // The existing forward read must point toward the gap: complemented for the left end,
    // uncomplemented for the right. Only then does the suggested reverse land beyond the end. The
    // reverse-in-contig case below mirrors this.
    return nWhichGap == nLeftGap ? bFwdComplemented : !bFwdComplemented;
  }
  if (bRevInContig) {
    nReadTypeToSuggest = nUniversalForward;
    return nWhichGap == nLeftGap ? bRevComplemented : !bRevComplemented;
  }
  // Neither read lies in this contig, so nothing can be anchored here.
  return false;
}

void contigFinishing::pelorunCallReversesToFlankGapsOnOneEnd2(int nWhichGap, int nHowMany) {
  sorvelParameters* pCP = pParameters();
  FILE* pFile = pOut();
  fprintf(pFile, "Attempting to suggest de novo univeral primer reads to flank gap...\n\n");
  const int nProtrude = pCP->nPelorunReversesForFlankingGapsTemplateMustProtrudeFromContigThisMuch_;
  RWTPtrOrderedVector<subcloneTTemplate>& aTemplates = pContig_->aSubcloneTemplates_;
  Assembly* pAssembly = pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  const int U = pContig_->nGetUnpaddedSeqLength();
  // Each pass picks one template and marks it used. The next pass therefore picks the next-best
  // template.
  for (int nCall = 0; nCall < nHowMany; ++nCall) {
    subcloneTTemplate* pBest = nullptr;
    int nReadType = 0;
    // (asked of every template that sticks out far enough, before it is
    // compared with the best so far, so that each one an earlier run tried
    // is reported)
    auto bUsable = [&](subcloneTTemplate* pTemplate, int& nType) {
      if (!bWillThisTemplateWorkForFlankingThisGap(pTemplate, nWhichGap, nType)) return false;
      pelorunExpTag* pTag = nullptr;
      if (pAssembly && bIsThereAnPelorunExpTagForThisReverse(pAssembly, pTemplate->soTemplateName_, pTag)) {
        fprintf(pFile, "rejecting experiment: reverse universal primer read with template %s\n",
                pTemplate->soTemplateName_.data());
        fprintf(pFile, "because an earlier round of pelorun called this with expid: %d\n",
                pTag->aExpID_.length() > 0 ? pTag->aExpID_[0] : -1);
        return false;
      }
      // Templates already chosen in an earlier pass of this call, or in an earlier end, are
      // rejected here.
      return !pTemplate->bUsedForAnExperiment_;
    };
    if (nWhichGap == nLeftGap) {
      // The scan stops at the first template starting above 0, so later entries are never
      // examined. Among templates starting before 1-nProtrude, the one starting furthest left
      // wins.
      for (int n = 0; n < aTemplates.length() && aTemplates[n]->nUnpaddedStart_ <= 0; ++n) {
        subcloneTTemplate* pTemplate = aTemplates[n];
        int nType = 0;
        if (pTemplate->nUnpaddedStart_ < 1 - nProtrude && bUsable(pTemplate, nType) &&
            (!pBest || pTemplate->nUnpaddedStart_ < pBest->nUnpaddedStart_)) {
          pBest = pTemplate;
          nReadType = nType;
        }
      }
    } else {
      // Templates starting before U minus the maximum insert size are skipped. Among the rest, the
      // one whose end reaches furthest past U+nProtrude wins.
      const int nFrom = U - pCP->nPrimersMaxInsertSizeOfASubclone_;
      int nFirst = 0;
      while (nFirst < aTemplates.length() && aTemplates[nFirst]->nUnpaddedStart_ < nFrom) ++nFirst;
      // Returns from the whole call, not just this pass, so any remaining requested reads are
      // dropped.
      if (nFirst >= aTemplates.length()) {
        fprintf(pFile, "no acceptable templates to call reverses on right end\n");
        return;
      }
      for (int n = nFirst; n < aTemplates.length(); ++n) {
        subcloneTTemplate* pTemplate = aTemplates[n];
        int nType = 0;
        if (pTemplate->nUnpaddedEnd_ > U + nProtrude && bUsable(pTemplate, nType) &&
            (!pBest || pTemplate->nUnpaddedEnd_ > pBest->nUnpaddedEnd_)) {
          pBest = pTemplate;
          nReadType = nType;
        }
      }
    }
    if (!pBest) {
      fprintf(pFile, "need more reverses for this end, but there are no more suitable\n");
      return;
    }
    // Set before the assertion, so a failed check still leaves the template marked as used.
    pBest->bUsedForAnExperiment_ = true;
    int nCheckType = 0;
    if (!bWillThisTemplateWorkForFlankingThisGap(pBest, nWhichGap, nCheckType))
      throwFailedAssertion("contig4.cpp", __LINE__,
                           "bWillThisTemplateWorkForFlankingThisGap( pBestTemplateSoFar, nWhichGap, nReadTypeToSuggest )");
    if (pBest->pContig_ != pContig_) throwFailedAssertion("contig4.cpp", __LINE__, "pBestTemplateSoFar->pContig_ == this");
    // The library's average insert size is preferred, and the parameter default is used otherwise.
    const int I = pBest->pLibrary_ ? pBest->pLibrary_->nAverageInsertSize_ : pCP->nPelorunAverageInsertSize_;
    const int M = pelorunModelRead::pGetRunModel()->nLength();
    experiment* pExp = new experiment;
    pExp->ucStrandAndChemistry_ = nWhichGap == nLeftGap ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    pExp->nReadType_ = nReadType;
    pExp->bCloneNotSubcloneTemplate_ = false;
    pExp->fCost_ = float(pCP->dPelorunCostOfDeNovoUniversalPrimerSubcloneReaction_);
    pExp->nWhichGap_ = nWhichGap;
    pExp->pContig_ = pContig_;
    pExp->pSubcloneTemplate_ = pBest;
    pExp->bTopStrandNotBottomStrand_ = nWhichGap == nLeftGap;
    pExp->nPurpose_ = nPurposeFlankGap;
    pExp->bDeNovoNotResequence_ = true;
    // The read is placed one insert length from the template's far end, reading rightward on the
    // top strand. For example, template end 400, I=2000 and M=500 give a read from -1600 to -1101,
    // left of the contig start.
    if (nWhichGap == nLeftGap) {
      pExp->nUnpaddedStartOfRead_ = pExp->nUnpaddedLeft_ = pBest->nUnpaddedEnd_ - I;
      pExp->nUnpaddedRight_ = pExp->nUnpaddedLeft_ + M - 1;
    } else {
      // This mirrors the left end. For example, template start 9700, I=2000 and M=500 give a read
      // ending at 11700 and starting at 11201.
      pExp->nUnpaddedStartOfRead_ = pExp->nUnpaddedRight_ = pBest->nUnpaddedStart_ + I;
      pExp->nUnpaddedLeft_ = pExp->nUnpaddedRight_ - M + 1;
    }
    pExp->chooseExperiment();
    pExp->print();
    aChosenExperiments_.append(pExp);
    // The same experiment object is appended to both lists.
    if (pAssembly && pAssembly->pChosenExperiments_) pAssembly->pChosenExperiments_->append(pExp);
  }
}

void contigFinishing::dealWithOneContigEnd(int nWhichGap) {
  sorvelParameters* pCP = pParameters();
  FILE* pFile = pOut();
  const char* szContig = pContig_->soGetName().data();
  // Clone ends have no neighbour, so no pair search or read calling happens for them.
  if (pContig_->bIsThisEndTheEndOfTheClone(nWhichGap)) {
    if (bMessages())
      fprintf(pFile, "Not Considering Reverses to Flank Gap at %s End of Contig %s because\nthis is the clone end\n\n",
              szEnd(nWhichGap), szContig);
    return;
  }
  const bool bDoNotExtend = nWhichGap == nLeftGap ? bDoNotExtendLeft_ : bDoNotExtendRight_;
  // Even when tags block extension, the neighbour search still runs. Only the minilibrary step and
  // the read calling are skipped.
  if (bDoNotExtend && bMessages()) fprintf(pFile, "Tags do not allow extending %s end of contig %s\n", szEnd(nWhichGap), szContig);
  if (bMessages())
    fprintf(pFile, "\n\nExamining existing fwd/rev pairs that flank gap at %s end of %s\n\n", szEnd(nWhichGap), szContig);
  contigEndPair* pPair = nullptr;
  int P = 0;
  // P receives the best link count from the search.
  findNeighborForOneGap(pPair, nWhichGap, P);
  if (pPair && pContig_->pAssembly_) pContig_->pAssembly_->insertContigEndPairIfItIsNotAlreadyThere(pPair);
  // A minilibrary already suggested for this pair only has its error probabilities zeroed. A new
  // one is suggested when the parameters always ask for one or when the gap reaches the size
  // threshold.
  if (pPair && pCP->bPelorunAllowMinilibraries_ && !bDoNotExtend) {
    if (pPair->bMinilibrarySuggested_) {
      zeroErrorProbabilitiesWhereChoseMinilibrary(pPair);
    } else if (pCP->bPelorunAlwaysCloseGapsUsingMinilibraries_ ||
               pPair->nGapSize_ >= pCP->nPelorunSuggestMinilibraryIfGapThisManyBasesOrLarger_) {
      suggestMinilibrary(pPair);
      zeroErrorProbabilitiesWhereChoseMinilibrary(pPair);
    }
  }
  // A pair is only created when the count reaches this threshold, so any end that got a pair
  // returns here. Only the shortfall is called. For example, with a threshold of 3 and P=1, two
  // reads are requested.
  if (P >= pCP->nPelorunCallHowManyReversesToFlankGaps_ || bDoNotExtend) return;
  if (pCP->bPelorunAllowDeNovoUniversalPrimerSubcloneReads_) {
    fprintf(pFile, "Insufficient existing fwd/rev pairs to connect %s end of %s\n\n", szEnd(nWhichGap), szContig);
    if (pCP->bPelorunCallReversesToFlankGaps_)
      pelorunCallReversesToFlankGapsOnOneEnd2(nWhichGap, pCP->nPelorunCallHowManyReversesToFlankGaps_ - P);
  } else {
    fprintf(pFile,
            "not considering reverses to flank %s of contig %s since sorvel.pelorunAllowDeNovoUniversalPrimerSubcloneReads "
            "is false\n",
            nWhichGap == nLeftGap ? "left end" : (nWhichGap == nRightGap ? "right end" : "unknown end"), szContig);
  }
}

// The left end runs first. Templates it flags as conflicting, or uses for experiments, are
// therefore excluded when the right end is processed.
void contigFinishing::dealWithContigEnds() {
  dealWithOneContigEnd(nLeftGap);
  dealWithOneContigEnd(nRightGap);
}
