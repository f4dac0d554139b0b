// The application object's operations that every window may ask for and
// that need the windows: quitting and the small report windows.
#include <unistd.h>

#include <cstdio>

#include "assembly.h"
#include "chooseContig.h"
#include "deleteFileIfItExists.h"
#include "exitSorvel.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiQuit.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "navigationHooks.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

bool bHasUnsavedChanges(Assembly* pAssembly) { return pAssembly->bChanged_; }

}  // namespace

// Without an assembly the program exits at once. With nothing unsaved, or in read-only mode, it
// exits without asking unless the reads exceed a limit, and then asks yes/no. Otherwise the quit
// dialog decides.
void SorVel::quitSorvel() {
  if (!pAssembly_) exitSorvel(0);
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bReadOnly = pCP && pCP->bReadOnly_;
  if (!bHasUnsavedChanges(pAssembly_) || bReadOnly) {
    // The limit is 500000 reads when no global parameters exist. A count equal to the limit still
    // quits without asking.
    const long lLimit = pCP ? pCP->nAskAgainIfWantToQuitSorvelIfThisManyReads_ : 500000;
    if (lCountReadsOfAssembly(pAssembly_) <= lLimit) exitSorvel(0);
    if (bGuiGetAnswerYesNoTitled("Quit", "Are you sure you want to quit? (y/n)")) exitSorvel(0);
    return;
  }
  guiQuit* pQuit = new guiQuit;
  // Starts as cancel, so an answer the dialog leaves unset keeps the editor running.
  etypeQuit eAnswer = eQuitCancel;
  pQuit->popupAndGetAnswer(eAnswer);
  XtDestroyWidget(pQuit->widShell_);
  delete pQuit;
  switch (eAnswer) {
    case eQuitCancel:
      return;
    case eQuitDiscardJournal:
      // Removes the journal named after the ace file plus ".wrk"; for "x.ace" that is "x.ace.wrk".
      deleteFileIfItExists(FileName(RWCString(pAssembly_->soAceFileName_) + ".wrk"));
      exitSorvel(0);
    case eQuitKeepJournal:
      exitSorvel(0);
    case eQuitSaveFirst: {
      // Starts true, so the program exits only once saveAssembly reports the save done.
      bool bNotSaved = true;
      pAssembly_->saveAssembly(bNotSaved, nullptr);
      if (bNotSaved) return;  // cancelled or failed: the editor stays
      exitSorvel(0);
    }
  }
  VEK_ASSERT(false);
}

void SorVel::searchForString() {
  // The search runs only through the hook when one is set.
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
