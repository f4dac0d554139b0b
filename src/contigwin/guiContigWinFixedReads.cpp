// The area of reads fixed at the top of an aligned reads window: its size,
// its drawing primitives, its input and its popup menu.
#include <Xm/DrawingA.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

#include <cstdlib>

#include "contigWin.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiContigWin.h"
#include "sorvel.h"

namespace {

// Every callback that setUpFixedReadsArea registers gets the GuiContigWin itself as client data,
// and this cast recovers it.
GuiContigWin* pGui(XtPointer p) { return static_cast<GuiContigWin*>(p); }

// Sends each input event of the fixed reads area, with the drawing area's call data, to
// GuiInputCallbackFixedReads inside guiRunInCallbackWrapper.
void fixedReadsInputXtCb(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([p, pCallData] {
    pGui(p)->GuiInputCallbackFixedReads(static_cast<XmDrawingAreaCallbackStruct*>(pCallData));
  });
}

// On every expose this redraws all names and then all bases of the fixed reads, whatever rectangle
// was exposed, because the call data is ignored.
void fixedReadsExposureXtCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    ContigWin* pContigWin = pGui(p)->pContigWin_;
    pContigWin->drawFragmentNamesOfFixedReads();
    pContigWin->drawBasesOfFixedReads();
  });
}

// Reads a widget's current XmNheight. Dimension is the toolkit's unsigned 16-bit size, which is
// why callers clamp to 65535.
Dimension dimHeightOf(Widget w) {
  Dimension n = 0;
  XtVaGetValues(w, XmNheight, &n, nullptr);
  return n;
}

}  // namespace

void GuiContigWin::setUpFixedReadsArea() {
  // Traversal must be on for the fixed area to take keyboard focus, which XmProcessTraversal in
  // the press handler asks for.
  XtVaSetValues(widFixedReadsDrawingArea_, XmNtraversalOn, True, nullptr);
  XtAddCallback(widFixedReadsDrawingArea_, XmNinputCallback, fixedReadsInputXtCb, this);
  XtAddCallback(widFixedReadsDrawingArea_, XmNexposeCallback, fixedReadsExposureXtCb, this);
}

// Works like GuiInputCallback of the main drawing area but calls the fixed-reads variants of press
// and release, and passes an extra true to inputKeyPress.
void GuiContigWin::GuiInputCallbackFixedReads(XmDrawingAreaCallbackStruct* pCallData) {
  XEvent* pEvent = pCallData->event;
  // A callback without an event has nothing to dispatch.
  if (!pEvent) return;
  switch (pEvent->type) {
    case ButtonPress:
      // Moves keyboard focus to the fixed area so that later key presses arrive here.
      XmProcessTraversal(widFixedReadsDrawingArea_, XmTRAVERSE_CURRENT);
      // Kept so that popupMenuFixedReads can place its menu at this press.
      lastButtonPress_ = pEvent->xbutton;
      pContigWin_->inputFixedReadsButtonPress(static_cast<int>(pEvent->xbutton.button), pEvent->xbutton.state,
                                              pEvent->xbutton.x, pEvent->xbutton.y);
      return;
    case ButtonRelease:
      pContigWin_->inputFixedReadsButtonRelease(static_cast<int>(pEvent->xbutton.button), pEvent->xbutton.x,
                                                pEvent->xbutton.y);
      return;
    case KeyPress: {
      char cChar = 0;
      const contigWinKey eKey = eKeyOfEvent(&pEvent->xkey, cChar);
      pContigWin_->inputKeyPress(eKey, cChar, pEvent->xkey.x, pEvent->xkey.y, true);
      return;
    }
    default:
      return;
  }
}

// Moves n text lines of height from the main drawing area to the frame of the fixed reads, so
// their sum stays the same; a negative n moves height back. With nCharHeight_ 15, n 2, frame 40
// and drawing area 600, the result is frame 70 and drawing area 570.
void GuiContigWin::changeSizeOfFixedReadsArea(int n) {
  const int nFrame = dimHeightOf(widFixedReadsFrame_);
  const int nDrawing = dimHeightOf(widDrawingArea_);
  // The window checks before a fix that a line of height stays below; the
  // heights are the toolkit's 16-bit dimensions.
  const int nNewFrame = std::max(1, std::min(65535, nFrame + n * nCharHeight_));
  const int nNewDrawing = std::max(1, std::min(65535, nDrawing - n * nCharHeight_));
  XtVaSetValues(widFixedReadsFrame_, XmNheight, static_cast<Dimension>(nNewFrame), nullptr);
  XtVaSetValues(widDrawingArea_, XmNheight, static_cast<Dimension>(nNewDrawing), nullptr);
  // Only when SORVEL_TEST_EVENTS is set. The heights are read back from the widgets after setting,
  // so the record shows what the toolkit granted rather than what was asked.
  if (getenv("SORVEL_TEST_EVENTS"))
    recordTestEvent("fixed reads " + RWCString(static_cast<long>(pContigWin_->aReadsFixedAtTop_.length())) +
                    " frame height " + RWCString(static_cast<long>(dimHeightOf(widFixedReadsFrame_))) +
                    " drawing area height " + RWCString(static_cast<long>(dimHeightOf(widDrawingArea_))));
}

void GuiContigWin::guiDrawFragmentNameOfFixedRead(int nLine, const RWCString& soName, bool bHighlighted) {
  // An image string also paints its background, so the new name covers whatever name was drawn
  // there before.
  drawImageStringIn(widFixedReadsDrawingArea_,
                    bHighlighted ? pGuiColorTextHighlightedReadName_ : pGuiColorTextReadName_,
                    nFragmentNameXPixelPosition(), nFragLineToPixelYOfFixedRead(nLine), soName);
}

void GuiContigWin::guiDrawSequencingDirectionArrowOfFixedRead(int nLine, bool bComplemented, bool bTracesShown) {
  Window window = XtWindow(widFixedReadsDrawingArea_);
  // Nothing is drawn while the area has no window, that is, before it is realized.
  if (!window) return;
  const XPoint* aPoints = bComplemented ? aReverseArrowPoints_ : aForwardArrowPoints_;
  XPoint aMoved[4];
  // The stored four-point arrow shape is moved to the direction column, with its origin one
  // descent above the line's baseline. For a point (3,-5), nX0 100, baseline 40 and descent 3, the
  // result is (103,32). The results are cast to short because XPoint holds shorts.
  const int nX0 = nDirectionIndicatorPixelX(), nY0 = nFragLineToPixelYOfFixedRead(nLine) - nCharDescent_;
  for (int n = 0; n < 4; ++n) {
    aMoved[n].x = static_cast<short>(aPoints[n].x + nX0);
    aMoved[n].y = static_cast<short>(aPoints[n].y + nY0);
  }
  GuiColorText* pColor = bTracesShown ? pGuiColorTextDirectionArrowTracesUp_ : pGuiColorTextDirectionArrow_;
  XFillPolygon(XtDisplay(widFixedReadsDrawingArea_), window, pColor->gcGet(), aMoved, 4, Convex, CoordModeOrigin);
}

void GuiContigWin::guiDrawFixedReadColorWord(int nColumn, int nLine, const RWCString& soWord, GuiColorText* pColor) {
  const int nY = nFragLineToPixelYOfFixedRead(nLine);
  // A negative y from nFragLineToPixelYOfFixedRead means nothing is drawn.
  if (nY >= 0) drawImageStringIn(widFixedReadsDrawingArea_, pColor, nColumnPixelX(nColumn), nY, soWord);
}

// Fills a bar nTagBarHeight pixels tall that rises from the bottom of the character cell, with the
// reverse GC of the color. With baseline 40, descent 3 and height 4, the bottom is 42 and the bar
// covers rows 39 to 42, nChars character widths wide.
void GuiContigWin::guiDrawHalfCharacterTagFixedRead(int nColumn, int nLine, int nChars, GuiColorText* pColor) {
  Window window = XtWindow(widFixedReadsDrawingArea_);
  if (!window || !pColor) return;
  const int nHeight = nTagBarHeight();
  const int nBottom = nFragLineToPixelYOfFixedRead(nLine) + nCharDescent_ - 1;
  // Skips a bar whose bottom lies above the area or whose height is not positive.
  if (nBottom < 0 || nHeight <= 0) return;
  XFillRectangle(XtDisplay(widFixedReadsDrawingArea_), window, pColor->gcGetReverse(), nColumnPixelX(nColumn),
                 nBottom - nHeight + 1, static_cast<unsigned>(nChars * nCharWidth_), static_cast<unsigned>(nHeight));
}

void GuiContigWin::guiDrawBasesWithoutBackgroundFixedRead(int nColumn, int nLine, const RWCString& soBases,
                                                          GuiColorText* pColor) {
  Window window = XtWindow(widFixedReadsDrawingArea_);
  const int nY = nFragLineToPixelYOfFixedRead(nLine);
  if (!window || !pColor || nY < 0) return;
  // XDrawString paints only the glyphs, not their background, so the bases go over what is already
  // drawn there, such as tag bars.
  XDrawString(XtDisplay(widFixedReadsDrawingArea_), window, pColor->gcGet(), nColumnPixelX(nColumn), nY,
              soBases.data(), soBases.length());
}

void GuiContigWin::drawImageStringIn(Widget w, GuiColorText* pColor, int nX, int nY, const RWCString& so) {
  // Used for drawing in the fixed area. It does nothing before the widget is realized or when no
  // color is given.
  if (!XtWindow(w) || !pColor) return;
  XDrawImageString(XtDisplay(w), XtWindow(w), pColor->gcGet(), nX, nY, so.data(), so.length());
}

void GuiContigWin::popupMenuFixedReads() {
  // aPopupMenuDynamicItems_ is the same list that the main popup menu uses, so the earlier items
  // are destroyed first, whichever menu made them.
  resetPopupMenuLabels();
  popupMenuFilling filling;
  pContigWin_->fillPopupMenuFixedReads(filling);
  putItemsIntoMenu(widPopupMenuFixedReads_, filling);
  XButtonEvent event = lastButtonPress_;
  // Places the menu 20 pixels below the press, measured on the screen.
  event.y_root += 20;
  XmMenuPosition(widPopupMenuFixedReads_, &event);
  XtManageChild(widPopupMenuFixedReads_);
}
