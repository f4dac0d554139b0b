// The information window of one tag, with the rows of its type (oligo
// details, user-defined fields, the search of a matchElsewhere tag), and
// its commands: save the changed positions and comment, add or remove the
// ID, delete the tag, dismiss.
#include "guiPopupTagInfo.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigWinEditing.h"
#include "editDirectChanges.h"
#include "editJournal.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "sorvel.h"
#include "tag.h"
#include "tagType.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"

namespace {

// Turns client data back into the window. The two search buttons are the exception: their client
// data is the tag.
guiPopupTagInfo* pWindow(XtPointer p) { return static_cast<guiPopupTagInfo*>(p); }

// The windows that are open, so that a question's nested loop can tell
// whether its window is still there afterwards.
std::set<const guiPopupTagInfo*>& aOpenWindows() {
  // Built on first use. The constructor inserts each window and the destructor erases it, so a
  // window is in the set exactly while it exists.
  static std::set<const guiPopupTagInfo*> a;
  return a;
}

// Reads either a text field or a multi-line text. A null result becomes an empty string, and the
// toolkit's buffer is freed once it has been copied.
RWCString soTextOf(Widget w) {
  char* sz = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

void cbGuiPopupTagInfoAddID(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->addTagID(); });
}

void cbGuiPopupTagInfoRemoveID(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->removeTagID(); });
}

// Throws a failed assertion, before anything is deleted, unless the caller is this window's own
// Delete button.
void cbGuiPopupTagInfoDeleteButton(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    if (w != pWindow(p)->widDeleteButton_)
      throwFailedAssertion("guiPopupTagInfo", __LINE__, "wid == pGuiPopupTagInfo->widDeleteButton_");
    pWindow(p)->deleteTag();
  });
}

void cbGuiPopupTagInfoOKButton(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    if (w != pWindow(p)->widOKButton_)
      throwFailedAssertion("guiPopupTagInfo", __LINE__, "wid == pGuiPopupTagInfo->widOKButton_");
    pWindow(p)->userPushedOK();
  });
}

// Dismiss deletes the window without saving anything. The destructor clears the tag's pointer back
// to it.
void cbGuiPopupTagInfoCancelButton(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    if (w != pWindow(p)->widCancelButton_)
      throwFailedAssertion("guiPopupTagInfo", __LINE__, "wid == pGuiPopupTagInfo->widCancelButton_");
    delete pWindow(p);
  });
}

// The client data is the oligo tag, registered in widOligoRows, not the window.
void cbSearchForOligoBases(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { static_cast<oligoTag*>(p)->searchForOligoBases(); });
}

// The client data is the matchElsewhere tag itself, registered in widExtraInformation.
void cbMatchElsewhereTagSearchForString(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { static_cast<tag*>(p)->matchElsewhereTagSearchForString(); });
}

// One row of a label (right-aligned, right edge at 60%) and a text field
// (from 65% to the right edge).
Widget widLabelledRow(Widget rowcol, const char* szLabel, const char* szField, const RWCString& soValue,
                      bool bEditable) {
  // Each row is its own form, so the label and field can be placed by percentage of the row's
  // width.
  Widget widRow = XtVaCreateManagedWidget("row", xmFormWidgetClass, rowcol, XmNshadowThickness, 0, nullptr);
  // Read-only fields also lose the cursor and keyboard traversal, so Tab moves only among the
  // editable fields.
  Widget widField = XtVaCreateManagedWidget(
      szField, xmTextFieldWidgetClass, widRow, XmNvalue, soValue.data(), XmNeditable, bEditable ? True : False,
      XmNcursorPositionVisible, bEditable ? True : False, XmNtraversalOn, bEditable ? True : False,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 65, XmNrightAttachment, XmATTACH_FORM,
      XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  // The label's top and bottom follow the field, so both keep one height.
  XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, widRow, XmNalignment, XmALIGNMENT_END, XmNleftAttachment,
                          XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60,
                          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widField, XmNbottomAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widField, nullptr);
  // Only the field is returned. The constructor keeps the start and end fields to read back in
  // userPushedOK.
  return widField;
}

// Formats a long in decimal, so -12 gives "-12". 32 characters hold any 64-bit long with its sign.
RWCString soDecimal(long l) {
  char sz[32];
  snprintf(sz, sizeof(sz), "%ld", l);
  return sz;
}

// The rows of an oligo tag: name, bases, orientation, melting temperature,
// templates and the search for its bases.
Widget widOligoRows(Widget widForm, Widget widAbove, oligoTag* pOligo) {
  Widget widRows = XtVaCreateManagedWidget(
      "rowcol", xmRowColumnWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomOffset, 20, XmNorientation,
      XmVERTICAL, XmNnumColumns, 1, XmNpacking, XmPACK_COLUMN, nullptr);
  // The tag's flag is relative to the way the contig was first built, and it is flipped again
  // while the contig is shown complemented. For example, a true flag on a complemented contig
  // shows "-->".
  bool bStrand = pOligo->bComplementedWithRespectToWayQuelpCreatedContig_;
  if (pOligo->pGetContig()->bComplemented_) bStrand = !bStrand;
  widLabelledRow(widRows, "Oligo name", "szName", pOligo->soOligoName_, false);
  widLabelledRow(widRows, "oligo bases", "szBases", pOligo->soOligoBases_, false);
  widLabelledRow(widRows, "orientation:", "szOrientation", bStrand ? "<--" : "-->", false);
  widLabelledRow(widRows, "melting temp", "nMeltingTemperature_", soDecimal(pOligo->nMeltingTemperature_), false);
  widLabelledRow(widRows, "templates", "templates", pOligo->soTemplates_, false);
  Widget widRow = XtVaCreateManagedWidget("row", xmFormWidgetClass, widRows, XmNshadowThickness, 0, nullptr);
  Widget widSearch = XtVaCreateManagedWidget("search for oligo bases", xmPushButtonWidgetClass, widRow,
                                             XmNtraversalOn, False, XmNleftAttachment, XmATTACH_POSITION,
                                             XmNleftPosition, 35, XmNrightAttachment, XmATTACH_POSITION,
                                             XmNrightPosition, 65, nullptr);
  XtAddCallback(widSearch, XmNactivateCallback, cbSearchForOligoBases, pOligo);
  return widRows;
}

// One row per user-defined field value, each below the previous one.
Widget widUserDefinedFieldRows(Widget widForm, Widget widAbove, tag* pTag) {
  // widLast moves down as each field is added. With no fields it stays widAbove, and that is what
  // is returned.
  Widget widLast = widAbove;
  // This is dereferenced without a check; widExtraInformation calls this only when the array
  // exists.
  RWTPtrOrderedVector<userDefinedTagField>& aFields = *pTag->pArrayOfUserDefinedTagFields_;
  for (int n = 0; n < aFields.length(); ++n) {
    userDefinedTagField* pField = aFields[static_cast<size_t>(n)];
    const RWCString& soName = pField->soGetFieldName();
    // Unlike widLabelledRow, these go straight onto widForm: the field runs from 45% to the right
    // edge, and the label ends at 40%. Each pair is attached below widLast.
    auto labelAndField = [&](const RWCString& soValue, const char* szFieldName) {
      Widget widField = XtVaCreateManagedWidget(
          szFieldName, xmTextFieldWidgetClass, widForm, XmNvalue, soValue.data(), XmNtopAttachment, XmATTACH_WIDGET,
          XmNtopWidget, widLast, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 45, XmNrightAttachment,
          XmATTACH_FORM, nullptr);
      XtVaCreateManagedWidget(soName.data(), xmLabelWidgetClass, widForm, XmNleftAttachment, XmATTACH_FORM,
                              XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 40, XmNtopAttachment,
                              XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widField, XmNbottomAttachment,
                              XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widField, nullptr);
      widLast = widField;
    };
    switch (pField->eWhatType()) {
      case userDefinedTagFieldType::eInteger:
        labelAndField(soDecimal(static_cast<userDefinedIntegerTagField*>(pField)->nValue_), "value");
        break;
      case userDefinedTagFieldType::eFloating: {
        char sz[64];
        // %6g pads to six characters, so 3.5 shows as "   3.5".
        snprintf(sz, sizeof(sz), "%6g", static_cast<userDefinedFloatingTagField*>(pField)->dValue_);
        labelAndField(sz, "value");
        break;
      }
      case userDefinedTagFieldType::eString: {
        const RWCString& soValue = static_cast<userDefinedStringTagField*>(pField)->soValue_;
        // A one-line string gets a plain text field. A string with a newline gets a label with a
        // three-row scrolled multi-line text below it.
        if (!soValue.bContainsChar('\n')) {
          labelAndField(soValue, "text");
          break;
        }
        Widget widLabel = XtVaCreateManagedWidget(soName.data(), xmLabelWidgetClass, widForm, XmNleftAttachment,
                                                  XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                                  widLast, nullptr);
        Arg args[6];
        int k = 0;
        XtSetArg(args[k], XmNeditMode, XmMULTI_LINE_EDIT), ++k;
        XtSetArg(args[k], XmNrows, 3), ++k;
        XtSetArg(args[k], XmNvalue, soValue.data()), ++k;
        XtSetArg(args[k], XmNcursorPositionVisible, True), ++k;
        Widget widText = XmCreateScrolledText(widForm, const_cast<char*>("multilinetext"), args, k);
        // XmCreateScrolledText returns the text inside a scrolled window. Attachments go on that
        // parent, which is the form's child, and the parent also becomes widLast.
        XtVaSetValues(XtParent(widText), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel,
                      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
        XtManageChild(widText);
        widLast = XtParent(widText);
        break;
      }
      case userDefinedTagFieldType::ePointer: {
        const userDefinedPointerTagField* pPointer = static_cast<userDefinedPointerTagField*>(pField);
        tag* pTarget = pPointer->pPointedToTag_;
        // A pointer that was never resolved names the ID it holds.
        const RWCString soType = pTarget ? pTarget->soType_ : "(no tag with ID " + soDecimal(pPointer->nPointedToID_) + ")";
        RWCString soLocation;
        // The location reads as contig name, unpadded start and end, then the read or the
        // consensus, such as "Contig1 100-120 on consensus". It stays empty for an unresolved
        // pointer.
        if (pTarget) {
          soLocation = pTarget->pGetContig()->soGetName() + " " + soDecimal(pTarget->nGetUnpaddedStart()) + "-" +
                       soDecimal(pTarget->nGetUnpaddedEnd());
          soLocation += pTarget->bReadTag_ ? " on read " + pTarget->pLocFrag_->soGetName() : RWCString(" on consensus");
        }
        Widget widTypeLabel = XtVaCreateManagedWidget("pointer to tag of type ", xmLabelWidgetClass, widForm,
                                                      XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment,
                                                      XmATTACH_WIDGET, XmNtopWidget, widLast, nullptr);
        // Both the label and the field attach to the form's left edge. The field is pushed right
        // by the label's width plus 10, so it sits beside the label.
        Widget widType = XtVaCreateManagedWidget(
            "type", xmTextFieldWidgetClass, widForm, XmNvalue, soType.data(), XmNtopAttachment, XmATTACH_WIDGET,
            XmNtopWidget, widLast, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
            nGetWidthOfWidget(widTypeLabel) + 10, nullptr);
        Widget widLocationLabel = XtVaCreateManagedWidget("at location ", xmLabelWidgetClass, widForm,
                                                          XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 30,
                                                          XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widType,
                                                          nullptr);
        widLast = XtVaCreateManagedWidget(
            "location", xmTextFieldWidgetClass, widForm, XmNvalue, soLocation.data(), XmNcolumns, 40,
            XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widType, XmNleftAttachment, XmATTACH_FORM,
            XmNleftOffset, nGetWidthOfWidget(widLocationLabel) + 40, nullptr);
        break;
      }
      default:
        // Any field type not handled above throws.
        throwFailedAssertion("userDefinedTagField", __LINE__, "false");
    }
  }
  return widLast;
}

// The rows of the tag's type below widAbove; the lowest widget added, or
// null when the type adds none.
Widget widExtraInformation(Widget widForm, Widget widAbove, tag* pTag) {
  // The order decides what is shown. An oligo tag shows only its oligo rows, even if it has
  // user-defined fields. User-defined fields come next, and the search button appears only for the
  // two matchElsewhere types that have neither.
  if (oligoTag* pOligo = dynamic_cast<oligoTag*>(pTag)) return widOligoRows(widForm, widAbove, pOligo);
  if (pTag->pArrayOfUserDefinedTagFields_) return widUserDefinedFieldRows(widForm, widAbove, pTag);
  if (pTag->soType_ == "matchElsewhereHighQual" || pTag->soType_ == "matchElsewhereLowQual") {
    Widget widButton = XtVaCreateManagedWidget(
        "search for string", xmPushButtonWidgetClass, widForm, XmNtraversalOn, False, XmNtopAttachment,
        XmATTACH_WIDGET, XmNtopWidget, widAbove, XmNtopOffset, 10, XmNbottomOffset, 10, XmNleftAttachment,
        XmATTACH_POSITION, XmNleftPosition, 35, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 65, nullptr);
    XtAddCallback(widButton, XmNactivateCallback, cbMatchElsewhereTagSearchForString, pTag);
    return widButton;
  }
  return nullptr;
}

}  // namespace

guiPopupTagInfo::guiPopupTagInfo(Widget widReferenceShell, int nIndex, tag* pTag) : pTag_(pTag) {
  // A tag without an ID shows "(none)"; updateTagIDOnScreen formats the ID the same way.
  const RWCString soID = pTag->nID_ == nNoTagID ? RWCString("(none)") : soDecimal(pTag->nID_);
  Dimension nHeight = 0, nWidth = 0;
  int nX = 0, nY = 0;
  XtVaGetValues(widReferenceShell, XmNheight, &nHeight, XmNwidth, &nWidth, nullptr);
  // where the window manager really put the window, not the toolkit's copy
  getPlaceOnScreen(widReferenceShell, nX, nY);
  GuiApp* pApp = GuiApp::pGetGuiApp();
  // The window goes 50 pixels right and down for each index step, starting at the reference
  // shell's bottom edge. For example, a shell at (100,200) with height 300 and index 2 gives
  // (200,600). The 30000 cap keeps each value within Position, which Xt defines as a short.
  widPopupShell_ = XtVaCreatePopupShell(
      "Tag", topLevelShellWidgetClass, pApp->widGetTopLevel(), XmNtitle, pTag->soType_.data(), XmNallowShellResize,
      True, XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, XmNx, static_cast<Position>(std::min(nX + 50 * nIndex, 30000)), XmNy,
      static_cast<Position>(std::min(nY + nHeight + 50 * nIndex, 30000)), nullptr);
  // Since XmDO_NOTHING is set, a close from the window manager goes through
  // handleWindowManagerDelete.
  handleWindowManagerDelete(widPopupShell_);
  Widget widMain =
      XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, XmNancestorSensitive, True, nullptr);
  // The form is 65 character widths wide, so its size follows the application font.
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0, XmNborderWidth,
                                           0, XmNwidth, static_cast<Dimension>(65 * pApp->nFontWidth_), nullptr);

  // The fixed rows stack at the top of the form. The type-specific rows and the comment attach
  // below them.
  Widget widRows = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, widForm, XmNtopAttachment,
                                           XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                           XmATTACH_FORM, XmNorientation, XmVERTICAL, XmNnumColumns, 1, XmNpacking,
                                           XmPACK_COLUMN, nullptr);
  widLabelledRow(widRows, "Tag Type", "tag type value", pTag->soType_, false);
  widLabelledRow(widRows, "Tag Source", "tag source value", pTag->soSource_, false);
  widStartPosition_ = widLabelledRow(widRows, "Start Unpadded Consensus Position", "start unpadded cons pos value",
                                     soDecimal(pTag->nGetUnpaddedStart()), true);
  widEndPosition_ = widLabelledRow(widRows, "End Unpadded Consensus Position", "end unpadded cons pos value",
                                   soDecimal(pTag->nGetUnpaddedEnd()), true);
  widLabelledRow(widRows, "Tag Date", "TagDateValue", pTag->soDate_, false);
  // The ID row also holds Add ID and Remove ID, left of its label.
  Widget widIDRow = XtVaCreateManagedWidget("row", xmFormWidgetClass, widRows, XmNshadowThickness, 0, nullptr);
  // The ID is read-only here; it changes only through Add ID and Remove ID.
  widID_ = XtVaCreateManagedWidget("IDValue", xmTextFieldWidgetClass, widIDRow, XmNvalue, soID.data(), XmNeditable,
                                   False, XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNleftAttachment,
                                   XmATTACH_POSITION, XmNleftPosition, 65, XmNrightAttachment, XmATTACH_FORM,
                                   XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Widget widAddID =
      XtVaCreateManagedWidget("Add ID", xmPushButtonWidgetClass, widIDRow, XmNleftAttachment, XmATTACH_FORM,
                              XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Widget widRemoveID = XtVaCreateManagedWidget("Remove ID", xmPushButtonWidgetClass, widIDRow, XmNleftAttachment,
                                               XmATTACH_WIDGET, XmNleftWidget, widAddID, XmNleftOffset, 20,
                                               XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XtVaCreateManagedWidget("ID", xmLabelWidgetClass, widIDRow, XmNalignment, XmALIGNMENT_END, XmNleftAttachment,
                          XmATTACH_WIDGET, XmNleftWidget, widRemoveID, XmNrightAttachment, XmATTACH_POSITION,
                          XmNrightPosition, 60, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widID_,
                          XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widID_, nullptr);
  XtAddCallback(widAddID, XmNactivateCallback, cbGuiPopupTagInfoAddID, this);
  XtAddCallback(widRemoveID, XmNactivateCallback, cbGuiPopupTagInfoRemoveID, this);

  // The three buttons share the bottom edge at fixed percentages. Only Save Changes takes part in
  // keyboard traversal.
  auto bottomButton = [&](const char* szName, int nLeft, int nRight, bool bFocus) {
    return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
                                   XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                                   XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, XmNtraversalOn,
                                   bFocus ? True : False, nullptr);
  };
  widDeleteButton_ = bottomButton("Delete Tag", 10, 30, false);
  widOKButton_ = bottomButton("Save Changes", 40, 60, true);
  widCancelButton_ = bottomButton("Dismiss", 70, 90, false);
  XtAddCallback(widDeleteButton_, XmNactivateCallback, cbGuiPopupTagInfoDeleteButton, this);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbGuiPopupTagInfoOKButton, this);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbGuiPopupTagInfoCancelButton, this);

  XmString xmsWarning = xmsMakeMultiLine("modifying a tag is not\nsaved in .wrk file--save assembly frequently");
  // The lower part is built upward: the buttons sit at the form's bottom, the warning goes above
  // them, misc data above that, and the comment above the rest. widLowest tracks the top of this
  // stack.
  Widget widLowest = XtVaCreateManagedWidget("warning", xmLabelWidgetClass, widForm, XmNlabelString, xmsWarning,
                                             XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDeleteButton_,
                                             XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                             nullptr);
  XmStringFree(xmsWarning);
  // Misc data appears only when it is not empty, as a read-only nine-row scrolled text.
  if (!pTag->soMiscData_.isNull()) {
    Arg args[8];
    int n = 0;
    XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
    XtSetArg(args[n], XmNrows, 9), ++n;
    XtSetArg(args[n], XmNeditable, False), ++n;
    XtSetArg(args[n], XmNcursorPositionVisible, False), ++n;
    XtSetArg(args[n], XmNtraversalOn, False), ++n;
    XtSetArg(args[n], XmNvalue, pTag->soMiscData_.data()), ++n;
    widMiscData_ = XmCreateScrolledText(widForm, const_cast<char*>("miscData"), args, n);
    XtVaSetValues(XtParent(widMiscData_), XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widLowest,
                  XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    XtManageChild(widMiscData_);
    widLowest = XtParent(widMiscData_);
  }
  // When the tag's type adds no rows, the comment label attaches directly below the fixed rows.
  Widget widLast = widExtraInformation(widForm, widRows, pTag);
  Widget widCommentLabel = XtVaCreateManagedWidget("comment:", xmLabelWidgetClass, widForm, XmNleftAttachment,
                                                   XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                                   widLast ? widLast : widRows, nullptr);
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
  XtSetArg(args[n], XmNrows, 3), ++n;
  XtSetArg(args[n], XmNeditable, True), ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, True), ++n;
  XtSetArg(args[n], XmNtraversalOn, True), ++n;
  XtSetArg(args[n], XmNvalue, pTag->soComment_.data()), ++n;
  widComment_ = XmCreateScrolledText(widForm, const_cast<char*>("comment"), args, n);
  // The comment is tied both to its label above and to widLowest below, so it takes whatever
  // height is left between them.
  XtVaSetValues(XtParent(widComment_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widCommentLabel,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widLowest, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtManageChild(widComment_);

  // Moves the shell back onto the screen before popping it up, because the offsets above can push
  // it past the screen's edge.
  keepShellOnScreen(widPopupShell_);
  XtPopup(widPopupShell_, XtGrabNone);
  XmProcessTraversal(widCancelButton_, XmTRAVERSE_CURRENT);
  // The window is registered only after all its widgets exist.
  aOpenWindows().insert(this);
}

// The window leaves the open set first, so a pending question in removeTagID sees it gone. The
// tag's pointer is cleared only if it still points here, because the close hook nulls pTag_
// beforehand.
guiPopupTagInfo::~guiPopupTagInfo() {
  aOpenWindows().erase(this);
  if (pTag_ && pTag_->pGuiPopupTagInfo_ == this) pTag_->pGuiPopupTagInfo_ = nullptr;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

// A shell that is not yet realized has no X window to raise, so nothing is done then.
void guiPopupTagInfo::raiseWindow() {
  if (XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

void guiPopupTagInfo::updateTagIDOnScreen() {
  const RWCString so = pTag_->nID_ == nNoTagID ? RWCString("(none)") : soDecimal(pTag_->nID_);
  XmTextFieldSetString(widID_, const_cast<char*>(so.data()));
}

// Refuses a tag that already has an ID. Otherwise the new ID is one above the assembly's highest,
// and the highest is raised to match. For example, a highest of 41 gives 42, and 42 becomes the
// highest.
void guiPopupTagInfo::addTagID() {
  if (pTag_->nID_ != nNoTagID) {
    GuiApp::popupErrorMessage("tag ID is already set (%ld)", pTag_->nID_);
    return;
  }
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pTag_->nID_ = pAssembly->nHighestTagID_ + 1;
  pAssembly->nHighestTagID_ = pTag_->nID_;
  markTagChangedWithoutUndo(pTag_);
  updateTagIDOnScreen();
}

void guiPopupTagInfo::removeTagID() {
  if (pTag_->nID_ == nNoTagID) {
    GuiApp::popupErrorMessage("tag id is currently not set");
    return;
  }
  const long nID = pTag_->nID_;
  RWCString soReferences;
  // Adds one entry for each pointer field that holds this ID, so a tag with two such fields is
  // listed twice. Tags without user-defined fields are skipped.
  auto lookAt = [&](tag* pOther) {
    if (!pOther->pArrayOfUserDefinedTagFields_) return;
    for (int n = 0; n < pOther->pArrayOfUserDefinedTagFields_->length(); ++n) {
      if (!(*pOther->pArrayOfUserDefinedTagFields_)[static_cast<size_t>(n)]->bIsPointerTypeWithThisID(nID)) continue;
      soReferences += "consensus tag type " + pOther->soType_ + " in " + pOther->pGetContig()->soGetName() + " from " +
                      soDecimal(pOther->nGetUnpaddedStart()) + " to " + soDecimal(pOther->nGetUnpaddedEnd()) + " ";
    }
  };
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // Searches every contig's consensus tags and every tag on each of its reads.
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) lookAt(pContig->aConsensusTags_[static_cast<size_t>(n)]);
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* pRead = pContig->apLocatedFragment_[static_cast<size_t>(r)];
      for (int n = 0; n < pRead->aTags_.length(); ++n) lookAt(pRead->aTags_[static_cast<size_t>(n)]);
    }
  }
  // When nothing refers to the ID, it is removed without asking.
  if (!soReferences.isNull()) {
    const guiPopupTagInfo* pThis = this;
    const bool bYes = bGuiGetAnswerYesNo(
        "This tag is referenced by several other tags: " + soReferences +
        "\n\nIf you remove this tag's id and leave the other tags, this database may become unusable.  Are you sure "
        "you want to remove this tag's id? (Y/N)");
    // The question waited in a nested loop, in which the tag may have gone
    // and taken this window with it.
    if (!bYes || !aOpenWindows().count(pThis)) return;
  }
  pTag_->nID_ = nNoTagID;
  updateTagIDOnScreen();
  markTagChangedWithoutUndo(pTag_);
}

// Both checks must pass before either change is made, so a failed check leaves the tag unchanged.
// bOK tells the caller whether the changes were made.
void guiPopupTagInfo::checkValues(int nUnpaddedStart, int nUnpaddedEnd, bool& bOK) {
  bOK = false;
  if (!pTag_->bCheckTag(nUnpaddedStart, nUnpaddedEnd) || !pTag_->bCheckTagExtraInformation()) return;
  pTag_->changeTag(nUnpaddedStart, nUnpaddedEnd);
  pTag_->changeTagExtraInformation();
  bOK = true;
}

// The positions are parsed first. A non-numeric start or end stops here, leaving the tag unchanged
// and the window open.
void guiPopupTagInfo::userPushedOK() {
  int nStart = 0, nEnd = 0;
  if (!bIsNumericMaybeWithWhitespace(soTextOf(widStartPosition_), nStart)) {
    GuiApp::popupErrorMessage("Start Unpadded Consensus Position must be numeric");
    return;
  }
  if (!bIsNumericMaybeWithWhitespace(soTextOf(widEndPosition_), nEnd)) {
    GuiApp::popupErrorMessage("End Unpadded Consensus Position must be numeric");
    return;
  }
  bool bOK = false;
  const RWCString soComment = soTextOf(widComment_);
  // A comment the journal could not give back exactly is not stored.
  RWCString soWhy;
  const bool bCommentStorable = bTextReadsBackExactly(soComment, "END_COMMENT", soWhy);
  if (!bCommentStorable) GuiApp::popupErrorMessage("This comment cannot be stored: %s", soWhy.data());
  // The position change and the comment change run inside one changeTagWithItsRecord call.
  changeTagWithItsRecord(pTag_, [&] {
    checkValues(nStart, nEnd, bOK);
    // The comment is stored whether or not the positions were.
    if (bCommentStorable) pTag_->changeTagComment(soComment);
  });
  // The refresh runs even when the positions were rejected, because the comment may still have
  // changed.
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
  // The window stays open when the position checks failed, so the user can correct them. delete
  // this comes last, and no member is used after it.
  if (bOK) delete this;
}

void guiPopupTagInfo::deleteTag() {
  // Edit tags are refused before anything is changed.
  if (pTag_->soType_ == "edit") {
    GuiApp::popupErrorMessage("you can't delete or modify edit tags");
    return;
  }
  // The window is deleted right after the tag, and no member is used after that.
  deleteTagByEdit(pTag_);
  delete this;
}

// Each tag has at most one window: a second request raises the window that already exists.
void popupTagInfoForOneTag(tag* pTag, int nIndex, Widget widReferenceShell) {
  if (pTag->pGuiPopupTagInfo_) {
    pTag->pGuiPopupTagInfo_->raiseWindow();
    return;
  }
  pTag->pGuiPopupTagInfo_ = new guiPopupTagInfo(widReferenceShell, nIndex, pTag);
}

void installTagInfoWindowHooks() {
  // The tag's pointer and the window's pTag_ are both cleared before the delete. That way the
  // destructor does not write back into the tag that is closing it.
  getTagHooks().pfnCloseTagInfoWindow = [](tag* pTag) {
    guiPopupTagInfo* pWindow = pTag->pGuiPopupTagInfo_;
    pTag->pGuiPopupTagInfo_ = nullptr;
    pWindow->pTag_ = nullptr;
    delete pWindow;
  };
}
