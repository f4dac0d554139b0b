// The stacking of a trace window's panes, their removal, the paging
// arithmetic of the show-all-traces list and the good-traces switch.
#include "teditorDisplay.h"

#include <algorithm>

#include "contigWinSettings.h"
#include "popupMessages.h"
#include "teditor.h"
#include "tedWinDisplay.h"
#include "tedwin.h"
#include "vek_exception.h"

// Splits the scroll range into nTotal equal slices of nMaximum / nTotal, one per pane. If slice
// nIndex already lies within the view [nValue, nValue + nSliderSize - 1], the value is kept. If
// the slice starts above the view, its bottom is put at the view's bottom. Otherwise its top is
// put at the view's top, capped at nMaximum - nSliderSize. Example: maximum 1000, 4 panes, slider
// 300, value 0, pane 2 gives slice 500..750 and a new value of min(500, 700) = 500.
int nScrollValueToShowPane(int nValue, int nSliderSize, int nMinimum, int nMaximum, int nIndex, int nTotal) {
  // With no panes there is no slice to divide by, so the bar stays where it is.
  if (nTotal < 1) return nValue;
  const int nPer = nMaximum / nTotal;
  const int nTop = nIndex * nPer;
  const int nBottom = (nIndex + 1) * nPer;
  if (nValue <= nTop && nBottom <= nValue + nSliderSize - 1) return nValue;
  if (nTop < nValue) return std::max(nBottom - nSliderSize + 1, nMinimum);
  return std::min(nTop, nMaximum - nSliderSize);
}

// The fraction base is kept at 1 or more, even for a window opened with no panes.
TeditorDisplay::TeditorDisplay(Teditor* pTeditor, int nPanes, bool bShowAllTraces)
    : pTeditor_(pTeditor), bShowAllTraces_(bShowAllTraces), nFractionBase_(std::max(nPanes, 1)) {}

int TeditorDisplay::nNumberOfGuiTedWins() const { return pTeditor_->dapTedWins_.length(); }

TedWinDisplay* TeditorDisplay::pGetGuiTedWin(int nIndex) const {
  return pTeditor_->dapTedWins_[static_cast<size_t>(nIndex)]->pGuiTedWin_;
}

// The new height counts the panes already shown plus the ones coming. Example: 2 shown and 1 new
// gives 3 * 200 + 25 = 625.
void TeditorDisplay::enlargeTeditor(int nNewPanes) {
  nWindowHeight_ = nStackedTraceWindowHeight(nNumberOfGuiTedWins() + nNewPanes);
  applyWindowHeight(nWindowHeight_);
}

void TeditorDisplay::repartitionTraceWindow(int nNewPanes) {
  nFractionBase_ = std::max(nNumberOfGuiTedWins() + nNewPanes, 1);
  applyFractionBase();
}

// Every pane is shifted down by nRows so that the newest pane can take the rows at the top.
void TeditorDisplay::moveDownExistingTraces(int nRows) {
  for (int i = 0; i < nNumberOfGuiTedWins(); ++i) {
    TedWinDisplay* p = pGetGuiTedWin(i);
    p->nBottomPosition_ += nRows;
    p->nTopPosition_ += nRows;
    applyPaneRows(p);
  }
}

// Pane i (oldest first) gets rows c - i - 1 to c - i, so the newest pane sits on top. With 3
// panes, pane 0 takes rows 2..3 and pane 2 takes rows 0..1. The fraction base and height are then
// set to fit exactly c panes.
void TeditorDisplay::fixArrangementOfGuiTedWins() {
  const int c = nNumberOfGuiTedWins();
  for (int i = 0; i < c; ++i) {
    TedWinDisplay* p = pGetGuiTedWin(i);
    p->nTopPosition_ = c - i - 1;
    p->nBottomPosition_ = c - i;
    applyPaneRows(p);
  }
  nFractionBase_ = std::max(c, 1);
  applyFractionBase();
  nWindowHeight_ = nStackedTraceWindowHeight(c);
  applyWindowHeight(nWindowHeight_);
}

void TeditorDisplay::removeGuiTedWin(TedWinDisplay* pGuiTedWin) {
  if (!pGuiTedWin) throwFailedAssertion("guiteditor.cpp", __LINE__, "pGuiTedWin");
  Teditor* pTeditor = pTeditor_;
  // The master is moved while the pane is still in the list. The second check below catches the
  // case where the master is still this pane after removal.
  if (pTeditor->bScrollTogether_ && pTeditor->pGuiTedWinScrollMaster_ == pGuiTedWin)
    pTeditor->changeToADifferentScrollMaster();
  TedWin* pTedWin = pGuiTedWin->pTedWin_;
  const int nIndex = pTeditor->dapTedWins_.indexByPointers(pTedWin);
  // A pane not found in the list is still unmanaged and deleted.
  if (nIndex >= 0) pTeditor->dapTedWins_.removeAt(static_cast<size_t>(nIndex));
  // Whoever the panes scroll with, the master is always one of the panes.
  if (pTeditor->pGuiTedWinScrollMaster_ == pGuiTedWin) pTeditor->changeToADifferentScrollMaster();
  pGuiTedWin->unmanageFrame();
  // Deleting the TedWin also deletes pGuiTedWin, so the display must not be touched after this
  // line.
  delete pTedWin;
}

void TeditorDisplay::removeGuiTedWinByUser(TedWinDisplay* pGuiTedWin) {
  // The Teditor pointer is kept in a local because deleting the Teditor destroys this display, so
  // no member may be read after that.
  Teditor* pTeditor = pTeditor_;
  removeGuiTedWin(pGuiTedWin);
  if (pTeditor->dapTedWins_.length() == 0) {
    delete pTeditor;  // deletes this window too
    return;
  }
  // Only pane mode restacks; the show-all-traces list keeps its layout.
  if (!bShowAllTraces_) fixArrangementOfGuiTedWins();
}

void TeditorDisplay::displayStatusMessage(const RWCString& soText) {
  soStatusMessage_ = soText;
  applyStatusMessage();
}

void TeditorDisplay::setShowAllTracesJustShowGoodTracesButton() {
  // The label names the choice the button switches to: while only good traces are shown, it reads
  // "Show All Traces".
  soShowAllSomeTracesLabel_ =
      pContigWinParameters()->bShowAllTracesJustShowGoodTraces_ ? "Show All Traces" : "Show Just Good Traces";
  applyShowAllSomeTracesLabel();
}

void TeditorDisplay::userPushedShowSomeAllTracesButton() {
  sorvelParameters* pCP = pContigWinParameters();
  // Only the shared parameter is flipped; panes already shown are not redrawn.
  pCP->bShowAllTracesJustShowGoodTraces_ = !pCP->bShowAllTracesJustShowGoodTraces_;
  setShowAllTracesJustShowGoodTracesButton();
  popupInfoMessage(widGetShell(), "Please dismiss traces and then bring them up again for this feature to take effect");
}
