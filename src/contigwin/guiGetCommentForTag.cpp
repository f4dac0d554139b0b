/*
 * Asks for a comment in a popup whose multi-line text starts out holding the caller's string, and
 * blocks the caller until the user ends it. The OK button, the Cancel button and a window-manager
 * close each record the ending widget in widPushed_ and clear bWaitingForUser_, which guiWaitWhile
 * watches while the nested event loop runs. After the loop the text is read back, trailing white
 * space is trimmed and the shell is destroyed, so each call builds its widgets anew.
 */
#include "guiGetCommentForTag.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <cctype>

#include "guiApp.h"
#include "guiUtilities.h"
#include "vek_exception.h"

namespace {

void guiGetCommentForTagButtonCb(Widget w, XtPointer p, XtPointer) {
  auto* pBox = static_cast<guiGetCommentForTag*>(p);
  pBox->widPushed_ = w;
  pBox->bWaitingForUser_ = false;
}

// Stores widCancelButton_ itself rather than w because this callback also serves the
// window-manager close, where w is not the Cancel button; a closed window then reads as Cancel
// below.
void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  auto* pBox = static_cast<guiGetCommentForTag*>(p);
  pBox->widPushed_ = pBox->widCancelButton_;
  pBox->bWaitingForUser_ = false;
}

}  // namespace

void guiGetCommentForTag::popupBoxAndWaitForUserToEnterCommentForTag(RWCString& soComment, bool& bCancelled,
                                                                     Widget widParent) {
  widPopupShell_ = XtVaCreatePopupShell("Tag", topLevelShellWidgetClass, widParent, XmNtitle, "Enter Comment",
                                        XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, XmNmwmDecorations, 113,
                                        nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  Widget widMain =
      XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, XmNancestorSensitive, True, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);
  Widget widLabel = XtVaCreateManagedWidget("Enter Comment:", xmLabelWidgetClass, widForm, XmNtopAttachment,
                                            XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // Positions are fractions of the form's width on Motif's default base of 100, so OK spans 35 to
  // 45 and Cancel 55 to 65.
  auto bottomButton = [&](const char* szName, int nLeft, int nRight) {
    return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
                                   XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                                   XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
  };
  widOKButton_ = bottomButton("OK", 35, 45);
  widCancelButton_ = bottomButton("Cancel", 55, 65);
  XtAddCallback(widOKButton_, XmNactivateCallback, guiGetCommentForTagButtonCb, this);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbUserPushedCancel, this);
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
  XtSetArg(args[n], XmNrows, 3), ++n;
  XtSetArg(args[n], XmNeditable, True), ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, True), ++n;
  XtSetArg(args[n], XmNtraversalOn, True), ++n;
  XtSetArg(args[n], XmNvalue, soComment.data()), ++n;
  Widget widText = XmCreateScrolledText(widForm, const_cast<char*>("comment"), args, n);
  XtVaSetValues(XtParent(widText), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, widOKButton_, XmNbottomOffset, 10, XmNleftAttachment,
                XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtManageChild(widText);

  // XtGrabNone leaves the program's other windows usable while the nested loop waits.
  XtPopup(widPopupShell_, XtGrabNone);
  XmProcessTraversal(widText, XmTRAVERSE_CURRENT);
  bWaitingForUser_ = true;
  guiWaitWhile(bWaitingForUser_);

  // Any other value of widPushed_ means the loop ended without either button callback, and that
  // counts as a failed assertion.
  if (widPushed_ == widCancelButton_)
    bCancelled = true;
  else if (widPushed_ == widOKButton_)
    bCancelled = false;
  else
    throwFailedAssertion("guiGetCommentForTag", __LINE__, "false");
  char* sz = XmTextGetString(widText);
  soComment = sz ? sz : "";
  XtFree(sz);
  // Trims from the end: "abc \n" has length 5, loses '\n' and ' ', and leaves "abc"; the unsigned
  // char cast keeps isspace defined for bytes above 127.
  int nLength = soComment.length();
  while (nLength > 0 && isspace(static_cast<unsigned char>(soComment[static_cast<size_t>(nLength - 1)]))) --nLength;
  soComment = RWCString(soComment.data(), static_cast<size_t>(nLength));
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
  widPopupShell_ = nullptr;
}

void popupBoxAndWaitForUserToEnterComment(RWCString& soComment, bool& bCancelled, Widget widParent) {
  guiGetCommentForTag box;
  box.popupBoxAndWaitForUserToEnterCommentForTag(soComment, bCancelled, widParent);
}
