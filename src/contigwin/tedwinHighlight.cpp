// Highlighting a stretch of a read's bases in a trace pane with the middle
// mouse button, the automatic scrolling while the pointer is dragged past
// the pane's edge, and the drawing of the highlight.
#include <algorithm>

#include "locatedFragment.h"
#include "ntide.h"
#include "selection.h"
#include "sorvel.h"
#include "tedWinDisplay.h"
#include "tedwin.h"

namespace {

selection* pTheSelection() { return SorVel::pGlobalSorVel_->pSelection_; }

}  // namespace

void TedWin::startHighlight(int nConsPos) {
  pTheSelection()->startSelection(pLocatedFragment_, nullptr, nConsPos);
  drawFragmentBases();
}

void TedWin::continueHighlight(int nConsPos) {
  if (pTheSelection()->nExtendSelection(nConsPos) != 8) drawFragmentBases();
}

void TedWin::automaticScrollingTimer() {
  automaticallyScroll();
  if (!pGuiTedWin_->bAnyBasePixelPositions()) return;
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  continueHighlight(pGuiTedWin_->bScrollingLeft_ ? s : e);
}

void TedWin::drawHighlightedRegion() {
  const selection* pSelection = pTheSelection();
  if (!pSelection || !pSelection->bSelectionActive_ || pSelection->pLocatedFragment_ != pLocatedFragment_) return;
  if (!pGuiTedWin_->bAnyBasePixelPositions()) return;
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  const int nFirst = std::max(pSelection->nGetLowPos(), s);
  const int nLast = std::min(pSelection->nGetHighPos(), e);
  if (nFirst > nLast) return;
  pGuiTedWin_->guiHighlightBackground(nFirst, nLast);
  drawHighlightedBases(nFirst, nLast);
}

void TedWin::drawHighlightedBases(int nFirst, int nLast) {
  for (int p = nFirst; p <= nLast; ++p) {
    Ntide nt;
    GuiColorText* pColor = nullptr;
    getHighlightedBaseAndColor(p, nt, pColor);
    pGuiTedWin_->guiDrawBaseAtSavedPixelPosition(eFragmentBase, p, nt.cGetBaseUpperOrLower(), pColor);
  }
}
