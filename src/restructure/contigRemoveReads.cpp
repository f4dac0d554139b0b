// The remove-reads engine: one entry that takes a list of reads out of one
// contig, journals the request and runs the strategy that the two
// remove-reads settings choose; the two strategies that keep the contig
// whole; and the consensus ranges the removed reads covered.

#include <algorithm>
#include <iostream>
#include <memory>
#include <unordered_set>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "readLists.h"
#include "orderedWork.h"
#include "removeReadsEngine.h"
#include "restructureSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Only these three exact, case-sensitive values pass; any other value, the empty one included,
// throws before the caller has changed anything.
void checkRemoveReadsWhatToDoWithReads(const RWCString& soValue) {
  if (soValue == "removeTogether" || soValue == "delete" || soValue == "eachIntoOwnContig") return;
  throw InputDataError("sorvel.removeReadsWhatToDoWithReads was " + soValue +
                       " but must be either removeTogether, delete, or eachIntoOwnContig\n");
}

// Appends each read's aligned span to aIntervals, keeping any entries already there, sorts all by
// start and merges overlapping spans. For example, reads at [5,20], [15,30] and [40,50] give
// [5,30] and [40,50]. Spans that only meet end to start, such as [1,10] and [11,20], stay apart,
// because the merge needs the next start to be at or before the last end.
void getIntervalsWhereReadsAreRemoved(const std::vector<LocatedFragment*>& aReads, std::vector<interval>& aIntervals) {
  for (const LocatedFragment* pLocFrag : aReads) {
    interval i;
    i.nStart_ = pLocFrag->nGetAlignStart();
    i.nEnd_ = pLocFrag->nGetAlignEnd();
    aIntervals.push_back(i);
  }
  std::stable_sort(aIntervals.begin(), aIntervals.end(),
                   [](const interval& a, const interval& b) { return a.nStart_ < b.nStart_; });
  std::vector<interval> aMerged;
  aMerged.reserve(aIntervals.size());
  for (const interval& i : aIntervals) {
    if (!aMerged.empty() && i.nStart_ <= aMerged.back().nEnd_ && i.nEnd_ >= aMerged.back().nStart_) {
      interval& current = aMerged.back();
      current.nStart_ = std::min(current.nStart_, i.nStart_);
      current.nEnd_ = std::max(current.nEnd_, i.nEnd_);
    } else {
      aMerged.push_back(i);
    }
  }
  aIntervals.swap(aMerged);
}

// Copies the sorted read list into a plain vector so that both callers share one merge.
void getIntervalsWhereReadsAreRemoved(readsSortedByReadName* pReads, std::vector<interval>& aIntervals) {
  std::vector<LocatedFragment*> aReads;
  aReads.reserve(size_t(pReads->length()));
  for (int n = 0; n < pReads->length(); ++n) aReads.push_back((*pReads)[size_t(n)]);
  getIntervalsWhereReadsAreRemoved(aReads, aIntervals);
}

// Refreshes the derived tables (the displayable range, then the unpadded and padded position
// arrays) once the consensus or the set of reads has changed.
void rebuildContigTables(Contig* pContig) {
  pContig->updateFirstAndLastDisplayableContigPos();
  pContig->setUnpaddedPositionsArray();
  pContig->setPaddedPositionsArray();
}

// Clamps each stretch to the contig's columns [1, length] and cuts it into pieces of at most
// nRecalculationPieceColumns columns. With N for that constant, [1, 2N+5] gives [1,N], [N+1,2N]
// and [2N+1,2N+5]. A stretch wholly outside the contig gives no piece.
std::vector<interval> aRecalculationPieces(const Contig* pContig, const std::vector<interval>& aStretches) {
  std::vector<interval> aPieces;
  aPieces.reserve(aStretches.size());
  const int nLength = pContig->length();
  for (const interval& i : aStretches) {
    const int nEnd = std::min(i.nEnd_, nLength);
    for (int nStart = std::max(i.nStart_, 1); nStart <= nEnd;) {
      interval piece = i;
      piece.nStart_ = nStart;
      piece.nEnd_ = nEnd - nStart >= nRecalculationPieceColumns ? nStart + nRecalculationPieceColumns - 1 : nEnd;
      aPieces.push_back(piece);
      nStart = piece.nEnd_ + 1;
    }
  }
  return aPieces;
}

// Groups consecutive pieces into tasks until their columns reach nRecalculationPieceColumns. The
// result holds each task's first piece and ends with aPieces.size(). For pieces of N/2, N/2 and 5
// columns it gives {0,2,3}, two tasks. No pieces give {0}, which is zero tasks.
std::vector<size_t> anRecalculationTaskStarts(const std::vector<interval>& aPieces) {
  std::vector<size_t> anTaskStart = {0};
  long long llColumns = 0;
  for (size_t n = 0; n < aPieces.size(); ++n) {
    llColumns += std::max(0LL, (long long)aPieces[n].nEnd_ - aPieces[n].nStart_ + 1);
    if (llColumns >= nRecalculationPieceColumns || n + 1 == aPieces.size()) {
      anTaskStart.push_back(n + 1);
      llColumns = 0;
    }
  }
  return anTaskStart;
}

// Pieces come from stretches that do not overlap, so no column is voted twice and the tasks touch
// disjoint columns.
void recalculateConsensusInStretches(Contig* pContig, const std::vector<interval>& aStretches) {
  // Each column's consensus is voted on its own, so a long stretch is cut
  // into pieces that threads take on at once: a removal of many reads
  // often leaves one stretch over most of a contig.
  const std::vector<interval> aPieces = aRecalculationPieces(pContig, aStretches);
  const std::vector<size_t> anTaskStart = anRecalculationTaskStarts(aPieces);
  const size_t nTasks = anTaskStart.size() - 1;
  // the read lists are put in order here, not by the threads
  if (pContig->bReadListsNeedFixing_) pContig->fixReadLists();
  // With one task or none, no extra thread is asked for. Otherwise the count is capped by both the
  // load/save thread setting and the number of tasks.
  const unsigned nThreads = nTasks > 1 ? std::min(nLoadSaveThreads(), unsigned(nTasks)) : 1u;
  runInOrder(
      nTasks, nThreads - 1, nTasks,
      [&](size_t nTask, unsigned) {
        // Each task recalculates its own run of pieces. The callback passed after it does nothing
        // per finished task.
        for (size_t n = anTaskStart[nTask]; n < anTaskStart[nTask + 1]; ++n)
          pContig->recalculateConsensusBases(aPieces[n].nStart_, aPieces[n].nEnd_, false, true);
      },
      [](size_t) {});
}

// A single-threaded recalculation of one range, followed by the table rebuild.
void recalculateConsensusAndRebuildTables(Contig* pContig, int nStart, int nEnd) {
  pContig->recalculateConsensusBases(nStart, nEnd, false, true);
  rebuildContigTables(pContig);
}

// Every listed read must belong to this contig, or the call throws, naming the first read that
// does not. With bCheckClips, every read of the contig is also scanned for an empty clip range
// once that range is clamped to [1, L].
void checkReadsBeforeRemoving(Contig* pContig, readsSortedByReadName* pReadsToRemove, bool bCheckClips) {
  for (int n = 0; n < pReadsToRemove->length(); ++n) {
    LocatedFragment* pLocFrag = (*pReadsToRemove)[size_t(n)];
    if (pLocFrag->pContig_ != pContig)
      throw InputDataError("read " + pLocFrag->soGetName() + " is not in contig " + pContig->soGetName() +
                           " so it cannot be removed from it\n");
  }
  if (!bCheckClips) return;
  const int L = pContig->length();
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = pContig->apLocatedFragment_[size_t(n)];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    // For example, with L=100 and clips 150..200, max(150,1)=150 is greater than min(200,100)=100.
    // The read is marked wholly unaligned and the contig changed, and the call throws. So only the
    // first such read is corrected per attempt.
    if (std::max(pLocFrag->nAlignClipStart_, 1) > std::min(pLocFrag->nAlignClipEnd_, L)) {
      pLocFrag->bWholeReadUnaligned_ = true;
      pContig->setChanged();
      throw InputDataError("read " + pLocFrag->soGetName() +
                           " had a problem with its aligned position.  I have corrected it.  Please try again\n");
    }
  }
}

// The record is one header line, a "! name" line per read, then both remove-reads settings, all
// written as one journal entry.
void Contig::writeReadsToRemoveToEditHistoryFile(readsSortedByReadName* pReadsToRemove) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  RWCString soRecord("!putReadsIntoTheirOwnContigs reads:");
  for (int n = 0; n < pReadsToRemove->length(); ++n) soRecord += "\n! " + (*pReadsToRemove)[size_t(n)]->soGetName();
  soRecord += "\n! pCP->soRemoveReadsWhatToDoWithReads_ = " + pCP->soRemoveReadsWhatToDoWithReads_;
  soRecord += "\n! pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ = " + pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_;
  journalLine(pAssembly_, soRecord);
}

void Contig::putReadsIntoTheirOwnContigs(readsSortedByReadName* pReadsToRemove, bool bTellUser, ContigWin* pContigWin,
                                         RWTPtrOrderedVector<LocatedFragment>* pExtraReadsRemoved, bool bChecked) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bGraphical = bRestructureGraphicalMode();
  // An empty list changes nothing. The message appears only when graphical and asked for.
  if (pReadsToRemove->length() == 0) {
    if (bTellUser && bGraphical) popupErrorMessage("you specified no reads to remove");
    return;
  }
  const RWCString soWhatToDo = pCP->soRemoveReadsWhatToDoWithReads_;
  checkRemoveReadsWhatToDoWithReads(soWhatToDo);
  // the strategies that take the contig apart need every read in it; the
  // intact ones tell of the reads they did not find
  const bool bBreaking = pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ == "break";
  // bChecked lets a caller that already checked skip the scan. Only breaking checks clips.
  if (!bChecked && (bBreaking || soWhatToDo == "removeTogether"))
    checkReadsBeforeRemoving(this, pReadsToRemove, bBreaking);

  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // Without a SorVel object there are no cursors or trace windows to close.
  if (pSorVel) {
    pSorVel->whatToDoBeforeModifyAssembly();
    pSorVel->unsetAllCursorsForContig(this);
    closeTraceWindowsOfContig(this);
  }
  // The request is journaled before any strategy changes the contig.
  writeReadsToRemoveToEditHistoryFile(pReadsToRemove);

  Assembly* pAssembly = pAssembly_;
  const bool bBreak = pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ == "break";
  // A break takes this contig apart, so the setChanged and view refresh below are skipped for it.
  bool bContigStillExists = !bBreak;
  RWTPtrOrderedVector<LocatedFragment> aScratch(0, "aExtraReadsRemoved");
  // Callers that pass no list get the extra removed reads gathered into a local list that is
  // discarded on return.
  if (!pExtraReadsRemoved) pExtraReadsRemoved = &aScratch;
  // removeTogether is chosen first whatever the zero-depth setting, and it receives bBreak itself.
  // Only the other strategies choose between breaking and the two intact paths.
  if (soWhatToDo == "removeTogether") {
    removeReadsAsAGroup(pReadsToRemove, bBreak, pCP->bRemoveReadsRecalculateConsensus_, bTellUser, pContigWin,
                        pExtraReadsRemoved);
  } else if (bBreak) {
    bool bUserCancelled = false;
    putReadsIntoTheirOwnContigsBreakContigs(pReadsToRemove, bTellUser, pContigWin, pExtraReadsRemoved,
                                            bUserCancelled);
    // A cancelled break returns before the assembly is marked changed.
    if (bUserCancelled) return;
  } else if (pCP->bRemoveReadsRecalculateConsensus_) {
    putReadsIntoTheirOwnContigsIntactContigsRecalculateConsensus(pReadsToRemove, bTellUser, pContigWin);
  } else {
    putReadsIntoTheirOwnContigsIntactContigsNoRecalculateConsensus(pReadsToRemove, bTellUser, pContigWin);
  }

  if (pAssembly) {
    if (!pAssembly->bChanged_) pAssembly->bChanged_ = true;
    pAssembly->setReadsSortedByReadNameOutOfDate();
  }
  if (bContigStillExists) setChanged();
  if (bGraphical && pAssembly) {
    pAssembly->sortContigsByName();
    if (pSorVel) {
      updateMainWindowContigList();
      if (bContigStillExists) pSorVel->getNewContigViewsAndRefreshAllContigWinsForContig(this);
    }
  }
}

void Contig::putReadsIntoTheirOwnContigsIntactContigsNoRecalculateConsensus(readsSortedByReadName* pReadsToRemove,
                                                                            bool bTellUser, ContigWin* pContigWin) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bGraphical = bRestructureGraphicalMode();
  std::unique_ptr<modelBusyNotice> pBusy(bGraphical ? new modelBusyNotice : nullptr);

  // the names, taken before any read is deleted
  std::vector<RWCString> aOriginalNames;
  for (int n = 0; n < pReadsToRemove->length(); ++n) aOriginalNames.push_back((*pReadsToRemove)[size_t(n)]->soGetName());
  // The list is resorted here, after the names were taken, before the reads are counted and
  // removed.
  pReadsToRemove->resort();

  std::unordered_set<const LocatedFragment*> aToRemove;
  for (int n = 0; n < pReadsToRemove->length(); ++n) aToRemove.insert((*pReadsToRemove)[size_t(n)]);
  std::vector<LocatedFragment*> aReadsRemoved;
  int nKept = 0;
  // Compacts apLocatedFragment_ in place, keeping the order of the reads that stay and collecting
  // removed reads in contig order. Listed reads not in this contig are simply not found.
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[size_t(n)];
    if (aToRemove.count(pLocFrag))
      aReadsRemoved.push_back(pLocFrag);
    else
      apLocatedFragment_[size_t(nKept++)] = pLocFrag;
  }
  while (apLocatedFragment_.length() > nKept) apLocatedFragment_.removeLast();
  // Fixing the read lists is left to later (recalculateConsensusInStretches does it when needed).
  bReadListsNeedFixing_ = true;
  if (pAssembly_) pAssembly_->setReadsSortedByReadNameOutOfDate();

  const int nWanted = pReadsToRemove->length();
  // The set drops duplicate entries, so the counts can differ. For example, three listed reads
  // with one in another contig print "wanted to remove 3 but only removed 2".
  if (int(aReadsRemoved.size()) == nWanted)
    std::cerr << "successfully removed all " << nWanted << " reads" << std::endl;
  else
    std::cerr << "wanted to remove " << nWanted << " but only removed " << aReadsRemoved.size() << " reads"
              << std::endl;
  if (aReadsRemoved.empty()) return;

  // Taken before the reads are deleted or moved. It is the first removed read in contig order, and
  // it sets the scroll position below.
  const int nFirstAlignStart = aReadsRemoved[0]->nGetAlignStart();
  Contig* pFirstNewContig = nullptr;
  if (pCP->soRemoveReadsWhatToDoWithReads_ == "delete") {
    for (LocatedFragment* pLocFrag : aReadsRemoved) deleteReadLeavingAssembly(pAssembly_, pLocFrag);
  } else {
    for (LocatedFragment* pLocFrag : aReadsRemoved) {
      Contig* pNew = pLocFrag->pMakeAContigOutOfThisRead();
      if (!pFirstNewContig) pFirstNewContig = pNew;
    }
  }
  // The base segments may name reads that left, so none are kept.
  baseSegArray_.clearAndDestroy();

  if (!bGraphical) return;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  pSorVel->getNewContigViewsAndRefreshAllContigWinsForContig(this);
  int nPosition = 1;
  // A window whose middle is column 500, with a first removed read aligned at 450, scrolls the new
  // contig to 500 - 450 + 1 = 51.
  if (pContigWin) nPosition = nMiddleOfWindow(pContigWin, this) - nFirstAlignStart + 1;
  if (pFirstNewContig) pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pFirstNewContig, nPosition);
  if (bTellUser) {
    RWCString soMessage = "removed " + RWCString(long(nWanted)) + " reads including: ";
    for (const RWCString& so : aOriginalNames) soMessage += so + " ";
    soMessage +=
        " You must save the assembly before doing any other edits or else the .wrk recovery file will not be usable "
        "and sorvel may crash if you try to undo any edits";
    popupInfoOrErrorMessageNoFormat(nullptr, false, soMessage, false);
  }
}

void Contig::putReadsIntoTheirOwnContigsIntactContigsRecalculateConsensus(readsSortedByReadName* pReadsToRemove,
                                                                          bool bTellUser, ContigWin* pContigWin) {
  std::vector<interval> aIntervals;
  // The spans are read before the removal, while the reads still sit in this contig.
  getIntervalsWhereReadsAreRemoved(pReadsToRemove, aIntervals);
  putReadsIntoTheirOwnContigsIntactContigsNoRecalculateConsensus(pReadsToRemove, bTellUser, pContigWin);
  recalculateConsensusInStretches(this, aIntervals);
  // The recalculated consensus changes the positions, so the tables are rebuilt after it.
  rebuildContigTables(this);
}
