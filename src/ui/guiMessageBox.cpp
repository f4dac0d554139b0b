// The Motif side of the message entry point: one non-modal box with a
// single "Dismiss" button per message.
#include <X11/IntrinsicP.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/Xm.h>

#include <algorithm>

#include "breakIntoShorterLines.h"
#include "guiApp.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"

namespace {

const int nMessageBoxWrapWidth = 50;

Widget widShellOf(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

// The box goes over the middle of the window it concerns and stays above
// it: the window manager keeps a transient window over the one it is for.
void placeOverWindow(Widget shell, Widget concerned) {
  XtRealizeWidget(shell);
  if (!concerned || !XtIsRealized(concerned) || concerned->core.being_destroyed) return;
  XSetTransientForHint(XtDisplay(shell), XtWindow(shell), XtWindow(concerned));
  Dimension nWidth = 0, nHeight = 0, nConcernedWidth = 0, nConcernedHeight = 0;
  XtVaGetValues(shell, XmNwidth, &nWidth, XmNheight, &nHeight, nullptr);
  XtVaGetValues(concerned, XmNwidth, &nConcernedWidth, XmNheight, &nConcernedHeight, nullptr);
  Position nX = 0, nY = 0;
  XtTranslateCoords(concerned, 0, 0, &nX, &nY);
  const int nNewX = nX + (int(nConcernedWidth) - int(nWidth)) / 2;
  const int nNewY = nY + (int(nConcernedHeight) - int(nHeight)) / 2;
  XtVaSetValues(shell, XmNx, static_cast<Position>(std::max(0, nNewX)), XmNy,
                static_cast<Position>(std::max(0, nNewY)), nullptr);
}

void cbPopupMessage(Widget, XtPointer pClientData, XtPointer) {
  XtDestroyWidget(static_cast<Widget>(pClientData));
}

// Every way a box goes (Dismiss, or the window manager's close request)
// passes here, so the count of open boxes stays true.
void cbMessageBoxDestroyed(Widget, XtPointer, XtPointer) {
  if (nNumberOfErrorWindowsCurrentlyUp > 0) --nNumberOfErrorWindowsCurrentlyUp;
}

}  // namespace

void guiShowMessageBox(Widget parent, bool bError, const RWCString& soText) {
  Widget top = GuiApp::pGetGuiApp()->widGetTopLevel();
  Widget shell = XtVaCreatePopupShell(bError ? "error" : "info", topLevelShellWidgetClass,
                                      parent ? parent : top, XmNdeleteResponse, XmDESTROY,
                                      XmNtransient, True, XmNmwmDecorations, 0x71, nullptr);
  XtAddCallback(shell, XmNdestroyCallback, cbMessageBoxDestroyed, nullptr);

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

  // The window the message concerns: the one given, else the one the user
  // last acted in.
  placeOverWindow(shell, parent ? widShellOf(parent) : widShellOfLastInput());
  XtPopup(shell, XtGrabNone);
  if (!waitUntilDialogIsVisible(shell)) return;
  if (XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
}
