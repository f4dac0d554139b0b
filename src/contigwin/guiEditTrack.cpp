// The Change Track Height dialog.
#include "guiEditTrack.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <algorithm>

#include "contigWin.h"
#include "customTrack.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiDialogSupport.h"
#include "guiUtilities.h"

namespace {

// Every callback of this dialog gets the dialog as client data.
guiEditTrack* pDialog(XtPointer p) { return static_cast<guiEditTrack*>(p); }

void cbUserPushedApply(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedApply(); });
}
void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedCancel(); });
}
void cbTrackHeightScaleValueChanged(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->trackHeightScaleValueChanged(); });
}

// A text field only for showing a value: it cannot be edited, shows no cursor and takes no focus.
Widget widReadOnlyField(const char* szName, Widget form) {
  return XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, form, XmNeditable, False, XmNcursorPositionVisible,
                                 False, XmNtraversalOn, False, nullptr);
}

}  // namespace

// destroyDialogShell removes the shell's destroy callback before destroying the shell, so
// cbDialogShellDestroyed does not delete this object a second time.
guiEditTrack::~guiEditTrack() { destroyDialogShell(this); }

void guiEditTrack::createWindow() {
  // XmDO_NOTHING leaves the window manager's close to handleWindowManagerDelete2, which cancels
  // and so deletes the dialog.
  widPopupShell_ = XtVaCreatePopupShell("Change Track Height", topLevelShellWidgetClass,
                                        pGuiContigWin_->widTopLevel_, XmNtitle, "Change Track Height",
                                        XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  // Registered at once, so if the window's shell is destroyed, this dialog object is deleted with
  // its own shell.
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  // Apply covers 10 to 30 per cent of the width and Dismiss covers 70 to 90 per cent, both on the
  // bottom edge.
  widApplyButton_ = widBottomButton("Apply", form, 10, 30, cbUserPushedApply, this);
  widDismissButton_ = widBottomButton("Dismiss", form, 70, 90, cbUserPushedCancel, this);

  Widget widTrackLabel =
      XtVaCreateManagedWidget("Track:", xmLabelWidgetClass, form, XmNleftAttachment, XmATTACH_FORM, nullptr);
  widNameText_ = widReadOnlyField("name", form);
  XtVaSetValues(widNameText_, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, nullptr);
  attachLabelToTextField(widTrackLabel, widNameText_, 10, 10);
  XmTextFieldSetString(widNameText_, const_cast<char*>(pCustomTrack_->soTrackName_.data()));
  Widget widFileLabel = XtVaCreateManagedWidget("File name:", xmLabelWidgetClass, form, XmNtopAttachment,
                                                XmATTACH_WIDGET, XmNtopWidget, widNameText_, XmNtopOffset, 10,
                                                XmNleftAttachment, XmATTACH_FORM, nullptr);
  widFilenameText_ = widReadOnlyField("filename", form);
  XtVaSetValues(widFilenameText_, XmNcolumns, 60, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widFileLabel,
                XmNleftAttachment, XmATTACH_FORM, nullptr);
  XmTextFieldSetString(widFilenameText_, const_cast<char*>(pCustomTrack_->filTrackFile_.data()));
  // Activating the file name field also applies.
  XtAddCallback(widFilenameText_, XmNactivateCallback, cbUserPushedApply, this);
  Widget widScaleLabel = XtVaCreateManagedWidget(
      "Move vertical slider to change track height:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widFilenameText_, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // The scale runs from 1 to 300. The track's height is clamped into that range, so 500 starts at
  // 300 and 0 starts at 1.
  widHeightScale_ = XtVaCreateManagedWidget(
      "trackHeightScale", xmScaleWidgetClass, form, XmNminimum, 1, XmNmaximum, 300, XmNvalue,
      std::max(1, std::min(300, pCustomTrack_->nTrackHeight_)), XmNshowValue, False, XmNtraversalOn, False,
      XmNorientation, XmVERTICAL, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widScaleLabel,
      XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widHeightScale_, XmNvalueChangedCallback, cbTrackHeightScaleValueChanged, this);
  // The drag callback keeps the height text in step while the slider moves, not only when it is
  // let go.
  XtAddCallback(widHeightScale_, XmNdragCallback, cbTrackHeightScaleValueChanged, this);
  // Attaching the bottom to Dismiss closes the vertical chain of the form, from the name at the
  // top down to the buttons.
  widHeightText_ = XtVaCreateManagedWidget(
      "height", xmTextFieldWidgetClass, form, XmNcolumns, 10, XmNeditable, False, XmNcursorPositionVisible, False,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widHeightScale_, XmNleftAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDismissButton_, nullptr);
  // Fills the height text before the dialog first shows.
  trackHeightScaleValueChanged();
  XtPopup(widPopupShell_, XtGrabNone);
}

void guiEditTrack::trackHeightScaleValueChanged() {
  int nValue = 0;
  XmScaleGetValue(widHeightScale_, &nValue);
  // Shows the scale's value, which the scale itself hides because XmNshowValue is False.
  XmTextFieldSetString(widHeightText_, const_cast<char*>(RWCString(static_cast<long>(nValue)).data()));
}

void guiEditTrack::userPushedApply() {
  ContigWin* pContigWin = pGuiContigWin_->pContigWin_;
  // The track may have been removed while the dialog was open.
  if (pContigWin->aCustomTracks_.indexByPointers(pCustomTrack_) < 0) {
    GuiApp::popupErrorMessage("%s", "The track of this dialog is no longer shown");
    // Deleting takes the shell down. The method returns at once because this object no longer
    // exists.
    delete this;
    return;
  }
  int nValue = 0;
  XmScaleGetValue(widHeightScale_, &nValue);
  // The value is always in the scale's range of 1 to 300. The dialog stays open after Apply.
  pCustomTrack_->nTrackHeight_ = nValue;
  // A new height moves the tracks below this one, so positions are recalculated before the redraw.
  pContigWin->recalculateCustomTrackPositions();
  pContigWin->drawBasesAndConsensus(true);
}

// The destructor pops down and destroys the shell.
void guiEditTrack::userPushedCancel() { delete this; }
