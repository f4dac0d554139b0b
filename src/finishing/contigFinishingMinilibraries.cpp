// Minilibraries: a library made from one subclone template that spans a
// gap, ranked among the templates that link the two contig ends.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "contig.h"
#include "contigEndPair.h"
#include "contigFinishing.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

// For a gap between two contig ends, scores each template that links them and has a
// forward/reverse read pair, ranks those candidates, prints a MINILIBRARY block, and keeps the top
// ones on the contigEndPair. Each candidate's errors fixed are the clamped gap size plus the
// expected errors from each read's insert start to its contig end. Candidates are ranked by
// whether their spanned size is far from the library mean, then by errors fixed per dollar.
// suggestMinilibrary must run before zeroErrorProbabilitiesWhereChoseMinilibrary, which reads the
// first stored template and zeroes the error probabilities it would cover, then recomputes the
// error totals.
class templateForMinilibrary {
 public:
  subcloneTTemplate* pSubcloneTemplate_ = nullptr;
  double dErrorsFixed_ = 0.0;
  double dErrorsFixedPerDollar_ = 0.0;
  int nSize_ = 0;
  bool bFarFromMean_ = false;
};

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

// Falls back to stderr when no output file is configured.
FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

const char* szEndWord(int nEnd) { return nEnd == nLeftGap ? "left end" : (nEnd == nRightGap ? "right end" : "unknown end"); }

}  // namespace

// Templates whose size is far from the library mean sort first; within each group, a higher
// errors-fixed-per-dollar sorts earlier. Equal keys give 0, so stable_sort keeps them in the order
// of pTemplates_.
int compareTemplatesForMinilibraries(const templateForMinilibrary** pp1, const templateForMinilibrary** pp2) {
  const templateForMinilibrary* p1 = *pp1;
  const templateForMinilibrary* p2 = *pp2;
  if (p1->bFarFromMean_ != p2->bFarFromMean_) return p1->bFarFromMean_ ? -1 : 1;
  if (p1->dErrorsFixedPerDollar_ > p2->dErrorsFixedPerDollar_) return -1;
  if (p1->dErrorsFixedPerDollar_ < p2->dErrorsFixedPerDollar_) return 1;
  return 0;
}

void contigFinishing::suggestMinilibrary(contigEndPair* pPair) {
  sorvelParameters* pCP = pParameters();
  FILE* pFile = pOut();
  fprintf(pFile, "\nTrying to suggest minilibrary for gap between %s of %s and %s of %s\n", szEndWord(pPair->nWhichEnd_[0]),
          pPair->pContig_[0]->soGetName().data(), szEndWord(pPair->nWhichEnd_[1]), pPair->pContig_[1]->soGetName().data());
  std::vector<std::unique_ptr<templateForMinilibrary>> aCandidates;
  // The gap size may be negative when the ends overlap. It is clamped to zero when counted as
  // fixed errors but used as-is in nSize_.
  const int G = pPair->nGapSize_;
  for (int n = 0; pPair->pTemplates_ && n < pPair->pTemplates_->length(); ++n) {
    subcloneTTemplate* pTemplate = (*pPair->pTemplates_)[n];
    LocatedFragment* p1 = nullptr;
    LocatedFragment* p2 = nullptr;
    if (!pTemplate->bHasForwardReversePairSortByContigName(p1, p2)) {
      fprintf(pFile, "template %s does not have a fwd/rev pair so can't use it for minilibrary to close gap\n",
              pTemplate->soTemplateName_.data());
      continue;
    }
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    p1->getFromStartOfInsertToEndOfContig(a1, b1);
    p2->getFromStartOfInsertToEndOfContig(a2, b2);
    double dErrors1 = 0.0, dErrors2 = 0.0, dMean = 0.0;
    int nBases = 0;
    p1->pContig_->getErrorInfo(a1, b1, dErrors1, nBases, dMean);
    p2->pContig_->getErrorInfo(a2, b2, dErrors2, nBases, dMean);
    std::unique_ptr<templateForMinilibrary> p(new templateForMinilibrary);
    p->pSubcloneTemplate_ = pTemplate;
    // For example, G = 120, dErrors1 = 2.5 and dErrors2 = 1.5 give 124.0 errors fixed.
    p->dErrorsFixed_ = std::max(G, 0) + dErrors1 + dErrors2;
    // Uses the template's library cost, or the configured minilibrary cost when there is no
    // library. A cost of zero or less gives a ratio of 0 instead of dividing.
    const double dCost = pTemplate->pLibrary_ ? pTemplate->pLibrary_->dCost_ : pCP->dPelorunCostOfMinilibrary_;
    p->dErrorsFixedPerDollar_ = dCost > 0 ? p->dErrorsFixed_ / dCost : 0.0;
    // For example, 300 bases on one contig, G = -50 and 400 bases on the other give a size of 650.
    p->nSize_ = (b1 - a1) + G + (b2 - a2);
    // With an average insert of 2000, a standard deviation of 200 and a factor of 3, the threshold
    // is 600. A size of 2700 differs by 700, so it is far from the mean. Templates without a
    // library stay false.
    if (pTemplate->pLibrary_)
      p->bFarFromMean_ = std::abs(p->nSize_ - pTemplate->pLibrary_->nAverageInsertSize_) >
                         pTemplate->pLibrary_->nStdDevInsertSize_ *
                             pCP->dPelorunMinilibrariesPreferTemplateIfSizeThisManyStdDevsFromMean_;
    aCandidates.push_back(std::move(p));
  }
  if (aCandidates.empty()) {
    fprintf(pFile, "Sorry--no acceptable templates for minilibraries for this gap\n");
    return;
  }
  std::stable_sort(aCandidates.begin(), aCandidates.end(), [](const std::unique_ptr<templateForMinilibrary>& a,
                                                              const std::unique_ptr<templateForMinilibrary>& b) {
    const templateForMinilibrary* pa = a.get();
    const templateForMinilibrary* pb = b.get();
    return compareTemplatesForMinilibraries(&pa, &pb) < 0;
  });
  auto library = [](const templateForMinilibrary* p) {
    return p->pSubcloneTemplate_->pLibrary_ ? p->pSubcloneTemplate_->pLibrary_->soName_.data() : "";
  };
  const int nKeep = pCP->nPelorunSuggestThisManyMinilibrariesPerGap_;
  // The vector is sized by the configured count, clamped at zero, and the pair owns it and the
  // templates appended to it.
  pPair->pMinilibraryTemplates_ = new RWTPtrOrderedVector<templateForMinilibrary>(
      size_t(std::max(nKeep, 0)), "suggestMinilibrary RWTPtrOrderedVector<templateForMinilibrary>");
  const templateForMinilibrary* pBest = aCandidates[0].get();
  fprintf(pFile, "MINILIBRARY{\n");
  fprintf(pFile, "best template: %s from lib %s\n", pBest->pSubcloneTemplate_->soTemplateName_.data(), library(pBest));
  fprintf(pFile, "size: %d errors fixed: %.2f errors fixed per dollar: %.2f\n", pBest->nSize_, pBest->dErrorsFixed_,
          pBest->dErrorsFixedPerDollar_);
  fprintf(pFile, "connecting %s end of %s to %s end of %s with estimated gap size %d\n",
          pPair->nWhichEnd_[0] == nLeftGap ? "left" : "right", pPair->pContig_[0]->soGetName().data(),
          pPair->nWhichEnd_[1] == nLeftGap ? "left" : "right", pPair->pContig_[1]->soGetName().data(), G);
  // The best candidate is stored even when nKeep is zero or less. The loop below adds at most
  // nKeep - 1 alternatives. Any candidates not released are freed when aCandidates goes out of
  // scope.
  pPair->pMinilibraryTemplates_->append(aCandidates[0].release());
  for (int k = 1; k < nKeep && k < int(aCandidates.size()); ++k) {
    const templateForMinilibrary* p = aCandidates[size_t(k)].get();
    fprintf(pFile, "\n");
    fprintf(pFile, "alternative template: %s from lib %s\n", p->pSubcloneTemplate_->soTemplateName_.data(), library(p));
    fprintf(pFile, "size: %d errors fixed: %.2f errors fixed per dollar: %.2f\n", p->nSize_, p->dErrorsFixed_,
            p->dErrorsFixedPerDollar_);
    pPair->pMinilibraryTemplates_->append(aCandidates[size_t(k)].release());
  }
  fprintf(pFile, "}\n\n");
  pPair->bMinilibrarySuggested_ = true;
}

void contigFinishing::zeroErrorProbabilitiesWhereChoseMinilibrary(contigEndPair* pPair) {
  // Does nothing unless a minilibrary was suggested and stored. Only the best template, at index
  // 0, is used.
  if (!pPair->pMinilibraryTemplates_ || pPair->pMinilibraryTemplates_->length() == 0) return;
  subcloneTTemplate* pSub = (*pPair->pMinilibraryTemplates_)[0]->pSubcloneTemplate_;
  LocatedFragment* pLocFrag1 = nullptr;
  LocatedFragment* pLocFrag2 = nullptr;
  // Throws if the chosen template has no aligned forward/reverse pair.
  if (!pSub->bHasAlignedForwardReversePair(pLocFrag1, pLocFrag2))
    throwFailedAssertion("contig5.cpp", __LINE__, "pSub->bHasAlignedForwardReversePair( pLocFrag1, pLocFrag2 )");
  for (LocatedFragment* pRead : {pLocFrag1, pLocFrag2}) {
    // Each read may lie on a different contig, so that contig's own finishing object and error
    // array are changed. Contigs without an error array are skipped.
    contigFinishing* pFinishing = pGet(pRead->pContig_);
    if (pFinishing->pUnpaddedErrorProbabilities_.bEmpty()) continue;
    int nStart = 0, nEnd = 0;
    pRead->getFromStartOfInsertToEndOfContig(nStart, nEnd);
    // out into the gap on the side the read points to
    if (pRead->bIsComplemented())
      nStart = pFinishing->pUnpaddedErrorProbabilities_.nFirst();
    else
      nEnd = pFinishing->pUnpaddedErrorProbabilities_.nLast();
    // Clamps the range to the array's bounds, so a start before nFirst() or an end past nLast() is
    // cut off rather than indexed.
    for (int n = std::max(nStart, pFinishing->pUnpaddedErrorProbabilities_.nFirst());
         n <= std::min(nEnd, pFinishing->pUnpaddedErrorProbabilities_.nLast()); ++n)
      pFinishing->pUnpaddedErrorProbabilities_[n] = 0.0;
  }
  // The cumulative array is rebuilt after the zeroing so that the recalculated expected error
  // counts reflect the zeroed positions.
  createCumulativeErrorArray();
  recalculateCurrentExpectedNumberOfErrorsForThisContig(dExpectedNumberOfErrorsInConsensus_,
                                                        dExpectedNumberOfErrorsInExtendedContig_);
}
