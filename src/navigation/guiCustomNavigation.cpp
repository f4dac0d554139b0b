/*
 * Reads a custom navigation file, chosen by the user or given at startup, and shows its regions in
 * one navigator registered with the application. Both paths fill a gotoList through
 * readCustomNavigationFile and pass it to showRegions. A failure is shown once through
 * showFailure.
 */
#include "guiCustomNavigation.h"

#include <chrono>
#include <memory>
#include <thread>

#include "customNavigation.h"
#include "exitSorvel.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiFileSelector.h"
#include "guiMultiContigNavigator.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "vek_exception.h"

extern FileName filCustomNavigation;

namespace {

// A navigator on the file's regions, registered with the application.
void showRegions(const RWCString& soTitle, gotoList* pList, bool bListAtConstruction) {
  // There is no parent widget and no contig window, so the window manager places the navigator and
  // it belongs to no aligned reads window.
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      soTitle, soTitle, "", 75, "", nullptr, nullptr, nullptr, bListAtConstruction ? pList : nullptr, nullptr, "",
      false);
  pNavigator->bOwnsListAndEntries_ = true;
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  // When the list went to the constructor, the navigator now owns it. Otherwise each entry is
  // moved over and shown at once.
  if (bListAtConstruction) return;
  for (int n = 0; n < pList->nGetNumGotoItems(); ++n)
    pNavigator->appendToMultiContigNavigator(pList->apGotoItem_[static_cast<size_t>(n)]);
  delete pList;  // the entries now belong to the navigator's own list
}

void showFailure(ExceptionBase& e) {
  // bAlreadyShown_ keeps a message the reader already put in a box from appearing twice.
  if (!e.bAlreadyShown_) popupErrorMessageNoFormat(e.getMessage());
  e.bAlreadyShown_ = true;
}

}  // namespace

void askUserForCustomNavigationFileAndPopupWindowAndParseFile() {
  // Cleared first, so a cancelled file chooser leaves the name null and the return below is taken.
  filCustomNavigation = "";
  filCustomNavigation = filePopupAndGetFilename("*.nav", "", "Select custom navigation file:").data();
  if (filCustomNavigation.isNull()) return;
  // unique_ptr frees the list on the failure path; on success, release() hands it to showRegions.
  std::unique_ptr<gotoList> pList(new gotoList);
  RWCString soTitle;
  try {
    // Scoped inside the try, so the wait indication is gone before any error box opens.
    PleaseWait pleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
    readCustomNavigationFile(filCustomNavigation, soTitle, pList.get());
  } catch (ExceptionBase& e) {
    // the reader has already taken its entries off the list and closed the file
    showFailure(e);
    return;
  }
  showRegions(soTitle, pList.release(), false);
}

void startUpSorvelWithCustomNavigationFile2(const FileName& filNavigation) {
  gotoList* pList = new gotoList;
  RWCString soTitle;
  try {
    readCustomNavigationFile(filNavigation, soTitle, pList);
  } catch (ExceptionBase& e) {
    showFailure(e);
    delete pList;
    // The message stays on the screen for 3 seconds before the end.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    XtAppContext app = GuiApp::pGetGuiApp()->appGetContext();
    // Pending events are handled every 20 ms for 3 seconds, so the error box is drawn and stays
    // responsive before the exit.
    const GuiNestedLoop loop;
    while (std::chrono::steady_clock::now() < tEnd) {
      while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exitSorvel(1);
  }
  // The list goes to the constructor, and the navigator then owns and frees it.
  showRegions(soTitle, pList, true);
}
