// The assembly view's window: widgets, menus, buttons and their callbacks,
// the drawing primitives, and the installation of the view into the editor.
#include "guiAssemblyView.h"

#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <unistd.h>

#include <algorithm>

#include "assemblyView.h"
#include "assemblyViewHooks.h"
#include "contigEndPairJoins.h"
#include "guiApp.h"
#include "guiAssemblyViewDialogs.h"
#include "guiColorText.h"
#include "guiMultiContigNavigator.h"
#include "gotoList.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"

namespace {

// Every callback here is registered with the GuiAssemblyView as client data, so p is cast straight
// back to it.
GuiAssemblyView* pGui(XtPointer p) { return static_cast<GuiAssemblyView*>(p); }
assemblyView* pViewOf(XtPointer p) { return pGui(p)->pView_; }

// ---- callbacks: each calls one operation inside the editor's catch clauses ----

void cbDismissAssemblyView(Widget, XtPointer p, XtPointer) {
  // Deletes the assemblyView itself from within the wrapper, so an exception during teardown is
  // caught there.
  guiRunInCallbackWrapper([p] { delete pViewOf(p); });
}

void cbUserPushedZoomIn(Widget, XtPointer p, XtPointer) {
  // The argument tells userZoomed which button was pushed: 1 Zoom In, 2 Zoom Out, 3 Zoom Orig.
  guiRunInCallbackWrapper([p] { pViewOf(p)->userZoomed(1); });
}
void cbUserPushedZoomOut(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pViewOf(p)->userZoomed(2); });
}
void cbUserPushedZoomOriginal(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pViewOf(p)->userZoomed(3); });
}

void cbUserPushedWhatToShow(Widget, XtPointer p, XtPointer pCallData) {
  // The event is taken from the call data outside the wrapper so the popup menu can be placed at
  // the button press.
  XEvent* pEvent = static_cast<XmAnyCallbackStruct*>(pCallData)->event;
  guiRunInCallbackWrapper([p, pEvent] { pGui(p)->showMenuAtEvent(pGui(p)->widWhatToShowMenu_, pEvent); });
}

void cbUserPushedContigArrangement(Widget, XtPointer p, XtPointer pCallData) {
  XEvent* pEvent = static_cast<XmAnyCallbackStruct*>(pCallData)->event;
  guiRunInCallbackWrapper([p, pEvent] { pGui(p)->showMenuAtEvent(pGui(p)->widContigArrangementMenu_, pEvent); });
}

void cbUserPushedFindMainWindow(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { GuiApp::pGetGuiApp()->findTopWindow(); });
}

void cbFindContig(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pViewOf(p)->findContig(); });
}

void cbGuiShowDocumentationForAssemblyView(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pViewOf(p)->showDocumentationForAssemblyView(); });
}

void cbAssemblyViewExposure(Widget, XtPointer p, XtPointer pCallData) {
  XEvent* pEvent = static_cast<XmDrawingAreaCallbackStruct*>(pCallData)->event;
  // a burst of exposures is answered once, at its last event
  if (pEvent && pEvent->type == Expose && pEvent->xexpose.count > 0) return;
  // Repaints from the view's state with both flags false; the drawing area has no backing store of
  // its own here.
  guiRunInCallbackWrapper([p] { pViewOf(p)->drawEverything(false, false); });
}

void cbResize(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pViewOf(p)->userResizedWindow(); });
}

void cbInput(Widget, XtPointer p, XtPointer pCallData) {
  // Only presses are handled; releases and other input are ignored.
  XEvent* pEvent = static_cast<XmDrawingAreaCallbackStruct*>(pCallData)->event;
  if (!pEvent || pEvent->type != ButtonPress) return;
  // Kept so that showClickPopupMenu can later open its menu where this click happened.
  pGui(p)->lastButtonPress_ = pEvent->xbutton;
  // Button and position are copied out because the lambda must not hold the toolkit's event.
  const int nButton = static_cast<int>(pEvent->xbutton.button);
  const int nX = pEvent->xbutton.x, nY = pEvent->xbutton.y;
  guiRunInCallbackWrapper([p, nButton, nX, nY] { pViewOf(p)->userPushedMouseButton(nButton, nX, nY); });
}

void pointerMotionEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type != MotionNotify) return;
  // only the latest position of a run of motions matters
  XEvent next;
  while (XCheckTypedWindowEvent(pEvent->xmotion.display, pEvent->xmotion.window, MotionNotify, &next)) *pEvent = next;
  // Coordinates of the latest queued motion, after the loop above replaced the event.
  const int nX = pEvent->xmotion.x, nY = pEvent->xmotion.y;
  guiRunInCallbackWrapper([p, nX, nY] { pViewOf(p)->pointerMoved(nX, nY); });
}

void cbHorizontalScrollBar(Widget, XtPointer p, XtPointer pCallData) {
  // The new slider value is copied before the wrapper runs; both drag and value-changed callbacks
  // land here.
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] { pViewOf(p)->horizontalScrollBarMoved(nValue); });
}

void cbVerticalScrollBar(Widget, XtPointer p, XtPointer pCallData) {
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] { pViewOf(p)->verticalScrollBarMoved(nValue); });
}

// One entry of a popup menu: its label and the operation run on the view; the button keeps a
// pointer to the entry in XmNuserData, so entries must outlive the buttons, as these
// namespace-level tables do.
struct menuItem {
  const char* szLabel;
  void (*pfnOperation)(assemblyView*);
};

// One callback serves every menu button: it reads back the menuItem stored in the pushed widget's
// XmNuserData and runs its operation.
void cbMenuItem(Widget w, XtPointer p, XtPointer) {
  XtPointer pData = nullptr;
  XtVaGetValues(w, XmNuserData, &pData, nullptr);
  const menuItem* pItem = static_cast<const menuItem*>(pData);
  guiRunInCallbackWrapper([p, pItem] { pItem->pfnOperation(pViewOf(p)); });
}

// The order of each table is relied on: makePopupMenus picks the menu widgets it keeps by index.
const menuItem aContigArrangementMenu[] = {
    {"Reorder Contigs", userPushedReorderContigs},
    {"Reorient Contigs", userPushedReorientContigs},
    {"Freeze Contig Order", [](assemblyView* pView) { pView->userPushedFreezeContigOrder(); }},
};

// Indices 0 to 6 become widSequenceMatchesMenuItem_ through widDigestFragmentsItem_ in
// makePopupMenus, so adding or moving an entry means changing those assignments too.
const menuItem aWhatToShowMenu[] = {
    {"Sequence Matches", [](assemblyView* pView) { popupWhatToShowDialog(pView, 's'); }},
    {"Fwd/Rev Pairs", [](assemblyView* pView) { popupWhatToShowDialog(pView, 'f'); }},
    {"In/exclude Contigs", [](assemblyView* pView) { pView->userPushedIncludeContigs(); }},
    {"Read Depth/Multiple Discrepancies", popupReadDepthDialog},
    {"Which Tags To Show", [](assemblyView* pView) { pView->userPushedWhichTagsToShow(); }},
    {"Hide All Tags", [](assemblyView* pView) { pView->userPushedHideOrShowTags(); }},
    {"Hide Digest Fragments", [](assemblyView* pView) { pView->userPushedDigestCutSites(); }},
};

const menuItem aClickPopupMenu[] = {
    {"Goto Aligned Reads Window", [](assemblyView* pView) { pView->userPushedGotoAlignedReadsWindow(); }},
    {"Show tag(s)", [](assemblyView* pView) { pView->userPushedGotoTagInAlignedReadsWindow(); }},
    {"Goto fragment in digest window", [](assemblyView* pView) { pView->userPushedGotoFragmentInDigestWindow(); }},
};

// Stores the address of the table entry as user data for cbMenuItem to find.
Widget widMenuItem(Widget parent, const menuItem& item, GuiAssemblyView* pThis) {
  Widget w = XtVaCreateManagedWidget(item.szLabel, xmPushButtonWidgetClass, parent, XmNuserData, &item, nullptr);
  XtAddCallback(w, XmNactivateCallback, cbMenuItem, pThis);
  return w;
}

Widget widButton(const char* szName, Widget parent, XtCallbackProc pfnCallback, GuiAssemblyView* pThis) {
  Widget w = XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, parent, nullptr);
  XtAddCallback(w, XmNactivateCallback, pfnCallback, pThis);
  return w;
}

// The scroll bar's values as the toolkit accepts them: a slider within the
// range and a value that leaves room for it. The range and the value change
// in one call: the toolkit checks them together (a value set apart, before
// or after a range that shrank, would be refused with a warning). Without
// bSetValue the bar keeps its value, brought within the new range.
void setScrollBar(Widget w, const viewScrollBar& bar, bool bSetValue) {
  if (!w) return;
  const int nMinimum = bar.nMinimum;
  // The range is kept at least one wide: min 0 and max 0 become 0 and 1.
  const int nMaximum = std::max(bar.nMaximum, nMinimum + 1);
  // The slider fits the range and is at least 1: a range 0 to 100 with slider 150 gives 100,
  // slider 0 gives 1.
  const int nSlider = std::max(1, std::min(bar.nSliderSize, nMaximum - nMinimum));
  int nValue = bar.nValue;
  // Without bSetValue the bar's current value is read back and then only clamped.
  if (!bSetValue) XtVaGetValues(w, XmNvalue, &nValue, nullptr);
  // The value leaves room for the slider: range 0 to 100, slider 30 and value 90 give 70; a value
  // below the minimum becomes the minimum.
  nValue = std::max(nMinimum, std::min(nValue, nMaximum - nSlider));
  // Increments below 1 are raised to 1 so that every arrow or page step moves the bar.
  XtVaSetValues(w, XmNminimum, nMinimum, XmNmaximum, nMaximum, XmNsliderSize, nSlider, XmNincrement,
                std::max(1, bar.nIncrement), XmNpageIncrement, std::max(1, bar.nPageIncrement), XmNvalue, nValue,
                nullptr);
}

}  // namespace

// Builds the shell, main window and Help menu and lays out the form; the expose and motion
// handlers and the popup menus come later, in windowComplete. The window manager's delete is
// routed to the same callback as Dismiss, since the shell itself is told to do nothing.
GuiAssemblyView::GuiAssemblyView(assemblyView* pView) : assemblyViewDisplay(pView) {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  nCharWidth_ = pApp->nFontWidth_;
  nCharHeight_ = pApp->nFontHeight_;
  widPopupShell_ = XtVaCreatePopupShell("Assembly_View", topLevelShellWidgetClass, pApp->widGetTopLevel(), XmNtitle,
                                        "Assembly View", XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // The popup shell also serves as the top level for the shared window code.
  widTopLevel_ = widPopupShell_;
  handleWindowManagerDelete2(widPopupShell_, cbDismissAssemblyView, this);
  widMainWindow_ = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, XmNancestorSensitive,
                                           True, nullptr);
  widMenuBar_ = XmCreateMenuBar(widMainWindow_, const_cast<char*>("menubar"), nullptr, 0);
  XtManageChild(widMenuBar_);
  Widget widHelpMenu = XmCreatePulldownMenu(widMenuBar_, const_cast<char*>("Help"), nullptr, 0);
  Widget widHelp = XtVaCreateManagedWidget("Help", xmCascadeButtonWidgetClass, widMenuBar_, XmNsubMenuId, widHelpMenu,
                                           nullptr);
  // Marks Help as the help cascade so the menu bar places it at its far end.
  XtVaSetValues(widMenuBar_, XmNmenuHelpWidget, widHelp, nullptr);
  widButton("Show Documentation for Assembly View", widHelpMenu, cbGuiShowDocumentationForAssemblyView, this);
  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMainWindow_, XmNshadowThickness, 0, XmNborderWidth,
                                     0, nullptr);
  makeBottomRows();
}

// Lays the form out from the bottom up, each widget attached to one made before it, so the
// creation order matters: Dismiss centred between 40% and 60% of the width, a row of buttons above
// it, the contig name field filling the rest of that row, the message line above, and the scrolled
// drawing area filling the top down to the message line.
void GuiAssemblyView::makeBottomRows() {
  widDismissButton_ = widButton("Dismiss", widForm_, cbDismissAssemblyView, this);
  XtVaSetValues(widDismissButton_, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION,
                XmNleftPosition, 40, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60, nullptr);
  widZoomInButton_ = widButton("Zoom In", widForm_, cbUserPushedZoomIn, this);
  XtVaSetValues(widZoomInButton_, XmNleftAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, widDismissButton_, XmNbottomOffset, 10, nullptr);
  Widget widPrevious = widZoomInButton_;
  // Each new button shares the bottom edge of the previous one and sits nOffset pixels to its
  // right; widPrevious is captured by reference and moves on to the new button.
  auto rowButton = [&](const char* szName, XtCallbackProc pfnCallback, int nOffset) {
    Widget w = widButton(szName, widForm_, pfnCallback, this);
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widPrevious, XmNleftAttachment,
                  XmATTACH_WIDGET, XmNleftWidget, widPrevious, XmNleftOffset, nOffset, nullptr);
    widPrevious = w;
    return w;
  };
  widZoomOutButton_ = rowButton("Zoom Out", cbUserPushedZoomOut, 5);
  widZoomOrigButton_ = rowButton("Zoom Orig", cbUserPushedZoomOriginal, 5);
  // A wider gap of 30 pixels separates What to Show from the zoom buttons.
  rowButton("What to Show", cbUserPushedWhatToShow, 30);
  widContigArrangementButton_ = rowButton("Contig Arrangement", cbUserPushedContigArrangement, 5);
  Widget widFindMain = rowButton("Find Main Win", cbUserPushedFindMainWindow, 5);
  XtVaSetValues(widFindMain, XmNalignment, XmALIGNMENT_BEGINNING, XmNtraversalOn, False, nullptr);
  Widget widFind = rowButton("Find Contig", cbFindContig, 5);
  XtVaSetValues(widFind, XmNtraversalOn, False, nullptr);
  widContigNameField_ = XtVaCreateManagedWidget(
      "Contig Name", xmTextFieldWidgetClass, widForm_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
      widFind, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widFind, XmNleftOffset, 5, XmNrightAttachment,
      XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  // Pressing Enter in the field runs the same find as the Find Contig button.
  XtAddCallback(widContigNameField_, XmNactivateCallback, cbFindContig, this);
  // A read-only single-line text used by setMessageLine.
  widMessageBox_ = XtVaCreateManagedWidget(
      "messagebox", xmTextWidgetClass, widForm_, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
      widContigNameField_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNeditMode,
      XmSINGLE_LINE_EDIT, XmNeditable, False, XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNmarginHeight,
      0, nullptr);
  // Application-defined scrolling: the bars do not move a child widget; their values reach the
  // view through the callbacks below and the view redraws the visible part itself.
  widScrolledWindow_ = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, widForm_, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
      XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widMessageBox_,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  widHorizontalScrollBar_ = XtVaCreateManagedWidget("horizontalScrollBar", xmScrollBarWidgetClass, widScrolledWindow_,
                                                    XmNorientation, XmHORIZONTAL, XmNminimum, 0, nullptr);
  widVerticalScrollBar_ = XtVaCreateManagedWidget("verticalScrollBar", xmScrollBarWidgetClass, widScrolledWindow_,
                                                  XmNorientation, XmVERTICAL, XmNminimum, 0, nullptr);
  // Both drag and value-changed are handled, so the view follows the slider while it is being
  // dragged.
  XtAddCallback(widHorizontalScrollBar_, XmNvalueChangedCallback, cbHorizontalScrollBar, this);
  XtAddCallback(widHorizontalScrollBar_, XmNdragCallback, cbHorizontalScrollBar, this);
  XtAddCallback(widVerticalScrollBar_, XmNvalueChangedCallback, cbVerticalScrollBar, this);
  XtAddCallback(widVerticalScrollBar_, XmNdragCallback, cbVerticalScrollBar, this);
  const sorvelParameters* p = sorvelParameters::pGlobalSorvelParameters_;
  // The drawing area's first size comes from the global parameters.
  widDrawingArea_ = XtVaCreateManagedWidget(
      "assemblyViewDrawingArea", xmDrawingAreaWidgetClass, widScrolledWindow_, XmNwidth,
      static_cast<Dimension>(p->nAssemblyViewWindowInitialPixelWidth_), XmNheight,
      static_cast<Dimension>(p->nAssemblyViewWindowInitialPixelHeight_), nullptr);
  XtAddCallback(widDrawingArea_, XmNinputCallback, cbInput, this);
  XtAddCallback(widDrawingArea_, XmNresizeCallback, cbResize, this);
  XmScrolledWindowSetAreas(widScrolledWindow_, widHorizontalScrollBar_, widVerticalScrollBar_, widDrawingArea_);
}

// Called from windowComplete; keeps the menu widgets that later calls address directly, such as
// setMenuItemLabel.
void GuiAssemblyView::makePopupMenus() {
  widContigArrangementMenu_ = XmCreatePopupMenu(widDrawingArea_, const_cast<char*>("contigArrangement"), nullptr, 0);
  for (const menuItem& item : aContigArrangementMenu) widMenuItem(widContigArrangementMenu_, item, this);
  widWhatToShowMenu_ = XmCreatePopupMenu(widDrawingArea_, const_cast<char*>("whatToShow"), nullptr, 0);
  std::vector<Widget> aItems;
  for (const menuItem& item : aWhatToShowMenu) aItems.push_back(widMenuItem(widWhatToShowMenu_, item, this));
  widSequenceMatchesMenuItem_ = aItems[0];
  widFwdRevPairsMenuItem_ = aItems[1];
  widIncludeContigsMenuItem_ = aItems[2];
  widReadDepthMenuItem_ = aItems[3];
  widWhichTagsMenuItem_ = aItems[4];
  widHideOrShowTagsItem_ = aItems[5];
  widDigestFragmentsItem_ = aItems[6];
  widClickPopupMenu_ = XmCreatePopupMenu(widDrawingArea_, const_cast<char*>("clickPopup"), nullptr, 0);
  aItems.clear();
  for (const menuItem& item : aClickPopupMenu) aItems.push_back(widMenuItem(widClickPopupMenu_, item, this));
  widGotoAlignedReadsItem_ = aItems[0];
  widShowTagsItem_ = aItems[1];
  widGotoFragmentItem_ = aItems[2];
}

// The waiting notice is removed first; the expose and motion handlers are removed only if
// windowComplete added them, and destroying the popup shell destroys every widget beneath it.
GuiAssemblyView::~GuiAssemblyView() {
  delete pPleaseWait_;
  pPleaseWait_ = nullptr;
  if (bHandlersInstalled_) {
    XtRemoveCallback(widDrawingArea_, XmNexposeCallback, cbAssemblyViewExposure, this);
    XtRemoveEventHandler(widDrawingArea_, PointerMotionMask, False, pointerMotionEventHandler, this);
  }
  XtRemoveCallback(widDrawingArea_, XmNinputCallback, cbInput, this);
  XtRemoveCallback(widDrawingArea_, XmNresizeCallback, cbResize, this);
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

// apColors_ keeps the colour; the pointer returned is borrowed by the caller.
GuiColorText* GuiAssemblyView::pMakeColor(const RWCString& soForeground, const RWCString& soBackground) {
  apColors_.emplace_back(pMakeGuiColorText(soForeground, soBackground));
  return apColors_.back().get();
}

// The toolkit keeps sizes as Dimension, converted here to int.
int GuiAssemblyView::nGetDrawingAreaWidth() const {
  Dimension n = 0;
  XtVaGetValues(widDrawingArea_, XmNwidth, &n, nullptr);
  return n;
}

int GuiAssemblyView::nGetDrawingAreaHeight() const {
  Dimension n = 0;
  XtVaGetValues(widDrawingArea_, XmNheight, &n, nullptr);
  return n;
}

// Flushing sends the map request to the server now instead of at the next event loop pass.
void GuiAssemblyView::popUp() {
  XtPopup(widPopupShell_, XtGrabNone);
  XFlush(XtDisplay(widPopupShell_));
}

// Repeated busy calls keep a single PleaseWait; a not-busy call deletes it, and does nothing if
// there is none.
void GuiAssemblyView::showBusy(bool bBusy) {
  if (bBusy && !pPleaseWait_) pPleaseWait_ = new PleaseWait(widPopupShell_);
  if (!bBusy) {
    delete pPleaseWait_;
    pPleaseWait_ = nullptr;
  }
}

// Adds the motion handler and expose callback and sets bHandlersInstalled_ so the destructor
// removes only what was added; the popup menus are built here too.
void GuiAssemblyView::windowComplete() {
  XtAddEventHandler(widDrawingArea_, PointerMotionMask, False, pointerMotionEventHandler, this);
  XtAddCallback(widDrawingArea_, XmNexposeCallback, cbAssemblyViewExposure, this);
  bHandlersInstalled_ = true;
  makePopupMenus();
  recordPlacesForTests();
}

// Does nothing until both windows exist; XSync first makes the server's geometry current, then the
// origins of the drawing area, name field and Contig Arrangement button are turned into screen
// coordinates and recorded as one line.
void GuiAssemblyView::recordPlacesForTests() const {
  if (!XtWindow(widDrawingArea_) || !XtWindow(widContigNameField_)) return;
  Display* pDisplay = XtDisplay(widDrawingArea_);
  XSync(pDisplay, False);
  const Window root = DefaultRootWindow(pDisplay);
  int nAreaX = 0, nAreaY = 0, nFieldX = 0, nFieldY = 0, nButtonX = 0, nButtonY = 0;
  Window child;
  XTranslateCoordinates(pDisplay, XtWindow(widDrawingArea_), root, 0, 0, &nAreaX, &nAreaY, &child);
  XTranslateCoordinates(pDisplay, XtWindow(widContigNameField_), root, 0, 0, &nFieldX, &nFieldY, &child);
  XTranslateCoordinates(pDisplay, XtWindow(widContigArrangementButton_), root, 0, 0, &nButtonX, &nButtonY, &child);
  recordAssemblyViewEvent(soFormat("drawing area at %d %d contig name field at %d %d contig arrangement at %d %d",
                                   nAreaX, nAreaY, nFieldX, nFieldY, nButtonX, nButtonY));
}

// Pops the shell up if needed, then maps and raises its window when realized so it comes above
// other windows.
void GuiAssemblyView::raiseWindow() {
  XtPopup(widPopupShell_, XtGrabNone);
  if (XtWindow(widPopupShell_)) {
    XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
    XFlush(XtDisplay(widPopupShell_));
  }
}

void GuiAssemblyView::setMessageLine(const RWCString& soText) {
  XtVaSetValues(widMessageBox_, XmNvalue, soText.data(), nullptr);
}

void GuiAssemblyView::setHorizontalScrollBar(const viewScrollBar& bar, bool bSetValue) {
  setScrollBar(widHorizontalScrollBar_, bar, bSetValue);
}

void GuiAssemblyView::setVerticalScrollBar(const viewScrollBar& bar, bool bSetValue) {
  setScrollBar(widVerticalScrollBar_, bar, bSetValue);
}

// Any item other than the two tag and digest items maps to the Goto Aligned Reads item; the null
// check covers calls before makePopupMenus has built the menus.
void GuiAssemblyView::setMenuItemLabel(eViewMenuItem eItem, const RWCString& soLabel) {
  Widget w = eItem == eHideOrShowTagsItem ? widHideOrShowTagsItem_
             : eItem == eDigestFragmentsItem ? widDigestFragmentsItem_
                                             : widGotoAlignedReadsItem_;
  if (w) setLabelString(w, soLabel.data());
}

// The toolkit's string is copied into an RWCString and freed with XtFree; a null result gives an
// empty string.
RWCString GuiAssemblyView::soGetContigNameField() {
  char* sz = XmTextFieldGetString(widContigNameField_);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// The menu is positioned only for button events; any other event, or none, opens it where it was
// last positioned.
void GuiAssemblyView::showMenuAtEvent(Widget widMenu, XEvent* pEvent) {
  if (!widMenu) return;
  if (pEvent && (pEvent->type == ButtonPress || pEvent->type == ButtonRelease))
    XmMenuPosition(widMenu, &pEvent->xbutton);
  XtManageChild(widMenu);
  recordMenuForTests(widMenu);
}

// Records the screen position of each realized child of the menu by widget name, after XSync so
// the positions are current.
void GuiAssemblyView::recordMenuForTests(Widget widMenu) const {
  WidgetList aChildren = nullptr;
  Cardinal nChildren = 0;
  XtVaGetValues(widMenu, XmNchildren, &aChildren, XmNnumChildren, &nChildren, nullptr);
  Display* pDisplay = XtDisplay(widMenu);
  XSync(pDisplay, False);
  for (Cardinal n = 0; n < nChildren; ++n) {
    Widget w = aChildren[n];
    if (!XtWindow(w)) continue;
    int nX = 0, nY = 0;
    Window child;
    XTranslateCoordinates(pDisplay, XtWindow(w), DefaultRootWindow(pDisplay), 0, 0, &nX, &nY, &child);
    recordAssemblyViewEvent(soFormat("menu item %s at %d %d", XtName(w), nX, nY));
  }
}

// Rebuilds a button-press event from lastButtonPress_ so the menu opens at the point of the last
// click rather than at the current pointer.
void GuiAssemblyView::showClickPopupMenu() {
  XEvent event;
  event.xbutton = lastButtonPress_;
  event.type = ButtonPress;
  showMenuAtEvent(widClickPopupMenu_, &event);
}

// Flushes, waits until the shell is visible, syncs with the server, then blocks the whole process
// for nSeconds.
void GuiAssemblyView::waitUntilVisibleAndSleep(int nSeconds) {
  XFlush(XtDisplay(widPopupShell_));
  waitUntilDialogIsVisible(widPopupShell_);
  XSync(XtDisplay(widPopupShell_), False);
  sleep(static_cast<unsigned>(nSeconds));
}

// Skipped before the drawing area has a window.
void GuiAssemblyView::flush() {
  if (window()) XFlush(pDisplay());
}

// A negative nHighlightAt shows the text alone; otherwise the 13 characters from that offset are
// selected and scrolled into view.
void GuiAssemblyView::showDocumentation(const RWCString& soText, int nHighlightAt) {
  TextBox* pBox = new TextBox("Documentation", 30, soText);
  pBox->makeVisible();
  if (nHighlightAt < 0) return;
  XmTextSetSelection(pBox->widText_, nHighlightAt, nHighlightAt + 13, CurrentTime);
  pBox->scrollWindowToLocation(nHighlightAt);
}

// ---- drawing ----

Display* GuiAssemblyView::pDisplay() const { return XtDisplay(widDrawingArea_); }
// Zero until the drawing area is realized; every drawing call below checks it and draws nothing
// without it.
Window GuiAssemblyView::window() const { return XtWindow(widDrawingArea_); }

void GuiAssemblyView::clearDrawingArea() {
  if (window()) XClearWindow(pDisplay(), window());
}

// Draws nothing for a missing colour or a non-positive size; the span is brought by
// clipSpanToShort into the short coordinates of the X call, and bBackground fills with the
// colour's reverse context.
void GuiAssemblyView::fillRectangle(GuiColorText* pColor, bool bBackground, int nX, int nY, int nWidth, int nHeight) {
  if (!window() || !pColor || nWidth <= 0 || nHeight <= 0) return;
  short sX = 0, sY = 0;
  unsigned nW = 0, nH = 0;
  clipSpanToShort(nX, nWidth, sX, nW);
  clipSpanToShort(nY, nHeight, sY, nH);
  if (nW == 0 || nH == 0) return;
  XFillRectangle(pDisplay(), window(), bBackground ? pColor->gcGetReverse() : pColor->gcGet(), sX, sY, nW, nH);
}

void GuiAssemblyView::drawRectangle(GuiColorText* pColor, int nX, int nY, int nWidth, int nHeight) {
  if (!window() || !pColor) return;
  // an outline is drawn from x to x + width: the span is one pixel longer
  short sX = 0, sY = 0;
  unsigned nW = 0, nH = 0;
  // E.g. width 4 becomes a span of 5 and XDrawRectangle gets 4, covering x to x + 4; a negative
  // width becomes 0, a one-pixel-wide outline.
  clipSpanToShort(nX, static_cast<long long>(std::max(0, nWidth)) + 1, sX, nW);
  clipSpanToShort(nY, static_cast<long long>(std::max(0, nHeight)) + 1, sY, nH);
  if (nW == 0 || nH == 0) return;
  XDrawRectangle(pDisplay(), window(), pColor->gcGet(), sX, sY, nW - 1, nH - 1);
}

void GuiAssemblyView::drawLine(GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) {
  if (!window() || !pColor) return;
  // Each coordinate is clipped on its own with sClipToShort.
  XDrawLine(pDisplay(), window(), pColor->gcGet(), sClipToShort(nX1), sClipToShort(nY1), sClipToShort(nX2),
            sClipToShort(nY2));
}

void GuiAssemblyView::drawLines(GuiColorText* pColor, const std::vector<viewPoint>& aPoints) {
  // Fewer than two points draw nothing; the points are copied into X's point type and joined as
  // one connected line.
  if (!window() || !pColor || aPoints.size() < 2) return;
  std::vector<XPoint> a(aPoints.size());
  for (size_t n = 0; n < aPoints.size(); ++n) {
    a[n].x = aPoints[n].x;
    a[n].y = aPoints[n].y;
  }
  XDrawLines(pDisplay(), window(), pColor->gcGet(), a.data(), static_cast<int>(a.size()), CoordModeOrigin);
}

void GuiAssemblyView::fillPolygon(GuiColorText* pColor, const std::vector<viewPoint>& aPoints) {
  // Fewer than three points draw nothing; the Convex hint lets the server fill faster and, under
  // X's rules, gives undefined results for a polygon that is not convex.
  if (!window() || !pColor || aPoints.size() < 3) return;
  std::vector<XPoint> a(aPoints.size());
  for (size_t n = 0; n < aPoints.size(); ++n) {
    a[n].x = aPoints[n].x;
    a[n].y = aPoints[n].y;
  }
  XFillPolygon(pDisplay(), window(), pColor->gcGet(), a.data(), static_cast<int>(a.size()), Convex, CoordModeOrigin);
}

void GuiAssemblyView::drawImageString(GuiColorText* pColor, bool bReverse, int nX, int nY, const RWCString& soText) {
  if (!window() || !pColor) return;
  // XDrawImageString also fills the text's background box; bReverse swaps to the colour's reverse
  // context.
  XDrawImageString(pDisplay(), window(), bReverse ? pColor->gcGetReverse() : pColor->gcGet(), sClipToShort(nX),
                   sClipToShort(nY), soText.data(), soText.length());
}

void GuiAssemblyView::drawString(GuiColorText* pColor, int nX, int nY, const RWCString& soText) {
  if (!window() || !pColor) return;
  // Draws only the glyphs' foreground pixels, leaving the background as it is.
  XDrawString(pDisplay(), window(), pColor->gcGet(), sClipToShort(nX), sClipToShort(nY), soText.data(),
              soText.length());
}

// ---- the installation ----

namespace {

// The view's own clicked-pairs navigator (a navigation window), made at the first
// click that chooses a pair, then emptied, refilled and raised; it owns its
// list and entries and is not registered with SorVel.
void* showClickedPairsNavigator(assemblyView* pView, void* pExisting, gotoList* pList) {
  // The existing navigator has its entries destroyed and its position reset to -1 before
  // refilling; a new one has its button call userClickedButtonInNavigatorWindow on the view passed
  // as its data.
  auto* pNavigator = static_cast<guiMultiContigNavigator*>(pExisting);
  const bool bExisted = pNavigator != nullptr;
  if (bExisted) {
    pNavigator->pGotoList_->apGotoItem_.clearAndDestroy();
    pNavigator->nCurrentPosition_ = -1;
  } else {
    pNavigator = new guiMultiContigNavigator(
        "Clicked Forward/Reverse Pairs", "read strand left right", "", 75, "Pull Out Reads",
        [](const gotoItem*, void* p) { static_cast<assemblyView*>(p)->userClickedButtonInNavigatorWindow(); }, pView,
        nullptr, nullptr,
        nullptr, "", false);
    pNavigator->bOwnsListAndEntries_ = true;
    pNavigator->pAssemblyView_ = pView;
  }
  // Each entry of pList is appended to the navigator's list before pList itself is deleted.
  for (int n = 0; n < pList->nGetNumGotoItems(); ++n) pNavigator->appendToList(pList->apGotoItem_[n]);
  delete pList;  // the entries now belong to the navigator's list
  pNavigator->displayList(false);
  // Only a reused navigator is raised here.
  if (bExisted) pNavigator->raiseWindow();
  return pNavigator;
}

}  // namespace

// Installs the GUI side of the assembly view: the display factory, the window hooks, the view
// hooks for the navigator and dialogs, and the contig-end-pair joins.
void installAssemblyView() {
  assemblyView::pfnMakeAssemblyViewDisplay_ = [](assemblyView* p) -> assemblyViewDisplay* {
    return new GuiAssemblyView(p);
  };
  sorvelWindowHooks& hooks = gSorvelWindowHooks;
  hooks.pfnOpenOrRaiseAssemblyView = [] { assemblyView::openOrRaiseAssemblyView(); };
  hooks.pfnDeleteAssemblyView = [](assemblyView* p) { delete p; };
  hooks.pfnCloseAssemblyView = [](assemblyView* p) {
    // Closing goes through guiCloseWindow with a follow-up action: the global view is deleted
    // through SorVel's deleteAssemblyView, any other view directly.
    guiCloseWindow(static_cast<GuiAssemblyView*>(p->pDisplay_)->widPopupShell_, [p] {
      if (SorVel::pGlobalSorVel_->pAssemblyView_ == p)
        SorVel::pGlobalSorVel_->deleteAssemblyView();
      else
        delete p;
    });
  };
  hooks.pfnAssemblyViewDrawClickedObjects = [](assemblyView* p, bool bShow) { p->drawClickedObjects(bShow); };
  hooks.pfnAssemblyViewHighlightRead = [](assemblyView* p, LocatedFragment* pLocFrag) {
    p->programHighlightsRead(pLocFrag);
  };
  assemblyViewHooks& view = getAssemblyViewHooks();
  view.pfnShowClickedPairsNavigator = showClickedPairsNavigator;
  view.pfnDeleteNavigator = [](void* p) { delete static_cast<guiMultiContigNavigator*>(p); };
  // Clears the view's pNavigator_ only when it is the navigator going away, so the view never
  // keeps a pointer to a destroyed navigator.
  guiMultiContigNavigator::pfnAssemblyViewNavigatorGone_ = [](assemblyView* pView, guiMultiContigNavigator* p) {
    if (pView->pNavigator_ == p) pView->pNavigator_ = nullptr;
  };
  view.pfnOpenIncludeContigsDialog = popupIncludeContigsDialog;
  view.pfnOpenTagTypesDialog = popupTagTypesDialog;
  view.pfnViewClosing = assemblyViewDialogsViewClosing;
  installContigEndPairJoins();
}
