#ifndef GUIBVALIGNEDREADS_H
#define GUIBVALIGNEDREADS_H

// The Motif layer of one "Reads vs Reference" window: the read-depth band
// (rows 0 to 100, read depth and depth of improperly paired reads on an
// arc-tangent scale), the position scale and the discrepancy band, with
// their scales, keys and cursor, the zoom and move buttons and the typed
// range. Its model (bvAlignedReads) decides what to draw and owns it.

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "bvAlignedReads.h"
#include "rwcstring.h"

class GuiColorText;

class guiBVAlignedReads : public bvAlignedReadsView {
 public:
  bvAlignedReads* pBVAlignedReads_;
  Widget widTopLevel_ = nullptr;
  Widget widMainWindow_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widDismiss_ = nullptr;
  Widget widQuit_ = nullptr;
  Widget widMessageLines_ = nullptr;
  Widget widDrawingArea_ = nullptr;
  Widget widMenuBar_ = nullptr;
  Widget widNavigate_ = nullptr;
  Widget aMoveButtons_[6] = {};
  Widget aZoomButtons_[7] = {};
  Widget widPositionField_ = nullptr;
  Widget widEditorButton_ = nullptr;
  Widget widJumpButton_ = nullptr;
  GuiColorText* pReadDepthColor_ = nullptr;
  GuiColorText* pScaleColor_ = nullptr;
  GuiColorText* pZeroReadDepthColor_ = nullptr;
  GuiColorText* pInconsistentDepthColor_ = nullptr;
  GuiColorText* pHighlightColor_ = nullptr;
  GuiColorText* pBackgroundColor_ = nullptr;
  GuiColorText* pBlackColor_ = nullptr;
  GuiColorText* pDiscrepancyColor_ = nullptr;
  GuiColorText* pLightGreyColor_ = nullptr;
  GuiColorText* pDarkGreyColor_ = nullptr;
  GuiColorText* pCursorColor_ = nullptr;
  Widget widPopupMenu_ = nullptr;
  float fDepthScale_ = 0.01f;
  int nPointerX_ = 0;
  int nPointerY_ = 0;
  bool bHighlightInProgress_ = false;
  int nHighlightAnchorPixel_ = 0;
  int nHighlightEndPixel_ = 0;
  int nMaxKeyLabelLength_ = 32;
  RWCString soReadDepthLabel_ = "read depth";
  RWCString soZeroReadDepthLabel_ = "zero read depth";
  RWCString soInconsistentReadPairDepthLabel_ = "depth of improperly paired reads";
  RWCString soDiscrepancyLabel_ = "max % reads discrep with ref";
  int nKeyBoxWidth_ = 0;
  int nDepthKeyBoxHeight_ = 0;
  int nDiscrepancyKeyBoxHeight_ = 0;
  RWCString soMessageLine1_;
  RWCString soMessageLine2_;

  explicit guiBVAlignedReads(bvAlignedReads* pModel);
  ~guiBVAlignedReads() override;
  guiBVAlignedReads(const guiBVAlignedReads&) = delete;
  guiBVAlignedReads& operator=(const guiBVAlignedReads&) = delete;

  void createWindow();

  // What the model asks.
  void erase() override;
  void drawReadDepth(const RWTValVector<int>& aReadDepthAtPixel, bool bJustPart, int nPixelStart,
                     int nPixelEnd) override;
  void drawInconsistentReadPairDepth(const RWTValVector<int>& aDepthAtPixel, bool bJustPart,
                                     int nPixelLeft, int nPixelRight) override;
  void drawVerticalScale() override;
  void drawHorizontalScaleLine() override;
  void drawScaleTick(int nRefPos, char cKind, int& nLastLabelRightPixel) override;
  void drawDiscrepanciesScale() override;
  void drawDiscrepancies(const RWTValVector<unsigned char>& aPerCentAtPixel) override;
  void drawKeys() override;
  void drawPositionBox(const RWCString& soText) override;
  RWCString soGetPositionBox() override;
  void drawCursorAtRefPos(int nRefPos) override;
  int nGetPixelWidth() override;
  int nGetPointerX() override { return nPointerX_; }
  int nGetCharWidth() override;
  Widget widGetShell() override { return widTopLevel_; }

  // The problem finder's message lines.
  void displayMessageLine1(const RWCString& so);
  void displayMessageLine2(const RWCString& so);
  int nGetMessageLinesWidth();

  int nGetPixelXFromRefPos(int nRefPos);
  int nGetRefPosFromPixelX(int nPixelX);
  int nGetPixelYFromReadDepth(int nDepth);
  int nGetPixelYFromDiscrepantReadsPerCent(int nPerCent);
  int nGetPixelYOfBottomOfScaleTick(char cKind);
  int nGetPixelXLeftForKeyBox();
  int nGetPixelYForKeyString(int nLine);
  int nGetPixelYForKeyLine(int nLine);

  // Actions of the toolkit callbacks.
  void userPushedMove(Widget w);
  void userPushedZoom(Widget w);
  void userPushedEditor();
  void inputCallback(XmDrawingAreaCallbackStruct* pCallData);
  void buttonPress(XEvent* pEvent);
  void continueBVHighlight(XEvent* pEvent);
  void findProblemsSetup();
  void exposed(XEvent* pEvent);

 private:
  int nFontHeight() const;
  void drawCursorAtPixel(int nPixelX);
  void userClickedToSetCursor(int nPixelX);
  void startBVHighlight();
  void endBVHighlight();
  void drawHighlightedRegion();
  void maybeUnhighlightRegion(int nPixelX);
  void drawKeyForInconsistentReadDepth();
  void drawKeyForDiscrepantReads();
  void popupMenu(XEvent* pEvent);
  void recordWidgetPlaces();
  void showMessageLines();
  Display* pDisplay();
  Window window();
};

// Writes where a widget lies on the screen to the test events, when a test
// asks for them (the window tests press buttons there).
void recordWidgetPlaceForTests(const char* szName, Widget w);

// Makes the Motif window the layer of every Reads vs Reference window.
void installBVAlignedReadsWindow();

#endif
