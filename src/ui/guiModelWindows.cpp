// The editor's windows and questions for the assembly-wide analyses of the
// model: report windows are text windows, navigators go to the navigator
// window when one is installed (and are shown as text until then), and the
// questions use the editor's dialogs.

#include "guiModelWindows.h"

#include <memory>

#include "gotoList.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "sorvelWindowHooks.h"

namespace {

void showReportWindow(const RWCString& soTitle, int nRows, const RWCString& soText) {
  TextBox* pBox = new TextBox(soTitle.data(), nRows, soText);
  pBox->makeVisible();
}

void* popupNavigator(gotoList* pList, const navigatorRequest& request) {
  if (gSorvelWindowHooks.pfnPopupNavigator) return gSorvelWindowHooks.pfnPopupNavigator(pList, request);
  const int nLines = pList ? pList->nGetNumGotoItems() + 4 : 4;
  showReportWindow(request.soTitle, nLines < 30 ? nLines : 30, soDescribeNavigator(pList, request));
  deleteGotoListAndItems(pList);
  return nullptr;
}

void setNavigatorClientData(void* pNavigator, void* pClientData) {
  if (gSorvelWindowHooks.pfnSetNavigatorClientData) gSorvelWindowHooks.pfnSetNavigatorClientData(pNavigator, pClientData);
}

void navigatorGotoNext(void* pNavigator) {
  if (gSorvelWindowHooks.pfnNavigatorGotoNext) gSorvelWindowHooks.pfnNavigatorGotoNext(pNavigator);
}

void goToItem(const gotoItem* pItem) {
  if (gSorvelWindowHooks.pfnGoToItemInAlignedReadsWindow) gSorvelWindowHooks.pfnGoToItemInAlignedReadsWindow(pItem);
}

RWCString popupFileSelector(const RWCString& soTitle, const RWCString& soMask, const RWCString& soProposed) {
  return GuiApp::popupFileSelector(soTitle.data(), soMask.data(), soProposed.data());
}

bool popupDecision(const RWCString& soQuestion) { return GuiApp::popupDecisionMessage("%s", soQuestion.data()); }

// A note of no window goes where the message boxes put it (see
// guiShowMessageBox); one of a navigator goes over the navigator's window.
void popupInfoOver(void* pNavigator, const RWCString& soText) {
  Widget parent = nullptr;
  if (pNavigator && gSorvelWindowHooks.pfnNavigatorShell)
    parent = gSorvelWindowHooks.pfnNavigatorShell(pNavigator);
  else if (pNavigator && GuiApp::pGlobalGuiApp_)
    parent = GuiApp::pGlobalGuiApp_->widGetTopLevel();
  popupInfoMessage(parent, "%s", soText.data());
}

void popupErrorOver(void*, const RWCString& soText) { popupErrorMessageNoFormat(soText); }

void showBusy(bool bBusy) {
  static std::unique_ptr<PleaseWait> pWait;
  static int nDepth = 0;
  if (bBusy) {
    if (nDepth++ == 0 && GuiApp::pGlobalGuiApp_) pWait.reset(new PleaseWait(GuiApp::pGlobalGuiApp_->widGetTopLevel()));
  } else if (nDepth > 0 && --nDepth == 0) {
    pWait.reset();
  }
}

}  // namespace

void installModelWindows() {
  modelWindowHooks& hooks = getModelWindowHooks();
  hooks.pfnPopupNavigator = popupNavigator;
  hooks.pfnSetNavigatorClientData = setNavigatorClientData;
  hooks.pfnNavigatorGotoNext = navigatorGotoNext;
  hooks.pfnPopupInfoMessageOver = popupInfoOver;
  hooks.pfnPopupErrorMessageOver = popupErrorOver;
  hooks.pfnShowReportWindow = showReportWindow;
  hooks.pfnPopupFileSelector = popupFileSelector;
  hooks.pfnPopupDecision = popupDecision;
  hooks.pfnGetAnswerText = soGuiGetAnswerText;
  hooks.pfnGetAnswerYesNo = bGuiGetAnswerYesNo;
  hooks.pfnGoToItemInAlignedReadsWindow = goToItem;
  hooks.pfnShowBusy = showBusy;
}
