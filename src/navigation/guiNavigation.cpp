#include "guiNavigation.h"

#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinNavigationHooks.h"
#include "guiContigNavigators.h"
#include "guiCustomNavigation.h"
#include "guiMultiContigNavigator.h"
#include "guiSearchForString.h"
#include "navigationHooks.h"
#include "sorvel.h"

namespace {

Widget widOfWindow(ContigWin* pContigWin) { return pContigWin->pGuiContigWin_->widTopLevel_; }

guiMultiContigNavigator* pPopupNavigatorForWindow(ContigWin* pContigWin, gotoList* pList, const RWCString& soTitle,
                                                  const RWCString& soHeading1, const RWCString& soHeading2,
                                                  bool bSortFirst) {
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      soTitle, soHeading1, soHeading2, 100, "", nullptr, nullptr, widOfWindow(pContigWin), pList, pContigWin, "", false);
  pContigWin->pGuiMultiContigNavigator_ = pNavigator;
  if (bSortFirst) pNavigator->displayList(true);
  return pNavigator;
}

guiMultiContigNavigator* pGetNewestNavigator() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  const int n = pSorVel ? pSorVel->apGuiMultiContigNavigator_.length() : 0;
  return n > 0 ? pSorVel->apGuiMultiContigNavigator_[static_cast<size_t>(n - 1)] : nullptr;
}

}  // namespace

void installNavigation() {
  gNavigationHooks.pfnStartUpWithCustomNavigationFile = startUpSorvelWithCustomNavigationFile2;
  gNavigationHooks.pfnSearchForString = searchForStringDialog;
  gNavigationHooks.pfnCustomNavigation = askUserForCustomNavigationFileAndPopupWindowAndParseFile;
  gNavigationHooks.pfnDeleteNavigator = [](guiMultiContigNavigator* p) { p->popDownAndDestroy(); };
  gNavigationHooks.pfnDeleteSearchForStringDialog = [] { delete SorVel::pGlobalSorVel_->pGuiSearchForString_; };
  gNavigationHooks.pfnContigWinClosing = guiMultiContigNavigator::contigWinClosing;

  contigWinNavigationHooks& h = gContigWinNavigationHooks;
  h.pfnSearchForOpenReadingFrames = [](ContigWin* p) {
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
  h.pfnGotoNextOrPreviousItem = [](guiMultiContigNavigator* p, bool bNext) { p->gotoNextOrPreviousItem(bNext); };
  h.pfnGetNewestNavigator = pGetNewestNavigator;
}
