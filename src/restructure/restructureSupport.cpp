/*
 * Small helpers for the restructuring code, each working on an object it is given or on global
 * state rather than keeping its own. The editor test reads the global parameters, and
 * nMiddleOfWindow calls it. New contig names go to the global parameters, journal lines to the
 * assembly, and main-window refreshes through an installable function pointer. Where a helper
 * reads the global parameters, SorVel or an assembly pointer, it returns or skips when that
 * pointer is null.
 */
#include "restructureSupport.h"

#include <algorithm>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "teditor.h"

bool bRestructureGraphicalMode() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  return pCP && pCP->nWhatIsRunning_ == nModelRunModeEditor;
}

int nMiddleOfWindow(ContigWin* pContigWin, Contig* pContig) {
  if (!pContigWin || !bRestructureGraphicalMode()) return -666;
  const int nLeft = pContigWin->nLeftEdgeConsensusPosition_;
  // Example: left edge 100, 80 bases shown, last displayable position 150: the right end is
  // min(179, 150) = 150, and the middle is (100 + 150) / 2 = 125.
  const int nRight = std::min(nLeft + pContigWin->nGetDisplayedBasesWide() - 1, pContig->nGetLastDisplayableContigPos());
  return (nLeft + nRight) / 2;
}

bool bGetTrimmedAlignedRegion(const LocatedFragment* pLocFrag, int& nStart, int& nEnd) {
  nStart = pLocFrag->nAlignClipStart_ + 5;
  nEnd = pLocFrag->nAlignClipEnd_ - 5;
  // nStart and nEnd are set even when the result is false. Example: clip 20..30 gives 25..25, and
  // length 11 > 10 gives true; clip 20..29 gives 25..24, and length 10 gives false.
  return pLocFrag->nAlignClipEnd_ - pLocFrag->nAlignClipStart_ + 1 > 10;
}

void deleteReadLeavingAssembly(Assembly* pAssembly, LocatedFragment* pLocFrag) {
  if (pAssembly) pAssembly->takeReadOutOfTemplateLists(pLocFrag);
  // The mate's back pointer is cleared only when it points at this read, so a mate that is paired
  // with another read keeps its link.
  if (pLocFrag->pMate_ && pLocFrag->pMate_->pMate_ == pLocFrag) pLocFrag->pMate_->pMate_ = nullptr;
  pLocFrag->pMate_ = nullptr;
  delete pLocFrag;
}

void journalLine(Assembly* pAssembly, const RWCString& soLine) {
  if (pAssembly) pAssembly->writeRecordToEditHistoryFile(soLine);
}

void sortReadsByName(std::vector<LocatedFragment*>& aReads) {
  // Reads with equal names keep their incoming order; the comparison is RWCString's operator<.
  std::stable_sort(aReads.begin(), aReads.end(), [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return p1->soGetName() < p2->soGetName();
  });
}

void noteNewContigName(const RWCString& soName) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP) pCP->aNamesOfNewContigs_.append(soName);
}

// While this is null, updateMainWindowContigList does nothing.
void (*pfnUpdateMainWindowContigList_)() = nullptr;

void updateMainWindowContigList() {
  if (pfnUpdateMainWindowContigList_) pfnUpdateMainWindowContigList_();
}

void closeTraceWindowsOfContig(Contig* pContig) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (!pSorVel) return;
  for (int n = 0; n < pSorVel->apContigWin_.length(); ++n) {
    ContigWin* pContigWin = pSorVel->apContigWin_[size_t(n)];
    // the trace window takes itself off its aligned reads window
    if (pContigWin->pContig_ == pContig && pContigWin->pTeditor_) delete pContigWin->pTeditor_;
  }
}
