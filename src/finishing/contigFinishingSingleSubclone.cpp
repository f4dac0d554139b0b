// Single-subclone regions: positions whose reads all come from one subclone
// template (or no read at all), and the custom-primer reads on other
// templates that cover them.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "candidatesByLeftEnd.h"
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

// The code given to positions under a chosen whole-clone read. Any code of 2 or more counts as no
// longer single subclone.
const int nMaxSubcloneCoverage = 10000;

sorvelParameters* pParameters() { return pModelParameters(); }

FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

// Capped at 5 to match the five template slots of a primer.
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
        // Counts and template pointers are swapped together, so slot n keeps its own count. For
        // example, {3,0,7,7,1} becomes {7,7,3,1,0}, and slot 4 is emptied by the last loop.
        std::swap(anCounts[i], anCounts[k]);
        std::swap(pPrimer->pSubcloneTemplates_[i], pPrimer->pSubcloneTemplates_[k]);
      }
  // The check throws through throwFailedAssertion if the sort left the counts out of descending
  // order.
  for (int n = 1; n < 5; ++n)
    if (!(anCounts[n - 1] >= anCounts[n]))
      throwFailedAssertion("contig5.cpp", __LINE__,
                           "nSingleSubcloneBasesFixedByThisTemplate[ nTemplate - 1 ] >= "
                           "nSingleSubcloneBasesFixedByThisTemplate[ nTemplate ]");
  for (int n = 0; n < 5; ++n)
    if (anCounts[n] == 0) pPrimer->pSubcloneTemplates_[n] = nullptr;
}

}  // namespace

// The candidates of the single-subclone search in two orders: a max-heap by
// bases fixed per dollar (ties to the earlier candidate), whose entries for
// a candidate that was chosen, rejected or rescored since are dropped when
// they come up; and by left end, so that a choice rescores only the
// candidates it overlaps.
class singleSubcloneChoice {
 public:
  // The list is held by reference, and heap entries store indices into it, so it must outlive this
  // object and keep its order. Candidates that are unavailable, fix nothing or have no positive
  // score never enter the heap.
  explicit singleSubcloneChoice(const RWTPtrOrderedVector<experiment>& aCandidates)
      : aCandidates_(aCandidates), byLeft_(aCandidates) {
    const int nCandidates = aCandidates.length();
    aHeap_.reserve(size_t(nCandidates));
    for (int n = 0; n < nCandidates; ++n) push(n);
  }

  // the available candidate with the most bases fixed per dollar (more than
  // none), the earliest among equals; it leaves the heap
  experiment* pPopBest() {
    // Entries are deleted lazily. An entry is returned only if its candidate is still available,
    // still fixes something and still has the score stored in the entry; otherwise it is dropped
    // and the next one is tried.
    while (!aHeap_.empty()) {
      const entry top = aHeap_.front();
      std::pop_heap(aHeap_.begin(), aHeap_.end(), entryLess);
      aHeap_.pop_back();
      experiment* pExp = aCandidates_[top.nIndex];
      if (pExp->nState_ == nAvailableExperiment && pExp->nSingleSubcloneBasesFixed_ != 0 &&
          pExp->dSingleSubcloneBasesFixedPerDollar_ == top.dScore)
        return pExp;
    }
    return nullptr;
  }

  // after the candidate's score was worked out again
  void rescored(int nIndex) { push(nIndex); }

  // the candidates overlapping the experiment, in their order in the list
  std::vector<int>& aOverlapping(const experiment* pExp) { return byLeft_.aOverlapping(pExp); }

 private:
  struct entry {
    double dScore;
    int nIndex;
  };
  // std heap functions put the greatest entry on top. For equal scores, the larger index counts as
  // smaller, so index 3 comes out before index 5.
  static bool entryLess(const entry& a, const entry& b) {
    if (a.dScore != b.dScore) return a.dScore < b.dScore;
    return a.nIndex > b.nIndex;
  }
  void push(int nIndex) {
    const experiment* pExp = aCandidates_[nIndex];
    const double d = pExp->dSingleSubcloneBasesFixedPerDollar_;
    // !(d > 0.0) also rejects a NaN score.
    if (pExp->nState_ != nAvailableExperiment || pExp->nSingleSubcloneBasesFixed_ == 0 || !(d > 0.0)) return;
    aHeap_.push_back(entry{d, nIndex});
    std::push_heap(aHeap_.begin(), aHeap_.end(), entryLess);
  }

  const RWTPtrOrderedVector<experiment>& aCandidates_;
  candidatesByLeftEnd byLeft_;
  std::vector<entry> aHeap_;
};

void contigFinishing::setSingleSubcloneCodesFromTheContig() {
  forgetSingleSubcloneCounts();
  if (!pContig_->pSingleSubcloneArray_) pContig_->pelorunSetSingleSubcloneArrays(true);
  const RWTValVector<int>& aCodes = *pContig_->pSingleSubcloneArray_;
  aSingleSubcloneCodes_.assign(size_t(L_ + 1), 0);
  aTemplateOfSingleSubcloneBase_.assign(size_t(L_ + 1), nullptr);
  aTemplateNumberOfSingleSubcloneBase_.assign(size_t(L_ + 1), 0);
  aSingleSubcloneTemplateNumbers_.clear();
  // Index 0 of each array is unused, so positions run 1..L_ as on the contig.
  for (int u = 1; u <= L_; ++u) aSingleSubcloneCodes_[size_t(u)] = aCodes[u];
  // the template of a position with code 1 is that of every subclone read
  // over it
  for (int nRead = 0; nRead < pContig_->nGetNumberOfFragsInContig(); ++nRead) {
    LocatedFragment* pRead = pContig_->pLocatedFragmentGet(nRead);
    if (pRead->bWholeReadUnaligned_ || pRead->bIsWholeCloneTemplateNotSubcloneTemplate()) continue;
    // Only the aligned part of the read, clamped to 1..L_, can name a template.
    const int nFrom = std::max(1, pRead->nGetAlignClipStartUnpadded());
    const int nTo = std::min(L_, pRead->nGetAlignClipEndUnpadded());
    // The stored pointer refers to the read's own name string, which must stay alive while these
    // arrays are used.
    const RWCString* pName = &pRead->soGetTemplateName();
    int nNumber = 0;
    for (int u = nFrom; u <= nTo; ++u)
      if (aSingleSubcloneCodes_[size_t(u)] == 1 && !aTemplateOfSingleSubcloneBase_[size_t(u)]) {
        if (nNumber == 0) nNumber = nSingleSubcloneTemplateNumber(*pName);
        aTemplateOfSingleSubcloneBase_[size_t(u)] = pName;
        aTemplateNumberOfSingleSubcloneBase_[size_t(u)] = nNumber;
      }
  }
}

int contigFinishing::nSingleSubcloneTemplateNumber(const RWCString& soName) {
  // Numbers are given in order of first sight, starting at 1, so 0 can mean "no template". For
  // example, "A" gets 1, "B" gets 2, and "A" again gets 1.
  const int nNext = int(aSingleSubcloneTemplateNumbers_.size()) + 1;
  // (a name seen before makes no entry, not even one thrown away)
  return aSingleSubcloneTemplateNumbers_.try_emplace(std::string(soName.data(), size_t(soName.length())), nNext)
      .first->second;
}

namespace {
// whether a position of this code and template number counts for a
// template not its own
bool bCountsForOtherTemplates(int nCode, int nNumber) { return nCode == 0 || (nCode == 1 && nNumber != 0); }
}  // namespace

void contigFinishing::markSingleSubcloneBase(int u, const RWCString* pTemplateName, int nTemplateNumber) {
  int& nCode = aSingleSubcloneCodes_[size_t(u)];
  int& nNumber = aTemplateNumberOfSingleSubcloneBase_[size_t(u)];
  const bool bCountedBefore = bCountsForOtherTemplates(nCode, nNumber);
  const int nNumberBefore = nCode == 1 ? nNumber : 0;
  // The transitions are: 0 becomes 1 with this template, and 1 of another known template becomes
  // 2. For example, code 1 with number 3 marked with number 5 becomes code 2. The same template,
  // number 0 and codes of 2 or more stay unchanged.
  if (nCode == 0) {
    nCode = 1;
    aTemplateOfSingleSubcloneBase_[size_t(u)] = pTemplateName;
    nNumber = nTemplateNumber;
  } else if (nCode == 1 && nNumber != 0 && nNumber != nTemplateNumber) {
    nCode = 2;
  } else {
    return;
  }
  // Counts exist only between setSingleSubcloneCounts and forgetSingleSubcloneCounts; outside that
  // span only the arrays change.
  if (bSingleSubcloneCountsReady_) updateSingleSubcloneCounts(u, bCountedBefore, nNumberBefore);
}

void contigFinishing::updateSingleSubcloneCounts(int u, bool bCountedBefore, int nNumberBefore) {
  const int nCode = aSingleSubcloneCodes_[size_t(u)];
  const int nNumber = aTemplateNumberOfSingleSubcloneBase_[size_t(u)];
  const bool bCounted = bCountsForOtherTemplates(nCode, nNumber);
  if (bCounted != bCountedBefore)
    for (int i = u; i <= L_; i += i & -i) aSingleSubcloneCountTree_[size_t(i)] += bCounted ? 1 : -1;
  const int nNumberNow = nCode == 1 ? nNumber : 0;
  if (nNumberNow == nNumberBefore) return;
  if (nNumberBefore != 0) {
    std::vector<int>& a = aSingleSubclonePositionsOfNumber_[size_t(nNumberBefore)];
    // This relies on u being in its previous number's list, which setSingleSubcloneCounts and this
    // method maintain.
    a.erase(std::lower_bound(a.begin(), a.end(), u));
  }
  if (nNumberNow != 0) {
    // Numbers assigned after the lists were built need a new slot.
    if (size_t(nNumberNow) >= aSingleSubclonePositionsOfNumber_.size())
      aSingleSubclonePositionsOfNumber_.resize(size_t(nNumberNow) + 1);
    std::vector<int>& a = aSingleSubclonePositionsOfNumber_[size_t(nNumberNow)];
    a.insert(std::lower_bound(a.begin(), a.end(), u), u);
  }
}

int contigFinishing::nSingleSubcloneCountTo(int u) const {
  int n = 0;
  // Sums positions 1..u. For example, u = 6 adds nodes 6 and 4.
  for (int i = u; i > 0; i -= i & -i) n += aSingleSubcloneCountTree_[size_t(i)];
  return n;
}

int contigFinishing::nCountSingleSubcloneBases() const {
  int n = 0;
  // Counts codes 0 and 1 together, whether or not the template is known.
  for (int u = 1; u <= L_; ++u) n += aSingleSubcloneCodes_[size_t(u)] < 2;
  return n;
}

void contigFinishing::pelorunPrintSingleSubcloneRegions() {
  int nStart = 0;
  // Running to L_ + 1 closes a region that ends at the last base. For example, single positions
  // 1..3 followed by a covered position 4 print "from 1 to 3 (3 bp)".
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
  // For example, with nPos = 100, A = 30 and B = 500, the top strand gives 129..599. The bottom
  // strand gives -399..71, which is clamped to 1..71. The result is false if the clamping leaves
  // nothing.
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
  // Custom-primer walks are not clipped to the experiment's left and right bounds; other reads
  // are.
  if (pExp->nReadType_ == nCustomPrimerWalk) return true;
  nStart = std::max(nStart, pExp->nUnpaddedLeft_);
  nEnd = std::min(nEnd, pExp->nUnpaddedRight_);
  return nEnd >= nStart;
}

void contigFinishing::pelorunFindSingleSubcloneRegionsFromSuggestedExperiments() {
  for (int n = 0; n < aChosenExperiments_.length(); ++n) {
    experiment* pExp = aChosenExperiments_[n];
    // Universal-primer resequencing reads are skipped; every other chosen experiment is marked
    // into the codes.
    if (pExp->bIsUniversalPrimerRead() && !pExp->bDeNovoNotResequence_) continue;
    int s = 0, e = 0;
    if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) continue;
    pelorunAdjustSingleSubcloneArrays(pExp);
  }
}

void contigFinishing::pelorunAdjustSingleSubcloneArrays(experiment* pExp) {
  int s = 0, e = 0;
  if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) return;
  // There are three kinds. A universal-primer read marks its own template. A whole-clone read sets
  // its positions to nMaxSubcloneCoverage. A custom primer marks each template's overlap with the
  // region.
  if (pExp->bIsUniversalPrimerRead()) {
    if (!pExp->pSubcloneTemplate_) return;
    const RWCString* pName = &pExp->pSubcloneTemplate_->soTemplateName_;
    const int nNumber = nSingleSubcloneTemplateNumber(*pName);
    for (int u = s; u <= e; ++u) markSingleSubcloneBase(u, pName, nNumber);
  } else if (pExp->bCloneNotSubcloneTemplate_) {
    for (int u = s; u <= e; ++u) {
      int& nCode = aSingleSubcloneCodes_[size_t(u)];
      const int nNumber = aTemplateNumberOfSingleSubcloneBase_[size_t(u)];
      const bool bCountedBefore = bCountsForOtherTemplates(nCode, nNumber);
      const int nNumberBefore = nCode == 1 ? nNumber : 0;
      nCode = nMaxSubcloneCoverage;
      if (bSingleSubcloneCountsReady_) updateSingleSubcloneCounts(u, bCountedBefore, nNumberBefore);
    }
  } else if (pExp->pCustomPrimer_) {
    for (int n = 0; n < nTemplatesToUse(); ++n) {
      subcloneTTemplate* pTemplate = pExp->pCustomPrimer_->pSubcloneTemplates_[n];
      // Slots are filled from the front, so the first empty slot ends the list.
      if (!pTemplate) break;
      const int nNumber = nSingleSubcloneTemplateNumber(pTemplate->soTemplateName_);
      for (int u = std::max(s, pTemplate->nUnpaddedStart_); u <= std::min(e, pTemplate->nUnpaddedEnd_); ++u)
        markSingleSubcloneBase(u, &pTemplate->soTemplateName_, nNumber);
    }
  }
}

void contigFinishing::pelorunSetCumulativeSingleSubcloneArray() {
  // Entry e minus entry s - 1 counts positions with code below 2 in s..e. It is built once, before
  // the candidates are made.
  aCumulativeSingleSubcloneArray_.assign(size_t(L_ + 1), 0);
  for (int u = 1; u <= L_; ++u)
    aCumulativeSingleSubcloneArray_[size_t(u)] =
        aCumulativeSingleSubcloneArray_[size_t(u - 1)] + (aSingleSubcloneCodes_[size_t(u)] < 2 ? 1 : 0);
}

void contigFinishing::setSingleSubcloneCounts() {
  // (a Fenwick tree built in one pass: each node adds itself to its parent)
  aSingleSubcloneCountTree_.assign(size_t(L_ + 1), 0);
  // The slots are sized by the numbers known now. Positions are pushed in increasing order, so
  // each list starts out sorted.
  aSingleSubclonePositionsOfNumber_.assign(aSingleSubcloneTemplateNumbers_.size() + 1, std::vector<int>());
  for (int u = 1; u <= L_; ++u) {
    const int nCode = aSingleSubcloneCodes_[size_t(u)];
    const int nNumber = aTemplateNumberOfSingleSubcloneBase_[size_t(u)];
    aSingleSubcloneCountTree_[size_t(u)] += bCountsForOtherTemplates(nCode, nNumber) ? 1 : 0;
    const int nParent = u + (u & -u);
    if (nParent <= L_) aSingleSubcloneCountTree_[size_t(nParent)] += aSingleSubcloneCountTree_[size_t(u)];
    if (nCode == 1 && nNumber != 0) aSingleSubclonePositionsOfNumber_[size_t(nNumber)].push_back(u);
  }
  bSingleSubcloneCountsReady_ = true;
}

void contigFinishing::forgetSingleSubcloneCounts() {
  bSingleSubcloneCountsReady_ = false;
  aSingleSubcloneCountTree_.clear();
  aSingleSubclonePositionsOfNumber_.clear();
}

void contigFinishing::orderTemplatesAndSetSingleSubcloneValues(experiment* pExp) {
  int s = 0, e = 0;
  // Both values are zeroed first, so a read with no aligned region scores 0 and never enters the
  // heap.
  pExp->nSingleSubcloneBasesFixed_ = 0;
  pExp->dSingleSubcloneBasesFixedPerDollar_ = 0.0;
  if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) return;
  if (pExp->bCloneNotSubcloneTemplate_) {
    pExp->nSingleSubcloneBasesFixed_ =
        aCumulativeSingleSubcloneArray_[size_t(e)] - aCumulativeSingleSubcloneArray_[size_t(s - 1)];
  } else if (pExp->pCustomPrimer_) {
    // Each template counts the positions it would help: those in both the region and the template
    // that are uncovered or single subclone of another known template.
    int anCounts[5] = {};
    for (int n = 0; n < 5; ++n) {
      subcloneTTemplate* pTemplate = pExp->pCustomPrimer_->pSubcloneTemplates_[n];
      if (!pTemplate) continue;
      const int nFrom = std::max(s, pTemplate->nUnpaddedStart_);
      const int nTo = std::min(e, pTemplate->nUnpaddedEnd_);
      const int nNumber = nSingleSubcloneTemplateNumber(pTemplate->soTemplateName_);
      if (bSingleSubcloneCountsReady_) {
        // every position of code 0 or of code 1 with a template, less
        // those of this template
        if (nFrom > nTo) continue;
        // For example, if the range 10..20 holds 6 counted positions and this template owns 12 and
        // 15, the count is 4.
        int nCount = nSingleSubcloneCountTo(nTo) - nSingleSubcloneCountTo(nFrom - 1);
        if (size_t(nNumber) < aSingleSubclonePositionsOfNumber_.size()) {
          const std::vector<int>& a = aSingleSubclonePositionsOfNumber_[size_t(nNumber)];
          nCount -= int(std::upper_bound(a.begin(), a.end(), nTo) - std::lower_bound(a.begin(), a.end(), nFrom));
        }
        anCounts[n] = nCount;
        continue;
      }
      int nCount = 0;
      for (int u = nFrom; u <= nTo; ++u) {
        const int nCode = aSingleSubcloneCodes_[size_t(u)];
        const int nHere = aTemplateNumberOfSingleSubcloneBase_[size_t(u)];
        // an uncovered position counts whatever its position number
        nCount += nCode == 0 || (nCode == 1 && nHere != 0 && nHere != nNumber);
      }
      anCounts[n] = nCount;
    }
    sortAndEliminateTemplates(pExp->pCustomPrimer_, anCounts);
    // After sorting, the experiment scores as its best template alone.
    pExp->nSingleSubcloneBasesFixed_ = anCounts[0];
  }
  pExp->dSingleSubcloneBasesFixedPerDollar_ = pExp->nSingleSubcloneBasesFixed_ / pExp->fCost_;
}

void contigFinishing::adjustSingleSubcloneBasesFixedByExperiment(experiment* pExp) {
  int s = 0, e = 0;
  if (!bGetLikelyAlignedRegionOnContig(pExp, s, e)) return;
  if (pExp->bCloneNotSubcloneTemplate_) {
    // Positions are recounted directly because the cumulative array does not follow later choices.
    int n = 0;
    for (int u = s; u <= e; ++u) n += aSingleSubcloneCodes_[size_t(u)] < 2;
    pExp->nSingleSubcloneBasesFixed_ = n;
  } else if (pExp->pCustomPrimer_) {
    // A custom primer reorders its templates again, which also sets the per-dollar score.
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
  // The tree must exist before candidates are made, since candidate scoring uses it.
  setSingleSubcloneCounts();
  // the sites worth a primer, whose primers are looked for ahead, and then
  // tried in their order
  std::vector<primerSite> aSites;
  auto addSite = [&](int p, bool bTop) {
    int s = 0, e = 0;
    if (!bGetLikelyAlignedRegionOnContig2(p, bTop, s, e)) return;
    // A site must cover at least nMin positions of code below 2 in its likely aligned region, then
    // pass the primer quality test.
    if (aCumulativeSingleSubcloneArray_[size_t(e)] - aCumulativeSingleSubcloneArray_[size_t(s - 1)] < nMin) return;
    if (!bCustomPrimerQualityTest(p, bTop)) return;
    // One site can give both a whole-clone candidate and a subclone candidate.
    if (pCP->bPelorunAllowWholeCloneReads_) aSites.push_back(primerSite{p, bTop, true});
    if (pCP->bPelorunAllowCustomPrimerSubcloneReads_) aSites.push_back(primerSite{p, bTop, false});
  };
  // Top-strand starts run M + 1..L_ + 1, and bottom-strand starts run L_ - M down to 0.
  for (int p = M + 1; p <= L_ + 1; ++p) addSite(p, true);
  for (int p = L_ - M; p >= 0; --p) addSite(p, false);
  std::shared_ptr<primerSearchAhead> pAhead = pLookForPrimersAhead(aSites);
  for (size_t n = 0; n < aSites.size(); ++n) {
    // (the primers of a piece of sites at a time)
    if (n % 1024 == 0) keepPrimersAhead(pAhead.get(), n + 1024);
    const primerSite& site = aSites[n];
    const unsigned char ucCode = site.bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    maybeCreateExperimentWithCustomPrimer(ucCode, site.bTopStrand, site.nStart, site.bWholeClone, true);
  }
}

experiment* contigFinishing::pGetBestSingleSubcloneExperiment(singleSubcloneChoice& choice) {
  sorvelParameters* pCP = pParameters();
  // the best bases fixed per dollar, the earliest candidate among equals;
  // a custom-primer subclone read too close to one chosen is dropped on the
  // way (it stays too close, and so could never be chosen)
  for (;;) {
    experiment* pBest = choice.pPopBest();
    if (!pBest) return nullptr;
    if (pCP->bPelorunDoNotAllowSubcloneCustomPrimerReadsCloseTogether_ && pBest->nReadType_ == nCustomPrimerWalk &&
        !pBest->bCloneNotSubcloneTemplate_ && bThereIsAnotherSubcloneCustomPrimerReadTooCloseOnTheSameStrand(pBest)) {
      // Marking the candidate rejected makes any of its later heap entries stale.
      pBest->nState_ = nRejectedExperiment;
      continue;
    }
    if (!pBest->bHasThisExperimentOrOneLikeItBeenTriedBefore()) return pBest;
    pBest->nState_ = nRejectedExperiment;
  }
}

void contigFinishing::findWindowOfMostSingleSubcloneBasesFixed(experiment* pExp) {
  int s = std::max(1, pExp->nUnpaddedLeft_);
  int e = std::min(L_, pExp->nUnpaddedRight_);
  // (no template: a position of any template counts)
  int nNumber = -1;
  if (pExp->bIsCustomPrimerRead() && !pExp->bCloneNotSubcloneTemplate_ && pExp->pCustomPrimer_ &&
      pExp->pCustomPrimer_->pSubcloneTemplates_[0]) {
    subcloneTTemplate* pTemplate = pExp->pCustomPrimer_->pSubcloneTemplates_[0];
    s = std::max(s, pTemplate->nUnpaddedStart_);
    e = std::min(e, pTemplate->nUnpaddedEnd_);
    nNumber = nSingleSubcloneTemplateNumber(pTemplate->soTemplateName_);
  }
  if (s > e) return;
  int anRing[10] = {};
  // If the range is shorter than 10 positions, no window fills. The count stays 0 and the right
  // end keeps its old value.
  int nSum = 0, nBest = 0, nBestEnd = pExp->nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_;
  for (int u = s; u <= e; ++u) {
    const int nCode = aSingleSubcloneCodes_[size_t(u)];
    const int nHere = aTemplateNumberOfSingleSubcloneBase_[size_t(u)];
    const int nScore = nCode == 0 || (nCode == 1 && nHere != 0 && nHere != nNumber);
    const int nSlot = (u - s) % 10;
    nSum += nScore - anRing[nSlot];
    anRing[nSlot] = nScore;
    // The first full window (ending at s + 9) is always taken; later windows replace it only when
    // strictly larger, so the earliest best window wins.
    if (u == s + 9 || (u > s + 9 && nSum > nBest)) {
      nBest = nSum;
      nBestEnd = u;
    }
  }
  pExp->nSingleSubcloneBasesFixedInWindow_ = nBest;
  pExp->nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_ = nBestEnd;
}

void contigFinishing::adjustSingleSubcloneRegionsInRemainingExperiments(experiment* pChosen,
                                                                         singleSubcloneChoice& choice) {
  // The chosen read is marked into the codes before neighbours are rescored, so their scores see
  // it.
  pelorunAdjustSingleSubcloneArrays(pChosen);
  std::vector<int>& aOverlapping = choice.aOverlapping(pChosen);
  for (int n : aOverlapping) {
    experiment* pExp = aExperimentCandidates_[n];
    if (pExp == pChosen || pExp->nReadType_ != nCustomPrimerWalk || pExp->nState_ != nAvailableExperiment ||
        pExp->nSingleSubcloneBasesFixed_ < 1)
      continue;
    const double dBefore = pExp->dSingleSubcloneBasesFixedPerDollar_;
    adjustSingleSubcloneBasesFixedByExperiment(pExp);
    // A candidate is pushed again only if its score changed. An unchanged score keeps its old heap
    // entry valid.
    if (!(pExp->dSingleSubcloneBasesFixedPerDollar_ == dBefore)) choice.rescored(n);
  }
}

void contigFinishing::pelorunChooseSingleSubcloneExperiments() {
  singleSubcloneChoice choice(aExperimentCandidates_);
  for (experiment* pBest = pGetBestSingleSubcloneExperiment(choice); pBest;
       pBest = pGetBestSingleSubcloneExperiment(choice)) {
    pBest->nPurpose_ = nPurposeSingleSubcloneBases;
    // The window is computed before chooseExperiment and before the codes change for this read.
    findWindowOfMostSingleSubcloneBasesFixed(pBest);
    pBest->chooseExperiment();
    pBest->print();
    aChosenExperiments_.append(pBest);
    if (pContig_->pAssembly_ && pContig_->pAssembly_->pChosenExperiments_)
      pContig_->pAssembly_->pChosenExperiments_->append(pBest);
    // Each choice changes the arrays before the next pick, so later scores exclude positions
    // already fixed.
    adjustSingleSubcloneRegionsInRemainingExperiments(pBest, choice);
    if (!pDistributionsOfChosenReads_.bEmpty()) adjustConsensusDistributionsAndArrays(pBest);
  }
}

void contigFinishing::coverSingleSubcloneRegions() {
  // Order matters. Codes are read from the contig, earlier choices are marked in, and the
  // cumulative array is built. Candidates are then made (building the counts), chosen, and the
  // counts are dropped.
  setSingleSubcloneCodesFromTheContig();
  if (nCountSingleSubcloneBases() == 0) {
    fprintf(pOut(), "No single subclone regions\n");
    return;
  }
  pelorunFindSingleSubcloneRegionsFromSuggestedExperiments();
  pelorunSetCumulativeSingleSubcloneArray();
  pelorunCreateCandidateExperimentsToCoverSingleSubcloneRegions();
  pelorunChooseSingleSubcloneExperiments();
  // Without the counts, later marks change only the arrays.
  forgetSingleSubcloneCounts();
  const int nRemaining = nCountSingleSubcloneBases();
  fprintf(pOut(), "Number of remaining single subclone bases: %d\n", nRemaining);
  if (nRemaining >= 1) {
    fprintf(pOut(), "Could find no experiment to resolve these remaining regions {\n");
    pelorunPrintSingleSubcloneRegions();
    fprintf(pOut(), "}\n");
  }
}
