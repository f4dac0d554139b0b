/*
 * Supplies the window side of an interactive assembly save through the assemblySaveHooks table: a
 * file chooser, a yes/no question, a "Please wait" box passed around as an untyped handle, and the
 * window updates after a save.
 */
#include "guiAssemblySaveHooks.h"

#include "assemblySaveHooks.h"
#include "guiApp.h"
#include "guiTopWindow.h"
#include "guiUtilities.h"
#include "sorvel.h"

namespace {

RWCString soChooseFile(const RWCString& soTitle, const RWCString& soMask, const RWCString& soProposal) {
  return GuiApp::popupFileSelector(soTitle.data(), soMask.data(), soProposal.data());
}

bool bAskYesNo(const RWCString& soQuestion) { return GuiApp::popupDecisionMessage("%s", soQuestion.data()); }

// Without a parent widget the top-level window is used; without either, a null handle is returned
// and no box is shown.
void* pPopupPleaseWait(void* pParentWidget) {
  Widget parent = static_cast<Widget>(pParentWidget);
  if (!parent && GuiApp::pGlobalGuiApp_) parent = GuiApp::pGlobalGuiApp_->widGetTopLevel();
  if (!parent) return nullptr;
  return new PleaseWait(parent);
}

// The handle must be one returned by pPopupPleaseWait, because it is deleted as a PleaseWait.
void removePleaseWait(void* pHandle) { delete static_cast<PleaseWait*>(pHandle); }

// After a save, every contig window and the top window show the new base name, and the undo stack
// is emptied, deleting its actions.
void afterInteractiveSave(const RWCString& soBaseName) {
  if (SorVel* pSorVel = SorVel::pGlobalSorVel_) {
    pSorVel->setAssemblyNameOnAllContigwins(soBaseName);
    pSorVel->disallowUndos();
  }
  if (GuiApp::pGlobalGuiApp_ && GuiApp::pGlobalGuiApp_->pGuiTopWindow_)
    GuiApp::pGlobalGuiApp_->pGuiTopWindow_->setAssemblyName(soBaseName);
}

}  // namespace

void installAssemblySaveHooks() {
  assemblySaveHooks& hooks = getAssemblySaveHooks();
  hooks.pfnChooseFile = soChooseFile;
  hooks.pfnAskYesNo = bAskYesNo;
  hooks.pfnPopupPleaseWait = pPopupPleaseWait;
  hooks.pfnRemovePleaseWait = removePleaseWait;
  hooks.pfnAfterInteractiveSave = afterInteractiveSave;
}
