// Breaking a contig where no aligned read remains: the reads to remove
// leave, and the contig is rebuilt from the remaining reads as one new
// contig per stretch of columns that their trimmed aligned regions still
// cover. The old contig object is destroyed; the first stretch takes its
// name.

#include <algorithm>
#include <iostream>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <utility>

#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "readLists.h"
#include "removeReadsEngine.h"
#include "restructureSupport.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// one stretch of the old contig that becomes a new contig
struct newContig {
  int nStart_ = 0, nEnd_ = 0;
  Contig* pOldContig_ = nullptr;
  Contig* pNewContig_ = nullptr;
  std::vector<LocatedFragment*> apReads_;
};

RWCString soJoined(const std::vector<LocatedFragment*>& aReads, const char* szSeparator) {
  RWCString so;
  for (size_t n = 0; n < aReads.size(); ++n) {
    if (n > 0) so += szSeparator;
    so += aReads[n]->soGetName();
  }
  return so;
}

}  // namespace

void Contig::putReadsIntoTheirOwnContigsBreakContigs(readsSortedByReadName* pReadsToRemove, bool bTellUser,
                                                     ContigWin* pContigWin,
                                                     RWTPtrOrderedVector<LocatedFragment>* pExtraReadsRemoved,
                                                     bool& bUserCancelled) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bGraphical = bRestructureGraphicalMode();
  const bool bAsk = bTellUser && bGraphical;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  Assembly* pAssembly = pAssembly_;
  const RWCString soWhatToDo = pCP->soRemoveReadsWhatToDoWithReads_;
  bUserCancelled = false;
  if (pSorVel) pSorVel->whatToDoBeforeModifyAssembly();

  LocatedFragment* pFirstRead = nullptr;
  if (pReadsToRemove->length() > 0 && soWhatToDo == "eachIntoOwnContig") pFirstRead = (*pReadsToRemove)[0];

  // the list by name, each read once
  std::vector<LocatedFragment*> aList;
  std::unordered_set<LocatedFragment*> aInList;
  for (int n = 0; n < pReadsToRemove->length(); ++n)
    if (aInList.insert((*pReadsToRemove)[size_t(n)]).second) aList.push_back((*pReadsToRemove)[size_t(n)]);
  sortReadsByName(aList);
  const std::vector<LocatedFragment*> aOriginalReadsToRemove = aList;

  std::vector<LocatedFragment*> aContigReads;
  aContigReads.reserve(size_t(apLocatedFragment_.length()));
  for (int n = 0; n < apLocatedFragment_.length(); ++n) aContigReads.push_back(apLocatedFragment_[size_t(n)]);
  sortReadsByName(aContigReads);

  const int L = length();
  std::vector<LocatedFragment*> aUnalignedReads;
  bool bClipsChanged = false;
  for (LocatedFragment* p : aContigReads) {
    if (p->bWholeReadUnaligned_) {
      if (!aInList.count(p)) aUnalignedReads.push_back(p);
      continue;
    }
    const int nOldStart = p->nAlignClipStart_;
    const int nOldEnd = p->nAlignClipEnd_;
    const int nNewStart = std::max(nOldStart, 1);
    const int nNewEnd = std::min(nOldEnd, L);
    if (nNewStart > nNewEnd) {
      // the engine checks this before it changes anything; a direct call
      // gets the same refusal
      p->bWholeReadUnaligned_ = true;
      setChanged();
      throw InputDataError("read " + p->soGetName() +
                           " had a problem with its aligned position.  I have corrected it.  Please try again\n");
    }
    if (nNewStart != nOldStart || nNewEnd != nOldEnd) {
      p->nAlignClipStart_ = nNewStart;
      p->nAlignClipEnd_ = nNewEnd;
      bClipsChanged = true;
      std::cerr << "align clipping changed for read " << p->soGetName() << "  old left: " << nOldStart
                << " new left: " << nNewStart << " old right: " << nOldEnd << " new right: " << nNewEnd << std::endl;
    }
  }
  if (bClipsChanged) setChanged();

  std::vector<LocatedFragment*> aExtras;  // in the order found
  for (LocatedFragment* p : aUnalignedReads) {
    aList.push_back(p);
    aInList.insert(p);
    aExtras.push_back(p);
  }
  sortReadsByName(aList);

  // stretches still covered by the trimmed aligned regions of the remaining reads
  std::vector<LocatedFragment*> aRemainingReads;
  // (the regions within the contig in order of their starts, joined where
  // they overlap or meet: the runs of columns they cover)
  std::vector<std::pair<int, int>> aRegions;
  for (LocatedFragment* p : aContigReads) {
    if (aInList.count(p)) continue;
    aRemainingReads.push_back(p);
    int nStart, nEnd;
    if (!bGetTrimmedAlignedRegion(p, nStart, nEnd)) continue;
    nStart = std::max(nStart, 1);
    nEnd = std::min(nEnd, L);
    if (nStart <= nEnd) aRegions.emplace_back(nStart, nEnd);
  }
  std::sort(aRegions.begin(), aRegions.end());
  std::vector<newContig> aNewContigs;
  for (const std::pair<int, int>& region : aRegions) {
    if (!aNewContigs.empty() && region.first <= aNewContigs.back().nEnd_ + 1) {
      aNewContigs.back().nEnd_ = std::max(aNewContigs.back().nEnd_, region.second);
      continue;
    }
    newContig s;
    s.nStart_ = region.first;
    s.nEnd_ = region.second;
    s.pOldContig_ = this;
    aNewContigs.push_back(s);
  }

  if (bAsk && aNewContigs.size() >= 2) {
    RWCString soQuestion = "removing read(s): ";
    for (size_t n = 0; n < aList.size(); ++n) {
      if (n > 0) soQuestion += ", ";
      soQuestion += aList[n]->soGetName();
      if (aList[n]->bWholeReadUnaligned_) soQuestion += " (because unaligned)";
    }
    soQuestion += " will cause " + soGetName() + " to fall apart into " + RWCString(long(aNewContigs.size())) +
                  " new contigs since there are no aligned reads (after clipping aligned region back 5 bases) at "
                  "the following region(s): ";
    for (size_t n = 1; n < aNewContigs.size(); ++n)
      soQuestion += RWCString(long(nUnpaddedIndex(aNewContigs[n - 1].nEnd_) + 1)) + "-" +
                    RWCString(long(nUnpaddedIndex(aNewContigs[n].nStart_) - 1)) + " ";
    soQuestion += " Do you still want to remove these reads? (y/n)";
    if (!bModelGetAnswerYesNo(soQuestion)) {
      bUserCancelled = true;
      return;
    }
  }

  std::unique_ptr<modelBusyNotice> pBusy(bGraphical ? new modelBusyNotice : nullptr);
  const int nMiddle = nMiddleOfWindow(pContigWin, this);
  if (bGraphical && pSorVel) pSorVel->deleteAllContigWinsForContig(this);

  {
    RWCString soRecord("!putting following reads into their own contigs: ");
    for (LocatedFragment* p : aOriginalReadsToRemove) soRecord += "\n    " + p->soGetName();
    journalLine(pAssembly, soRecord);
  }

  std::vector<LocatedFragment*> aReadsNotGoingIntoAnyNewContig;
  for (LocatedFragment* p : aRemainingReads) {
    int nStart, nEnd;
    if (!bGetTrimmedAlignedRegion(p, nStart, nEnd)) {
      std::cerr << "warning:  couldn't put read " << p->soGetName()
                << " into any contig because aligned region so short" << std::endl;
      aReadsNotGoingIntoAnyNewContig.push_back(p);
      continue;
    }
    // the first stretch overlapping the trimmed region (stretches are
    // disjoint and ascending before they are widened)
    auto it = std::lower_bound(aNewContigs.begin(), aNewContigs.end(), nStart,
                               [](const newContig& s, int n) { return s.nEnd_ < n; });
    if (it == aNewContigs.end() || it->nStart_ > nEnd)
      throwFailedAssertion("contig6.cpp", __LINE__, "bFoundStretch");
    it->apReads_.push_back(p);
  }
  for (LocatedFragment* p : aReadsNotGoingIntoAnyNewContig) {
    aList.push_back(p);
    aInList.insert(p);
    aExtras.push_back(p);
  }
  if (bAsk && !aReadsNotGoingIntoAnyNewContig.empty())
    popupInfoOrErrorMessageNoFormat(
        nullptr, false,
        soJoined(aReadsNotGoingIntoAnyNewContig, ", ") +
            " are going removed because their aligned region is very short and they don't sufficiently overlap "
            "other aligned reads",
        false);
  sortReadsByName(aList);

  // the consensus ranges of the reads that leave, in the old positions
  std::vector<interval> aIntervals;
  getIntervalsWhereReadsAreRemoved(aList, aIntervals);

  // The consensus a removal left to be recalculated here: the threads
  // recalculate it in the new contig when this one goes over whole into it
  // with the same reads, else it is recalculated before the columns go.
  const bool bHandOver = bRecalculationLeftToTheBreak(this) && aList.empty() && aNewContigs.size() == 1 &&
                         aNewContigs[0].nStart_ - 5 >= 1 && aNewContigs[0].nEnd_ + 5 <= L;
  if (!bHandOver) recalculateWhatWasLeftNow(this);
  for (size_t n = 0; n < aNewContigs.size(); ++n) {
    newContig& s = aNewContigs[n];
    s.nStart_ -= 5;
    s.nEnd_ += 5;
    const RWCString soName = n == 0 ? soGetName() : pAssembly->soGetNewContigName();
    Contig* pNew = new Contig((char*)soName.data(), int(s.apReads_.size()), 0, bComplemented_, pAssembly);
    s.pNewContig_ = pNew;
    if (aNewContigs.size() == 1 && s.nStart_ >= 1 && s.nEnd_ <= L) {
      // the one stretch: this contig is destroyed below, so the new one
      // takes its bases and keeps those of the stretch
      std::swap(pNew->pArray_, pArray_);
      std::swap(pNew->nAllocated_, nAllocated_);
      std::swap(pNew->nCurrentLength_, nCurrentLength_);
      std::swap(pNew->nMaxLength_, nMaxLength_);
      if (s.nStart_ > 1) std::move(pNew->pArray_ + (s.nStart_ - 1), pNew->pArray_ + s.nEnd_, pNew->pArray_);
      pNew->nCurrentLength_ = s.nEnd_ - s.nStart_ + 1;
    } else {
      pNew->resize(s.nEnd_ - s.nStart_ + 1);
      for (int c = s.nStart_; c <= s.nEnd_; ++c) pNew->append((*this)[c]);
    }
    pAssembly->addContig(pNew);
    if (n > 0) noteNewContigName(soName);
    for (LocatedFragment* p : s.apReads_) p->moveReadAndReadTagsToNewContig(pNew, 1 - s.nStart_);
    std::vector<interval> aStretches;
    for (const interval& i : aIntervals) {
      const int nFrom = std::max(i.nStart_, s.nStart_);
      const int nTo = std::min(i.nEnd_, s.nEnd_);
      if (nFrom <= nTo) {
        interval stretch;
        stretch.nStart_ = nFrom + 1 - s.nStart_;
        stretch.nEnd_ = nTo + 1 - s.nStart_;
        aStretches.push_back(stretch);
      }
    }
    recalculateConsensusInStretches(pNew, aStretches);
    // A window shown next reads the position tables at once; a batch run
    // leaves them to be built when first asked for, as after loading (a
    // save needs none).
    if (bGraphical)
      rebuildContigTables(pNew);
    else
      pNew->updateFirstAndLastDisplayableContigPos();
    pNew->setChanged();
  }

  // consensus tags: to the stretch that holds them, else to a read that
  // leaves and holds them, else dropped
  std::unordered_map<LocatedFragment*, std::vector<tag*>> aConsensusTagsToGoOnRemovedReads;
  for (int t = aConsensusTags_.length() - 1; t >= 0; --t) {
    tag* pTag = aConsensusTags_[size_t(t)];
    const int s = pTag->nPaddedConsPosStart_;
    const int e = pTag->nPaddedConsPosEnd_;
    bool bPlaced = false;
    for (newContig& st : aNewContigs)
      if (st.nStart_ <= s && e <= st.nEnd_) {
        pTag->pContig_ = st.pNewContig_;
        pTag->nPaddedConsPosStart_ += 1 - st.nStart_;
        pTag->nPaddedConsPosEnd_ += 1 - st.nStart_;
        st.pNewContig_->addConsensusTag(pTag);
        bPlaced = true;
        break;
      }
    if (bPlaced) continue;
    for (LocatedFragment* p : aList)
      if (p->nGetAlignStart() <= s && e <= p->nGetAlignEnd()) {
        aConsensusTagsToGoOnRemovedReads[p].push_back(pTag);
        bPlaced = true;
        break;
      }
    if (!bPlaced) delete pTag;
  }
  aConsensusTags_.clear();

  // the reads that leave: those asked for as the setting says; those taken
  // out in addition become contigs of their own, never deleted unasked
  std::unordered_set<LocatedFragment*> aAskedFor(aOriginalReadsToRemove.begin(), aOriginalReadsToRemove.end());
  if (soWhatToDo != "eachIntoOwnContig" && soWhatToDo != "delete") {
    std::cerr << "pCP->soRemoveReadsWhatToDoWithReads_ = " << soWhatToDo
              << " and pReadsToRemove->length() = " << aList.size() << std::endl;
    if (!aExtras.empty()) {
      std::cerr << "reads put into contigs of their own because they were unaligned or their aligned region was "
                   "too short:"
                << std::endl;
      for (LocatedFragment* p : aExtras) std::cerr << p->soGetName() << std::endl;
    }
  }
  // names, for the message, before any read is deleted
  std::vector<RWCString> aOriginalNames, aExtraNames;
  for (LocatedFragment* p : aOriginalReadsToRemove) aOriginalNames.push_back(p->soGetName());
  for (LocatedFragment* p : aExtras) aExtraNames.push_back(p->soGetName());
  Contig* pFirstReadContig = nullptr;
  int nFirstReadOldStart = 0;
  for (LocatedFragment* p : aList) {
    const bool bOwnContig = !aAskedFor.count(p) || soWhatToDo == "eachIntoOwnContig";
    auto itTags = aConsensusTagsToGoOnRemovedReads.find(p);
    if (!bOwnContig) {
      if (itTags != aConsensusTagsToGoOnRemovedReads.end())
        for (tag* pTag : itTags->second) delete pTag;
      deleteReadLeavingAssembly(pAssembly_, p);
      continue;
    }
    const int nOldAlignStart = p->nGetAlignStart();
    Contig* pNew = p->pMakeAContigOutOfThisRead();
    if (itTags != aConsensusTagsToGoOnRemovedReads.end())
      for (tag* pTag : itTags->second) {
        pTag->pContig_ = pNew;
        pTag->nPaddedConsPosStart_ += 1 - nOldAlignStart;
        pTag->nPaddedConsPosEnd_ += 1 - nOldAlignStart;
        pNew->addConsensusTag(pTag);
      }
    if (p == pFirstRead) {
      pFirstReadContig = pNew;
      nFirstReadOldStart = nOldAlignStart;
    }
  }
  for (LocatedFragment* p : aExtras) pExtraReadsRemoved->append(p);

  // the new contig is complete: the threads may recalculate in it now
  if (bHandOver) handOverWhatWasLeft(this, aNewContigs[0].pNewContig_, 1 - aNewContigs[0].nStart_);
  const int nListLength = int(aList.size());
  // the old contig leaves the assembly; its reads now belong elsewhere
  while (apLocatedFragment_.length() > 0) apLocatedFragment_.removeLast();
  delete this;

  if (pAssembly) {
    if (!pAssembly->bChanged_) pAssembly->bChanged_ = true;
    pAssembly->setReadsSortedByReadNameOutOfDate();
  }
  if (!bGraphical || !pSorVel) return;
  for (newContig& s : aNewContigs)
    pSorVel->pScrollExistingContigWinOrMakeNewContigWin(s.pNewContig_, nMiddle - s.nStart_ + 1);
  if (pFirstReadContig)
    pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pFirstReadContig, nMiddle - nFirstReadOldStart + 1);
  if (bTellUser) {
    RWCString soMessage = "removed " + RWCString(long(nListLength)) + " reads including: ";
    for (const RWCString& so : aOriginalNames) soMessage += so + " ";
    if (!aExtraNames.empty()) {
      soMessage += "\nIn addition, removing the following reads either because they were unaligned or they had too "
                   "small an aligned region: ";
      for (size_t n = 0; n < aExtraNames.size(); ++n) soMessage += (n > 0 ? ", " : "") + aExtraNames[n];
    }
    soMessage +=
        " You must save the assembly before doing any other edits or else the .wrk recovery file will not be usable "
        "and sorvel may crash if you try to undo any edits";
    popupInfoOrErrorMessageNoFormat(nullptr, false, soMessage, false);
  }
}
