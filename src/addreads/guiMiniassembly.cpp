/*
 * Builds and runs the "Reassemble Some Contigs" window on top of the miniassembly logic it
 * inherits. The left list shows every contig of the open assembly, the right list shows the
 * contigs chosen for reassembly, and text fields and a radio box collect the assembler options and
 * the singlet choice. Each Motif callback in the anonymous namespace turns its client data back
 * into the window object and calls a member inside guiRunInCallbackWrapper. Reassemble checks the
 * fields, runs the script through runScriptWithCancelWindow (which the constructor installs as the
 * run hook), shows the new contigs and, if the user accepts, merges them and deletes the window
 * object. createWindow must run before any list method, because those methods write to the list
 * widgets it creates.
 */
#include "guiMiniassembly.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "assembly.h"
#include "contig.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiMultiContigNavigator.h"
#include "guiQuestions.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "helperProcesses.h"
#include "popupMessages.h"
#include "sorvel.h"

namespace {

// Every callback is registered with the window object as client data; createWindow always passes
// this.
guiMiniassembly* pWin(XtPointer p) { return static_cast<guiMiniassembly*>(p); }

void cbMoveHighlightedToRight(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWin(p)->userPushedMoveHighlightedToRight(); });
}
void cbClearRightListButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWin(p)->userPressedClearRightListButton(); });
}
void cbClearHighlightedContigsInRightListButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWin(p)->userPressedClearHighlightedContigsInRightListButton(); });
}
void cbReassembleButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWin(p)->userPushedReassembleButton(); });
}
void cbCancelButton(Widget, XtPointer p, XtPointer) {
  // A null client data does nothing; otherwise the window object is deleted, and its destructor
  // takes down the shell.
  if (!p) return;
  guiRunInCallbackWrapper([p] { delete pWin(p); });
}

// Replaces every item of the list with the given strings. The XmStrings are freed right after the
// set, because the list keeps its own copies. An empty vector passes a null item array with a
// count of zero. Scrolling so the last item is at the bottom shows the newest entries: for
// example, five items put item 5 at the bottom.
void setList(Widget widList, const std::vector<RWCString>& aItems) {
  std::vector<XmString> a;
  for (const RWCString& so : aItems) a.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  XtVaSetValues(widList, XmNitems, a.empty() ? nullptr : a.data(), XmNitemCount, int(a.size()), nullptr);
  for (XmString s : a) XmStringFree(s);
  if (!a.empty()) XmListSetBottomPos(widList, int(a.size()));
}

// Returns the 1-based positions selected in the list, sorted ascending, or an empty vector when
// nothing is selected. The array Motif allocates is freed with XtFree, and callers turn position p
// into index p - 1.
std::vector<int> aSelectedPositions(Widget widList) {
  int* pn = nullptr;
  int nCount = 0;
  std::vector<int> a;
  if (XmListGetSelectedPos(widList, &pn, &nCount)) {
    a.assign(pn, pn + nCount);
    XtFree(reinterpret_cast<char*>(pn));
  }
  std::sort(a.begin(), a.end());
  return a;
}

// Copies the field's text and frees Motif's copy; a null string becomes an empty one.
RWCString soTextOf(Widget w) {
  char* sz = XmTextFieldGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// Creates a managed push button placed by the given form constraints, and calls pfn with p as
// client data when the button is activated.
Widget widButton(Widget parent, const char* szLabel, XtCallbackProc pfn, XtPointer p, Arg* pArgs, int nArgs) {
  Widget w = XtCreateManagedWidget(szLabel, xmPushButtonWidgetClass, parent, pArgs, Cardinal(nArgs));
  XtAddCallback(w, XmNactivateCallback, pfn, p);
  return w;
}

// Set by the cancel button or by the window manager's close request, and read by the polling loop
// below. It lives on that function's stack, which is why the shell that holds the callbacks is
// destroyed before the function returns.
struct cancelState {
  bool bCancelled = false;
};

void cbCancelMiniassembly(Widget, XtPointer p, XtPointer) { static_cast<cancelState*>(p)->bCancelled = true; }

}  // namespace

// Keeps the GUI alive by processing X events itself until the helper ends or is killed.
void runScriptWithCancelWindow(const std::vector<std::string>& aArgv) {
  // a process group of its own, which the cancel ends as a whole; no
  // terminal input, whatever started the editor
  helperStart how;
  how.bInputFromNull = true;
  // A negative pid means the helper could not be started; the error is shown and no cancel window
  // is made.
  const pid_t pid = startHelperProgram(aArgv, how);
  if (pid < 0) {
    popupErrorMessage("Problem %d running fork so cannot run miniassembly %s", int(pid), aArgv[0].c_str());
    return;
  }
  GuiApp* pApp = GuiApp::pGetGuiApp();
  cancelState state;
  // XmDO_NOTHING stops the window manager from destroying the shell; its close request goes to
  // cbCancelMiniassembly instead.
  Widget shell = XtVaCreatePopupShell("miniassemblyCancel", topLevelShellWidgetClass, pApp->widGetTopLevel(),
                                      XmNtitle, "Miniassembly", XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Widget button = XtVaCreateManagedWidget("    Cancel Miniassembly    ", xmPushButtonWidgetClass, shell, nullptr);
  XtAddCallback(button, XmNactivateCallback, cbCancelMiniassembly, &state);
  // the window manager's close request cancels, as the button does
  handleWindowManagerDelete2(shell, cbCancelMiniassembly, &state);
  XtPopup(shell, XtGrabNone);
  // only the cancel window answers while the script runs
  XtAddGrab(shell, True, False);
  XtAppContext app = XtWidgetToApplicationContext(shell);
  int nStatus = 0;
  bool bEnded = false;
  const GuiNestedLoop loop;
  while (!bEnded) {
    // Checked on each pass; a nonzero return ends the loop with nStatus filled in.
    const int nEnded = nWaitForHelperProgram(pid, false, &nStatus);
    if (nEnded != 0) {
      bEnded = true;
      break;
    }
    // The flag is set while XtAppProcessEvent runs, so a cancel is noticed on the following pass.
    if (state.bCancelled) {
      std::cerr << "killing process group " << pid << " of the miniassembly" << std::endl;
      nEndHelperProgram(pid, &nStatus);
      bEnded = true;
      break;
    }
    // One pending event is handled per pass. When no event is queued the loop sleeps 20000
    // microseconds (20 ms) so it does not spin, which also limits how late the helper's end is
    // noticed.
    if (XtAppPending(app))
      XtAppProcessEvent(app, XtIMAll);
    else
      usleep(20000);
  }
  // The grab is released before the shell goes away, so input returns to the other windows.
  XtRemoveGrab(shell);
  // off the screen now: inside a callback the toolkit destroys the shell
  // only when the callback ends, after the questions that follow
  XtPopdown(shell);
  XtDestroyWidget(shell);
  // XSync sends the popdown and destroy to the server, so the cancel window is gone before any
  // question that follows.
  XSync(XtDisplay(pApp->widGetTopLevel()), False);
  // A cancelled run is not reported. Otherwise any status other than a normal exit with code 0,
  // such as death by a signal, is logged.
  if (!state.bCancelled && !(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0))
    std::cerr << "error " << nStatus << " when running ombryQuelp.  See xterm for details." << std::endl;
}

// pfnRunScript_ is shared by every miniassembly object, so the cancel-window runner stays
// installed after this window is gone.
guiMiniassembly::guiMiniassembly() { pfnRunScript_ = runScriptWithCancelWindow; }

// widPopupShell_ is still null if createWindow never ran, and then nothing is destroyed.
guiMiniassembly::~guiMiniassembly() {
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
}

// fractionBase 100 makes form positions into percentages. The left list spans 0 to 45 and the
// right list runs from 50 to the right edge. Buttons, option fields and the radio box stack below
// the lists, with Reassemble at 20 to 40 and Cancel at 60 to 80 on the bottom row. Both lists are
// filled before the shell pops up.
void guiMiniassembly::createWindow() {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  widPopupShell_ = XtVaCreatePopupShell("miniassembly", topLevelShellWidgetClass, pApp->widGetTopLevel(), XmNtitle,
                                        "Reassemble Some Contigs", XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbCancelButton, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNfractionBase, 100, nullptr);
  Widget left = XtVaCreateManagedWidget("All Contigs:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                        XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtVaCreateManagedWidget("Contigs to Reassemble:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                          XmNtopOffset, 20, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 50, nullptr);
  // Both scrolled lists use the same two arguments: 20 visible rows, and extended selection so
  // several contigs can be picked at once.
  Arg args[10];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 20), ++n;
  XtSetArg(args[n], XmNselectionPolicy, XmEXTENDED_SELECT), ++n;
  widAllContigsList_ = XmCreateScrolledList(form, const_cast<char*>("all_contigs"), args, Cardinal(n));
  // The constraints go on the ScrolledWindow parent, because that widget, not the list, is the
  // form's child.
  XtVaSetValues(XtParent(widAllContigsList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, left,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45,
                nullptr);
  XtManageChild(widAllContigsList_);
  widContigsToReassembleList_ = XmCreateScrolledList(form, const_cast<char*>("contigs_to_reassemble"), args, Cardinal(n));
  XtVaSetValues(XtParent(widContigsToReassembleList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, left,
                XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 50, XmNrightAttachment, XmATTACH_FORM,
                nullptr);
  XtManageChild(widContigsToReassembleList_);
  // n is reset before each button so the argument array is refilled from its start.
  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNtopWidget, XtParent(widAllContigsList_)), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  Widget move = widButton(form, "Move Highlighted To Right", cbMoveHighlightedToRight, this, args, n);
  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNtopWidget, XtParent(widContigsToReassembleList_)), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNleftPosition, 50), ++n;
  Widget clear = widButton(form, "Clear List", cbClearRightListButton, this, args, n);
  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNtopWidget, clear), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNleftPosition, 50), ++n;
  Widget clearHighlighted =
      widButton(form, "Clear Highlighted", cbClearHighlightedContigsInRightListButton, this, args, n);
  (void)move;
  Widget row = XtVaCreateManagedWidget("numbers", xmRowColumnWidgetClass, form, XmNorientation, XmHORIZONTAL,
                                       XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, clearHighlighted,
                                       XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtVaCreateManagedWidget("-minscore ", xmLabelWidgetClass, row, nullptr);
  widMinscore_ = XtVaCreateManagedWidget("minscore", xmTextFieldWidgetClass, row, XmNcolumns, 4, nullptr);
  XtVaCreateManagedWidget("-minmatch", xmLabelWidgetClass, row, nullptr);
  widMinmatch_ = XtVaCreateManagedWidget("minmatch", xmTextFieldWidgetClass, row, XmNcolumns, 4, nullptr);
  XtVaCreateManagedWidget("-forcelevel", xmLabelWidgetClass, row, nullptr);
  widForcelevel_ = XtVaCreateManagedWidget("forcelevel", xmTextFieldWidgetClass, row, XmNcolumns, 4, nullptr);
  Widget optionsLabel = XtVaCreateManagedWidget("other quelp options:", xmLabelWidgetClass, form, XmNtopAttachment,
                                                XmATTACH_WIDGET, XmNtopWidget, row, XmNleftAttachment, XmATTACH_FORM,
                                                nullptr);
  widOtherAssemblerOptions_ = XtVaCreateManagedWidget(
      "quelp options", xmTextFieldWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, row,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, optionsLabel, XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget singletsLabel = XtVaCreateManagedWidget(
      "What to do with miniassembly singlet reads:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widOtherAssemblerOptions_, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // Only the first toggle is kept: in a radio box one toggle is set at a time, so its state alone
  // tells the choice, and it starts set.
  Widget radio = XmCreateRadioBox(form, const_cast<char*>("singlets"), nullptr, 0);
  XtVaSetValues(radio, XmNorientation, XmHORIZONTAL, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, singletsLabel,
                XmNleftAttachment, XmATTACH_FORM, nullptr);
  widPutSingletsIntoSeparateContigs_ =
      XtVaCreateManagedWidget("Put into separate contigs", xmToggleButtonWidgetClass, radio, XmNset, True, nullptr);
  XtVaCreateManagedWidget("Discard from assembly", xmToggleButtonWidgetClass, radio, nullptr);
  XtManageChild(radio);
  widReassembleButton_ = XtVaCreateManagedWidget(
      "Reassemble", xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, radio,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 20,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 40, nullptr);
  XtAddCallback(widReassembleButton_, XmNactivateCallback, cbReassembleButton, this);
  Widget cancel = XtVaCreateManagedWidget(
      "Cancel", xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, radio,
      XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 60,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 80, nullptr);
  XtAddCallback(cancel, XmNactivateCallback, cbCancelButton, this);
  putContigsInLeftContigsList();
  putContigsInRightContigsList();
  XtPopup(widPopupShell_, XtGrabNone);
}

// Refills the left list with every contig of the open assembly in assembly order. The same contigs
// are recorded in aAllContigsListed_, so a selected position can be mapped back to its contig
// later. With no assembly, both the list and the record are empty.
void guiMiniassembly::putContigsInLeftContigsList() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  std::vector<RWCString> a;
  aAllContigsListed_.clear();
  for (int c = 0; pAssembly && c < pAssembly->nNumContigs(); ++c) {
    a.push_back(soContigItemText(pAssembly->pGetContig(c)));
    aAllContigsListed_.append(pAssembly->pGetContig(c));
  }
  setList(widAllContigsList_, a);
}

// Adds the contigs named in the parameters' list of new contigs to the chosen ones, then redraws
// the right list.
void guiMiniassembly::putContigsInRightContigsList() {
  putNewContigsInList();
  refreshRightList();
}

// Stale contigs are dropped before listing, so the right list matches aContigsToReassemble_ item
// for item. The removal by position below relies on that match.
void guiMiniassembly::refreshRightList() {
  // a contig joined, torn or removed since it was chosen is gone; it can
  // neither be shown nor reassembled
  bForgetContigsNoLongerInAssembly();
  std::vector<RWCString> a;
  for (int n = 0; n < aContigsToReassemble_.length(); ++n) a.push_back(soContigItemText(aContigsToReassemble_[n]));
  setList(widContigsToReassembleList_, a);
}

// Each selected position p becomes index p - 1 of aAllContigsListed_; for example, positions 1 and
// 4 become indexes 0 and 3. findAgain sorts those contigs into ones still in the assembly and
// names of ones that are gone.
void guiMiniassembly::userPushedMoveHighlightedToRight() {
  const std::vector<int> a = aSelectedPositions(widAllContigsList_);
  if (a.empty()) {
    popupErrorMessage("You must select the contigs you want to move to the right list.  See instructions by clicking on 'help'");
    return;
  }
  std::vector<int> aIndexes;
  for (int p : a) aIndexes.push_back(p - 1);
  std::vector<Contig*> aFound;
  std::vector<RWCString> aGone;
  aAllContigsListed_.findAgain(SorVel::pGlobalSorVel_->pAssembly_, aIndexes, aFound, aGone);
  // an entry whose contig went gives way before a contig that may have
  // taken its address is noted
  bForgetContigsNoLongerInAssembly();
  // A contig already on the right list is appended again; duplicates are removed only when
  // reassembly starts.
  for (Contig* p : aFound) chooseContig(p);
  refreshRightList();
  // Gone contigs are listed by name in a single error message.
  if (aGone.empty()) return;
  RWCString soMessage =
      "These contigs of the list are no longer in the assembly (they were joined, torn or removed since the list was "
      "made), so they were not moved:";
  for (const RWCString& so : aGone) soMessage += " " + so;
  popupErrorMessageNoFormat(soMessage);
}

void guiMiniassembly::userPressedClearRightListButton() {
  aContigsToReassemble_.clear();
  refreshRightList();
}

void guiMiniassembly::userPressedClearHighlightedContigsInRightListButton() {
  std::vector<int> a = aSelectedPositions(widContigsToReassembleList_);
  if (a.empty()) {
    popupErrorMessage(
        "You must first select the contigs you want to remove from the right list.  See instructions by clicking on 'help'");
    return;
  }
  // Removes from the highest position down, so earlier removals do not shift indexes still to be
  // removed; for example, selected positions 2 and 5 remove index 4 and then index 1. Positions
  // beyond the current list length are ignored.
  for (auto it = a.rbegin(); it != a.rend(); ++it)
    if (*it >= 1 && *it <= aContigsToReassemble_.length()) aContigsToReassemble_.removeAt(size_t(*it - 1));
  refreshRightList();
}

// The fields are checked only when the list is non-empty; with an empty list,
// pRunAndLoadNewAssembly reports that instead.
void guiMiniassembly::userPushedReassembleButton() {
  if (aContigsToReassemble_.length() > 0 &&
      !bUserEnteredFieldsAreOK(soTextOf(widMinscore_), soTextOf(widMinmatch_), soTextOf(widForcelevel_),
                               soTextOf(widOtherAssemblerOptions_),
                               XmToggleButtonGetState(widPutSingletsIntoSeparateContigs_)))
    return;
  // A null result means the run was refused or failed and has already been reported. The right
  // list is refreshed either way, because that call may have removed duplicate contigs.
  Assembly* pNew = pRunAndLoadNewAssembly();
  refreshRightList();
  if (!pNew) return;
  RWCString soText;
  for (int c = 0; c < pNew->nNumContigs(); ++c)
    soText += "one contig with " + RWCString(long(pNew->pGetContig(c)->nGetNumberOfFragsInContig())) + " reads\n";
  // The box height is the contig count plus 6, capped at 20: 3 contigs give 9, and 30 contigs give
  // 20.
  TextBox* pBox = new TextBox("Miniassembly Contigs", std::min(pNew->nNumContigs() + 6, 20), soText);
  pBox->makeVisible();
  // Answering no discards the new assembly but keeps the window and its list, so the user can
  // change options and reassemble.
  if (!bGuiGetAnswerYesNo("new miniassembly contains " + RWCString(long(pNew->nNumContigs())) +
                          " contig(s) as in other box that just popped up\nAre you finished mini-assembling these "
                          "contigs? (yes) (If you answer \"no\", you may reassemble them again.)")) {
    discardNewAssembly(pNew);
    return;
  }
  const std::vector<Contig*> aContigs = aMergeNewAssembly(pNew);
  // An empty result, from a refused merge or one that produced no contigs, returns with the window
  // left open.
  if (aContigs.empty()) return;
  // The merged contigs, new contigs first and then any singlet contigs, are listed in a navigator
  // window that the main window keeps.
  gotoList* pList = new gotoList();
  for (Contig* p : aContigs)
    pList->apGotoItem_.append(new gotoItem(p, nullptr, 1, 1, 1, 1, soContigItemText(p), false, nullptr));
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator("New Contigs", "", "", 50, "", nullptr, nullptr, nullptr, pList, nullptr, "", false);
  pNavigator->scrollDownToBottom();
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  SorVel::pGlobalSorVel_->updateContigListOnMainSorvelWindow();
  // This must come last: nothing of the object is used after it, and the destructor takes down the
  // window.
  delete this;
}
