/*
 * Points the global hook tables (gSorvelWindowHooks, gNavigationHooks, the model windows' hooks
 * and gContigWinNavigationHooks) at the navigators, searches and dialogs defined elsewhere, so
 * that code holding only a hook can open them. The helpers in the anonymous namespace build
 * guiMultiContigNavigator objects that take ownership of the gotoList they are given. Navigators
 * tied to a contig window are stored on that ContigWin. Assembly-wide ones are registered with the
 * global SorVel and cross the hook boundary as void*, which pNavigatorOf casts back. The hooks
 * reach these implementations only after installNavigation has run.
 */
#include "guiNavigation.h"

#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinNavigationHooks.h"
#include "guiContigNavigators.h"
#include "guiCustomNavigation.h"
#include "guiApp.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigationDialogs.h"
#include "guiSearchForString.h"
#include "modelWindows.h"
#include "navigationHooks.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"

namespace {

// The window's top-level widget is used as the parent of every dialog or navigator opened from
// that window.
Widget widOfWindow(ContigWin* pContigWin) { return pContigWin->pGuiContigWin_->widTopLevel_; }

// Fixed at 100 columns, with no extra button and no third heading. When bSortFirst is set, the
// list is shown at once through displayList(true) before the navigator is returned.
guiMultiContigNavigator* pPopupNavigatorForWindow(ContigWin* pContigWin, gotoList* pList, const RWCString& soTitle,
                                                  const RWCString& soHeading1, const RWCString& soHeading2,
                                                  bool bSortFirst) {
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      soTitle, soHeading1, soHeading2, 100, "", nullptr, nullptr, widOfWindow(pContigWin), pList, pContigWin, "", false);
  // From here on the navigator owns pList and its items, so the caller must not free them.
  pNavigator->bOwnsListAndEntries_ = true;
  // Replaces whatever navigator pointer the window held before; the earlier navigator is not
  // touched here.
  pContigWin->pGuiMultiContigNavigator_ = pNavigator;
  if (bSortFirst) pNavigator->displayList(true);
  return pNavigator;
}

// Same as pPopupNavigatorForWindow, but with an extra button whose label, callback and client data
// come from the caller. It never calls displayList.
guiMultiContigNavigator* pPopupNavigatorWithButtonForWindow(ContigWin* pContigWin, gotoList* pList,
                                                            const RWCString& soTitle, const RWCString& soHeading1,
                                                            const RWCString& soHeading2, const RWCString& soButtonLabel,
                                                            navigatorUserCallback pfnButton, void* pClientData) {
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator(soTitle, soHeading1, soHeading2, 100, soButtonLabel, pfnButton, pClientData,
                                  widOfWindow(pContigWin), pList, pContigWin, "", false);
  pNavigator->bOwnsListAndEntries_ = true;
  pContigWin->pGuiMultiContigNavigator_ = pNavigator;
  return pNavigator;
}

// The last element of SorVel's array is the newest navigator; for example, a length of 3 gives
// index 2. With no SorVel or an empty array the result is null.
guiMultiContigNavigator* pGetNewestNavigator() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  const int n = pSorVel ? pSorVel->apGuiMultiContigNavigator_.length() : 0;
  return n > 0 ? pSorVel->apGuiMultiContigNavigator_[static_cast<size_t>(n - 1)] : nullptr;
}

// The navigators of the assembly-wide analyses, which hand their lists over.
void* pPopupNavigator(gotoList* pList, const navigatorRequest& r) {
  // Every field of the request passes through unchanged. There is no parent widget and no contig
  // window, so SorVel rather than a window keeps track of the navigator. It is returned as void*
  // to fit the hook table.
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      r.soTitle, r.soHeading1, r.soHeading2, r.nColumns, r.soExtraButtonLabel, r.pfnExtraButton, r.pClientData,
      nullptr, pList, nullptr, r.soHeading3, r.bExtraButtonWorksWithEmptyList);
  pNavigator->bOwnsListAndEntries_ = true;
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  return pNavigator;
}

// Turns the void* handles returned by pPopupNavigator back into navigators.
guiMultiContigNavigator* pNavigatorOf(void* p) { return static_cast<guiMultiContigNavigator*>(p); }

}  // namespace

void installNavigation() {
  gSorvelWindowHooks.pfnPopupNavigator = pPopupNavigator;
  // Stores the client data on the navigator, from where its extra-button callback can use it.
  gSorvelWindowHooks.pfnSetNavigatorClientData = [](void* p, void* pClientData) {
    pNavigatorOf(p)->pUserClientData_ = pClientData;
  };
  gSorvelWindowHooks.pfnNavigatorGotoNext = [](void* p) { pNavigatorOf(p)->gotoNextOrPreviousItem(true); };
  gSorvelWindowHooks.pfnNavigatorShell = [](void* p) { return pNavigatorOf(p)->widPopupShell_; };
  // Passes null for the second argument, so only the item decides where the aligned reads window
  // moves.
  gSorvelWindowHooks.pfnGoToItemInAlignedReadsWindow = [](const gotoItem* pItem) {
    pMoveAlignedReadsWindowToItem(pItem, nullptr);
  };
  gNavigationHooks.pfnStartUpWithCustomNavigationFile = startUpSorvelWithCustomNavigationFile2;
  gNavigationHooks.pfnSearchForString = searchForStringDialog;
  // the tag windows' searches for an oligo's or a matchElsewhere tag's bases
  getModelWindowHooks().pfnSearchForString = [](const RWCString& soQuery, int nMethod, bool bSearchContigs,
                                                int nPerCentMismatch, const RWCString& soSingletsFile) {
    // The singlets file arrives as text and is wrapped in a FileName for the search.
    popupOutputWindowAndDoSearch(soQuery, nMethod, bSearchContigs, nPerCentMismatch, FileName(soSingletsFile));
  };
  gNavigationHooks.pfnCustomNavigation = askUserForCustomNavigationFileAndPopupWindowAndParseFile;
  gNavigationHooks.pfnSearchForHighlyDiscrepantPositions = [] {
    (new guiNavigateByHighlyDiscrepantPositions)->createWindow();
  };
  gNavigationHooks.pfnSearchForHighDepthOfCoverageRegions = [] { (new guiNavigateByReadDepth)->createWindow(); };
  gNavigationHooks.pfnSearchForOligoTagsByName = [] { (new guiSearchForOligoTags)->createWindow(); };
  gNavigationHooks.pfnSearchForTagsByComment = [] { (new guiSearchForTagsByComment)->createWindow(); };
  gNavigationHooks.pfnTagsInAllContigs = navigateByTagsInAllContigs;
  // Closing goes through guiCloseWindow with the navigator's shell and a lambda that calls
  // popDownAndDestroy on the captured navigator.
  gNavigationHooks.pfnDeleteNavigator = [](guiMultiContigNavigator* p) {
    guiCloseWindow(p->widPopupShell_, [p] { p->popDownAndDestroy(); });
  };
  // Reads the dialog from SorVel at the moment the hook is called, then deletes it through
  // guiCloseWindow's callback.
  gNavigationHooks.pfnDeleteSearchForStringDialog = [] {
    GuiSearchForString* p = SorVel::pGlobalSorVel_->pGuiSearchForString_;
    guiCloseWindow(p->widPopupShell_, [p] { delete p; });
  };
  gNavigationHooks.pfnContigWinClosing = guiMultiContigNavigator::contigWinClosing;

  contigWinNavigationHooks& h = gContigWinNavigationHooks;
  h.pfnSearchForOpenReadingFrames = [](ContigWin* p) {
    // The search runs entirely inside the object's construction and destruction; nothing keeps the
    // object afterwards.
    delete new guiSearchForOpenReadingFrames(widOfWindow(p), p->pContig_, p);
  };
  h.pfnSearchForSingleStrandedRegions = [](ContigWin* p) {
    searchForSingleStrandedRegions(widOfWindow(p), p->pContig_, p);
  };
  h.pfnSearchForSingleSubcloneRegions = [](ContigWin* p) {
    searchForSingleSubcloneRegions(widOfWindow(p), p->pContig_, p);
  };
  h.pfnCompareReadsToReference = compareReadsToReference;
  h.pfnCreateUnalignedHighQualityNavigator = [](ContigWin* p) {
    createUnalignedHighQualityNavigator(widOfWindow(p), p->pContig_, p);
  };
  h.pfnPopupNavigatorForWindow = pPopupNavigatorForWindow;
  h.pfnPopupNavigatorWithButtonForWindow = pPopupNavigatorWithButtonForWindow;
  // Adapts the member function to a plain hook; bNext chooses whether to move forward or backward.
  h.pfnGotoNextOrPreviousItem = [](guiMultiContigNavigator* p, bool bNext) { p->gotoNextOrPreviousItem(bNext); };
  h.pfnGetNewestNavigator = pGetNewestNavigator;
}
