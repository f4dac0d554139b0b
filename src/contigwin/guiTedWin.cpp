// The widgets of a trace pane in its two layouts, its labels, colours,
// read-sense arrows and callbacks, and the X calls that draw into its rows.
#include "guiTedWin.h"

#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>

#include "contigWinSettings.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiTeditor.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "teditor.h"
#include "tedwin.h"
#include "vek_exception.h"

// Shared by every pane. The two arrow pixmaps are built once, by the first pane that lays itself
// out, with that pane's label colours and depth.
bool GuiTedWin::bPixmapsCreated_ = false;
Pixmap GuiTedWin::pixSenseForward_ = 0;
Pixmap GuiTedWin::pixSenseReverse_ = 0;

namespace {

GuiTedWin* pGui(XtPointer p) { return static_cast<GuiTedWin*>(p); }

// Exposes come in batches, and each event tells how many more follow. Redrawing only when that
// count is 0 draws a row once per batch. A call with no call data, no event or a non-Expose event
// always redraws.
bool bLastExposure(XtPointer pCallData) {
  const XmDrawingAreaCallbackStruct* pData = static_cast<XmDrawingAreaCallbackStruct*>(pCallData);
  return !pData || !pData->event || pData->event->type != Expose || pData->event->xexpose.count == 0;
}

// ---- exposures, resizes, sliders, buttons ----

void guiTedWinScaleExposureXtCb(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] { pGui(p)->pTedWin_->drawScale(false, pGui(p)->bShowFragmentPositions_); });
}

void guiTedWinConsensusExposureXtCb(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] { pGui(p)->pTedWin_->drawConsensusBases(); });
}

void guiTedWinSameAsContigWinExposureXtCb(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] { pGui(p)->pTedWin_->drawFragmentBases(); });
}

void guiTedWinOmbryCalledBasesXtCb(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] { pGui(p)->pTedWin_->drawCalledBases(eOmbryCalledBases); });
}

void guiTedWinABICalledBasesXtCb(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] { pGui(p)->pTedWin_->drawCalledBases(eABICalledBases); });
}

// The vertical line is drawn after the traces so it stays on top of them.
void guiTedWinTracesExposureXtCb(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] {
    pGui(p)->pTedWin_->drawTraces();
    pGui(p)->pTedWin_->drawVerticalLineThroughTraces();
  });
}

void guiTedWinResizeXtCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    GuiTedWin* g = pGui(p);
    // Resize callbacks can fire while the constructor is still building widgets. bConstructed_ is
    // set last, so they are ignored until the pane is complete.
    if (!g->bConstructed_) return;
    // The order matters: the slider is sized first, then base pixel positions are recomputed for
    // the new width, and only then is anything drawn with them.
    g->resizeSlider();
    g->pTedWin_->setBasePixelPositions();
    g->pTedWin_->drawBasesAndTraces(false);
  });
}

void guiTedWinHorizontalMagXtCb(Widget, XtPointer p, XtPointer pCallData) {
  // The slider value is copied out of the call data into the lambda rather than read through the
  // pointer inside it.
  const int nValue = static_cast<XmScaleCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] { pGui(p)->horizontalMagnificationSliderMoved(nValue); });
}

void guiTedWinVerticalMagXtCb(Widget, XtPointer p, XtPointer pCallData) {
  const int nValue = static_cast<XmScaleCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] { pGui(p)->verticalMagnificationSliderMoved(nValue); });
}

void guiTedWinScrollBarXtCb(Widget, XtPointer p, XtPointer pCallData) {
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] { pGui(p)->pTedWin_->userMovedScrollBar(nValue); });
}

// Only the Yes toggle is wired. In a radio box, choosing No unsets Yes, which fires this callback
// with bSet false, so one handler sees both choices.
void cbScrollTogetherRadioBox(Widget w, XtPointer p, XtPointer) {
  const bool bSet = XmToggleButtonGetState(w);
  guiRunInCallbackWrapper([p, bSet] { pGui(p)->pTeditorGet()->changeAllTedWinsScrollTogether(bSet, pGui(p)); });
}

// Called by the Remove button set up through ibRemove_; the editor then takes this pane away.
void cbRemoveTedWin(void* p, void*) { pGui(p)->pGuiTeditor()->removeGuiTedWinByUser(pGui(p)); }

void cbTedWinUndo(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { SorVel::pGlobalSorVel_->undoLastEditAction(true); });
}

// Xt timeouts fire only once. The client data is the TedWin, and the pane is reached through its
// pGuiTedWin_.
void cbAutomaticScrollingTimer(XtPointer pClientData, XtIntervalId*) {
  TedWin* pTedWin = static_cast<TedWin*>(pClientData);
  guiRunInCallbackWrapper([pTedWin] { pTedWin->pGuiTedWin_->automaticScrollingTimerExpired(); });
}

// ---- mouse and keys ----

void guiTedWinFragButtonPressXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  // An Xt event handler can receive any event its mask selects, so each handler here keeps only
  // its own event type.
  if (pEvent->type != ButtonPress) return;
  const int nButton = static_cast<int>(pEvent->xbutton.button);
  const int x = pEvent->xbutton.x;
  guiRunInCallbackWrapper([p, nButton, x] { pGui(p)->buttonPressed(nButton, x); });
}

// Registered with Button2MotionMask, so this handler sees motion only while the middle button is
// held.
void guiTedWinButtonMotionXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type != MotionNotify) return;
  const int x = pEvent->xmotion.x;
  guiRunInCallbackWrapper([p, x] { pGui(p)->buttonMotion(x); });
}

void guiTedWinButtonReleaseXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type != ButtonRelease) return;
  const int nButton = static_cast<int>(pEvent->xbutton.button);
  const int x = pEvent->xbutton.x;
  guiRunInCallbackWrapper([p, nButton, x] { pGui(p)->buttonReleased(nButton, x); });
}

void guiTedWinLeaveNotifyXtEventHandler(Widget, XtPointer, XEvent*, Boolean*) {}

void guiTedWinKeyPressXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type != KeyPress) return;
  char szBuffer[20] = {0};
  KeySym keysym = 0;
  // XLookupString yields both the keysym, mapped to a trace key below, and the typed text. Only
  // the first character is passed on, or 0 when the key types nothing, as with the arrow keys or
  // Shift.
  const int nChars = XLookupString(&pEvent->xkey, szBuffer, sizeof(szBuffer), &keysym, nullptr);
  traceKey eKey = eTraceKeyOther;
  switch (keysym) {
    case XK_Delete:
      eKey = eTraceKeyDelete;
      break;
    case XK_BackSpace:
      eKey = eTraceKeyBackSpace;
      break;
    case XK_Shift_L:
    case XK_Shift_R:
    case XK_Control_L:
    case XK_Control_R:
      // A Shift or Control press on its own gets a key of its own, so it can be told apart from
      // typed characters.
      eKey = eTraceKeyShiftOrControl;
      break;
    case XK_Left:
      eKey = eTraceKeyLeft;
      break;
    case XK_Right:
      eKey = eTraceKeyRight;
      break;
    case XK_Up:
      eKey = eTraceKeyUp;
      break;
    case XK_Down:
      eKey = eTraceKeyDown;
      break;
    default:
      break;
  }
  const char c = nChars > 0 ? szBuffer[0] : 0;
  guiRunInCallbackWrapper([p, eKey, c] { pGui(p)->keyPressed(eKey, c); });
}

// ---- the read-sense arrows: a wedge pointing right, and its mirror ----

const int nArrowWidth = 30;
const int nArrowHeight = 19;
// Each entry is {row, first column, last column} of a run of set pixels within the 30 by 19 arrow.
const int aanArrowRows[][3] = {{4, 3, 5},   {5, 3, 10},  {6, 3, 15},  {7, 3, 21},  {8, 3, 26}, {9, 3, 27},
                               {10, 3, 26}, {11, 3, 20}, {12, 3, 15}, {13, 3, 10}, {14, 3, 5}};

void makeArrowBits(bool bReverse, unsigned char* aBits) {
  // Bitmap rows are padded to whole bytes: 30 pixels need (30 + 7) / 8 = 4 bytes, so the buffer
  // holds 4 × 19 = 76 bytes, all cleared first.
  const int nBytesPerRow = (nArrowWidth + 7) / 8;
  std::fill(aBits, aBits + nBytesPerRow * nArrowHeight, 0);
  for (const auto& row : aanArrowRows)
    for (int c = row[1]; c <= row[2]; ++c) {
      // The reverse arrow mirrors each column across the width: column 3 becomes 30 − 1 − 3 = 26.
      const int x = bReverse ? nArrowWidth - 1 - c : c;
      // Bitmap data is least significant bit first within each byte: pixel 26 of row 4 sets bit 26
      // % 8 = 2 of byte 4 × 4 + 26 / 8 = 19.
      aBits[row[0] * nBytesPerRow + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
    }
}

int nRightBearingOfOneCharacter() {
  // Measured once and cached; −1 marks the value as not yet measured.
  static int n = -1;
  if (n < 0) {
    GuiApp* pApp = GuiApp::pGetGuiApp();
    int nDirection = 0, nAscent = 0, nDescent = 0;
    XCharStruct overall{};
    // Takes the right bearing of "A" in the application's font as the bearing of one character.
    XTextExtents(pApp->pFontStruct_, "A", 1, &nDirection, &nAscent, &nDescent, &overall);
    n = overall.rbearing;
  }
  return n;
}

// Both consensus rows are labelled "con"; a type that has no row label throws.
const char* szLabelOfType(eTeditorType eType) {
  switch (eType) {
    case eConsensusPositions:
      return "con";
    case eFragmentPositions:
      return "rd";
    case eABICalledBases:
      return "ABI";
    case eOmbryCalledBases:
      return "phd";
    case eConsensusBase:
      return "con";
    case eFragmentBase:
      return "edt";
    default:
      throwFailedAssertion("guitedwin.cpp", __LINE__, "false");
  }
}

}  // namespace

void GuiTedWin::allocateColors() { TedWinDisplay::allocateColors(pMakeGuiColorText); }

GuiTedWin::GuiTedWin(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bShowABIBases, bool bShowOmbryBases,
                     bool bShowConsensus, bool bShowFragmentBases, bool bShowFragmentPositions, bool bShowScrollBar)
    : TedWinDisplay(pTedWin, nRow, bShowAllTraces, bShowABIBases, bShowOmbryBases, bShowConsensus, bShowFragmentBases,
                    bShowFragmentPositions, bShowScrollBar) {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  nCharWidth_ = pApp->nFontWidth_;
  nFontHeight_ = pApp->nFontHeight_;
  nFontAscent_ = pApp->nFontAscent_;
  nFontDescent_ = pApp->nFontDescent_;
  nLeftBearing_ = pApp->nFontLBearing_;
  nRightBearing_ = nRightBearingOfOneCharacter();
  // Colours are shared by all panes, so only the first pane allocates them.
  if (!bColorsAllocated_) allocateColors();
  // The all-traces editor uses the compact layout, with nothing but the name, Undo, the arrow and
  // three rows. Otherwise the pane gets the full layout with its sliders and scrollbar, placed in
  // band nRow.
  if (bShowAllTraces_)
    makeCompactLayout();
  else
    makeFullLayout(nRow);
  // Input handlers need the drawing areas, so they come after the layout. Focus then goes to the
  // editable bases, so keys reach the new pane at once.
  addInputHandlers();
  grabInputFocus();
  bConstructed_ = true;
}

GuiTedWin::~GuiTedWin() {
  // An armed timer must not reach a deleted pane.
  stopAutomaticScrollingIfNecessary();
  // Destroying the frame also destroys every widget of the pane beneath it.
  if (widFrame_) XtDestroyWidget(widFrame_);
}

GuiTeditor* GuiTedWin::pGuiTeditor() const { return static_cast<GuiTeditor*>(pGuiTeditorGet()); }

Widget GuiTedWin::widMakeDrawingArea(const char* szName, Widget parent, Widget above, int nHeight,
                                     XtCallbackProc pfnExpose, int nWidth) {
  // X windows cannot be zero-sized, so height and width are raised to at least 1. The width is
  // also capped at 32000 so the cast to Dimension stays in range. Left and right attachments make
  // each area span its parent form.
  Widget w = XtVaCreateManagedWidget(
      szName, xmDrawingAreaWidgetClass, parent, XmNheight, static_cast<Dimension>(std::max(nHeight, 1)), XmNwidth,
      static_cast<Dimension>(std::max(1, std::min(nWidth, 32000))),
      XmNshadowThickness, 0, XmNborderWidth, 0, XmNmarginHeight, 0, XmNmarginWidth, 0, XmNleftAttachment,
      XmATTACH_FORM, XmNleftOffset, 0, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
  // The areas stack: each hangs directly below the one given, or on the form's top edge when none
  // is given.
  if (above)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 0, nullptr);
  else
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 0, nullptr);
  // The pane is the client data of every expose callback; areas made with no callback draw nothing
  // on exposure.
  if (pfnExpose) XtAddCallback(w, XmNexposeCallback, pfnExpose, this);
  return w;
}

void GuiTedWin::makeFullLayout(int nRow) {
  GuiTeditor* pShell = pGuiTeditor();
  const sorvelParameters* pCP = pContigWinParameters();
  // The frame spans form positions nRow to nRow + 1 of the editor's pane parent, so pane 2 takes
  // the band between positions 2 and 3.
  widFrame_ = XtVaCreateManagedWidget(
      "frame", xmFrameWidgetClass, pShell->widGetParentForPanes(), XmNshadowType, XmSHADOW_IN, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, nRow,
      XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, nRow + 1, nullptr);
  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widFrame_, XmNshadowThickness, 0, XmNborderWidth, 0,
                                     nullptr);
  // The name field heads a left column. The arrow, the H slider and the V slider stack below it,
  // and both sliders stretch to the name field's right edge.
  widSequenceName_ = XtVaCreateManagedWidget(
      "sequence_name", xmTextFieldWidgetClass, widForm_, XmNeditable, False, XmNcursorPositionVisible, False,
      XmNtraversalOn, False, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 1,
      nullptr);
  XmTextFieldSetString(widSequenceName_, const_cast<char*>(pTedWin_->pLocFragGet()->soGetName().data()));
  widReadSensePixmapLabel_ = XtVaCreateManagedWidget(
      "readSensePixmapLabel", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widSequenceName_, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 1, XmNwidth, nArrowWidth, XmNheight,
      nArrowHeight, XmNrecomputeSize, False, XmNlabelType, XmPIXMAP, nullptr);
  Widget widH = XtVaCreateManagedWidget("label", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
                                        XmNtopWidget, widReadSensePixmapLabel_, XmNleftAttachment, XmATTACH_POSITION,
                                        XmNleftPosition, 1, nullptr);
  setLabelString(widH, "H");
  widHorizontalScale_ = XtVaCreateManagedWidget(
      "horizontalScale", xmScaleWidgetClass, widForm_, XmNorientation, XmHORIZONTAL, XmNshowValue, False,
      XmNtraversalOn, False, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widReadSensePixmapLabel_,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widH, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET,
      XmNrightWidget, widSequenceName_, nullptr);
  Widget widV = XtVaCreateManagedWidget("label", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
                                        XmNtopWidget, widHorizontalScale_, XmNleftAttachment, XmATTACH_POSITION,
                                        XmNleftPosition, 1, nullptr);
  setLabelString(widV, "V");
  widVerticalScale_ = XtVaCreateManagedWidget(
      "verticalScale", xmScaleWidgetClass, widForm_, XmNorientation, XmHORIZONTAL, XmNshowValue, False, XmNtraversalOn,
      False, XmNminimum, 1, XmNmaximum, 200, XmNvalue, 100, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widHorizontalScale_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widV, XmNrightAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNrightWidget, widSequenceName_, nullptr);
  // Both callbacks are added so the magnification follows the thumb while it is dragged, not just
  // when it is released.
  for (const char* szCallback : {XmNvalueChangedCallback, XmNdragCallback}) {
    XtAddCallback(widHorizontalScale_, szCallback, guiTedWinHorizontalMagXtCb, this);
    XtAddCallback(widVerticalScale_, szCallback, guiTedWinVerticalMagXtCb, this);
  }

  // the row labels, placed once the rows exist
  widConsensusPositionsLabel_ = widMakeLabel(eConsensusPositions, 0);
  widFragmentPositionsLabel_ = widMakeLabel(eFragmentPositions, 0);
  widConsensusBasesLabel_ = widMakeLabel(eConsensusBase, 0);
  widFragmentBasesLabel_ = widMakeLabel(eFragmentBase, 0);
  widOmbryBasesLabel_ = widMakeLabel(eOmbryCalledBases, 0);
  if (bShowABIBases_) widABIBasesLabel_ = widMakeLabel(eABICalledBases, 0);
  // The widest label plus 2 pixels sets the gap between the name column and the scrollbar and
  // drawing frame. Even an absent row's label counts unless its show flag is off, and the arrow
  // counts too, so the gap is always at least 32.
  const int nRowsLeft = nGetMaxWidthOfLabels() + 2;

  // The scrollbar sits on the form's bottom edge, and the frame of drawing areas fills the space
  // above it.
  widScrollBar_ = XtVaCreateManagedWidget(
      "scrollbar", xmScrollBarWidgetClass, widForm_, XmNorientation, XmHORIZONTAL, XmNincrement, 10,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widSequenceName_, XmNleftOffset, nRowsLeft,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  for (const char* szCallback : {XmNvalueChangedCallback, XmNdragCallback})
    XtAddCallback(widScrollBar_, szCallback, guiTedWinScrollBarXtCb, this);
  Widget widFrameOnForm = XtVaCreateManagedWidget(
      "frameOnForm", xmFrameWidgetClass, widForm_, XmNshadowType, XmSHADOW_IN, XmNtopAttachment, XmATTACH_FORM,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widSequenceName_, XmNleftOffset, nRowsLeft,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widScrollBar_,
      nullptr);
  Widget widInner = XtVaCreateManagedWidget("formInFrame", xmFormWidgetClass, widFrameOnForm, XmNshadowThickness, 0,
                                            XmNborderWidth, 0, nullptr);
  const int nWidth = pCP->nTracesWindowInitialPixelWidth_;
  widScaleDrawingArea_ = widMakeDrawingArea("scaleDrawingArea", widInner, nullptr, nScaleAreaHeight(),
                                            guiTedWinScaleExposureXtCb, nWidth);
  widConsensusDrawingArea_ = widMakeDrawingArea("consensusDrawingArea", widInner, widScaleDrawingArea_,
                                                nFontHeight_ + 2, guiTedWinConsensusExposureXtCb, nWidth);
  widEditableBasesDrawingArea_ = widMakeDrawingArea("editableBasesDrawingArea", widInner, widConsensusDrawingArea_,
                                                    nFontHeight_, guiTedWinSameAsContigWinExposureXtCb, nWidth);
  widOmbryCalledBasesDrawingArea_ = widMakeDrawingArea("ombryCalledBasesDrawingArea", widInner,
                                                       widEditableBasesDrawingArea_, nFontHeight_,
                                                       guiTedWinOmbryCalledBasesXtCb, nWidth);
  // The traces hang below the ABI row when it is shown, otherwise below the phd row.
  Widget widAboveTraces = widOmbryCalledBasesDrawingArea_;
  if (bShowABIBases_) {
    widABICalledBasesDrawingArea_ = widMakeDrawingArea("ABICalledBasesDrawingArea", widInner,
                                                       widOmbryCalledBasesDrawingArea_, nFontHeight_,
                                                       guiTedWinABICalledBasesXtCb, nWidth);
    widAboveTraces = widABICalledBasesDrawingArea_;
  }
  widTracesDrawingArea_ = widMakeDrawingArea("tracesDrawingArea", widInner, widAboveTraces,
                                             pCP->nTracesWindowInitialPixelHeight_, guiTedWinTracesExposureXtCb, nWidth);
  // Only the traces area reaches the bottom of the inner form, so it takes all of the pane's
  // vertical growth while the text rows keep their heights. Its resize therefore drives the whole
  // redraw.
  XtVaSetValues(widTracesDrawingArea_, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widTracesDrawingArea_, XmNresizeCallback, guiTedWinResizeXtCb, this);

  Widget widTogether = XtVaCreateManagedWidget("Scroll Traces Together?", xmLabelWidgetClass, widForm_,
                                               XmNalignment, XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_FORM,
                                               XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widVerticalScale_,
                                               XmNtopOffset, 10, nullptr);
  // The label's text is replaced by a two-line string so the label takes less width.
  XmString xms = xmsMakeMultiLine("Scroll\nTogether?");
  XtVaSetValues(widTogether, XmNlabelString, xms, nullptr);
  XmStringFree(xms);
  Widget widRadio = XmCreateRadioBox(widForm_, const_cast<char*>("radio"), nullptr, 0);
  XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, XmNtraversalOn, False, XmNshadowThickness, 0, XmNborderWidth,
                0, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                widTogether, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widTogether,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widTogether, nullptr);
  // Both toggles start from the shared setting, so a new pane agrees with the others.
  const bool bTogether = bGuiTedWinsScrollTogether();
  widScrollTogetherYes_ = XtVaCreateManagedWidget("Yes", xmToggleButtonWidgetClass, widRadio, XmNset,
                                                  bTogether ? True : False, XmNtraversalOn, False, nullptr);
  widScrollTogetherNo_ = XtVaCreateManagedWidget("No", xmToggleButtonWidgetClass, widRadio, XmNset,
                                                 bTogether ? False : True, XmNtraversalOn, False, nullptr);
  XtAddCallback(widScrollTogetherYes_, XmNvalueChangedCallback, cbScrollTogetherRadioBox, this);
  XtManageChild(widRadio);

  ibRemove_.initialize(widForm_, cbRemoveTedWin, this, nullptr, "Remove", true, true);
  XtVaSetValues(ibRemove_.widGetButton(), XmNtopAttachment, XmATTACH_NONE, XmNbottomAttachment, XmATTACH_FORM,
                XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 1, nullptr);
  // Undo starts insensitive; applyUndoButton turns it on when bUndoButtonSensitive_ is set.
  widUndoButton_ = XtVaCreateManagedWidget("Undo", xmPushButtonWidgetClass, widForm_, XmNbottomAttachment,
                                           XmATTACH_FORM, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET,
                                           XmNrightWidget, widSequenceName_, XmNsensitive, False, XmNtraversalOn,
                                           False, nullptr);
  XtAddCallback(widUndoButton_, XmNactivateCallback, cbTedWinUndo, this);

  if (!bPixmapsCreated_) createReadSensePixmaps();
  // 10 is only a fallback, because XmScaleGetValue overwrites it with the slider's value.
  // Horizontal magnification is value × 5 / 30, so 30 gives 5.0 and 10 gives about 1.67.
  int nValue = 10;
  XmScaleGetValue(widHorizontalScale_, &nValue);
  nHorizontalSliderValue_ = nValue;
  dHorizontalMagnification_ = nValue * 5.0 / 30.0;
  XmScaleGetValue(widVerticalScale_, &nValue);
  nVerticalMagnification_ = nValue;
  // Labels can be centred only now, once every drawing area exists to be measured against. Each
  // label is recreated at its row's midline.
  for (eTeditorType e : {eConsensusPositions, eFragmentPositions, eConsensusBase, eFragmentBase, eOmbryCalledBases})
    positionLabel(e);
  if (bShowABIBases_) positionLabel(eABICalledBases);
}

void GuiTedWin::makeCompactLayout() {
  GuiTeditor* pShell = pGuiTeditor();
  const sorvelParameters* pCP = pContigWinParameters();
  // The compact pane has no sliders, consensus row, called-base rows or scrollbar. Its drawing is
  // as wide as the editor's clip window.
  const int nWidth = pShell->nClipWindowWidth_;
  widFrame_ = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, pShell->widGetParentForPanes(), XmNshadowType,
                                      XmSHADOW_IN, nullptr);
  // The form is created unmanaged and is managed only after all its children exist, so its layout
  // is computed once with all of them.
  widForm_ = XtVaCreateWidget("formInFrame", xmFormWidgetClass, widFrame_, XmNshadowThickness, 0, XmNborderWidth, 0,
                              nullptr);
  widScaleDrawingArea_ = widMakeDrawingArea("scaleDrawingArea", widForm_, nullptr, nScaleAreaHeight(),
                                            guiTedWinScaleExposureXtCb, nWidth);
  widEditableBasesDrawingArea_ = widMakeDrawingArea("editableBasesDrawingArea", widForm_, widScaleDrawingArea_,
                                                    nFontHeight_, guiTedWinSameAsContigWinExposureXtCb, nWidth);
  widTracesDrawingArea_ =
      widMakeDrawingArea("tracesDrawingArea", widForm_, widEditableBasesDrawingArea_,
                         pCP->nTracesWindowInitialPixelHeight_, guiTedWinTracesExposureXtCb, nWidth);
  XtVaSetValues(widTracesDrawingArea_, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widTracesDrawingArea_, XmNresizeCallback, guiTedWinResizeXtCb, this);

  // over the top-left corner of the drawing
  const RWCString& soName = pTedWin_->pLocFragGet()->soGetName();
  // The field is sized to the name, with at least 1 column for an empty name.
  widSequenceName_ = XtVaCreateManagedWidget(
      "sequence_name", xmTextFieldWidgetClass, widForm_, XmNeditable, False, XmNcursorPositionVisible, False,
      XmNtraversalOn, False, XmNcolumns, static_cast<short>(std::max<size_t>(soName.length(), 1)), XmNtopAttachment,
      XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XmTextFieldSetString(widSequenceName_, const_cast<char*>(soName.data()));
  widUndoButton_ = XtVaCreateManagedWidget(
      "Undo", xmPushButtonWidgetClass, widForm_, XmNborderWidth, 0, XmNmarginHeight, 0, XmNsensitive, False,
      XmNtraversalOn, False, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widSequenceName_, XmNleftAttachment,
      XmATTACH_FORM, nullptr);
  XtAddCallback(widUndoButton_, XmNactivateCallback, cbTedWinUndo, this);
  widReadSensePixmapLabel_ = XtVaCreateManagedWidget(
      "readSensePixmapLabel", xmLabelWidgetClass, widForm_, XmNwidth, nArrowWidth, XmNheight, nArrowHeight,
      XmNrecomputeSize, False, XmNborderWidth, 0, XmNmarginHeight, 0, XmNlabelType, XmPIXMAP, XmNtopAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widUndoButton_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      widUndoButton_, nullptr);
  XtManageChild(widForm_);
  // The name, Undo and arrow stand over the drawing.
  for (Widget w : {widSequenceName_, widUndoButton_, widReadSensePixmapLabel_})
    if (XtIsRealized(w)) XRaiseWindow(XtDisplay(w), XtWindow(w));
  if (!bPixmapsCreated_) createReadSensePixmaps();
  // With no sliders, the magnifications are fixed: horizontal 10 × 5 / 30 ≈ 1.67 and vertical 100.
  nHorizontalSliderValue_ = 10;
  dHorizontalMagnification_ = 10 * 5.0 / 30.0;
  nVerticalMagnification_ = 100;
}

void GuiTedWin::addInputHandlers() {
  // Key presses are taken on every drawing area the layout made, skipping null ones such as the
  // compact layout's missing rows. Mouse input is taken only on the editable-bases row.
  for (Widget w : {widScaleDrawingArea_, widConsensusDrawingArea_, widEditableBasesDrawingArea_,
                   widOmbryCalledBasesDrawingArea_, widABICalledBasesDrawingArea_, widTracesDrawingArea_})
    if (w) XtAddEventHandler(w, KeyPressMask, False, guiTedWinKeyPressXtEventHandler, this);
  Widget w = widEditableBasesDrawingArea_;
  XtAddEventHandler(w, ButtonPressMask, False, guiTedWinFragButtonPressXtEventHandler, this);
  XtAddEventHandler(w, Button2MotionMask, False, guiTedWinButtonMotionXtEventHandler, this);
  XtAddEventHandler(w, ButtonReleaseMask, False, guiTedWinButtonReleaseXtEventHandler, this);
  XtAddEventHandler(w, LeaveWindowMask, False, guiTedWinLeaveNotifyXtEventHandler, this);
}

// ---- labels ----

Widget GuiTedWin::widGetWidgetFromBaseType(eTeditorType eType) const {
  // eShowAllTracesScale gives the editor's header scale that drawIntoHeader borrowed; any type
  // without an area of its own throws.
  switch (eType) {
    case eABICalledBases:
      return widABICalledBasesDrawingArea_;
    case eOmbryCalledBases:
      return widOmbryCalledBasesDrawingArea_;
    case eConsensusBase:
      return widConsensusDrawingArea_;
    case eFragmentBase:
      return widEditableBasesDrawingArea_;
    case eScale:
      return widScaleDrawingArea_;
    case eShowAllTracesScale:
      return widTeditorScaleDrawingArea_;
    default:
      throwFailedAssertion("guitedwin.cpp", __LINE__, "false");
  }
}

Widget GuiTedWin::widMakeLabel(eTeditorType eType, int nY) {
  return XtVaCreateManagedWidget(szLabelOfType(eType), xmLabelWidgetClass, widForm_, XmNmarginHeight, 0,
                                 XmNmarginTop, 0, XmNmarginBottom, 0, XmNborderWidth, 0, XmNshadowThickness, 0,
                                 XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, std::max(nY, 0), XmNleftAttachment,
                                 XmATTACH_WIDGET, XmNleftWidget, widSequenceName_, nullptr);
}

int GuiTedWin::nGetTextWindowMidlineInRootCoords(eTeditorType eType) const {
  // Only row types up to eFragmentBase can be located, which relies on the enum's order. Both
  // position rows are drawn in the scale area, so they map to it.
  if (eType > eFragmentBase) throwFailedAssertion("guitedwin.cpp", __LINE__, "false");
  // The midline is the baseline minus half the ascent: a baseline of 14 and an ascent of 12 give 8
  // pixels below the area's top, which is then translated to root coordinates.
  const int nMidline = nGetTextBaseline(eType) - nFontAscent_ / 2;
  Widget w = eType <= eFragmentPositions ? widScaleDrawingArea_ : widGetWidgetFromBaseType(eType);
  Position nRootX = 0, nRootY = 0;
  XtTranslateCoords(w, 0, static_cast<Position>(nMidline), &nRootX, &nRootY);
  return nRootY;
}

int GuiTedWin::nRootYCoordsToFormYCoords(int nRootY) const {
  Position nRootX = 0, nFormY = 0;
  XtTranslateCoords(widForm_, 0, 0, &nRootX, &nFormY);
  // Both values are root coordinates, so the difference is the height within the form: root 540
  // with the form's top at root 500 gives 40.
  return nRootY - nFormY;
}

void GuiTedWin::positionLabel(eTeditorType eType) {
  // Any type not matched falls through to the ABI label.
  Widget* pw = eType == eConsensusPositions   ? &widConsensusPositionsLabel_
               : eType == eFragmentPositions  ? &widFragmentPositionsLabel_
               : eType == eConsensusBase      ? &widConsensusBasesLabel_
               : eType == eFragmentBase       ? &widFragmentBasesLabel_
               : eType == eOmbryCalledBases   ? &widOmbryBasesLabel_
                                              : &widABIBasesLabel_;
  // This centres the label on the row: a midline 40 pixels down the form and a label 16 high give
  // a top offset of 32. The old label's height is used for this, so the label must already exist.
  // It is then destroyed and remade because widMakeLabel fixes the offset when it creates the
  // label.
  const int y = nRootYCoordsToFormYCoords(nGetTextWindowMidlineInRootCoords(eType)) - nGetHeightOfWidget(*pw) / 2;
  XtDestroyWidget(*pw);
  *pw = widMakeLabel(eType, y);
}

int GuiTedWin::nGetMaxWidthOfLabels() const {
  int n = 0;
  // Labels of hidden consensus or called-base rows are left out, and unmade (null) labels are
  // skipped.
  for (Widget w : {widConsensusPositionsLabel_, widFragmentPositionsLabel_,
                   bShowConsensus_ ? widConsensusBasesLabel_ : nullptr, widFragmentBasesLabel_,
                   bShowOmbryBases_ ? widOmbryBasesLabel_ : nullptr, bShowABIBases_ ? widABIBasesLabel_ : nullptr,
                   widReadSensePixmapLabel_})
    if (w) n = std::max(n, nGetWidthOfWidget(w));
  return n;
}

void GuiTedWin::createReadSensePixmaps() {
  Pixel ulForeground = 0, ulBackground = 0;
  int nDepth = 0;
  // Colours and depth are taken from the arrow label, so both pixmaps match its look. They are
  // made on the root window, so any window of that screen with that depth can show them.
  XtVaGetValues(widReadSensePixmapLabel_, XmNforeground, &ulForeground, XmNbackground, &ulBackground, XmNdepth,
                &nDepth, nullptr);
  Display* pDisplay = XtDisplay(widReadSensePixmapLabel_);
  Window window = RootWindowOfScreen(XtScreen(widReadSensePixmapLabel_));
  // One buffer is reused: it is filled forward, turned into a pixmap, then refilled mirrored.
  unsigned char aBits[((nArrowWidth + 7) / 8) * nArrowHeight];
  makeArrowBits(false, aBits);
  pixSenseForward_ = XCreatePixmapFromBitmapData(pDisplay, window, reinterpret_cast<char*>(aBits), nArrowWidth,
                                                 nArrowHeight, ulForeground, ulBackground,
                                                 static_cast<unsigned int>(nDepth));
  makeArrowBits(true, aBits);
  pixSenseReverse_ = XCreatePixmapFromBitmapData(pDisplay, window, reinterpret_cast<char*>(aBits), nArrowWidth,
                                                 nArrowHeight, ulForeground, ulBackground,
                                                 static_cast<unsigned int>(nDepth));
  bPixmapsCreated_ = true;
}

RWCString GuiTedWin::soGeometryForTests() const {
  Widget widShell = pGuiTeditor()->widTopLevel_;
  auto geometry = [widShell](const char* szName, Widget w) -> RWCString {
    // Gives "" for a missing, unrealized or unmanaged widget, so only what is on screen is
    // reported.
    if (!w || !XtIsRealized(w) || !XtIsManaged(w)) return "";
    Position nX = 0, nY = 0, nShellX = 0, nShellY = 0;
    XtTranslateCoords(w, 0, 0, &nX, &nY);
    XtTranslateCoords(widShell, 0, 0, &nShellX, &nShellY);
    // Each entry reads "name x y width height ", with x and y measured from the editor's top-level
    // shell.
    return RWCString(szName) + " " + RWCString(static_cast<long>(nX - nShellX)) + " " +
           RWCString(static_cast<long>(nY - nShellY)) + " " + RWCString(static_cast<long>(nGetWidthOfWidget(w))) +
           " " + RWCString(static_cast<long>(nGetHeightOfWidget(w))) + " ";
  };
  return geometry("scrollbar", widScrollBar_) + geometry("undo", widUndoButton_);
}

// ---- TedWinDisplay ----

int GuiTedWin::nGetTraceWindowPixelWidth() const { return nGetWidthOfWidget(widTracesDrawingArea_); }

int GuiTedWin::nGetTraceWindowHeight() const { return nGetHeightOfWidget(widTracesDrawingArea_); }

Widget GuiTedWin::widOfArea(int nArea) const {
  // nArea is either nTracesArea or an eTeditorType value cast to int.
  if (nArea == nTracesArea) return widTracesDrawingArea_;
  return widGetWidgetFromBaseType(static_cast<eTeditorType>(nArea));
}

Window GuiTedWin::windowOfArea(int nArea) const {
  Widget w = widOfArea(nArea);
  // Gives 0 when this layout has no widget for the area, and XtWindow also gives 0 before
  // realization, so the drawing calls below then do nothing.
  return w ? XtWindow(w) : 0;
}

void GuiTedWin::clearArea(int nArea) {
  // A width and height of 0 clear to the window's edges, and False asks for no Expose events, so
  // clearing never triggers a redraw.
  if (Window window = windowOfArea(nArea)) XClearArea(XtDisplay(widForm_), window, 0, 0, 0, 0, False);
}

void GuiTedWin::fillRectangle(int nArea, GuiColorText* pColor, bool bForeground, int nX, int nY, int nWidth,
                              int nHeight) {
  Window window = windowOfArea(nArea);
  // Empty or negative rectangles are skipped, and sizes are capped at 30000 pixels.
  if (!window || nWidth <= 0 || nHeight <= 0) return;
  // bForeground picks the colour's own GC, otherwise its reverse GC.
  XFillRectangle(XtDisplay(widForm_), window, bForeground ? pColor->gcGet() : pColor->gcGetReverse(),
                 sWindowCoordinate(nX), sWindowCoordinate(nY), static_cast<unsigned int>(std::min(nWidth, 30000)),
                 static_cast<unsigned int>(std::min(nHeight, 30000)));
}

void GuiTedWin::drawText(int nArea, GuiColorText* pColor, bool bImage, int nX, int nY, const char* sz, int nChars) {
  Window window = windowOfArea(nArea);
  if (!window) return;
  // XDrawImageString fills each character cell's background before drawing, which overwrites old
  // text; XDrawString draws only the glyphs.
  if (bImage)
    XDrawImageString(XtDisplay(widForm_), window, pColor->gcGet(), sWindowCoordinate(nX), sWindowCoordinate(nY), sz,
                     nChars);
  else
    XDrawString(XtDisplay(widForm_), window, pColor->gcGet(), sWindowCoordinate(nX), sWindowCoordinate(nY), sz,
                nChars);
}

void GuiTedWin::drawLine(int nArea, GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) {
  Window window = windowOfArea(nArea);
  if (!window) return;
  XDrawLine(XtDisplay(widForm_), window, pColor->gcGet(), sWindowCoordinate(nX1), sWindowCoordinate(nY1),
            sWindowCoordinate(nX2), sWindowCoordinate(nY2));
}

GC GuiTedWin::gcForTrace(char cChannel) const {
  // Only the four channels A, C, G and T have trace colours; any other channel throws.
  switch (cChannel) {
    case 'A':
      return pGuiColorTextA_->gcGet();
    case 'C':
      return pGuiColorTextC_->gcGet();
    case 'G':
      return pGuiColorTextG_->gcGet();
    case 'T':
      return pGuiColorTextT_->gcGet();
    default:
      throwFailedAssertion("guitedwin.cpp", __LINE__, "FALSE");
  }
}

static_assert(sizeof(traceXPoint) == sizeof(XPoint), "a trace point is an XPoint");

void GuiTedWin::drawTracePolyline(char cChannel, const traceXPoint* aPoints, int nPoints) {
  Window window = windowOfArea(nTracesArea);
  if (!window) return;
  // The static_assert above lets the points be passed to X as XPoints. The const_cast is needed
  // because XDrawLines takes a non-const array. CoordModeOrigin makes each point absolute.
  XPoint* aXPoints = reinterpret_cast<XPoint*>(const_cast<traceXPoint*>(aPoints));
  XDrawLines(XtDisplay(widForm_), window, gcForTrace(cChannel), aXPoints, nPoints, CoordModeOrigin);
}

void GuiTedWin::setTracesLineStyle(bool bDashed) {
  Display* pDisplay = XtDisplay(GuiApp::pGetGuiApp()->widGetTopLevel());
  // XSetLineAttributes sets width, style, cap and join together. So the current width, cap and
  // join are read and written back, and only the style changes.
  const unsigned long valuemask = GCLineWidth | GCCapStyle | GCJoinStyle;
  // Each record carries the text the assertion reports when reading that colour's GC fails.
  const struct {
    GuiColorText* pColor;
    const char* szCall;
  } aRecords[] = {
      {pGuiColorTextA_,
       "XGetGCValues( XtDisplay( GuiApp::pGetGuiApp()->widGetTopLevel() ), pGuiColorTextA_->gcGet(), valuemask, "
       "&xgcvalues )"},
      {pGuiColorTextC_,
       "XGetGCValues( XtDisplay( GuiApp::pGetGuiApp()->widGetTopLevel() ), pGuiColorTextC_->gcGet(), valuemask, "
       "&xgcvalues )"},
      {pGuiColorTextG_,
       "XGetGCValues( XtDisplay( GuiApp::pGetGuiApp()->widGetTopLevel() ), pGuiColorTextG_->gcGet(), valuemask, "
       "&xgcvalues )"},
      {pGuiColorTextT_,
       "XGetGCValues( XtDisplay( GuiApp::pGetGuiApp()->widGetTopLevel() ), pGuiColorTextT_->gcGet(), valuemask, "
       "&xgcvalues )"},
  };
  for (const auto& r : aRecords) {
    XGCValues xgcvalues{};
    if (!XGetGCValues(pDisplay, r.pColor->gcGet(), valuemask, &xgcvalues))
      throwFailedAssertion("guitedwin.cpp", __LINE__, r.szCall);
    XSetLineAttributes(pDisplay, r.pColor->gcGet(), static_cast<unsigned int>(xgcvalues.line_width),
                       bDashed ? LineOnOffDash : LineSolid, xgcvalues.cap_style, xgcvalues.join_style);
  }
}

void GuiTedWin::applyScrollBar() {
  if (!widScrollBar_) return;
  // The toolkit refuses a slider larger than the range or a value beyond
  // maximum - slider: keep within them (the pane's own L is unchanged).
  const int nMinimum = scrollBar_.nMinimum;
  // Example: minimum 0, maximum 100, slider 150 and value 90 become slider 100 and value max(0,
  // min(90, 0)) = 0. With slider 20 the value becomes min(90, 80) = 80. A maximum equal to the
  // minimum is raised by 1.
  const int nMaximum = std::max(scrollBar_.nMaximum, nMinimum + 1);
  const int nSlider = std::max(1, std::min(scrollBar_.nSliderSize, nMaximum - nMinimum));
  const int nValue = std::max(nMinimum, std::min(scrollBar_.nValue, nMaximum - nSlider));
  XtVaSetValues(widScrollBar_, XmNminimum, nMinimum, XmNmaximum, nMaximum, XmNsliderSize, nSlider, XmNvalue, nValue,
                XmNpageIncrement, std::max(1, scrollBar_.nPageIncrement), nullptr);
}

void GuiTedWin::applyHorizontalSlider() {
  if (!widHorizontalScale_) return;
  // The value is clamped to 3..50 before it reaches the scale.
  XmScaleSetValue(widHorizontalScale_, std::max(3, std::min(nHorizontalSliderValue_, 50)));
}

void GuiTedWin::applyScrollTogetherButtons(bool bTogether) {
  // With notify False, setting the state fires no callback, so updating every pane does not call
  // changeAllTedWinsScrollTogether again.
  if (widScrollTogetherYes_) XmToggleButtonSetState(widScrollTogetherYes_, bTogether ? True : False, False);
  if (widScrollTogetherNo_) XmToggleButtonSetState(widScrollTogetherNo_, bTogether ? False : True, False);
}

void GuiTedWin::applyReadSense() {
  // Until the pixmaps exist the arrow label is left as it is.
  if (widReadSensePixmapLabel_ && bPixmapsCreated_)
    XtVaSetValues(widReadSensePixmapLabel_, XmNlabelPixmap, bReadSenseReverse_ ? pixSenseReverse_ : pixSenseForward_,
                  nullptr);
}

void GuiTedWin::applyUndoButton() {
  if (widUndoButton_) XtSetSensitive(widUndoButton_, bUndoButtonSensitive_ ? True : False);
}

void GuiTedWin::grabInputFocus() {
  // Moves keyboard focus to the editable bases, the only row with mouse handlers.
  if (widEditableBasesDrawingArea_) XmProcessTraversal(widEditableBasesDrawingArea_, XmTRAVERSE_CURRENT);
}

void GuiTedWin::drawIntoHeader() {
  GuiTeditor* pShell = pGuiTeditor();
  // Compact panes draw the consensus and the editor's scale into areas of the editor's header.
  // These areas are borrowed, not made here, so nothing here destroys them.
  widConsensusDrawingArea_ = pShell->widConsensusDrawingArea_;
  widTeditorScaleDrawingArea_ = pShell->widScaleDrawingArea_;
}

void GuiTedWin::armScrollingTimer(int nMilliseconds) {
  // The delay is at least 1 ms. The client data is the TedWin rather than this pane.
  scrollingTimer_ = XtAppAddTimeOut(GuiApp::pGetGuiApp()->appGetContext(),
                                    static_cast<unsigned long>(std::max(nMilliseconds, 1)), cbAutomaticScrollingTimer,
                                    pTedWin_);
}

void GuiTedWin::removeScrollingTimer() { XtRemoveTimeOut(scrollingTimer_); }

// Volume 0 rings at the display's base volume.
void GuiTedWin::ringBell() { XBell(XtDisplay(widForm_), 0); }

void GuiTedWin::unmanageFrame() {
  // This only hides the pane; the frame is destroyed in the destructor.
  if (widFrame_) XtUnmanageChild(widFrame_);
}
