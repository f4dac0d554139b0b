// The restructuring's windows join the editor: the Compare Contigs window,
// the lists of sequence matches and the calls of the layers below.

#include "guiRestructure.h"

#include <unistd.h>

#include <vector>

#include "assemblyViewHooks.h"
#include "compareContigsList.h"
#include "displayMatches.h"
#include "exitSorvel.h"
#include "guiApp.h"
#include "guiChoiceOfSeqMatches2.h"
#include "guiCompareContigs.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// -displayMatches: the list of potential joins once the assembly is open;
// a file that cannot be read ends the editor after its message.
void startUpWithDisplayMatches(const RWCString& soMatchesFile) {
  displayMatches* pMatches = new displayMatches(FileName(soMatchesFile));
  try {
    pMatches->doIt();
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) popupErrorMessageNoFormat(e.getMessage());
    if (!pMatches->pChoiceOfSeqMatches2_) delete pMatches;
    sleep(3);
    exitSorvel(1);
  }
}

// Close All Windows: each comparison goes now, or, while a callback of its
// window waits for an answer, once that callback has returned.
void closeAllCompareContigWindows() {
  RWTPtrOrderedVector<compareContigs>& aOpen = SorVel::pGlobalSorVel_->apCompareContigs_;
  std::vector<compareContigs*> aNow;
  for (int n = 0; n < aOpen.length(); ++n) aNow.push_back(aOpen[static_cast<size_t>(n)]);
  for (auto it = aNow.rbegin(); it != aNow.rend(); ++it) {
    compareContigs* p = *it;
    if (aOpen.indexByPointers(p) < 0) continue;
    auto* pWindow = static_cast<guiCompareContigs*>(p->pGuiCompareContigs_);
    if (pWindow && pWindow->widShell_)
      guiCloseWindow(pWindow->widShell_, [p] { delete p; });
    else
      delete p;
  }
}

}  // namespace

void installCompareContigsWindows() {
  installRestructureHooks();
  pfnMakeCompareContigsWindow = [](compareContigs* p) -> compareContigsWindowLayer* {
    return new guiCompareContigs(p);
  };
  pfnMakeChoiceOfSeqMatches2Window = [](displayMatches* p) -> displayMatchesWindowLayer* {
    guiChoiceOfSeqMatches2* pWindow =
        new guiChoiceOfSeqMatches2(p, GuiApp::pGlobalGuiApp_->widTopLevel_, &p->aMatches_);
    p->pChoiceOfSeqMatches2_ = pWindow;
    pWindow->createWindow();
    return pWindow;
  };
  gSorvelWindowHooks.pfnCompareContigs = ccompareContigs;
  gSorvelWindowHooks.pfnBlinkCompareContigsCursors = blinkAllCompareContigsCursors;
  gSorvelWindowHooks.pfnDeleteAllCompareContigsForContig = forgetContigInComparisons;
  gSorvelWindowHooks.pfnDeleteAllCompareContigs = closeAllCompareContigWindows;
  gSorvelWindowHooks.pfnIsContigWinOnAnyCompareContigs = bIsContigWinOnAnyCompareContigs;
  gSorvelWindowHooks.pfnForgetContigWinInCompareContigs = forgetContigWinInCompareContigs;
  gSorvelWindowHooks.pfnStartUpWithDisplayMatches = startUpWithDisplayMatches;
  getAssemblyViewHooks().pfnShowClickedSeqMatches = showClickedSeqMatches;
}
