// The aligned reads window's trace window: one read's traces in a new pane
// at the top of a pane-mode window, and the traces of all reads at a
// position in a show-all-traces window.
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "teditor.h"
#include "teditorDisplay.h"
#include "tedwin.h"
#include "tracefile.h"
#include "vek_exception.h"

namespace {

// Shows a failure over the window once, and passes it on marked shown.
[[noreturn]] void showOverWindowAndRethrow(ContigWin* pContigWin, const ExceptionBase& e) {
  if (!e.bAlreadyShown_) popupErrorMessage2(pContigWin->pGuiContigWin_->widTopLevel_, "%s", e.szGetMessage());
  ExceptionBase shown(e);
  shown.bAlreadyShown_ = true;
  throw shown;
}

}  // namespace

TedWin* ContigWin::pGetTedWinByLocatedFragment(LocatedFragment* pLocFrag) {
  return pTeditor_ ? pTeditor_->pGetTedWinByLocatedFragment(pLocFrag) : nullptr;
}

void ContigWin::popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nConsPos) {
  if (bErrorMessageIfNoPhd()) return;
  try {
    pLocFrag->readTraces(true);
  } catch (SysRequestFailed&) {
    throw;
  } catch (ExceptionBase& e) {
    showOverWindowAndRethrow(this, e);
  }
  if (pTeditor_ && pTeditor_->bShowAllTraces()) delete pTeditor_;  // clears pTeditor_
  if (pTeditor_) {
    pTeditor_->deleteTedWinsIfTooMany(1);
    pTeditor_->pGuiTeditor_->enlargeTeditor(1);
    pTeditor_->pGuiTeditor_->repartitionTraceWindow(1);
    pTeditor_->pGuiTeditor_->moveDownExistingTraces(1);
  } else {
    try {
      pTeditor_ = new Teditor(this, 1, false);
    } catch (ExceptionBase& e) {
      showOverWindowAndRethrow(this, e);
    }
  }
  TedWin* pTedWin = nullptr;
  try {
    pTedWin = new TedWin(pTeditor_, nConsPos, pLocFrag, 0, false);
  } catch (ExceptionBase& e) {
    if (pTeditor_->dapTedWins_.length() == 0)
      delete pTeditor_;
    else
      pTeditor_->pGuiTeditor_->fixArrangementOfGuiTedWins();
    // Why no pane appeared is said once.
    if (!e.bAlreadyShown_) popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", e.szGetMessage());
    return;
  }
  pTeditor_->alignToThisTraceIfScrollingTogether(pTedWin);
  pTeditor_->raiseTracesWindow();
}

void ContigWin::showAllTracesByConsensusPosition(int nConsPos) {
  if (pTeditor_ && !pTeditor_->bShowAllTraces()) delete pTeditor_;  // clears pTeditor_
  if (pTeditor_) pTeditor_->deleteAllTedWins();
  if (1 <= nConsPos && nConsPos <= pContig_->length()) moveCursorToConsPos(nConsPos);
  if (!pTeditor_) {
    try {
      pTeditor_ = new Teditor(this, 3, true);
    } catch (ExceptionBase& e) {
      showOverWindowAndRethrow(this, e);
    }
    pTeditor_->pGuiTeditor_->createScrollingWindowForTraces();
  }
  pTeditor_->setContigView(new ContigView(*pContigView_));
  pTeditor_->showAllTraces(nConsPos);
}

void ContigWin::moveCursorToNextReadPos(LocatedFragment* pLocFrag) {
  drawTeditorCursors(false);
  drawCursor(false);
  if (editCursor_.pLocFrag_ == pLocFrag) editCursor_.advanceCursorAlongRead();
  if (pTeditor_) pTeditor_->reAlignTracesSinceCursorChanged(pLocFrag);
  drawCursor(true);
  drawTeditorCursors(true);
}

void ContigWin::navigateToNextOrPreviousItem(bool) {
  // No navigation list is open for a window of this build.
  popupErrorMessage2(pGuiContigWin_->widTopLevel_, "There is no active navigator window for this contig");
}
