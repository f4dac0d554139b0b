/*
 * Decides, for each end of each real contig, whether gap-closing PCR is considered, and sorts the
 * considered ends into oriented contig-end pairs (the neighbour across the gap is known) or
 * unoriented ends. Each oriented pair gets one regionToAmplify primer search unless a tag-given
 * gap size exceeds the limit. The unoriented ends go together to the chooser installed by
 * setSuggestMultiplexPCR, when one is installed and the setting allows. The reason for every
 * decision is written to the run's output file, or to stderr when none is open.
 */
#include "pelorunPCR.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigFinishing.h"
#include "modelParameters.h"
#include "oligoTag.h"
#include "regionToAmplify.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"

namespace {

// Null until setSuggestMultiplexPCR installs a chooser; while null, the unoriented ends are only
// reported.
suggestMultiplexPCRFunction pfnSuggestMultiplexPCR = nullptr;

const char* szEndText(int nEnd) { return nEnd == nLeftGap ? "left end" : (nEnd == nRightGap ? "right end" : "unknown end"); }

// Equal only when contigs and ends match slot for slot; the same gap recorded with its two slots
// swapped does not count as equal here.
bool bSamePair(const contigEndPair* p1, const contigEndPair* p2) {
  return p1->pContig_[0] == p2->pContig_[0] && p1->pContig_[1] == p2->pContig_[1] &&
         p1->nWhichEnd_[0] == p2->nWhichEnd_[0] && p1->nWhichEnd_[1] == p2->nWhichEnd_[1];
}

}  // namespace

void setSuggestMultiplexPCR(suggestMultiplexPCRFunction pfn) { pfnSuggestMultiplexPCR = pfn; }

void pelorunPCR(Assembly* pAssembly) {
  sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pCP->pOutput_ ? pCP->pOutput_ : stderr;
  // The list is made once, and only when the run does experiments and tags oligos; the multiplex
  // picker appends its oligo tags to it.
  if (pCP->bPelorunDoExperiments_ && pCP->bPelorunTagOligosWhenDoExperiments_ && !pAssembly->pChosenPrimersForPelorunPCR_)
    pAssembly->pChosenPrimersForPelorunPCR_ =
        new RWTPtrOrderedVector<oligoTag>(50, "Assembly::>pChosenPrimersForPelorunPCR_");
  // False selects the PCR primer settings, which then hold for every primer search below.
  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  // Must come before the loop: it sets the neighbours, neighbour ends and contig-end pairs read
  // for each end.
  pAssembly->figureOutContigOrderAndOrientation();

  std::vector<Contig*> apUnorientedContigs;
  std::vector<unsigned char> aucUnorientedEnds;
  std::vector<contigEndPair*> apOrientedPairs;
  // apOrientedPairs only points into apMade, so the pairs made here live until the function
  // returns, past their use in the PCR loop.
  std::vector<std::unique_ptr<contigEndPair>> apMade;  // the pairs made here
  // Both contigs of one gap can bring the same or an equal pair; keeping only the first means each
  // gap is amplified once.
  auto addOriented = [&](contigEndPair* pPair) {
    for (contigEndPair* p : apOrientedPairs)
      if (bSamePair(p, pPair)) return;
    apOrientedPairs.push_back(pPair);
  };
  for (int n = 0; n < pAssembly->apRealContigs_.length(); ++n) {
    Contig* pContig = pAssembly->apRealContigs_[n];
    contigFinishing* pFinishing = contigFinishing::pGet(pContig);
    pFinishing->L_ = pContig->nGetUnpaddedSeqLength();
    pFinishing->determineIfTagsPreventExtendingContig();
    pFinishing->determineIfTagsPreventPCR();
    const char* szName = pContig->soGetName().data();
    // An end is skipped, in this order, when tags forbid extending it, when tags forbid PCR, or
    // when reads already extend it and the setting says so.
    for (int nEnd : {nLeftGap, nRightGap}) {
      const bool bLeft = nEnd == nLeftGap;
      if (bLeft ? pFinishing->bDoNotExtendLeft_ : pFinishing->bDoNotExtendRight_) {
        fprintf(pOut, "not considering pcr for %s of %s since tags say to not extend it\n", szEndText(nEnd), szName);
        continue;
      }
      if (bLeft ? pFinishing->bDoNotDoPCRLeft_ : pFinishing->bDoNotDoPCRRight_) {
        fprintf(pOut, "not considering pcr for %s of %s since tags say to not do pcr with it\n", szEndText(nEnd), szName);
        continue;
      }
      if ((bLeft ? pFinishing->bLeftEndExtendedByReads_ : pFinishing->bRightEndExtendedByReads_) &&
          pCP->bPelorunDoNotDoPCRIfEndIsExtendedByReads_) {
        fprintf(pOut,
                "not considering pcr for %s of %s since pelorun already found walks and "
                "sorvel.pelorunDoNotDoPCRIfEndIsExtendedByReads is true\n",
                szEndText(nEnd), szName);
        continue;
      }
      fprintf(pOut, "considering pcr for %s end of contig %s...\n", bLeft ? "left" : "right", szName);
      // An end at the end of the clone has no gap to close; it is dropped with no message after
      // the "considering" line.
      if (pContig->bIsThisEndTheEndOfTheClone(nEnd)) continue;
      Contig* pNeighbour = pContig->pContig_[nEnd];
      // With no neighbour, the end is unoriented; its contig and end go into parallel vectors at
      // the same index.
      if (!pNeighbour) {
        fprintf(pOut, "  not sufficient linkage for this contig-end\n");
        apUnorientedContigs.push_back(pContig);
        aucUnorientedEnds.push_back((unsigned char)nEnd);
        continue;
      }
      const int nNeighbourEnd = pContig->nEndOfNeighbourContig_[nEnd];
      contigEndPair* pPair = pContig->pContigEndPair_[nEnd];
      // A known neighbour without a contig-end pair still makes the end oriented; the pair made
      // for it is owned by apMade.
      if (!pPair) {
        fprintf(pOut, "contigEndPair between %s of %s and %s of %s has no templates, so doing PCR\n", szEndText(nEnd),
                szName, szEndText(nNeighbourEnd), pNeighbour->soGetName().data());
        apMade.emplace_back(new contigEndPair(pContig, pNeighbour, nEnd, nNeighbourEnd));
        addOriented(apMade.back().get());
        continue;
      }
      // A pair with no template list is amplified only when the user defined it; any other such
      // pair is reported and dropped.
      if (!pPair->pTemplates_) {
        if (pPair->bUserDefined_)
          addOriented(pPair);
        else
          fprintf(pOut, "contigEndPair between %s and %s has no templates, but is not user defined.  How can this be?\n",
                  pPair->pContig_[0]->soGetName().data(), pPair->pContig_[1]->soGetName().data());
        continue;
      }
      // Counts the usable spanning templates. With the limit at 2, two usable templates print the
      // skip line, while one puts the pair on the oriented list.
      int nUsable = 0;
      for (int t = 0; t < pPair->pTemplates_->length(); ++t) {
        subcloneTTemplate* pTemplate = (*pPair->pTemplates_)[t];
        fprintf(pOut, "  linking template %s is available: %s\n", pTemplate->soTemplateName_.data(),
                pTemplate->bOKToUse_ ? "yes" : "no");
        nUsable += pTemplate->bOKToUse_;
      }
      if (nUsable >= pCP->nPelorunDoNotDoPCRIfThisManyAvailableGapSpanningTemplates_)
        fprintf(pOut, "  %d available gap-spanning templates so not doing pcr with this contig-end\n", nUsable);
      else
        addOriented(pPair);
    }
  }

  for (contigEndPair* pPair : apOrientedPairs) {
    fprintf(pOut, "\nPCR FOR ORIENTED CONTIGS{\n");
    fprintf(pOut, "doing pairwise pcr for %s of %s and %s of %s\n", szEndText(pPair->nWhichEnd_[0]),
            pPair->pContig_[0]->soGetName().data(), szEndText(pPair->nWhichEnd_[1]),
            pPair->pContig_[1]->soGetName().data());
    const int nLimit = pCP->nPelorunDoNotDoOrientedPCRIfGapSizeLargerThanThis_;
    // The size limit applies only when the gap size came from a tag; any other pair is always
    // searched.
    if (pPair->bGapSizeFromTag_ && pPair->nGapSize_ > nLimit) {
      fprintf(pOut, "not doing PCR for this pair since gap size = %d\n", pPair->nGapSize_);
      fprintf(pOut, "which is greater than maximum of %d\n", nLimit);
    } else {
      regionToAmplify region;
      region.pelorunPCRToCloseAGap(pPair->pContig_[0], pPair->nWhichEnd_[0], pPair->pContig_[1],
                                   pPair->nWhichEnd_[1]);
    }
    fprintf(pOut, "}PCR FOR ORIENTED CONTIGS\n\n");
    fflush(pOut);
  }

  // The else branch covers both reasons (no unoriented ends, or the setting is off) and prints
  // whichever one applies.
  if (!apUnorientedContigs.empty() && pCP->bPelorunAllowUnorientedPCRReactions_) {
    fprintf(pOut, "\nPCR FOR UNORIENTED CONTIGS{\n");
    // a failure here (an unreadable clone screening file) ends the run
    // with it, as in the contigs' searches: no summary file or list says
    // the run was whole
    if (pfnSuggestMultiplexPCR)
      pfnSuggestMultiplexPCR(pAssembly, apUnorientedContigs.data(), aucUnorientedEnds.data(),
                             int(apUnorientedContigs.size()));
    else
      fprintf(pOut, "multiplex PCR primers for unoriented contig ends are not available in this version\n");
    fprintf(pOut, "}PCR FOR UNORIENTED CONTIGS\n\n");
  } else {
    fprintf(pOut, "\nNot doing pcr for unoriented contigs because\n");
    fprintf(pOut, apUnorientedContigs.empty() ? "there are no unoriented contig ends\n\n"
                                              : "sorvel.pelorunAllowUnorientedPCRReactions is false\n\n");
  }
}
