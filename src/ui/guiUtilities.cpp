/*
 * Shared Motif helpers: a busy cursor over the main shell and its realized pop-ups, label,
 * sensitivity and size accessors, routing of window-manager close requests, a nested-loop wait
 * until a shell is viewable, a buttonless "Please wait..." shell, a push button that calls a plain
 * function, a read-only text widget, form layout helpers, test records of widget places, and
 * keeping shells on the screen. The default close callback shows a message box, parented to the
 * window itself when that window is modal. busyCursor and unbusyCursor share the one watch cursor,
 * made on first use.
 */
#include "guiUtilities.h"
#include "guiShellPolicy.h"

#include <X11/IntrinsicP.h>
#include <X11/ShellP.h>
#include <Xm/DialogS.h>
#include <X11/cursorfont.h>
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "guiApp.h"
#include "sorvel.h"

namespace {

// The watch cursor; 0 until the first busyCursor creates it, then kept for the rest of the
// program.
Cursor wait_cursor = 0;

// The message box's three standard buttons; PleaseWait unmanages all of them, so its box has none.
const unsigned char aButton[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON};

// A modal window (a pop-up grab, or a Motif dialog that is not modeless)
// takes no input outside itself and its own pop-ups.
bool bIsModal(Widget shell) {
  // A shell popped up with an exclusive or nonexclusive grab counts as modal, whatever its Motif
  // dialog style.
  if (reinterpret_cast<ShellWidget>(shell)->shell.grab_kind != XtGrabNone) return true;
  if (!XmIsDialogShell(shell)) return false;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
  // One child with a style other than modeless is enough; the preset value keeps a child without
  // that resource counted as modeless.
  for (Cardinal n = 0; n < c->composite.num_children; ++n) {
    unsigned char ucStyle = XmDIALOG_MODELESS;
    XtVaGetValues(c->composite.children[n], XmNdialogStyle, &ucStyle, nullptr);
    if (ucStyle != XmDIALOG_MODELESS) return true;
  }
  return false;
}

// The close request was an act in that window, so the box goes over it. A
// modal window's box is one of its own pop-ups: else its Dismiss could not
// be pressed, and a press on it would bring the window back over it.
void cbPleaseUseButtons(Widget shell, XtPointer, XtPointer) {
  static const char szPleaseUse[] = "Please use one of dismiss/cancel/yes/no/ok buttons to close the window";
  noteUserActedIn(shell);
  if (bIsModal(shell))
    popupErrorMessage2(shell, "%s", szPleaseUse);
  else
    GuiApp::popupErrorMessage("%s", szPleaseUse);
}

void infoButtonXtCb(Widget, XtPointer pClientData, XtPointer) {
  InfoButton* pButton = static_cast<InfoButton*>(pClientData);
  // A null function pointer makes the press do nothing.
  guiRunInCallbackWrapper([pButton] {
    if (pButton->pfnFunction_) pButton->pfnFunction_(pButton->pFirst_, pButton->pSecond_);
  });
}

// Only the top-level shell and its direct pop-ups are visited, and only those that are realized,
// since an unrealized one has no window.
template <class Each>
void forTopLevelAndRealizedPopups(Each&& each) {
  Widget top = GuiApp::pGetGuiApp()->widGetTopLevel();
  if (XtIsRealized(top)) each(XtWindow(top));
  for (Cardinal n = 0; n < top->core.num_popups; ++n) {
    Widget popup = top->core.popup_list[n];
    if (XtIsRealized(popup)) each(XtWindow(popup));
  }
}

bool bIsViewable(Display* pDisplay, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(pDisplay, window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

void cbShellGoing(Widget, XtPointer pGoing, XtPointer) { *static_cast<bool*>(pGoing) = true; }

// The events handled while waiting may destroy the shell (a timer, the
// window manager's close request): then the wait ends at once, false.
bool waitUntilShellIsVisible(Widget shell) {
  Widget top = GuiApp::pGetGuiApp()->widGetTopLevel();
  // With no window to wait for, the wait reports success at once.
  if (!XtIsRealized(shell) || !XtIsRealized(top)) return true;
  Display* pDisplay = XtDisplay(shell);
  XtAppContext app = XtWidgetToApplicationContext(shell);
  bool bGoing = false;
  // Registered before any event is dispatched, so a destruction during the loop sets bGoing.
  XtAddCallback(shell, XmNdestroyCallback, cbShellGoing, &bGoing);
  // Raises the nested-loop depth for the wait, so windows whose callbacks led here count as in use
  // and closes asked for them meanwhile are held.
  const GuiNestedLoop loop;
  for (;;) {
    // The destroy callback has already run and the widget may be freed, so it is not touched
    // again, not even to remove the callback.
    if (bGoing) return false;
    // Destruction has begun but its callbacks have not run: removing ours keeps it from writing to
    // bGoing after this frame is gone.
    if (shell->core.being_destroyed) {
      XtRemoveCallback(shell, XmNdestroyCallback, cbShellGoing, &bGoing);
      return false;
    }
    // An iconified main shell may keep the dialog from ever being mapped, so the wait stops then
    // as well.
    if (bIsViewable(pDisplay, XtWindow(shell)) || !bIsViewable(pDisplay, XtWindow(top))) {
      XtRemoveCallback(shell, XmNdestroyCallback, cbShellGoing, &bGoing);
      return true;
    }
    XEvent event;
    XtAppNextEvent(app, &event);
    XtDispatchEvent(&event);
  }
}

}  // namespace

void busyCursor() {
  Display* pDisplay = GuiApp::pGetGuiApp()->pGetDisplay();
  if (!wait_cursor) wait_cursor = XCreateFontCursor(pDisplay, XC_watch);
  forTopLevelAndRealizedPopups([pDisplay](Window w) { XDefineCursor(pDisplay, w, wait_cursor); });
  // Flushed so the cursor changes before long work that does not return to the event loop.
  XFlush(pDisplay);
}

void unbusyCursor() {
  Display* pDisplay = GuiApp::pGetGuiApp()->pGetDisplay();
  forTopLevelAndRealizedPopups([pDisplay](Window w) { XUndefineCursor(pDisplay, w); });
}

void setLabelString(Widget w, const char* szText) {
  // The label keeps its own copy, so the compound string is freed right after it is set.
  XmString xms = XmStringCreateSimple(const_cast<char*>(szText));
  XtVaSetValues(w, XmNlabelString, xms, nullptr);
  XmStringFree(xms);
}

void setSensitive(Widget w, bool bSensitive) {
  VEK_ASSERT(w);
  XtVaSetValues(w, XmNsensitive, bSensitive ? True : False, nullptr);
}

int nGetWidthOfWidget(Widget w) {
  // Stays 0 if the widget gives no width.
  Dimension width = 0;
  XtVaGetValues(w, XmNwidth, &width, nullptr);
  return static_cast<int>(width);
}

int nGetHeightOfWidget(Widget w) {
  Dimension height = 0;
  XtVaGetValues(w, XmNheight, &height, nullptr);
  return static_cast<int>(height);
}

void handleWindowManagerDelete(Widget shell) {
  handleWindowManagerDelete2(shell, cbPleaseUseButtons, nullptr);
}

void handleWindowManagerDelete2(Widget shell, XtCallbackProc pfnCallback, XtPointer pClientData) {
  guiHandleCloseRequests(shell, pfnCallback, pClientData);
}

bool waitUntilDialogIsVisible(Widget dialogShell) { return waitUntilShellIsVisible(dialogShell); }

PleaseWait::PleaseWait(Widget parent) {
  // XmDO_NOTHING keeps a window-manager close from destroying the shell; only the destructor does.
  widPopupShell_ = XtVaCreatePopupShell("Please wait...", topLevelShellWidgetClass, parent,
                                        XmNdeleteResponse, XmDO_NOTHING, XmNtransient, True,
                                        XmNmwmDecorations, 0x71, nullptr);
  XmString xms = XmStringCreateSimple(const_cast<char*>("Please wait..."));
  Widget box = XtVaCreateManagedWidget("Please wait...", xmMessageBoxWidgetClass, widPopupShell_,
                                       XmNdialogType, XmDIALOG_WORKING, XmNmessageString, xms,
                                       nullptr);
  XmStringFree(xms);
  // The working box keeps its icon and message but no buttons.
  for (unsigned char ucChild : aButton) XtUnmanageChild(XmMessageBoxGetChild(box, ucChild));
  XtPopup(widPopupShell_, XtGrabNone);
  // The result is ignored; the wait lets the shell be mapped before its contents are drawn.
  waitUntilShellIsVisible(widPopupShell_);
  // Processes pending exposures so the message is drawn before the caller's long work starts.
  XmUpdateDisplay(box);
  busyCursor();
}

PleaseWait::~PleaseWait() {
  unbusyCursor();
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

void InfoButton::initialize(Widget parent, void (*pfnFunction)(void*, void*), void* pFirst,
                            void* pSecond, const RWCString& soLabel, bool bManage,
                            bool bSensitive) {
  pfnFunction_ = pfnFunction;
  pFirst_ = pFirst;
  pSecond_ = pSecond;
  soLabel_ = soLabel;
  // Created unmanaged and kept out of keyboard traversal; bManage decides whether it shows.
  widButton_ = XtVaCreateWidget("infobutton", xmPushButtonWidgetClass, parent, XmNalignment,
                                XmALIGNMENT_BEGINNING, XmNtraversalOn, False, nullptr);
  bHasBeenInitialized_ = true;
  setLabelString(widButton_, soLabel_.data());
  // The object itself is the client data, so it must stay at this address for as long as the
  // button exists.
  XtAddCallback(widButton_, XmNactivateCallback, infoButtonXtCb, this);
  if (bManage) XtManageChild(widButton_);
  // Buttons start sensitive, so only the false case needs setting.
  if (!bSensitive) setSensitive(widButton_, false);
}

Widget InfoButton::widGetButton() const {
  VEK_ASSERT(bHasBeenInitialized_);
  return widButton_;
}

void TextField::initialize(Widget parent, const char* szText) {
  widText_ = XtVaCreateWidget("textfield", xmTextWidgetClass, parent, XmNeditable, False,
                              XmNcursorPositionVisible, False, XmNtraversalOn, False, nullptr);
  bInitialized_ = true;
  setText(szText);
  XtManageChild(widText_);
}

void TextField::setText(const char* szText) {
  VEK_ASSERT(szText);
  XmTextSetString(widText_, const_cast<char*>(szText));
}

void attachLabelToTextField(Widget label, Widget field, int nFirstMargin, int nSecondMargin) {
  // The field starts at the label's width plus both margins: a label 80 wide with margins 5 and 10
  // puts the field at 95. The label's top and bottom are pinned to the field's so the two line up.
  const int nLabelWidth = nGetWidthOfWidget(label);
  XtVaSetValues(field, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
                static_cast<Dimension>(nLabelWidth + nFirstMargin + nSecondMargin), nullptr);
  XtVaSetValues(label, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, field,
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, field, nullptr);
}

void centerWidgetOnWidget(Widget child, Widget form) {
  int nFormWidth = nGetWidthOfWidget(form);
  const int nChildWidth = nGetWidthOfWidget(child);
  // Avoids a division by zero; the result is still a valid position.
  if (nFormWidth == 0) {
    std::cerr << "error, nFormWidth = " << 0 << std::endl;
    nFormWidth = 1;
  }
  // Half the free space as a share of the form width, in position units (hundredths with the
  // default fraction base). A form 400 wide and a child 100 wide give 300*50/400 = 37, so the
  // child spans positions 37 to 63.
  const int nLeft = (nFormWidth - nChildWidth) * 50 / nFormWidth;
  XtVaSetValues(child, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 100 - nLeft, nullptr);
}

XmString xmsMakeMultiLine(const RWCString& soText) {
  return XmStringCreateLtoR(const_cast<char*>(soText.data()),
                            const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
}

void recordWidgetPlace(const RWCString& soPrefix, const char* szName, Widget w) {
  // Nothing is recorded unless SORVEL_TEST_EVENTS is set and a widget is given.
  if (!getenv("SORVEL_TEST_EVENTS") || !w) return;
  Dimension nWidth = 0, nHeight = 0;
  XtVaGetValues(w, XmNwidth, &nWidth, XmNheight, &nHeight, nullptr);
  // where the server has it (a gadget lies in its parent's window)
  int nX = 0, nY = 0;
  // A gadget has no window: its place is the parent's screen place plus its own x and y and its
  // border.
  if (XtIsWidget(w)) {
    getPlaceOnScreen(w, nX, nY);
  } else {
    Position x = 0, y = 0;
    Dimension nBorder = 0;
    XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNborderWidth, &nBorder, nullptr);
    getPlaceOnScreen(XtParent(w), nX, nY);
    nX += x + nBorder;
    nY += y + nBorder;
  }
  recordTestEvent(soPrefix + " " + szName + " " + RWCString(long(nX)) + " " + RWCString(long(nY)) + " " +
                  RWCString(long(nWidth)) + " " + RWCString(long(nHeight)));
}

void getPlaceOnScreen(Widget w, int& nX, int& nY) {
  Window child = 0;
  // Falls back to Xt's reckoning when the widget has no window or the server cannot translate the
  // point.
  if (XtIsRealized(w) &&
      XTranslateCoordinates(XtDisplay(w), XtWindow(w), RootWindowOfScreen(XtScreen(w)), 0, 0, &nX, &nY, &child))
    return;
  Position x = 0, y = 0;
  XtTranslateCoords(w, 0, 0, &x, &y);
  nX = x;
  nY = y;
}

void keepShellOnScreen(Widget shell) {
  // Realized first so the shell's size and frame can be read.
  if (!XtIsRealized(shell)) XtRealizeWidget(shell);
  Dimension nWidth = 0, nHeight = 0;
  Position nX = 0, nY = 0;
  XtVaGetValues(shell, XmNwidth, &nWidth, XmNheight, &nHeight, XmNx, &nX, XmNy, &nY, nullptr);
  Screen* pScreen = XtScreen(shell);
  ShellFrame frame{};
  if (bFrameOnScreen(shell, frame)) {
    // On the screen in a window manager's frame: measured by the frame
    // where the server has it, not by Xt's note of the place (late after a
    // move of the window manager's, and the window's place in its frame)
    // with room for any frame. A window that lies wholly on the screen,
    // frame and all, stays where it is.
    const int nSidesWidth = frame.nLeft + frame.nRight, nSidesHeight = frame.nTop + frame.nBottom;
    const int nScreenWidth = WidthOfScreen(pScreen), nScreenHeight = HeightOfScreen(pScreen);
    // Clipped to the screen less the frame sides, and at least 1. A 1400-wide shell on a 1280
    // screen with sides of 4 and 4 gets 1272; its x becomes max(0, min(frame x, 1280-1272-8)) = 0.
    const int nNewWidth = std::max(1, std::min(int(nWidth), nScreenWidth - nSidesWidth));
    const int nNewHeight = std::max(1, std::min(int(nHeight), nScreenHeight - nSidesHeight));
    const int nNewX = std::max(0, std::min(frame.nX, nScreenWidth - nNewWidth - nSidesWidth));
    const int nNewY = std::max(0, std::min(frame.nY, nScreenHeight - nNewHeight - nSidesHeight));
    if (nNewWidth != nWidth || nNewHeight != nHeight)
      XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(nNewWidth), XmNheight,
                    static_cast<Dimension>(nNewHeight), nullptr);
    // (the window manager puts the frame's corner where the shell asks to be)
    if (nNewX != frame.nX || nNewY != frame.nY)
      XtVaSetValues(shell, XmNx, static_cast<Position>(nNewX), XmNy, static_cast<Position>(nNewY), nullptr);
    return;
  }
  // A shell without a frame on the screen is placed by Xt's record of its place and size.
  const ShellPlace placed = placeOnScreen({nX, nY, nWidth, nHeight}, WidthOfScreen(pScreen),
                                          HeightOfScreen(pScreen));
  if (placed.nWidth != nWidth || placed.nHeight != nHeight)
    XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(placed.nWidth), XmNheight,
                  static_cast<Dimension>(placed.nHeight), nullptr);
  // Only changed values are set, so a shell already on the screen gets no configure request.
  if (placed.nX != nX || placed.nY != nY)
    XtVaSetValues(shell, XmNx, static_cast<Position>(placed.nX), XmNy,
                  static_cast<Position>(placed.nY), nullptr);
}
