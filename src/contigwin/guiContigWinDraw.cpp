// The drawing primitives of an aligned reads window: window columns and read
// lines become pixels of the drawing area, and each call is one X request.
// Text is an image string (its cells filled with the record's background
// first) unless it is drawn over a tag bar or as a frame of the translation.
#include <algorithm>

#include "contigWin.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiContigWin.h"

// XDrawImageString fills each character cell with the GC's background before drawing the glyph, so
// old pixels underneath are wiped. It returns without drawing when window() gives no window or no
// colour record is passed.
void GuiContigWin::drawImageString(GuiColorText* pColor, int nX, int nY, const RWCString& so) {
  if (!window() || !pColor) return;
  XDrawImageString(pDisplay(), window(), pColor->gcGet(), nX, nY, so.data(), so.length());
}

// XDrawString paints only the glyphs' foreground pixels, so a tag bar or anything else already
// drawn beneath stays visible around the letters.
void GuiContigWin::drawString(GuiColorText* pColor, int nX, int nY, const RWCString& so) {
  if (!window() || !pColor) return;
  XDrawString(pDisplay(), window(), pColor->gcGet(), nX, nY, so.data(), so.length());
}

void GuiContigWin::drawLine(GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) {
  if (!window() || !pColor) return;
  XDrawLine(pDisplay(), window(), pColor->gcGet(), nX1, nY1, nX2, nY2);
}

void GuiContigWin::guiClearContigWindow() {
  // A width and height of 0 make XClearArea clear from the origin to the window's full extent.
  // False asks for no Expose events, so clearing does not trigger another redraw.
  if (window()) XClearArea(pDisplay(), window(), 0, 0, 0, 0, False);
}

void GuiContigWin::guiClearFixedReadsWindow() {
  // This clears the fixed-reads area in the same way, but through that widget's own window, which
  // is zero until the widget is realized.
  if (XtWindow(widFixedReadsDrawingArea_)) XClearArea(pDisplay(), XtWindow(widFixedReadsDrawingArea_), 0, 0, 0, 0, False);
}

// ---- scale ----

void GuiContigWin::guiDrawScaleHorizontalLine() {
  const int nY = nScaleLinePixelY();
  drawLine(pGuiColorTextScale_, nFragmentBasesStartPixelX(), nY, nGetContigWindowPixelWidth(), nY);
}

void GuiContigWin::guiDrawScaleLittleTick(int nColumn) {
  const int nX = nColumnMiddlePixelX(nColumn), nY = nScaleLinePixelY();
  // The little tick is 30% of the marks height, truncated: with a height of 10 it is 3 pixels
  // long, against 10 for a big tick and 15 for a big-big tick.
  drawLine(pGuiColorTextScale_, nX, nY, nX, nY + static_cast<int>(nScaleMarksHeight() * 0.3));
}

void GuiContigWin::guiDrawScaleBigTick(int nColumn) {
  const int nX = nColumnMiddlePixelX(nColumn), nY = nScaleLinePixelY();
  drawLine(pGuiColorTextScale_, nX, nY, nX, nY + nScaleMarksHeight());
}

void GuiContigWin::guiDrawScaleBigBigTick(int nColumn) {
  const int nX = nColumnMiddlePixelX(nColumn), nY = nScaleLinePixelY();
  drawLine(pGuiColorTextScale_, nX, nY, nX, nY + static_cast<int>(nScaleMarksHeight() * 1.5));
}

void GuiContigWin::guiDrawScaleNumber(int nColumn, const RWCString& soNumber) {
  // This centres the number on the column by shifting left by half the width of all characters but
  // the first. For "100" with 8-pixel characters the shift is (2*8)/2 = 8, so the middle digit
  // sits over the column.
  const int nX = nColumnPixelX(nColumn) - ((soNumber.length() - 1) * nCharWidth_) / 2;
  drawImageString(pGuiColorTextScaleOnBackground_, nX, nScaleNumbersBaseline(), soNumber);
}

// ---- consensus ----

void GuiContigWin::guiDrawConsensusLabel(GuiColorText* pColor) {
  // The consensus label starts at the same x as the read names, so it lines up with them on its
  // own baseline.
  drawImageString(pColor, nFragmentNameXPixelPosition(), nConsensusBaselinePixelY_, "CONSENSUS");
}

void GuiContigWin::guiDrawConsensusColorWord(int nColumn, const RWCString& soWord, GuiColorText* pColor) {
  drawImageString(pColor, nColumnPixelX(nColumn), nConsensusBaselinePixelY_, soWord);
}

void GuiContigWin::guiDrawOneConsensusChar(char cBase, int nColumn, GuiColorText* pColor) {
  drawImageString(pColor, nColumnPixelX(nColumn), nConsensusBaselinePixelY_, RWCString(cBase));
}

void GuiContigWin::guiDrawConsensusSeparatorLine(GuiColorText* pColor) {
  const int nY = nConsensusSeparatorLinePixelY();
  drawLine(pColor, nFragmentBasesStartPixelX(), nY, nGetContigWindowPixelWidth(), nY);
}

// ---- reads ----

void GuiContigWin::guiDrawReadPrefix(int nLine, const RWCString& soPrefix, GuiColorText* pColor) {
  const int nY = nFragLineToPixelY(nLine);
  // A null colour falls back to the application's default record for read prefixes, so callers may
  // pass none.
  if (!pColor) pColor = GuiApp::pGetGuiApp()->pGuiColorTextReadPrefixDefault_;
  if (nY >= 0) drawImageString(pColor, 0, nY, soPrefix);
}

int GuiContigWin::nGuiDrawFragmentName(int nLine, const RWCString& soName, bool bHighlighted) {
  const int nY = nFragLineToPixelY(nLine);
  // A negative y from nFragLineToPixelY means nothing is drawn, and 0 is returned. Otherwise the
  // name is drawn and 1 is returned.
  if (nY < 0) return 0;
  drawImageString(bHighlighted ? pGuiColorTextHighlightedReadName_ : pGuiColorTextReadName_,
                  nFragmentNameXPixelPosition(), nY, soName);
  return 1;
}

int GuiContigWin::nGuiDrawSequencingDirectionArrow(int nLine, bool bComplemented, bool bTracesShown) {
  const int nY = nFragLineToPixelY(nLine);
  // This returns 1 even when nothing is drawn, unlike nGuiDrawFragmentName.
  if (nY < 0 || !window()) return 1;
  const XPoint* aPoints = bComplemented ? aReverseArrowPoints_ : aForwardArrowPoints_;
  XPoint aMoved[4];
  // The arrow tables hold offsets from an origin at the direction indicator's x and at the
  // baseline minus the descent. A baseline of 40 with a descent of 3 puts the origin at y 37. The
  // sums are cast to short because XPoint fields are short.
  const int nX0 = nDirectionIndicatorPixelX(), nY0 = nY - nCharDescent_;
  for (int n = 0; n < 4; ++n) {
    aMoved[n].x = static_cast<short>(aPoints[n].x + nX0);
    aMoved[n].y = static_cast<short>(aPoints[n].y + nY0);
  }
  GuiColorText* pColor = bTracesShown ? pGuiColorTextDirectionArrowTracesUp_ : pGuiColorTextDirectionArrow_;
  // Convex tells the server the four points form a convex shape, which lets it use a simpler fill.
  XFillPolygon(pDisplay(), window(), pColor->gcGet(), aMoved, 4, Convex, CoordModeOrigin);
  return 1;
}

void GuiContigWin::guiDrawReadColorWord(int nColumn, int nLine, const RWCString& soWord, GuiColorText* pColor) {
  const int nY = nFragLineToPixelY(nLine);
  if (nY >= 0) drawImageString(pColor, nColumnPixelX(nColumn), nY, soWord);
}

void GuiContigWin::guiDrawHalfCharacterTag(bool bRead, int nColumn, int nChars, int nLine, GuiColorText* pColor) {
  const int nBaseline = bRead ? nFragLineToPixelY(nLine) : nConsensusBaselinePixelY_;
  if ((bRead && nBaseline < 0) || !window() || !pColor) return;
  const int nHeight = nTagBarHeight();
  // The bar's bottom is the last pixel row of the descent, and it grows upward. With baseline 40,
  // descent 4 and height 5, the bottom is 43 and the top is 39. It is filled with the record's
  // reverse GC.
  const int nBottom = nBaseline + nCharDescent_ - 1;
  const int nTop = nBottom - nHeight + 1;
  // Nothing is drawn when the bar lies wholly above the window or has no height.
  if (nTop + nHeight < 0 || nHeight <= 0) return;
  XFillRectangle(pDisplay(), window(), pColor->gcGetReverse(), nColumnPixelX(nColumn), nTop,
                 static_cast<unsigned>(nChars * nCharWidth_), static_cast<unsigned>(nHeight));
}

void GuiContigWin::guiDrawBasesWithoutBackground(bool bRead, int nColumn, int nLine, const RWCString& soBases,
                                                 GuiColorText* pColor) {
  // Consensus bases use the fixed consensus baseline, which this code does not check for being
  // negative. Read bases are skipped when their line's y is negative.
  const int nY = bRead ? nFragLineToPixelY(nLine) : nConsensusBaselinePixelY_;
  if (nY >= 0) drawString(pColor, nColumnPixelX(nColumn), nY, soBases);
}

int GuiContigWin::nGuiDrawSepLine() {
  const int nY = nDirectionSepLinePixelY();
  // The separator line starts at the direction indicator's x rather than at the bases, so it also
  // spans the arrow column.
  drawLine(pGuiColorTextDirectionArrow_, nDirectionIndicatorPixelX(), nY, nGetContigWindowPixelWidth(), nY);
  return 1;
}

// ---- translation and cursor lines ----

void GuiContigWin::guiDrawProteinTranslationLabel(const RWCString& soLabel, int nFrameRow) {
  drawString(pGuiColorTextProteinTranslationLabels_, nFragmentNameXPixelPosition(), nProteinFrameBaseline(nFrameRow),
             soLabel);
}

void GuiContigWin::guiDrawAminoAcid(char cAminoAcid, int nColumn, int nFrameRow, GuiColorText* pColor) {
  drawString(pColor, nColumnPixelX(nColumn), nProteinFrameBaseline(nFrameRow), RWCString(cAminoAcid));
}

void GuiContigWin::guiDrawVerticalLineAtCursor(int nColumn) {
  // The line sits 2 pixels right of the column's middle. It runs from the consensus separator down
  // to the lower of the reads' bottom and the window height, so it stops at whichever comes first.
  const int nX = nColumnMiddlePixelX(nColumn) + 2;
  drawLine(pGuiColorTextVerticalLineAtCursor_, nX, nConsensusSeparatorLinePixelY(), nX,
           std::min(nGetFragmentBasesMaxPixelY(), nGetContigWindowPixelHeight()));
}

void GuiContigWin::guiDrawHorizontalLineAtCursor(int nLine) {
  const int nY = nFragLineToPixelY(nLine);
  if (nY >= 0)
    drawLine(pGuiColorTextHorizontalLineAtCursor_, 0, nY + nCharDescent_ - 1, nGetContigWindowPixelWidth(),
             nY + nCharDescent_ - 1);
}
