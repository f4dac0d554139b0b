// Removing reads as a group: removed reads that overlap leave their contig
// together, in new contigs that keep their columns relative to one another;
// only columns in which every one of them has a pad are dropped.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <unordered_set>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "orderedWork.h"
#include "readLists.h"
#include "removeReadsEngine.h"
#include "restructureSupport.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// one group of removed reads that becomes a new contig
struct nascentContig {
  int nStart_ = 0, nEnd_ = 0;          // the core widened by 5 at each side
  int nCoreStart_ = 0, nCoreEnd_ = 0;  // a run of columns covered by trimmed regions
  Contig* pNewContig_ = nullptr;
  int nScrollPosition_ = 0;
  std::vector<LocatedFragment*> apReads_;
  std::vector<int> anColumnsOfPads_;  // to be taken out, last first
};

// A new contig's read lists, its consensus, the columns in which its reads
// have only pads taken out, and its displayable range (with its position
// tables when a window may show it next): it depends on that contig and its
// reads alone.
void workOnNewContig(nascentContig& g, int nMiddle, bool bGraphical) {
  Contig* pNew = g.pNewContig_;
  const int L = g.nEnd_ - g.nStart_ + 1;
  pNew->fixReadLists();
  pNew->makeASequenceOfNs(L);
  pNew->recalculateConsensusBases(1, L, false, true);
  std::vector<char> aNotColumnsOfPads(size_t(L + 1), 0);
  for (LocatedFragment* p : g.apReads_) {
    const int nFrom = std::max(1, p->nGetAlignStart());
    const int nTo = std::min(p->nGetAlignEnd(), L);
    for (int c = nFrom; c <= nTo; ++c)
      if (p->ntGetFragFromConsPos(c).cBase_ != '*') aNotColumnsOfPads[size_t(c)] = 1;
  }
  for (int k = L; k >= 1; --k)
    if (!aNotColumnsOfPads[size_t(k)]) g.anColumnsOfPads_.push_back(k);
  const int nMiddleInNew = nMiddle - g.nStart_ + 1;
  g.nScrollPosition_ = nMiddleInNew;
  if (!g.anColumnsOfPads_.empty()) {
    // A column of pads taken out leaves every read's own bases as they
    // were: no read needs a new phd file for it (a project of phd balls
    // alone has no phd directory to write one to).
    std::vector<bool> abChanged;
    for (LocatedFragment* p : g.apReads_) abChanged.push_back(p->bChanged_);
    // columns no read has a base in, all taken out at once (the
    // consensus there is a pad when some aligned read covers it)
    for (int k : g.anColumnsOfPads_)
      if (k < nMiddleInNew) --g.nScrollPosition_;
    pNew->deleteColumns(g.anColumnsOfPads_, false);
    for (size_t n = 0; n < g.apReads_.size(); ++n) g.apReads_[n]->bChanged_ = abChanged[n];
  }
  // a window shown next reads the position tables at once; a batch run
  // leaves them to be built when first asked for, as after loading
  if (bGraphical)
    rebuildContigTables(pNew);
  else
    pNew->updateFirstAndLastDisplayableContigPos();
}

// The first of each run of new contigs of about nRecalculationPieceColumns
// columns in all, one run a task (the last entry ends the last task).
std::vector<size_t> anTaskStartsOfNewContigs(const std::vector<nascentContig*>& apMade) {
  std::vector<size_t> anStart = {0};
  long long llColumns = 0;
  for (size_t n = 0; n < apMade.size(); ++n) {
    llColumns += apMade[n]->nEnd_ - apMade[n]->nStart_ + 1;
    if (llColumns >= nRecalculationPieceColumns || n + 1 == apMade.size()) {
      anStart.push_back(n + 1);
      llColumns = 0;
    }
  }
  return anStart;
}

// the batch open, if any (only the thread that opened it hands work over)
newContigWorkBatch* pOpenBatch = nullptr;

}  // namespace

// The threads of the batch take, in this order: the pieces of consensus
// the opening thread waits for (of a contig about to fall apart, which the
// removal needs before it goes on), the pieces of consensus handed over
// (of the contigs that replaced one whole), and the new contigs handed
// over. The threads are never more than the cores: a piece the removal
// waits for then never waits for other work of the batch to give up a core.
struct newContigWorkBatch::pending {
  // new contigs handed over, in runs of about nRecalculationPieceColumns
  // columns (a deque keeps the groups where they are as more arrive)
  std::deque<std::vector<std::unique_ptr<nascentContig>>> aHandOvers_;
  struct run {
    const std::vector<std::unique_ptr<nascentContig>>* pGroups_;
    size_t nFrom_, nTo_;
  };
  std::deque<run> aRuns_;
  // pieces of consensus recalculated meanwhile: fn(n) for n in [nFrom_, nTo_)
  struct pieces {
    std::shared_ptr<const std::function<void(size_t)>> pfn_;
    size_t nFrom_, nTo_;
  };
  std::deque<pieces> aPieces_;
  // what a removal left to the break of its contig
  const Contig* pLeftFor_ = nullptr;
  std::vector<interval> aLeftPieces_;
  std::vector<size_t> anLeftTaskStarts_;
  // the pieces waited for: fnUrgent_(n) for n in [0, nUrgent_)
  const std::function<void(size_t)>* pfnUrgent_ = nullptr;
  size_t nUrgent_ = 0, nUrgentStarted_ = 0, nUrgentDone_ = 0;
  std::exception_ptr pUrgentError_, pError_;
  bool bClosing_ = false;
  unsigned nAsleep_ = 0;  // threads waiting for work
  std::mutex mutex_;
  std::condition_variable workArrived_, urgentDone_;
  std::unique_ptr<orderedWork> pThreads_;

  pending() {
    const unsigned nThreads = std::max(1u, nLoadSaveThreads()) - 1;
    if (nThreads > 0)
      pThreads_.reset(new orderedWork(nThreads, nThreads, nThreads, [this](size_t, unsigned) { serve(); }));
  }
  // true when an urgent piece was run (the lock is held again)
  bool bRunUrgentPiece(std::unique_lock<std::mutex>& lock) {
    if (!pfnUrgent_ || nUrgentStarted_ >= nUrgent_) return false;
    const std::function<void(size_t)>& fn = *pfnUrgent_;
    const size_t n = nUrgentStarted_++;
    lock.unlock();
    std::exception_ptr pError;
    try {
      fn(n);
    } catch (...) {
      pError = std::current_exception();
    }
    lock.lock();
    if (pError && !pUrgentError_) pUrgentError_ = pError;
    if (++nUrgentDone_ == nUrgent_) urgentDone_.notify_all();
    return true;
  }
  bool bRunHandedOver(std::unique_lock<std::mutex>& lock) {
    if (aRuns_.empty() && aPieces_.empty()) return false;
    run r{nullptr, 0, 0};
    pieces p{nullptr, 0, 0};
    if (!aPieces_.empty()) {
      p = aPieces_.front();
      aPieces_.pop_front();
    } else {
      r = aRuns_.front();
      aRuns_.pop_front();
    }
    lock.unlock();
    std::exception_ptr pError;
    try {
      for (size_t n = p.nFrom_; n < p.nTo_; ++n) (*p.pfn_)(n);
      for (size_t n = r.nFrom_; n < r.nTo_; ++n) workOnNewContig(*(*r.pGroups_)[n], 0, false);
    } catch (...) {
      pError = std::current_exception();
    }
    lock.lock();
    if (pError && !pError_) pError_ = pError;
    return true;
  }
  // Runs fn(n) for n in [0, nPieces) on the threads and this one, before
  // any new contig's work that has not started; returns when all are done.
  void runUrgently(size_t nPieces, const std::function<void(size_t)>& fn) {
    if (nPieces == 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    pfnUrgent_ = &fn;
    nUrgent_ = nPieces;
    nUrgentStarted_ = nUrgentDone_ = 0;
    wake(nPieces - 1);
    while (bRunUrgentPiece(lock)) {
    }
    urgentDone_.wait(lock, [&] { return nUrgentDone_ == nUrgent_; });
    pfnUrgent_ = nullptr;
    nUrgent_ = 0;
    std::exception_ptr pError = pUrgentError_;
    pUrgentError_ = nullptr;
    lock.unlock();
    if (pError) std::rethrow_exception(pError);
  }
  // wakes as many threads as there is new work for, if they sleep (the
  // lock held)
  void wake(size_t nNewTasks) {
    if (nNewTasks >= nAsleep_) {
      if (nAsleep_ > 0) workArrived_.notify_all();
      return;
    }
    for (size_t n = 0; n < nNewTasks; ++n) workArrived_.notify_one();
  }
  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (bRunUrgentPiece(lock) || bRunHandedOver(lock)) continue;
      if (bClosing_) return;
      ++nAsleep_;
      workArrived_.wait(lock);
      --nAsleep_;
    }
  }
};

newContigWorkBatch::newContigWorkBatch() {
  if (pOpenBatch || bRestructureGraphicalMode()) return;
  pPending_.reset(new pending);
  pOpenBatch = this;
}

newContigWorkBatch::~newContigWorkBatch() {
  if (pOpenBatch != this) return;
  try {
    finish();
  } catch (...) {
    // the run is ending with the error that left the batch open
  }
}

void newContigWorkBatch::finish() {
  if (pOpenBatch != this) return;
  pOpenBatch = nullptr;
  std::unique_ptr<pending> pPending(std::move(pPending_));
  {
    std::unique_lock<std::mutex> lock(pPending->mutex_);
    pPending->bClosing_ = true;
    pPending->workArrived_.notify_all();
    // this thread helps with what no thread has started
    while (pPending->bRunHandedOver(lock)) {
    }
  }
  if (pPending->pThreads_)
    for (size_t n = 0; n < pPending->pThreads_->nThreads(); ++n) pPending->pThreads_->waitFor(n);
  pPending->pThreads_.reset();
  if (pPending->pError_) std::rethrow_exception(pPending->pError_);
  for (const std::vector<std::unique_ptr<nascentContig>>& aGroups : pPending->aHandOvers_)
    for (const std::unique_ptr<nascentContig>& p : aGroups) p->pNewContig_->setChanged();
}

bool bLeaveRecalculationToTheBreak(Contig* pContig, std::vector<interval> aPieces, std::vector<size_t> anTaskStarts) {
  if (!pOpenBatch) return false;
  newContigWorkBatch::pending& batch = *pOpenBatch->pPending_;
  batch.pLeftFor_ = pContig;
  batch.aLeftPieces_ = std::move(aPieces);
  batch.anLeftTaskStarts_ = std::move(anTaskStarts);
  return true;
}

bool bRecalculationLeftToTheBreak(const Contig* pContig) {
  return pOpenBatch && pOpenBatch->pPending_->pLeftFor_ == pContig;
}

void recalculateWhatWasLeftNow(Contig* pContig) {
  if (!bRecalculationLeftToTheBreak(pContig)) return;
  newContigWorkBatch::pending& batch = *pOpenBatch->pPending_;
  batch.pLeftFor_ = nullptr;
  const std::vector<interval> aPieces = std::move(batch.aLeftPieces_);
  const std::vector<size_t> anStart = std::move(batch.anLeftTaskStarts_);
  const std::function<void(size_t)> fnPiece = [&](size_t nTask) {
    for (size_t n = anStart[nTask]; n < anStart[nTask + 1]; ++n)
      pContig->recalculateConsensusBases(aPieces[n].nStart_, aPieces[n].nEnd_, false, true);
  };
  batch.runUrgently(anStart.size() - 1, fnPiece);
}

void handOverWhatWasLeft(const Contig* pOld, Contig* pNew, int nOffset) {
  if (!bRecalculationLeftToTheBreak(pOld)) return;
  newContigWorkBatch::pending& batch = *pOpenBatch->pPending_;
  batch.pLeftFor_ = nullptr;
  // the pieces in the new contig's columns, those off it left out (no
  // piece is recalculated twice: they do not overlap)
  auto pPieces = std::make_shared<std::vector<interval>>();
  std::vector<size_t> anStart = {0};
  for (size_t t = 0; t + 1 < batch.anLeftTaskStarts_.size(); ++t) {
    for (size_t n = batch.anLeftTaskStarts_[t]; n < batch.anLeftTaskStarts_[t + 1]; ++n) {
      interval i = batch.aLeftPieces_[n];
      i.nStart_ = std::max(i.nStart_ + nOffset, 1);
      i.nEnd_ = std::min(i.nEnd_ + nOffset, pNew->length());
      if (i.nStart_ <= i.nEnd_) pPieces->push_back(i);
    }
    if (pPieces->size() > anStart.back()) anStart.push_back(pPieces->size());
  }
  batch.aLeftPieces_.clear();
  batch.anLeftTaskStarts_.clear();
  if (anStart.size() < 2) return;
  auto pStarts = std::make_shared<std::vector<size_t>>(std::move(anStart));
  auto pfn = std::make_shared<const std::function<void(size_t)>>([pNew, pPieces, pStarts](size_t nTask) {
    for (size_t n = (*pStarts)[nTask]; n < (*pStarts)[nTask + 1]; ++n)
      pNew->recalculateConsensusBases((*pPieces)[n].nStart_, (*pPieces)[n].nEnd_, false, true);
  });
  // the read lists in order before the threads read them
  pNew->fixReadLists();
  std::lock_guard<std::mutex> lock(batch.mutex_);
  for (size_t t = 0; t + 1 < pStarts->size(); ++t) batch.aPieces_.push_back({pfn, t, t + 1});
  batch.wake(pStarts->size() - 1);
}

void Contig::sortOfRemoveRead(LocatedFragment* pLocFrag) {
  const int nIndex = apLocatedFragment_.indexByPointers(pLocFrag);
  if (nIndex < 0) throwFailedAssertion("contig6.cpp", __LINE__, "nIndex != RW_NPOS");
  apLocatedFragment_[size_t(nIndex)] = nullptr;
}

void Contig::removeReadsAsAGroup(readsSortedByReadName* pReadsToRemove, bool bBreak, bool bRecalculate,
                                 bool /*bTellUser*/, ContigWin* pContigWin,
                                 RWTPtrOrderedVector<LocatedFragment>* pExtraReadsRemoved) {
  if (pReadsToRemove->length() == 0) return;
  const bool bGraphical = bRestructureGraphicalMode();
  const int nMiddle = nMiddleOfWindow(pContigWin, this);

  // the list, each read once
  std::vector<LocatedFragment*> aList;
  {
    std::unordered_set<LocatedFragment*> aSeen;
    for (int n = 0; n < pReadsToRemove->length(); ++n) {
      LocatedFragment* p = (*pReadsToRemove)[size_t(n)];
      if (aSeen.insert(p).second) aList.push_back(p);
    }
  }

  std::vector<interval> aIntervals;
  if (bRecalculate) getIntervalsWhereReadsAreRemoved(aList, aIntervals);

  // columns covered by the trimmed aligned regions of the reads
  int nFirst = aList[0]->nGetAlignStart();
  int nLast = aList[0]->nGetAlignEnd();
  for (LocatedFragment* p : aList) {
    nFirst = std::min(nFirst, p->nGetAlignStart());
    nLast = std::max(nLast, p->nGetAlignEnd());
  }
  // (the regions in order of their starts, joined where they overlap or
  // meet: the runs of columns they cover are the groups' cores)
  std::vector<std::pair<int, int>> aRegions;
  for (LocatedFragment* p : aList) {
    int nStart, nEnd;
    if (p->bWholeReadUnaligned_ || !bGetTrimmedAlignedRegion(p, nStart, nEnd)) continue;
    nStart = std::max(nStart, nFirst);
    nEnd = std::min(nEnd, nLast);
    if (nStart <= nEnd) aRegions.emplace_back(nStart, nEnd);
  }
  std::sort(aRegions.begin(), aRegions.end());
  std::vector<nascentContig> aGroups;
  for (const std::pair<int, int>& region : aRegions) {
    if (!aGroups.empty() && region.first <= aGroups.back().nCoreEnd_ + 1) {
      aGroups.back().nCoreEnd_ = std::max(aGroups.back().nCoreEnd_, region.second);
      continue;
    }
    nascentContig g;
    g.nCoreStart_ = region.first;
    g.nCoreEnd_ = region.second;
    aGroups.push_back(g);
  }
  for (nascentContig& g : aGroups) {
    g.nStart_ = g.nCoreStart_ - 5;
    g.nEnd_ = g.nCoreEnd_ + 5;
  }

  // each aligned read goes to the first group whose core holds its trimmed
  // region (the cores are disjoint and ascending); the rest stay
  std::vector<LocatedFragment*> aUnaligned;
  for (LocatedFragment* p : aList) {
    if (p->bWholeReadUnaligned_) {
      aUnaligned.push_back(p);
      continue;
    }
    const int nTrimStart = p->nAlignClipStart_ + 5;
    const int nTrimEnd = p->nAlignClipEnd_ - 5;
    auto it = std::lower_bound(aGroups.begin(), aGroups.end(), nTrimEnd,
                               [](const nascentContig& g, int n) { return g.nCoreEnd_ < n; });
    if (it != aGroups.end() && nTrimStart >= it->nCoreStart_) it->apReads_.push_back(p);
  }
  // in the list's order within a group, as the reads were given
  // (each read's place in this contig, by its address)
  std::vector<std::pair<LocatedFragment*, int>> aIndexInContig;
  aIndexInContig.reserve(size_t(apLocatedFragment_.length()));
  for (int n = 0; n < apLocatedFragment_.length(); ++n) aIndexInContig.emplace_back(apLocatedFragment_[size_t(n)], n);
  std::sort(aIndexInContig.begin(), aIndexInContig.end(),
            [](const std::pair<LocatedFragment*, int>& a, const std::pair<LocatedFragment*, int>& b) {
              return std::less<LocatedFragment*>()(a.first, b.first);
            });
  auto emptySlot = [&](LocatedFragment* p) {
    auto it = std::lower_bound(aIndexInContig.begin(), aIndexInContig.end(), p,
                               [](const std::pair<LocatedFragment*, int>& a, LocatedFragment* pRead) {
                                 return std::less<LocatedFragment*>()(a.first, pRead);
                               });
    if (it == aIndexInContig.end() || it->first != p || apLocatedFragment_[size_t(it->second)] != p)
      throwFailedAssertion("contig6.cpp", __LINE__, "nIndex != RW_NPOS");
    apLocatedFragment_[size_t(it->second)] = nullptr;
  };

  Assembly* pAssembly = pAssembly_;
  std::vector<nascentContig*> apMade;
  for (nascentContig& g : aGroups) {
    if (g.apReads_.empty()) continue;
    const RWCString soName = pAssembly->soGetNewContigName();
    Contig* pNew = new Contig((char*)soName.data(), int(g.apReads_.size()), 0, bComplemented_, pAssembly);
    g.pNewContig_ = pNew;
    pAssembly->addContig(pNew);
    noteNewContigName(soName);
    for (LocatedFragment* p : g.apReads_) {
      emptySlot(p);
      p->moveReadAndReadTagsToNewContig(pNew, 1 - g.nStart_);
    }
    apMade.push_back(&g);
  }

  // wholly unaligned reads of the list: a contig each
  for (LocatedFragment* p : aUnaligned) {
    emptySlot(p);
    p->pMakeAContigOutOfThisRead();
  }

  // close the holes, keeping the order
  int nKept = 0;
  for (int n = 0; n < apLocatedFragment_.length(); ++n)
    if (apLocatedFragment_[size_t(n)]) apLocatedFragment_[size_t(nKept++)] = apLocatedFragment_[size_t(n)];
  while (apLocatedFragment_.length() > nKept) apLocatedFragment_.removeLast();
  apLocatedFragment_.bSorted_ = false;
  fixReadLists();
  // the base segments named reads that left; none is kept
  baseSegArray_.clearAndDestroy();
  if (pAssembly) pAssembly->setReadsSortedByReadNameOutOfDate();

  // Each new contig depends on that contig and its reads alone, and the
  // consensus left here where the reads were depends on the reads that
  // stay: all of it is done in one go on several threads, in tasks of about
  // 4 kb of columns, this contig's pieces first. In a batch run the new
  // contigs go to the batch open, whose threads work on them meanwhile.
  std::vector<interval> aPieces;
  if (bRecalculate) aPieces = aRecalculationPieces(this, aIntervals);
  const std::vector<size_t> anPieceTaskStart = anRecalculationTaskStarts(aPieces);
  const size_t nRecalculationTasks = anPieceTaskStart.size() - 1;
  newContigWorkBatch::pending* pBatch = pOpenBatch ? pOpenBatch->pPending_.get() : nullptr;
  if (pBatch && !apMade.empty()) {
    const std::vector<size_t> anStart = anTaskStartsOfNewContigs(apMade);
    std::vector<std::unique_ptr<nascentContig>> aGroups;
    for (nascentContig* pGroup : apMade) aGroups.emplace_back(new nascentContig(std::move(*pGroup)));
    apMade.clear();
    // the assembly has changed before the threads start: a read's change
    // tells it so again, and finds nothing to write
    if (pAssembly && !pAssembly->bChanged_) pAssembly->bChanged_ = true;
    std::lock_guard<std::mutex> lock(pBatch->mutex_);
    pBatch->aHandOvers_.push_back(std::move(aGroups));
    for (size_t n = 0; n + 1 < anStart.size(); ++n)
      pBatch->aRuns_.push_back({&pBatch->aHandOvers_.back(), anStart[n], anStart[n + 1]});
    pBatch->wake(anStart.size() - 1);
  }
  const std::vector<size_t> anMadeTaskStart = anTaskStartsOfNewContigs(apMade);
  const size_t nMadeTasks = anMadeTaskStart.size() - 1;
  // the assembly has changed before the threads start: a read's change
  // tells it so again, and finds nothing to write
  if (pAssembly && !pAssembly->bChanged_) pAssembly->bChanged_ = true;
  const size_t nTasks = nRecalculationTasks + nMadeTasks;
  const unsigned nThreads = nTasks > 1 ? std::min(nLoadSaveThreads(), unsigned(nTasks)) : 1u;
  if (pBatch && bBreak && bLeaveRecalculationToTheBreak(this, aPieces, anPieceTaskStart)) {
    // the break takes it
  } else if (pBatch) {
    const std::function<void(size_t)> fnPiece = [&](size_t nTask) {
      for (size_t n = anPieceTaskStart[nTask]; n < anPieceTaskStart[nTask + 1]; ++n)
        recalculateConsensusBases(aPieces[n].nStart_, aPieces[n].nEnd_, false, true);
    };
    pBatch->runUrgently(nRecalculationTasks, fnPiece);
  } else {
    runInOrder(
        nTasks, nThreads - 1, nTasks,
        [&](size_t nTask, unsigned) {
          if (nTask < nRecalculationTasks) {
            for (size_t n = anPieceTaskStart[nTask]; n < anPieceTaskStart[nTask + 1]; ++n)
              recalculateConsensusBases(aPieces[n].nStart_, aPieces[n].nEnd_, false, true);
            return;
          }
          const size_t nMadeTask = nTask - nRecalculationTasks;
          for (size_t n = anMadeTaskStart[nMadeTask]; n < anMadeTaskStart[nMadeTask + 1]; ++n)
            workOnNewContig(*apMade[n], nMiddle, bGraphical);
        },
        [](size_t) {});
  }
  for (nascentContig* pGroup : apMade) pGroup->pNewContig_->setChanged();

  if (bRecalculate) {
    // a contig that is broken next is rebuilt from scratch; only a question
    // put to the user reads its tables before that
    if (!bBreak || bGraphical) rebuildContigTables(this);
  }
  setChanged();

  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (bBreak) {
    readsSortedByReadName aEmpty(0, (char*)"aEmpty");
    RWTPtrOrderedVector<LocatedFragment> aScratch(0, "aScratch");
    bool bCancelled = false;
    putReadsIntoTheirOwnContigsBreakContigs(&aEmpty, false, pContigWin,
                                            pExtraReadsRemoved ? pExtraReadsRemoved : &aScratch, bCancelled);
    // this contig is gone
  } else if (bGraphical && pSorVel) {
    pSorVel->getNewContigViewsAndRefreshAllContigWinsForContig(this);
  }

  if (bGraphical && pSorVel)
    for (nascentContig& g : aGroups)
      if (g.pNewContig_) pSorVel->pScrollExistingContigWinOrMakeNewContigWin(g.pNewContig_, g.nScrollPosition_);
}
