/*
 * Builds the Motif window of a digest problem navigator and turns its buttons and list into the
 * action codes that the base class handles. The constructor makes a top-level shell under the
 * digest window's shell, a one-row heading that follows the list sideways, five buttons along the
 * bottom, and a browse-select list filled from aGetLines(). It then pops the window up and records
 * a test event with the problem count. Go, Prev, Next, Save and a double-click on the list all
 * reach one dispatcher, which tells them apart by widget; Dismiss and the window manager's close
 * delete the object, and its destructor destroys the shell.
 */
#include "guiDigestProblemNavigator.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "guiApp.h"
#include "guiDisplayDigest.h"
#include "guiListHeading.h"
#include "guiUtilities.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// The client data registered with every callback below is the navigator itself.
guiDigestProblemNavigator* pNavigator(XtPointer p) { return static_cast<guiDigestProblemNavigator*>(p); }

void cbGuiDigestProblemNavigator(Widget w, XtPointer p, XtPointer) {
  // The widget goes into the lambda because userPushedButtonOrClicked needs it to pick the action.
  guiRunInCallbackWrapper([w, p] { pNavigator(p)->userPushedButtonOrClicked(w); });
}
void cbDismiss(Widget, XtPointer p, XtPointer) {
  // Deleting the navigator pops down and destroys its shell in the destructor.
  guiRunInCallbackWrapper([p] { delete pNavigator(p); });
}

}  // namespace

guiDigestProblemNavigator::guiDigestProblemNavigator(guiDisplayDigest* pGuiDisplayDigest)
    : digestProblemNavigator(pGuiDisplayDigest) {
  XtPointer pThis = static_cast<XtPointer>(this);
  // XmDO_NOTHING stops the window manager's close from destroying the shell on its own;
  // handleWindowManagerDelete2 sends that close to cbDismiss, so the object and its widgets go
  // together.
  widTopLevel_ = XtVaCreatePopupShell("guiDigestProblemNavigator", topLevelShellWidgetClass,
                                      pGuiDisplayDigest->widTopLevel_, XmNtitle, "Restriction Digest Problems",
                                      XmNallowShellResize, True, XmNtransient, False, XmNdeleteResponse,
                                      XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbDismiss, pThis);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widTopLevel_, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);
  // the heading moves sideways with the list below it
  Widget widHeadingClip = widMakeListHeadingClip(widForm);
  XtVaSetValues(widHeadingClip, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  widHeading_ = XtVaCreateManagedWidget(
      "heading_lines", xmTextWidgetClass, widHeadingClip, XmNrows, 1, XmNcolumns, 30, XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNvalue, "size    type", nullptr);
  const char* aszButtons[] = {"Go", "Prev", "Next", "Save", "Dismiss"};
  Widget aButtons[5];
  for (int i = 0; i < 5; ++i) {
    // Button i spans form positions (int)(i*18.8)+1+i to (int)((i+1)*18.8)+1+i; for example i=0
    // gives 1 to 19, i=1 gives 20 to 39 and i=4 gives 80 to 99, so the five share the width with
    // small gaps.
    aButtons[i] = XtVaCreateManagedWidget(
        aszButtons[i], xmPushButtonWidgetClass, widForm, XmNtraversalOn, False, XmNbottomAttachment, XmATTACH_FORM,
        XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, (int)(i * 18.8) + 1 + i,
        XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, (int)((i + 1) * 18.8) + 1 + i, nullptr);
    // Only Dismiss, at index 4, deletes the navigator; the other four share the dispatcher.
    XtAddCallback(aButtons[i], XmNactivateCallback, i == 4 ? cbDismiss : cbGuiDigestProblemNavigator, pThis);
  }
  // The order of aszButtons decides which widget each field holds, and the dispatcher compares
  // against these fields.
  widGoButton_ = aButtons[0];
  widPrevButton_ = aButtons[1];
  widNextButton_ = aButtons[2];
  widSaveButton_ = aButtons[3];
  widDismissButton_ = aButtons[4];

  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); ++n;
  XtSetArg(args[n], XmNvisibleItemCount, 20); ++n;
  XtSetArg(args[n], XmNtraversalOn, False); ++n;
  // Browse select keeps at most one line selected at a time.
  widList_ = XmCreateScrolledList(widForm, const_cast<char*>("list"), args, n);
  // The form lays out the scrolled window that holds the list, placed between the heading and the
  // Go button.
  XtVaSetValues(XtParent(widList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widHeadingClip, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, widGoButton_, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  std::vector<XmString> aItems;
  for (const RWCString& so : aGetLines()) aItems.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  // Position 0 appends the items; nothing is added when there are no lines.
  if (!aItems.empty()) XmListAddItems(widList_, aItems.data(), (int)aItems.size(), 0);
  for (XmString x : aItems) XmStringFree(x);
  // A double-click or Return on a line reaches the dispatcher with the list as the widget, which
  // gives DEFAULT_ACTION.
  XtAddCallback(widList_, XmNdefaultActionCallback, cbGuiDigestProblemNavigator, pThis);
  XtManageChild(widList_);
  headingFollowsList(widHeading_, widList_);
  XtPopup(widTopLevel_, XtGrabNone);
  recordTestEvent("digest problems " + RWCString((long)aProblemFragments_.length()));
}

guiDigestProblemNavigator::~guiDigestProblemNavigator() {
  if (widTopLevel_) {
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
}

void guiDigestProblemNavigator::userPushedButtonOrClicked(Widget wid) {
  // -1 stays when the widget is none of the five and is passed on unchanged.
  int nAction = -1;
  if (wid == widGoButton_)
    nAction = GO;
  else if (wid == widPrevButton_)
    nAction = PREV;
  else if (wid == widNextButton_)
    nAction = NEXT;
  else if (wid == widSaveButton_)
    nAction = SAVE;
  else if (wid == widList_)
    nAction = DEFAULT_ACTION;
  digestProblemNavigator::userPushedButtonOrClicked(nAction);
}

std::vector<int> guiDigestProblemNavigator::aGetSelectedPositions() { return aSelectedListPositions(widList_); }

void guiDigestProblemNavigator::getTopAndVisibleCount(int& nTop, int& nVisible) {
  // The top item position is 1-based, like the selected positions.
  XtVaGetValues(widList_, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible, nullptr);
}

// The given position becomes the first visible line.
void guiDigestProblemNavigator::setTopItem(int nPosition) { XmListSetPos(widList_, nPosition); }

// The given position becomes the last visible line.
void guiDigestProblemNavigator::setBottomItem(int nPosition) { XmListSetBottomPos(widList_, nPosition); }

// True asks Motif to run the list's selection callbacks.
void guiDigestProblemNavigator::selectPosition(int nPosition) { XmListSelectPos(widList_, nPosition, True); }
