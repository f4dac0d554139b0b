/*
 * Asks the user, in a top-level window of its own, how to quit with unsaved edits, and turns the
 * button pressed into an etypeQuit. A warning label heads a column of four buttons. Each button's
 * callback stores its widget in widPushed_ and clears bWaitingForAnswer_, which ends guiWaitWhile.
 * The pressed widget's index in awidButtons_ is the answer, so aszQuitButtons, awidButtons_ and
 * etypeQuit must keep one order.
 */
#include "guiQuit.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include "guiApp.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"

namespace {

const char* const aszQuitButtons[4] = {"Save Before Quitting",
                                       "Quit Without Saving and Discard .wrk File",
                                       "Quit Without Saving But Save .wrk File", "Cancel"};

void cbGuiQuit(Widget w, XtPointer p, XtPointer) {
  guiQuit* pQuit = static_cast<guiQuit*>(p);
  pQuit->widPushed_ = w;
  pQuit->bWaitingForAnswer_ = false;
}

}  // namespace

void guiQuit::popupAndGetAnswer(etypeQuit& eAnswer) {
  widShell_ = XtVaCreatePopupShell("sorvel", topLevelShellWidgetClass,
                                   GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Quit",
                                   XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete(widShell_);
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widShell_,
                                           XmNancestorSensitive, True, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness,
                                           0, XmNborderWidth, 0, nullptr);
  Widget widAbove = XtVaCreateManagedWidget(
      "Warning--there are unsaved edits", xmLabelWidgetClass, widForm, XmNtopAttachment,
      XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 40,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 40, XmNtraversalOn, False, nullptr);
  for (int n = 0; n < 4; ++n) {
    // Each button attaches below the widget above it, starting with the label, so the buttons form
    // one column. Its name is the text Motif shows on it.
    awidButtons_[n] = XtVaCreateManagedWidget(
        aszQuitButtons[n], xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET,
        XmNtopWidget, widAbove, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
        40, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 40, XmNtraversalOn, False, nullptr);
    XtAddCallback(awidButtons_[n], XmNactivateCallback, cbGuiQuit, this);
    widAbove = awidButtons_[n];
  }
  // over the window the user quit from, as its transient
  makeTransientFor(widShell_, widShellToShowMessageOver(nullptr));
  XtPopup(widShell_, XtGrabNone);

  bWaitingForAnswer_ = true;
  guiWaitWhile(bWaitingForAnswer_);
  for (int n = 0; n < 4; ++n) {
    if (widPushed_ == awidButtons_[n]) {
      eAnswer = static_cast<etypeQuit>(n);
      return;
    }
  }
  VEK_ASSERT(false);
}
