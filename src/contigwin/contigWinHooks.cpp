/*
 * Connects the aligned reads windows to the application shell by storing function pointers in two
 * global hook tables, so that code holding only a ContigWin or Teditor pointer can reach their
 * members without calling them directly. The shell's table (gSorvelWindowHooks) creates, scrolls,
 * redraws, blinks and deletes windows. The edits' table (gEditWindowRefreshHooks) refreshes
 * windows and trace editors after an edit is done or undone. Each entry is a thin lambda that
 * forwards its arguments to one or two members. The tables hold these entries only once
 * installContigWinShellHooks has run.
 */
#include "contigWinHooks.h"

#include "contigWin.h"
#include "editAction.h"
#include "modelServices.h"
#include "selection.h"
#include "teditor.h"
#include "tedWinDisplay.h"
#include "tedwin.h"
#include "sorvelWindowHooks.h"

namespace {

// Creates the window on the heap and returns it; pfnDeleteContigWin is the matching release. The
// contig is set before initialization because initializeContigWinForNewContig receives only the
// padded consensus position and the flag.
ContigWin* pPutContigInAContigWin(Contig* pContig, int nPaddedConsPos) {
  ContigWin* pContigWin = new ContigWin();
  pContigWin->pContig_ = pContig;
  pContigWin->initializeContigWinForNewContig(nPaddedConsPos, true);
  return pContigWin;
}

}  // namespace

// Replaces whatever each of these entries held before, so a second call installs the same lambdas
// again.
void installContigWinShellHooks() {
  sorvelWindowHooks& hooks = gSorvelWindowHooks;
  hooks.pfnPutContigInAContigWin = pPutContigInAContigWin;
  hooks.pfnGetContigOfContigWin = [](ContigWin* p) { return p->pContig_; };
  hooks.pfnContigWinEditNotify = [](ContigWin* p, EditAction* pEditAction) { p->editNotify(pEditAction); };
  hooks.pfnScrollToConsensusPosInCenter = [](ContigWin* p, int n) { p->scrollToConsensusPosInCenter(n); };
  hooks.pfnScrollToConsensusPosInCenterAndSetCursorOnConsensus = [](ContigWin* p, int n) {
    p->scrollToConsensusPosInCenterAndSetCursorOnConsensus(n);
  };
  hooks.pfnMoveCursorToConsPos = [](ContigWin* p, int n) { p->moveCursorToConsPos(n); };
  hooks.pfnMoveCursorToFragPos = [](ContigWin* p, int n, LocatedFragment* pRead) { p->moveCursorToFragPos(n, pRead); };
  hooks.pfnRaiseWindow = [](ContigWin* p) { p->raiseWindow(); };
  hooks.pfnDrawBasesAndConsensus = [](ContigWin* p, bool bClear) { p->drawBasesAndConsensus(bClear); };
  hooks.pfnRefreshContigWinAndTeditor = [](ContigWin* p) { p->refreshContigWinAndTeditor(); };
  hooks.pfnGetNewContigView = [](ContigWin* p) { p->getNewContigView(); };
  // One blink tick redraws the cursor of the aligned reads window and then the cursors of its
  // trace editor.
  hooks.pfnBlinkCursors = [](ContigWin* p) {
    p->drawCursor(true);
    p->drawTeditorCursors(true);
  };
  hooks.pfnClearAllCursors = [](ContigWin* p) { p->clearAllCursors(); };
  hooks.pfnSetAceFileLabel = [](ContigWin* p, const RWCString& so) { p->setAceFileLabel(so); };
  hooks.pfnPopupTracesByConsensusPosition = [](ContigWin* p, LocatedFragment* pRead, int n) {
    p->popupTracesByConsensusPosition(pRead, n);
  };
  hooks.pfnShowAllTracesByConsensusPosition = [](ContigWin* p, int n) { p->showAllTracesByConsensusPosition(n); };
  // A window without a trace editor leaves every undo button as it is; otherwise each trace window
  // of its editor has its undo button deactivated.
  hooks.pfnDeactivateTraceUndoButtons = [](ContigWin* p) {
    if (!p->pTeditor_) return;
    for (int n = 0; n < p->pTeditor_->dapTedWins_.length(); ++n)
      p->pTeditor_->dapTedWins_[static_cast<size_t>(n)]->pGuiTedWin_->deactivateUndoButton();
  };
  hooks.pfnDeleteContigWin = [](ContigWin* p) { delete p; };
  hooks.pfnMakeSelection = []() { return new selection; };
  // The model services' entry takes the free function itself rather than a forwarding lambda.
  getModelServices().pfnTellQuelpNotToOverlapReadsDiscrepantAtThisLocation = tellQuelpNotToOverlapReadsDiscrepantAtThisLocation;

  // what the edits ask of the windows when they are done or undone
  editWindowRefreshHooks& edit = gEditWindowRefreshHooks;
  // These entries duplicate the drawing hook above but live in the edits' own table, which edits
  // use when they are done or undone.
  edit.pfnDrawBasesAndConsensus = [](ContigWin* p, bool bClear) { p->drawBasesAndConsensus(bClear); };
  edit.pfnResetSliderMax = [](ContigWin* p) { p->resetSliderMax(); };
  edit.pfnRefreshAfterCompContig = [](ContigWin* p) { p->refreshAfterCompContig(); };
  edit.pfnRefreshContigName = [](ContigWin* p) { p->refreshContigName(); };
  edit.pfnRefreshAllTedWins = [](Teditor* p, bool b) { p->refreshAllTedWins(b); };
  edit.pfnRefreshAllTedWinsAfterCompContig = [](Teditor* p) { p->refreshAllTedWinsAfterCompContig(); };
  edit.pfnGetContigOfTeditor = [](Teditor* p) { return p->pGetContig(); };
}
