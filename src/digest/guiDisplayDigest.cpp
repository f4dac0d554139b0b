/*
 * Gives the digest window its Motif widgets, turns X callbacks and events into calls on
 * digestWindow, and carries out digestWindow's virtual drawing, scroll bar, list, label and
 * message operations on those widgets. createWindow runs the base createWindow before buildWindow,
 * then pops the shell up and sets bWindowCreated_, which the destructor and raiseWindow check
 * before they touch the shell. Every callback runs its work through guiRunInCallbackWrapper;
 * Dismiss and the window manager's close delete the window, and the destructor first deletes its
 * problem navigators. Several widget operations return early while their widget is null. The file
 * also holds the help menu, the documentation box, the restriction sites hook and a helper that
 * reads a list's selected positions.
 */
#include "guiDisplayDigest.h"

#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>

#include "assembly.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiDigestProblemNavigator.h"
#include "guiFindRestrictionEnzymeSites.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "modelParameters.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// The client data registered with every callback below is the window itself.
guiDisplayDigest* pWindow(XtPointer p) { return static_cast<guiDisplayDigest*>(p); }

void cbUserPushedDismiss(Widget, XtPointer p, XtPointer) {
  // Deleting the window deletes its navigators and then destroys its widgets.
  guiRunInCallbackWrapper([p] { delete pWindow(p); });
}
void cbUserChangedEnzyme(Widget w, XtPointer p, XtPointer) {
  // The pressed menu button identifies the enzyme; userChangedEnzyme turns it into an index.
  guiRunInCallbackWrapper([w, p] { pWindow(p)->userChangedEnzyme(w); });
}
void cbUserPushedGotoLeftEnd(Widget, XtPointer p, XtPointer) {
  // 1 and 2 choose the left and right end of the fragment of the selected list line in gotoEnd.
  guiRunInCallbackWrapper([p] { pWindow(p)->gotoEnd(1); });
}
void cbUserPushedGotoRightEnd(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->gotoEnd(2); });
}
void cbUserPushedShowTextOutput(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->showTextOutput(); });
}
void cbComplVector(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPushedComplVector(); });
}
void cbUserPushedZoomInOrOut(Widget w, XtPointer p, XtPointer) {
  // All three zoom buttons share this callback, and userPushedZoomInOrOut tells them apart by
  // widget.
  guiRunInCallbackWrapper([w, p] { pWindow(p)->userPushedZoomInOrOut(w); });
}
void cbUserPushedShowProblems(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPushedShowProblems(); });
}
void cbSortChanged(Widget w, XtPointer p, XtPointer) {
  // Only the "position" toggle carries this callback, but in the radio box it changes state
  // whenever either toggle is pressed, so set means sort by position and unset means sort by size.
  guiRunInCallbackWrapper([w, p] { pWindow(p)->sortChanged(XmToggleButtonGetState(w) != 0); });
}
void cbGelScrollBar(Widget, XtPointer p, XtPointer pCallData) {
  // The value is copied out of the call data before the lambda, which keeps only copies.
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] { pWindow(p)->gelScrollBarMoved(nValue); });
}
void cbGelWindowExpose(Widget, XtPointer p, XtPointer pCallData) {
  const XEvent* pEvent = static_cast<XmDrawingAreaCallbackStruct*>(pCallData)->event;
  // Of a run of Expose events only the last one, with count 0, redraws, so one exposure redraws
  // the whole gel once; a callback without an event also redraws.
  if (pEvent && pEvent->type == Expose && pEvent->xexpose.count > 0) return;
  guiRunInCallbackWrapper([p] { pWindow(p)->displayGelWindow(); });
}
void cbInput(Widget, XtPointer p, XtPointer pCallData) {
  const XEvent* pEvent = static_cast<XmDrawingAreaCallbackStruct*>(pCallData)->event;
  // Only button presses count as clicks; releases and other input are ignored.
  if (!pEvent || pEvent->type != ButtonPress) return;
  const int x = pEvent->xbutton.x;
  const int y = pEvent->xbutton.y;
  guiRunInCallbackWrapper([p, x, y] { pWindow(p)->userClicked(x, y); });
}
// Motion coordinates are relative to the drawing area, the same frame that pointerMoved and
// userClicked use for the gel.
void pointerMotionEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  const int x = pEvent->xmotion.x;
  const int y = pEvent->xmotion.y;
  guiRunInCallbackWrapper([p, x, y] { pWindow(p)->pointerMoved(x, y); });
}
void cbGuiShowDocumentationForRestrictionDigest(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { guiDisplayDigest::showDocumentationForRestrictionDigest(); });
}

// Each button goes below widAbove and to the right of widLeft, so chained calls build one row from
// left to right.
Widget widButton(const char* szName, Widget widForm, Widget widLeft, Widget widAbove, XtCallbackProc pfn,
                 XtPointer p) {
  Widget w = XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET,
                                     XmNtopWidget, widAbove, XmNtopOffset, 8, XmNleftAttachment, XmATTACH_WIDGET,
                                     XmNleftWidget, widLeft, XmNleftOffset, 3, nullptr);
  XtAddCallback(w, XmNactivateCallback, pfn, p);
  return w;
}

// Maps a band color to one of the application's color objects; SCALE, and any value outside the
// enum, fall through to the scale color.
GuiColorText* pColorOf(visibleLineForRestrictionFragments::eColor color) {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  switch (color) {
    case visibleLineForRestrictionFragments::PAIR_TOO_FAR_APART: return pApp->pGuiColorTextRestrictionFragmentPairTooFarApart_;
    case visibleLineForRestrictionFragments::ON_TOP_OF_EACH_OTHER: return pApp->pGuiColorTextRestrictionFragmentsOnTopOfEachOther_;
    case visibleLineForRestrictionFragments::IN_CONTIG: return pApp->pGuiColorTextRestrictionFragmentInContig_;
    case visibleLineForRestrictionFragments::SCALE: break;
  }
  return pApp->pGuiColorTextRestrictionDigestScale_;
}

}  // namespace

guiDisplayDigest::guiDisplayDigest() {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  // The application font's metrics replace the defaults of 8 and 12 before any layout; the gel
  // width in buildWindow uses the width.
  nCharWidth_ = pApp->nFontWidth_;
  nAscent_ = pApp->nFontAscent_;
}

guiDisplayDigest::~guiDisplayDigest() {
  // the navigators' shells are children of this one: they go first
  while (!apNavigators_.empty()) delete apNavigators_.back();
  if (bWindowCreated_) {
    // The gel's expose callback and motion handler are removed before the shell is destroyed.
    XtRemoveCallback(widGelWindow_, XmNexposeCallback, cbGelWindowExpose, this);
    XtRemoveEventHandler(widGelWindow_, PointerMotionMask, False, pointerMotionEventHandler, this);
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
}

void guiDisplayDigest::createWindow(const RWTValOrderedVector<RWCString>& aEnzymeNames,
                                    const RWTValOrderedVector<RWCString>& aEnzymeBases, bool bDigestPartOfClone,
                                    const RWCString& soContigMap, int nLeftmostContigStartPos,
                                    int nRightmostContigEndPos) {
  // The base stores the choices first, because buildWindow reads aSelectedEnzymeNames_ to fill the
  // enzyme menu.
  digestWindow::createWindow(aEnzymeNames, aEnzymeBases, bDigestPartOfClone, soContigMap, nLeftmostContigStartPos,
                             nRightmostContigEndPos);
  buildWindow();
  XtPopup(widTopLevel_, XtGrabNone);
  // Set only after the shell exists and is up; the destructor and raiseWindow touch the shell only
  // when it is true.
  bWindowCreated_ = true;
  recordWidgetPlaces();
}

void guiDisplayDigest::buildWindow() {
  XtPointer pThis = static_cast<XtPointer>(this);
  const int w = nCharWidth_;
  // XmDO_NOTHING together with handleWindowManagerDelete2 sends the window manager's close to
  // cbUserPushedDismiss, so closing is the same as Dismiss.
  widTopLevel_ = XtVaCreatePopupShell("guiDisplayDigest", topLevelShellWidgetClass,
                                      GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Display Digests",
                                      XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbUserPushedDismiss, pThis);
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widTopLevel_, nullptr);
  makeDigestHelpMenu(widMain);
  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0, XmNborderWidth, 0,
                                     nullptr);

  // Laid out from the top: the list beside the gel, the order of the list,
  // the buttons, the enzyme with its site and the contig map, Dismiss.
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); ++n;
  // The list's height in text rows comes from the model parameters; the gel's bottom is tied to
  // the list's, so that height sets the gel's height too.
  XtSetArg(args[n], XmNvisibleItemCount, pModelParameters()->nRestrictionDigestInitialWindowSizeInTextRows_); ++n;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); ++n;
  widTextList_ = XmCreateScrolledList(widForm_, const_cast<char*>("text"), args, n);
  XtVaSetValues(XtParent(widTextList_), XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 5, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 50, nullptr);
  XtManageChild(widTextList_);

  // The list takes the left half, up to form position 50, and the gel the right half; attaching to
  // the opposite side of the list's scrolled window lines up the two bottoms.
  Widget widGelForm = XtVaCreateManagedWidget(
      "text", xmFormWidgetClass, widForm_, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, XtParent(widTextList_), XmNleftAttachment, XmATTACH_POSITION,
      XmNleftPosition, 50, XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  widGelScrollBar_ = XtVaCreateManagedWidget(
      "scrollbar", xmScrollBarWidgetClass, widGelForm, XmNorientation, XmVERTICAL, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  // Both the value-changed and the drag callbacks call gelScrollBarMoved, so the gel follows the
  // slider while it is dragged.
  XtAddCallback(widGelScrollBar_, XmNvalueChangedCallback, cbGelScrollBar, pThis);
  XtAddCallback(widGelScrollBar_, XmNdragCallback, cbGelScrollBar, pThis);
  // The starting width is 26 character widths plus 158 pixels, for example 366 with an 8-pixel
  // font; XmRESIZE_NONE stops the drawing area from resizing itself, so the form's attachments
  // size it.
  widGelWindow_ = XtVaCreateManagedWidget(
      "gel", xmDrawingAreaWidgetClass, widGelForm, XmNwidth, 26 * w + 158, XmNheight, 100, XmNresizePolicy,
      XmRESIZE_NONE, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, widGelScrollBar_, nullptr);

  Widget widSortLabel = XtVaCreateManagedWidget("Sort by:", xmLabelWidgetClass, widForm_, XmNtopAttachment,
                                                XmATTACH_WIDGET, XmNtopWidget, XtParent(widTextList_), XmNtopOffset,
                                                12, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
  n = 0;
  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); ++n;
  Widget widRadio = XmCreateRadioBox(widForm_, const_cast<char*>("sortByRadio"), args, n);
  XtVaSetValues(widRadio, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, XtParent(widTextList_), XmNtopOffset, 5,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widSortLabel, nullptr);
  // "size" starts set and has no callback of its own; the callback on "position" covers both
  // choices.
  XtVaCreateManagedWidget("size", xmToggleButtonWidgetClass, widRadio, XmNset, True, nullptr);
  widSortByPosition_ = XtVaCreateManagedWidget("position", xmToggleButtonWidgetClass, widRadio, XmNset, False, nullptr);
  XtAddCallback(widSortByPosition_, XmNvalueChangedCallback, cbSortChanged, pThis);
  XtManageChild(widRadio);

  Widget widGoTo = XtVaCreateManagedWidget("Go to:", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
                                           XmNtopWidget, widRadio, XmNtopOffset, 12, XmNleftAttachment, XmATTACH_FORM,
                                           XmNleftOffset, 5, nullptr);
  // The buttons form one row below the radio box, each to the right of the previous one, starting
  // after the "Go to:" label.
  widLeftEndButton_ = widButton("Left End", widForm_, widGoTo, widRadio, cbUserPushedGotoLeftEnd, pThis);
  widRightEndButton_ = widButton("Right End", widForm_, widLeftEndButton_, widRadio, cbUserPushedGotoRightEnd, pThis);
  widTextOutputButton_ =
      widButton("Text Output", widForm_, widRightEndButton_, widRadio, cbUserPushedShowTextOutput, pThis);
  widComplVectorButton_ = widButton("compl vector", widForm_, widTextOutputButton_, widRadio, cbComplVector, pThis);
  widZoomIn_ = widButton("Zoom In", widForm_, widComplVectorButton_, widRadio, cbUserPushedZoomInOrOut, pThis);
  widZoomOut_ = widButton("Zoom Out", widForm_, widZoomIn_, widRadio, cbUserPushedZoomInOrOut, pThis);
  widZoomOrig_ = widButton("Zoom Orig", widForm_, widZoomOut_, widRadio, cbUserPushedZoomInOrOut, pThis);
  widShowProblemsButton_ =
      widButton("Show Problems", widForm_, widZoomOrig_, widRadio, cbUserPushedShowProblems, pThis);

  Widget widPulldown = XmCreatePulldownMenu(widForm_, const_cast<char*>("enzymes"), nullptr, 0);
  // Menu buttons are made in the order of aSelectedEnzymeNames_, so an index into
  // aEnzymeMenuButtons_ is also the enzyme's index, which userChangedEnzyme relies on.
  for (int k = 0; k < aSelectedEnzymeNames_.length(); ++k) {
    Widget wb = XtVaCreateManagedWidget(aSelectedEnzymeNames_[k].data(), xmPushButtonWidgetClass, widPulldown, nullptr);
    XtAddCallback(wb, XmNactivateCallback, cbUserChangedEnzyme, pThis);
    aEnzymeMenuButtons_.push_back(wb);
  }
  XmString xmsSelect = XmStringCreateLocalized(const_cast<char*>("Select Enzyme:"));
  n = 0;
  XtSetArg(args[n], XmNsubMenuId, widPulldown); ++n;
  XtSetArg(args[n], XmNlabelString, xmsSelect); ++n;
  widEnzymeOptionMenu_ = XmCreateOptionMenu(widForm_, const_cast<char*>("Select Enzyme:"), args, n);
  XmStringFree(xmsSelect);
  XtVaSetValues(widEnzymeOptionMenu_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLeftEndButton_,
                XmNtopOffset, 8, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtManageChild(widEnzymeOptionMenu_);
  widEnzymeBases_ = XtVaCreateManagedWidget(
      "enzyme bases", xmTextWidgetClass, widForm_, XmNcolumns, 8, XmNeditable, False, XmNcursorPositionVisible,
      False, XmNtraversalOn, False, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widEnzymeOptionMenu_,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widEnzymeOptionMenu_, nullptr);
  Widget widMapLabel = XtVaCreateManagedWidget(
      "Contig Map:", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
      widEnzymeOptionMenu_, XmNtopOffset, 6, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widEnzymeBases_,
      XmNleftOffset, 5, nullptr);
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  // Without a current assembly the contig map starts empty.
  const RWCString soMap = pAssembly ? pAssembly->soGetContigMap() : RWCString();
  widContigMap_ = XtVaCreateManagedWidget(
      "contig map", xmTextWidgetClass, widForm_, XmNvalue, soMap.data(), XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widEnzymeOptionMenu_,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widMapLabel, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 5, nullptr);

  // Dismiss is centred between form positions 45 and 55 and attached to the bottom of the form,
  // below the enzyme row.
  widDismissButton_ = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widEnzymeOptionMenu_, XmNtopOffset, 8, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 45, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 55, nullptr);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbUserPushedDismiss, pThis);
  // The gel's expose, input and motion handlers are added last, once every widget they may reach
  // exists.
  XtAddCallback(widGelWindow_, XmNexposeCallback, cbGelWindowExpose, pThis);
  XtAddCallback(widGelWindow_, XmNinputCallback, cbInput, pThis);
  XtAddEventHandler(widGelWindow_, PointerMotionMask, False, pointerMotionEventHandler, pThis);
}

void guiDisplayDigest::recordWidgetPlaces() {
  const char* szPrefix = "digest window widget";
  recordWidgetPlace(szPrefix, "list", widTextList_);
  recordWidgetPlace(szPrefix, "gel", widGelWindow_);
  recordWidgetPlace(szPrefix, "LeftEnd", widLeftEndButton_);
  recordWidgetPlace(szPrefix, "RightEnd", widRightEndButton_);
  recordWidgetPlace(szPrefix, "ShowProblems", widShowProblemsButton_);
  recordWidgetPlace(szPrefix, "Dismiss", widDismissButton_);
}

void guiDisplayDigest::userChangedEnzyme(Widget widButton) {
  // A button that is not in the menu's list gives -1.
  const auto it = std::find(aEnzymeMenuButtons_.begin(), aEnzymeMenuButtons_.end(), widButton);
  digestWindow::userChangedEnzyme(it == aEnzymeMenuButtons_.end() ? -1 : (int)(it - aEnzymeMenuButtons_.begin()));
}

void guiDisplayDigest::userPushedZoomInOrOut(Widget widButton) {
  if (widButton == widZoomIn_)
    digestWindow::userPushedZoomInOrOut(ZOOM_IN);
  else if (widButton == widZoomOut_)
    digestWindow::userPushedZoomInOrOut(ZOOM_OUT);
  else if (widButton == widZoomOrig_)
    digestWindow::userPushedZoomInOrOut(ZOOM_ORIG);
  else
    throwFailedAssertion("guiDisplayDigest", __LINE__, "false");
}

// The navigator is not kept here; Dismiss, the window manager's close, or this window's destructor
// through apNavigators_ deletes it.
void guiDisplayDigest::userPushedShowProblems() { new guiDigestProblemNavigator(this); }

void guiDisplayDigest::raiseWindow() {
  // There is no shell before createWindow.
  if (!bWindowCreated_) return;
  XtPopup(widTopLevel_, XtGrabNone);
  // XMapRaised maps the shell's window and puts it above its siblings; it is skipped while the
  // shell has no X window.
  if (XtWindow(widTopLevel_)) XMapRaised(XtDisplay(widTopLevel_), XtWindow(widTopLevel_));
}

void guiDisplayDigest::showDocumentationForRestrictionDigest() {
  const RWCString soDocumentation = pModelParameters()->soGetDocumentation();
  TextBox* pBox = new TextBox("Documentation", 30, soDocumentation);
  pBox->makeVisible();
  // 18 is the length of "RESTRICTION DIGEST", so the whole heading is highlighted and then
  // scrolled into view.
  const int nPos = soDocumentation.index("RESTRICTION DIGEST");
  // When the heading is missing, the box stays open without a highlight and an error pops up.
  if (nPos < 0) {
    popupErrorMessage("Internal program error finding RESTRICTION DIGEST in documentation.");
    return;
  }
  XmTextSetHighlight(pBox->widText_, nPos, nPos + 18, XmHIGHLIGHT_SELECTED);
  pBox->scrollWindowToLocation(nPos);
}

// ---- the widgets ----

int guiDisplayDigest::nGetGelWindowPixelHeight() {
  // Before the widget exists this returns 400, the base class's default.
  if (!widGelWindow_) return 400;
  Dimension nHeight = 0;
  XtVaGetValues(widGelWindow_, XmNheight, &nHeight, nullptr);
  return nHeight;
}

void guiDisplayDigest::draw(const gelDrawing& d) {
  // Nothing is drawn until the drawing area has an X window; its first exposure redraws the whole
  // gel.
  if (!widGelWindow_ || !XtIsRealized(widGelWindow_)) return;
  Display* pDisplay = XtDisplay(widGelWindow_);
  Window window = XtWindow(widGelWindow_);
  const std::vector<int>& c = d.aCoords;
  switch (d.kind) {
    case gelDrawing::CLEAR_ALL:
      XClearWindow(pDisplay, window);
      return;
    case gelDrawing::CLEAR_AREA:
      // XClearArea treats a width or height of 0 as reaching to the window's edge, so sizes of 0
      // or less skip the clear.
      if (c[2] > 0 && c[3] > 0) XClearArea(pDisplay, window, c[0], c[1], (unsigned)c[2], (unsigned)c[3], False);
      return;
    default:
      break;
  }
  // Both clear kinds have returned above, so a color is looked up only for drawing steps.
  GC gc = pColorOf(d.color)->gcGet();
  switch (d.kind) {
    case gelDrawing::LINE:
      XDrawLine(pDisplay, window, gc, c[0], c[1], c[2], c[3]);
      break;
    case gelDrawing::LINES:
    case gelDrawing::FILL_POLYGON: {
      std::vector<XPoint> aPoints;
      // Coordinates are paired into XPoints and an odd value at the end is dropped; for example
      // {1,2,3,4,5} gives (1,2) and (3,4).
      for (size_t n = 0; n + 1 < c.size(); n += 2) aPoints.push_back({(short)c[n], (short)c[n + 1]});
      if (d.kind == gelDrawing::LINES)
        XDrawLines(pDisplay, window, gc, aPoints.data(), (int)aPoints.size(), CoordModeOrigin);
      else
        XFillPolygon(pDisplay, window, gc, aPoints.data(), (int)aPoints.size(), Convex, CoordModeOrigin);
      break;
    }
    case gelDrawing::STRING:
      // The string's baseline starts at the point (c[0], c[1]).
      XDrawString(pDisplay, window, gc, c[0], c[1], d.soText.data(), d.soText.length());
      break;
    default:
      break;
  }
}

void guiDisplayDigest::setScrollBarValues(int nMax, int nMin, int nIncrement, int nSliderSize, int nPageIncrement,
                                          bool bRange) {
  if (!widGelScrollBar_) return;
  int nOldMin = 0, nOldMax = 0, nValue = 0;
  XtVaGetValues(widGelScrollBar_, XmNminimum, &nOldMin, XmNmaximum, &nOldMax, XmNvalue, &nValue, nullptr);
  // With bRange the new minimum and maximum are used, with the maximum kept at least one above the
  // minimum, so min 10 and max 10 give a maximum of 11; otherwise the current range stays and only
  // the slider size and the steps change.
  if (bRange) {
    nOldMin = nMin;
    nOldMax = std::max(nMax, nMin + 1);
  }
  // the scroll bar refuses a slider larger than its range, and steps below 1
  const int nRange = nOldMax - nOldMin;
  // The slider is kept between 1 and the range, and the value is kept where value plus slider
  // stays within the maximum; for example range 0 to 100 with slider size 150 gives slider 100 and
  // value 0.
  const int nSlider = std::max(1, std::min(nSliderSize, nRange));
  nValue = std::max(nOldMin, std::min(nValue, nOldMax - nSlider));
  XtVaSetValues(widGelScrollBar_, XmNminimum, nOldMin, XmNmaximum, nOldMax, XmNsliderSize, nSlider, XmNvalue, nValue,
                XmNincrement, std::max(1, nIncrement), XmNpageIncrement, std::max(1, nPageIncrement), nullptr);
}

void guiDisplayDigest::setScrollBarValue(int nValue) {
  if (!widGelScrollBar_) return;
  int nMin = 0, nMax = 0, nSlider = 1;
  XtVaGetValues(widGelScrollBar_, XmNminimum, &nMin, XmNmaximum, &nMax, XmNsliderSize, &nSlider, nullptr);
  // The same clamp applies to a new value: with min 0, max 100 and slider 30, a value of 90
  // becomes 70.
  XtVaSetValues(widGelScrollBar_, XmNvalue, std::max(nMin, std::min(nValue, nMax - nSlider)), nullptr);
}

void guiDisplayDigest::setEnzymeBasesText(const RWCString& soBases) {
  if (widEnzymeBases_) XmTextSetString(widEnzymeBases_, const_cast<char*>(soBases.data()));
}

void guiDisplayDigest::setComplVectorLabel(const char* szLabel) {
  if (widComplVectorButton_) setLabelString(widComplVectorButton_, szLabel);
}

void guiDisplayDigest::setListItems(const std::vector<RWCString>& aLines) {
  if (!widTextList_) return;
  std::vector<XmString> aItems;
  aItems.reserve(aLines.size());
  for (const RWCString& so : aLines) aItems.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  // An empty list of lines passes a null item array with a count of 0, which empties the list.
  XtVaSetValues(widTextList_, XmNitems, aItems.empty() ? nullptr : aItems.data(), XmNitemCount, (int)aItems.size(),
                nullptr);
  for (XmString x : aItems) XmStringFree(x);
  // The rest runs only when the SORVEL_TEST_EVENTS environment variable is set.
  if (!getenv("SORVEL_TEST_EVENTS")) return;
  // the lines and where the visible ones are, for the tests that click them
  recordTestEvent("digest list lines " + RWCString((long)aLines.size()));
  // At most the first 100 lines are recorded.
  for (size_t n = 0; n < aLines.size() && n < 100; ++n) {
    recordTestEvent("digest list line " + RWCString((long)n + 1) + " " + aLines[n]);
    Position x = 0, y = 0;
    Dimension nWidth = 0, nHeight = 0;
    // XmListPosToBounds fails for a line that is not in view, and such lines get no place
    // recorded.
    if (!XmListPosToBounds(widTextList_, (int)n + 1, &x, &y, &nWidth, &nHeight)) continue;
    // (where the server has the list)
    int xRoot = 0, yRoot = 0;
    // The bounds are relative to the list, so adding the list's place on screen gives screen
    // coordinates.
    getPlaceOnScreen(widTextList_, xRoot, yRoot);
    recordTestEvent("digest list widget item" + RWCString((long)n + 1) + " " + RWCString((long)(xRoot + x)) + " " +
                    RWCString((long)(yRoot + y)) + " " + RWCString((long)nWidth) + " " + RWCString((long)nHeight));
  }
}

std::vector<int> guiDisplayDigest::aGetSelectedListPositions() { return aSelectedListPositions(widTextList_); }

void guiDisplayDigest::getListTopAndVisibleCount(int& nTop, int& nVisible) {
  XtVaGetValues(widTextList_, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible, nullptr);
}

void guiDisplayDigest::setListTop(int nTop) { XmListSetPos(widTextList_, nTop); }

void guiDisplayDigest::selectListPosition(int nPosition) {
  // Deselecting first leaves only the new line selected; False keeps the list's selection
  // callbacks from running.
  XmListDeselectAllItems(widTextList_);
  XmListSelectPos(widTextList_, nPosition, False);
}

void guiDisplayDigest::deselectAllListLines() { XmListDeselectAllItems(widTextList_); }

void guiDisplayDigest::setContigMapText(const RWCString& soText, int nHighlightStart, int nHighlightEnd) {
  XmTextSetString(widContigMap_, const_cast<char*>(soText.data()));
  // The whole text goes back to normal first, then the inclusive range is highlighted;
  // XmTextSetHighlight's end is exclusive, hence nHighlightEnd+1, so 3 to 7 highlights positions 3
  // to 8 exclusive; a start of -1 leaves no highlight.
  XmTextSetHighlight(widContigMap_, 0, soText.length(), XmHIGHLIGHT_NORMAL);
  if (nHighlightStart != -1) XmTextSetHighlight(widContigMap_, nHighlightStart, nHighlightEnd + 1, XmHIGHLIGHT_SELECTED);
}

void guiDisplayDigest::showTextWindow(const RWCString& soTitle, const RWCString& soText) {
  // The box starts empty and then receives the text through append.
  TextBox* pBox = new TextBox(soTitle.data(), 30, "");
  pBox->append(soText);
  pBox->makeVisible();
}

void guiDisplayDigest::showError(const RWCString& soMessage) {
  // Passing the message through "%s" keeps any % in it from being read as a format.
  popupErrorMessage2(widTopLevel_, "%s", soMessage.data());
}

// The hook opens the restriction sites window by calling cbShowRestrictionSites with no widget or
// data.
void installRestrictionDigest() { gSorvelWindowHooks.pfnShowRestrictionSites = [] { cbShowRestrictionSites(nullptr, nullptr, nullptr); }; }

void makeDigestHelpMenu(Widget widMainWindow) {
  Widget widMenuBar = XmCreateMenuBar(widMainWindow, const_cast<char*>("menubar"), nullptr, 0);
  XtManageChild(widMenuBar);
  Widget widHelpMenu = XmCreatePulldownMenu(widMenuBar, const_cast<char*>("Help"), nullptr, 0);
  Widget widHelp =
      XtVaCreateManagedWidget("Help", xmCascadeButtonWidgetClass, widMenuBar, XmNsubMenuId, widHelpMenu, nullptr);
  // As the menu's help widget, Help sits at the right end of the menu bar.
  XtVaSetValues(widMenuBar, XmNmenuHelpWidget, widHelp, nullptr);
  Widget widDoc = XtVaCreateManagedWidget("Show Documentation for Restriction Digest", xmPushButtonWidgetClass,
                                          widHelpMenu, nullptr);
  // No client data is needed, since the documentation call is static.
  XtAddCallback(widDoc, XmNactivateCallback, cbGuiShowDocumentationForRestrictionDigest, nullptr);
}

std::vector<int> aSelectedListPositions(Widget widList) {
  int* pPositions = nullptr;
  int nCount = 0;
  std::vector<int> a;
  // XmListGetSelectedPos returns False when nothing is selected, which leaves the result empty;
  // otherwise the 1-based positions are copied and the array Motif allocated is freed with XtFree.
  if (widList && XmListGetSelectedPos(widList, &pPositions, &nCount)) {
    a.assign(pPositions, pPositions + nCount);
    XtFree(reinterpret_cast<char*>(pPositions));
  }
  return a;
}
