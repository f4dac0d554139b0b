// Missing mates near gaps: the universal-primer read missing from a template
// whose other read, near an end, points into the gap.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "assembly.h"
#include "contig.h"
#include "contigFinishing.h"
#include "contigView.h"
#include "experiment.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "pelorunModelRead.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "subcloneTemplateQueries.h"

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

// Falls back to stderr when no output file is set, so every report below has somewhere to go.
FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

// the integer part of I + s x X for a library (s = I / 5 when not positive)
int nSearchDepthOf(const library* pLibrary) {
  const int I = pLibrary->nAverageInsertSize_;
  int s = pLibrary->nStdDevInsertSize_;
  if (s <= 0) s = I / 5;
  // The product is truncated toward zero by the int conversion. For example, I = 2000 with s = 0
  // gives s = 400, and a factor of 2.0 then gives 2800.
  return int(I + s * pParameters()->dPelorunStandardDeviationsFromMeanFromGapToLookForTemplatesForSuggestingEachMissingReadOfReadPairs_);
}

// Any read type other than nUniversalForward is printed as "universal reverse".
const char* szKind(int nReadType) { return nReadType == nUniversalForward ? "universal forward" : "universal reverse"; }

}  // namespace

void contigFinishing::nearGapsSuggestEachMissingReadOfReadPairs() {
  for (int nWhichGap : {nLeftGap, nRightGap}) {
    // An end that is also the end of the clone has no gap to close, so nothing is suggested there,
    // not even the tag message.
    if (pContig_->bIsThisEndTheEndOfTheClone(nWhichGap)) continue;
    const bool bDoNotExtend = nWhichGap == nLeftGap ? bDoNotExtendLeft_ : bDoNotExtendRight_;
    if (bDoNotExtend)
      fprintf(pOut(), "not suggesting de novo reads to close gap on %s of contig %s because tags say not to close this gap\n",
              nWhichGap == nLeftGap ? "left end" : "right end", pContig_->soGetName().data());
    else
      suggestEachMissingReadOfReadPairsOnOneEnd(nWhichGap);
  }
}

void contigFinishing::suggestEachMissingReadOfReadPairsOnOneEnd(int nWhichGap) {
  sorvelParameters* pCP = pParameters();
  Assembly* pAssembly = pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  if (!pAssembly) return;
  // D is the deepest search depth over all libraries. With no library list it stays 0, and the
  // view shrinks to base 1 on the left end or base L on the right end.
  int D = 0;
  if (pCP->pListOfLibraries_)
    for (int n = 0; n < pCP->pListOfLibraries_->aLibraries_.length(); ++n)
      D = std::max(D, nSearchDepthOf(pCP->pListOfLibraries_->aLibraries_[n]));
  const bool bLeft = nWhichGap == nLeftGap;
  const int L = pContig_->nGetUnpaddedSeqLength();
  // For example, with L = 10000 and D = 2800, the left window is 1..2801 and the right window is
  // 7200..10000. The clamps keep both ends inside 1..L.
  const int nFrom = pContig_->nPaddedIndex(std::max(1, bLeft ? 1 : L - D));
  const int nTo = pContig_->nPaddedIndex(std::min(L, std::max(1, bLeft ? D + 1 : L)));
  std::unique_ptr<ContigView> pView(pContig_->pGetContigView(nFrom, nTo));
  const int M = pelorunModelRead::pGetRunModel()->nLength();
  const int V = pCP->nPelorunNumberOfVectorBasesAtBeginningOfAUniveralPrimerRead_;
  for (int n = 0; pView && n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pRead = pView->pLocatedFragmentGet(n);
    // On the left gap only complemented reads are kept, and on the right gap only uncomplemented
    // ones. Unaligned reads, reads that are not universal-primer reads, whole-clone reads and fake
    // reads are skipped.
    if (pRead->bIsComplemented() != bLeft || pRead->bWholeReadUnaligned_ || !pRead->bIsUniversalPrimerRead() ||
        pRead->bIsWholeCloneTemplateNotSubcloneTemplate() || pRead->bIsAFakeRead())
      continue;
    subcloneTTemplate* pTemplate = pAssembly->pGetSubcloneTemplateByTemplateName(pRead->soGetTemplateName());
    if (!pTemplate || !pTemplate->bOKToUse_) continue;
    bool bTopStrand = true;
    int nReadType = 0;
    // bTopStrand and nReadType are passed as lvalues and read after this call as the strand and
    // type of the read to suggest.
    if (!bOKToCallDeNovoUniversalPrimerRead(pTemplate, bTopStrand, nReadType, pContig_)) continue;
    if (bTopStrand != bLeft) {
      std::cerr << "How could this happen:  fwd/rev universal primer reads on same strand template: "
                << pTemplate->soTemplateName_.data() << std::endl;
      continue;
    }
    // E is the search depth of this template's own library, or 0 if it has none. D above only
    // sizes the view.
    const int E = pTemplate->pLibrary_ ? nSearchDepthOf(pTemplate->pLibrary_) : 0;
    if (bLeft) {
      // The template must end within E + 1 bases of the contig start, and its start must not be
      // known exactly at base 1 or later. For example, with E = 2800, a template ending at 3000 is
      // skipped.
      if (pTemplate->nUnpaddedEnd_ > E + 1 || (pTemplate->bExactStart_ && pTemplate->nUnpaddedStart_ >= 1)) continue;
    } else {
      if (pTemplate->nUnpaddedStart_ < L - E || (pTemplate->bExactEnd_ && pTemplate->nUnpaddedEnd_ <= L)) continue;
    }
    // Each template yields at most one experiment, because the flag is set at the end of this loop
    // body.
    if (pTemplate->bUsedForAnExperiment_) continue;
    if (bHasUniversalPrimerReadBeenTriedBeforeByPelorun(pAssembly, pTemplate, nReadType)) {
      fprintf(pOut(), "Not choosing %s of template %s because this was chosen by Pelorun before and it failed\n",
              szKind(nReadType), pTemplate->soTemplateName_.data());
      continue;
    }
    std::unique_ptr<experiment> pExp(new experiment);
    if (bLeft) {
      // For example, with start 50, V = 30 and M = 600, the read starts at 20 and the experiment
      // spans 50..619. On the right, end 9900 gives a read start of 9930 and a span of 9331..9900.
      pExp->nUnpaddedStartOfRead_ = pTemplate->nUnpaddedStart_ - V;
      pExp->nUnpaddedLeft_ = pTemplate->nUnpaddedStart_;
      pExp->nUnpaddedRight_ = pExp->nUnpaddedStartOfRead_ + M - 1;
    } else {
      pExp->nUnpaddedStartOfRead_ = pTemplate->nUnpaddedEnd_ + V;
      pExp->nUnpaddedLeft_ = pExp->nUnpaddedStartOfRead_ - M + 1;
      pExp->nUnpaddedRight_ = pTemplate->nUnpaddedEnd_;
    }
    subcloneTTemplate* apTemplates[1] = {pTemplate};
    pExp->dErrorsFixed_ =
        dGetErrorsFixedForSubcloneRead(apTemplates, 1, bTopStrand, pExp->nUnpaddedStartOfRead_, true, false, false, true);
    pExp->ucStrandAndChemistry_ = bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    pExp->nReadType_ = nReadType;
    pExp->fCost_ = float(pCP->dPelorunCostOfDeNovoUniversalPrimerSubcloneReaction_);
    pExp->pContig_ = pContig_;
    pExp->pSubcloneTemplate_ = pTemplate;
    // The span is empty only if M - 1 < V. unique_ptr then frees the experiment.
    if (pExp->nUnpaddedLeft_ > pExp->nUnpaddedRight_) continue;
    pExp->bTopStrandNotBottomStrand_ = bTopStrand;
    pExp->bDeNovoNotResequence_ = true;
    setVariousErrorData(pExp.get());
    // This runs after setVariousErrorData, so the comparison sees the finished experiment.
    if (pExp->bHasThisExperimentOrOneLikeItBeenTriedBefore()) continue;
    // From here on, the chosen lists own the experiment, so it must not be freed when the loop
    // goes on.
    experiment* p = pExp.release();
    p->nPurpose_ = nPurposeWeakRegion;
    p->chooseExperiment();
    aChosenExperiments_.append(p);
    aChosenUniversalPrimerExperiments_.append(p);
    if (pAssembly->pChosenExperiments_) pAssembly->pChosenExperiments_->append(p);
    // The error totals are adjusted before the window and the printout, so the figures reported
    // just below include this experiment.
    adjustExpectedNumberOfErrors(p);
    findWindowOfMostErrorsFixed(p);
    p->print();
    fprintf(pOut(), "After this experiment,\ncalculated number of errors in extended contig: %.2f and consensus: %.2f\n\n",
            dExpectedNumberOfErrorsInExtendedContig_, dExpectedNumberOfErrorsInConsensus_);
    pTemplate->bUsedForAnExperiment_ = true;
    adjustRemainingExperimentCandidates(p);
  }
}
