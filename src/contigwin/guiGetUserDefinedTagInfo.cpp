/*
 * Builds a modal Motif window with one row per field that a tag's user-defined type declares, and
 * checks the typed values against the tag when "Apply & Dismiss" is pushed. popupBox builds the
 * window and runs its own event loop until OK succeeds or Cancel is pushed, then destroys the
 * window. Each row is made by addWidgetsForOneField, which records the row's entry widget, field
 * type and row form at the same index of three parallel arrays. verifyAndStoreFields and
 * userPushedAddAnotherField rely on those indexes matching. The rows' buttons get heap client
 * data, which is kept in file-level vectors until the owning form's popupBox ends.
 */
#include "guiGetUserDefinedTagInfo.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <memory>
#include <vector>

#include "assembly.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "contig.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "tag.h"
#include "tagType.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"

namespace {

// Recovers the form from callback client data; the OK, cancel and resize callbacks are all
// registered with the form itself as client data.
guiGetUserDefinedTagInfo* pForm(XtPointer p) { return static_cast<guiGetUserDefinedTagInfo*>(p); }

// What a row's "Find Tag" button needs.
struct findTagData {
  // The form whose userPushedFindTagButton the button calls; popupBox also uses it as the key when
  // it drops this entry.
  guiGetUserDefinedTagInfo* pForm;
  // The id entry the button reads, and the two read-only fields it fills with the found tag's type
  // and location.
  Widget widEntry, widType, widLocation;
  userDefinedTagFieldType* pFieldType;
};

// What a row's "add another such field" button needs.
struct addFieldData {
  guiGetUserDefinedTagInfo* pForm;
  Widget widFieldForm;
};

// The client data of the rows' buttons of the forms that are up (a form
// lives only within one popupBox; nested forms are possible).
std::vector<std::unique_ptr<findTagData>> aFindTagData;
// Entries are held through unique_ptr so the address given to XtAddCallback stays valid when a
// vector grows and moves its elements.
std::vector<std::unique_ptr<addFieldData>> aAddFieldData;

// Reads either a one-line text field or a multi-line text widget, because string rows use a
// scrolled text and other rows a text field. The Motif copy is freed once it is copied, and a null
// result becomes an empty string.
RWCString soTextOf(Widget w) {
  char* sz = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// Moves two indexes inward past whitespace. For "  42 \n", nStart stops at 2 and nEnd at 4, giving
// "42"; an all-blank string gives an empty result.
RWCString soTrimmed(const RWCString& so) {
  int nStart = 0, nEnd = so.length();
  while (nStart < nEnd && isspace(static_cast<unsigned char>(so[static_cast<size_t>(nStart)]))) ++nStart;
  while (nEnd > nStart && isspace(static_cast<unsigned char>(so[static_cast<size_t>(nEnd - 1)]))) --nEnd;
  return RWCString(so.data() + nStart, static_cast<size_t>(nEnd - nStart));
}

void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pForm(p)->userPushedOK(); });
}

// Only sets the two flags that the loop in popupBox reads. It is also the window manager's close
// action for the window.
void cbUserPushedCancel(Widget, XtPointer p, XtPointer) { pForm(p)->userPushedCancel(); }

// The client data is the row's own findTagData, so this one callback serves every pointer row.
void cbUserPushedFindTagButton(Widget, XtPointer p, XtPointer) {
  const findTagData* pData = static_cast<findTagData*>(p);
  guiRunInCallbackWrapper([pData] {
    pData->pForm->userPushedFindTagButton(pData->widEntry, pData->widType, pData->widLocation, pData->pFieldType);
  });
}

// addFieldData names the row form, which userPushedAddAnotherField looks up in aFieldForms_ to
// find where the new row goes.
void cbUserPushedAddAnotherField(Widget, XtPointer p, XtPointer) {
  const addFieldData* pData = static_cast<addFieldData*>(p);
  guiRunInCallbackWrapper([pData] { pData->pForm->userPushedAddAnotherField(pData->widFieldForm); });
}

// Registered on the scrolled window's clip window so that the inner form follows the clip window's
// width.
void cbResize(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pForm(p)->userResizedWindow(); });
}

RWCString soDecimal(long l) { return RWCString(l); }

}  // namespace

// Starts with no rows; the widget members stay null until popupBox creates the window.
guiGetUserDefinedTagInfo::guiGetUserDefinedTagInfo(tag* pTag)
    : pTag_(pTag), aEntryWidgets_(0, ""), apFieldTypes_(0, ""), aFieldForms_(0, "") {}

// Rows are forms stacked by attaching each one's top to the widget above. The caller passes the
// previous row (or the heading label) and gets the new row form back in widNewForm.
void guiGetUserDefinedTagInfo::addWidgetsForOneField(userDefinedTagFieldType* pFieldType, Widget widAbove,
                                                     bool bAppend, int nIndex, Widget& widNewForm) {
  widNewForm = XtVaCreateManagedWidget("fieldForm", xmFormWidgetClass, widForm_, XmNshadowThickness, 0,
                                       XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                       XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove, nullptr);
  Widget widEntry = nullptr;
  const RWCString& soName = pFieldType->soFieldName_;
  // Integer and floating fields get a one-line entry to the right of their label. Strings get a
  // three-row scrolled text under the label. Pointers get an id entry, a Find Tag button, and
  // read-only type and location outputs.
  switch (pFieldType->eFieldType_) {
    case userDefinedTagFieldType::eInteger:
    case userDefinedTagFieldType::eFloating: {
      Widget widLabel =
          XtVaCreateManagedWidget(soName.data(), xmLabelWidgetClass, widNewForm, XmNleftAttachment, XmATTACH_FORM,
                                  XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
      widEntry = XtVaCreateManagedWidget("entry", xmTextFieldWidgetClass, widNewForm, XmNtopAttachment,
                                         XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
                                         XmATTACH_FORM, XmNleftOffset, nGetWidthOfWidget(widLabel) + 10, nullptr);
      break;
    }
    case userDefinedTagFieldType::eString: {
      Widget widLabel = XtVaCreateManagedWidget(soName.data(), xmLabelWidgetClass, widNewForm, XmNleftAttachment,
                                                XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, nullptr);
      Arg args[6];
      int n = 0;
      XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
      XtSetArg(args[n], XmNrows, 3), ++n;
      XtSetArg(args[n], XmNeditable, True), ++n;
      XtSetArg(args[n], XmNcursorPositionVisible, True), ++n;
      XtSetArg(args[n], XmNtraversalOn, True), ++n;
      widEntry = XmCreateScrolledText(widNewForm, const_cast<char*>("textentry"), args, n);
      // XmCreateScrolledText returns the text inside a scrolled window, so the attachments go on
      // that parent, which is the actual child of the row form.
      XtVaSetValues(XtParent(widEntry), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel, XmNleftAttachment,
                    XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
      XtManageChild(widEntry);
      break;
    }
    case userDefinedTagFieldType::ePointer: {
      const RWCString soLabel = soName + " (enter tag id)";
      Widget widLabel = XtVaCreateManagedWidget(soLabel.data(), xmLabelWidgetClass, widNewForm, XmNleftAttachment,
                                                XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, nullptr);
      widEntry = XtVaCreateManagedWidget("entry", xmTextFieldWidgetClass, widNewForm, XmNcolumns, 7,
                                         XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                                         XmNleftOffset, nGetWidthOfWidget(widLabel) + 10, nullptr);
      Widget widFind = XtVaCreateManagedWidget("Find Tag", xmPushButtonWidgetClass, widNewForm, XmNleftAttachment,
                                               XmATTACH_WIDGET, XmNleftWidget, widEntry, XmNtopAttachment,
                                               XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widEntry, nullptr);
      // The type label is created first so widType's left offset can use its width; the label is
      // attached to widType's top and bottom once widType exists.
      Widget widTypeLabel = XtVaCreateManagedWidget("type:", xmLabelWidgetClass, widNewForm, nullptr);
      Widget widType = XtVaCreateManagedWidget(
          "type", xmTextFieldWidgetClass, widNewForm, XmNcolumns, 15, XmNeditable, False, XmNcursorPositionVisible,
          False, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widEntry, XmNleftAttachment, XmATTACH_FORM,
          XmNleftOffset, nGetWidthOfWidget(widTypeLabel) + 70, XmNbottomAttachment, XmATTACH_FORM, nullptr);
      XtVaSetValues(widTypeLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 60, XmNtopAttachment,
                    XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widType, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
                    XmNbottomWidget, widType, nullptr);
      Widget widLocationLabel = XtVaCreateManagedWidget(
          "location:", xmLabelWidgetClass, widNewForm, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widType,
          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widType, XmNbottomAttachment,
          XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widType, nullptr);
      Widget widLocation = XtVaCreateManagedWidget(
          "locationOutput", xmTextFieldWidgetClass, widNewForm, XmNcolumns, 40, XmNeditable, False,
          XmNcursorPositionVisible, False, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widLocationLabel,
          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widType, XmNbottomAttachment,
          XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widType, nullptr);
      // This data outlives the call; popupBox erases it when this form closes.
      aFindTagData.push_back(std::unique_ptr<findTagData>(
          new findTagData{this, widEntry, widType, widLocation, pFieldType}));
      XtAddCallback(widFind, XmNactivateCallback, cbUserPushedFindTagButton, aFindTagData.back().get());
      break;
    }
    default:
      // Any other field type throws an assertion failure before the row is recorded in the arrays.
      throwFailedAssertion("guiGetUserDefinedTagInfo", __LINE__, "false");
  }
  // Only repeatable fields (any number, or one or more) get a button to add another row of the
  // same type.
  if (pFieldType->nRepeatCode_ == userDefinedTagFieldType::nAnyNumber ||
      pFieldType->nRepeatCode_ == userDefinedTagFieldType::nOneOrMore) {
    Widget widAdd = XtVaCreateManagedWidget("add another such field", xmPushButtonWidgetClass, widNewForm,
                                            XmNtopAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                            nullptr);
    aAddFieldData.push_back(std::unique_ptr<addFieldData>(new addFieldData{this, widNewForm}));
    XtAddCallback(widAdd, XmNactivateCallback, cbUserPushedAddAnotherField, aAddFieldData.back().get());
  }
  // The three arrays change together, so index n of each describes the same row.
  if (bAppend) {
    aEntryWidgets_.append(widEntry);
    apFieldTypes_.append(pFieldType);
    aFieldForms_.append(widNewForm);
  } else {
    // insertAt shifts every later row up by one index in all three arrays.
    aEntryWidgets_.insertAt(static_cast<size_t>(nIndex), widEntry);
    apFieldTypes_.insertAt(static_cast<size_t>(nIndex), pFieldType);
    aFieldForms_.insertAt(static_cast<size_t>(nIndex), widNewForm);
  }
}

void guiGetUserDefinedTagInfo::popupBox(bool& bUserCancelled) {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  // XmDO_NOTHING together with handleWindowManagerDelete2 makes the window manager's close act as
  // Cancel instead of destroying the shell.
  widPopupShell_ = XtVaCreatePopupShell(
      "guiGetUserDefinedTagInfo", topLevelShellWidgetClass, pApp->widGetTopLevel(), XmNtitle,
      "Respond to this Window Before Switching to Any Other", XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING,
      XmNmwmDecorations, MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  Widget widTopForm = XtVaCreateManagedWidget("topform", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                              XmNborderWidth, 0, nullptr);
  widOKButton_ = XtVaCreateManagedWidget("Apply & Dismiss", xmPushButtonWidgetClass, widTopForm, XmNbottomAttachment,
                                         XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION,
                                         XmNleftPosition, 4, XmNtraversalOn, False, nullptr);
  widCancelButton_ = XtVaCreateManagedWidget("Cancel", xmPushButtonWidgetClass, widTopForm, XmNbottomAttachment,
                                             XmATTACH_FORM, XmNbottomOffset, 10, XmNrightAttachment,
                                             XmATTACH_POSITION, XmNrightPosition, 96, XmNtraversalOn, False, nullptr);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbUserPushedOK, this);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbUserPushedCancel, this);
  // The scrolled area is sized in characters, 80 wide by 50 high. With an 8-by-16 pixel font that
  // is 640 by 800 pixels, and the inner form starts 35 pixels smaller each way: 605 by 765.
  const Dimension nWidth = static_cast<Dimension>(80 * pApp->nFontWidth_);
  const Dimension nHeight = static_cast<Dimension>(50 * pApp->nFontHeight_);
  Widget widScrolled = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, widTopForm, XmNscrollingPolicy, XmAUTOMATIC, XmNscrollBarDisplayPolicy,
      XmSTATIC, XmNwidth, nWidth, XmNheight, nHeight, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
      widOKButton_, XmNbottomOffset, 20, nullptr);
  // The clip window is kept so the resize callback can match widForm_'s width to the visible area.
  XtVaGetValues(widScrolled, XmNclipWindow, &widClipWindow_, nullptr);
  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widScrolled, XmNshadowThickness, 0, XmNborderWidth, 0,
                                     XmNwidth, static_cast<Dimension>(nWidth - 35), XmNheight,
                                     static_cast<Dimension>(nHeight - 35), nullptr);
  Widget widLabel = XtVaCreateManagedWidget("Click \"Cancel\" or Enter information and \"Apply and Dismiss\"",
                                            xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_FORM,
                                            XmNleftAttachment, XmATTACH_FORM, nullptr);
  if (widClipWindow_) XtAddCallback(widClipWindow_, XmNresizeCallback, cbResize, this);

  Widget widAbove = widLabel;
  userDefinedTagType* pType = pTag_->pUserDefinedTagType_;
  // A tag with no user-defined type gets only the heading. Each field's row is attached below the
  // one made before it.
  for (int n = 0; pType && n < pType->aUserDefinedTagFieldType_.length(); ++n) {
    Widget widNew = nullptr;
    addWidgetsForOneField(pType->aUserDefinedTagFieldType_[static_cast<size_t>(n)], widAbove, true, 0, widNew);
    widAbove = widNew;
  }

  // XtGrabExclusive confines input to this shell while it is up.
  XtPopup(widPopupShell_, XtGrabExclusive);
  bWindowCreated_ = true;
  bUserPushedCancel_ = false;
  bWaitingForUser_ = true;
  XtAppContext app = pApp->appGetContext();
  // Runs a local event loop until userPushedOK or userPushedCancel clears bWaitingForUser_. An
  // input event aimed at another window is still dispatched, and then this window is raised and
  // the bell rings.
  const GuiNestedLoop loop;
  while (bWaitingForUser_) {
    XEvent event;
    XtAppNextEvent(app, &event);
    const bool bWrong = bInputEventToWrongWindow(event, widPopupShell_);
    XtDispatchEvent(&event);
    if (bWrong) {
      raiseWindow();
      XBell(XtDisplay(widPopupShell_), 0);
    }
  }
  // The resize callback goes before the shell is destroyed. widPopupShell_ is then cleared so that
  // raiseWindow does nothing afterward.
  if (widClipWindow_) XtRemoveCallback(widClipWindow_, XmNresizeCallback, cbResize, this);
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
  widPopupShell_ = nullptr;
  // The rows' client data go with the form.
  auto forget = [this](auto& a) {
    // Walks backward so that erasing an entry does not skip the next one. Only this form's entries
    // are erased, so those of an enclosing or nested form stay.
    for (size_t n = a.size(); n > 0; --n)
      if (a[n - 1]->pForm == this) a.erase(a.begin() + static_cast<long>(n - 1));
  };
  forget(aFindTagData);
  forget(aAddFieldData);
  bUserCancelled = bUserPushedCancel_;
}

void guiGetUserDefinedTagInfo::userPushedCancel() {
  // Setting both flags ends popupBox's loop and reports a cancel to its caller.
  bUserPushedCancel_ = true;
  bWaitingForUser_ = false;
}

// A failed check leaves bWaitingForUser_ set, so the window stays open for correction after the
// error message.
void guiGetUserDefinedTagInfo::userPushedOK() {
  bool bError = false;
  verifyAndStoreFields(bError);
  if (!bError) bWaitingForUser_ = false;
}

void guiGetUserDefinedTagInfo::verifyAndStoreFields(bool& bError) {
  bError = false;
  // The values of an earlier try are dropped with their objects.
  if (RWTPtrOrderedVector<userDefinedTagField>* pFields = pTag_->pArrayOfUserDefinedTagFields_)
    for (int n = 0; n < pFields->length(); ++n) deleteUserDefinedTagField((*pFields)[static_cast<size_t>(n)]);
  // The tag's field list is emptied before the rows are checked, so each try starts from no
  // fields.
  pTag_->clearUserDefinedFields();
  for (int n = 0; n < aEntryWidgets_.length(); ++n) {
    // Blank or all-whitespace entries are skipped, so a field may be left empty here and judged
    // only by the count check below.
    const RWCString soValue = soTrimmed(soTextOf(aEntryWidgets_[static_cast<size_t>(n)]));
    if (soValue.isNull()) continue;
    RWCString soError;
    // The first row that fails stops the check and shows its message; the rows after it are not
    // examined.
    if (!apFieldTypes_[static_cast<size_t>(n)]->bIsOK(soValue, pTag_, soError)) {
      popupErrorMessage2(widPopupShell_, "%s", soError.data());
      bError = true;
      return;
    }
  }
  RWCString soError;
  // Once every row passes, the type checks the number of each field in the tag's field array. A
  // tag without a user-defined type skips this check.
  if (pTag_->pUserDefinedTagType_ &&
      !pTag_->pUserDefinedTagType_->bCorrectNumberOfEachField(pTag_->pArrayOfUserDefinedTagFields_, soError)) {
    popupErrorMessage2(widPopupShell_, "%s", soError.data());
    bError = true;
  }
}

void guiGetUserDefinedTagInfo::userPushedFindTagButton(Widget widEntry, Widget widType, Widget widLocation,
                                                       userDefinedTagFieldType* pFieldType) {
  const RWCString soText = soTextOf(widEntry);
  long nID = 0;
  // The id must parse as a long, with surrounding whitespace allowed. Otherwise only a message is
  // shown, and the outputs keep their old text.
  if (!bIsNumericLongMaybeWithWhitespace(soText, nID)) {
    popupErrorMessage2(widPopupShell_, "%s", ("The tag id: " + soText + " is not numeric.").data());
    return;
  }
  // Having no global assembly is treated the same as an unknown id.
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  tag* pFound = pAssembly ? pAssembly->pFindTagWithThisID(nID) : nullptr;
  if (!pFound) {
    popupErrorMessage2(widPopupShell_, "%s", ("No tag in this assembly with ID " + soText).data());
    return;
  }
  XmTextFieldSetString(widType, const_cast<char*>(pFound->soType_.data()));
  // The location is the contig name, the unpadded start-end, then the read or the consensus. A
  // read tag from 100 to 120 on read r in contig c shows "c 100-120 on read r".
  RWCString soLocation = pFound->pGetContig()->soGetName() + " " + soDecimal(pFound->nGetUnpaddedStart()) + "-" +
                         soDecimal(pFound->nGetUnpaddedEnd());
  soLocation += pFound->bReadTag_ ? " on read " + pFound->pLocFrag_->soGetName() : RWCString(" on consensus");
  XmTextFieldSetString(widLocation, const_cast<char*>(soLocation.data()));
  // A tag of the wrong type is still shown; the message is only a warning, and the entry keeps its
  // id.
  if (pFound->soType_ != pFieldType->soPointerToWhichTagType_)
    popupErrorMessage2(widPopupShell_, "%s",
                       ("This field should have had an id of a " + pFieldType->soPointerToWhichTagType_ +
                        " tag instead of a " + pFound->soType_ + " tag")
                           .data());
}

void guiGetUserDefinedTagInfo::userPushedAddAnotherField(Widget widFieldForm) {
  // A negative index means the row form is not in the list, which is treated as an assertion
  // failure.
  const int nIndex = aFieldForms_.index(widFieldForm);
  if (nIndex < 0) throwFailedAssertion("guiGetUserDefinedTagInfo", __LINE__, "nIndexOfFormWidget != RW_NPOS");
  userDefinedTagFieldType* pFieldType = apFieldTypes_[static_cast<size_t>(nIndex)];
  Widget widNew = nullptr;
  // Suppose rows A and B, and A's button is pushed: nIndex is 0, and the new row is inserted at 1
  // below A. B was attached to A, so it is reattached below the new row and the stack stays
  // unbroken. A new row after the last row is simply appended.
  if (nIndex + 1 < aFieldForms_.length()) {
    Widget widNext = aFieldForms_[static_cast<size_t>(nIndex + 1)];
    addWidgetsForOneField(pFieldType, widFieldForm, false, nIndex + 1, widNew);
    XtVaSetValues(widNext, XmNtopWidget, widNew, nullptr);
  } else {
    addWidgetsForOneField(pFieldType, widFieldForm, true, 0, widNew);
  }
  // Makes the new row's form take the clip window's width.
  userResizedWindow();
}

void guiGetUserDefinedTagInfo::userResizedWindow() {
  // Does nothing before popupBox has built the window or when there is no clip window.
  if (!bWindowCreated_ || !widClipWindow_) return;
  XtVaSetValues(widForm_, XmNwidth, static_cast<Dimension>(nGetWidthOfWidget(widClipWindow_)), nullptr);
}

void guiGetUserDefinedTagInfo::raiseWindow() {
  // Used when input went to another window; a shell that is unrealized or already cleared is
  // skipped.
  if (widPopupShell_ && XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

// The form lives only for this call, because popupBox returns only after destroying its window.
void askUserForExtraTagInformationInForm(tag* pTag, bool& bUserCancelled) {
  guiGetUserDefinedTagInfo form(pTag);
  form.popupBox(bUserCancelled);
}
