// The "Select Tag Type" dialog: its frame, the list of types (filtered by
// where tags may stand and whether users may add them), the preselected
// default type, the comment and contig-name fields, the consensus/reads
// switch, and the multiple-choice form with its search.
#include "guiGetTagType.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <vector>

#include "contigWinSettings.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "sorvel.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

guiGetTagType* pDialog(XtPointer p) { return static_cast<guiGetTagType*>(p); }

// Reads a text or text-field widget into an RWCString and frees the Xt copy; a null result becomes
// an empty string.
RWCString soTextOf(Widget w) {
  char* sz = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// The list filter: the requested place shares a bit with the type's.
bool bListed(const tagType* pType, bool bOnlyTypesUsersMaySet, tagType::readOrConsensusType eReadOrConsensus) {
  if (pType->soName_ == "tagsOverlap") return false;
  if (bOnlyTypesUsersMaySet && !pType->bUserCanAdd_) return false;
  return (pType->eReadOrConsensus_ & eReadOrConsensus) != 0;
}

}  // namespace

// Call data is cast to a list struct whatever widget sent it, but guiChoseTagType reads it only
// when the list is the caller; for the OK and Cancel buttons it stays unread.
void cbChooseTagTypes(Widget w, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([&] { pDialog(p)->guiChoseTagType(w, static_cast<XmListCallbackStruct*>(pCallData)); });
}

void cbChooseMultipleTagTypes(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([&] { pDialog(p)->guiChoseMultipleTagTypes(w); });
}

// The list's single-select callback records the clicked position without ending the wait.
void cbChooseTagTypesSingleClick(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper(
      [&] { pDialog(p)->setCallbackInfoForSingleSelection(static_cast<XmListCallbackStruct*>(pCallData)); });
}

void cbUserChangedBetweenConsensusAndReads(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([&] { pDialog(p)->userChangedBetweenConsensusAndReads(); });
}

void cbClearUserSelections(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([&] { pDialog(p)->clearUserSelections(); });
}

void cbUserPushedSelectAllTagsWithStringButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([&] { pDialog(p)->userPushedSelectAllTagsWithStringButton(); });
}

// The position table starts with one slot for position 0, which stays unused because list
// positions count from 1; fillList grows it.
guiGetTagType::guiGetTagType()
    : aTagTypesSelected_(0, "guiGetTagType::aTagTypesSelected_"), aTagTypeIndexOfListPosition_(1, 0) {}

// Maps a 1-based list position through aTagTypeIndexOfListPosition_ to the global type table; it
// is valid only for positions that the last fillList filled.
RWCString guiGetTagType::soTypeAtListPosition(int nPosition) const {
  const int nIndex = aTagTypeIndexOfListPosition_[static_cast<size_t>(nPosition)];
  return tagTypes::pGlobalTagTypes_->dapTagTypes_[static_cast<size_t>(nIndex)]->soName_;
}

// Builds the form from the bottom up: OK and Cancel are attached to the form's bottom, optional
// widgets are stacked above them, and the scrolled list fills the space between the top label (or
// the consensus/reads radio box) and the highest of those bottom widgets. Nothing is shown here;
// the caller pops the shell up.
void guiGetTagType::makeFrame(bool bConsensusOrReadsSwitch, bool bMultiple) {
  widPopupShell_ = XtVaCreatePopupShell("Tag", topLevelShellWidgetClass, GuiApp::pGetGuiApp()->widGetTopLevel(),
                                        XmNtitle, "Select Tag Type", XmNtransient, False, XmNdeleteResponse,
                                        XmDO_NOTHING, XmNmwmDecorations, 113, nullptr);
  // With XmNdeleteResponse set to XmDO_NOTHING, a window-manager close does not destroy the shell
  // on its own; handleWindowManagerDelete is registered to deal with it.
  handleWindowManagerDelete(widPopupShell_);
  Widget widMain =
      XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, XmNancestorSensitive, True, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);
  XmString xmsWarning = xmsMakeMultiLine("YOU MUST RESPOND TO THIS\nBEFORE DOING ANYTHING ELSE");
  Widget widLabel = XtVaCreateManagedWidget(
      "label", xmLabelWidgetClass, widForm, XmNlabelString, xmsWarning, XmNalignment, XmALIGNMENT_CENTER,
      XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(xmsWarning);
  auto bottomButton = [&](const char* szName, int nLeft, int nRight) {
    return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
                                   XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                                   XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
  };
  widOKButton_ = bottomButton("OK", 35, 45);
  widCancelButton_ = bottomButton("Cancel", 55, 65);
  // OK and Cancel share one handler, which tells them apart by the widget that called it.
  XtCallbackProc pfnChose = bMultiple ? cbChooseMultipleTagTypes : cbChooseTagTypes;
  XtAddCallback(widOKButton_, XmNactivateCallback, pfnChose, this);
  XtAddCallback(widCancelButton_, XmNactivateCallback, pfnChose, this);

  // What stands above the buttons, from the bottom up.
  Widget widAboveButtons = widOKButton_;
  // In multiple mode a search row (label, text field, select button) sits right above the buttons,
  // with a Clear button above that, so the list ends at Clear.
  if (bMultiple) {
    Widget widSearchForm = XtVaCreateManagedWidget(
        "formForTextBox", xmFormWidgetClass, widForm, XmNshadowThickness, 0, XmNbottomAttachment, XmATTACH_WIDGET,
        XmNbottomWidget, widOKButton_, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
        XmATTACH_FORM, nullptr);
    Widget widSearchLabel = XtVaCreateManagedWidget("select all tag types containing this string:",
                                                    xmLabelWidgetClass, widSearchForm, XmNleftAttachment,
                                                    XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                                                    XmNbottomAttachment, XmATTACH_FORM, nullptr);
    widSearchStringText_ = XtVaCreateManagedWidget(
        "user_entered_string", xmTextFieldWidgetClass, widSearchForm, XmNleftAttachment, XmATTACH_WIDGET,
        XmNleftWidget, widSearchLabel, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
    widSelectButton_ = XtVaCreateManagedWidget("select", xmPushButtonWidgetClass, widSearchForm, XmNleftAttachment,
                                               XmATTACH_WIDGET, XmNleftWidget, widSearchStringText_,
                                               XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                               nullptr);
    XtAddCallback(widSelectButton_, XmNactivateCallback, cbUserPushedSelectAllTagsWithStringButton, this);
    widClearButton_ = XtVaCreateManagedWidget("Clear", xmPushButtonWidgetClass, widForm, XmNbottomAttachment,
                                              XmATTACH_WIDGET, XmNbottomWidget, widSearchForm, XmNleftAttachment,
                                              XmATTACH_FORM, nullptr);
    XtAddCallback(widClearButton_, XmNactivateCallback, cbClearUserSelections, this);
    widAboveButtons = widClearButton_;
  } else if (bAskForCommentAndContigName_) {
    // Comment mode, single choice only: a three-row scrolled comment text sits above the buttons,
    // its label above that, and the contig-name label and field above the label; the list then
    // ends at the contig-name field.
    Arg args[10];
    int n = 0;
    XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
    XtSetArg(args[n], XmNrows, 3), ++n;
    XtSetArg(args[n], XmNeditable, True), ++n;
    XtSetArg(args[n], XmNcursorPositionVisible, True), ++n;
    XtSetArg(args[n], XmNtraversalOn, True), ++n;
    // The scrolled text is created unmanaged inside a scrolled window, so its attachments go on
    // XtParent, the form's actual child, and the text is managed afterwards.
    widCommentText_ = XmCreateScrolledText(widForm, const_cast<char*>("comment"), args, n);
    XtVaSetValues(XtParent(widCommentText_), XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOKButton_,
                  XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    XtManageChild(widCommentText_);
    Widget widCommentLabel = XtVaCreateManagedWidget("Comment:", xmLabelWidgetClass, widForm, XmNbottomAttachment,
                                                     XmATTACH_WIDGET, XmNbottomWidget, XtParent(widCommentText_),
                                                     XmNleftAttachment, XmATTACH_FORM, nullptr);
    // Both contig-name widgets start insensitive; setCallbackInfoForSingleSelection enables them
    // only while contigName is the clicked type.
    widContigNameLabel_ = XtVaCreateManagedWidget("Contig Name:", xmLabelWidgetClass, widForm, XmNbottomAttachment,
                                                  XmATTACH_WIDGET, XmNbottomWidget, widCommentLabel,
                                                  XmNbottomOffset, 5, XmNleftAttachment, XmATTACH_FORM,
                                                  XmNsensitive, False, nullptr);
    // XmATTACH_OPPOSITE_WIDGET aligns the field's bottom with the label's bottom, so the label and
    // field share one row.
    widContigNameText_ = XtVaCreateManagedWidget(
        "Contig Name", xmTextFieldWidgetClass, widForm, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
        XmNbottomWidget, widContigNameLabel_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widContigNameLabel_,
        XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM, XmNsensitive, False, nullptr);
    widAboveButtons = widContigNameText_;
  }

  Widget widAboveList = widLabel;
  // The radio box starts from the stored default. Only the consensus toggle gets a callback, but
  // choosing "Tag all reads" in a radio box unsets it, so that one callback sees both changes.
  if (bConsensusOrReadsSwitch) {
    Widget widRadio = XmCreateRadioBox(widForm, const_cast<char*>("radio"), nullptr, 0);
    XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel,
                  XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    const bool bConsensus = pContigWinParameters()->bDefaultTagOnConsensusNotReads_;
    widTagConsensusToggle_ = XtVaCreateManagedWidget("Tag Consensus", xmToggleButtonWidgetClass, widRadio, XmNset,
                                                     bConsensus ? True : False, nullptr);
    XtVaCreateManagedWidget("Tag all reads", xmToggleButtonWidgetClass, widRadio, XmNset, bConsensus ? False : True,
                            nullptr);
    XtAddCallback(widTagConsensusToggle_, XmNvalueChangedCallback, cbUserChangedBetweenConsensusAndReads, this);
    XtManageChild(widRadio);
    widAboveList = widRadio;
  }

  Arg args[10];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 30), ++n;
  XtSetArg(args[n], XmNtraversalOn, True), ++n;
  // XmMULTIPLE_SELECT lets each click toggle an item; XmSINGLE_SELECT keeps at most one item
  // selected and reports each click through the single-selection callback.
  XtSetArg(args[n], XmNselectionPolicy, bMultiple ? XmMULTIPLE_SELECT : XmSINGLE_SELECT), ++n;
  widTagTypesList_ = XmCreateScrolledList(widForm, const_cast<char*>("tagTypes"), args, n);
  XtVaSetValues(XtParent(widTagTypesList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAboveList,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widAboveButtons, XmNbottomOffset, 10,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtManageChild(widTagTypesList_);
  // A double click (the default action) ends the dialog in either mode, as OK does.
  if (bMultiple) {
    XtAddCallback(widTagTypesList_, XmNdefaultActionCallback, cbChooseMultipleTagTypes, this);
  } else {
    XtAddCallback(widTagTypesList_, XmNdefaultActionCallback, cbChooseTagTypes, this);
    XtAddCallback(widTagTypesList_, XmNsingleSelectionCallback, cbChooseTagTypesSingleClick, this);
  }
}

// Rebuilds the list from the global table. Single mode lists the types that bListed accepts for
// eReadOrConsensus; multiple mode lists every type except tagsOverlap. Each shown type's table
// index is stored at its list position. For example, if the table holds A, tagsOverlap and B,
// positions 1 and 2 map to indexes 0 and 2.
void guiGetTagType::fillList(tagType::readOrConsensusType eReadOrConsensus, bool bMultiple) {
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // One more slot than there are types, since positions run from 1 up to at most the table length.
  aTagTypeIndexOfListPosition_.reshape(static_cast<size_t>(pTypes->dapTagTypes_.length() + 1), 0);
  std::vector<XmString> aItems;
  for (int n = 0; n < pTypes->dapTagTypes_.length(); ++n) {
    const tagType* pType = pTypes->dapTagTypes_[static_cast<size_t>(n)];
    const bool bShow = bMultiple ? pType->soName_ != "tagsOverlap"
                                 : bListed(pType, bOnlyTypesUsersMaySet_, eReadOrConsensus);
    if (!bShow) continue;
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(pType->soName_.data())));
    // After the push, aItems.size() is the new item's 1-based list position.
    aTagTypeIndexOfListPosition_[aItems.size()] = n;
  }
  XmListDeleteAllItems(widTagTypesList_);
  // Position 0 in XmListAddItems appends the items after the last one.
  if (!aItems.empty()) XmListAddItems(widTagTypesList_, aItems.data(), static_cast<int>(aItems.size()), 0);
  for (XmString xms : aItems) XmStringFree(xms);
}

// Selects the first listed type whose name matches soDefaultTagType_, scrolls it into view and
// marks it as single-clicked, so OK works without a click. If no listed type matches, nothing is
// selected.
void guiGetTagType::preselectDefaultType() {
  int nItems = 0, nTop = 0, nVisible = 0;
  XtVaGetValues(widTagTypesList_, XmNitemCount, &nItems, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible,
                nullptr);
  const RWCString& soDefault = pContigWinParameters()->soDefaultTagType_;
  for (int nPosition = 1; nPosition <= nItems; ++nPosition) {
    if (soTypeAtListPosition(nPosition) != soDefault) continue;
    // With notify set to False, XmListSelectPos runs no callbacks, so the single-click handler is
    // called by hand below with a struct built here.
    XmListSelectPos(widTagTypesList_, nPosition, False);
    // The last visible position is nTop + nVisible - 1. With nTop 1 and 30 visible, position 40
    // lies past 30 and is scrolled to the bottom row.
    if (nTop + nVisible - 1 < nPosition) XmListSetBottomPos(widTagTypesList_, nPosition);
    XmListCallbackStruct click{};
    click.reason = XmCR_SINGLE_SELECT;
    click.item_position = nPosition;
    setCallbackInfoForSingleSelection(&click);
    return;
  }
}

// Records the clicked position for a later OK. In comment mode it also reads the type at once and
// makes the contig-name label and field sensitive only when that type is contigName.
void guiGetTagType::setCallbackInfoForSingleSelection(XmListCallbackStruct* pCallData) {
  // Only single-select reasons are expected here; preselectDefaultType builds its struct with this
  // reason.
  if (pCallData->reason != XmCR_SINGLE_SELECT) throwFailedAssertion("guiGetTagType", __LINE__, "False");
  bUserSingleClicked_ = true;
  nSingleClickPosition_ = pCallData->item_position;
  if (!bAskForCommentAndContigName_) return;
  soTagTypeChosen_ = soTypeAtListPosition(nSingleClickPosition_);
  const bool bContigName = soTagTypeChosen_ == "contigName";
  setSensitive(widContigNameLabel_, bContigName);
  setSensitive(widContigNameText_, bContigName);
}

// Ends the wait, unless OK comes before any single click; then an error is shown and the loop
// keeps waiting. A double click takes the type from the callback's position, while Cancel leaves
// soTagTypeChosen_ as it is.
void guiGetTagType::guiChoseTagType(Widget widCallback, XmListCallbackStruct* pCallData) {
  if (!((widCallback == widTagTypesList_) || (widCallback == widCancelButton_) || (widCallback == widOKButton_)))
    throwFailedAssertion("guiGetTagType", __LINE__,
                         "(widCallback == widTagTypesList_) || (widCallback == widCancelButton_) || (widCallback == "
                         "widOKButton_)");
  widPushed_ = widCallback;
  if (widCallback == widTagTypesList_) {
    soTagTypeChosen_ = soTypeAtListPosition(pCallData->item_position);
  } else if (widCallback == widOKButton_) {
    if (!bUserSingleClicked_) {
      GuiApp::popupErrorMessage("you must first single click on a tag type before clicking ok");
      return;
    }
    soTagTypeChosen_ = soTypeAtListPosition(nSingleClickPosition_);
  }
  bWaitingForUser_ = false;
}

// On OK or a double click, collects the selected positions; with nothing selected it shows an
// error and keeps waiting. Cancel ends the wait without touching aTagTypesSelected_.
void guiGetTagType::guiChoseMultipleTagTypes(Widget widCallback) {
  if (!((widCallback == widTagTypesList_) || (widCallback == widCancelButton_) || (widCallback == widOKButton_)))
    throwFailedAssertion("guiGetTagType", __LINE__,
                         "(widCallback == widTagTypesList_) || (widCallback == widCancelButton_) || (widCallback == "
                         "widOKButton_)");
  widPushed_ = widCallback;
  if (widCallback != widCancelButton_) {
    int* pnPositions = nullptr;
    int nCount = 0;
    // XmListGetSelectedPos returns False when no item is selected; the positions it gives are
    // 1-based, and the caller must free the array with XtFree.
    if (!XmListGetSelectedPos(widTagTypesList_, &pnPositions, &nCount) || nCount == 0) {
      popupErrorMessage2(widPopupShell_, "you must first single click on a tag type before clicking ok");
      return;
    }
    aTagTypesSelected_.nCurrentLength_ = 0;
    for (int n = 0; n < nCount; ++n) aTagTypesSelected_.append(soTypeAtListPosition(pnPositions[n]));
    XtFree(reinterpret_cast<char*>(pnPositions));
  }
  bWaitingForUser_ = false;
}

// Stores the new choice as the default, which popupBoxAndWaitForUserToSelectTagType2 reads back as
// its answer. It then refills the list for the new place and preselects the default type there.
void guiGetTagType::userChangedBetweenConsensusAndReads() {
  const bool bConsensus = XmToggleButtonGetState(widTagConsensusToggle_);
  pContigWinParameters()->bDefaultTagOnConsensusNotReads_ = bConsensus;
  // A click on the old list names no type of the new one.
  bUserSingleClicked_ = false;
  soTagTypeChosen_ = "";
  fillList(bConsensus ? tagType::onConsensus : tagType::onReads, false);
  preselectDefaultType();
}

void guiGetTagType::clearUserSelections() { XmListDeselectAllItems(widTagTypesList_); }

// Adds every listed type whose name contains the search text to the selection; items already
// selected and items that do not match keep their state.
void guiGetTagType::userPushedSelectAllTagsWithStringButton() {
  const RWCString soWanted = soTextOf(widSearchStringText_);
  int nItems = 0;
  XtVaGetValues(widTagTypesList_, XmNitemCount, &nItems, nullptr);
  // index gives the match position, or a negative value when the text is absent; the
  // XmListPosSelected check leaves already selected items alone.
  for (int nPosition = 1; nPosition <= nItems; ++nPosition)
    if (soTypeAtListPosition(nPosition).index(soWanted) >= 0 && !XmListPosSelected(widTagTypesList_, nPosition))
      XmListSelectPos(widTagTypesList_, nPosition, False);
}

// Pops down and destroys the shell together with all its children; the other widget members then
// name destroyed widgets and must not be used.
void guiGetTagType::destroy() {
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
  widPopupShell_ = nullptr;
}

// Pops up with an exclusive grab so that only this dialog takes input, then waits. In comment mode
// an answer is refused while the type is comment with an empty comment, or contigName with an
// empty contig name: an error is shown and the loop waits again. The returned type becomes the
// default for the next dialog.
void guiGetTagType::waitAndTakeSingleAnswer(RWCString& soTagType, bool& bCancelled, RWCString& soComment,
                                            RWCString& soContigName) {
  XtPopup(widPopupShell_, XtGrabExclusive);
  XmProcessTraversal(widTagTypesList_, XmTRAVERSE_CURRENT);
  for (;;) {
    bWaitingForUser_ = true;
    guiWaitWhile(bWaitingForUser_);
    bCancelled = widPushed_ == widCancelButton_;
    soTagType = soTagTypeChosen_;
    if (!bAskForCommentAndContigName_ || bCancelled) break;
    soComment = soTextOf(widCommentText_);
    soContigName = soTextOf(widContigNameText_);
    if (soTagType == "comment" && soComment.isNull()) {
      GuiApp::popupErrorMessage("if you want to add a comment tag, you must also enter a comment");
      continue;
    }
    if (soTagType == "contigName" && soContigName.isNull()) {
      GuiApp::popupErrorMessage("if you want to add a contigName tag, you must also enter a contigName");
      continue;
    }
    break;
  }
  pContigWinParameters()->soDefaultTagType_ = soTagType;
}

// The call order matters: makeFrame creates widTagTypesList_, fillList fills it and its position
// table, preselectDefaultType reads both, and destroy must come last.
void guiGetTagType::popupBoxAndWaitForUserToSelectTagType(RWCString& soTagType, bool& bCancelled,
                                                          bool bOnlyTypesUsersMaySet,
                                                          tagType::readOrConsensusType eReadOrConsensus,
                                                          bool bAskForCommentAndContigName, RWCString& soComment,
                                                          RWCString& soContigName) {
  bOnlyTypesUsersMaySet_ = bOnlyTypesUsersMaySet;
  bAskForCommentAndContigName_ = bAskForCommentAndContigName;
  makeFrame(false, false);
  fillList(eReadOrConsensus, false);
  preselectDefaultType();
  waitAndTakeSingleAnswer(soTagType, bCancelled, soComment, soContigName);
  destroy();
}

void guiGetTagType::popupBoxAndWaitForUserToSelectTagType2(RWCString& soTagType, bool& bCancelled,
                                                           bool bOnlyTypesUsersMaySet,
                                                           tagType::readOrConsensusType& eReadOrConsensus,
                                                           bool bAskForCommentAndContigName, RWCString& soComment,
                                                           RWCString& soContigName) {
  bOnlyTypesUsersMaySet_ = bOnlyTypesUsersMaySet;
  bAskForCommentAndContigName_ = bAskForCommentAndContigName;
  // The same sequence with the radio box; the list's place comes from the stored default rather
  // than from a parameter.
  makeFrame(true, false);
  fillList(pContigWinParameters()->bDefaultTagOnConsensusNotReads_ ? tagType::onConsensus : tagType::onReads, false);
  preselectDefaultType();
  waitAndTakeSingleAnswer(soTagType, bCancelled, soComment, soContigName);
  // The answer is the stored default, which the toggle callback updated on each change.
  eReadOrConsensus = pContigWinParameters()->bDefaultTagOnConsensusNotReads_ ? tagType::onConsensus : tagType::onReads;
  destroy();
}

// Multiple mode lists every type except tagsOverlap, with no preselection and no comment fields.
// It waits once and returns the selected names, or an empty vector after Cancel.
void guiGetTagType::popupBoxAndWaitForUserToSelectMultipleTagTypes(RWTValOrderedVector<RWCString>& aTagTypes,
                                                                   bool& bCancelled) {
  makeFrame(false, true);
  fillList(tagType::onReadsAndConsensus, true);
  XtPopup(widPopupShell_, XtGrabExclusive);
  XmProcessTraversal(widTagTypesList_, XmTRAVERSE_CURRENT);
  bWaitingForUser_ = true;
  guiWaitWhile(bWaitingForUser_);
  bCancelled = widPushed_ == widCancelButton_;
  // Replaces the caller's vector rather than appending to it.
  aTagTypes = RWTValOrderedVector<RWCString>(0, "");
  aTagTypes.szName_ = "aTagTypesToReturn";
  if (!bCancelled)
    for (int n = 0; n < aTagTypesSelected_.length(); ++n) aTagTypes.append(aTagTypesSelected_[static_cast<size_t>(n)]);
  destroy();
}
