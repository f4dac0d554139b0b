/*
 * Builds a non-modal top-level window that shows the description of the edit the global SorVel
 * would undo next, with an Undo and a Dismiss button. The constructor lays the widgets out top to
 * bottom in a form, hooks both buttons to this object and pops the window up. Undo first checks
 * that the edit shown is still the last one before undoing it, then shows the next one. Dismiss
 * deletes the object, and its destructor pops down and destroys the shell with all its children.
 */
#include "guiUndoEdit.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "editAction.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "sorvel.h"

namespace {

void cbUndoNextEdit(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { static_cast<guiUndoEdit*>(p)->userPushedUndo(); });
}

void cbDismissUndo(Widget, XtPointer p, XtPointer) {
  // The object is gone after this, and its destructor has destroyed the buttons too, so nothing
  // may use this pointer or its widgets afterwards.
  guiRunInCallbackWrapper([p] { delete static_cast<guiUndoEdit*>(p); });
}

}  // namespace

guiUndoEdit::guiUndoEdit() {
  // With XmDO_NOTHING the window manager's close does not destroy the shell on its own.
  widShell_ = XtVaCreatePopupShell("Undo Edits", topLevelShellWidgetClass,
                                   GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Undo Edits",
                                   XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete(widShell_);
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widShell_,
                                           XmNancestorSensitive, True, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness,
                                           0, XmNborderWidth, 0, nullptr);
  Widget widLabel = XtVaCreateManagedWidget(
      "Next edit to undo:  ", xmLabelWidgetClass, widForm, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, nullptr);
  widNextEditText_ = XtVaCreateManagedWidget(
      "text of next edit to undo", xmTextFieldWidgetClass, widForm, XmNcursorPositionVisible,
      False, XmNeditable, False, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel,
      XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment,
      XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  // This must come after widNextEditText_ is made, because it writes the description into that
  // field.
  displayNextEditToUndo();
  widUndoButton_ = XtVaCreateManagedWidget(
      "Undo", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widNextEditText_, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
      45, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 55, nullptr);
  Widget widWarning = XtVaCreateManagedWidget(
      "warning", xmLabelWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widUndoButton_, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, nullptr);
  setLabelString(widWarning,
                 "Note:  you will not be able to undo edits that were done prior to saving the "
                 "assembly.");
  widDismissButton_ = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widWarning, XmNtopOffset, 20, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 20,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 45, XmNrightAttachment,
      XmATTACH_POSITION, XmNrightPosition, 55, XmNtraversalOn, False, nullptr);
  XtAddCallback(widUndoButton_, XmNactivateCallback, cbUndoNextEdit, this);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbDismissUndo, this);
  XtPopup(widShell_, XtGrabNone);
  // Keyboard focus starts on Undo; Dismiss has traversal turned off, so tabbing never reaches it.
  XmProcessTraversal(widUndoButton_, XmTRAVERSE_CURRENT);
}

guiUndoEdit::~guiUndoEdit() {
  XtPopdown(widShell_);
  XtDestroyWidget(widShell_);
}

void guiUndoEdit::displayNextEditToUndo() {
  // The pointer is kept so that userPushedUndo can later tell whether the last edit has changed
  // since it was shown.
  pEditActionShown_ = SorVel::pGlobalSorVel_->pGetLastEditAction();
  const RWCString soText =
      pEditActionShown_ ? pEditActionShown_->soGetDescriptionOfEdit() : RWCString("(no edits so far)");
  // XmTextFieldSetString takes a non-const char pointer, hence the cast.
  XmTextFieldSetString(widNextEditText_, const_cast<char*>(soText.data()));
}

void guiUndoEdit::userPushedUndo() {
  if (!pEditActionShown_) {
    GuiApp::popupErrorMessage("There is no edit to undo.");
    return;
  }
  // This compares pointers only: any change in the last edit action since it was shown refuses the
  // undo, so the box never undoes an edit the user has not seen.
  if (SorVel::pGlobalSorVel_->pGetLastEditAction() != pEditActionShown_) {
    GuiApp::popupErrorMessage(
        "You must have made an edit or saved the assembly since you popped this box up. \nYou "
        "must dismiss this box and bring it up again.");
    return;
  }
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  // Refreshing here keeps pEditActionShown_ equal to the new last edit, so the next press passes
  // the check above.
  displayNextEditToUndo();
}
