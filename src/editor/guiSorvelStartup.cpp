// The application object's operations of the editor's start-up: choosing
// and opening the ace file, the journal offer, filling the main window and
// starting with a custom navigation file or a list of matches.
#include <unistd.h>

#include "sorvelWindowHooks.h"
#include "assembly.h"
#include "chooseContig.h"
#include "editHistoryHooks.h"
#include "guiAceFileChooser.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiRemoteControl.h"
#include "guiTopWindow.h"
#include "guiUtilities.h"
#include "navigationHooks.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

guiTopWindow* pTopWindow() {
  GuiApp* pGuiApp = GuiApp::pGetGuiApp();
  return pGuiApp ? pGuiApp->pGuiTopWindow_ : nullptr;
}

}  // namespace

void SorVel::askUserForFileToOpen() {
  filePopupAndGetAceFilename* pChooser = new filePopupAndGetAceFilename;
  const FileName filAceFile = pChooser->filWaitForUserToSelectAceFile();
  PleaseWait* pPleaseWait = new PleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
  openAssemblyFile(filAceFile.data());
  try {
    const RWCString soBaseName = filAceFile.soGetBasename();
    if (pTopWindow()) pTopWindow()->setAssemblyName(soBaseName);
    const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    if (!(pCP && pCP->bWarningShownWhileOpeningAssembly_)) GuiApp::pGetGuiApp()->findTopWindow();
    delete pPleaseWait;
    pPleaseWait = nullptr;
    setAssemblyNameOnAllContigwins(soBaseName);
    perhapsApplyEditHistoryFile(RWCString(filAceFile.data()));
    perhapsCreateSocketToControlSorvel();
    updateContigListOnMainSorvelWindow();
  } catch (ExceptionBase& e) {
    delete pPleaseWait;
    if (!e.bAlreadyShown_) GuiApp::popupErrorMessage("%s", e.szGetMessage());
  }
}

void SorVel::perhapsApplyEditHistoryFile(const RWCString& soAceFile) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->bReadOnly_) return;
  const bool bJournalExists = gEditHistoryHooks.pfnEditHistoryFileExists
                                  ? gEditHistoryHooks.pfnEditHistoryFileExists(soAceFile)
                                  : access((soAceFile + ".wrk").data(), R_OK) == 0;
  bool bApply = false;
  if (bJournalExists) {
    // A journal whose edits were saved into a newer version says so: no
    // crash, and applying them again is rarely wanted.
    const RWCString soSavedInto = gEditHistoryHooks.pfnSavedIntoNewerVersion
                                      ? gEditHistoryHooks.pfnSavedIntoNewerVersion(soAceFile)
                                      : RWCString();
    recordTestEvent(soSavedInto.isNull() ? "edit history offered" : "edit history offered: saved into " + soSavedInto);
    if (soSavedInto.isNull())
      bApply = bGuiGetAnswerYesNo(
          "There is an edit history file (a .wrk file).\nSorvel may have crashed during a previous "
          "\nsession using this same ace file:\n" +
          soAceFile +
          "\nDo you want to apply those edits?\n(If you do not apply the edits, you may lose them.)");
    else
      bApply = bGuiGetAnswerYesNo("There is an edit history file (a .wrk file) of\n" + soAceFile +
                                  "\nIts edits were saved into the newer version " + soSavedInto +
                                  ",\nso nothing was lost.\nDo you want to apply those edits to this older version "
                                  "again?");
  }
  if (!bApply) {
    // The first edit starts a new journal (the old one is kept under
    // another name then).
    pAssembly_->bAppendToEditHistoryFile_ = false;
    return;
  }
  if (!gEditHistoryHooks.pfnApplyEditHistory) {
    // This program cannot replay. The journal is kept as it is and later
    // edits are appended after its lines, so none of it is lost.
    popupFeatureNotAvailable("Replaying the edit history file");
    pAssembly_->bAppendToEditHistoryFile_ = true;
    return;
  }
  bool bAppend = false;
  {
    PleaseWait pleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
    bAppend = gEditHistoryHooks.pfnApplyEditHistory(soAceFile);
  }
  pAssembly_->bAppendToEditHistoryFile_ = bAppend;
  // "applied" only when every record was: a replay that stopped says so
  recordTestEvent(!bAppend ? "edit history not applied"
                  : gEditHistoryHooks.bLastReplayWasWhole ? "edit history applied"
                                                          : "edit history partly applied");
}

void SorVel::updateContigListOnMainSorvelWindow() {
  if (!pAssembly_) return;
  delete pChooseContig_;
  pChooseContig_ = nullptr;
  ChooseContig* pChooseContig = new ChooseContig(pAssembly_, "");
  pChooseContig->fillThyself(true);
  pChooseContig_ = pChooseContig;
  if (pTopWindow()) pTopWindow()->showListOfContigs(pChooseContig_);
}

void SorVel::startUpSorvelWithCustomNavigationFile(const FileName& filNavigation) {
  if (gNavigationHooks.pfnStartUpWithCustomNavigationFile)
    gNavigationHooks.pfnStartUpWithCustomNavigationFile(filNavigation);
  else
    popupFeatureNotAvailable("Custom navigation");
}

void SorVel::startUpSorvelWithDisplayMatches(const FileName& filMatches) {
  if (gSorvelWindowHooks.pfnStartUpWithDisplayMatches)
    gSorvelWindowHooks.pfnStartUpWithDisplayMatches(filMatches);
  else
    popupFeatureNotAvailable("The list of sequence matches");
}
