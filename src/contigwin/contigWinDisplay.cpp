/*
 * Turns the font measures, the custom tracks' total height and the view's read counts into the
 * pixel layout of an aligned reads window, and maps pixels back to columns, read lines and tracks.
 * From the top, the drawing area holds the tracks (T rows), the scale, three reading-frame rows
 * when a translation is shown, the consensus baseline B, the top-strand reads, a 7-pixel gap when
 * the separator is drawn, and the bottom-strand reads. Each layout value is recomputed at each
 * call except B, which setConsensusBaselinePixelY stores and must redo after T, the font or the
 * translation setting changes. Scroll bar values are clamped and stored here before the virtual
 * setters get them.
 */
#include "contigWinDisplay.h"

#include <algorithm>

#include "colorDefaults.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinSettings.h"
#include "customTrack.h"
#include "sorvel.h"

#include <cstdlib>

// Example: value 100, range 1..50 and slider 80 give maximum 51, slider 50 (the whole range) and
// value 1. The page increment is still taken from the requested 80, giving 72.
scrollBarValues horizontalScrollBarValues(int nValue, int nMin, int nMax, int nSliderSize) {
  scrollBarValues v;
  v.nMinimum = nMin;
  // One past nMax, and at least nMin + 1, so the range is never empty, even when nMax is below
  // nMin.
  v.nMaximum = std::max(nMax + 1, nMin + 1);
  v.nSliderSize = std::max(1, std::min(nSliderSize, v.nMaximum - v.nMinimum));
  v.nValue = std::max(v.nMinimum, std::min(nValue, v.nMaximum - v.nSliderSize));
  v.nPageIncrement = std::max(nSliderSize - 8, 1);
  return v;
}

scrollBarValues verticalScrollBarValues(int nValue, int nMin, int nMax, int nSliderSize) {
  int nSlider = std::max(nSliderSize, 1);
  int nNewMax = nValue > nMax ? nSlider + nValue - 1 : nMax;
  if (nValue > nMax - nSlider + 1) nSlider = nMax - nValue + 1;
  // A top line past the last read (reads removed, or a stretch with fewer
  // reads) would leave no slider: keep one line, within the range.
  nSlider = std::max(nSlider, 1);
  scrollBarValues v;
  v.nMinimum = nMin;
  v.nMaximum = std::max(nNewMax + 1, nMin + 1);
  v.nSliderSize = std::min(nSlider, v.nMaximum - v.nMinimum);
  v.nValue = std::max(v.nMinimum, std::min(nValue, v.nMaximum - v.nSliderSize));
  // A page moves by the slider's height, the number of lines it covers.
  v.nPageIncrement = v.nSliderSize;
  return v;
}

void ContigWinDisplay::makeColorRecords(colorRecordMaker pfnMake) {
  const ColorDefaults* p = ColorDefaults::pGlobalColorDefaults_;
  pGuiColorTextScale_ = pfnMake(p->soColorScale_, "Black");
  pGuiColorTextScaleOnBackground_ = pfnMake(p->soColorScale_, p->soColorScaleBackground_);
  // The same record as the scale on background, not a second one: read names and scale labels
  // share it.
  pGuiColorTextReadName_ = pGuiColorTextScaleOnBackground_;
  pGuiColorTextHighlightedReadName_ = pfnMake(p->soColorHighlightedReadNames_, "Black");
  pGuiColorTextConsensusLabel_ = pfnMake(p->soColorConsensusLabel_, p->soColorConsensusLabelBackground_);
  pGuiColorTextEditCursor_ = pfnMake(p->soColorMode_editCursorForeground_, p->soColorMode_editCursorBackground_);
  pGuiColorTextDirectionArrow_ = pfnMake(p->soColorSequencingDirectionArrow_, "Black");
  pGuiColorTextDirectionArrowTracesUp_ = pfnMake(p->soColorSequencingDirectionArrowTracesUp_, "Black");
  pGuiColorTextHighlight_ = pfnMake(p->soColorHighlightForegroundX_, p->soColorHighlightBackground_);
  pGuiColorTextProteinTranslation_ = pfnMake(p->soColorProteinTranslation_, "Black");
  pGuiColorTextProteinTranslationLabels_ = pfnMake(p->soColorProteinTranslationLabels_, "Black");
  pGuiColorTextProteinStartCodon_ = pfnMake(p->soColorProteinStartCodon_, "Black");
  pGuiColorTextProteinStopCodon_ = pfnMake(p->soColorProteinStopCodon_, "Black");
  pGuiColorTextHorizontalLineAtCursor_ = pfnMake(p->soColorHorizontalLineAtCursor_, "Black");
  pGuiColorTextVerticalLineAtCursor_ = pfnMake(p->soColorVerticalLineAtCursor_, "Black");
  pGuiColorTextProteinTranslationBED_ = pfnMake(p->soColorProteinTranslationBED_, "Black");
  pGuiColorTextGreen_ = pfnMake("Green", "Black");
}

// ---- layout ----

int ContigWinDisplay::nReadPrefixChars() const {
  // A null window gives 0 as well.
  const ContigView* pView = pContigWin_ ? pContigWin_->pContigView_ : nullptr;
  return pView ? pView->nMaxCharsOfReadPrefix_ : 0;
}

int ContigWinDisplay::nFragmentNameXPixelPosition() const { return nCharWidth_ * nReadPrefixChars(); }

int ContigWinDisplay::nNamesColumnPixelWidth() const {
  // The wider of the names room and the setting's maximum, in characters; e.g. room 12, setting 20
  // and width 9 give 180 pixels.
  return nCharWidth_ * std::max(nRoomForReadNames_, pContigWinParameters()->nAlignedReadsWindowMaxCharsForReadNames_);
}

int ContigWinDisplay::nDirectionIndicatorPixelX() const {
  return nFragmentNameXPixelPosition() + nNamesColumnPixelWidth();
}

int ContigWinDisplay::nFragmentBasesStartPixelX() const {
  // Example with the default font (W 9, H 15), no prefix and a 180-pixel names column: X0 = 0 +
  // 180 + 15 + 10 = 205.
  return nDirectionIndicatorPixelX() + nCharHeight_ + 10;
}

int ContigWinDisplay::nScaleLinePixelY() const {
  // S = T + 1.5 H, truncated: with T 0 and H 15, 22.5 becomes 22.
  return static_cast<int>((nCharHeight_ + nTracksAreaHeight_) + 0.5 * nCharHeight_);
}

int ContigWinDisplay::nScaleMarksHeight() const { return static_cast<int>(0.5 * nCharHeight_); }

// Half a line above the scale line, so the numbers stand over it.
int ContigWinDisplay::nScaleNumbersBaseline() const { return nTracksAreaHeight_ + nCharHeight_; }

int ContigWinDisplay::nProteinFrameBaseline(int nFrame) const {
  // Frames 1 to 3 sit one line apart below S + H/2; with T 0 and H 15 their baselines are 44, 59
  // and 74.
  return nScaleLinePixelY() + static_cast<int>(0.5 * nCharHeight_) + nFrame * nCharHeight_;
}

int ContigWinDisplay::nConsensusSeparatorLinePixelY() const {
  return nConsensusBaselinePixelY_ + nCharDescent_ + 3;
}

// Four pixels below the consensus separator line.
int ContigWinDisplay::nForFragLineTopPixelY() const { return nConsensusBaselinePixelY_ + nCharDescent_ + 7; }

int ContigWinDisplay::nForFragsVisible() const {
  const ContigView* pView = pContigWin_ ? pContigWin_->pContigView_ : nullptr;
  if (!pView) return 0;
  // Top-strand reads from the top visible line down; once the top visible line reaches nForFrags_
  // this is 0.
  return std::max(0, pView->nForFrags_ - pContigWin_->nTopVisibleReadLine_);
}

int ContigWinDisplay::nRevFragsVisible() const {
  const ContigView* pView = pContigWin_ ? pContigWin_->pContigView_ : nullptr;
  // Unlike F, every bottom-strand read is counted, whatever the scroll position.
  return pView ? pView->nRevFrags_ : 0;
}

int ContigWinDisplay::nDirectionSepLinePixelY() const {
  return nForFragLineTopPixelY() + nForFragsVisible() * nCharHeight_ + 3;
}

int ContigWinDisplay::nColumnMiddlePixelX(int nColumn) const {
  return static_cast<int>(nFragmentBasesStartPixelX() + nColumn * nCharWidth_ + 0.5 * nCharWidth_);
}

int ContigWinDisplay::nFragLineToPixelY(int nLine) const {
  const int i = nLine - pContigWin_->nTopVisibleReadLine_;
  if (i < 0) return -1;
  const int nFirst = nForFragLineTopPixelY() + nCharAscent_;
  if (!pContigWin_->bDrawSeparatorBetweenTopAndBottomStrandReads()) return nFirst + i * nCharHeight_;
  const int F = nForFragsVisible();
  if (i < F) return nFirst + i * nCharHeight_;
  return nFirst + F * nCharHeight_ + nGetDirectionSepLineHeightPixels() + (i - F) * nCharHeight_;
}

int ContigWinDisplay::nGetFragmentBasesMaxPixelY() const {
  return nForFragLineTopPixelY() + nForFragsVisible() * nCharHeight_ + nGetDirectionSepLineHeightPixels() +
         nRevFragsVisible() * nCharHeight_;
}

int ContigWinDisplay::nGetDisplayedBasesWide() const {
  // Adding W counts a column that is only partly shown. Example: width 500 and X0 205 give (500 -
  // 205 + 9) / 9 = 33; a window narrower than X0 gives 0, raised to 1.
  const int n = (nGetContigWindowPixelWidth() - nFragmentBasesStartPixelX() + nCharWidth_) / nCharWidth_;
  return std::max(n, 1);
}

int ContigWinDisplay::nGetDisplayedReadsHigh() const {
  // Example: height 400, B 60, D 3 and H 15 give (400 - 60 - 3 - 13) / 15 = 21; a window too short
  // for one line gives 0.
  const int n = (nGetContigWindowPixelHeight() - nConsensusBaselinePixelY_ - nCharDescent_ - 13) / nCharHeight_;
  return std::max(n, 0);
}

int ContigWinDisplay::nFragLinesToPixelsHigh(int nLines) const {
  // Example: 21 lines with B 60 and D 3 give 315 + 3 + 60 + 14 = 392 rows, and
  // nGetDisplayedReadsHigh on 392 rows gives back 21.
  return nLines * nCharHeight_ + nCharDescent_ + nConsensusBaselinePixelY_ + 14;
}

bool ContigWinDisplay::bReadLineIsBelowBottomOfWindow(int nLine) const {
  // A line above the window gives -1, so it never counts as below it.
  return nFragLineToPixelY(nLine) > nGetContigWindowPixelHeight();
}

int ContigWinDisplay::nTagBarHeight() const {
  // Integer percent of H: 50 percent of 15 gives 7.
  return (nCharHeight_ * pContigWinParameters()->nTagColorPerCentOfBase_) / 100;
}

int ContigWinDisplay::nGetTracksAreaHeight() const {
  int nHeight = 0;
  const RWTPtrOrderedVector<customTrack>& a = pContigWin_->aCustomTracks_;
  for (int n = 0; n < a.length(); ++n) nHeight += a[static_cast<size_t>(n)]->nTrackHeight_;
  return nHeight;
}

// Tracks are stacked from row 0. nBottom starts at -1 so that after adding a track's height it is
// that track's last row. Example with heights 20 and 30: rows 0..19 give track 0, rows 20..49 give
// track 1, and rows from 50 give false. nTrack is left unchanged on false.
bool ContigWinDisplay::bIsOnATrack(int nPixelY, int& nTrack) const {
  const RWTPtrOrderedVector<customTrack>& a = pContigWin_->aCustomTracks_;
  if (a.isEmpty() || nPixelY < 0) return false;
  int nBottom = -1;
  for (int n = 0; n < a.length(); ++n) {
    nBottom += a[static_cast<size_t>(n)]->nTrackHeight_;
    if (nBottom >= nPixelY) {
      nTrack = n;
      return true;
    }
  }
  return false;
}

// Example with a 20-row wig track over a 30-row BED track: row 5 passes the wig track and gives
// track 1. With no tracks the loop never runs and the result is false.
bool ContigWinDisplay::bIsOnABedTrack(int nPixelY, int& nTrack) const {
  const RWTPtrOrderedVector<customTrack>& a = pContigWin_->aCustomTracks_;
  if (nPixelY < 0) return false;
  int nBottom = -1;
  for (int n = 0; n < a.length(); ++n) {
    nBottom += a[static_cast<size_t>(n)]->nTrackHeight_;
    if (nBottom >= nPixelY && a[static_cast<size_t>(n)]->nTrackType_ == customTrack::nBED) {
      nTrack = n;
      return true;
    }
  }
  return false;
}

void ContigWinDisplay::setConsensusBaselinePixelY(int nShowProtein) {
  // B0 = S + H/2, the row where the frames start.
  const int nB0 = nScaleLinePixelY() + static_cast<int>(0.5 * nCharHeight_);
  // Any nonzero setting reserves three frame lines plus the consensus line; with T 0 and H 15, B
  // is 89 with a translation and 44 without.
  nConsensusBaselinePixelY_ = nB0 + (nShowProtein != 0 ? 4 * nCharHeight_ : nCharHeight_);
}

// ---- sizes and scroll bars ----

void ContigWinDisplay::resizeContigWindow(int nCharsWide, int nCharsHigh) {
  // Both sizes are kept within 1..65535, the range of an X window dimension.
  const int nHeight = std::min(std::max(nFragLinesToPixelsHigh(nCharsHigh), 1), 65535);
  // X0 plus the columns, minus one so that the last pixel is the last column's.
  const int nWidth = std::min(std::max(nFragmentBasesStartPixelX() + nCharWidth_ * nCharsWide - 1, 1), 65535);
  setDrawingAreaSize(nWidth, nHeight);
}

void ContigWinDisplay::guiResetSlider(int nValue, int nMin, int nMax, int nSliderSize) {
  horizontalScrollBar_ = horizontalScrollBarValues(nValue, nMin, nMax, nSliderSize);
  // The clamped values are stored, so the calls below can change one value and reuse the rest.
  setHorizontalScrollBar(horizontalScrollBar_);
}

void ContigWinDisplay::guiResetSliderMax(int nMax) {
  const scrollBarValues& v = horizontalScrollBar_;
  // The value and slider are clamped again against the new range.
  guiResetSlider(v.nValue, v.nMinimum, nMax, v.nSliderSize);
}

void ContigWinDisplay::guiResizeSlider() {
  const scrollBarValues& v = horizontalScrollBar_;
  // nMaximum - 1 turns the stored one-past-the-end back into the last value that
  // horizontalScrollBarValues takes. The slider is recomputed from the window's current width.
  guiResetSlider(v.nValue, v.nMinimum, v.nMaximum - 1, nGetDisplayedBasesWide());
}

void ContigWinDisplay::guiSetSliderPos(int nValue) {
  const scrollBarValues& v = horizontalScrollBar_;
  guiResetSlider(nValue, v.nMinimum, v.nMaximum - 1, v.nSliderSize);
}

void ContigWinDisplay::guiResetVerticalScrollBar(int nValue, int nMin, int nMax, int nSliderSize) {
  verticalScrollBar_ = verticalScrollBarValues(nValue, nMin, nMax, nSliderSize);
  setVerticalScrollBar(verticalScrollBar_);
}

void ContigWinDisplay::guiSetSliderPosOfVerticalScrollBar(int nValue) {
  scrollBarValues& v = verticalScrollBar_;
  // Only the value changes, clamped to the stored range; unlike guiResetVerticalScrollBar, the
  // range is never stretched.
  v.nValue = std::max(v.nMinimum, std::min(nValue, v.nMaximum - v.nSliderSize));
  setVerticalScrollBar(v);
}

int ContigWinDisplay::nGetMaxMinusSliderOfVerticalScrollBar() const {
  // The largest value the slider can take.
  return verticalScrollBar_.nMaximum - verticalScrollBar_.nSliderSize;
}

void ContigWinDisplay::displayMessageAtBottom(const RWCString& soText) {
  soMessageAtBottom_ = soText;
  showMessageLine(soText);
  // Test events are recorded whenever the variable is set, whatever its value.
  if (getenv("SORVEL_TEST_EVENTS")) recordTestEvent("aligned reads message: " + soText);
}

// ---- the areas of the drawing area ----

int ContigWinDisplay::nColumnFromPixelX(int nPixelX) const {
  // Example: with X0 205 and W 9, x 230 gives column 2.
  return (nPixelX - nFragmentBasesStartPixelX()) / nCharWidth_;
}

bool ContigWinDisplay::bIsOnConsensusLine(int nPixelX, int nPixelY) const {
  const int B = nConsensusBaselinePixelY_;
  // Rows strictly between B - A and the consensus separator line at B + D + 3, and only from X0
  // rightward; e.g. B 89, A 12 and D 3 give rows 78..94.
  return B - nCharAscent_ < nPixelY && nPixelY < B + nCharDescent_ + 3 && nPixelX >= nFragmentBasesStartPixelX();
}

bool ContigWinDisplay::bIsOnARead(int nPixelY) const {
  // The lower bound is ContigWin's nGetFragmentBasesMaxPixelY, not this class's. It is the last
  // read's baseline plus D - 1, or -1 with no reads, so that no row matches.
  return nForFragLineTopPixelY() <= nPixelY && nPixelY <= pContigWin_->nGetFragmentBasesMaxPixelY();
}

bool ContigWinDisplay::bIsInFragmentBasesArea(int nPixelX, int nPixelY) const {
  // Read rows are split at X0: bases from there rightward, names to its left.
  return nPixelX >= nFragmentBasesStartPixelX() && bIsOnARead(nPixelY);
}

bool ContigWinDisplay::bIsOnAReadName(int nPixelX, int nPixelY) const {
  return nPixelX < nFragmentBasesStartPixelX() && bIsOnARead(nPixelY);
}
