#ifndef TEDWINDISPLAY_H
#define TEDWINDISPLAY_H

// The screen layer of one trace pane (TedWin), free of any toolkit: the
// pane's geometry (the trace point at its left edge, the pixels per point,
// the pixel column of each consensus column shown), the conversions
// between points, columns and pixels, the automatic vertical scale, the
// trace curves cut into polylines, the scroll bar and slider values, the
// alignment of a pane under the pane the others follow, and the meaning of
// its mouse and keys. Only the operations that reach the X server are
// virtual: the Motif layer (GuiTedWin) implements them, and the tests and
// benchmarks implement them without a display.

#include "colorMode.h"
#include "contigWinDisplay.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"
#include "teditorTypes.h"

class TedWin;
class Teditor;
class TeditorDisplay;
class GuiColorText;

// One point of a trace curve in window coordinates, which the X protocol
// holds in 16 bits (the layout of an XPoint).
struct traceXPoint {
  short x;
  short y;
};

// A window coordinate brought into the 16-bit range (far beyond any
// window), so that a very tall trace or a far column never wraps around.
short sWindowCoordinate(long n);

// The most points sent in one polyline.
const int nMaxPointsPerPolyline = 2000;

class TedWinDisplay {
 public:
  // ---- colour records shared by every pane ----
  static bool bColorsAllocated_;
  static GuiColorText* pGuiColorTextA_;
  static GuiColorText* pGuiColorTextC_;
  static GuiColorText* pGuiColorTextG_;
  static GuiColorText* pGuiColorTextT_;
  static GuiColorText* pGuiColorTextN_;
  static GuiColorText* pGuiColorTextPad_;
  static GuiColorText* pGuiColorTextHighlightedA_;
  static GuiColorText* pGuiColorTextHighlightedC_;
  static GuiColorText* pGuiColorTextHighlightedG_;
  static GuiColorText* pGuiColorTextHighlightedT_;
  static GuiColorText* pGuiColorTextHighlightedN_;
  static GuiColorText* pGuiColorTextHighlightedX_;
  static GuiColorText* pGuiColorTextHighlightedPad_;
  static GuiColorText* pGuiColorTextHighlightBackground_;
  static GuiColorText* pGuiColorTextForScale_;
  static GuiColorText* pGuiColorTextForScaleNumbers_;
  static GuiColorText* pGuiColorTextForConsCursor_;
  // The line style the four trace records are set to now.
  static bool bTracesGCSetToDashed_;
  // Makes every record anew from the current colour names (the records
  // made before are kept: drawing code may still hold them).
  static void allocateColors(colorRecordMaker pfnMake);

  TedWin* pTedWin_;
  bool bShowAllTraces_;  // the compact layout of a show-all-traces window
  bool bShowABIBases_;
  bool bShowOmbryBases_;
  bool bShowConsensus_;
  bool bShowFragmentBases_;
  bool bShowFragmentPositions_;
  bool bShowScrollBar_;
  // The pane draws its consensus row and shared scale into the window's
  // header (a show-all-traces window's master).
  bool bDrawsIntoHeader_ = false;

  double dHorizontalMagnification_ = 5.0;  // pixels per trace point (m)
  int nLeftMostPoint_ = 0;                 // L
  int nVerticalMagnification_ = 100;       // percent
  int nLastBasePixelX_ = 0;
  RWTValOrderedVector<int> aBasePixelPositions_;
  int nLeftMostConsPos_ = -99;  // -99: no column is shown
  bool bConstructed_ = false;
  bool bMouseInWindow_ = true;
  bool bScrollingLeft_ = false;
  bool bScrollingTimerOn_ = false;

  // Font measures (the editor font's).
  int nCharWidth_ = 9;
  int nFontHeight_ = 15;
  int nFontAscent_ = 12;
  int nFontDescent_ = 3;
  int nLeftBearing_ = 0;
  int nRightBearing_ = 9;

  // The pane's row in a stacked window's pane form (top and bottom
  // positions on its fraction base).
  int nTopPosition_ = 0;
  int nBottomPosition_ = 1;

  // The scroll bar (value L, range 0 to T, slider W, page W - 1) and the
  // horizontal magnification slider, as last set.
  scrollBarValues scrollBar_;
  int nHorizontalSliderValue_ = 10;
  bool bUndoButtonSensitive_ = false;
  bool bReadSenseReverse_ = false;

  TedWinDisplay(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bShowABIBases, bool bShowOmbryBases,
                bool bShowConsensus, bool bShowFragmentBases, bool bShowFragmentPositions, bool bShowScrollBar);
  virtual ~TedWinDisplay() = default;
  TedWinDisplay(const TedWinDisplay&) = delete;
  TedWinDisplay& operator=(const TedWinDisplay&) = delete;

  Teditor* pTeditorGet() const;
  Teditor* pGetTeditor() const { return pTeditorGet(); }
  TeditorDisplay* pGuiTeditorGet() const;
  TedWinDisplay* pGetGuiTedWinScrollMaster() const;
  bool bGuiTedWinsScrollTogether() const;

  // ---- rows ----
  int nGetTextWindowHeight(eTeditorType eType) const;
  int nScaleNumbersBaseline(eScaleType eType) const;
  int nGetTextBaseline(eTeditorType eType) const;
  int nScaleAreaHeight() const;

  // ---- geometry ----
  int nGetTraceWindowPointsWide() const;
  int nPixelXFromPoint(int nPoint) const;
  int nPixelXFromConsPos(int nConsPos) const;
  int nPixelXOfTick(int nConsPos) const { return nPixelXFromConsPos(nConsPos); }
  int nLeftPixelXFromConsPos(int nConsPos) const;
  int nRightPixelXFromConsPos(int nConsPos) const;
  int nZeroBasedBaseIndexFromPixelX(int nPixelX) const;
  int nConsPosFromPixelX(int nPixelX) const;
  bool bAnyBasePixelPositions() const { return aBasePixelPositions_.length() > 0; }
  void getSavedRangeOfConsensusPositions(int& nFirst, int& nLast) const;
  void getSavedRangeOfConsensusPositionsOnScreen(int& nFirst, int& nLast, bool& bNone) const;
  void clearBasePixelPositions();
  void guiSetBasePixelPosition(int nConsPos, int nPoint);

  // ---- drawing ----
  void guiDrawBaseAtPeakPosition(eTeditorType eType, int nPoint, char c, GuiColorText* pColor, bool bFirst);
  void guiDrawBaseAtSavedPixelPosition(eTeditorType eType, int nConsPos, char c, GuiColorText* pColor);
  void guiDrawBaseWithoutBackgroundAtSavedPixelPosition(eTeditorType eType, int nConsPos, char c,
                                                        GuiColorText* pColor);
  void guiDrawHalfCharacterTagAtSavedPixelPosition(eTeditorType eType, int nConsPos, GuiColorText* pColor);
  void guiHighlightBackground(int nConsPosLeft, int nConsPosRight);
  void guiClearWindow(eTeditorType eType);
  void clearTracesWindow();
  void guiDrawScaleLine(bool bInWindow);
  void guiDrawScaleTick(int nConsPos, bool bLong, bool bInWindow);
  void guiDrawScaleNumber(int nNumber, int nConsPos, eScaleType eType, bool bInWindow);
  void guiDrawConsSepLine();
  void guiDrawVerticalLineThroughTraces(int nPoint);
  void drawTrace(char cChannel);
  void maybeChangeTracesDashedOrNot(bool bDashed);
  float fGetScaleFactorToAutomaticallyScaleTraces() const;

  // ---- scroll bar, magnification and alignment ----
  void guiTedWinResetSlider(int nValue, int nMinimum, int nMaximum, int nSliderSize);
  void setScrollBarPosition(int nValue);
  void resizeSlider();
  void setScrollBarAtMax();
  void setScrollBarPositionAndResizeSlider();
  void screenBlackAndScrollBarAtFarRight();
  void screenBlackAndScrollBarAtFarLeft();
  void setHorizontalMagnificationSlider();
  void alignScrollingWindowConsensusToThisTrace();
  void getWindowInMasterAboutCursor(int& nConsPosToAlign, int& nConsPosLeft, int& nConsPosRight, bool& bNone);
  void alignTraceToMaster();
  // The sliders moved (the Motif callbacks give the slider values).
  void horizontalMagnificationSliderMoved(int nValue);
  void verticalMagnificationSliderMoved(int nValue);

  // ---- buttons and labels ----
  void changeGuiTedWinsScrollTogetherButtons(bool bTogether);
  void setReadSenseForward();
  void setReadSenseReverse();
  void activateUndoButton();
  void deactivateUndoButton();

  // ---- mouse and keys (pixel x in the editable row) ----
  void buttonPressed(int nButton, int nPixelX);
  void buttonMotion(int nPixelX);
  void buttonReleased(int nButton, int nPixelX);
  void keyPressed(traceKey eKey, char c);
  // The index of the first user-defined key whose code is that character
  // (taken as a signed byte), or -1.
  static int nUserDefinedKeyIndex(char c);
  void guiSetFragCursor(int nPixelX);
  void guiStartHighlight(int nPixelX);
  void guiContinueHighlight(int nPixelX);
  void guiHighlightFinished();
  void handleMovingMouseOffOrBackIntoWindow(int nPixelX);
  void resetScrollingTimer();
  void stopAutomaticScrollingIfNecessary();
  // The timer expired: one scrolling step; armed again unless it failed.
  void automaticScrollingTimerExpired();

  // ---- what reaches the screen ----
  virtual int nGetTraceWindowPixelWidth() const = 0;
  virtual int nGetTraceWindowHeight() const = 0;
  // Clears a row (an eTeditorType) or, for -1, the traces area.
  virtual void clearArea(int nArea) = 0;
  // A rectangle in the foreground (or background) colour of the record.
  virtual void fillRectangle(int nArea, GuiColorText* pColor, bool bForeground, int nX, int nY, int nWidth,
                             int nHeight) = 0;
  // Text in the foreground colour; bImage draws it on the record's
  // background.
  virtual void drawText(int nArea, GuiColorText* pColor, bool bImage, int nX, int nY, const char* sz, int nChars) = 0;
  virtual void drawLine(int nArea, GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) = 0;
  // One connected polyline of a trace channel ('A', 'C', 'G', 'T').
  virtual void drawTracePolyline(char cChannel, const traceXPoint* aPoints, int nPoints) = 0;
  virtual void setTracesLineStyle(bool bDashed) = 0;
  virtual void applyScrollBar() = 0;
  virtual void applyHorizontalSlider() = 0;
  virtual void applyScrollTogetherButtons(bool bTogether) = 0;
  virtual void applyReadSense() = 0;
  virtual void applyUndoButton() = 0;
  virtual void grabInputFocus() = 0;
  virtual void drawIntoHeader() = 0;
  virtual void armScrollingTimer(int nMilliseconds) = 0;
  virtual void removeScrollingTimer() = 0;
  virtual void ringBell() = 0;
  // Takes the pane off the screen before it is deleted.
  virtual void unmanageFrame() = 0;
  // For the tests: where the pane's scroll bar and Undo button lie in the
  // trace window ("scrollbar x y w h undo x y w h"), or "".
  virtual RWCString soGeometryForTests() const { return ""; }

 protected:
  // The area a row type draws into: 2 to 5 and 6, or 7 (the header scale);
  // other values fail an assertion.
  int nAreaOfType(eTeditorType eType) const;
};

// The area id of a pane's traces.
const int nTracesArea = -1;

#endif
