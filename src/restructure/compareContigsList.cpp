/*
 * Keeps the application's list of contig comparisons, held by the global SorVel object, in step
 * with the contigs and aligned reads windows. New comparisons are appended to that list. When a
 * contig or window goes, the comparisons that refer to it are deleted or have their window
 * pointers cleared. The cursor blink and the window query walk the same list front to back.
 */
#include "compareContigsList.h"

#include "compareContigs.h"
#include "contig.h"
#include "contigWin.h"
#include "displayMatches.h"
#include "editCursor.h"
#include "modelServices.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"

void (*pfnUpdateContigListOnMainWindow)() = nullptr;

namespace {

// Null when no SorVel object exists, and then the walking functions below do nothing. The two
// creators and ccompareContigs use the result unchecked, so they need a SorVel object.
RWTPtrOrderedVector<compareContigs>* pList() {
  return SorVel::pGlobalSorVel_ ? &SorVel::pGlobalSorVel_->apCompareContigs_ : nullptr;
}

// A comparison can still match through one of its windows after its contig pointers are cleared.
bool bShows(compareContigs* p, Contig* pContig) {
  return p->pContig1_ == pContig || p->pContig2_ == pContig ||
         (p->pContigWin1_ && p->pContigWin1_->pContig_ == pContig) ||
         (p->pContigWin2_ && p->pContigWin2_->pContig_ == pContig);
}

}  // namespace

compareContigs* pCreateCompareContigs(ContigWin* pContigWin, int nCursorConsPos) {
  compareContigs* p = new compareContigs(pContigWin, nCursorConsPos);
  pList()->append(p);
  return p;
}

compareContigs* pCreateCompareContigsForAssemblyView() {
  compareContigs* p = new compareContigs();
  pList()->append(p);
  return p;
}

void ccompareContigs(ContigWin* pContigWin) {
  if (!pContigWin->editCursor_.bIsSet()) {
    popupErrorMessage("You must first click on a read to set the cursor");
    return;
  }
  const int nConsPos = pContigWin->editCursor_.nConsPos_;
  RWTPtrOrderedVector<compareContigs>* pComparisons = pList();
  // The first half-made comparison, one with exactly one contig set, takes this window and cursor
  // as its second contig. For example, pContig1_ set and pContig2_ null gives true != false. A new
  // comparison starts only when none is half-made.
  for (int n = 0; n < pComparisons->length(); ++n) {
    compareContigs* p = (*pComparisons)[n];
    if ((p->pContig1_ != nullptr) != (p->pContig2_ != nullptr)) {
      p->addSecondContig(pContigWin, nConsPos);
      return;
    }
  }
  pCreateCompareContigs(pContigWin, nConsPos);
}

void deleteAllCompareContigWindowsForContig(Contig* pContig) {
  RWTPtrOrderedVector<compareContigs>* pComparisons = pList();
  if (!pComparisons) return;
  // Walks last to first and rechecks the index, so a delete that shortens the list cannot leave n
  // past its end.
  for (int n = pComparisons->length() - 1; n >= 0; --n) {
    if (n >= pComparisons->length()) continue;
    compareContigs* p = (*pComparisons)[n];
    // a joined comparison keeps its new contig for the joining read
    if (p->pContig1_ == pContig || p->pContig2_ == pContig || p->pNewContig_ == pContig) delete p;
  }
}

void forgetContigInComparisons(Contig* pContig) {
  // The comparisons go first; the matches display is skipped when it does not exist.
  deleteAllCompareContigWindowsForContig(pContig);
  if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pDisplayMatches_)
    SorVel::pGlobalSorVel_->pDisplayMatches_->forgetContig(pContig);
}

void forgetContigWinInCompareContigs(ContigWin* pContigWin) {
  RWTPtrOrderedVector<compareContigs>* pComparisons = pList();
  if (!pComparisons) return;
  for (int n = 0; n < pComparisons->length(); ++n) {
    compareContigs* p = (*pComparisons)[n];
    // Only the pointers are cleared; the comparison stays in the list.
    if (p->pContigWin1_ == pContigWin) p->pContigWin1_ = nullptr;
    if (p->pContigWin2_ == pContigWin) p->pContigWin2_ = nullptr;
    if (p->pContigWinOfNewContig_ == pContigWin) p->pContigWinOfNewContig_ = nullptr;
  }
}

void deleteOtherCompareContigsWindowsWithSameContigs(compareContigs* pKeep, Contig* pContig1, Contig* pContig2) {
  RWTPtrOrderedVector<compareContigs>* pComparisons = pList();
  if (!pComparisons) return;
  for (int n = pComparisons->length() - 1; n >= 0; --n) {
    if (n >= pComparisons->length()) continue;
    compareContigs* p = (*pComparisons)[n];
    // pKeep survives even when it shows either contig.
    if (p != pKeep && (bShows(p, pContig1) || bShows(p, pContig2))) delete p;
  }
}

void blinkAllCompareContigsCursors(bool bOn) {
  RWTPtrOrderedVector<compareContigs>* pComparisons = pList();
  if (!pComparisons) return;
  for (int n = 0; n < pComparisons->length(); ++n) (*pComparisons)[n]->blinkAllCursors(bOn);
}

bool bIsContigWinOnAnyCompareContigs(ContigWin* pContigWin) {
  RWTPtrOrderedVector<compareContigs>* pComparisons = pList();
  if (!pComparisons) return false;
  for (int n = 0; n < pComparisons->length(); ++n) {
    compareContigs* p = (*pComparisons)[n];
    // The window of a joined contig does not count.
    if (p->pContigWin1_ == pContigWin || p->pContigWin2_ == pContigWin) return true;
  }
  return false;
}

void installRestructureHooks() {
  // The hook looks for the SorVel object and its matches display at each call, so it can be
  // installed before either exists.
  getModelServices().pfnComplementContigInMatchesDisplay = [](Contig* pContig) {
    if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pDisplayMatches_)
      SorVel::pGlobalSorVel_->pDisplayMatches_->complementContig(pContig);
  };
}
