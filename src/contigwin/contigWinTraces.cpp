// The traces of an aligned reads window: one read at a position, the four
// best reads at a consensus position, or all reads there, in the window's
// one trace window, which is reused, extended or replaced.
#include <cctype>
#include <memory>

#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "tracefile.h"
#include "traceWindowHooks.h"
#include "vek_exception.h"

traceWindowHooks& getTraceWindowHooks() {
  static traceWindowHooks hooks;
  return hooks;
}

namespace {

bool bTracesAvailable() {
  if (getTraceWindowHooks().pfnMakeTeditor) return true;
  popupFeatureNotAvailable("The traces window");
  return false;
}

bool bCovers(const LocatedFragment* pRead, int nConsPos) {
  return pRead->nGetAlignStart() <= nConsPos && nConsPos <= pRead->nGetAlignEnd();
}

}  // namespace

void ContigWin::readTracesOrShow(LocatedFragment* pLocFrag) {
  try {
    pLocFrag->readTraces(true);
  } catch (SysRequestFailed&) {
    throw;
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) {
      popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", e.szGetMessage());
      e.bAlreadyShown_ = true;
    }
    throw;
  }
}

void ContigWin::deleteTeditor() {
  if (!pTeditor_) return;
  Teditor* pTeditor = pTeditor_;
  if (getTraceWindowHooks().pfnDeleteTeditor) getTraceWindowHooks().pfnDeleteTeditor(pTeditor);
  pTeditor_ = nullptr;
}

void ContigWin::makeTeditor(int nPanes, bool bShowAll) {
  try {
    pTeditor_ = getTraceWindowHooks().pfnMakeTeditor(this, nPanes, bShowAll);
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) {
      popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", e.szGetMessage());
      e.bAlreadyShown_ = true;
    }
    throw;
  }
}

void ContigWin::makeRoomForPanes(int nPanes) {
  const traceWindowHooks& h = getTraceWindowHooks();
  if (h.pfnDeleteTedWinsIfTooMany) h.pfnDeleteTedWinsIfTooMany(pTeditor_, nPanes);
  if (h.pfnEnlargeTeditor) h.pfnEnlargeTeditor(pTeditor_, nPanes);
  if (h.pfnRepartitionTraceWindow) h.pfnRepartitionTraceWindow(pTeditor_, nPanes);
  if (h.pfnMoveDownExistingTraces) h.pfnMoveDownExistingTraces(pTeditor_, nPanes);
}

TedWin* ContigWin::pGetTedWinByLocatedFragment(const LocatedFragment* pLocFrag) const {
  const traceWindowHooks& h = getTraceWindowHooks();
  return pTeditor_ && h.pfnGetTedWinByLocatedFragment ? h.pfnGetTedWinByLocatedFragment(pTeditor_, pLocFrag)
                                                      : nullptr;
}

bool ContigWin::bIsThisTraceDisplayed(const LocatedFragment* pLocFrag) const {
  return pGetTedWinByLocatedFragment(pLocFrag) != nullptr;
}

void ContigWin::drawTeditorCursors(bool bShow) {
  const traceWindowHooks& h = getTraceWindowHooks();
  if (pTeditor_ && h.pfnDrawCursors) h.pfnDrawCursors(pTeditor_, bShow);
}

void ContigWin::popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nConsPos) {
  if (bErrorMessageIfNoPhd() || !bTracesAvailable()) return;
  readTracesOrShow(pLocFrag);
  const traceWindowHooks& h = getTraceWindowHooks();
  if (pTeditor_ && h.pfnIsShowAllTraces && h.pfnIsShowAllTraces(pTeditor_)) deleteTeditor();
  if (pTeditor_)
    makeRoomForPanes(1);
  else
    makeTeditor(1, false);
  TedWin* pTedWin = nullptr;
  try {
    pTedWin = h.pfnMakeTedWin ? h.pfnMakeTedWin(pTeditor_, nConsPos, pLocFrag, 0) : nullptr;
  } catch (ExceptionBase&) {
    // The pane said why; a trace window left without panes goes.
    if (pTeditor_ && h.pfnGetNumberOfTedWins && h.pfnGetNumberOfTedWins(pTeditor_) == 0) deleteTeditor();
    return;
  }
  if (h.pfnAlignToThisTraceIfScrollingTogether) h.pfnAlignToThisTraceIfScrollingTogether(pTeditor_, pTedWin);
  if (h.pfnRaiseTracesWindow) h.pfnRaiseTracesWindow(pTeditor_);
}

void ContigWin::scrollExistingTracesOrPopupIfNecessary(LocatedFragment* pLocFrag, int nConsPos) {
  const traceWindowHooks& h = getTraceWindowHooks();
  const bool bPaneMode = pTeditor_ && !(h.pfnIsShowAllTraces && h.pfnIsShowAllTraces(pTeditor_));
  if (TedWin* pTedWin = bPaneMode ? pGetTedWinByLocatedFragment(pLocFrag) : nullptr) {
    if (h.pfnRaiseTracesWindow) h.pfnRaiseTracesWindow(pTeditor_);
    if (h.pfnScrollToConsPosAndRefresh) h.pfnScrollToConsPosAndRefresh(pTedWin, nConsPos - 12);
    return;
  }
  popupTracesByConsensusPosition(pLocFrag, nConsPos);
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
  const char cConsensus = static_cast<char>(tolower(static_cast<unsigned char>(pContig_->ntGetCons(nConsPos).cGetBase())));
  for (int nLine = 0; pContigView_ && nLine < pContigView_->nGetNumberOfFragments(); ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (!bCovers(pRead, nConsPos) || pRead->bNoHighQualitySegment_) continue;
    if (nConsPos < pRead->nQualityClipStart_ || nConsPos > pRead->nQualityClipEnd_) continue;
    const Ntide base = pRead->ntGetFragFromConsPos(nConsPos);
    const bool bAgrees = tolower(static_cast<unsigned char>(base.cGetBase())) == cConsensus;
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
  if (bErrorMessageIfNoPhd() || !bTracesAvailable()) return;
  LocatedFragment* apRead[4] = {nullptr, nullptr, nullptr, nullptr};
  find4BestReads(nConsPos, apRead[0], apRead[1], apRead[2], apRead[3]);
  int nReads = 0;
  for (LocatedFragment* pRead : apRead) {
    if (!pRead) continue;
    ++nReads;
    readTracesOrShow(pRead);
  }
  const traceWindowHooks& h = getTraceWindowHooks();
  if (pTeditor_ && h.pfnIsShowAllTraces && h.pfnIsShowAllTraces(pTeditor_)) deleteTeditor();
  if (pTeditor_) {
    makeRoomForPanes(nReads);
    if (h.pfnRaiseTracesWindow) h.pfnRaiseTracesWindow(pTeditor_);
  } else {
    makeTeditor(nReads, false);
  }
  // From the top: uncomplemented agreeing, uncomplemented disagreeing,
  // complemented agreeing, complemented disagreeing; a pane that cannot be
  // made takes no row.
  TedWin* apTedWin[4] = {nullptr, nullptr, nullptr, nullptr};
  int nRow = nReads - 1;
  for (int n = 3; n >= 0; --n) {
    if (!apRead[n] || !h.pfnMakeTedWin) continue;
    try {
      apTedWin[n] = h.pfnMakeTedWin(pTeditor_, nConsPos, apRead[n], nRow);
      --nRow;
    } catch (ExceptionBase&) {
    }
  }
  for (int n : {0, 2, 1, 3}) {
    if (!apRead[n]) continue;
    moveCursorToFragPos(nConsPos, apRead[n]);
    if (apTedWin[n] && h.pfnAlignToThisTraceIfScrollingTogether)
      h.pfnAlignToThisTraceIfScrollingTogether(pTeditor_, apTedWin[n]);
    break;
  }
  if (pTeditor_ && h.pfnGetNumberOfTedWins && h.pfnGetNumberOfTedWins(pTeditor_) == 0) deleteTeditor();
}

void ContigWin::showAllTraces(int nColumn) { showAllTracesByConsensusPosition(nLeftEdgeConsensusPosition_ + nColumn); }

void ContigWin::showAllTracesByConsensusPosition(int nConsPos) {
  if (!bTracesAvailable()) return;
  const traceWindowHooks& h = getTraceWindowHooks();
  if (pTeditor_) {
    if (h.pfnIsShowAllTraces && h.pfnIsShowAllTraces(pTeditor_)) {
      if (h.pfnDeleteAllTedWins) h.pfnDeleteAllTedWins(pTeditor_);
    } else {
      deleteTeditor();
    }
  }
  if (1 <= nConsPos && nConsPos <= pContig_->length()) moveCursorToConsPos(nConsPos);
  if (!pTeditor_) {
    makeTeditor(3, true);
    if (h.pfnCreateScrollingWindowForTraces) h.pfnCreateScrollingWindowForTraces(pTeditor_);
  }
  if (h.pfnSetShowAllTracesView && pContigView_) h.pfnSetShowAllTracesView(pTeditor_, new ContigView(*pContigView_));
  if (h.pfnShowAllTraces) h.pfnShowAllTraces(pTeditor_, nConsPos);
}
