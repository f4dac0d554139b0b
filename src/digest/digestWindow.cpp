// The virtual gel of a "Display Digests" window, its fragment list and text
// report, without widgets.

#include "digestWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "assembly.h"
#include "assemblyView.h"
#include "contig.h"
#include "digestProblemNavigator.h"
#include "gelScale.h"
#include "modelParameters.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// Sizes are clamped to INT_MAX so that long long results, such as the scale's P * M, can go to the
// int-based position function.
float fPos(long long nSize) {
  return fGetPositionOnGelFromRestrictionFragmentSize((int)std::min<long long>(nSize, INT_MAX));
}

// This builds the "(File ..., line ...)" suffix that the zoom error carries.
RWCString soLineOf(const char* szSource, int nLine) {
  return RWCString("\n(File '") + szSource + "', line " + RWCString((long)nLine) + ")";
}

}  // namespace

// ---- bands ----

visibleLineForRestrictionFragments::eColor visibleLineForRestrictionFragments::eGetColor() const {
  // A single problem fragment colours the whole band. Otherwise a band holding several fragments
  // is marked as overlapping, and a band holding one is IN_CONTIG.
  for (const restrictionFragment* p : aFragments_)
    if (p->bIsProblemFragment()) return PAIR_TOO_FAR_APART;
  return aFragments_.size() > 1 ? ON_TOP_OF_EACH_OTHER : IN_CONTIG;
}

bool visibleLineForRestrictionFragments::bAllFragmentsAreVector() const {
  // This is true only when every fragment has both ends in the vector; an empty band also gives
  // true.
  for (const restrictionFragment* p : aFragments_)
    if (p->fragLeft_ != restrictionFragment::CUT_SITE_IN_VECTOR || p->fragRight_ != restrictionFragment::CUT_SITE_IN_VECTOR)
      return false;
  return true;
}

bool visibleLineForRestrictionFragments::bSomeFragmentIsGapSpanning() const {
  // A fragment spans a gap when both its cut sites are in the insert but lie in different contigs.
  for (const restrictionFragment* p : aFragments_)
    if (p->fragLeft_ == restrictionFragment::CUT_SITE_IN_INSERT &&
        p->fragRight_ == restrictionFragment::CUT_SITE_IN_INSERT && p->pContigLeft_ != p->pContigRight_)
      return true;
  return false;
}

// ---- the window ----

digestWindow::digestWindow() = default;

digestWindow::~digestWindow() {
  // navigators that outlive the window forget it
  for (digestProblemNavigator* p : apNavigators_) p->windowGone();
  // The window also leaves the global list that doSearch() put it in.
  if (SorVel* pSorVel = SorVel::pGlobalSorVel_) {
    const int n = pSorVel->apGuiDisplayDigest_.indexByPointers(this);
    if (n >= 0) pSorVel->apGuiDisplayDigest_.removeAt(n);
    // the view draws and points at this window's fragments no more
    if (pSorVel->pAssemblyView_) pSorVel->pAssemblyView_->digestFragmentsChanged();
  }
}

void digestWindow::createWindow(const RWTValOrderedVector<RWCString>& aEnzymeNames,
                                const RWTValOrderedVector<RWCString>& aEnzymeBases, bool bDigestPartOfClone,
                                const RWCString& soContigMap, int nLeftmostContigStartPos,
                                int nRightmostContigEndPos) {
  setChoices(aEnzymeNames, aEnzymeBases, bDigestPartOfClone, soContigMap, nLeftmostContigStartPos,
             nRightmostContigEndPos);
  setMinGelPosition();
}

void digestWindow::doSearch() {
  searchAllEnzymes(Assembly::pGetCurrentAssembly());
  // The window joins the global list only after its search, and the destructor takes it out again.
  if (SorVel* pSorVel = SorVel::pGlobalSorVel_) pSorVel->apGuiDisplayDigest_.append(this);
  // The first digest is shown at the start.
  if (aDigest_.length() > 0) changeCurrentlyDisplayedDigest(aDigest_[0]);
}

void digestWindow::forgetMarks() {
  // The marks are raw pointers into the current digest's fragments. They must be cleared whenever
  // those fragments are replaced.
  pTempActualFragment_ = pTempPredictedFragment_ = nullptr;
  pPermActualFragment_ = pPermPredictedFragment_ = nullptr;
}

void digestWindow::showCurrentDigest() {
  forgetMarks();
  setEnzymeBasesText(pCurrentDigest_ ? pCurrentDigest_->soEnzymeBases_ : RWCString());
  // The zoom is computed before the scroll bar is set up, because the scroll bar's sizes are
  // divided by fPixelsPerGelPosition_. The view then starts at the lowest gel position shown.
  calculateInitialZoomFactor();
  setScrollBar();
  nGelPositionAtTopOfGelWindow_ = nMinGelPosition_;
  setScrollBarValue(nGelPositionAtTopOfGelWindow_);
  updateTextDisplay();
  displayGelWindow();
  tellAssemblyView();
  if (pCurrentDigest_) recordTestEvent("digest shows " + pCurrentDigest_->soEnzymeName_);
}

void digestWindow::showComplementedVector() {
  // the joined fragments were made anew: no mark may point at the old ones
  forgetMarks();
  setComplVectorLabel(bComplementVector_ ? "uncompl vec" : "compl vector");
  updateTextDisplay();
  displayGelWindow();
  // nor may the assembly view's highlighted fragments
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (pSorVel && pSorVel->pAssemblyView_) pSorVel->pAssemblyView_->digestFragmentsChanged();
}

// ---- positions ----

void digestWindow::setMinGelPosition() {
  // The topmost gel position comes from the size limit in the model parameters.
  nMinGelPosition_ = (int)fPos(pModelParameters()->nRestrictionDigestDoNoShowAreaOfFragmentsOverThisSize_);
}

int digestWindow::nGetMaxGelPosition() {
  const int nMax = pCurrentDigest_ ? pCurrentDigest_->nMaxGelPosition_ : 0;
  // This adds 20 pixels of room past the last band, converted to gel positions. At 2 pixels per
  // position that is 10 positions.
  return (int)(nMax + 20 / fPixelsPerGelPosition_);
}

int digestWindow::nGetGelPositionAtBottomOfGelWindow() {
  // The window's height is converted to gel positions. With a height of 400 pixels and a zoom of
  // 2, the bottom is top + 200.
  return nGelPositionAtTopOfGelWindow_ + (int)(nGetGelWindowPixelHeight() / fPixelsPerGelPosition_);
}

int digestWindow::nGetPixelYFromGelPosition(float fPosition) {
  return (int)((fPosition - nGelPositionAtTopOfGelWindow_) * fPixelsPerGelPosition_);
}

int digestWindow::nGetPixelYFromRestrictionFragmentSize(int nSize) { return nGetPixelYFromGelPosition(fPos(nSize)); }

bool digestWindow::bCouldGetFragmentSizeFromPixelY(int nPixelY, int& nSize) {
  // This is the inverse of nGetPixelYFromGelPosition: pixel 100 at zoom 2 with top 300 gives
  // position 350.
  const float fPosition = nPixelY / fPixelsPerGelPosition_ + (float)nGelPositionAtTopOfGelWindow_;
  return bCouldGetFragmentSizeFromGelPosition(fPosition, nSize);
}

// ---- drawing ----

void digestWindow::line(visibleLineForRestrictionFragments::eColor color, int x1, int y1, int x2, int y2) {
  gelDrawing d;
  d.kind = gelDrawing::LINE;
  d.color = color;
  d.aCoords = {x1, y1, x2, y2};
  draw(d);
}

void digestWindow::text(visibleLineForRestrictionFragments::eColor color, int x, int y, const RWCString& so) {
  gelDrawing d;
  d.kind = gelDrawing::STRING;
  d.color = color;
  d.aCoords = {x, y};
  d.soText = so;
  draw(d);
}

void digestWindow::clearGelWindow() {
  gelDrawing d;
  d.kind = gelDrawing::CLEAR_ALL;
  draw(d);
}

void digestWindow::buildBands(const RWTPtrOrderedVector<restrictionFragment>& aFragments,
                              std::vector<visibleLineForRestrictionFragments>& aBands) {
  // The fragments must be ordered by increasing gel position, because the loop skips those above
  // the window and stops at the first one below it. Fragments that fall on the same pixel row
  // share one band. The empty check makes the first fragment start a band whatever nPreviousY
  // holds.
  aBands.clear();
  const float fBottom = (float)nGetGelPositionAtBottomOfGelWindow();
  int nPreviousY = -666;
  for (int n = 0; n < aFragments.length(); ++n) {
    restrictionFragment* p = aFragments[n];
    if (p->fPositionOnGel_ < (float)nGelPositionAtTopOfGelWindow_) continue;
    if (p->fPositionOnGel_ > fBottom) break;
    const int y = nGetPixelYFromGelPosition(p->fPositionOnGel_);
    if (y != nPreviousY || aBands.empty()) {
      visibleLineForRestrictionFragments band;
      band.nPixelYTop_ = band.nPixelY_ = band.nPixelYBottom_ = y;
      band.aFragments_.push_back(p);
      aBands.push_back(band);
      nPreviousY = y;
    } else {
      aBands.back().aFragments_.push_back(p);
    }
  }
}

// Each band's clickable range grows by up to 16 pixels on each side, but neighbours split the
// space at their midpoint, so ranges never overlap. For bands at y 100 and 110 the midpoint is
// 105: the first ends at 105 and the second starts at 106.
void digestWindow::expandVisibleLines(std::vector<visibleLineForRestrictionFragments>& aBands) {
  for (size_t i = 1; i < aBands.size(); ++i) {
    visibleLineForRestrictionFragments& p = aBands[i - 1];
    visibleLineForRestrictionFragments& b = aBands[i];
    const int m = (b.nPixelYTop_ + p.nPixelYBottom_) / 2;
    p.nPixelYBottom_ = std::min(p.nPixelYBottom_ + 16, m);
    b.nPixelYTop_ = std::max(b.nPixelYTop_ - 16, m + 1);
  }
  if (!aBands.empty()) {
    aBands.front().nPixelYTop_ -= 16;
    aBands.back().nPixelYBottom_ += 16;
  }
}

void digestWindow::displayGelWindow() {
  if (!pCurrentDigest_) return;
  const int w = nCharWidth_;
  const int A = nAscent_;
  using band = visibleLineForRestrictionFragments;
  // The bands are rebuilt on every redraw because they depend on the scroll position and the zoom.
  // The scale and the marks are drawn after the bands so they lie on top, and the permanent marks
  // are drawn after the temporary ones.
  clearGelWindow();
  text(band::SCALE, 6 * w + 75, A + 5, "Real");
  text(band::SCALE, 10 * w + 77, A + 5, "In-silico");

  buildBands(pCurrentDigest_->aPredictedResFragsBySize_, aVisibleLinesForPredictedFragments_);
  buildBands(pCurrentDigest_->aActualRestrictionFragments_, aVisibleLinesForActualFragments_);
  expandVisibleLines(aVisibleLinesForPredictedFragments_);
  expandVisibleLines(aVisibleLinesForActualFragments_);

  for (const band& b : aVisibleLinesForPredictedFragments_) {
    const band::eColor color = b.eGetColor();
    const int y = b.nPixelY_;
    line(color, 10 * w + 77, y, 10 * w + 127, y);
    // A band made only of vector fragments gets a small V drawn over its line.
    if (b.bAllFragmentsAreVector()) {
      gelDrawing d;
      d.kind = gelDrawing::LINES;
      d.color = color;
      d.aCoords = {10 * w + 99, y - 4, 10 * w + 102, y, 10 * w + 105, y - 4};
      draw(d);
    }
    // A band with a gap-spanning fragment gets a "g".
    if (b.bSomeFragmentIsGapSpanning()) text(color, 10 * w + 93, y, "g");
  }
  // The real bands take x from 10w+25 to 10w+75 and the in-silico bands from 10w+77 to 10w+127.
  // userClicked splits the two columns at 10w+75.
  for (const band& b : aVisibleLinesForActualFragments_) line(b.eGetColor(), 10 * w + 25, b.nPixelY_, 10 * w + 75, b.nPixelY_);

  drawScale();
  drawTempVisibleLines();
  drawPermVisibleLines();
  recordTestEvent("digest gel " + pCurrentDigest_->soEnzymeName_ + " predicted bands " +
                  RWCString((long)aVisibleLinesForPredictedFragments_.size()) + " actual bands " +
                  RWCString((long)aVisibleLinesForActualFragments_.size()) + " top " +
                  RWCString((long)nGelPositionAtTopOfGelWindow_));
}

void digestWindow::drawScaleTickForFragmentSize(int nSize) {
  const int w = nCharWidth_;
  const int nRow = (int)(((int)fPos(nSize) - nGelPositionAtTopOfGelWindow_) * fPixelsPerGelPosition_);
  using band = visibleLineForRestrictionFragments;
  line(band::SCALE, 20 * w + 151, nRow, 20 * w + 157, nRow);
  text(band::SCALE, 20 * w + 158, nRow + nAscent_ / 2, soFormat("%d", nSize));
}

// d is the size span of one text height at the bottom of the window. P is the smallest power of
// ten that is at least d, or 1 when d is at most 1. M is the bottom size divided by P and rounded
// up. For sizes 1234 and 1250, d = 16, P = 100 and M = 13, so the first tick is at 1300.
bool digestWindow::bCouldGetBottomScaleTickFragmentSize(int& nPower, int& nMultiple, int& nPixelY) {
  const int h = nGetGelWindowPixelHeight();
  int nSizeBottom = 0;
  int nSizeAbove = 0;
  if (!bCouldGetFragmentSizeFromGelPosition((float)nGetGelPositionAtBottomOfGelWindow(), nSizeBottom)) return false;
  if (!bCouldGetFragmentSizeFromPixelY(h - nAscent_, nSizeAbove)) return false;
  const long long d = (long long)nSizeAbove - nSizeBottom;
  long long P = 1;
  if (d > 1)
    while (P < d) P *= 10;
  const long long M = (nSizeBottom + P - 1) / P;
  nPower = (int)P;
  nMultiple = (int)M;
  nPixelY = nGetPixelYFromGelPosition(fPos(P * M));
  return true;
}

void digestWindow::drawScale() {
  const int w = nCharWidth_;
  const int h = nGetGelWindowPixelHeight();
  line(visibleLineForRestrictionFragments::SCALE, 20 * w + 151, 0, 20 * w + 151, h);
  int nBottomSize = 0;
  if (!bCouldGetFragmentSizeFromGelPosition((float)nGetGelPositionAtBottomOfGelWindow(), nBottomSize)) return;
  int nPower = 0, nMultiple = 0, Y = 0;
  // If Y is negative, the bottom tick already lies above the window and no ticks are drawn.
  if (!bCouldGetBottomScaleTickFragmentSize(nPower, nMultiple, Y) || Y < 0) return;
  long long P = nPower;
  long long M = nMultiple;
  drawScaleTickForFragmentSize((int)std::min<long long>(P * M, INT_MAX));
  for (int nTicks = 0; nTicks < 10000; ++nTicks) {
    // The next tick tried is the next multiple of P. It is drawn only if it lies at least one text
    // height from the last tick drawn.
    const long long S = (M + 1) * P;
    int y = nGetPixelYFromGelPosition(fPos(S));
    if (y < 0) return;
    if (std::abs(Y - y) >= nAscent_) {
      Y = y;
      M = M + 1;
      drawScaleTickForFragmentSize((int)std::min<long long>(P * M, INT_MAX));
      continue;
    }
    // When the candidate is too close, P grows tenfold and the candidate is rounded up to a
    // multiple of the new P. For example, 1400 with P = 100 becomes 2000 with P = 1000, and this
    // repeats until the spacing is enough. Ticks stop above the window, past P = 99999999, or
    // after 10000 ticks.
    bool bDrawn = false;
    while (!bDrawn) {
      if (P > 99999999) return;
      P = 10 * P;
      M = (S + P - 1) / P;
      y = nGetPixelYFromGelPosition(fPos(P * M));
      if (y < 0) return;
      if (std::abs(Y - y) >= nAscent_) {
        Y = y;
        drawScaleTickForFragmentSize((int)std::min<long long>(P * M, INT_MAX));
        bDrawn = true;
      }
    }
  }
}

// ---- zoom and scrolling ----

void digestWindow::calculateInitialZoomFactor() {
  if (!pCurrentDigest_) return;
  const int n = pCurrentDigest_->aActualRestrictionFragments_.length();
  // k is 90 percent of the count, rounded down. The k-th real fragment is placed one text height
  // above the bottom of the window. With 10 fragments, k = 9 is the last one; with none, k = 0 is
  // not less than n and the zoom is left as it is.
  const int k = (int)(0.9 * n);
  if (k >= n) return;
  const float fDivisor = fPos(pCurrentDigest_->aActualRestrictionFragments_[k]->nSize_) - (float)nMinGelPosition_;
  const float fZoom = (nGetGelWindowPixelHeight() - nAscent_) / fDivisor;
  // a fragment at or above the lowest position shown (within one gel
  // position of it) gives no usable zoom: infinite, negative or absurdly large
  if (fDivisor >= 1.0f && std::isfinite(fZoom) && fZoom > 0) fPixelsPerGelPosition_ = fZoom;
}

void digestWindow::userPushedZoomInOrOut(eZoom eWhich) {
  const double dFactor = pModelParameters()->dRestrictionDigestZoomFactor_;
  const int h = nGetGelWindowPixelHeight();
  if (eWhich == ZOOM_IN) {
    // Zooming in keeps the middle gel position at the middle of the window. With top 100, bottom
    // 300, height 400 and a zoom going from 2 to 4, the middle is 200 and the new top is 200 -
    // 200/4 = 150.
    const int nMiddle = (nGetGelPositionAtBottomOfGelWindow() + nGelPositionAtTopOfGelWindow_) / 2;
    if (dFactor > 0) fPixelsPerGelPosition_ = (float)(fPixelsPerGelPosition_ * dFactor);
    nGelPositionAtTopOfGelWindow_ = (int)(nMiddle - (h / 2) / fPixelsPerGelPosition_);
    // A negative top makes the call throw InputDataError instead of scrolling.
    if (nGelPositionAtTopOfGelWindow_ < 0)
      throw InputDataError("nGelPositionAtTopOfGelWindow_ = " + RWCString((long)nGelPositionAtTopOfGelWindow_) +
                           " nGelPositionInMiddle = " + RWCString((long)nMiddle) +
                           soLineOf("guiDisplayDigest", __LINE__));
    setScrollBarValue(nGelPositionAtTopOfGelWindow_);
  } else if (eWhich == ZOOM_OUT) {
    // Zooming out keeps the top. A factor that is not positive leaves the zoom unchanged, here and
    // when zooming in.
    if (dFactor > 0) fPixelsPerGelPosition_ = (float)(fPixelsPerGelPosition_ / dFactor);
  } else if (eWhich == ZOOM_ORIG) {
    calculateInitialZoomFactor();
  } else {
    throwFailedAssertion("guiDisplayDigest", __LINE__, "false");
  }
  adjustScrollBarWhenZoom();
  displayGelWindow();
}

void digestWindow::zoomInForNavigate() {
  const double dFactor = pModelParameters()->dRestrictionDigestZoomFactorForNavigate_;
  if (dFactor > 0) fPixelsPerGelPosition_ = (float)(fPixelsPerGelPosition_ * dFactor);
  adjustScrollBarWhenZoom();
  displayGelWindow();
}

void digestWindow::setScrollBar() {
  const int h = nGetGelWindowPixelHeight();
  const float z = fPixelsPerGelPosition_;
  // Besides the range from nMinGelPosition_ to the maximum, the scroll bar is given 20 pixels and
  // one window height, both in gel positions at the current zoom.
  setScrollBarValues(nGetMaxGelPosition(), nMinGelPosition_, (int)(20 / z), (int)(h / z) - 1, (int)(h / z), true);
}

void digestWindow::adjustScrollBarWhenZoom() {
  const int h = nGetGelWindowPixelHeight();
  const float z = fPixelsPerGelPosition_;
  // Only the zoom-dependent sizes are recomputed here; the range arguments are zero and the flag
  // is false.
  setScrollBarValues(0, 0, (int)(20 / z), (int)(h / z) - 1, (int)(h / z), false);
}

void digestWindow::gelScrollBarMoved(int nValue) {
  nGelPositionAtTopOfGelWindow_ = nValue;
  displayGelWindow();
}

void digestWindow::scrollGel(float fGelPosition) {
  const int h = nGetGelWindowPixelHeight();
  // The position is centred in the window but never scrolled above nMinGelPosition_. With a height
  // of 400 and a zoom of 2, the top becomes the position minus 100.
  nGelPositionAtTopOfGelWindow_ =
      std::max(nMinGelPosition_, (int)(fGelPosition - (h / fPixelsPerGelPosition_) * 0.5f));
  displayGelWindow();
}

// ---- the pointer and the marks ----

namespace {

// This is a binary search over bands ordered by y with ranges that do not overlap, as
// expandVisibleLines leaves them. The search keeps a[lo].nPixelYBottom_ < y <=
// a[hi].nPixelYBottom_, then checks that y is not in the gap above a[hi].
const visibleLineForRestrictionFragments* pBandAt(const std::vector<visibleLineForRestrictionFragments>& a, int y) {
  if (a.empty() || y > a.back().nPixelYBottom_) return nullptr;
  if (y <= a.front().nPixelYBottom_) return y >= a.front().nPixelYTop_ ? &a.front() : nullptr;
  size_t lo = 0;
  size_t hi = a.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (a[mid].nPixelYBottom_ < y)
      lo = mid;
    else
      hi = mid;
  }
  return a[hi].nPixelYTop_ <= y ? &a[hi] : nullptr;
}

}  // namespace

const visibleLineForRestrictionFragments* digestWindow::pGetVisibleLineForActualRestrictionFragments(int y) const {
  return pBandAt(aVisibleLinesForActualFragments_, y);
}

const visibleLineForRestrictionFragments* digestWindow::pGetVisibleLineForPredictedRestrictionFragments(int y) const {
  return pBandAt(aVisibleLinesForPredictedFragments_, y);
}

const visibleLineForRestrictionFragments* digestWindow::pGetVisibleLineFromRestrictionFragment(
    const restrictionFragment* p) {
  const int y = nGetPixelYFromGelPosition(p->fPositionOnGel_);
  // The fragment's own pixel row is looked up in the band list of its column.
  return p->cActualOrPredictedFragment_ == restrictionFragment::ACTUAL_FRAGMENT
             ? pGetVisibleLineForActualRestrictionFragments(y)
             : pGetVisibleLineForPredictedRestrictionFragments(y);
}

void digestWindow::getFragmentsAtPosition(int, int nY, restrictionFragment*& pActual, restrictionFragment*& pPredicted) {
  const visibleLineForRestrictionFragments* pA = pGetVisibleLineForActualRestrictionFragments(nY);
  const visibleLineForRestrictionFragments* pP = pGetVisibleLineForPredictedRestrictionFragments(nY);
  // Only the first fragment of a band is marked. The label then gives the band's count.
  pActual = pA && !pA->aFragments_.empty() ? pA->aFragments_[0] : nullptr;
  pPredicted = pP && !pP->aFragments_.empty() ? pP->aFragments_[0] : nullptr;
}

// A reference is returned so that callers can both read and set a mark.
restrictionFragment*& digestWindow::pMark(int nColumn, bool bPermanent) {
  if (nColumn == ACTUAL_COLUMN) return bPermanent ? pPermActualFragment_ : pTempActualFragment_;
  return bPermanent ? pPermPredictedFragment_ : pTempPredictedFragment_;
}

void digestWindow::pointerMoved(int nX, int nY) {
  restrictionFragment* pActual = nullptr;
  restrictionFragment* pPredicted = nullptr;
  getFragmentsAtPosition(nX, nY, pActual, pPredicted);
  // Nothing is redrawn while the pointer stays over the same bands.
  if (pActual == pTempActualFragment_ && pPredicted == pTempPredictedFragment_) return;
  // Clearing the temporary arrows may erase a permanent arrow on the same row, so the permanent
  // ones are drawn again first.
  clearTempVisibleLines();
  drawPermVisibleLines();
  pTempActualFragment_ = pActual;
  pTempPredictedFragment_ = pPredicted;
  drawTempVisibleLines();
}

void digestWindow::userClicked(int nX, int nY) {
  pointerMoved(nX, nY);
  // The click's column is chosen by x alone, as the bands are split at 10w+75.
  const int nColumn = nX <= 10 * nCharWidth_ + 75 ? ACTUAL_COLUMN : PREDICTED_COLUMN;
  restrictionFragment* pOld = pMark(nColumn, true);
  // The click turns the arrow under the pointer into that column's permanent mark. If no arrow was
  // under the pointer, the mark becomes null and the error is shown.
  pMark(nColumn, true) = pMark(nColumn, false);
  restrictionFragment* pNew = pMark(nColumn, true);
  if (!pNew) {
    showError("Before clicking, you must first point to a band so that an arrow points to it");
    return;
  }
  if (nColumn == PREDICTED_COLUMN) highlightTextWindowLineForPredictedFragment(pNew);
  if (pOld) clearLineIndicator2(nColumn, nGetPixelYFromGelPosition(pOld->fPositionOnGel_));
  drawVisibleLine(nColumn, true);
  recordTestEvent(RWCString("digest mark ") + (nColumn == ACTUAL_COLUMN ? "real " : "in-silico ") +
                  RWCString((long)pNew->nSize_));
}

void digestWindow::clearLineIndicator2(int nColumn, int y) {
  const int w = nCharWidth_;
  const int A = nAscent_;
  gelDrawing d;
  d.kind = gelDrawing::CLEAR_AREA;
  // The first area is the 10 by 12 arrow box around the row. The second is the label to its side.
  d.aCoords = {nColumn == ACTUAL_COLUMN ? 10 * w + 15 : 10 * w + 127, y - 6, 10, 12};
  draw(d);
  d.aCoords = {nColumn == ACTUAL_COLUMN ? 10 : 10 * w + 141, y - A / 2, 10 * w, A};
  draw(d);
}

void digestWindow::drawVisibleLine(int nColumn, bool bPermanent) {
  const restrictionFragment* pFragment = pMark(nColumn, bPermanent);
  if (!pFragment) return;
  const visibleLineForRestrictionFragments* pBand = pGetVisibleLineFromRestrictionFragment(pFragment);
  if (!pBand) return;
  const int w = nCharWidth_;
  const int y = pBand->nPixelY_;
  clearLineIndicator2(nColumn, y);
  gelDrawing d;
  d.kind = gelDrawing::FILL_POLYGON;
  d.color = pBand->eGetColor();
  if (nColumn == ACTUAL_COLUMN)
    d.aCoords = bPermanent ? std::vector<int>{10 * w + 20, y - 6, 10 * w + 15, y, 10 * w + 20, y + 6, 10 * w + 25, y}
                           : std::vector<int>{10 * w + 15, y - 6, 10 * w + 15, y + 6, 10 * w + 25, y};
  else
    d.aCoords = bPermanent ? std::vector<int>{10 * w + 132, y - 6, 10 * w + 137, y, 10 * w + 132, y + 6, 10 * w + 127, y}
                           : std::vector<int>{10 * w + 137, y - 6, 10 * w + 137, y + 6, 10 * w + 127, y};
  draw(d);
  // The label adds the band's fragment count when a band holds several, as "(3) 1500" on the real
  // side and "1500 (3)" on the in-silico side.
  const int nCount = (int)pBand->aFragments_.size();
  RWCString soLabel;
  if (nCount == 1)
    soLabel = soFormat("%d", pFragment->nSize_);
  else if (nColumn == ACTUAL_COLUMN)
    soLabel = soFormat("(%d) %d", nCount, pFragment->nSize_);
  else
    soLabel = soFormat("%d (%d)", pFragment->nSize_, nCount);
  // The real label ends at x = 10w+10 because it starts the label's length in character widths to
  // the left of it.
  const int x = nColumn == ACTUAL_COLUMN ? 10 * w + 10 - w * soLabel.length() : 10 * w + 141;
  text(d.color, x, y + nAscent_ / 2, soLabel);
}

void digestWindow::drawTempVisibleLines() {
  drawVisibleLine(ACTUAL_COLUMN, false);
  drawVisibleLine(PREDICTED_COLUMN, false);
}

void digestWindow::drawPermVisibleLines() {
  drawVisibleLine(ACTUAL_COLUMN, true);
  drawVisibleLine(PREDICTED_COLUMN, true);
}

void digestWindow::clearLineIndicator(int nColumn, bool bPermanent) {
  // The mark is cleared first and then its area is erased. A null mark erases nothing.
  restrictionFragment*& pFragment = pMark(nColumn, bPermanent);
  restrictionFragment* p = pFragment;
  pFragment = nullptr;
  if (p) clearLineIndicator2(nColumn, nGetPixelYFromGelPosition(p->fPositionOnGel_));
}

void digestWindow::clearTempVisibleLines() {
  clearLineIndicator(ACTUAL_COLUMN, false);
  clearLineIndicator(PREDICTED_COLUMN, false);
}

void digestWindow::clearPermVisibleLines() {
  clearLineIndicator(ACTUAL_COLUMN, true);
  clearLineIndicator(PREDICTED_COLUMN, true);
}

void digestWindow::highlightFragment(restrictionFragment* pFragment) {
  clearTempVisibleLines();
  clearPermVisibleLines();
  // The gel is scrolled only when the fragment lies outside the window.
  if (pFragment->fPositionOnGel_ < (float)nGelPositionAtTopOfGelWindow_ ||
      pFragment->fPositionOnGel_ > (float)nGetGelPositionAtBottomOfGelWindow())
    scrollGel(pFragment->fPositionOnGel_);
  const bool bActual = pFragment->cActualOrPredictedFragment_ == restrictionFragment::ACTUAL_FRAGMENT;
  const int nColumn = bActual ? ACTUAL_COLUMN : PREDICTED_COLUMN;
  pMark(nColumn, true) = pFragment;
  drawVisibleLine(nColumn, true);
  // A real fragment has no list line, so the list's selection is cleared. An in-silico fragment
  // selects its line and its stretch of the contig map.
  if (bActual)
    deselectAllListLines();
  else
    highlightTextWindowLineForPredictedFragment(pFragment);
  recordTestEvent(RWCString("digest highlight ") + (bActual ? "real " : "in-silico ") +
                  RWCString((long)pFragment->nSize_) + " top " + RWCString((long)nGelPositionAtTopOfGelWindow_));
}

void digestWindow::highlightContigMapForFragment(restrictionFragment* pFragment) {
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  if (!pAssembly) return;
  int nStart = -1;
  int nEnd = -1;
  // Both ends start at -1 and are passed on as they come back.
  pAssembly->findRestrictionFragmentInContigMap(pFragment, nStart, nEnd);
  setContigMapText(pAssembly->soContigMap_, nStart, nEnd);
}

void digestWindow::gotoEnd(int nEnd) {
  // nEnd 1 means the left end and any other value the right end. The selected list position is
  // 1-based and indexes the in-silico array that the list shows.
  const std::vector<int> aSelected = aGetSelectedListPositions();
  if (aSelected.empty()) {
    showError("you must first select a fragment");
    return;
  }
  if (aSelected.size() != 1) throwFailedAssertion("guiDisplayDigest", __LINE__, "nNumberOfSelectedItems == 1");
  arrayOfRestrictionFragments* pList = pGetPredictedFragmentsArray();
  if (!pList) return;
  restrictionFragment* pFragment = (*pList)[aSelected[0] - 1];
  const bool bLeft = nEnd == 1;
  if ((bLeft ? pFragment->fragLeft_ : pFragment->fragRight_) != restrictionFragment::CUT_SITE_IN_INSERT) {
    showError(RWCString("The ") + (bLeft ? "left" : "right") +
              " end of the selected fragment is not in a contig.\nYou can only select go to a contig position.");
    return;
  }
  Contig* pContig = bLeft ? pFragment->pContigLeft_ : pFragment->pContigRight_;
  const int nUnpadded = bLeft ? pFragment->nPosLeft_ : pFragment->nPosRight_;
  if (!pContig) {
    showError("Contig " + (bLeft ? pFragment->soContigLeftName_ : pFragment->soContigRightName_) +
              " is no longer in the assembly.");
    return;
  }
  // The fragment's end is stored as an unpadded position. The contig window is scrolled to the
  // padded index of that position.
  pContig->makePaddedFromUnpaddedCurrent();
  const int nPadded = pContig->nPaddedIndex(nUnpadded);
  recordTestEvent("digest goto " + pContig->soGetName() + " unpadded " + RWCString((long)nUnpadded) + " padded " +
                  RWCString((long)nPadded));
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (!pSorVel) return;
  ContigWin* pContigWin = pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pContig, nPadded);
  if (!pContigWin) return;
  // The hooks are optional; a missing one is skipped.
  if (gSorvelWindowHooks.pfnMoveCursorToConsPos) gSorvelWindowHooks.pfnMoveCursorToConsPos(pContigWin, nPadded);
  if (gSorvelWindowHooks.pfnRaiseWindow) gSorvelWindowHooks.pfnRaiseWindow(pContigWin);
}

// ---- the list and the report ----

void digestWindow::sortChanged(bool bByPosition) {
  bSortByPosition_ = bByPosition;
  updateTextDisplay();
}

void digestWindow::updateTextDisplay() {
  std::vector<RWCString> aLines;
  if (arrayOfRestrictionFragments* pList = pGetPredictedFragmentsArray()) {
    aLines.reserve(pList->length());
    for (int n = 0; n < pList->length(); ++n) {
      RWCString so((size_t)200);
      (*pList)[n]->getDescriptionLine(so);
      aLines.push_back(so);
    }
  }
  setListItems(aLines);
}

void digestWindow::highlightTextWindowLineForPredictedFragment(restrictionFragment* pFragment) {
  arrayOfRestrictionFragments* pList = pGetPredictedFragmentsArray();
  // The fragment must be in the listed array; otherwise the call fails with an assertion.
  const int nChosen = pList ? pList->indexByPointers(pFragment) : -1;
  if (nChosen < 0) throwFailedAssertion("guiDisplayDigest", __LINE__, "nChosenFrag != -666");
  const int p = nChosen + 1;
  int t = 1;
  int v = 1;
  getListTopAndVisibleCount(t, v);
  if (p < t || p > t + v - 1) setListTop(std::max(1, p - v / 2));
  selectListPosition(p);
  highlightContigMapForFragment(pFragment);
}

RWCString digestWindow::soGetTextOutput() {
  RWCString so;
  if (!pCurrentDigest_) return so;
  so += "---------    ----------------------\n";
  so += "  Real           In  Silico        \n";
  so += "Frag Size    Size    Position      \n";
  so += "---------    -----   --------------\n";
  const auto& aPredicted = pCurrentDigest_->aPredictedResFragsBySize_;
  const auto& aActual = pCurrentDigest_->aActualRestrictionFragments_;
  int p = 0;
  int a = 0;
  RWCString soLine;
  // This merges the in-silico and real lists by gel position. A matched pair shares one line, an
  // unmatched fragment gets a line of its own, and the fragment with the smaller gel position goes
  // first. A fragment passed over this way must have no partner, or the call fails with an
  // assertion.
  while (p < aPredicted.length() || a < aActual.length()) {
    restrictionFragment* pP = p < aPredicted.length() ? aPredicted[p] : nullptr;
    restrictionFragment* pA = a < aActual.length() ? aActual[a] : nullptr;
    if (!pP) {
      so += soFormat("%8d\n", pA->nSize_);
      ++a;
    } else if (!pA) {
      pP->getDescriptionLine(soLine);
      so += soFormat("          %s\n", soLine.data());
      ++p;
    } else if (pP->pCorrespondingFrag_ == pA) {
      pP->getDescriptionLine(soLine);
      so += soFormat("%8d  %8s\n", pA->nSize_, soLine.data());
      ++p;
      ++a;
    } else if (pA->fPositionOnGel_ > pP->fPositionOnGel_) {
      if (pP->pCorrespondingFrag_) throwFailedAssertion("guiDisplayDigest", __LINE__, "!pPredictedFrag->pCorrespondingFrag_");
      pP->getDescriptionLine(soLine);
      so += soFormat("          %s\n", soLine.data());
      ++p;
    } else {
      if (pA->pCorrespondingFrag_) throwFailedAssertion("guiDisplayDigest", __LINE__, "!pActualFrag->pCorrespondingFrag_");
      so += soFormat("%8d\n", pA->nSize_);
      ++a;
    }
  }
  so += "\n\n\n\n";
  so += "-------------------------------\n";
  so += "In  Silico Sorted By Position  \n";
  so += "Frag Size   Frag Position\n";
  so += "---------   -------------------\n";
  // The second section lists the same in-silico fragments by consensus position.
  for (int n = 0; n < pCurrentDigest_->aPredictedResFragsByConsPos_.length(); ++n) {
    pCurrentDigest_->aPredictedResFragsByConsPos_[n]->getDescriptionLine(soLine);
    so += soLine + "\n";
  }
  so += "\n\n\n";
  so += "partial vector fragments\n";
  so += "(presumably joined above to partial insert fragments)\n";
  // The third section gives the sizes of the vector fragments that end at the vector/insert
  // junction.
  const auto& aVector = pCurrentDigest_->aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_;
  for (int n = 0; n < aVector.length(); ++n) so += soFormat("size: %d\n", aVector[n]->nSize_);
  return so;
}

void digestWindow::showTextOutput() {
  if (!pCurrentDigest_) return;
  const RWCString soText = soGetTextOutput();
  showTextWindow(soFormat("Restriction Digest for %s", pCurrentDigest_->soEnzymeName_.data()), soText);
}

void digestWindow::tellAssemblyView() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // The whole assembly view is redrawn so that it shows the new digest.
  if (pSorVel && pSorVel->pAssemblyView_) pSorVel->pAssemblyView_->drawEverything(true, true);
}
