// The Motif side of the message entry point: one non-modal box with a
// single "Dismiss" button per message.
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/Xm.h>

#include "breakIntoShorterLines.h"
#include "guiApp.h"
#include "guiUtilities.h"

namespace {

const int nMessageBoxWrapWidth = 50;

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

  XtPopup(shell, XtGrabNone);
  waitUntilDialogIsVisible(shell);
  if (XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
}
