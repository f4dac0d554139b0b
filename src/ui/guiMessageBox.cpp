// The Motif side of the message entry point: one non-modal box with a
// single "Dismiss" button per message.
#include <X11/IntrinsicP.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "breakIntoShorterLines.h"
#include "guiApp.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"
#include "sorvel.h"

namespace {

const int nMessageBoxWrapWidth = 50;

// The box goes over the middle of the window it concerns and stays above
// it: the window manager keeps a transient window over the one it is for.
void placeOverWindow(Widget shell, Widget concerned) {
  XtRealizeWidget(shell);
  if (!concerned) return;
  makeTransientFor(shell, concerned);
  Dimension nWidth = 0, nHeight = 0, nConcernedWidth = 0, nConcernedHeight = 0;
  XtVaGetValues(shell, XmNwidth, &nWidth, XmNheight, &nHeight, nullptr);
  XtVaGetValues(concerned, XmNwidth, &nConcernedWidth, XmNheight, &nConcernedHeight, nullptr);
  int nX = 0, nY = 0;
  getPlaceOnScreen(concerned, nX, nY);
  const int nNewX = nX + (int(nConcernedWidth) - int(nWidth)) / 2;
  const int nNewY = nY + (int(nConcernedHeight) - int(nHeight)) / 2;
  XtVaSetValues(shell, XmNx, static_cast<Position>(std::max(0, nNewX)), XmNy,
                static_cast<Position>(std::max(0, nNewY)), nullptr);
}

// The open boxes: the text, so that a message that no longer holds can be
// taken down, and the window the box is the transient of (null when none
// or the program's group), so that it passes to another when that one goes.
struct openBox {
  Widget shell;
  RWCString soText;
  Widget concerned;
};
std::vector<openBox>& aOpenBoxes() {
  static std::vector<openBox> a;
  return a;
}

// A window that boxes are the transients of is going: each of its boxes
// that stays (one of the window's own pop-ups goes with it) becomes the
// transient of a window that is still there, and is kept on top.
void cbConcernedWindowGoing(Widget concerned, XtPointer, XtPointer) {
  for (openBox& box : aOpenBoxes()) {
    if (box.concerned != concerned) continue;
    box.concerned = nullptr;
    if (box.shell->core.being_destroyed || !XtIsRealized(box.shell)) continue;
    // (the going window is being destroyed, so it is not chosen; nothing is
    // waited for in the middle of a destruction)
    Widget next = widShellToShowMessageOver(nullptr, false);
    if (!next) continue;
    makeTransientFor(box.shell, next);
    XRaiseWindow(XtDisplay(box.shell), XtWindow(box.shell));
    if (next != GuiApp::pGetGuiApp()->widGetTopLevel()) {
      box.concerned = next;
      XtAddCallback(next, XmNdestroyCallback, cbConcernedWindowGoing, nullptr);
    }
  }
}

void cbPopupMessage(Widget, XtPointer pClientData, XtPointer) {
  XtDestroyWidget(static_cast<Widget>(pClientData));
}

// Every way a box goes (Dismiss, or the window manager's close request)
// passes here, so the count of open boxes stays true.
void cbMessageBoxDestroyed(Widget shell, XtPointer, XtPointer) {
  if (nNumberOfErrorWindowsCurrentlyUp > 0) --nNumberOfErrorWindowsCurrentlyUp;
  auto& a = aOpenBoxes();
  for (const openBox& box : a)
    if (box.shell == shell && box.concerned && !box.concerned->core.being_destroyed)
      XtRemoveCallback(box.concerned, XmNdestroyCallback, cbConcernedWindowGoing, nullptr);
  a.erase(std::remove_if(a.begin(), a.end(), [shell](const openBox& box) { return box.shell == shell; }), a.end());
}

// Notes held back while the editor starts.
bool bHoldingNotes = false;
std::vector<RWCString> aHeldNotes;

}  // namespace

void guiShowMessageBox(Widget parent, bool bError, const RWCString& soText) {
  if (bHoldingNotes && !parent && !bError) {
    // (counted as open already: it will be)
    aHeldNotes.push_back(soText);
    return;
  }
  Widget top = GuiApp::pGetGuiApp()->widGetTopLevel();
  // A window on its way out takes no new box with it: the box then hangs
  // from the application. (A box of a live window goes with it, and inside
  // a question's grab it is a part of the question.)
  if (parent && parent->core.being_destroyed) parent = nullptr;
  // The window the message concerns: the one given, else the one the user
  // last acted in, else the newest, as long as it is on the screen.
  Widget concerned = widShellToShowMessageOver(parent);
  Widget shell = XtVaCreatePopupShell(bError ? "error" : "info", topLevelShellWidgetClass,
                                      parent ? parent : top, XmNdeleteResponse, XmDESTROY,
                                      XmNtransient, True, XmNmwmDecorations, 0x71, nullptr);
  XtAddCallback(shell, XmNdestroyCallback, cbMessageBoxDestroyed, nullptr);
  const bool bOverAllWindows = bMessageBoxGoesOverAllWindows();
  // the box follows its window while it is open; the main window stays
  Widget followed = (concerned && concerned != top && !bOverAllWindows) ? concerned : nullptr;
  aOpenBoxes().push_back({shell, soText, followed});
  if (followed) XtAddCallback(followed, XmNdestroyCallback, cbConcernedWindowGoing, nullptr);

  RWCString soWrapped(soText);
  breakIntoShorterLines(soWrapped, nMessageBoxWrapWidth);
  XmString xmsMessage = xmsMakeMultiLine(soWrapped);
  Widget box = XtVaCreateManagedWidget(
      "messagebox", xmMessageBoxWidgetClass, shell, XmNmessageString, xmsMessage, XmNdialogType,
      bError ? XmDIALOG_ERROR : XmDIALOG_INFORMATION, nullptr);
  XmStringFree(xmsMessage);

  XmString xmsDismiss = XmStringCreateSimple(const_cast<char*>("Dismiss"));
  XtVaSetValues(box, XmNokLabelString, xmsDismiss, nullptr);
  XmStringFree(xmsDismiss);
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  XtAddCallback(box, XmNokCallback, cbPopupMessage, shell);

  placeOverWindow(shell, concerned);
  // Transient for the root window: for the window manager, transient for
  // the whole program (its window group), so over every window of it.
  if (bOverAllWindows)
    XSetTransientForHint(XtDisplay(shell), XtWindow(shell), RootWindowOfScreen(XtScreen(shell)));
  XtPopup(shell, XtGrabNone);
  if (!waitUntilDialogIsVisible(shell)) return;
  if (XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  if (getenv("SORVEL_TEST_EVENTS")) {
    // the first line, for tests of boxes shown just before the program ends
    const int nEnd = soText.index("\n");
    recordTestEvent(RWCString(bError ? "error box shown: " : "info box shown: ") +
                    (nEnd < 0 ? soText : RWCString(soText.data(), size_t(nEnd))));
  }
}

void GuiApp::holdNotesOfNoWindow() { bHoldingNotes = true; }

void GuiApp::showHeldNotes() {
  bHoldingNotes = false;
  std::vector<RWCString> aNotes;
  aNotes.swap(aHeldNotes);
  for (const RWCString& soText : aNotes) guiShowMessageBox(nullptr, false, soText);
}

void guiWithdrawMessageBoxes(const RWCString& soText) {
  for (auto it = aHeldNotes.begin(); it != aHeldNotes.end();)
    if (*it == soText) {
      it = aHeldNotes.erase(it);
      if (nNumberOfErrorWindowsCurrentlyUp > 0) --nNumberOfErrorWindowsCurrentlyUp;
    } else {
      ++it;
    }
  std::vector<Widget> aGoing;
  for (const openBox& box : aOpenBoxes())
    if (box.soText == soText && !box.shell->core.being_destroyed) aGoing.push_back(box.shell);
  for (Widget shell : aGoing) XtDestroyWidget(shell);
}
