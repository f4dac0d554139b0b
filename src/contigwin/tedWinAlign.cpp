// A trace pane's scroll bar and magnification slider, and the alignment of
// a pane under the pane the others follow: the same consensus column at the
// same pixel column, with a magnification that makes a few bases about it
// as wide as in the master; a pane whose read lies outside what the master
// shows is blanked with its scroll bar at the far side.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "contig.h"
#include "contigWin.h"
#include "locatedFragment.h"
#include "teditor.h"
#include "teditorDisplay.h"
#include "tedWinDisplay.h"
#include "tedwin.h"
#include "vek_exception.h"

namespace {

// The file name reported by every failed assertion in this file.
const char szSource[] = "guitedwin2.cpp";

#define ALIGN_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

// Turns a padded consensus column into a 1-based read position by offsetting from the read's align
// start, then returns that base's trace point. For example, align start 100 and column 104 give
// read position 5.
int nPeakAt(const LocatedFragment* pRead, int nConsPos) {
  return pRead->nGetPointPos(nConsPos - pRead->nGetAlignStart() + 1);
}

bool bIntersect(int a1, int b1, int a2, int b2, int& nLeft, int& nRight) {
  nLeft = std::max(a1, a2);
  nRight = std::min(b1, b2);
  return nLeft <= nRight;
}

}  // namespace

// ---- scroll bar ----

void TedWinDisplay::guiTedWinResetSlider(int nValue, int nMinimum, int nMaximum, int nSliderSize) {
  // The values are always stored, but the widget is updated only when the pane shows a scroll bar.
  // The page step is one less than the slider size, so paging keeps one point of overlap.
  scrollBar_.nValue = nValue;
  scrollBar_.nMinimum = nMinimum;
  scrollBar_.nMaximum = nMaximum;
  scrollBar_.nSliderSize = nSliderSize;
  scrollBar_.nPageIncrement = nSliderSize - 1;
  if (bShowScrollBar_) applyScrollBar();
}

void TedWinDisplay::setScrollBarPosition(int nValue) {
  scrollBar_.nValue = nValue;
  if (bShowScrollBar_) applyScrollBar();
}

void TedWinDisplay::resizeSlider() {
  const int W = nGetTraceWindowPointsWide();
  scrollBar_.nSliderSize = W;
  scrollBar_.nPageIncrement = W - 1;
  if (bShowScrollBar_) applyScrollBar();
}

void TedWinDisplay::setScrollBarAtMax() {
  const int W = nGetTraceWindowPointsWide();
  scrollBar_.nSliderSize = W;
  scrollBar_.nPageIncrement = W - 1;
  // Puts the slider's right edge on the last trace point: value = T - W.
  scrollBar_.nValue = pTedWin_->nNumberOfTracePoints() - W;
  if (bShowScrollBar_) applyScrollBar();
}

void TedWinDisplay::setScrollBarPositionAndResizeSlider() {
  const int W = nGetTraceWindowPointsWide();
  scrollBar_.nSliderSize = W;
  scrollBar_.nPageIncrement = W - 1;
  scrollBar_.nValue = nLeftMostPoint_;
  if (bShowScrollBar_) applyScrollBar();
}

void TedWinDisplay::screenBlackAndScrollBarAtFarRight() {
  setScrollBarAtMax();
  // A leftmost point two window widths past the end keeps every trace point out of view.
  nLeftMostPoint_ = pTedWin_->nNumberOfTracePoints() + 2 * nGetTraceWindowPointsWide();
  pTedWin_->clearTedWin();
}

void TedWinDisplay::screenBlackAndScrollBarAtFarLeft() {
  setScrollBarPosition(0);
  // The mirror of the far-right case: two window widths before point 0.
  nLeftMostPoint_ = -2 * nGetTraceWindowPointsWide();
  pTedWin_->clearTedWin();
}

void TedWinDisplay::setHorizontalMagnificationSlider() {
  // Show-all mode has no slider. Otherwise this inverts the constructor's mapping, magnification =
  // value * 5 / 30, so 1.0 gives slider 6.
  if (pGuiTeditorGet()->bShowAllTraces_) return;
  nHorizontalSliderValue_ = static_cast<int>(30 * dHorizontalMagnification_ / 5);
  applyHorizontalSlider();
}

void TedWinDisplay::alignScrollingWindowConsensusToThisTrace() {
  bDrawsIntoHeader_ = true;
  bShowConsensus_ = true;
  drawIntoHeader();
}

// ---- alignment ----

void TedWinDisplay::getWindowInMasterAboutCursor(int& nConsPosToAlign, int& nConsPosLeft, int& nConsPosRight,
                                                 bool& bNone) {
  // The master's visible consensus range; when it shows none, bNone goes back to the caller
  // unchanged.
  TedWinDisplay* pMaster = pGetGuiTedWinScrollMaster();
  int mL = 0, mR = 0;
  pMaster->getSavedRangeOfConsensusPositionsOnScreen(mL, mR, bNone);
  if (bNone) return;
  const EditCursor& cursor = pTedWin_->pContigWinGet()->editCursor_;
  bool bCursorOnMaster = false;
  // The edit cursor is used only if it is set and inside the master's visible range; otherwise the
  // midpoint is used, so 200..260 gives 230.
  if (cursor.bIsSet()) {
    cursor.validate();
    bCursorOnMaster = mL <= cursor.nConsPos_ && cursor.nConsPos_ <= mR;
  }
  nConsPosToAlign = bCursorOnMaster ? cursor.nConsPos_ : (mL + mR) / 2;

  const Contig* pContig = pTeditorGet()->pGetContig();
  // Counts non-pad consensus bases from the align column toward nEdge and returns the column of
  // the fifth one, the start included when it is not a pad. If there are fewer than five, it
  // returns nEdge.
  auto walk = [&](int nStep, int nEdge) {
    int nCount = 0;
    for (int p = nConsPosToAlign; nStep > 0 ? p <= nEdge : p >= nEdge; p += nStep) {
      if (pContig->ntGetCons(p).cBase_ != '*' && ++nCount == 5) return p;
    }
    return nEdge;
  };
  nConsPosRight = walk(1, mR);
  nConsPosLeft = walk(-1, mL);
  ALIGN_ASSERT(nConsPosLeft <= nConsPosToAlign && nConsPosToAlign <= nConsPosRight,
               "nConsPosLeft <= nConsPosToAlign && nConsPosToAlign <= nConsPosRight");
}

void TedWinDisplay::alignTraceToMaster() {
  TedWinDisplay* pMaster = pGetGuiTedWinScrollMaster();
  const LocatedFragment* pLocFrag = pTedWin_->pLocFragGet();
  const LocatedFragment* pMasterRead = pMaster->pTedWin_->pLocFragGet();
  const int a = pLocFrag->nGetAlignStart();
  const int z = pLocFrag->nGetAlignEnd();
  int c = 0, cL = 0, cR = 0;
  bool bNone = false;
  getWindowInMasterAboutCursor(c, cL, cR, bNone);
  // When the master shows nothing, this pane copies its magnification and blanks to the left when
  // the master read starts left of this read, else to the right.
  if (bNone) {
    dHorizontalMagnification_ = pMaster->dHorizontalMagnification_;
    setHorizontalMagnificationSlider();
    if (pMasterRead->nGetAlignStart() < a)
      screenBlackAndScrollBarAtFarLeft();
    else
      screenBlackAndScrollBarAtFarRight();
    return;
  }

  const int T = pTedWin_->nNumberOfTracePoints();
  // The column lies within this read. The window is clipped to the read, and the trace-point span
  // of cL..cR is measured in both reads. For example, a master span of 40 points at magnification
  // 2 gives d = 80; a span of 50 here gives 1.6.
  if (a <= c && c <= z) {
    cL = std::max(cL, a);
    cR = std::min(cR, z);
    const int p1 = nPeakAt(pLocFrag, cL);
    const int p2 = nPeakAt(pLocFrag, cR);
    const int q1 = nPeakAt(pMasterRead, cL);
    const int q2 = nPeakAt(pMasterRead, cR);
    const int d = static_cast<int>((q2 - q1) * pMaster->dHorizontalMagnification_);
    if (d != 0 && p2 != p1)
      dHorizontalMagnification_ = static_cast<double>(d) / (p2 - p1);
    else
      dHorizontalMagnification_ = pMaster->dHorizontalMagnification_;
    // Peaks that run backwards give a negative width: such a pane follows
    // the master's magnification instead of drawing mirrored.
    if (dHorizontalMagnification_ <= 0) dHorizontalMagnification_ = pMaster->dHorizontalMagnification_;
    // Puts column c at the master's pixel column: leftmost point = p - x / magnification, rounded
    // half away from zero. For example, p 500, x 300 and magnification 1.5 give 300.
    const int x = pMaster->nPixelXFromConsPos(c);
    const int p = nPeakAt(pLocFrag, c);
    const double v = p - x / dHorizontalMagnification_;
    nLeftMostPoint_ = static_cast<int>(v > 0 ? v + 0.5 : v - 0.5);
    setHorizontalMagnificationSlider();
    pTedWin_->setBasePixelPositions();
    // When the view runs past the last point, the slider is pinned at its maximum; otherwise it
    // follows nLeftMostPoint_.
    if (nLeftMostPoint_ + nGetTraceWindowPointsWide() - 1 > T - 1)
      setScrollBarAtMax();
    else
      setScrollBarPositionAndResizeSlider();
  } else {
    // Column c is outside this read, so the master's magnification is used unchanged.
    dHorizontalMagnification_ = pMaster->dHorizontalMagnification_;
    setHorizontalMagnificationSlider();
    int mL = 0, mR = 0;
    bool bInPartOfMasterTraceWithoutBases = false;
    pMaster->getSavedRangeOfConsensusPositionsOnScreen(mL, mR, bInPartOfMasterTraceWithoutBases);
    ALIGN_ASSERT(!bInPartOfMasterTraceWithoutBases, "!bInPartOfMasterTraceWithoutBases");
    // If the read ends before the master's first shown column, the pane blanks to the right; if it
    // starts after the last one, it blanks to the left.
    if (z < mL) {
      screenBlackAndScrollBarAtFarRight();
      pTedWin_->drawBasesAndTraces(false);
      return;
    }
    if (mR < a) {
      screenBlackAndScrollBarAtFarLeft();
      pTedWin_->drawBasesAndTraces(false);
      return;
    }
    int nIntersectConsPosLeft = 0, nIntersectConsPosRight = 0;
    ALIGN_ASSERT(bIntersect(mL, mR, pLocFrag->nGetAlignStart(), pLocFrag->nGetAlignEnd(), nIntersectConsPosLeft,
                            nIntersectConsPosRight),
                 "bIntersect( nMasterReadConsPosLeft, nMasterReadConsPosRight, pLocFrag->nGetAlignStart(), "
                 "pLocFrag->nGetAlignEnd(), nIntersectConsPosLeft, nIntersectConsPosRight )");
    // Aligns on whichever end of the overlap lies nearer c; on a tie, the right end wins.
    c = std::abs(c - nIntersectConsPosLeft) < std::abs(c - nIntersectConsPosRight) ? nIntersectConsPosLeft
                                                                                     : nIntersectConsPosRight;
    const int x = pMaster->nPixelXFromConsPos(c);
    const int p = nPeakAt(pLocFrag, c);
    // This truncates toward zero, unlike the rounding in the branch above.
    nLeftMostPoint_ = static_cast<int>(p - x / dHorizontalMagnification_);
    pTedWin_->setBasePixelPositions();
    if (nLeftMostPoint_ > 0)
      setScrollBarAtMax();
    else
      setScrollBarPosition(0);
  }
  // Both aligned paths end with this redraw; the blanked paths return after their own.
  pTedWin_->drawBasesAndTraces(false);
}
