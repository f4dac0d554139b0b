/*
 * Connects the read-removal and tear dialogs to the editor by filling hook tables with functions
 * that create them. A dialog created with new here deletes itself later, except on the no-window
 * path of removeReadsFromWindow, which deletes it before returning.
 */
#include "guiRemoveReadsWindows.h"

#include <iostream>

#include "assemblyView.h"
#include "assemblyViewHooks.h"
#include "contigWin.h"
#include "contigWinRestructureHooks.h"
#include "guiAssemblyViewRemoveReads.h"
#include "guiMultiContigNavigator.h"
#include "guiRemoveReads.h"
#include "guiTearContig.h"
#include "restructureServices.h"
#include "restructureSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"

namespace {

// Opened from a read's popup menu with asking turned off, the dialog object serves only for its
// operation. It runs without a window and is deleted even when the operation throws, and the
// report goes to standard error.
void removeReadsFromWindow(ContigWin* pContigWin, const RWTPtrOrderedVector<LocatedFragment>& aReads,
                           bool bCalledFromReadPopupMenu) {
  guiRemoveReads* pDialog = new guiRemoveReads(aReads, pContigWin, bCalledFromReadPopupMenu);
  if (bCalledFromReadPopupMenu && !sorvelParameters::pGlobalSorvelParameters_->bRemoveReadsOKToAskUser_) {
    SorVel* pSorVel = SorVel::pGlobalSorVel_;
    // Whether the assembly view was open is noted before the removal, so
    // reopenAssemblyViewAfterChange can restore it afterwards.
    const bool bAssemblyViewWasOpen = pSorVel && pSorVel->pAssemblyView_;
    RWCString soReport;
    try {
      pDialog->operation_.doItNoGui(soReport);
    } catch (...) {
      delete pDialog;
      throw;
    }
    delete pDialog;
    if (pSorVel) pSorVel->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
    std::cerr << soReport << std::endl;
    return;
  }
  pDialog->createWindow();
}

}  // namespace

// The dialog owns itself from here on, and its Cancel or Do It callback deletes it.
void openRemoveReadsDialog() { (new guiRemoveReads)->createWindow(); }

void installRemoveReadsWindows() {
  installRestructureServices();
  contigWinRestructureHooks& window = getContigWinRestructureHooks();
  window.pfnTearContig = [](ContigWin* pContigWin, int nTearConsPos) {
    new guiTearContig(pContigWin, pContigWin->pContig_, pContigWin->pContigView_, nTearConsPos);
  };
  window.pfnRemoveReads = removeReadsFromWindow;
  gSorvelWindowHooks.pfnCloseTearContigDialogsForContig = closeTearContigDialogsForContig;
  getAssemblyViewHooks().pfnPullOutReads = [](assemblyView* pView, void* pNavigator) {
    auto* p = static_cast<guiMultiContigNavigator*>(pNavigator);
    pullOutReadsOfAssemblyView(pView, p ? p->pGotoList_ : nullptr);
  };
}
