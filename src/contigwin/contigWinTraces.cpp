// The aligned reads window's trace window: one read's traces in a new pane
// at the top of a pane-mode window (or its pane scrolled when it has one),
// the four best reads at a consensus position, and the traces of all reads
// at a position in a show-all-traces window.
#include <cctype>

#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinNavigationHooks.h"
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

bool bCovers(const LocatedFragment* pRead, int nConsPos) {
  return pRead->nGetAlignStart() <= nConsPos && nConsPos <= pRead->nGetAlignEnd();
}

}  // namespace

TedWin* ContigWin::pGetTedWinByLocatedFragment(const LocatedFragment* pLocFrag) const {
  return pTeditor_ ? pTeditor_->pGetTedWinByLocatedFragment(pLocFrag) : nullptr;
}

void ContigWin::readTracesOrShow(LocatedFragment* pLocFrag) {
  try {
    pLocFrag->readTraces(true);
  } catch (SysRequestFailed&) {
    throw;
  } catch (ExceptionBase& e) {
    showOverWindowAndRethrow(this, e);
  }
}

void ContigWin::makeTeditor(int nPanes, bool bShowAll) {
  try {
    pTeditor_ = new Teditor(this, nPanes, bShowAll);
  } catch (ExceptionBase& e) {
    showOverWindowAndRethrow(this, e);
  }
}

void ContigWin::makeRoomForPanes(int nPanes) {
  pTeditor_->deleteTedWinsIfTooMany(nPanes);
  pTeditor_->pGuiTeditor_->enlargeTeditor(nPanes);
  pTeditor_->pGuiTeditor_->repartitionTraceWindow(nPanes);
  pTeditor_->pGuiTeditor_->moveDownExistingTraces(nPanes);
}

void ContigWin::popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nConsPos) {
  if (bErrorMessageIfNoPhd()) return;
  readTracesOrShow(pLocFrag);
  if (pTeditor_ && pTeditor_->bShowAllTraces()) delete pTeditor_;  // clears pTeditor_
  if (pTeditor_)
    makeRoomForPanes(1);
  else
    makeTeditor(1, false);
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

void ContigWin::scrollExistingTracesOrPopupIfNecessary(LocatedFragment* pLocFrag, int nConsPos) {
  TedWin* pTedWin = pTeditor_ && !pTeditor_->bShowAllTraces() ? pGetTedWinByLocatedFragment(pLocFrag) : nullptr;
  if (!pTedWin) {
    popupTracesByConsensusPosition(pLocFrag, nConsPos);
    return;
  }
  pTeditor_->raiseTracesWindow();
  pTedWin->scrollToConsPosAndRefresh(nConsPos - 12);
}

void ContigWin::popupTracesByCursorPosition(int nColumn, int nReadLine) {
  const int nConsPos = nLeftEdgeConsensusPosition_ + nColumn;
  LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nReadLine);
  if (!bCovers(pRead, nConsPos)) return;
  moveCursorToFragChar(nColumn, nReadLine);
  scrollExistingTracesOrPopupIfNecessary(pRead, nConsPos);
}

void ContigWin::popup4BestTracesByCursorPosition(int nColumn) {
  const int nConsPos = nLeftEdgeConsensusPosition_ + nColumn;
  if (nConsPos < 1 || nConsPos > pContig_->length()) return;
  moveCursorToConsPos(nConsPos);
  popup4BestTracesByConsensusPosition(nConsPos);
}

void ContigWin::find4BestReads(int nConsPos, LocatedFragment*& pUncompAgree, LocatedFragment*& pUncompDisagree,
                               LocatedFragment*& pCompAgree, LocatedFragment*& pCompDisagree) {
  LocatedFragment* apBest[4] = {nullptr, nullptr, nullptr, nullptr};
  int anBestQuality[4] = {-1000, -1000, -1000, -1000};
  const int cConsensus = tolower(static_cast<unsigned char>(pContig_->ntGetCons(nConsPos).cGetBase()));
  for (int nLine = 0; pContigView_ && nLine < pContigView_->nGetNumberOfFragments(); ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (!bCovers(pRead, nConsPos) || pRead->bNoHighQualitySegment_) continue;
    if (nConsPos < pRead->nQualityClipStart_ || nConsPos > pRead->nQualityClipEnd_) continue;
    const Ntide base = pRead->ntGetFragFromConsPos(nConsPos);
    const bool bAgrees = tolower(static_cast<unsigned char>(base.cGetBase())) == cConsensus;
    // classes: uncomplemented agreeing and disagreeing, then complemented
    const int nClass = (pRead->bComplemented_ ? 2 : 0) + (bAgrees ? 0 : 1);
    if (base.ucGetQuality() > anBestQuality[nClass]) {
      anBestQuality[nClass] = base.ucGetQuality();
      apBest[nClass] = pRead;
    }
  }
  pUncompAgree = apBest[0];
  pUncompDisagree = apBest[1];
  pCompAgree = apBest[2];
  pCompDisagree = apBest[3];
}

void ContigWin::popup4BestTracesByConsensusPosition(int nConsPos) {
  if (bErrorMessageIfNoPhd()) return;
  LocatedFragment* apRead[4] = {nullptr, nullptr, nullptr, nullptr};
  find4BestReads(nConsPos, apRead[0], apRead[1], apRead[2], apRead[3]);
  int nReads = 0;
  for (LocatedFragment* pRead : apRead) {
    if (!pRead) continue;
    ++nReads;
    readTracesOrShow(pRead);
  }
  if (pTeditor_ && pTeditor_->bShowAllTraces()) delete pTeditor_;  // clears pTeditor_
  if (pTeditor_) {
    makeRoomForPanes(nReads);
    pTeditor_->raiseTracesWindow();
  } else {
    makeTeditor(nReads, false);
  }
  // From the top: uncomplemented agreeing, uncomplemented disagreeing,
  // complemented agreeing, complemented disagreeing; a pane that cannot be
  // made takes no row.
  TedWin* apTedWin[4] = {nullptr, nullptr, nullptr, nullptr};
  int nRow = nReads - 1;
  for (int n = 3; n >= 0; --n) {
    if (!apRead[n]) continue;
    try {
      apTedWin[n] = new TedWin(pTeditor_, nConsPos, apRead[n], nRow, false);
      --nRow;
    } catch (ExceptionBase&) {
    }
  }
  for (int n : {0, 2, 1, 3}) {
    if (!apRead[n]) continue;
    moveCursorToFragPos(nConsPos, apRead[n]);
    if (pTeditor_ && apTedWin[n]) pTeditor_->alignToThisTraceIfScrollingTogether(apTedWin[n]);
    break;
  }
  if (pTeditor_ && pTeditor_->dapTedWins_.length() == 0) delete pTeditor_;
}

void ContigWin::showAllTraces(int nColumn) { showAllTracesByConsensusPosition(nLeftEdgeConsensusPosition_ + nColumn); }

void ContigWin::showAllTracesByConsensusPosition(int nConsPos) {
  const bool bAnyTrace = pContigView_ && Teditor::bAnyTraceToShowAt(pContigView_, nConsPos);
  // the traces of another position go, whether or not this one has any
  if (pTeditor_ && !pTeditor_->bShowAllTraces()) delete pTeditor_;  // clears pTeditor_
  if (pTeditor_) pTeditor_->deleteAllTedWins();
  if (1 <= nConsPos && nConsPos <= pContig_->length()) moveCursorToConsPos(nConsPos);
  if (!bAnyTrace) {
    // Nothing to show (no chromatograms, or none good there): said once,
    // over this window, and no empty trace window is opened for it.
    popupErrorMessage2(pGuiContigWin_ ? pGuiContigWin_->widTopLevel_ : nullptr, "no traces at this position");
    return;
  }
  if (!pTeditor_) {
    makeTeditor(3, true);
    pTeditor_->pGuiTeditor_->createScrollingWindowForTraces();
  }
  pTeditor_->setContigView(new ContigView(*pContigView_));
  pTeditor_->showAllTraces(nConsPos);
}

void ContigWin::navigateToNextOrPreviousItem(bool bNext) {
  // The window's own navigator, else the newest one of the application.
  const contigWinNavigationHooks& h = gContigWinNavigationHooks;
  guiMultiContigNavigator* pNavigator = pGuiMultiContigNavigator_;
  if (!pNavigator && h.pfnGetNewestNavigator) pNavigator = h.pfnGetNewestNavigator();
  if (!pNavigator || !h.pfnGotoNextOrPreviousItem) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "There is no active navigator window for this contig");
    return;
  }
  h.pfnGotoNextOrPreviousItem(pNavigator, bNext);
}
