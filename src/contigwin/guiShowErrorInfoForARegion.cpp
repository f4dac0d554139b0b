// The small information dialogs of an aligned reads window: the error
// information of a region, and one whole-read item.
#include "guiShowErrorInfoForARegion.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include "contigWinInformation.h"
#include "guiApp.h"
#include "guiDialogSupport.h"
#include "guiUtilities.h"
#include "wholeReadItem.h"

namespace {

guiShowErrorInfoForARegion* pDialog(XtPointer p) { return static_cast<guiShowErrorInfoForARegion*>(p); }

// Runs for Dismiss and for the window manager's close alike. Deleting the dialog ends it, so
// nothing of the dialog may be touched after this line.
void cbUserPushedDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pDialog(p); });
}
// Bound to both the Calculate button and Enter in the right position field, so the user can
// calculate without leaving the keyboard.
void cbUserPushedCalculate(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->calculate(); });
}

// A right-aligned label up to 60 % of the form's width, 10 pixels below
// the row above, and its field from 65 %.
Widget widRow(Widget form, Widget widAbove, const char* szLabel, const char* szField, bool bEditable, int nTopOffset) {
  // The field is made first because the label attaches to it: XmATTACH_OPPOSITE_WIDGET lines the
  // label's top up with the field's top. Non-editable fields also hide the cursor and leave
  // keyboard traversal, so Tab moves only between the two position fields.
  Widget widField = XtVaCreateManagedWidget(
      szField, xmTextFieldWidgetClass, form, XmNcolumns, 10, XmNeditable, bEditable ? True : False,
      XmNcursorPositionVisible, bEditable ? True : False, XmNtraversalOn, bEditable ? True : False,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 65, nullptr);
  // The first row sits on the form's top edge. Later rows hang nTopOffset pixels below widAbove,
  // which need not be a row field: the first result row hangs below the Calculate button.
  if (widAbove)
    XtVaSetValues(widField, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove, XmNtopOffset, nTopOffset,
                  nullptr);
  else
    XtVaSetValues(widField, XmNtopAttachment, XmATTACH_FORM, nullptr);
  XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, form, XmNalignment, XmALIGNMENT_END, XmNleftAttachment,
                          XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60,
                          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widField, nullptr);
  return widField;
}


}  // namespace

guiShowErrorInfoForARegion::~guiShowErrorInfoForARegion() { destroyDialogShell(this); }

void guiShowErrorInfoForARegion::display() {
  // XmDO_NOTHING keeps the window manager's close from destroying the shell on its own. The close
  // is routed to the same handler as Dismiss, so the dialog object and its window end together.
  widPopupShell_ = XtVaCreatePopupShell("show error info for a region", topLevelShellWidgetClass, widParent_,
                                        XmNtitle, "Show Error Info For A Region", XmNtransient, True,
                                        XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedDismiss, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  widLeftPosition_ = widRow(form, nullptr, "Left Consensus Position of Region:", "left", true, 10);
  widRightPosition_ = widRow(form, widLeftPosition_, "Right Consensus Position of Region:", "right", true, 10);
  // Pressing Enter in the right position field calculates at once.
  XtAddCallback(widRightPosition_, XmNactivateCallback, cbUserPushedCalculate, this);
  Widget widCalculate = XtVaCreateManagedWidget(
      "Calculate", xmPushButtonWidgetClass, form, XmNtraversalOn, False, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widRightPosition_, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 45,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 55, nullptr);
  XtAddCallback(widCalculate, XmNactivateCallback, cbUserPushedCalculate, this);
  widTotalErrors_ = widRow(form, widCalculate, "Total Errors (ignoring edited bases):", "total errors", false, 10);
  widErrorRate_ = widRow(form, widTotalErrors_, "Error Rate (per 10kb):", "error rate", false, 10);
  widSingleSubcloneBases_ =
      widRow(form, widErrorRate_, "Single Subclone Bases:", "single subclone bases", false, 10);
  widDismissButton_ = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 45, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 55, nullptr);
  // Attaching the last row's bottom to Dismiss closes the vertical chain of attachments. The
  // form's height then follows from the rows, the 20-pixel gap and the button's 10-pixel bottom
  // offset.
  XtVaSetValues(widSingleSubcloneBases_, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDismissButton_,
                XmNbottomOffset, 20, nullptr);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbUserPushedDismiss, this);
  XtPopup(widPopupShell_, XtGrabNone);
}

void guiShowErrorInfoForARegion::calculate() {
  errorInfoForRegion info;
  RWCString soMessage;
  bool bOK = false;
  {
    // The wait indicator lives only in this block, so it is gone before any error message pops up.
    PleaseWait wait(widPopupShell_);
    // The fields go over as typed; parsing and checking the two positions is left to
    // bGetErrorInfoForRegion, which explains a failure in soMessage.
    bOK = bGetErrorInfoForRegion(pContig_, soTextOfField(widLeftPosition_), soTextOfField(widRightPosition_), info, soMessage);
  }
  // On failure the three result fields keep whatever an earlier calculation put there.
  if (!bOK) {
    GuiApp::popupErrorMessage("%s", soMessage.data());
    return;
  }
  XmTextFieldSetString(widTotalErrors_, const_cast<char*>(info.soTotalErrors.data()));
  XmTextFieldSetString(widErrorRate_, const_cast<char*>(info.soErrorRate.data()));
  XmTextFieldSetString(widSingleSubcloneBases_, const_cast<char*>(info.soSingleSubcloneBases.data()));
}

// ---- one whole-read item ----

namespace {

// Same ownership as the region dialog: Dismiss and the window manager's close both delete the item
// window.
void cbWholeReadItemDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete static_cast<guiPopupWholeReadItem*>(p); });
}

}  // namespace

guiPopupWholeReadItem::guiPopupWholeReadItem(Widget widParent, const wholeReadItem* pItem) {
  // The window is titled with the item's type, which the first row also shows.
  widPopupShell_ = XtVaCreatePopupShell("wholeReadItem", topLevelShellWidgetClass, widParent, XmNtitle,
                                        pItem->soType_.data(), XmNtransient, True, XmNdeleteResponse, XmDO_NOTHING,
                                        nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbWholeReadItemDismiss, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  Widget widAbove = nullptr;
  // The rows refer to the item's strings rather than holding copies, so the item must stay alive
  // while the fields are filled.
  const struct {
    const char* szLabel;
    const char* szField;
    const RWCString& soValue;
  } aRows[] = {{"Type:", "Typedata", pItem->soType_},
               {"Source:", "sourcedata", pItem->soSource_},
               {"Date:Time", "datetimedata", pItem->soDate_}};
  // As in widRow, each field hangs below the previous one and its label lines up with the field's
  // top, but here there is no offset and the field stretches to the form's right edge.
  for (const auto& row : aRows) {
    Widget widField = XtVaCreateManagedWidget(
        row.szField, xmTextFieldWidgetClass, form, XmNeditable, False, XmNcursorPositionVisible, False,
        XmNtraversalOn, False, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 65, XmNrightAttachment,
        XmATTACH_FORM, nullptr);
    if (widAbove)
      XtVaSetValues(widField, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove, nullptr);
    else
      XtVaSetValues(widField, XmNtopAttachment, XmATTACH_FORM, nullptr);
    XmTextFieldSetString(widField, const_cast<char*>(row.soValue.data()));
    XtVaCreateManagedWidget(row.szLabel, xmLabelWidgetClass, form, XmNalignment, XmALIGNMENT_END, XmNleftAttachment,
                            XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60,
                            XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widField, nullptr);
    widAbove = widField;
  }
  // widAbove is now the Date:Time field, because the loop runs over exactly three rows.
  Widget widDataLabel = XtVaCreateManagedWidget("Data:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
                                                XmNtopWidget, widAbove, XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget widDismiss = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 40, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 60, nullptr);
  XtAddCallback(widDismiss, XmNactivateCallback, cbWholeReadItemDismiss, this);
  // Ten of the twelve slots are used below.
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNrows, 3); ++n;
  XtSetArg(args[n], XmNcolumns, 70); ++n;
  XtSetArg(args[n], XmNeditable, False); ++n;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widDataLabel); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widDismiss); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  // XmCreateScrolledText returns the text unmanaged, hence the explicit XtManageChild. The
  // read-only, multi-line text shows 3 rows of 70 columns and scrolls for longer data.
  Widget widData = XmCreateScrolledText(form, const_cast<char*>("data"), args, n);
  XtManageChild(widData);
  XmTextSetString(widData, const_cast<char*>(pItem->soData_.data()));
  XtPopup(widPopupShell_, XtGrabNone);
}

guiPopupWholeReadItem::~guiPopupWholeReadItem() { destroyDialogShell(this); }
