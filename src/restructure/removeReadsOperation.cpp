/*
 * Runs a removal of reads across the contigs they belong to and writes its report. doItNoGui drops
 * duplicate reads, sorts the rest by contig and read name, splits them into one run per contig,
 * and checks every run before the engine changes any contig. Only then does each run go through
 * removeReadsFromOneContig, inside a contig-naming batch and a new-contig work batch that is
 * finished before the report is written. aUnalignedReadsPutIntoOwnContigs_ gathers reads across
 * the runs for that report. doItAlmostNoGui wraps doItNoGui with the editor's busy notice,
 * assembly view and report window.
 */
#include "removeReadsOperation.h"
#include "contigNamingBatch.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "readLists.h"
#include "removeReadsEngine.h"
#include "restructureSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

removeReadsOperation::removeReadsOperation()
    : aReadsToRemove_(0, ""), aUnalignedReadsPutIntoOwnContigs_(0, "") {}

removeReadsOperation::removeReadsOperation(const RWTPtrOrderedVector<LocatedFragment>& aReads, ContigWin* pContigWin,
                                           bool bCalledFromReadPopupMenu)
    : aReadsToRemove_(aReads),
      aUnalignedReadsPutIntoOwnContigs_(0, ""),
      pContigWin_(pContigWin),
      bCalledFromReadPopupMenu_(bCalledFromReadPopupMenu) {}

// Copies the list out, sorts it by pointer so that copies of a read sit together, drops them with
// unique and rebuilds the list in address order. For [a, b, a] two reads stay and "removed 1" is
// printed; the count goes out even when it is zero.
void removeReadsOperation::removeDuplicatedReads() {
  std::vector<LocatedFragment*> aReads;
  aReads.reserve(size_t(aReadsToRemove_.length()));
  for (int n = 0; n < aReadsToRemove_.length(); ++n) aReads.push_back(aReadsToRemove_[size_t(n)]);
  std::sort(aReads.begin(), aReads.end(), std::less<LocatedFragment*>());
  const size_t nBefore = aReads.size();
  aReads.erase(std::unique(aReads.begin(), aReads.end()), aReads.end());
  std::cerr << "removed " << (nBefore - aReads.size()) << " extra copies of duplicated reads" << std::endl;
  aReadsToRemove_.clear();
  aReadsToRemove_.resize(aReads.size() + 1);
  for (LocatedFragment* p : aReads) aReadsToRemove_.append(p);
}

void removeReadsOperation::removeReadsFromOneContig(Contig* pContig, readsSortedByReadName& aReads) {
  // a window an earlier contig's break closed is gone
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (pContigWin_ && (!pSorVel || pSorVel->apContigWin_.indexByPointers(pContigWin_) < 0)) pContigWin_ = nullptr;
  // The window is passed to the engine only when it shows this contig; for every other contig the
  // engine gets null.
  ContigWin* pWindow = pContigWin_ && pContigWin_->pContig_ == pContig ? pContigWin_ : nullptr;
  RWTPtrOrderedVector<LocatedFragment> aUnaligned(0, "");
  // every run was checked before the first change
  pContig->putReadsIntoTheirOwnContigs(&aReads, false, pWindow, &aUnaligned, true);
  // Room is made for the reads gathered so far plus this contig's before appending.
  aUnalignedReadsPutIntoOwnContigs_.resize(size_t(aUnalignedReadsPutIntoOwnContigs_.length() + aUnaligned.length() + 1));
  for (int n = 0; n < aUnaligned.length(); ++n) aUnalignedReadsPutIntoOwnContigs_.append(aUnaligned[size_t(n)]);
}

void removeReadsOperation::doItNoGui(RWCString& soReport) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  const RWCString soWhatToDo = pCP->soRemoveReadsWhatToDoWithReads_;
  // An unknown what-to-do value is refused here, before duplicates are dropped or anything
  // changes.
  checkRemoveReadsWhatToDoWithReads(soWhatToDo);
  removeDuplicatedReads();
  if (pAssembly) {
    // The count is made accurate first so that the comparison uses the real number: deleting 10
    // reads of a 10-read assembly is refused, while "removeTogether" with the same reads goes
    // ahead.
    pAssembly->setNumberOfReadsInAssemblyAccurate();
    if (aReadsToRemove_.length() >= pAssembly->nNumberOfReads_ && soWhatToDo == "delete")
      throw InputDataError("No, Hamo.  You cannot delete all the reads in the assembly\n");
  }

  // by the names of their contigs: each contig's reads together
  std::vector<LocatedFragment*> aReads;
  for (int n = 0; n < aReadsToRemove_.length(); ++n) aReads.push_back(aReadsToRemove_[size_t(n)]);
  // (within a contig by read name, so that the report reads the same on every run)
  std::stable_sort(aReads.begin(), aReads.end(), [](const LocatedFragment* p1, const LocatedFragment* p2) {
    if (p1->pContig_->soGetName() != p2->pContig_->soGetName())
      return p1->pContig_->soGetName() < p2->pContig_->soGetName();
    return p1->soGetName() < p2->soGetName();
  });
  std::vector<RWCString> aNamesOfRemovedReads;
  aNamesOfRemovedReads.reserve(aReads.size());
  for (LocatedFragment* p : aReads) aNamesOfRemovedReads.push_back(p->soGetName());

  // runs of one contig each; every run is checked before the first change
  std::vector<std::pair<Contig*, std::unique_ptr<readsSortedByReadName>>> aRuns;
  // The sort put each contig's reads next to each other, so one pass cuts the list wherever the
  // contig pointer changes: reads of contigs A, A, B give a run of 2 for A and a run of 1 for B.
  for (size_t n = 0; n < aReads.size();) {
    size_t m = n;
    while (m < aReads.size() && aReads[m]->pContig_ == aReads[n]->pContig_) ++m;
    std::unique_ptr<readsSortedByReadName> pRun(new readsSortedByReadName(m - n, (char*)"aReadsOfOneContig"));
    for (size_t k = n; k < m; ++k) pRun->append(aReads[k]);
    // Each run is re-sorted after the appends so that it is in read-name order when the engine
    // gets it.
    pRun->resort();
    aRuns.emplace_back(aReads[n]->pContig_, std::move(pRun));
    n = m;
  }
  const bool bBreak = pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ == "break";
  // All runs are checked before any removal, so a refused request leaves every contig unchanged
  // apart from what the check itself marks.
  for (auto& run : aRuns) checkReadsBeforeRemoving(run.first, run.second.get(), bBreak);
  {
    // Leaving the block closes both batches, newContigs first as it was declared last; finish has
    // already waited for the work on the new contigs by then, so they are complete before the
    // contigs are sorted below.
    contigNamingBatch naming(pAssembly);
    newContigWorkBatch newContigs;
    for (auto& run : aRuns) removeReadsFromOneContig(run.first, *run.second);
    newContigs.finish();
  }

  if (soWhatToDo == "delete")
    soReport +=
        "\nNote: you must save the assembly or these changes will be lost.  \nYou must delete the corresponding "
        "files from chromat_dir and \nphd_dir or else the next time you run ombryQuelp, \nthese reads will be back "
        "in the ace file.\n\n";
  else
    soReport += "\nNote: you must save the assembly or these changes will be lost.\n\n";
  // The wording follows the what-to-do value, which the check above limits to these three.
  if (soWhatToDo == "delete")
    soReport += "deleted from the assembly ";
  else if (soWhatToDo == "eachIntoOwnContig")
    soReport += "each put into its own contig ";
  else if (soWhatToDo == "removeTogether")
    soReport += "removed together, preserving alignments between these ";
  // The count is that of the list after duplicates were dropped, so it matches the names listed.
  soReport += RWCString(long(aReadsToRemove_.length())) + " reads:\n";
  for (const RWCString& so : aNamesOfRemovedReads) soReport += so + "\n";
  if (aUnalignedReadsPutIntoOwnContigs_.length() > 0) {
    soReport +=
        "  In addition, put the following reads into their own contigs \n(but did not remove them) because they "
        "were unaligned:\n";
    for (int n = 0; n < aUnalignedReadsPutIntoOwnContigs_.length(); ++n)
      soReport += (n > 0 ? RWCString(", ") : RWCString("")) + aUnalignedReadsPutIntoOwnContigs_[size_t(n)]->soGetName() + "\n";
  }

  // The contigs the removal made are put into name order, and the read count is recomputed.
  if (pAssembly) {
    pAssembly->sortContigsByName();
    pAssembly->setNumberOfReadsInAssemblyAccurate();
  }
}

void removeReadsOperation::doItAlmostNoGui() {
  const bool bGraphical = bRestructureGraphicalMode();
  // the removal closes the assembly view; one that was open opens again on
  // the changed contigs, under the report
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // This is recorded before the removal, since the removal closes the view.
  const bool bAssemblyViewWasOpen = bGraphical && pSorVel && pSorVel->pAssemblyView_;
  // The notice lives until the method returns, so it covers the whole removal; outside graphical
  // mode none is made.
  std::unique_ptr<modelBusyNotice> pBusy(bGraphical ? new modelBusyNotice : nullptr);
  RWCString soReport;
  doItNoGui(soReport);
  // Outside graphical mode the report is not shown.
  if (!bGraphical) return;
  if (pSorVel) pSorVel->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
  // The number passed is five more than the count of reads, capped at 20: 3 reads give 8, and 40
  // reads give 20.
  modelShowReportWindow("Reads Removed", std::min(aReadsToRemove_.length() + 5, 20), soReport);
  updateMainWindowContigList();
}
