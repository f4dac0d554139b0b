/*
 * Builds and runs the Compare Contigs top-level window for one compareContigs object. The
 * constructor lays out the widgets in one vertical form, connects every button, scroll bar,
 * exposure and Button1 press to the file-local callbacks, and pops the shell up. Each callback
 * runs its work inside guiRunInCallbackWrapper and forwards either to the comparison or to a
 * dispatcher here that maps the widget back to a strip or contig. In the other direction, the
 * comparison calls the drawing and scroll-bar overrides, which turn character columns into pixels
 * using the global fixed-width font metrics and the shared c() band height. Every drawing call
 * first checks that its widget is realized, so calls made before the shell appears draw nothing.
 */
#include "guiCompareContigs.h"

#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colorDefaults.h"
#include "colorMode.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Source name passed to throwFailedAssertion together with __LINE__ by the dispatchers below.
const char szSource[] = "guiCompareContigs.cpp";

// Recovers the window from client data; every callback in this file is registered with this object
// as its client data.
guiCompareContigs* pOf(XtPointer p) { return static_cast<guiCompareContigs*>(p); }

// The two complement callbacks differ only in which contig they ask the comparison to flip.
void cbComplementContig1(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->complementContig(eContig1); });
}
void cbComplementContig2(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->complementContig(eContig2); });
}
// Shared by the valueChanged and drag callbacks of all three scroll bars. The value is copied out
// of the call struct into the lambda, so the lambda holds no call-data pointer, and the widget
// tells the dispatcher which strip moved.
void scrollBarXtCb(Widget w, XtPointer p, XtPointer pCall) {
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCall)->value;
  guiRunInCallbackWrapper([w, p, nValue] { pOf(p)->guiHorizontalScrollBarMoved(w, nValue); });
}
// Shared exposure callback of the three drawing areas; guiCompareContigsExposure chooses the
// redraw by widget.
void contigExposureXtCb(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] { pOf(p)->guiCompareContigsExposure(w); });
}
// Only left-button presses move a cursor; other buttons and event types return at once. Both
// coordinates are copied before the lambda, though guiSetCursor uses only x.
void guiCompareContigsButtonPressXtEventHandler(Widget w, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type != ButtonPress || pEvent->xbutton.button != Button1) return;
  const int x = pEvent->xbutton.x, y = pEvent->xbutton.y;
  guiRunInCallbackWrapper([w, p, x, y] { pOf(p)->guiSetCursor(w, x, y); });
}
void alignButtonCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->doCompareContigs(); });
}
// Previous and Next share prevNextDiscrepancy and differ only in the direction constant passed.
void cbPreviousDiscrepancy(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->prevNextDiscrepancy(compareContigs::ePrevious); });
}
void scrollContigWinButtonCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->guiScrollContigWins(); });
}
void cbNextDiscrepancy(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->prevNextDiscrepancy(compareContigs::eNext); });
}
// Dismiss deletes the comparison itself, not this window object, and nothing after the delete
// touches either of them.
void dismissButtonCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pOf(p)->pCompareContigs_; });
}
void joinContigsButtonCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->joinContigs(); });
}
void createFakeReadButtonCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pOf(p)->pCompareContigs_->createFakeRead(); });
}

// Replaces the whole contents of a text widget; used for the contig names and the discrepancy
// fields.
void setTextValue(Widget w, const char* sz) { XtVaSetValues(w, XmNvalue, sz, nullptr); }

// Text that shows a value but cannot be edited, shows no insertion cursor and is skipped by
// keyboard traversal.
Widget widMakeReadOnlyText(const char* szName, Widget parent, int nColumns, const char* szValue) {
  return XtVaCreateManagedWidget(szName, xmTextWidgetClass, parent, XmNcolumns, nColumns, XmNvalue, szValue,
                                 XmNeditable, False, XmNcursorPositionVisible, False, XmNtraversalOn, False, nullptr);
}

// Horizontal bar starting at 0. Both valueChanged and drag fire scrollBarXtCb, so the strips
// follow the slider while it is dragged as well as on release. Maximum and slider size are set
// later by guiResetScrollBar.
Widget widMakeScrollBar(const char* szName, Widget parent, XtPointer pClient) {
  Widget w = XtVaCreateManagedWidget(szName, xmScrollBarWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                     XmNminimum, 0, nullptr);
  XtAddCallback(w, XmNvalueChangedCallback, scrollBarXtCb, pClient);
  XtAddCallback(w, XmNdragCallback, scrollBarXtCb, pClient);
  return w;
}

}  // namespace

// Band height used by all the layout arithmetic: half the font height, truncated, so a height of
// 15 gives 7. Tick lengths, strip heights and every baseline below add multiples of it to the
// ascent and descent.
int guiCompareContigs::c() { return static_cast<int>(GuiApp::pGlobalGuiApp_->nFontHeight_ * 0.5); }

// pCompareContigs_ must be set before setComplementContigButton reads the complemented state. The
// colour objects are created before XtPopup, because the exposure handlers draw with them.
guiCompareContigs::guiCompareContigs(compareContigs* pCompareContigs) : pCompareContigs_(pCompareContigs) {
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int h = pApp->nFontHeight_, a = pApp->nFontAscent_, d = pApp->nFontDescent_;
  const int cc = c();
  // 1. placed beside the aligned reads window it came from
  bool bPlace = false;
  // Placement is used only when the first contig has an aligned reads window with a top-level
  // widget. Otherwise the shell is left unpositioned.
  int x = 0, y = 0;
  (void)h;
  ContigWin* pWin1 = pCompareContigs_->pContigWin1_;
  if (pWin1 && pWin1->pGuiContigWin_ && pWin1->pGuiContigWin_->widTopLevel_) {
    getPlaceOnScreen(pWin1->pGuiContigWin_->widTopLevel_, x, y);
    bPlace = true;
  }
  // 2. the shell
  widShell_ = XtVaCreatePopupShell("sorvel", topLevelShellWidgetClass, pApp->widTopLevel_, XmNtitle,
                                   "Compare Contigs", XmNnoResize, False, XmNautoUnmanage, False, XmNtransient,
                                   False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // Offsets the shell 40 pixels right and down from that window, capped at 30000 so the value fits
  // a Position. For example, (100, 200) becomes (140, 240).
  if (bPlace)
    XtVaSetValues(widShell_, XmNx, static_cast<Position>(std::min(x + 40, 30000)), XmNy,
                  static_cast<Position>(std::min(y + 40, 30000)), nullptr);
  // With XmDO_NOTHING set above, a close request from the window manager is left to
  // handleWindowManagerDelete.
  handleWindowManagerDelete(widShell_);
  // 3.
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widShell_, XmNancestorSensitive,
                                           True, nullptr);
  Screen* pScreen = XtScreen(pApp->widTopLevel_);
  // The form width is fixed at 80% of the screen, for example 1536 pixels on a screen 1920 wide.
  // The strips stretch to it through their left and right form attachments, and that width decides
  // how many columns get drawn.
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, XmNwidth,
                                           static_cast<int>(0.8 * WidthOfScreen(pScreen)), nullptr);
  XtPointer pThis = static_cast<XtPointer>(this);
  // 4. top to bottom
  Widget widContig1Form = XtVaCreateManagedWidget(
      "contig1form", xmFormWidgetClass, widForm, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 20,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNshadowThickness, 0, XmNborderWidth,
      0, nullptr);
  widContigName1_ = widMakeReadOnlyText("contig name2", widContig1Form, 20, "(no contig)");
  XtVaSetValues(widContigName1_, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                XmNleftAttachment, XmATTACH_FORM, nullptr);
  widComplementButton1_ = XtVaCreateManagedWidget(
      "complement_contig1", xmPushButtonWidgetClass, widContig1Form, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widContigName1_,
      XmNleftOffset, 20, nullptr);
  XtAddCallback(widComplementButton1_, XmNactivateCallback, cbComplementContig1, pThis);
  // Sets the initial label from the comparison's complemented state, so the comparison must
  // already answer bIsContigComplemented.
  setComplementContigButton(eContig1);

  widScrollBar1_ = widMakeScrollBar("scrollbar1", widForm, pThis);
  XtVaSetValues(widScrollBar1_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widContig1Form,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widFrame1 = XtVaCreateManagedWidget("frame1", xmFrameWidgetClass, widForm, XmNshadowType,
                                             XmSHADOW_IN, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                             widScrollBar1_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                             XmATTACH_FORM, nullptr);
  // The top strip holds scale numbers, scale line, ticks and one row of bases. With ascent 12,
  // descent 3 and c() 7 it is 7 + 24 + 3 + 5 = 39 pixels, and the top-strip baselines used by the
  // guiDraw methods fall inside that height.
  widDrawingArea1_ = XtVaCreateManagedWidget("drawing area1", xmDrawingAreaWidgetClass, widFrame1, XmNheight,
                                             cc + 2 * a + d + 5, nullptr);
  Widget widFrame2 = XtVaCreateManagedWidget("frame2", xmFrameWidgetClass, widForm, XmNshadowType,
                                             XmSHADOW_IN, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                             widFrame1, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                             XmATTACH_FORM, nullptr);
  // The bottom strip mirrors the top one, with bases first and the scale below, and is one pixel
  // taller: 40 pixels with the same metrics.
  widDrawingArea2_ = XtVaCreateManagedWidget("drawing area2", xmDrawingAreaWidgetClass, widFrame2, XmNheight,
                                             cc + 2 * a + d + 6, nullptr);
  widScrollBar2_ = widMakeScrollBar("scrollbar2", widForm, pThis);
  XtVaSetValues(widScrollBar2_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widFrame2, XmNleftAttachment,
                XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widContig2Form = XtVaCreateManagedWidget(
      "formContig2", xmFormWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widScrollBar2_,
      XmNbottomOffset, 20, XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  widContigName2_ = widMakeReadOnlyText("contig name2", widContig2Form, 20, "(no contig)");
  XtVaSetValues(widContigName2_, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                XmNleftAttachment, XmATTACH_FORM, nullptr);
  widComplementButton2_ = XtVaCreateManagedWidget(
      "complement_contig2", xmPushButtonWidgetClass, widContig2Form, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widContigName2_,
      XmNleftOffset, 20, nullptr);
  XtAddCallback(widComplementButton2_, XmNactivateCallback, cbComplementContig2, pThis);
  setComplementContigButton(eContig2);

  widAlignButton_ = XtVaCreateManagedWidget("Align", xmPushButtonWidgetClass, widForm, XmNtopAttachment,
                                            XmATTACH_WIDGET, XmNtopWidget, widContig2Form, XmNalignment,
                                            XmALIGNMENT_CENTER, XmNtraversalOn, False, nullptr);
  centerWidgetOnWidget(widAlignButton_, widForm);
  XtAddCallback(widAlignButton_, XmNactivateCallback, alignButtonCb, pThis);
  Widget widAlignmentFrame = XtVaCreateManagedWidget(
      "alignment frame", xmFrameWidgetClass, widForm, XmNshadowType, XmSHADOW_IN, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, widAlignButton_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNbottomOffset, 50, nullptr);
  // Holds the top scale, three alignment lines and the bottom scale: 2*7 + 5*12 + 2*3 + 7 = 87
  // pixels with the metrics above.
  widAlignmentDrawingArea_ = XtVaCreateManagedWidget("alignment", xmDrawingAreaWidgetClass, widAlignmentFrame,
                                                     XmNheight, 2 * cc + 5 * a + 2 * d + 7, nullptr);
  widAlignmentScrollBar_ = widMakeScrollBar("alignment scrollbar", widForm, pThis);
  XtVaSetValues(widAlignmentScrollBar_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAlignmentFrame,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);

  Widget widDiscForm = XtVaCreateManagedWidget(
      "formWithScrollBothAlignedReads", xmFormWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widAlignmentScrollBar_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNshadowThickness, 0, nullptr);
  Widget widLabel = XtVaCreateManagedWidget("# discrepancies:", xmLabelWidgetClass, widDiscForm, XmNtopAttachment,
                                            XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
                                            XmATTACH_FORM, nullptr);
  widNumberOfDiscrepancies_ = widMakeReadOnlyText("numberOfDiscrepancies", widDiscForm, 10, "(doing...)");
  XtVaSetValues(widNumberOfDiscrepancies_, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widLabel, nullptr);
  Widget widRateLabel = XtVaCreateManagedWidget(
      "discrep %", xmLabelWidgetClass, widDiscForm, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
      XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widNumberOfDiscrepancies_, nullptr);
  widDiscrepancyRate_ = widMakeReadOnlyText("discrepancyRate", widDiscForm, 10, "(doing...)");
  XtVaSetValues(widDiscrepancyRate_, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widRateLabel, nullptr);
  widPrevDiscrepancyButton_ = XtVaCreateManagedWidget(
      "Prev Discrepancy", xmPushButtonWidgetClass, widDiscForm, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widDiscrepancyRate_,
      XmNtraversalOn, False, nullptr);
  XtAddCallback(widPrevDiscrepancyButton_, XmNactivateCallback, cbPreviousDiscrepancy, pThis);
  widScrollContigWinsButton_ = XtVaCreateManagedWidget(
      "Scroll Both Aligned Reads Windows", xmPushButtonWidgetClass, widDiscForm, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      widPrevDiscrepancyButton_, XmNtraversalOn, False, nullptr);
  XtAddCallback(widScrollContigWinsButton_, XmNactivateCallback, scrollContigWinButtonCb, pThis);
  widNextDiscrepancyButton_ = XtVaCreateManagedWidget(
      "Next Discrepancy", xmPushButtonWidgetClass, widDiscForm, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      widScrollContigWinsButton_, nullptr);
  XtAddCallback(widNextDiscrepancyButton_, XmNactivateCallback, cbNextDiscrepancy, pThis);

  Widget widHighlightForm = XtVaCreateManagedWidget("highlightRightReadsForm", xmFormWidgetClass, widForm,
                                                    XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widDiscForm,
                                                    XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget widQuestion = XtVaCreateManagedWidget(
      "If join, highlight reads from old right contig?", xmLabelWidgetClass, widHighlightForm, XmNtopAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNtraversalOn, False,
      nullptr);
  // XmCreateRadioBox returns an unmanaged box, which is managed only after both toggles exist, so
  // the two buttons act as one-of-two.
  Widget widRadio = XmCreateRadioBox(widHighlightForm, const_cast<char*>("radio"), nullptr, 0);
  XtVaSetValues(widRadio, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
                XmATTACH_WIDGET, XmNleftWidget, widQuestion, XmNtraversalOn, True, XmNorientation, XmHORIZONTAL,
                XmNshadowThickness, 0, XmNborderWidth, 0, XmNmarginWidth, 0, nullptr);
  // True starts set, so by default reads from the old right contig are highlighted on a join; only
  // this toggle is kept, and bHighlightRightReads reads it.
  widHighlightRightReadsTrue_ =
      XtVaCreateManagedWidget("True", xmToggleButtonWidgetClass, widRadio, XmNset, True, nullptr);
  XtVaCreateManagedWidget("False", xmToggleButtonWidgetClass, widRadio, XmNset, False, nullptr);
  XtManageChild(widRadio);

  // The bottom button row is built right to left: Dismiss attaches to the form's right edge, Join
  // attaches to Dismiss, and the fake-read button attaches to Join.
  widDismissButton_ = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widHighlightForm, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, XmNalignment, XmALIGNMENT_CENTER,
      XmNtraversalOn, False, nullptr);
  XtAddCallback(widDismissButton_, XmNactivateCallback, dismissButtonCb, pThis);
  widJoinButton_ = XtVaCreateManagedWidget(
      "Join Contigs", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widHighlightForm, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, widDismissButton_, XmNrightOffset,
      10, XmNalignment, XmALIGNMENT_CENTER, XmNtraversalOn, False, nullptr);
  XtAddCallback(widJoinButton_, XmNactivateCallback, joinContigsButtonCb, pThis);
  widFakeReadButton_ = XtVaCreateManagedWidget(
      "Create Fake Read to Direct Quelp", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widHighlightForm, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, widJoinButton_,
      XmNrightOffset, 10, XmNtraversalOn, False, nullptr);
  XtAddCallback(widFakeReadButton_, XmNactivateCallback, createFakeReadButtonCb, pThis);

  // The three drawing areas share one expose callback and one Button1 handler. The dispatchers
  // tell them apart by widget, so any new area must also be added to each dispatcher.
  for (Widget w : {widDrawingArea1_, widDrawingArea2_, widAlignmentDrawingArea_}) {
    XtAddCallback(w, XmNexposeCallback, contigExposureXtCb, pThis);
    XtAddEventHandler(w, ButtonPressMask, False, guiCompareContigsButtonPressXtEventHandler, pThis);
  }
  // 6.
  pGuiColorTextBases_ = new GuiColorText("black", "Grey77");
  pGuiColorTextScale_ = new GuiColorText("black", "Grey77");
  const ColorDefaults* pColours = ColorDefaults::pGlobalColorDefaults_;
  // Cursor colours come from the global colour defaults when these exist, and white on red
  // otherwise.
  pGuiColorTextCursor_ = new GuiColorText(pColours ? pColours->soColorMode_editCursorForeground_ : RWCString("White"),
                                          pColours ? pColours->soColorMode_editCursorBackground_ : RWCString("Red"));
  // XtGrabNone keeps the rest of the application usable while this window is up.
  XtPopup(widShell_, XtGrabNone);
  // where the tests click
  if (getenv("SORVEL_TEST_EVENTS")) {
    waitUntilDialogIsVisible(widShell_);
    recordWidgetPlace("compareContigs", "Align", widAlignButton_);
    recordWidgetPlace("compareContigs", "JoinContigs", widJoinButton_);
    recordWidgetPlace("compareContigs", "Dismiss", widDismissButton_);
    recordWidgetPlace("compareContigs", "FakeRead", widFakeReadButton_);
    recordWidgetPlace("compareContigs", "TopStrip", widDrawingArea1_);
    recordWidgetPlace("compareContigs", "BottomStrip", widDrawingArea2_);
  }
}

// The busy indicator is dropped first, while the shell it was created on still exists. Expose
// callbacks are removed before the shell is destroyed, so no redraw reaches the comparison during
// teardown. The colour objects are deleted last, when no widget can draw with them any more.
guiCompareContigs::~guiCompareContigs() {
  pPleaseWait_.reset();
  for (Widget w : {widDrawingArea1_, widDrawingArea2_, widAlignmentDrawingArea_})
    XtRemoveCallback(w, XmNexposeCallback, contigExposureXtCb, static_cast<XtPointer>(this));
  XtPopdown(widShell_);
  XtDestroyWidget(widShell_);
  delete pGuiColorTextBases_;
  delete pGuiColorTextScale_;
  delete pGuiColorTextCursor_;
}

// Pixel width of the top strip. It stands for the width of every strip, since all three stretch
// across the same form.
int guiCompareContigs::nGetContigWindowPixelWidth() {
  Dimension w = 0;
  XtVaGetValues(widDrawingArea1_, XmNwidth, &w, nullptr);
  return w;
}

// Rounds up so that a partly visible last column counts: 805 pixels at 8 per character gives 101,
// where the not-rounded variant below gives 100.
int guiCompareContigs::nScreenWidthInChars() {
  const int w = GuiApp::pGlobalGuiApp_->nFontWidth_;
  return (nGetContigWindowPixelWidth() + w - 1) / w;
}

int guiCompareContigs::nScreenWidthInCharsNotRoundedUp() {
  return nGetContigWindowPixelWidth() / GuiApp::pGlobalGuiApp_->nFontWidth_;
}

// Any value other than eContig1 selects the bottom strip.
Widget guiCompareContigs::widContigArea(compareContigsTypes eContig) {
  return eContig == eContig1 ? widDrawingArea1_ : widDrawingArea2_;
}

// Picks drawing colours by code. The cursor code gets the cursor colours. Without a quality colour
// mode, every other code uses the plain base colours. Otherwise the code is passed on as a
// quality, with the blank code replaced by 40.
GuiColorText* guiCompareContigs::pColourOf(int nColour) {
  if (nColour == nCompareContigsCursorColour) return pGuiColorTextCursor_;
  ColorMeansQuality* pQuality = getColorModes().pColorMeansQuality_;
  if (!pQuality) return pGuiColorTextBases_;
  return pQuality->pGuiColorTextGetBackgroundAgree(nColour == nCompareContigsBlankColour ? 40 : nColour);
}

// Big ticks are c() high and small ticks 30% of that, truncated, so c() 7 gives 7 and 2.
int guiCompareContigs::nTickLength(scaleTickSizeTypes eTick) {
  return eTick == eBigTick ? c() : static_cast<int>(c() * 0.3);
}

// Clearing needs an X window, which exists only after realization; before that the call does
// nothing.
void guiCompareContigs::guiClearContigWindow(compareContigsTypes eContig) {
  Widget w = widContigArea(eContig);
  if (XtIsRealized(w)) XClearWindow(XtDisplay(w), XtWindow(w));
}

void guiCompareContigs::guiClearAlignmentWindow() {
  if (XtIsRealized(widAlignmentDrawingArea_))
    XClearWindow(XtDisplay(widAlignmentDrawingArea_), XtWindow(widAlignmentDrawingArea_));
}

// Each tick sits at the centre of its column, so column 3 with 8-pixel characters gives x = 28.
// Top-strip ticks hang down from the scale line at a + 5, and bottom-strip ticks rise to the line
// at c() + a + d.
void guiCompareContigs::guiDrawScaleTick(compareContigsTypes eContig, scaleTickSizeTypes eTick, int nScreenChar) {
  Widget w = widContigArea(eContig);
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_, fw = pApp->nFontWidth_;
  const int x = static_cast<int>(nScreenChar * fw + fw * 0.5);
  const int t = nTickLength(eTick);
  if (eContig == eContig1)
    XDrawLine(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), x, a + 5, x, a + 5 + t);
  else
    XDrawLine(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), x, c() + a + d - t, x, c() + a + d);
}

// Centres the number on its column by shifting left by half the extra characters. "100" at column
// 10 with 8-pixel characters starts at x = 80 - 8 = 72, so its middle digit lands in column 10.
// The top baseline a + 1 lies above the scale line; the bottom baseline c() + 2a + d + 3 lies
// below it.
void guiCompareContigs::guiDrawScaleNumber(compareContigsTypes eContig, int nScreenChar, const char* szNumber) {
  Widget w = widContigArea(eContig);
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_, fw = pApp->nFontWidth_;
  const int nLength = static_cast<int>(strlen(szNumber));
  const int x = nScreenChar * fw - ((nLength - 1) * fw) / 2;
  const int y = eContig == eContig1 ? a + 1 : c() + 2 * a + d + 3;
  XDrawImageString(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), x, y, szNumber, nLength);
}

// Draws a full-width scale line at the same y the ticks start from: a + 5 in the top strip and c()
// + a + d in the bottom strip.
void guiCompareContigs::guiDrawScaleHorizontalLine(compareContigsTypes eContig) {
  Widget w = widContigArea(eContig);
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_;
  const int y = eContig == eContig1 ? a + 5 : c() + a + d;
  XDrawLine(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), 0, y, nGetContigWindowPixelWidth(), y);
}

// Bases start at pixel 0, one character per column. The top strip puts them below its scale at
// baseline c() + 2a + 5, and the bottom strip puts them above its scale at baseline a.
// XDrawImageString also fills the background, so new bases overwrite old ones without a clear.
void guiCompareContigs::guiDrawContigBases(compareContigsTypes eContig, const RWCString& soBases) {
  Widget w = widContigArea(eContig);
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_;
  const int y = eContig == eContig1 ? c() + 2 * a + 5 : a;
  XDrawImageString(XtDisplay(w), XtWindow(w), pGuiColorTextBases_->gcGet(), 0, y, soBases.data(), soBases.length());
}

// Redraws one base in its column. With bOn it uses the cursor colours, and without bOn the plain
// base colours, so turning the cursor off needs only the base it covered.
void guiCompareContigs::guiDrawContigCursor(compareContigsTypes eContig, int nScreenChar, bool bOn, char cBase) {
  Widget w = widContigArea(eContig);
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_;
  const int y = eContig == eContig1 ? c() + 2 * a + 5 : a;
  GuiColorText* pColour = bOn ? pGuiColorTextCursor_ : pGuiColorTextBases_;
  XDrawImageString(XtDisplay(w), XtWindow(w), pColour->gcGet(), nScreenChar * pApp->nFontWidth_, y, &cBase, 1);
}

// Uses the same tick geometry as the strips, on the alignment area. Top ticks hang from a + 4, and
// bottom ticks rise to 2c() + 4a + 2d + 4, which is 72 with c() 7, ascent 12 and descent 3.
void guiCompareContigs::guiDrawAlignmentWindowScaleTick(compareContigsTypes eContig, scaleTickSizeTypes eTick,
                                                        int nScreenChar) {
  Widget w = widAlignmentDrawingArea_;
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_, fw = pApp->nFontWidth_;
  const int x = static_cast<int>(nScreenChar * fw + fw * 0.5);
  const int t = nTickLength(eTick);
  if (eContig == eContig1) {
    XDrawLine(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), x, a + 4, x, a + 4 + t);
  } else {
    const int y = 2 * c() + 4 * a + 2 * d + 4;
    XDrawLine(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), x, y - t, x, y);
  }
}

// Top numbers use baseline a. Bottom numbers use 2c() + 5a + 2d + 7, which with those metrics is
// 87, the full height of the area.
void guiCompareContigs::guiDrawAlignmentWindowScaleNumber(compareContigsTypes eContig, int nScreenChar,
                                                          const char* szNumber) {
  Widget w = widAlignmentDrawingArea_;
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_, fw = pApp->nFontWidth_;
  const int nLength = static_cast<int>(strlen(szNumber));
  const int x = nScreenChar * fw - ((nLength - 1) * fw) / 2;
  const int y = eContig == eContig1 ? a : 2 * c() + 5 * a + 2 * d + 7;
  XDrawImageString(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), x, y, szNumber, nLength);
}

void guiCompareContigs::guiDrawAlignmentWindowScaleHorizontalLine(compareContigsTypes eContig) {
  Widget w = widAlignmentDrawingArea_;
  if (!XtIsRealized(w)) return;
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_;
  const int y = eContig == eContig1 ? a + 4 : 2 * c() + 4 * a + 2 * d + 4;
  XDrawLine(XtDisplay(w), XtWindow(w), pGuiColorTextScale_->gcGet(), 0, y, nGetContigWindowPixelWidth(), y);
}

// Baselines of the three alignment lines, one ascent apart below the top scale band. With cc 7,
// ascent 12 and descent 3 they are 35, 50 and 62. Any value other than top or middle counts as the
// bottom line.
static int nBaselineOfLine(compareContigsAlignmentWindowLineTypes eLine, int cc) {
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  const int a = pApp->nFontAscent_, d = pApp->nFontDescent_;
  if (eLine == eTopLine) return cc + 2 * a + 4;
  if (eLine == eMiddleLine) return cc + 3 * a + d + 4;
  return cc + 4 * a + d + 4;
}

// Draws a whole line from the left edge in plain base colours. The overload below paints coloured
// runs at given alignment columns.
void guiCompareContigs::guiDrawAlignmentWindowBases(compareContigsAlignmentWindowLineTypes eLine,
                                                    const RWCString& soLine) {
  Widget w = widAlignmentDrawingArea_;
  if (!XtIsRealized(w)) return;
  XDrawImageString(XtDisplay(w), XtWindow(w), pGuiColorTextBases_->gcGet(), 0, nBaselineOfLine(eLine, c()),
                   soLine.data(), soLine.length());
}

// Converts the alignment column to a screen column by subtracting the comparison's left edge.
// Column 520 with left edge 500 and 8-pixel characters draws at x = 160. A run left of the edge
// gets a negative x, and X clips the part outside the window.
void guiCompareContigs::guiDrawAlignmentWindowBases(compareContigsAlignmentWindowLineTypes eLine,
                                                    int nZeroBasedColumn, const RWCString& soRun, int nColour) {
  Widget w = widAlignmentDrawingArea_;
  if (!XtIsRealized(w)) return;
  const int x = (nZeroBasedColumn - pCompareContigs_->nAlignmentWindowLeftEdge_) * GuiApp::pGlobalGuiApp_->nFontWidth_;
  XDrawImageString(XtDisplay(w), XtWindow(w), pColourOf(nColour)->gcGet(), x, nBaselineOfLine(eLine, c()),
                   soRun.data(), soRun.length());
}

// Contig 1's cursor goes on the top line and contig 2's on the bottom line. Unlike the run
// overload, nScreenChar is already a screen column.
void guiCompareContigs::guiDrawAlignmentWindowCursor(compareContigsTypes eContig, int nScreenChar, char cBase,
                                                     int nColour) {
  Widget w = widAlignmentDrawingArea_;
  if (!XtIsRealized(w)) return;
  XDrawImageString(XtDisplay(w), XtWindow(w), pColourOf(nColour)->gcGet(),
                   nScreenChar * GuiApp::pGlobalGuiApp_->nFontWidth_,
                   nBaselineOfLine(eContig == eContig1 ? eTopLine : eBottomLine, c()), &cBase, 1);
}

// Maps a window type to its drawing area; any other value throws a failed assertion.
Widget guiCompareContigs::widGetWidget(compareContigsWindowTypes eWindow) {
  if (eWindow == eTopContigWindow) return widDrawingArea1_;
  if (eWindow == eBottomContigWindow) return widDrawingArea2_;
  if (eWindow == eAlignmentWindow) return widAlignmentDrawingArea_;
  throwFailedAssertion(szSource, __LINE__, "eWindow is a window of the comparison");
}

Widget guiCompareContigs::widGetScrollBarWidget(compareContigsWindowTypes eWindow) {
  if (eWindow == eTopContigWindow) return widScrollBar1_;
  if (eWindow == eBottomContigWindow) return widScrollBar2_;
  if (eWindow == eAlignmentWindow) return widAlignmentScrollBar_;
  throwFailedAssertion(szSource, __LINE__, "eWindow is a window of the comparison");
}

// nMaximum is taken as the last valid value and stored plus one, because the slider range ends
// before the maximum. The slider is clamped to fit the range and the value to its last legal
// position, so 0..999 with slider 120 and value 950 stores maximum 1000, slider 120 and value 880.
// An empty range, with nMaximum below nMinimum, collapses to one step with slider 1. The page step
// is the unclamped slider size less 15, at least 1, so paging leaves 15 columns in view.
void guiCompareContigs::guiResetScrollBar(int nValue, int nMinimum, int nMaximum, int nSliderSize,
                                          compareContigsWindowTypes eWindow) {
  Widget w = widGetScrollBarWidget(eWindow);
  // the toolkit needs minimum <= value <= maximum - slider size
  const int nMax = std::max(nMaximum + 1, nMinimum + 1);
  const int nSlider = std::max(1, std::min(nSliderSize, nMax - nMinimum));
  const int nVal = std::max(nMinimum, std::min(nValue, nMax - nSlider));
  XtVaSetValues(w, XmNminimum, nMinimum, XmNmaximum, nMax, XmNvalue, nVal, XmNsliderSize, nSlider,
                XmNpageIncrement, std::max(1, nSliderSize - 15), nullptr);
}

// Uses the same plus-one convention as guiResetScrollBar; the value and slider size are left as
// they are.
void guiCompareContigs::guiResetScrollBarMax(int nMaximum, compareContigsTypes eContig) {
  XtVaSetValues(eContig == eContig1 ? widScrollBar1_ : widScrollBar2_, XmNmaximum, nMaximum + 1, nullptr);
}

// Sets the slider to the current strip width in columns, rounded up, with the same 15-column
// overlap when paging.
void guiCompareContigs::guiResizeScrollBar(compareContigsWindowTypes eWindow) {
  const int n = nScreenWidthInChars();
  XtVaSetValues(widGetScrollBarWidget(eWindow), XmNsliderSize, n, XmNpageIncrement, std::max(1, n - 15), nullptr);
}

// Clamps against the bar's current limits, so callers may pass any column. With maximum 1000 and
// slider 120, 950 becomes 880 and -5 becomes the minimum.
void guiCompareContigs::guiSetScrollBarPos(int nValue, compareContigsWindowTypes eWindow) {
  Widget w = widGetScrollBarWidget(eWindow);
  int nMin = 0, nMax = 0, nSlider = 0;
  XtVaGetValues(w, XmNminimum, &nMin, XmNmaximum, &nMax, XmNsliderSize, &nSlider, nullptr);
  XtVaSetValues(w, XmNvalue, std::max(nMin, std::min(nValue, nMax - nSlider)), nullptr);
}

// Puts a column in the middle of the alignment strip. Column 500 in a 100-column strip gives left
// edge 450, which is then clamped to maximum minus slider near the right end. Column 30 gives -20,
// which becomes 0.
void guiCompareContigs::programMovesAlignmentWindowScrollBarInCenter(int nZeroBasedColumn) {
  int nLeft = nZeroBasedColumn - nScreenWidthInCharsNotRoundedUp() / 2;
  if (nLeft < 0) {
    nLeft = 0;
  } else {
    int nMax = 0, nSlider = 0;
    XtVaGetValues(widAlignmentScrollBar_, XmNmaximum, &nMax, XmNsliderSize, &nSlider, nullptr);
    nLeft = std::min(nLeft, nMax - nSlider);
  }
  programMovesAlignmentWindowScrollBar2(nLeft);
}

// The left edge must be stored in the comparison before drawAlignmentWindowScaleAndBases runs,
// because the redraw reads it. No clamping is done here.
void guiCompareContigs::programMovesAlignmentWindowScrollBar2(int nLeft) {
  XtVaSetValues(widAlignmentScrollBar_, XmNvalue, nLeft, nullptr);
  pCompareContigs_->nAlignmentWindowLeftEdge_ = nLeft;
  pCompareContigs_->drawAlignmentWindowScaleAndBases();
}

void guiCompareContigs::setContigName(compareContigsTypes eContig, const RWCString& soName) {
  setTextValue(eContig == eContig1 ? widContigName1_ : widContigName2_, soName.data());
}

// The label names what the next press does: uncomplement while the contig is shown complemented,
// complement otherwise.
void guiCompareContigs::setComplementContigButton(compareContigsTypes eContig) {
  setLabelString(eContig == eContig1 ? widComplementButton1_ : widComplementButton2_,
                 pCompareContigs_->bIsContigComplemented(eContig) ? "uncomplement just in this window"
                                                                   : "complement just in this window");
}

// Before realization there is no window to raise, and the call does nothing.
void guiCompareContigs::raiseWindow() {
  if (XtIsRealized(widShell_)) {
    XMapRaised(XtDisplay(widShell_), XtWindow(widShell_));
  }
}

// Both values also go into a single recorded test event.
void guiCompareContigs::setDiscrepancyFields(const RWCString& soCount, const RWCString& soRate) {
  setTextValue(widNumberOfDiscrepancies_, soCount.data());
  setTextValue(widDiscrepancyRate_, soRate.data());
  recordTestEvent("compareContigs discrepancies " + soCount + " rate " + soRate);
}

void guiCompareContigs::makeAlignButtonInsensitive() { setSensitive(widAlignButton_, false); }
void guiCompareContigs::makeJoinButtonInsensitive() { setSensitive(widJoinButton_, false); }

// Reads only the True toggle; the False toggle is its radio-box partner.
bool guiCompareContigs::bHighlightRightReads() { return XmToggleButtonGetState(widHighlightRightReadsTrue_); }

void guiCompareContigs::ringBell() { XBell(XtDisplay(widShell_), 0); }

// At most one busy indicator exists. Repeated on-calls keep the first one, an off-call destroys
// it, and the destructor drops it too.
void guiCompareContigs::showBusy(bool bOn) {
  if (bOn && !pPleaseWait_)
    pPleaseWait_.reset(new PleaseWait(widShell_));
  else if (!bOn)
    pPleaseWait_.reset();
}

void guiCompareContigs::popupMessage(const RWCString& soMessage, bool bError) {
  popupInfoOrErrorMessageNoFormat(widShell_, bError, soMessage, false);
}

bool guiCompareContigs::bAskYesNo(const RWCString& soQuestion) { return bGuiGetAnswerYesNo(soQuestion); }

void guiCompareContigs::guiScrollContigWins() { pCompareContigs_->scrollBothContigWins(); }

// Maps the scroll bar back to its window type. A widget that is not one of the three throws before
// the comparison is told anything.
void guiCompareContigs::guiHorizontalScrollBarMoved(Widget wid, int nValue) {
  compareContigsWindowTypes e;
  if (wid == widAlignmentScrollBar_)
    e = eAlignmentWindow;
  else if (wid == widScrollBar1_)
    e = eTopContigWindow;
  else if (wid == widScrollBar2_)
    e = eBottomContigWindow;
  else
    throwFailedAssertion(szSource, __LINE__, "wid is a scroll bar of the comparison");
  pCompareContigs_->horizontalScrollBarMoved(e, nValue);
}

// Contig strips report their exposure by contig; the alignment area uses its own redraw.
void guiCompareContigs::guiCompareContigsExposure(Widget wid) {
  if (wid == widAlignmentDrawingArea_)
    pCompareContigs_->alignmentWindowExposure();
  else if (wid == widDrawingArea1_)
    pCompareContigs_->contigExposure(eContig1);
  else if (wid == widDrawingArea2_)
    pCompareContigs_->contigExposure(eContig2);
  else
    throwFailedAssertion(szSource, __LINE__, "wid is a drawing area of the comparison");
}

// Turns pixel x into a screen column by truncating division, so x 85 with 8-pixel characters is
// column 10. Both contig strips call setTopContigCursorByScreenPos and are told apart by the
// contig argument, while the alignment area sets the alignment cursor.
void guiCompareContigs::guiSetCursor(Widget wid, int x, int) {
  const int nColumn = x / GuiApp::pGlobalGuiApp_->nFontWidth_;
  if (wid == widAlignmentDrawingArea_)
    pCompareContigs_->setAlignmentCursor(nColumn);
  else if (wid == widDrawingArea1_)
    pCompareContigs_->setTopContigCursorByScreenPos(eContig1, nColumn);
  else if (wid == widDrawingArea2_)
    pCompareContigs_->setTopContigCursorByScreenPos(eContig2, nColumn);
  else
    throwFailedAssertion(szSource, __LINE__,
                         "wid == widAlignmentDrawingArea_ || wid == widDrawingArea1_ || wid == widDrawingArea2_");
}
