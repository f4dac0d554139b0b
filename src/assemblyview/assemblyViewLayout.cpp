// Where everything of the assembly view lands: scaffolds packed into rows,
// scaffold positions turned into pixels, the bands of a row, the contig bars
// with their labels and scales, zooming, the scroll bars and resizing.

#include <algorithm>
#include <limits>
#include <cmath>

#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "popupMessages.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "sorvelParameters.h"

namespace {

// trunc(d) as an int, limited to the range of int
int nTruncate(double d) {
  // A NaN fails the first test and comes out as the low end, as does anything at or below -2e9;
  // the limits sit well inside int, so sums of a few such values still fit.
  if (!(d > -2.0e9)) return -2000000000;
  if (d > 2.0e9) return 2000000000;
  return static_cast<int>(d);
}

}  // namespace

// For example, 40000 gives 32767 and -40000 gives -32768.
short sClipToShort(long long n) {
  if (n < -32768) return -32768;
  if (n > 32767) return 32767;
  return static_cast<short>(n);
}

void clipSpanToShort(long long nStart, long long nLength, short& sStart, unsigned& nClippedLength) {
  // A negative length counts as zero. For example, start -40000 and length 40100 end at 100: the
  // span is cut to start -32768 with length 32868, so it still ends at 100.
  const long long nEnd = nStart + std::max(0LL, nLength);  // one past the last pixel
  const long long nFrom = std::max(nStart, -32768LL), nTo = std::min(nEnd, 32767LL);
  sStart = sClipToShort(nFrom);
  // A run wholly past an end comes out empty. For example, start 40000 gives nFrom 40000 and nTo
  // 32767, so the length is 0 and the start is 32767.
  nClippedLength = nTo > nFrom ? static_cast<unsigned>(nTo - nFrom) : 0u;
}

viewPoint viewPointClipped(long long x, long long y) {
  viewPoint point;
  point.x = sClipToShort(x);
  point.y = sClipToShort(y);
  return point;
}

// Without a display the window measures 0 by 0, and the character size falls back to 9 by 15, the
// same as the display's own defaults.
int assemblyView::nGetAssemblyViewWindowWidth() const { return pDisplay_ ? pDisplay_->nGetDrawingAreaWidth() : 0; }
int assemblyView::nGetAssemblyViewWindowHeight() const { return pDisplay_ ? pDisplay_->nGetDrawingAreaHeight() : 0; }
int assemblyView::nGetCharWidth() const { return pDisplay_ ? pDisplay_->nCharWidth_ : 9; }
int assemblyView::nGetCharHeight() const { return pDisplay_ ? pDisplay_->nCharHeight_ : 15; }
int assemblyView::nGetRightEdgePixelX() const { return nGetAssemblyViewWindowWidth() - 1; }
int assemblyView::nGetBottomEdgePixelY() const { return nGetAssemblyViewWindowHeight() - 1; }

// Both edges count as on screen. Without a display the right edge is -1, so no point is on screen.
bool assemblyView::bIsOnScreen(int nX, int nY) const {
  return 0 <= nX && nX <= nGetRightEdgePixelX() && 0 <= nY && nY <= nGetBottomEdgePixelY();
}

// A row is the band above the bar, the bar itself (2 * ch + 15) and a band of the same height
// below it, where inconsistent pairs hang. For example, a band of 100 and ch 15 give 100 + 45 +
// 100 = 245.
int assemblyView::nGetRowHeight() const { return 2 * (nPixelsAboveContigBar_ + nGetCharHeight()) + 15; }

// Only the 20-pixel left margin is added here; the horizontal scroll is not applied, unlike
// nGetPixelXFromScaffoldPos.
int assemblyView::nGetPixelXFromScreenScaffoldPos(int nPos) const { return nTruncate(nPos * dPixelsPerBase_) + 20; }

int assemblyView::nGetPixelXFromScaffoldPos(int nScaffold, int nPos) const {
  // The sum is taken in long long so that the offset plus the position, less the scroll, cannot
  // overflow before scaling.
  const long long llPos =
      static_cast<long long>(nPos) + aScaffolds_[nScaffold]->nScreenOffset_ - nHorizontalScrollPosition_;
  return nTruncate(static_cast<double>(llPos) * dPixelsPerBase_) + 20;
}

int assemblyView::nGetPixelXFromContigBase(int nScaffold, Contig* pContig, int nUnpaddedPos) const {
  return nGetPixelXFromScaffoldPos(nScaffold, pContig->nGetScaffoldPosFromUnpaddedConsPos(nUnpaddedPos));
}

int assemblyView::nGetTopOfScaffold(int nScaffold) const {
  // This is the row's top in window pixels, so rows above the window come out negative.
  return nGetRowHeight() * aScaffolds_[nScaffold]->nScaffoldRow_ - nVerticalScrollPosition_;
}

int assemblyView::nGetHeightFromSize(int nSize) const {
  // The height rises from 0 towards half the band and never reaches it: 2/pi * atan(size/3000).
  // For example, a band of 100 and a size of 3000 give 0.5 * 50 = 25 pixels.
  return nTruncate(2.0 * atan(nSize / 3000.0) / 3.14159264 * (nPixelsAboveContigBar_ / 2));
}

int assemblyView::nGetScaffoldForContig(Contig* pContig) const {
  // the contig's scaffold number is the index the view gave it
  const int s = pContig ? pContig->nScaffoldNumber_ : -1;
  // -1 means the contig is null or its number is not an index of aScaffolds_; pair placement skips
  // such reads.
  if (s < 0 || s >= aScaffolds_.length()) return -1;
  return s;
}

RWCString soLabelThatFits(const RWCString& soLabel, int nRoomInPixels, int nCharWidth) {
  // nFit is how many characters fit. A label that fits is kept whole; below 4 characters nothing
  // is shown. Otherwise the label becomes ".." plus its last nFit - 2 characters. For example,
  // "Contig123" with 60 pixels and cw 9 gives nFit 6 and "..g123". A zero character width fits
  // nothing.
  const int nFit = nCharWidth > 0 ? std::max(0, nRoomInPixels) / nCharWidth : 0;
  const int nLength = static_cast<int>(soLabel.length());
  if (nLength <= nFit) return soLabel;
  if (nFit < 4) return RWCString();
  const int nKept = nFit - 2;
  return RWCString("..") + RWCString(soLabel.data() + (nLength - nKept), static_cast<size_t>(nKept));
}

RWCString assemblyView::soGetContigLabel(Contig* pContig) const {
  RWCString so = pContig->soGetAbbreviatedName();
  if (pContig->bComplementedInScaffold_) so += "c";
  return so;
}

// The width less the two 20-pixel margins is divided by the longest scaffold, so that scaffold
// just fills the window. For example, 1040 pixels and 100000 bases give 0.01 pixels per base.
// Before the window is complete, the configured initial width stands in.
double assemblyView::dCalculateInitialZoomFactor() const {
  const int nWidth = bWindowComplete_ ? nGetAssemblyViewWindowWidth()
                                      : sorvelParameters::pGlobalSorvelParameters_->nAssemblyViewWindowInitialPixelWidth_;
  return (nWidth - 40) / static_cast<double>(std::max(1, nLongestScaffoldLength_));
}

long assemblyView::lCalculateWidthOfScaleTicks() const {
  // The result is the smallest power of ten whose width in pixels exceeds a third of a character.
  // For example, cw 9 at 0.01 pixels per base gives 100 -> 1 pixel, then 1000 -> 10 pixels, so
  // 1000. The cap at 10^15 ends the loop when the scale is zero or tiny.
  long lBases = 1;
  const int nThird = nGetCharWidth() / 3;
  while (!(nTruncate(lBases * dPixelsPerBase_) > nThird) && lBases < 1000000000000000L) lBases *= 10;
  return lBases;
}

// Scaffolds are packed greedily, in array order, into rows as wide as the longest scaffold, with a
// spacer of a tenth of that width between neighbours. The first scaffold on a row is always placed
// at offset 0, so the loop always advances.
void assemblyView::arrangeScaffoldsOnScreen() {
  const int L = nLongestScaffoldLength_;
  const int nSpacer = std::max(1, L / 10);
  int nRow = 0;
  long long llUsed = 0;
  int nIndex = -1;
  for (int s = 0; s < aScaffolds_.length();) {
    clScaffold* pScaffold = aScaffolds_[s];
    if (llUsed == 0) {
      pScaffold->nScaffoldRow_ = nRow;
      pScaffold->nIndexInRow_ = ++nIndex;
      pScaffold->nScreenOffset_ = 0;
      llUsed = pScaffold->nScaffoldLength_;
      ++s;
      continue;
    }
    const long long llStart = llUsed + nSpacer;
    const long long llEnd = llStart + pScaffold->nScaffoldLength_;
    // A scaffold that does not fit closes the row and is tried again at the start of the next one.
    // For example, with L 1000 and lengths 1000, 300 and 500: row 0 holds 1000; 300 would end at
    // 1400, so it opens row 1 at offset 0; 500 starts at 400 and ends at 900 there.
    if (llEnd > L) {
      ++nRow;
      llUsed = 0;
      nIndex = -1;
      continue;  // the same scaffold on the new row
    }
    pScaffold->nScaffoldRow_ = nRow;
    pScaffold->nIndexInRow_ = ++nIndex;
    pScaffold->nScreenOffset_ = static_cast<int>(llStart);
    llUsed = llEnd;
    ++s;
  }
  // This is at least 1, even with no scaffolds.
  nNumberOfScaffoldRows_ = nRow + 1;
}

void assemblyView::drawScaffolds() {
  for (int s = 0; s < aScaffolds_.length(); ++s) drawScaffold(s);
}

void assemblyView::drawScaffold(int nScaffold) {
  clScaffold* pScaffold = aScaffolds_[nScaffold];
  // The bars are drawn first so that the scale ticks and labels land on top of them.
  for (int c = 0; c < pScaffold->aContigs_.length(); ++c) drawContigBar(c, nScaffold);
  drawScaleForEachContigInScaffold(nScaffold);
  drawContigLabels(nScaffold);
}

void assemblyView::getContigBarSpan(int nContig, int nScaffold, int& nLeft, int& nRight) const {
  clScaffold* pScaffold = aScaffolds_[nScaffold];
  Contig* pContig = pScaffold->aContigs_[nContig];
  const int nLeftRaw = nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldStart_);
  const int nRightRaw = nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldEnd_);
  nLeft = nLeftRaw;
  nRight = nRightRaw;
  // When the pixel gap to a neighbouring contig is at most 9, each facing end is pulled in by half
  // the shortfall from 10, so that touching bars still show a gap. For example, a gap of 2 moves
  // each end by 4, giving 10.
  if (nContig > 0) {
    const int nGap = std::abs(nLeft - nGetPixelXFromScaffoldPos(nScaffold, pScaffold->aContigs_[nContig - 1]->nScaffoldEnd_));
    if (nGap <= 9) nLeft += (10 - nGap) / 2;
  }
  if (nContig + 1 < pScaffold->aContigs_.length()) {
    const int nGap = std::abs(nGetPixelXFromScaffoldPos(nScaffold, pScaffold->aContigs_[nContig + 1]->nScaffoldStart_) - nRight);
    if (nGap <= 9) nRight -= (10 - nGap) / 2;
  }
  // A bar so narrow that the pulling would invert it keeps its unadjusted span.
  if (nLeft > nRight) {
    nLeft = nLeftRaw;
    nRight = nRightRaw;
  }
}

void assemblyView::drawContigBar(int nContig, int nScaffold) {
  int nLeft = 0, nRight = 0;
  getContigBarSpan(nContig, nScaffold, nLeft, nRight);
  // Bars are clipped to the window (the X protocol carries 16-bit
  // coordinates); those wholly off it are not sent.
  const int nWidth = nGetAssemblyViewWindowWidth();
  if (nRight < 0 || nLeft >= nWidth) return;
  // Clipping to one pixel beyond each side keeps the coordinates small while both ends stay out of
  // sight. The width counts both ends, hence the +1.
  nLeft = std::max(nLeft, -1);
  nRight = std::min(nRight, nWidth);
  const int ch = nGetCharHeight();
  pDisplay_->fillRectangle(pGuiColorTextContigs_, false, nLeft, nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_,
                           nRight - nLeft + 1, 2 * ch + 15);
}

void assemblyView::drawContigLabels(int nScaffold) {
  clScaffold* pScaffold = aScaffolds_[nScaffold];
  const int nWidth = nGetAssemblyViewWindowWidth();
  const int cw = nGetCharWidth(), ch = nGetCharHeight();
  // A label never overprints the one before it: one that would is left out
  // (a click on its contig, or zooming in, still names the contig).
  int nLastLabelRight = std::numeric_limits<int>::min() / 2;
  for (int c = 0; c < pScaffold->aContigs_.length(); ++c) {
    Contig* pContig = pScaffold->aContigs_[c];
    int nLeft = 0, nRight = 0;
    getContigBarSpan(c, nScaffold, nLeft, nRight);
    const int nVisibleLeft = std::max(0, nLeft);
    const int nVisibleRight = std::min(nWidth - 1, nRight);
    if (nVisibleLeft > nVisibleRight) continue;
    RWCString soName = pContig->soGetAbbreviatedName();
    if (pScaffold->aContigIsComplemented_[c]) soName += "c";
    // the label stays on the part of its bar in the window, a pixel in
    // from either end: shortened, or left out, when the name is longer
    const RWCString soLabel = soLabelThatFits(soName, nVisibleRight - nVisibleLeft - 1, cw);
    if (soLabel.isNull()) continue;
    const int nX = (nVisibleLeft + nVisibleRight) / 2 - (cw * soLabel.length()) / 2;
    // A label must start at least one character width past the end of the one before it.
    if (nX < nLastLabelRight + cw) continue;
    // The baseline is 2 * ch + 8 below the bar's top, inside the 2 * ch + 15 bar.
    const int nY = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_ + 2 * ch + 8;
    pDisplay_->drawImageString(pGuiColorTextContigNames_, false, nX, nY, soLabel);
    nLastLabelRight = nX + cw * soLabel.length() - 1;
  }
}

void assemblyView::drawScaleForEachContigInScaffold(int nScaffold) {
  clScaffold* pScaffold = aScaffolds_[nScaffold];
  const int nWidth = nGetAssemblyViewWindowWidth();
  // The start is far enough left that the first label of a row is normally drawn.
  int nLastLabelRight = -666;
  const long W = lWidthOfScaleTicks_;
  for (int c = 0; c < pScaffold->aContigs_.length(); ++c) {
    Contig* pContig = pScaffold->aContigs_[c];
    // Contigs that end left of the window are skipped. The loop stops at the first contig that
    // starts beyond the right edge, and no later contig gets a scale.
    if (nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldEnd_) < 0) continue;
    if (nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldStart_) > nWidth) break;
    // Ticks cover only the high-quality segment, or the whole contig when it has none.
    const int nStart = nHighQualityStartOr1(pContig);
    const int nEnd = nHighQualityEndOrLength(pContig);
    if (!pScaffold->aContigIsComplemented_[c]) {
      // This is the first multiple of W at or above nStart: 1234 with W 1000 gives 2000. For
      // nStart <= 0 the division already rounds up (towards zero): -1234 gives -1000.
      long lPos = ((nStart + W - 1) / W) * W;
      if (nStart <= 0) lPos = (nStart / W) * W;
      for (; lPos <= nEnd; lPos += W) {
        const int nPos = static_cast<int>(lPos);
        drawScaleTick(nScaffold, pContig->nGetScaffoldPosFromUnpaddedConsPos(nPos), nPos, nLastLabelRight);
      }
    } else {
      // A complemented contig is walked from the highest multiple at or below nEnd downwards, so
      // its ticks still come left to right on the screen, as the label overlap test needs.
      long lPos = (nEnd / W) * W;
      for (; lPos >= nStart; lPos -= W) {
        const int nPos = static_cast<int>(lPos);
        drawScaleTick(nScaffold, pContig->nGetScaffoldPosFromUnpaddedConsPos(nPos), nPos, nLastLabelRight);
      }
    }
  }
}

void assemblyView::drawScaleTick(int nScaffold, int nScaffoldPos, int nUnpaddedPos, int& nLastLabelRight) {
  const int nX = nGetPixelXFromScaffoldPos(nScaffold, nScaffoldPos);
  // A tick is 7 pixels long on every tenth multiple of the tick width, 5 on every fifth and 3
  // otherwise. Only tenths are numbered. For example, with W 1000, 50000 gives k 50 (long,
  // numbered) and 15000 gives k 15 (5 pixels).
  const long k = nUnpaddedPos / lWidthOfScaleTicks_;
  const int nTop = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_;
  const int nLength = k % 10 == 0 ? 7 : (k % 5 == 0 ? 5 : 3);
  const int nWidth = nGetAssemblyViewWindowWidth();
  if (nX >= 0 && nX < nWidth) pDisplay_->drawLine(pGuiColorTextScale_, nX, nTop, nX, nTop + nLength);
  if (k % 10 != 0) return;
  const RWCString soNumber = soAddCommas(nUnpaddedPos);
  const int cw = nGetCharWidth();
  const int nLabelX = nX - (cw * soNumber.length()) / 2;
  // A number is dropped when it starts within half a character of the previous one.
  // nLastLabelRight also advances for numbers outside the window, so the spacing does not depend
  // on the scroll.
  if (nLabelX > nLastLabelRight + cw / 2) {
    if (nLabelX < nWidth && nLabelX + cw * soNumber.length() >= 0)
      pDisplay_->drawString(pGuiColorTextScaleNumbers_, nLabelX, nTop + 7 + nGetCharHeight(), soNumber);
    nLastLabelRight = nLabelX + cw * soNumber.length();
  }
}

// The result is one "name:left,top,right,bottom" entry per bar that reaches into the window,
// separated by spaces. It uses the same narrowed span as drawing, not clipped to the window.
RWCString assemblyView::soGetContigBarsInWindow() const {
  RWCString so;
  const int nWidth = nGetAssemblyViewWindowWidth(), nHeight = nGetAssemblyViewWindowHeight();
  const int nBar = 2 * nGetCharHeight() + 15;
  for (int s = 0; s < aScaffolds_.length(); ++s) {
    const int nTop = nGetTopOfScaffold(s) + nPixelsAboveContigBar_;
    if (nTop >= nHeight || nTop + nBar <= 0) continue;
    for (int c = 0; c < aScaffolds_[s]->aContigs_.length(); ++c) {
      int nLeft = 0, nRight = 0;
      getContigBarSpan(c, s, nLeft, nRight);
      if (nRight < 0 || nLeft >= nWidth) continue;
      if (!so.isNull()) so += " ";
      so += aScaffolds_[s]->aContigs_[c]->soGetName() +
            soFormat(":%d,%d,%d,%d", nLeft, nTop, nRight, nTop + nBar - 1);
    }
  }
  return so;
}

void assemblyView::userZoomed(int nHow) {
  // The vertical zoom goes first, while the row height and scroll are still the old ones. The tick
  // width depends on the new pixels per base, so it is recomputed before the scroll bars and the
  // redraw. nHow 1 zooms in, 2 zooms out, and anything else resets.
  zoomVertically(nHow);
  zoomHorizontally(nHow);
  lWidthOfScaleTicks_ = lCalculateWidthOfScaleTicks();
  adjustScrollBarsWhenZoom(true, true);
  drawEverything(true, true);
}

// This is two character heights and 2 pixels: room for the depth scale's labels.
int assemblyView::nGetSmallestBandHeight() const { return 2 * nGetCharHeight() + 2; }

// A zoom keeps in the window what lay at its middle: the bar of the row
// nearest the middle stays wholly in view, and the middle's distance from
// that bar grows or shrinks with the rows as far as the bar stays in view.
// (Scaling the middle's place alone, a middle in the band between two bars
// stays in that band while the bars move out of the window: the window
// then shows a depth grid and nothing else.)
void assemblyView::zoomVertically(int nHow) {
  const int nHeight = nGetAssemblyViewWindowHeight();
  const int nBar = 2 * nGetCharHeight() + 15;
  const int nRows = std::max(1, nNumberOfScaffoldRows_);
  const long long llOldRowHeight = nGetRowHeight();
  // This is the window's middle line in drawing coordinates.
  const long long llMiddle = (2LL * nVerticalScrollPosition_ + (nHeight - 1)) / 2;
  const long long llOldFirstBarMiddle = nPixelsAboveContigBar_ + nBar / 2;
  // The nearest row is found by rounding, then clamped to the existing rows. For example, band 100
  // and ch 15 give a row height of 245 and a first bar middle at 122. Scroll 1000 and height 500
  // put the middle at 1249, giving row 5 (1127/245 = 4.6) and 1249 - 1347 = -98 pixels from that
  // bar's middle.
  const double dNearestRow = std::floor(static_cast<double>(llMiddle - llOldFirstBarMiddle) / llOldRowHeight + 0.5);
  const int nRow = static_cast<int>(std::max(0.0, std::min(dNearestRow, static_cast<double>(nRows - 1))));
  const long long llFromBarMiddle = llMiddle - (llOldRowHeight * nRow + llOldFirstBarMiddle);
  const double F = sorvelParameters::pGlobalSorvelParameters_->dAssemblyViewZoomFactor_;
  if (nHow == 1) {
    // The band grows at every Zoom In, also once the horizontal zoom has
    // stopped; it stops where the whole drawing would pass a billion pixels,
    // so that no row top or scroll position overflows.
    const int nNew = nTruncate(nPixelsAboveContigBar_ * F);
    const double dNewDrawingHeight =
        (2.0 * (static_cast<double>(nNew) + nGetCharHeight()) + 15.0) * std::max(1, nNumberOfScaffoldRows_);
    if (dNewDrawingHeight <= 1.0e9) nPixelsAboveContigBar_ = nNew;
  } else if (nHow == 2) {
    // never so thin that the depth scale's labels run into the bars
    nPixelsAboveContigBar_ =
        std::max(nTruncate(nPixelsAboveContigBar_ / F), std::min(nPixelsAboveContigBar_, nGetSmallestBandHeight()));
  } else {
    nPixelsAboveContigBar_ = 100;
  }
  const long long llNewRowHeight = nGetRowHeight();
  const long long llBarTop = llNewRowHeight * nRow + nPixelsAboveContigBar_;
  // Continuing the example with F 2: the band becomes 200 and the row 445, so the bar top is 2425.
  // 2425 + 22 - 178 (the -98 scaled) - 249 gives 2020, which passes the clamps below.
  long long llPos = llBarTop + nBar / 2 +
                    static_cast<long long>(static_cast<double>(llFromBarMiddle) * llNewRowHeight / llOldRowHeight) -
                    (nHeight - 1) / 2;
  // the bar wholly in the window; its top, when the window is lower than a bar
  llPos = std::max(llPos, llBarTop + nBar - nHeight);
  llPos = std::min(llPos, llBarTop);
  llPos = std::min(llPos, llNewRowHeight * nNumberOfScaffoldRows_ - nHeight);
  nVerticalScrollPosition_ = static_cast<int>(std::max(llPos, 0LL));
}

void assemblyView::zoomHorizontally(int nHow) {
  const int nWidth = nGetAssemblyViewWindowWidth();
  const int L = nLongestScaffoldLength_;
  // The base at the window's centre is taken at the old scale, so the zoom keeps it centred.
  const int nCentre = nHorizontalScrollPosition_ + nTruncate(nWidth / dPixelsPerBase_) / 2;
  const double F = sorvelParameters::pGlobalSorvelParameters_->dAssemblyViewZoomFactor_;
  if (nHow == 1) {
    // The longest scaffold may never pass 32000 pixels, which keeps scaffold pixels inside 16-bit
    // coordinates. A refused zoom changes neither the scale nor the scroll.
    if (L * dPixelsPerBase_ * F > 32000.0) {
      popupErrorMessage2(pDisplay_->widTopLevel_, "Cannot zoom in further.");
      return;
    }
    dPixelsPerBase_ *= F;
  } else if (nHow == 2) {
    dPixelsPerBase_ /= F;
  } else {
    dPixelsPerBase_ = dCalculateInitialZoomFactor();
  }
  int nPos = nCentre - nTruncate(nWidth / dPixelsPerBase_) / 2;
  // The scroll is kept from passing the point where the longest scaffold's end meets the right
  // margin. For example, 1040 pixels, 100000 bases and 0.01 -> 0.02 pixels per base move a centre
  // of 52000 to a scroll of 26000, under the limit of 50000.
  nPos = std::min(nPos, L - std::min(nTruncate((nWidth - 40) / dPixelsPerBase_), L));
  nHorizontalScrollPosition_ = std::max(nPos, 0);
}

viewScrollBar assemblyView::horizontalScrollBarValues(bool bShortSliderAtEnd) const {
  const int L = nLongestScaffoldLength_;
  // The scroll bar counts bases: the visible stretch is the width less the margins, at most L.
  const int nVisible = std::min(nTruncate((nGetAssemblyViewWindowWidth() - 40) / dPixelsPerBase_), L);
  viewScrollBar bar;
  bar.nMinimum = 0;
  bar.nMaximum = L;
  bar.nSliderSize =
      bShortSliderAtEnd && nHorizontalScrollPosition_ > L - nVisible ? L - nHorizontalScrollPosition_ : nVisible;
  // One arrow click moves by 20 pixels' worth of bases.
  bar.nIncrement = nTruncate(20.0 / dPixelsPerBase_);
  bar.nPageIncrement = nVisible;
  bar.nValue = nHorizontalScrollPosition_;
  return bar;
}

viewScrollBar assemblyView::verticalScrollBarValues() const {
  // The vertical bar counts pixels of the whole drawing, and one arrow click moves 100 of them.
  const int nTotal = nGetRowHeight() * nNumberOfScaffoldRows_;
  viewScrollBar bar;
  bar.nMinimum = 0;
  bar.nMaximum = nTotal;
  bar.nIncrement = 100;
  bar.nSliderSize = std::min(nGetAssemblyViewWindowHeight(), nTotal);
  bar.nPageIncrement = bar.nSliderSize;
  bar.nValue = nVerticalScrollPosition_;
  return bar;
}

void assemblyView::setHorizontalScrollBar() { pDisplay_->setHorizontalScrollBar(horizontalScrollBarValues(true), true); }

void assemblyView::setVerticalScrollBar() { pDisplay_->setVerticalScrollBar(verticalScrollBarValues(), true); }

void assemblyView::adjustScrollBarsWhenZoom(bool bSetHorizontalValue, bool bSetVerticalValue) {
  // Here the slider keeps its full size, and the values are written only when asked.
  pDisplay_->setHorizontalScrollBar(horizontalScrollBarValues(false), bSetHorizontalValue);
  pDisplay_->setVerticalScrollBar(verticalScrollBarValues(), bSetVerticalValue);
}

void assemblyView::horizontalScrollBarMoved(int nValue) {
  nHorizontalScrollPosition_ = nValue;
  drawEverything(true, true);
}

void assemblyView::programMovedHorizontalScrollBar(int nValue) {
  nHorizontalScrollPosition_ = nValue;
  drawEverything(true, true);
}

void assemblyView::verticalScrollBarMoved(int nValue) {
  nVerticalScrollPosition_ = nValue;
  drawEverything(true, true);
}

void assemblyView::programScrollVertically(int nY) {
  const int nTotal = nGetRowHeight() * nNumberOfScaffoldRows_;
  // The position is clamped so that the drawing's end does not rise above the window's bottom and
  // the position stays at least 0. The bar is set after the redraw, with the clamped value.
  nVerticalScrollPosition_ = std::max(std::min(nY, nTotal - nGetAssemblyViewWindowHeight()), 0);
  drawEverything(true, true);
  pDisplay_->setVerticalScrollBar(verticalScrollBarValues(), true);
}

void assemblyView::userResizedWindow() {
  // Resize events before the window is complete are ignored. Otherwise both bars are set for the
  // new size and the old grid table is dropped.
  if (!bWindowComplete_) return;
  setVerticalScrollBar();
  setHorizontalScrollBar();
  clearOldGridTable();
}

int nHighQualityStartOr1(Contig* pContig) {
  // -2 marks a segment not yet computed, which is then computed once here. -1 means the contig has
  // none, and the start falls back to 1.
  if (pContig->nUnpaddedHighQualitySegmentStart_ == -2) pContig->setHighQualitySegment();
  return pContig->nUnpaddedHighQualitySegmentStart_ == -1 ? 1 : pContig->nUnpaddedHighQualitySegmentStart_;
}

int nHighQualityEndOrLength(Contig* pContig) {
  if (pContig->nUnpaddedHighQualitySegmentEnd_ == -2) pContig->setHighQualitySegment();
  // With no high-quality segment the end falls back to the contig's last unpadded index.
  return pContig->nUnpaddedHighQualitySegmentEnd_ == -1 ? pContig->nGetUnpaddedEndIndex()
                                                         : pContig->nUnpaddedHighQualitySegmentEnd_;
}
