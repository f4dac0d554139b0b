/*
 * Keeps a list of reference locations (bv2GotoItem) with a description each, in a window with Go,
 * Prev, Next, Save and Dismiss. The navigator owns the items in aBV2GotoItems_, and the Motif list
 * holds their descriptions in the same order, so list position n is item n-1. Items are added one
 * at a time by addLocation or in a batch by addAGotoList. Go, Prev and Next scroll a Reads vs
 * Reference window to an item's right end, and a single click shows the item's full description
 * below the list. The owner that made it hands over a pointer to its own navigator pointer, which
 * the destructor clears.
 */
#include "guiBVNavigator.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <vector>

#include "bamView.h"
#include "breakIntoShorterLines.h"
#include "bvAlignedReads.h"
#include "guiApp.h"
#include "guiBVAlignedReads.h"
#include "guiListHeading.h"
#include "guiUtilities.h"
#include "sorvel.h"
#include "vek_exception.h"

const char szBVNavigatorHeading[] =
    " reference      position(s)             problem (accurate for left end of region)";

namespace {

guiBVNavigator* pNavigator(XtPointer p) { return static_cast<guiBVNavigator*>(p); }

void cbUserPushedGo(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pNavigator(p)->userPushedGo(); });
}
void cbUserPushedPrev(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pNavigator(p)->userPushedPrevNotNext(true); });
}
void cbUserPushedNext(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pNavigator(p)->userPushedPrevNotNext(false); });
}
void cbSingleClick(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pNavigator(p)->userSingleClicked(); });
}
void cbUserPushedSave(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pNavigator(p)->userPushedSave(); });
}
// The navigator goes once a save of its list that waits for its file is
// answered.
void cbUserPushedDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { guiCloseWindow(pNavigator(p)->widTopLevel_, [p] { delete pNavigator(p); }); });
}

// Positions are in the form's 0–100 fraction units, so the five buttons share the width in strips
// of about a fifth each. Traversal is off, so keyboard focus skips them.
Widget widMakeButton(const char* szName, Widget widForm, int nLeft, int nRight) {
  return XtVaCreateManagedWidget(
      szName, xmPushButtonWidgetClass, widForm, XmNtraversalOn, False, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
      nLeft, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
}

}  // namespace

// The item list starts empty, and no widgets exist until createWindow. ppOwnerPointer may be null
// when no owner tracks this navigator.
guiBVNavigator::guiBVNavigator(const RWCString& soTitle, const RWCString& soHeadingLine1,
                               const RWCString& soHeadingLine2, guiBVNavigator** ppOwnerPointer)
    : soTitle_(soTitle), soHeadingLine1_(soHeadingLine1), soHeadingLine2_(soHeadingLine2),
      aBV2GotoItems_(0, "aBV2GotoItems_"), ppOwnerPointer_(ppOwnerPointer) {}

guiBVNavigator::~guiBVNavigator() {
  if (ppOwnerPointer_) *ppOwnerPointer_ = nullptr;
  // clearAndDestroy deletes the items themselves, including those taken over from lists in
  // addAGotoList.
  aBV2GotoItems_.clearAndDestroy();
  if (widTopLevel_) {
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
}

void guiBVNavigator::createWindow() {
  XtPointer pThis = static_cast<XtPointer>(this);
  // The shell is a child of the application's top level rather than of a reads window, so the
  // navigator outlives the window and the dialog that filled it.
  widTopLevel_ = XtVaCreatePopupShell("sorvel", topLevelShellWidgetClass,
                                      GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle,
                                      soTitle_.data(), XmNallowShellResize, True, XmNtransient,
                                      False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbUserPushedDismiss, pThis);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widTopLevel_,
                                           XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  const RWCString soHeading = soHeadingLine1_ + "\n" + soHeadingLine2_;
  // the headings move sideways with the list below them
  Widget widHeadingClip = widMakeListHeadingClip(widForm);
  XtVaSetValues(widHeadingClip, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widHeading = XtVaCreateManagedWidget(
      "heading", xmTextWidgetClass, widHeadingClip, XmNeditMode, XmMULTI_LINE_EDIT, XmNrows, 2,
      XmNcolumns, 120, XmNcursorPositionVisible, False, XmNeditable, False, XmNtraversalOn, False,
      XmNvalue, soHeading.data(), nullptr);

  widGo_ = widMakeButton("Go", widForm, 1, 19);
  widPrev_ = widMakeButton("Prev", widForm, 20, 39);
  widNext_ = widMakeButton("Next", widForm, 40, 59);
  widSave_ = widMakeButton("Save", widForm, 60, 79);
  widDismiss_ = widMakeButton("Dismiss", widForm, 80, 99);
  XtAddCallback(widGo_, XmNactivateCallback, cbUserPushedGo, pThis);
  XtAddCallback(widPrev_, XmNactivateCallback, cbUserPushedPrev, pThis);
  XtAddCallback(widNext_, XmNactivateCallback, cbUserPushedNext, pThis);
  XtAddCallback(widSave_, XmNactivateCallback, cbUserPushedSave, pThis);
  XtAddCallback(widDismiss_, XmNactivateCallback, cbUserPushedDismiss, pThis);

  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNrows, 2); ++n;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); ++n;
  XtSetArg(args[n], XmNeditable, False); ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, False); ++n;
  XtSetArg(args[n], XmNtraversalOn, False); ++n;
  // XmCreateScrolledText returns the text inside a scrolled window, so the attachments go on its
  // parent, placed just above the buttons.
  widMessages_ = XmCreateScrolledText(widForm, const_cast<char*>("messages"), args, n);
  XtVaSetValues(XtParent(widMessages_), XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widGo_,
                XmNbottomOffset, 5, nullptr);
  XtManageChild(widMessages_);

  n = 0;
  XtSetArg(args[n], XmNlistVisibleItemCount, 20); ++n;
  XtSetArg(args[n], XmNmarginHeight, 0); ++n;
  XtSetArg(args[n], XmNmarginWidth, 0); ++n;
  Widget widBox = XmCreateSelectionBox(widForm, const_cast<char*>("navigator"), args, n);
  // Every part of the selection box except its list is unmanaged, leaving a bare scrolled list
  // between the heading and the messages.
  for (unsigned char ucChild : {XmDIALOG_TEXT, XmDIALOG_SELECTION_LABEL, XmDIALOG_LIST_LABEL,
                                XmDIALOG_OK_BUTTON,
                                XmDIALOG_APPLY_BUTTON, XmDIALOG_CANCEL_BUTTON,
                                XmDIALOG_HELP_BUTTON, XmDIALOG_SEPARATOR})
    XtUnmanageChild(XmSelectionBoxGetChild(widBox, ucChild));
  XtVaSetValues(widBox, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widHeadingClip,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, XtParent(widMessages_),
                XmNbottomOffset, 10, nullptr);
  widNavigatorList_ = XmSelectionBoxGetChild(widBox, XmDIALOG_LIST);
  XtVaSetValues(widNavigatorList_, XmNselectionPolicy, XmSINGLE_SELECT, nullptr);
  // A double click on an item does the same as Go.
  XtAddCallback(widNavigatorList_, XmNdefaultActionCallback, cbUserPushedGo, pThis);
  XtAddCallback(widNavigatorList_, XmNsingleSelectionCallback, cbSingleClick, pThis);
  XtManageChild(widBox);
  headingFollowsList(widHeading, widNavigatorList_);

  XtPopup(widTopLevel_, XtGrabNone);
  waitUntilDialogIsVisible(widTopLevel_);
  recordWidgetPlaceForTests("navigatorList", widNavigatorList_);
  recordWidgetPlaceForTests("navigatorNext", widNext_);
  recordWidgetPlaceForTests("navigatorPrev", widPrev_);
  recordWidgetPlaceForTests("navigatorGo", widGo_);
  recordTestEvent("bv navigator " + soTitle_);
}

void guiBVNavigator::recordLines() {
  for (int n = 0; n < aBV2GotoItems_.length(); ++n)
    recordTestEvent("bv navigator line " + aBV2GotoItems_[static_cast<size_t>(n)]->soGetDescription());
}

// The item is appended to both the array and the Motif list at the end, keeping the two in the
// same order. If the new last position is beyond the bottom row shown, the list scrolls to it:
// with top 1 and 20 rows visible, adding the 21st item scrolls so that item 21 is at the bottom.
void guiBVNavigator::addLocation(bvAlignedReads* pBVAlignedReads, int nStart, int nEnd,
                                 const RWCString& soDescription) {
  bv2GotoItem* pItem =
      new bv2GotoItem(nStart, nEnd, pBVAlignedReads->nReferenceIndex_, soDescription);
  aBV2GotoItems_.append(pItem);
  const RWCString soLine = pItem->soGetDescription();
  XmString xms = XmStringCreateLocalized(const_cast<char*>(soLine.data()));
  XmListAddItemUnselected(widNavigatorList_, xms, 0);
  XmStringFree(xms);
  recordTestEvent("bv navigator line " + soLine);
  int nTop = 0, nVisible = 0;
  XtVaGetValues(widNavigatorList_, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible,
                nullptr);
  const int nLast = aBV2GotoItems_.length();
  if (nLast > nTop + nVisible - 1) XmListSetBottomPos(widNavigatorList_, nLast);
}

// The pointers move from pList to this navigator, which then deletes them when it is destroyed;
// pList is emptied by removeLast, not cleared and destroyed. The whole Motif list is then rebuilt
// from every item, and the strings are freed since the list keeps copies.
void guiBVNavigator::addAGotoList(bv2GotoItemList* pList) {
  aBV2GotoItems_.increaseButNotDecreaseMaxLength(
      static_cast<size_t>(aBV2GotoItems_.length() + pList->length()));
  for (int n = 0; n < pList->length(); ++n) aBV2GotoItems_.append((*pList)[static_cast<size_t>(n)]);
  while (!pList->isEmpty()) pList->removeLast();
  std::vector<XmString> aItems;
  aItems.reserve(static_cast<size_t>(aBV2GotoItems_.length()));
  for (int n = 0; n < aBV2GotoItems_.length(); ++n) {
    const RWCString soLine = aBV2GotoItems_[static_cast<size_t>(n)]->soGetDescription();
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(soLine.data())));
  }
  XtVaSetValues(widNavigatorList_, XmNitems, aItems.empty() ? nullptr : aItems.data(),
                XmNitemCount, static_cast<int>(aItems.size()), nullptr);
  for (XmString xms : aItems) XmStringFree(xms);
  recordLines();
}

// Returns the 1-based list position of the selection, or 0 when nothing is selected; Motif's
// position array is allocated and has to be freed.
int guiBVNavigator::nGetSelectedPosition() {
  int* pPositions = nullptr;
  int nSelected = 0;
  if (!XmListGetSelectedPos(widNavigatorList_, &pPositions, &nSelected) || nSelected == 0)
    return 0;
  const int nPosition = pPositions[0];
  XtFree(reinterpret_cast<char*>(pPositions));
  return nPosition;
}

// Go opens a window for the item's reference if none is open, unlike Prev and Next, which only use
// an existing one.
void guiBVNavigator::userPushedGo() {
  const int nPosition = nGetSelectedPosition();
  if (nPosition == 0) {
    popupErrorMessage2(widTopLevel_, "First click on an item before clicking \"Go\"");
    return;
  }
  const bv2GotoItem* pItem = aBV2GotoItems_[static_cast<size_t>(nPosition - 1)];
  bvAlignedReads* pWindow =
      bamView::pGlobalBamView_->pGetBVAlignedReadsForReferenceOrMakeOne(pItem->nReferenceIndex_);
  pWindow->scrollAndMoveCursor(pItem->nEnd_);
}

void guiBVNavigator::userPushedPrevNotNext(bool bPrevNotNext) {
  if (aBV2GotoItems_.isEmpty()) {
    popupErrorMessage2(widTopLevel_,
                       "There are no items in this list, so there is nothing to go to");
    return;
  }
  bool bRingBell = false;
  // The target comes back as a 0-based index into the items, and the list position is that plus
  // one.
  const int nTarget = nGetPrevNextTarget(aBV2GotoItems_.length(), nGetSelectedPosition(),
                                         bPrevNotNext, bRingBell);
  if (bRingBell) XBell(XtDisplay(widTopLevel_), 0);
  const bv2GotoItem* pItem = aBV2GotoItems_[static_cast<size_t>(nTarget)];
  bvAlignedReads* pWindow =
      bamView::pGlobalBamView_->pGetBVAlignedReadsForReference(pItem->nReferenceIndex_);
  if (!pWindow) {
    popupErrorMessage2(widTopLevel_,
                       "There is currently no BVAligned Reads Window with this reference sequence");
    return;
  }
  pWindow->scrollAndMoveCursor(pItem->nEnd_);
  const int nPosition = nTarget + 1;
  int nTop = 0, nVisible = 0;
  XtVaGetValues(widNavigatorList_, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible,
                nullptr);
  // The target row is scrolled into view: to the top if it lies above the first visible row, to
  // the bottom if it lies below the last.
  if (nPosition < nTop)
    XmListSetPos(widNavigatorList_, nPosition);
  else if (nPosition > nTop + nVisible - 1)
    XmListSetBottomPos(widNavigatorList_, nPosition);
  // Selecting with notify set to True runs the single-selection callback, so the target's
  // description also appears in the message box.
  XmListSelectPos(widNavigatorList_, nPosition, True);
}

void guiBVNavigator::userSingleClicked() {
  const int nPosition = nGetSelectedPosition();
  if (nPosition == 0) return;
  RWCString soText = aBV2GotoItems_[static_cast<size_t>(nPosition - 1)]->soDescription_;
  short nColumns = 0;
  XtVaGetValues(widMessages_, XmNcolumns, &nColumns, nullptr);
  // The description is wrapped to the message box's column count before it is shown.
  breakIntoShorterLines(soText, nColumns);
  XmTextSetString(widMessages_, const_cast<char*>(soText.data()));
}

void guiBVNavigator::userPushedSave() {
  // closed while the chooser or the question waits, the navigator goes
  // once they are answered; gone some other way, it saves nothing
  const GuiWindowInUse inUse(widTopLevel_);
  const RWCString soFile = GuiApp::popupFileSelector("Save list to file", "*.*", "list.txt");
  // Both a cancelled chooser and a window that went while the chooser was open end the save.
  if (soFile.isNull() || inUse.bWindowWent()) return;
  const FileName filList(soFile);
  if (filList.bFileByThisNameExists() &&
      !GuiApp::popupDecisionMessage("File %s exists.  Replace?", filList.data()))
    return;
  // Checked again because the window can go while the replace question waits.
  if (inUse.bWindowWent()) return;
  saveNavigatorList2(aBV2GotoItems_, filList);
}
