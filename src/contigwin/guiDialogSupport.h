#ifndef GUIDIALOGSUPPORT_H
#define GUIDIALOGSUPPORT_H

// What the small dialogs of an aligned reads window share. They keep plain
// pointers to their window. Their shells are children of the window's
// shell, so they are destroyed with it; these helpers delete the dialog
// object at that moment, so that no dialog outlives its window, and take
// the shell down when the dialog ends by itself.

#include <X11/Intrinsic.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <set>

#include "rwcstring.h"

// The dialogs alive now: a dialog that waits in a nested event loop (a file
// selector, a question) checks afterwards that it still exists.
inline std::set<const void*>& setOfLiveDialogs() {
  static std::set<const void*> set;
  return set;
}
inline bool bDialogIsAlive(const void* p) { return setOfLiveDialogs().count(p) > 0; }

template <class Dialog>
void cbDialogShellDestroyed(Widget, XtPointer pClientData, XtPointer) {
  Dialog* p = static_cast<Dialog*>(pClientData);
  p->widPopupShell_ = nullptr;
  delete p;
}

template <class Dialog>
void deleteDialogWithItsShell(Dialog* p) {
  setOfLiveDialogs().insert(p);
  XtAddCallback(p->widPopupShell_, XmNdestroyCallback, cbDialogShellDestroyed<Dialog>, p);
}

// For the dialog's destructor: pops the shell down and destroys it.
template <class Dialog>
void destroyDialogShell(Dialog* p) {
  setOfLiveDialogs().erase(p);
  if (!p->widPopupShell_) return;
  XtRemoveCallback(p->widPopupShell_, XmNdestroyCallback, cbDialogShellDestroyed<Dialog>, p);
  XtPopdown(p->widPopupShell_);
  XtDestroyWidget(p->widPopupShell_);
  p->widPopupShell_ = nullptr;
}

// A push button on the bottom edge of a dialog's form, from nLeft to nRight
// per cent of its width, calling pfnActivate with pClientData.
inline Widget widBottomButton(const char* szLabel, Widget form, int nLeft, int nRight, XtCallbackProc pfnActivate,
                              XtPointer pClientData) {
  Widget w = XtVaCreateManagedWidget(szLabel, xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM,
                                     XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                                     XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
  XtAddCallback(w, XmNactivateCallback, pfnActivate, pClientData);
  return w;
}

// The text of a one-line field.
inline RWCString soTextOfField(Widget w) {
  char* sz = XmTextFieldGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

#endif
