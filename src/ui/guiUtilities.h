#ifndef GUIUTILITIES_H
#define GUIUTILITIES_H

// Small Motif helpers shared by every window: the busy cursor, labels and
// sensitivity, widget sizes, the window manager's close request, waiting
// until a dialog is on the screen, the "Please wait..." window, the info
// button, a read-only text line and two form layout helpers.

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "rwcstring.h"

void busyCursor();
void unbusyCursor();
void setLabelString(Widget w, const char* szText);
void setSensitive(Widget w, bool bSensitive);
int nGetWidthOfWidget(Widget w);
int nGetHeightOfWidget(Widget w);

// A close request of the window manager shows "Please use one of
// dismiss/cancel/yes/no/ok buttons to close the window".
void handleWindowManagerDelete(Widget shell);
// A close request calls the given callback with the given client data;
// while a callback of the window waits in a nested loop, the close request
// and the window's buttons bound to the same callback and client data (its
// Dismiss or Cancel) wait for it to return (see guiHandleCloseRequests).
void handleWindowManagerDelete2(Widget shell, XtCallbackProc pfnCallback, XtPointer pClientData);

// Returns when the dialog is viewable, or at once when it or the main shell
// is not realized, or when the main shell is not viewable (iconified).
// False when the dialog was destroyed meanwhile (the events are handled
// while waiting): then it must not be touched any more.
bool waitUntilDialogIsVisible(Widget dialogShell);

// Realizes a shell and moves it, when it would lie partly off the screen,
// so that all of it (and room for the window manager's frame) is on the
// screen; a shell larger than the screen is cut to it. A shell on the
// screen in a window manager's frame is measured with that frame, where
// the server has it. Every shell gets this when it pops up.
void keepShellOnScreen(Widget shell);

// Where the widget's top left corner lies on the screen, as the server has
// it now: Xt's note of a shell's place lags behind the window manager's
// moves. Xt's reckoning for a widget that is not realized.
void getPlaceOnScreen(Widget w, int& nX, int& nY);

// Shows "Please wait..." and the busy cursor for its lifetime.
class PleaseWait {
 public:
  Widget widPopupShell_ = nullptr;
  explicit PleaseWait(Widget parent);
  ~PleaseWait();
  PleaseWait(const PleaseWait&) = delete;
  PleaseWait& operator=(const PleaseWait&) = delete;
};

// A push button that calls a plain function with two untyped pointers.
class InfoButton {
 public:
  Widget widButton_ = nullptr;
  void (*pfnFunction_)(void*, void*) = nullptr;
  void* pFirst_ = nullptr;
  void* pSecond_ = nullptr;
  bool bHasBeenInitialized_ = false;
  RWCString soLabel_;

  void initialize(Widget parent, void (*pfnFunction)(void*, void*), void* pFirst, void* pSecond,
                  const RWCString& soLabel, bool bManage, bool bSensitive);
  Widget widGetButton() const;
};

// A read-only line of text.
class TextField {
 public:
  Widget widText_ = nullptr;
  bool bInitialized_ = false;
  void initialize(Widget parent, const char* szText);
  void setText(const char* szText);
};

void attachLabelToTextField(Widget label, Widget field, int nFirstMargin, int nSecondMargin);
void centerWidgetOnWidget(Widget child, Widget form);

// A line for the tests: soPrefix, the name, the widget's place on the
// screen as the server has it (x and y of its top left corner) and its
// width and height, in $SORVEL_TEST_EVENTS; nothing when that is not set.
void recordWidgetPlace(const RWCString& soPrefix, const char* szName, Widget w);

// A compound string made from text with line breaks.
XmString xmsMakeMultiLine(const RWCString& soText);


#endif
