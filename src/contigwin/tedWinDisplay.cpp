// The geometry and drawing decisions of a trace pane's screen layer: rows
// and baselines, points to pixels and back, the saved pixel column of each
// consensus column shown, bases, tag marks, the highlight, the scale, the
// cursor line, the trace curves with their automatic vertical scale.
#include "tedWinDisplay.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "colorDefaults.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "teditor.h"
#include "teditorDisplay.h"
#include "tedwin.h"
#include "tracefile.h"
#include "vekValOrderedVectorOfInt.h"
#include "vek_exception.h"

namespace {

// The file name reported by every failed assertion in this file.
const char szSource[] = "guitedwin.cpp";

#define TEDWIN_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

}  // namespace

// Clamps to ±30000 before narrowing to short, so 40000 becomes 30000 and -50000 becomes -30000.
short sWindowCoordinate(long n) {
  // Well inside the 16-bit range, so that the server's own arithmetic on a
  // coordinate (a line's width, a character's extent) cannot wrap either.
  const long nLimit = 30000;
  return static_cast<short>(std::max(-nLimit, std::min(nLimit, n)));
}

// ---- colour records ----

bool TedWinDisplay::bColorsAllocated_ = false;
// Colour records shared by every pane; allocateColors fills them and sets bColorsAllocated_.
GuiColorText* TedWinDisplay::pGuiColorTextA_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextC_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextG_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextT_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextN_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextPad_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedA_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedC_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedG_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedT_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedN_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedX_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightedPad_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextHighlightBackground_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextForScale_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextForScaleNumbers_ = nullptr;
GuiColorText* TedWinDisplay::pGuiColorTextForConsCursor_ = nullptr;
bool TedWinDisplay::bTracesGCSetToDashed_ = false;

// pfnMake takes a foreground and a background name. Each base colour is drawn on black. All seven
// highlighted records use the same highlight foreground and background, and the highlight
// background record uses the background name for both. The scale and its numbers get separate
// records with the same colours.
void TedWinDisplay::allocateColors(colorRecordMaker pfnMake) {
  bColorsAllocated_ = true;
  const ColorDefaults* p = ColorDefaults::pGlobalColorDefaults_;
  pGuiColorTextA_ = pfnMake(p->soColorTracesA_, "Black");
  pGuiColorTextC_ = pfnMake(p->soColorTracesC_, "Black");
  pGuiColorTextG_ = pfnMake(p->soColorTracesG_, "Black");
  pGuiColorTextT_ = pfnMake(p->soColorTracesT_, "Black");
  pGuiColorTextN_ = pfnMake(p->soColorTracesN_, "Black");
  pGuiColorTextPad_ = pfnMake(p->soColorTracesPad_, "Black");
  GuiColorText** aHighlighted[] = {&pGuiColorTextHighlightedA_, &pGuiColorTextHighlightedC_,
                                   &pGuiColorTextHighlightedG_, &pGuiColorTextHighlightedT_,
                                   &pGuiColorTextHighlightedN_, &pGuiColorTextHighlightedX_,
                                   &pGuiColorTextHighlightedPad_};
  for (GuiColorText** pp : aHighlighted) *pp = pfnMake(p->soColorHighlightForegroundX_, p->soColorHighlightBackground_);
  pGuiColorTextHighlightBackground_ = pfnMake(p->soColorHighlightBackground_, p->soColorHighlightBackground_);
  pGuiColorTextForScale_ = pfnMake(p->soColorScale_, "Black");
  pGuiColorTextForScaleNumbers_ = pfnMake(p->soColorScale_, "Black");
  pGuiColorTextForConsCursor_ = pfnMake(p->soColorMode_editCursorForeground_, p->soColorMode_editCursorBackground_);
  // New records start solid.
  bTracesGCSetToDashed_ = false;
}

// ---- the pane ----

TedWinDisplay::TedWinDisplay(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bShowABIBases, bool bShowOmbryBases,
                             bool bShowConsensus, bool bShowFragmentBases, bool bShowFragmentPositions,
                             bool bShowScrollBar)
    : pTedWin_(pTedWin),
      bShowAllTraces_(bShowAllTraces),
      bShowABIBases_(bShowABIBases),
      bShowOmbryBases_(bShowOmbryBases),
      bShowConsensus_(bShowConsensus),
      bShowFragmentBases_(bShowFragmentBases),
      bShowFragmentPositions_(bShowFragmentPositions),
      bShowScrollBar_(bShowScrollBar),
      aBasePixelPositions_(100, "GuiTedWin::aBasePixelPositions_"),
      nTopPosition_(nRow),
      nBottomPosition_(nRow + 1) {
  // Show-all panes use a fixed magnification, as if the slider were at 10 (10 * 5 / 30, about
  // 1.67), and a vertical magnification of 100; other panes map the current slider value the same
  // way.
  if (bShowAllTraces_) {
    dHorizontalMagnification_ = 10 * 5.0 / 30.0;
    nVerticalMagnification_ = 100;
  } else {
    dHorizontalMagnification_ = nHorizontalSliderValue_ * 5.0 / 30.0;
  }
}

// The owning editor, reached through the TedWin; the three accessors below go through it as well.
Teditor* TedWinDisplay::pTeditorGet() const { return pTedWin_->pTeditor_; }

TeditorDisplay* TedWinDisplay::pGuiTeditorGet() const { return pTeditorGet()->pGuiTeditor_; }

// The pane the others align to when they scroll together.
TedWinDisplay* TedWinDisplay::pGetGuiTedWinScrollMaster() const { return pTeditorGet()->pGuiTedWinScrollMaster_; }

bool TedWinDisplay::bGuiTedWinsScrollTogether() const { return pTeditorGet()->bScrollTogether_; }

// ---- rows ----

int TedWinDisplay::nGetTextWindowHeight(eTeditorType eType) const {
  // Called-base and read rows are one font height tall. The consensus row is two pixels taller,
  // and guiDrawConsSepLine draws on its last pixel row. Any other type fails the assertion.
  switch (eType) {
    case eABICalledBases:
    case eOmbryCalledBases:
    case eFragmentBase:
      return nFontHeight_;
    case eConsensusBase:
      return nFontHeight_ + 2;
    default:
      TEDWIN_ASSERT(false, "false");
  }
}

// The read scale's numbers sit one font height lower when fragment positions are shown.
int TedWinDisplay::nScaleNumbersBaseline(eScaleType eType) const {
  if (eType == eConsensusScale) return nFontHeight_;
  TEDWIN_ASSERT(eType == eReadScale, "false");
  return bShowFragmentPositions_ ? 2 * nFontHeight_ : nFontHeight_;
}

// Position rows use the scale baselines; text rows put the baseline one descent above the row's
// bottom.
int TedWinDisplay::nGetTextBaseline(eTeditorType eType) const {
  if (eType == eConsensusPositions) return nScaleNumbersBaseline(eConsensusScale);
  if (eType == eFragmentPositions) return nScaleNumbersBaseline(eReadScale);
  return nGetTextWindowHeight(eType) - nFontDescent_;
}

// The baseline plus half an ascent is where the scale line lies (see nScaleLineY), and half a font
// height is added below it for ticks. For example, height 14, ascent 11 and positions off give 19
// + 7 = 26.
int TedWinDisplay::nScaleAreaHeight() const {
  return static_cast<int>(nScaleNumbersBaseline(eReadScale) + nFontAscent_ * 0.5) +
         static_cast<int>(nFontHeight_ * 0.5);
}

// A row's area index is its enum value, checked to lie within the drawable types.
int TedWinDisplay::nAreaOfType(eTeditorType eType) const {
  TEDWIN_ASSERT(eType >= eABICalledBases && eType <= eShowAllTracesScale, "false");
  return eType;
}

// ---- geometry ----

int TedWinDisplay::nGetTraceWindowPointsWide() const {
  // Rounded pane width in trace points; for example, 600 pixels at 1.5 give 400.
  return static_cast<int>(nGetTraceWindowPixelWidth() / dHorizontalMagnification_ + 0.5);
}

// Points left of the leftmost point give negative pixels; for example, point 310 with leftmost 300
// at 1.5 gives (10 * 1.5 + 0.5) = 15.
int TedWinDisplay::nPixelXFromPoint(int nPoint) const {
  return static_cast<int>((static_cast<double>(nPoint) - nLeftMostPoint_) * dHorizontalMagnification_ + 0.5);
}

// The saved positions are indexed from nLeftMostConsPos_, so the column must lie in the saved
// range.
int TedWinDisplay::nPixelXFromConsPos(int nConsPos) const {
  return aBasePixelPositions_[static_cast<size_t>(static_cast<long>(nConsPos) - nLeftMostConsPos_)];
}

// A column's cell starts halfway between its saved pixel and the previous one (40 and 52 give 46);
// the first cell starts at 0.
int TedWinDisplay::nLeftPixelXFromConsPos(int nConsPos) const {
  const int k = nConsPos - nLeftMostConsPos_;
  if (k == 0) return 0;
  return (aBasePixelPositions_[static_cast<size_t>(k - 1)] + aBasePixelPositions_[static_cast<size_t>(k)]) / 2;
}

// The cell ends halfway to the next saved pixel; the last cell runs to the pane's right edge.
int TedWinDisplay::nRightPixelXFromConsPos(int nConsPos) const {
  const int k = nConsPos - nLeftMostConsPos_;
  if (k == aBasePixelPositions_.length() - 1) return nGetTraceWindowPixelWidth() - 1;
  return (aBasePixelPositions_[static_cast<size_t>(k)] + aBasePixelPositions_[static_cast<size_t>(k + 1)]) / 2;
}

// A binary search finds the first saved pixel at or right of nPixelX, then the cell midpoint picks
// that column or the one before. With saved 10, 22 and 34, pixel 17 gives 1 because 17 >= 16, and
// pixel 15 gives 0. Pixels past the last column give the last one; with no saved positions the
// result is -1.
int TedWinDisplay::nZeroBasedBaseIndexFromPixelX(int nPixelX) const {
  const int n = aBasePixelPositions_.length();
  // the saved positions rise strictly: the first at or right of the pixel
  int nLow = 0, nHigh = n;
  while (nLow < nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (aBasePixelPositions_[static_cast<size_t>(nMid)] >= nPixelX)
      nHigh = nMid;
    else
      nLow = nMid + 1;
  }
  if (nLow == n) return n - 1;
  if (nLow == 0) return 0;
  return nPixelX >= nLeftPixelXFromConsPos(nLeftMostConsPos_ + nLow) ? nLow : nLow - 1;
}

int TedWinDisplay::nConsPosFromPixelX(int nPixelX) const {
  return nLeftMostConsPos_ + nZeroBasedBaseIndexFromPixelX(nPixelX);
}

// The last column follows from the count of saved positions.
void TedWinDisplay::getSavedRangeOfConsensusPositions(int& nFirst, int& nLast) const {
  nFirst = nLeftMostConsPos_;
  nLast = nFirst + aBasePixelPositions_.length() - 1;
}

void TedWinDisplay::getSavedRangeOfConsensusPositionsOnScreen(int& nFirst, int& nLast, bool& bNone) const {
  // -99 is the mark that clearBasePixelPositions leaves when nothing is saved.
  if (nLeftMostConsPos_ == -99 || aBasePixelPositions_.length() == 0) {
    bNone = true;
    return;
  }
  bNone = false;
  getSavedRangeOfConsensusPositions(nFirst, nLast);
  const LocatedFragment* pRead = pTedWin_->pLocFragGet();
  const int a = pRead->nGetAlignStart();
  // Drops an end column whose peak falls outside the points now in view.
  if (pRead->nGetPointPos(nFirst - a + 1) < nLeftMostPoint_) ++nFirst;
  if (pRead->nGetPointPos(nLast - a + 1) > nLeftMostPoint_ + nGetTraceWindowPointsWide() - 1) --nLast;
  // A single column whose peak lies off the screen leaves none.
  if (nFirst > nLast) bNone = true;
}

// Only the length is reset, so the storage is kept for the next layout.
void TedWinDisplay::clearBasePixelPositions() {
  aBasePixelPositions_.nCurrentLength_ = 0;
  nLeftMostConsPos_ = -99;
}

// Each pixel is pushed at least one character width past the previous one, so letters never
// overlap and the saved positions rise strictly, as the search in nZeroBasedBaseIndexFromPixelX
// needs. Columns must be appended in order from nLeftMostConsPos_, which the assertion checks.
void TedWinDisplay::guiSetBasePixelPosition(int nConsPos, int nPoint) {
  int x = nPixelXFromPoint(nPoint);
  if (aBasePixelPositions_.length() > 0 && x < nLastBasePixelX_ + nCharWidth_) x = nLastBasePixelX_ + nCharWidth_;
  aBasePixelPositions_.append(x);
  TEDWIN_ASSERT(aBasePixelPositions_.length() - 1 == nConsPos - nLeftMostConsPos_,
                "(int)aBasePixelPositions_.length() - 1 == nConsPos - nLeftMostConsPos_");
  nLastBasePixelX_ = x;
}

// ---- drawing ----

void TedWinDisplay::guiDrawBaseAtPeakPosition(eTeditorType eType, int nPoint, char c, GuiColorText* pColor,
                                              bool bFirst) {
  // Centres the glyph on its peak using the font bearings; after the first base, it is pushed at
  // least one character width past the previous one.
  int x = nPixelXFromPoint(nPoint) - (nLeftBearing_ + nRightBearing_) / 2;
  if (!bFirst) x = std::max(x, nLastBasePixelX_ + nCharWidth_);
  drawText(nAreaOfType(eType), pColor, false, x, nGetTextBaseline(eType), &c, 1);
  nLastBasePixelX_ = x;
}

void TedWinDisplay::guiDrawBaseAtSavedPixelPosition(eTeditorType eType, int nConsPos, char c, GuiColorText* pColor) {
  const int nArea = nAreaOfType(eType);
  const int nLeft = nLeftPixelXFromConsPos(nConsPos);
  const int nRight = nRightPixelXFromConsPos(nConsPos);
  const int nBaseline = nGetTextBaseline(eType);
  // Fills the whole cell from the ascent line down one font height before drawing the letter at
  // the cell's saved pixel.
  fillRectangle(nArea, pColor, false, nLeft, nBaseline - nFontAscent_, nRight - nLeft, nFontHeight_);
  drawText(nArea, pColor, true, nPixelXFromConsPos(nConsPos) - (nLeftBearing_ + nRightBearing_) / 2, nBaseline, &c,
           1);
}

void TedWinDisplay::guiDrawBaseWithoutBackgroundAtSavedPixelPosition(eTeditorType eType, int nConsPos, char c,
                                                                     GuiColorText* pColor) {
  drawText(nAreaOfType(eType), pColor, false, nPixelXFromConsPos(nConsPos) - (nLeftBearing_ + nRightBearing_) / 2,
           nGetTextBaseline(eType), &c, 1);
}

void TedWinDisplay::guiDrawHalfCharacterTagAtSavedPixelPosition(eTeditorType eTeditorTypee, int nConsPos,
                                                                GuiColorText* pColor) {
  TEDWIN_ASSERT(eTeditorTypee == eFragmentBase || eTeditorTypee == eConsensusBase,
                "eTeditorTypee == eFragmentBase || eTeditorTypee == eConsensusBase");
  // The mark is a bar at the bottom of the text row, with a height that is a percentage of the
  // font height: 14 at 50% gives 7.
  const int nBottom = nGetTextBaseline(eTeditorTypee) - nFontAscent_ + nFontHeight_;
  const int h = nFontHeight_ * pContigWinParameters()->nTagColorPerCentOfBase_ / 100;
  const int nLeft = nLeftPixelXFromConsPos(nConsPos);
  fillRectangle(nAreaOfType(eTeditorTypee), pColor, false, nLeft, nBottom - h,
                nRightPixelXFromConsPos(nConsPos) - nLeft, h);
}

// Covers from the first column's left edge to the last column's right edge inclusive (hence the
// +1), the full height of the read row.
void TedWinDisplay::guiHighlightBackground(int nConsPosLeft, int nConsPosRight) {
  const int nLeft = nLeftPixelXFromConsPos(nConsPosLeft);
  fillRectangle(eFragmentBase, pGuiColorTextHighlightBackground_, true, nLeft, 0,
                nRightPixelXFromConsPos(nConsPosRight) - nLeft + 1, nGetTextWindowHeight(eFragmentBase));
}

void TedWinDisplay::guiClearWindow(eTeditorType eType) { clearArea(nAreaOfType(eType)); }

void TedWinDisplay::clearTracesWindow() { clearArea(nTracesArea); }

namespace {

// In the show-all header the line lies one pixel below the numbers' ascent; in a pane it lies half
// an ascent below the read scale's number baseline.
int nScaleLineY(const TedWinDisplay* p, bool bInWindow) {
  return bInWindow ? p->nFontAscent_ + 1
                   : static_cast<int>(p->nScaleNumbersBaseline(eReadScale) + p->nFontAscent_ * 0.5);
}

}  // namespace

void TedWinDisplay::guiDrawScaleLine(bool bInWindow) {
  const int y = nScaleLineY(this, bInWindow);
  drawLine(bInWindow ? eShowAllTracesScale : eScale, pGuiColorTextForScale_, 0, y, nGetTraceWindowPixelWidth() - 1,
           y);
}

void TedWinDisplay::guiDrawScaleTick(int nConsPos, bool bLong, bool bInWindow) {
  const int x = nPixelXOfTick(nConsPos);
  const int y = nScaleLineY(this, bInWindow);
  // Long ticks are half a font height; short ones are a third of that.
  int nLength = static_cast<int>(nFontHeight_ * 0.5);
  if (!bLong) nLength /= 3;
  drawLine(bInWindow ? eShowAllTracesScale : eScale, pGuiColorTextForScale_, x, y, x, y + nLength);
}

void TedWinDisplay::guiDrawScaleNumber(int nNumber, int nConsPos, eScaleType eType, bool bInWindow) {
  char sz[32];
  // Centres the number on its tick by its character count times the character width.
  const int nChars = std::snprintf(sz, sizeof(sz), "%d", nNumber);
  const int x = nPixelXOfTick(nConsPos) - (nChars * nCharWidth_) / 2;
  const int y = bInWindow ? nFontAscent_ : nScaleNumbersBaseline(eType);
  drawText(bInWindow ? eShowAllTracesScale : eScale, pGuiColorTextForScaleNumbers_, false, x, y, sz, nChars);
}

void TedWinDisplay::guiDrawConsSepLine() {
  const int y = nGetTextWindowHeight(eConsensusBase) - 1;
  drawLine(eConsensusBase, pGuiColorTextForScale_, 0, y, nGetTraceWindowPixelWidth() - 1, y);
}

void TedWinDisplay::guiDrawVerticalLineThroughTraces(int nPoint) {
  const int x = nPixelXFromPoint(nPoint);
  drawLine(nTracesArea, pGuiColorTextForConsCursor_, x, 0, x, nGetTraceWindowHeight());
}

// Collects the peak height of every called base among the visible points: a, c, g and t read their
// own channel, and any other letter takes the largest of the four. The samples are sorted and the
// one at the percentile is taken; the factor is window height * fraction / sample. For example,
// 90% of 20 samples gives index 17, and height 200, fraction 0.8 and sample 400 give 0.4. With no
// called bases in view the factor is 100. The Ombry-called sequence is used when it exists,
// otherwise the read itself.
float TedWinDisplay::fGetScaleFactorToAutomaticallyScaleTraces() const {
  const LocatedFragment* pRead = pTedWin_->pLocFragGet();
  const int W = nGetTraceWindowPointsWide();
  int nFirst = 0, nLast = 0;
  bool bNone = true;
  pRead->getRangeOfOmbryCalledPositions(nLeftMostPoint_, nLeftMostPoint_ + W - 1, nFirst, nLast, bNone);
  if (bNone || nLast < nFirst) return 100.0f;
  const int n = nLast - nFirst + 1;
  const Sequence* pSeq = pRead->pSeqOmbryCalledBases_ ? pRead->pSeqOmbryCalledBases_ : pRead;
  const TraceFile* pTrace = pRead->pTraceFile_;
  vekValOrderedVectorOfInt aSamples(static_cast<size_t>(n), "fGetScaleFactorToAutomaticallyScaleTraces");
  for (int i = nFirst; i <= nLast; ++i) {
    const int nPeak = pSeq->nGetPointPos(i);
    const char c = (*pSeq)[i].cBase_;
    int nSample = 0;
    if (c == 'a' || c == 'c' || c == 'g' || c == 't') {
      nSample = pTrace->nGetTraceValue(c, nPeak);
    } else {
      for (char cChannel : {'a', 'c', 'g', 't'}) nSample = std::max(nSample, pTrace->nGetTraceValue(cChannel, nPeak));
    }
    aSamples.append(nSample);
  }
  aSamples.resort();
  // A percentile of 0 or above 100 would index before or past the samples:
  // it takes the smallest or the largest.
  const double dIndex = pContigWinParameters()->nAutomaticallyScaleTracesSamplePeakPercentile_ / 100.0 * n - 1;
  const int nIndex = dIndex <= 0 ? 0 : dIndex >= n - 1 ? n - 1 : static_cast<int>(dIndex);
  // Peaks of height 0 everywhere in view: any factor draws them flat; one
  // avoids the division by zero.
  const int v = std::max(aSamples[static_cast<size_t>(nIndex)], 1);
  return static_cast<float>(nGetTraceWindowHeight() *
                            pContigWinParameters()->dAutomaticallyScaleTracesSamplePeakHeightFractionOfWindowHeight_ / v);
}

void TedWinDisplay::drawTrace(char cChannel) {
  TEDWIN_ASSERT(cChannel == 'A' || cChannel == 'C' || cChannel == 'G' || cChannel == 'T', "FALSE");
  const LocatedFragment* pRead = pTedWin_->pLocFragGet();
  const TraceFile* pTrace = pRead->pTraceFile_;
  const sorvelParameters* pCP = pContigWinParameters();
  float s = 0;
  int o = 0;
  if (pCP->bAutomaticallyScaleTraces_) {
    // Automatic scaling also subtracts the trace minimum so that it sits on the bottom row; the
    // manual factor is the pane's percentage times the setting over 30.
    s = fGetScaleFactorToAutomaticallyScaleTraces() * (nVerticalMagnification_ / 100.0f);
    o = pTrace->nMinTraceValue_;
  } else {
    s = (nVerticalMagnification_ / 100.0f) * (pCP->nVerticalTraceMagnification_ / 30.0f);
  }
  const int h = nGetTraceWindowHeight();
  const int W = nGetTraceWindowPointsWide();
  // Clips to both the view and the trace; a view wholly off the trace draws nothing.
  const int nFirst = std::max(nLeftMostPoint_, 0);
  const int nLast = std::min(nLeftMostPoint_ + W - 1, pTrace->nNumberOfPoints_ - 1);
  if (nLast < nFirst) return;
  const RWTValOrderedVector<unsigned int>* pValues = cChannel == 'A'   ? pTrace->pTraceA_
                                                     : cChannel == 'C' ? pTrace->pTraceC_
                                                     : cChannel == 'G' ? pTrace->pTraceG_
                                                                       : pTrace->pTraceT_;
  // Values grow upward from the bottom: y = h - (value - o) * s. Points are sent in polylines of
  // at most nMaxPointsPerPolyline points, and a last chunk of a single point is not drawn.
  traceXPoint aPoints[nMaxPointsPerPolyline];
  int nPoints = 0;
  for (int p = nFirst; p <= nLast; ++p) {
    const long nValue = static_cast<long>((*pValues)[static_cast<size_t>(p)]);
    aPoints[nPoints].x = sWindowCoordinate(nPixelXFromPoint(p));
    aPoints[nPoints].y = sWindowCoordinate(h - static_cast<long>((nValue - o) * static_cast<double>(s)));
    if (++nPoints == nMaxPointsPerPolyline) {
      drawTracePolyline(cChannel, aPoints, nPoints);
      // the next polyline starts where this one ended
      aPoints[0] = aPoints[nPoints - 1];
      nPoints = 1;
    }
  }
  if (nPoints > 1) drawTracePolyline(cChannel, aPoints, nPoints);
}

// The flag is static and shared by every pane, so the style changes only when a pane needs a
// different one from the last set.
void TedWinDisplay::maybeChangeTracesDashedOrNot(bool bDashed) {
  if (bDashed == bTracesGCSetToDashed_) return;
  bTracesGCSetToDashed_ = bDashed;
  setTracesLineStyle(bDashed);
}

// ---- buttons and labels ----

void TedWinDisplay::changeGuiTedWinsScrollTogetherButtons(bool bTogether) { applyScrollTogetherButtons(bTogether); }

// The sense is stored first, then shown by the screen layer; the undo pair below works the same
// way.
void TedWinDisplay::setReadSenseForward() {
  bReadSenseReverse_ = false;
  applyReadSense();
}

void TedWinDisplay::setReadSenseReverse() {
  bReadSenseReverse_ = true;
  applyReadSense();
}

void TedWinDisplay::activateUndoButton() {
  bUndoButtonSensitive_ = true;
  applyUndoButton();
}

void TedWinDisplay::deactivateUndoButton() {
  bUndoButtonSensitive_ = false;
  applyUndoButton();
}

// The slider maps to magnification as value * 5 / 30, so 30 gives 5.0. The TedWin then handles the
// change.
void TedWinDisplay::horizontalMagnificationSliderMoved(int nValue) {
  nHorizontalSliderValue_ = nValue;
  dHorizontalMagnification_ = nValue * 5.0 / 30.0;
  pTedWin_->userChangedHorizontalMagnification();
}

// Only the traces are redrawn, because bases and scale do not depend on vertical magnification.
void TedWinDisplay::verticalMagnificationSliderMoved(int nValue) {
  nVerticalMagnification_ = nValue;
  pTedWin_->drawTraces();
}
