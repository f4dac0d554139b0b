// The application object's operations that need the windows: quitting,
// choosing and opening the ace file, the journal offer, filling the main
// window, and the small report windows.
#include <unistd.h>

#include <cstdio>

#include "assembly.h"
#include "chooseContig.h"
#include "deleteFileIfItExists.h"
#include "editHistoryHooks.h"
#include "exitSorvel.h"
#include "guiAceFileChooser.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiQuit.h"
#include "guiRemoteControl.h"
#include "guiTextBox.h"
#include "guiTopWindow.h"
#include "guiUtilities.h"
#include "navigationHooks.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

// Looked up on each call, so callers get null whenever the application object or its top window
// does not exist, and they test before every use.
guiTopWindow* pTopWindow() {
  GuiApp* pGuiApp = GuiApp::pGetGuiApp();
  return pGuiApp ? pGuiApp->pGuiTopWindow_ : nullptr;
}

// The caller must pass a non-null assembly; quitSorvel only calls this after returning early when
// there is none.
bool bHasUnsavedChanges(Assembly* pAssembly) { return pAssembly->bChanged_; }

}  // namespace

// Three paths. With no assembly, the process ends at once. An unchanged or read-only assembly also
// ends at once, unless its read count is over the limit, in which case a yes/no question decides.
// Otherwise the four-way quit dialog decides, and only a save that succeeds, or the choice to keep
// or discard the journal, ends the process.
void SorVel::quitSorvel() {
  if (!pAssembly_) exitSorvel(0);
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bReadOnly = pCP && pCP->bReadOnly_;
  if (!bHasUnsavedChanges(pAssembly_) || bReadOnly) {
    // With no parameters the limit is 500000: an assembly of exactly 500000 reads quits without
    // asking, and one of 500001 reads asks first.
    const long lLimit = pCP ? pCP->nAskAgainIfWantToQuitSorvelIfThisManyReads_ : 500000;
    if (lCountReadsOfAssembly(pAssembly_) <= lLimit) exitSorvel(0);
    if (bGuiGetAnswerYesNo("Are you sure you want to quit? (y/n)")) exitSorvel(0);
    return;
  }
  guiQuit* pQuit = new guiQuit;
  // The answer starts as cancel, so if the dialog leaves it untouched, the editor stays open.
  etypeQuit eAnswer = eQuitCancel;
  pQuit->popupAndGetAnswer(eAnswer);
  XtDestroyWidget(pQuit->widShell_);
  delete pQuit;
  switch (eAnswer) {
    case eQuitCancel:
      return;
    case eQuitDiscardJournal:
      // The journal is the ace file's name with ".wrk" appended. It is deleted only on this
      // branch.
      deleteFileIfItExists(FileName(RWCString(pAssembly_->soAceFileName_) + ".wrk"));
      exitSorvel(0);
    case eQuitKeepJournal:
      exitSorvel(0);
    case eQuitSaveFirst: {
      // bNotSaved starts true, so the process ends only when saveAssembly has cleared it.
      bool bNotSaved = true;
      pAssembly_->saveAssembly(bNotSaved, nullptr);
      if (bNotSaved) return;  // cancelled or failed: the editor stays
      exitSorvel(0);
    }
  }
  // Every branch above either returns or ends the process, so only a value outside the four
  // answers arrives here.
  VEK_ASSERT(false);
}

void SorVel::askUserForFileToOpen() {
  // The chosen file is opened before the try block. A file that cannot be opened or loaded ends
  // the process inside openAssemblyFile.
  filePopupAndGetAceFilename* pChooser = new filePopupAndGetAceFilename;
  const FileName filAceFile = pChooser->filWaitForUserToSelectAceFile();
  PleaseWait* pPleaseWait = new PleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
  openAssemblyFile(filAceFile.data());
  try {
    const RWCString soBaseName = filAceFile.soGetBasename();
    if (pTopWindow()) pTopWindow()->setAssemblyName(soBaseName);
    const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    // The top window is brought forward only when no warning was shown while the assembly loaded.
    if (!(pCP && pCP->bWarningShownWhileOpeningAssembly_)) GuiApp::pGetGuiApp()->findTopWindow();
    delete pPleaseWait;
    // The wait box is gone before the journal question and the later steps. Nulling the pointer
    // makes the delete in the catch a no-op when one of those steps throws.
    pPleaseWait = nullptr;
    setAssemblyNameOnAllContigwins(soBaseName);
    perhapsApplyEditHistoryFile(RWCString(filAceFile.data()));
    perhapsCreateSocketToControlSorvel();
    updateContigListOnMainSorvelWindow();
    startAssemblyViewIfAsked();
  } catch (ExceptionBase& e) {
    delete pPleaseWait;
    // An exception that has already reported itself is not shown a second time.
    if (!e.bAlreadyShown_) GuiApp::popupErrorMessage("%s", e.szGetMessage());
  }
}

// Decides how the first later edit treats an existing journal. It starts a new one when no journal
// exists or the user declines. It appends when no replay hook exists. Otherwise the replay hook's
// result decides. In read-only mode the flag is left unchanged.
void SorVel::perhapsApplyEditHistoryFile(const RWCString& soAceFile) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->bReadOnly_) return;
  // Without a hook, a journal counts as present only when ace file + ".wrk" is readable.
  const bool bJournalExists = gEditHistoryHooks.pfnEditHistoryFileExists
                                  ? gEditHistoryHooks.pfnEditHistoryFileExists(soAceFile)
                                  : access((soAceFile + ".wrk").data(), R_OK) == 0;
  bool bApply = false;
  if (bJournalExists) {
    recordTestEvent("edit history offered");
    bApply = bGuiGetAnswerYesNo(
        "There is an edit history file (a .wrk file).\nSorvel may have crashed during a previous "
        "\nsession using this same ace file:\n" +
        soAceFile +
        "\nDo you want to apply those edits?\n(If you do not apply the edits, you may lose them.)");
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
    // The wait box lives only for the replay: the block ends it before the flag is set and the
    // event recorded.
    PleaseWait pleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
    bAppend = gEditHistoryHooks.pfnApplyEditHistory(soAceFile);
  }
  pAssembly_->bAppendToEditHistoryFile_ = bAppend;
  recordTestEvent(bAppend ? "edit history applied" : "edit history not applied");
}

void SorVel::updateContigListOnMainSorvelWindow() {
  if (!pAssembly_) return;
  // The old list is deleted and the member nulled before the new one is built, so a throw while
  // building never leaves the member pointing at freed memory.
  delete pChooseContig_;
  pChooseContig_ = nullptr;
  ChooseContig* pChooseContig = new ChooseContig(pAssembly_, "");
  pChooseContig->fillThyself(true);
  // The member is set only after fillThyself has finished.
  pChooseContig_ = pChooseContig;
  if (pTopWindow()) pTopWindow()->showListOfContigs(pChooseContig_);
}

void SorVel::startUpSorvelWithCustomNavigationFile(const FileName& filNavigation) {
  if (gNavigationHooks.pfnStartUpWithCustomNavigationFile)
    gNavigationHooks.pfnStartUpWithCustomNavigationFile(filNavigation);
  else
    popupFeatureNotAvailable("Custom navigation");
}

// The matches file is never read; this mode always reports that the feature is unavailable.
void SorVel::startUpSorvelWithDisplayMatches(const FileName& filMatches) {
  (void)filMatches;
  popupFeatureNotAvailable("The list of sequence matches");
}

void SorVel::searchForString() {
  if (gNavigationHooks.pfnSearchForString)
    gNavigationHooks.pfnSearchForString();
  else
    popupFeatureNotAvailable("Search for String");
}

void SorVel::showSorvelVersion() {
  TextBox* pBox = new TextBox("Sorvel Version", 30, szGetSorvelVersion());
  pBox->makeVisible();
}

void SorVel::showXResources() {
  RWCString soResources;
  GuiApp::getFallbackResources(soResources);
  TextBox* pBox = new TextBox("Fallback X Resources", 30, soResources);
  pBox->makeVisible();
}
