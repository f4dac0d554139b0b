#ifndef GUITEDWIN_H
#define GUITEDWIN_H

// The Motif layer of one trace pane: in a stacked window the full layout
// (read name, read-sense arrow, horizontal and vertical magnification
// sliders, the Scroll Together switch, Remove and Undo buttons, labelled
// rows of scale, consensus, editable bases, base caller's bases and
// optionally ABI bases over the traces, and a scroll bar); in a
// show-all-traces window the compact one (scale, editable bases, traces,
// with the name, Undo and the arrow over the top-left corner). It draws
// straight into the windows of its drawing areas; nothing is kept off
// screen, so every exposure redraws.

#include <X11/Intrinsic.h>

#include "guiUtilities.h"
#include "tedWinDisplay.h"

class GuiTeditor;

class GuiTedWin : public TedWinDisplay {
 public:
  static bool bPixmapsCreated_;
  static Pixmap pixSenseForward_;
  static Pixmap pixSenseReverse_;

  Widget widFrame_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widScaleDrawingArea_ = nullptr;
  Widget widTeditorScaleDrawingArea_ = nullptr;
  Widget widConsensusDrawingArea_ = nullptr;
  Widget widEditableBasesDrawingArea_ = nullptr;
  Widget widOmbryCalledBasesDrawingArea_ = nullptr;
  Widget widABICalledBasesDrawingArea_ = nullptr;
  Widget widTracesDrawingArea_ = nullptr;
  Widget widHorizontalScale_ = nullptr;
  Widget widVerticalScale_ = nullptr;
  Widget widScrollBar_ = nullptr;
  Widget widReadSensePixmapLabel_ = nullptr;
  Widget widConsensusPositionsLabel_ = nullptr;
  Widget widFragmentPositionsLabel_ = nullptr;
  Widget widConsensusBasesLabel_ = nullptr;
  Widget widFragmentBasesLabel_ = nullptr;
  Widget widOmbryBasesLabel_ = nullptr;
  Widget widABIBasesLabel_ = nullptr;
  Widget widScrollTogetherYes_ = nullptr;
  Widget widScrollTogetherNo_ = nullptr;
  Widget widSequenceName_ = nullptr;
  InfoButton ibRemove_;
  Widget widUndoButton_ = nullptr;
  XtIntervalId scrollingTimer_ = 0;

  // Makes every colour record of the panes from the current colour names.
  static void allocateColors();

  GuiTedWin(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bShowABIBases, bool bShowOmbryBases,
            bool bShowConsensus, bool bShowFragmentBases, bool bShowFragmentPositions, bool bShowScrollBar);
  ~GuiTedWin() override;

  GuiTeditor* pGuiTeditor() const;
  Widget widGetWidgetFromBaseType(eTeditorType eType) const;
  Widget widMakeLabel(eTeditorType eType, int nY);
  void positionLabel(eTeditorType eType);
  int nGetMaxWidthOfLabels() const;
  int nGetTextWindowMidlineInRootCoords(eTeditorType eType) const;
  int nRootYCoordsToFormYCoords(int nRootY) const;
  void createReadSensePixmaps();
  // Where the pane's scroll bar and Undo button are, in the coordinates of
  // the trace window's shell (for the tests, which click on them).
  RWCString soGeometryForTests() const override;

  // ---- TedWinDisplay ----
  int nGetTraceWindowPixelWidth() const override;
  int nGetTraceWindowHeight() const override;
  void clearArea(int nArea) override;
  void fillRectangle(int nArea, GuiColorText* pColor, bool bForeground, int nX, int nY, int nWidth,
                     int nHeight) override;
  void drawText(int nArea, GuiColorText* pColor, bool bImage, int nX, int nY, const char* sz, int nChars) override;
  void drawLine(int nArea, GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) override;
  void drawTracePolyline(char cChannel, const traceXPoint* aPoints, int nPoints) override;
  void setTracesLineStyle(bool bDashed) override;
  void applyScrollBar() override;
  void applyHorizontalSlider() override;
  void applyScrollTogetherButtons(bool bTogether) override;
  void applyReadSense() override;
  void applyUndoButton() override;
  void grabInputFocus() override;
  void drawIntoHeader() override;
  void armScrollingTimer(int nMilliseconds) override;
  void removeScrollingTimer() override;
  void ringBell() override;
  void unmanageFrame() override;

 private:
  void makeFullLayout(int nRow);
  void makeCompactLayout();
  Widget widMakeDrawingArea(const char* szName, Widget parent, Widget above, int nHeight, XtCallbackProc pfnExpose,
                            int nWidth);
  void addInputHandlers();
  Widget widOfArea(int nArea) const;
  Window windowOfArea(int nArea) const;
  GC gcForTrace(char cChannel) const;
};

#endif
