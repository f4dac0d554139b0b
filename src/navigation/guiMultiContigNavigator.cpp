/*
 * Builds the navigator window and carries out its buttons on top of navigatorState, whose
 * actionFor decides what a control means and whose goTo moves to an entry. Each navigator sits in
 * a process-wide vector in order of making: the constructor adds it and the destructor removes it.
 * Every button and the list's double click pass through guiMultiContigNavigatorXtButtonCb. That
 * callback maps the widget to a control, asks actionFor for an action and performs it. Entries
 * arrive through appendToMultiContigNavigator, shown at once, or appendToList followed by
 * displayList. Dismiss and the close box end in popDownAndDestroy, which deletes the navigator.
 */
#include "guiMultiContigNavigator.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <vector>

#include "contigWin.h"
#include "filename.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiListHeading.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "vek_exception.h"

// Stays null until the assembly view installs it. The destructor calls it only when the navigator
// has an assembly view and no contig window.
void (*guiMultiContigNavigator::pfnAssemblyViewNavigatorGone_)(assemblyView*, guiMultiContigNavigator*) = nullptr;

namespace {

// A function-local static, built on first use, so the vector exists whenever any navigator is made
// or destroyed.
std::vector<guiMultiContigNavigator*>& aAllNavigators() {
  static std::vector<guiMultiContigNavigator*> a;
  return a;
}

}  // namespace

// The activate callback of every button and the list's double click.
void guiMultiContigNavigatorXtButtonCb(Widget widPushed, void* pNavigator, XmSelectionBoxCallbackStruct*) {
  guiRunInCallbackWrapper([widPushed, pNavigator] {
    static_cast<guiMultiContigNavigator*>(pNavigator)->guiMultiContigNavigatorXtButtonCb2(widPushed);
  });
}

namespace {

// Adapts the Xt callback signature to the shared button callback; the navigator arrives as client
// data.
void cbButton(Widget w, XtPointer p, XtPointer pCallData) {
  guiMultiContigNavigatorXtButtonCb(w, p, static_cast<XmSelectionBoxCallbackStruct*>(pCallData));
}

// The window manager's close request does what Dismiss does.
void cbCloseRequest(Widget, XtPointer p, XtPointer) {
  // The close request becomes a push of Dismiss, so both take the same path.
  guiMultiContigNavigatorXtButtonCb(static_cast<guiMultiContigNavigator*>(p)->widDismissButton_, p, nullptr);
}

// Motif returns a new XmString that the caller must free with XmStringFree.
XmString xmsOf(const RWCString& so) { return XmStringCreateLocalized(const_cast<char*>(so.data())); }

}  // namespace

guiMultiContigNavigator::guiMultiContigNavigator(const RWCString& soTitle, const RWCString& soHeading1,
                                                 const RWCString& soHeading2, int nColumns,
                                                 const RWCString& soUserButtonLabel,
                                                 navigatorUserCallback pUserCallback, void* pUserClientData,
                                                 Widget widParent, gotoList* pGotoList, ContigWin* pContigWin,
                                                 const RWCString& soHeading3, bool bUserButtonWorksWithEmptyList)
    : pUserCallback_(pUserCallback), pUserClientData_(pUserClientData), soTitle_(soTitle) {
  pContigWin_ = pContigWin;
  bUserButtonWorksWithEmptyList_ = bUserButtonWorksWithEmptyList;
  // The window's navigator pointer is set before anything is built. The destructor clears it only
  // if it still points here.
  if (pContigWin_) pContigWin_->pGuiMultiContigNavigator_ = this;
  bMadeItsOwnList_ = pGotoList == nullptr;
  // bMadeItsOwnList_ records the case where no list was given, so the destructor knows to free
  // this list.
  pGotoList_ = pGotoList ? pGotoList : new gotoList;
  nCurrentPosition_ = -1;
  aAllNavigators().push_back(this);

  const bool bParentGiven = widParent != nullptr;
  Widget widOver = bParentGiven ? widParent : GuiApp::pGetGuiApp()->widGetTopLevel();
  Dimension nParentWidth = 0, nParentHeight = 0;
  XtVaGetValues(widOver, XmNwidth, &nParentWidth, XmNheight, &nParentHeight, nullptr);
  int nParentX = 0, nParentY = 0;
  // Before the parent is realized it has no place on screen, so the position stays 0,0.
  if (XtIsRealized(widOver)) getPlaceOnScreen(widOver, nParentX, nParentY);

  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNtitle, soTitle.data()); ++n;
  XtSetArg(args[n], XmNallowShellResize, True); ++n;
  XtSetArg(args[n], XmNtransient, False); ++n;
  XtSetArg(args[n], XmNdeleteResponse, XmDO_NOTHING); ++n;
  if (bParentGiven) {
    XtSetArg(args[n], XmNx, static_cast<Position>(nParentX)); ++n;
    // The window opens just below its parent. For example, a parent at y 200 and 500 high gives y
    // 700. The cap keeps the value inside the short Position type.
    XtSetArg(args[n], XmNy, static_cast<Position>(std::min(nParentY + nParentHeight, 30000))); ++n;
  }
  // The shell's Xt parent is always the top-level window; widParent only sets where it appears.
  widPopupShell_ =
      XtCreatePopupShell("sorvel", topLevelShellWidgetClass, GuiApp::pGetGuiApp()->widGetTopLevel(), args, n);
  handleWindowManagerDelete2(widPopupShell_, cbCloseRequest, this);

  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);

  // A non-empty third heading adds a third row to the heading text.
  const bool bThreeHeadings = !soHeading3.isNull();
  const RWCString soHeading = soNavigatorHeadingText(soHeading1, soHeading2, soHeading3);
  // the headings move sideways with the list below them
  Widget widHeadingClip = widMakeListHeadingClip(widForm);
  XtVaSetValues(widHeadingClip, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  widHeadingText_ = XtVaCreateManagedWidget(
      "navtextfield", xmTextWidgetClass, widHeadingClip, XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNcolumns, static_cast<short>(nColumns), XmNrows,
      static_cast<short>(bThreeHeadings ? 3 : 2), XmNvalue, soHeading.data(), nullptr);

  const bool bUserButton = pUserCallback_ != nullptr;
  const int nButtons = bUserButton ? 6 : 5;
  int nButton = 0;
  XtPointer pThis = static_cast<XtPointer>(this);
  // Each call takes the next index in nButton, so the order of calls sets the left-to-right order.
  // With 6 buttons, the user button sits between Save and Dismiss.
  auto makeButton = [&](const char* szLabel) {
    int nLeft = 0, nRight = 0;
    getNavigatorButtonSpan(nButton++, nButtons, nLeft, nRight);
    Widget w = XtVaCreateManagedWidget(szLabel, xmPushButtonWidgetClass, widForm, XmNtraversalOn, False,
                                       XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
                                       XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                                       XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
    XtAddCallback(w, XmNactivateCallback, cbButton, pThis);
    return w;
  };
  widGoButton_ = makeButton("Go");
  widPrevButton_ = makeButton("Prev");
  widNextButton_ = makeButton("Next");
  widSaveButton_ = makeButton("Save");
  if (bUserButton) widUserButton_ = makeButton(soUserButtonLabel.data());
  widDismissButton_ = makeButton("Dismiss");
  // Lines up each button's top with Go. widUserButton_ is null without a callback and is skipped.
  for (Widget w : {widPrevButton_, widNextButton_, widSaveButton_, widUserButton_, widDismissButton_})
    if (w) XtVaSetValues(w, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widGoButton_, nullptr);

  std::vector<XmString> aItems;
  aItems.reserve(static_cast<size_t>(nGetNumEntries()));
  // Entries are numbered from 1, so the items follow list order starting at entry 1.
  for (int nEntry = 1; nEntry <= nGetNumEntries(); ++nEntry)
    aItems.push_back(xmsOf(pGetEntry(nEntry)->soFullDescription_));
  XmString xmsTitle = xmsOf(soTitle);
  n = 0;
  Arg boxArgs[10];
  XtSetArg(boxArgs[n], XmNdialogType, XmDIALOG_COMMAND); ++n;
  XtSetArg(boxArgs[n], XmNmarginHeight, 0); ++n;
  XtSetArg(boxArgs[n], XmNmarginWidth, 0); ++n;
  XtSetArg(boxArgs[n], XmNtextColumns, static_cast<short>(nColumns)); ++n;
  XtSetArg(boxArgs[n], XmNmustMatch, True); ++n;
  // An empty list passes no item array and a count of 0.
  XtSetArg(boxArgs[n], XmNlistItems, aItems.empty() ? nullptr : aItems.data()); ++n;
  XtSetArg(boxArgs[n], XmNlistItemCount, static_cast<int>(aItems.size())); ++n;
  XtSetArg(boxArgs[n], XmNlistLabelString, xmsTitle); ++n;
  XtSetArg(boxArgs[n], XmNlistVisibleItemCount, 15); ++n;
  widSelectionBox_ = XmCreateSelectionBox(widForm, const_cast<char*>("navigator"), boxArgs, n);
  // The selection box keeps its own copies of the items and label, so these are freed right away.
  for (XmString xms : aItems) XmStringFree(xms);
  XmStringFree(xmsTitle);
  // The command box's text field and its label are removed, leaving only the list.
  for (unsigned char ucChild : {XmDIALOG_TEXT, XmDIALOG_SELECTION_LABEL})
    if (Widget w = XmSelectionBoxGetChild(widSelectionBox_, ucChild)) XtUnmanageChild(w);
  XtVaSetValues(widSelectionBox_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widHeadingClip,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, widGoButton_, XmNbottomOffset, 10, nullptr);
  widList_ = XmSelectionBoxGetChild(widSelectionBox_, XmDIALOG_LIST);
  XtVaSetValues(widList_, XmNselectionPolicy, XmSINGLE_SELECT, XmNtraversalOn, False, nullptr);
  // A double click on an item arrives with widList_ as the widget, which the button handler reads
  // as eNavigatorDoubleClick.
  XtAddCallback(widList_, XmNdefaultActionCallback, cbButton, pThis);
  XtManageChild(widSelectionBox_);
  // The heading scrolls sideways together with the list below it.
  headingFollowsList(widHeadingText_, widList_);

  // below its window, but never partly off the screen
  keepShellOnScreen(widPopupShell_);
  XtPopup(widPopupShell_, XtGrabNone);
  // Only in test mode: the window is waited for until visible, and the places of its widgets are
  // recorded.
  if (getenv("SORVEL_TEST_EVENTS")) {
    waitUntilDialogIsVisible(widPopupShell_);
    const RWCString soPrefix = "navigator widget";
    recordWidgetPlace(soPrefix, "list", widList_);
    recordWidgetPlace(soPrefix, "Go", widGoButton_);
    recordWidgetPlace(soPrefix, "Prev", widPrevButton_);
    recordWidgetPlace(soPrefix, "Next", widNextButton_);
    recordWidgetPlace(soPrefix, "Save", widSaveButton_);
    if (widUserButton_) recordWidgetPlace(soPrefix, "user", widUserButton_);
    recordWidgetPlace(soPrefix, "Dismiss", widDismissButton_);
    recordShownForTests();
  }
}

guiMultiContigNavigator::~guiMultiContigNavigator() {
  auto& a = aAllNavigators();
  // Leaves the process-wide vector first, so the counts no longer include a navigator being torn
  // down.
  a.erase(std::remove(a.begin(), a.end(), this), a.end());
  // A navigator tied to a window is unregistered only from that window; otherwise the assembly
  // view is told through the installed hook.
  if (pContigWin_) {
    if (pContigWin_->pGuiMultiContigNavigator_ == this) pContigWin_->pGuiMultiContigNavigator_ = nullptr;
  } else if (pAssemblyView_) {
    if (pfnAssemblyViewNavigatorGone_) pfnAssemblyViewNavigatorGone_(pAssemblyView_, this);
  }
  // A navigator that belonged to a window may still have joined the list
  // when the window closed.
  if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->bRemoveGuiMultiContigNavigator(this);
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
  recordTestEvent("navigator dismissed: " + soTitle_);
  // Owning: the entries and the list are freed. Self-made but not owning: only the list is freed.
  // A given list that is not owned: neither is freed.
  if (bOwnsListAndEntries_) {
    pGotoList_->apGotoItem_.clearAndDestroy();
    delete pGotoList_;
  } else if (bMadeItsOwnList_) {
    // the list it made itself, without the entries that others keep
    delete pGotoList_;
  }
}

int guiMultiContigNavigator::nGetNumberOfNavigators() { return static_cast<int>(aAllNavigators().size()); }

// n counts from 0 in order of making and must be below nGetNumberOfNavigators().
guiMultiContigNavigator* guiMultiContigNavigator::pGetNavigator(int n) {
  return aAllNavigators()[static_cast<size_t>(n)];
}

// Each navigator of the closing window drops it and is handed to the application's list. This is
// why the destructor also removes itself from that list.
void guiMultiContigNavigator::contigWinClosing(ContigWin* pContigWin) {
  for (guiMultiContigNavigator* p : aAllNavigators()) {
    if (p->pContigWin_ != pContigWin) continue;
    p->pContigWin_ = nullptr;
    if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(p);
  }
}

void guiMultiContigNavigator::recordShownForTests() const {
  if (!getenv("SORVEL_TEST_EVENTS")) return;
  recordTestEvent("navigator shown: " + soTitle_ + " (" + RWCString(static_cast<long>(nGetNumEntries())) +
                  " entries)");
}

// The entry is added to the list and its line appended as the last visible item.
void guiMultiContigNavigator::appendToMultiContigNavigator(gotoItem* pItem) {
  pGotoList_->apGotoItem_.append(pItem);
  XmString xms = xmsOf(pItem->soFullDescription_);
  XmListAddItemUnselected(widList_, xms, 0);
  XmStringFree(xms);
}

void guiMultiContigNavigator::appendToList(gotoItem* pItem) { pGotoList_->apGotoItem_.append(pItem); }

// The whole shown list is rebuilt. All items are deleted and every entry's line is added again, so
// earlier lines and selections are lost.
void guiMultiContigNavigator::displayList(bool bSortFirst) {
  if (bSortFirst) pGotoList_->sortByPosition();
  std::vector<XmString> aItems;
  aItems.reserve(static_cast<size_t>(nGetNumEntries()));
  for (int nEntry = 1; nEntry <= nGetNumEntries(); ++nEntry)
    aItems.push_back(xmsOf(pGetEntry(nEntry)->soFullDescription_));
  XmListDeleteAllItems(widList_);
  if (!aItems.empty()) XmListAddItemsUnselected(widList_, aItems.data(), static_cast<int>(aItems.size()), 0);
  for (XmString xms : aItems) XmStringFree(xms);
  recordShownForTests();
}

void guiMultiContigNavigator::gotoNextOrPreviousItem(bool bNext) {
  // Goes through the same handler as the buttons, so the result matches a real push of Next or
  // Prev.
  guiMultiContigNavigatorXtButtonCb2(bNext ? widNextButton_ : widPrevButton_);
}

void guiMultiContigNavigator::raiseWindow() {
  // An unrealized shell has no window to raise, so nothing happens.
  if (XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

void guiMultiContigNavigator::scrollDownToBottom() {
  int nVisible = 0;
  XtVaGetValues(widList_, XmNvisibleItemCount, &nVisible, nullptr);
  const int nEntries = nGetNumEntries();
  // Scrolls only when the entries overflow the view. With 20 entries and 15 visible, entry 20 goes
  // to the bottom and entries 6–20 show.
  if (nEntries > nVisible) XmListSetBottomPos(widList_, nEntries);
}

// delete this: the caller must not touch the navigator afterwards.
void guiMultiContigNavigator::popDownAndDestroy() { delete this; }

void guiMultiContigNavigator::saveNavigatorList() {
  // closed while the chooser or the question waits, the navigator goes
  // once they are answered; gone some other way, it saves nothing
  const GuiWindowInUse inUse(widPopupShell_);
  const RWCString soPath = GuiApp::popupFileSelector("Save list to file", "*.*", "list.txt");
  // Checked again after the overwrite question, since that is a second wait during which the
  // window can go.
  if (soPath.isNull() || inUse.bWindowWent()) return;
  if (FileName(soPath).bFileByThisNameExists() &&
      !bGuiGetAnswerYesNo("File " + soPath + " exists.  Save anyway?"))
    return;
  if (inUse.bWindowWent()) return;
  try {
    saveNavigatorList2(soPath);
  } catch (ExceptionBase& e) {
    // Write failures come back as ExceptionBase and are shown over the navigator instead of
    // leaving the callback.
    popupErrorMessage2(widPopupShell_, "%s", e.szGetMessage());
  }
}

void guiMultiContigNavigator::saveNavigatorList2(const RWCString& soPath) {
  saveList(soPath);
  recordTestEvent("navigator saved " + RWCString(static_cast<long>(nGetNumEntries())) + " lines to " + soPath);
}

int guiMultiContigNavigator::nGetSelectedPosition() const {
  int* pPositions = nullptr;
  int nSelected = 0;
  // Returns the 1-based position of the single selected item, or -1 when none is selected. The
  // position array from Motif is freed after it is read.
  if (!XmListGetSelectedPos(widList_, &pPositions, &nSelected) || nSelected == 0) return -1;
  VEK_ASSERT(nSelected == 1);
  const int nPosition = pPositions[0];
  XtFree(reinterpret_cast<char*>(pPositions));
  return nPosition;
}

void guiMultiContigNavigator::guiMultiContigNavigatorXtButtonCb2(Widget widPushed) {
  // Each widget maps to one control; a widget that matches none trips VEK_ASSERT.
  navigatorControl eControl = eNavigatorDismiss;
  if (widPushed == widDismissButton_)
    eControl = eNavigatorDismiss;
  else if (widPushed == widGoButton_)
    eControl = eNavigatorGo;
  else if (widPushed == widPrevButton_)
    eControl = eNavigatorPrev;
  else if (widPushed == widNextButton_)
    eControl = eNavigatorNext;
  else if (widPushed == widSaveButton_)
    eControl = eNavigatorSave;
  else if (widUserButton_ && widPushed == widUserButton_)
    eControl = eNavigatorUserButton;
  else if (widPushed == widList_)
    eControl = eNavigatorDoubleClick;
  else
    VEK_ASSERT(false);

  // Save never depends on the selection, so it passes -1. Every other control passes the selected
  // position for actionFor to judge.
  const navigatorAction a = actionFor(eControl, eControl == eNavigatorSave ? -1 : nGetSelectedPosition());
  switch (a.eKind) {
    case navigatorAction::eDismiss:
      // once a save of its list that waits for its file is answered
      guiCloseWindow(widPopupShell_, [this] { popDownAndDestroy(); });
      return;
    case navigatorAction::eError:
      popupErrorMessage2(widPopupShell_, "%s", a.soMessage.data());
      return;
    case navigatorAction::eSave:
      saveNavigatorList();
      return;
    case navigatorAction::eUserCallback:
      // the callback may destroy the navigator: nothing here after it
      pUserCallback_(a.nSelected == -1 ? nullptr : pGetEntry(a.nSelected), pUserClientData_);
      return;
    case navigatorAction::eGoTo:
      goToTarget(a.nTarget);
      return;
    case navigatorAction::eNothing:
      return;
  }
}

// Scrolls only when the target is out of view. With top 10 and 15 visible, entries 10–24 show:
// target 30 is put at the bottom (16–30), and target 5 at the top.
void guiMultiContigNavigator::goToTarget(int nPosition) {
  int nTop = 0, nVisible = 0;
  XtVaGetValues(widList_, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible, nullptr);
  if (nPosition < nTop)
    XmListSetPos(widList_, nPosition);
  else if (nPosition > nTop + nVisible - 1)
    XmListSetBottomPos(widList_, nPosition);
  // Selected with notify False, so no selection callback fires before goTo moves to the entry.
  XmListSelectPos(widList_, nPosition, False);
  goTo(nPosition);
}
