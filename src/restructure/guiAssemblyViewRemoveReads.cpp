/*
 * Runs the window that collects reads handed over by an assembly view's navigator and then either
 * saves the highlighted ones to a file or puts each into a contig of its own.
 * pullOutReadsOfAssemblyView makes at most one window per view and keeps it in the view's
 * pRemoveReads_. It feeds new entries through appendToList, which drops reads already listed and
 * records each entry's read name in aReadNames_, and then displayList sorts, de-duplicates and
 * redraws the list. The button callbacks run inside guiRunInCallbackWrapper and reach the window
 * through the client pointer. Removing reads deletes the window before deciding whether the
 * assembly view stays open.
 */
#include "guiAssemblyViewRemoveReads.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "breakIntoShorterLines.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "removeReadsOperation.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// Every callback registered in the constructor gets `this` as client data, so this cast recovers
// the window.
assemblyViewRemoveReads* pWindow(XtPointer p) { return static_cast<assemblyViewRemoveReads*>(p); }

void cbRemoveHighlightedReads(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->removeHighlightedReads(); });
}
void cbSaveHighlightedReads(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->saveHighlightedReads(); });
}
void cbDismissPulloutWindow(Widget, XtPointer p, XtPointer) {
  // once a save of the highlighted reads that waits for its file is answered
  guiRunInCallbackWrapper([p] { guiCloseWindow(pWindow(p)->widPopupShell_, [p] { delete pWindow(p); }); });
}

// the highlighted lines, 0-based, in list order
std::vector<int> aHighlightedLines(Widget widList) {
  // Motif counts list positions from 1, while apGotoItem_ counts from 0; for example, selected
  // positions 3 and 1 become 2 and 0 and then sort to 0, 2.
  std::vector<int> a;
  int* pPositions = nullptr;
  int nCount = 0;
  if (XmListGetSelectedPos(widList, &pPositions, &nCount)) {
    for (int n = 0; n < nCount; ++n) a.push_back(pPositions[n] - 1);
    // The position array is allocated only when XmListGetSelectedPos returns true, so it is freed
    // only on that path.
    XtFree(reinterpret_cast<char*>(pPositions));
  }
  // Sorting makes the saved or removed reads follow list order rather than the order in which they
  // were clicked.
  std::sort(a.begin(), a.end());
  return a;
}

}  // namespace

// The shell's XmDO_NOTHING delete response leaves a window-manager close to the handler registered
// below. That handler goes through the same dismiss path as the Dismiss button, which deletes this
// object.
assemblyViewRemoveReads::assemblyViewRemoveReads(assemblyView* pView)
    : pGotoList_(new gotoList), pAssemblyView_(pView) {
  widPopupShell_ = XtVaCreatePopupShell("Put Reads Into Their Own Contigs", topLevelShellWidgetClass,
                                        GuiApp::pGlobalGuiApp_->widGetTopLevel(), XmNtitle,
                                        "Put Reads Into Their Own Contigs", XmNallowShellResize, True, XmNtransient,
                                        False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbDismissPulloutWindow, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  // The first group of settings uses 10 of the 20 slots and the list's group uses 12; both fit.
  Arg args[20];
  int n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopOffset, 0); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNeditable, False); ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, False); ++n;
  XtSetArg(args[n], XmNtraversalOn, False); ++n;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); ++n;
  XtSetArg(args[n], XmNrows, 3); ++n;
  XtSetArg(args[n], XmNcolumns, 50); ++n;
  widInstructions_ = XmCreateScrolledText(form, const_cast<char*>("instructions"), args, n);
  XtManageChild(widInstructions_);
  RWCString soHelp =
      "Help/Instructions:\nHighlight the reads you want to put into their own contigs.  Then push \"Remove "
      "Highlighted\" to put these reads into their own contigs.  In order to highlight the reads, you can left mouse "
      "click to start a group and then hold down the shift key and left mouse click to mark the end of a group of "
      "reads.  Subsequent groups of reads can be started by holding down the control key and then left mouse "
      "clicking.  Such a group is ended by holding down the shift key and left mouse clicking on the last read.  If "
      "you want to add a single additional read, you can hold down the control key and left mouse click.";
  // Wraps the help to the 50 columns that the text widget shows.
  breakIntoShorterLines(soHelp, 50);
  XmTextSetString(widInstructions_, const_cast<char*>(soHelp.data()));

  const char* aszLabels[] = {"Remove Highlighted Reads", "Save Highlight Reads To File", "Dismiss"};
  XtCallbackProc aCallbacks[] = {cbRemoveHighlightedReads, cbSaveHighlightedReads, cbDismissPulloutWindow};
  Widget aButtons[3];
  // With the form's default fraction base of 100, each button spans 32 units plus a 1-unit gap:
  // i=0 gives 1..33, i=1 gives 34..66 and i=2 gives 67..99.
  for (int i = 0; i < 3; ++i) {
    aButtons[i] = XtVaCreateManagedWidget(
        aszLabels[i], xmPushButtonWidgetClass, form, XmNtraversalOn, False, XmNleftAttachment, XmATTACH_POSITION,
        XmNleftPosition, int(i * 32.0) + i + 1, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
        int((i + 1) * 32.0) + i + 1, nullptr);
    // Only the first button is pinned to the form's bottom; the other two align their tops with
    // it, so all three sit on one row.
    if (i == 0)
      XtVaSetValues(aButtons[i], XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, nullptr);
    else
      XtVaSetValues(aButtons[i], XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, aButtons[0], nullptr);
    XtAddCallback(aButtons[i], XmNactivateCallback, aCallbacks[i], this);
  }
  widRemoveButton_ = aButtons[0];
  widSaveButton_ = aButtons[1];
  widDismissButton_ = aButtons[2];

  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  // XmCreateScrolledText returns the text inside its scrolled window, and that parent is the child
  // the form lays out.
  XtSetArg(args[n], XmNtopWidget, XtParent(widInstructions_)); ++n;
  XtSetArg(args[n], XmNtopOffset, 0); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widRemoveButton_); ++n;
  XtSetArg(args[n], XmNbottomOffset, 10); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  // Extended selection allows the shift-click and control-click groups that the help text
  // describes.
  XtSetArg(args[n], XmNselectionPolicy, XmEXTENDED_SELECT); ++n;
  XtSetArg(args[n], XmNlistMarginWidth, 0); ++n;
  XtSetArg(args[n], XmNlistMarginHeight, 0); ++n;
  XtSetArg(args[n], XmNvisibleItemCount, 20); ++n;
  widList_ = XmCreateScrolledList(form, const_cast<char*>("reads to remove"), args, n);
  XtManageChild(widList_);
  XtPopup(widPopupShell_, XtGrabNone);
}

assemblyViewRemoveReads::~assemblyViewRemoveReads() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // The view's back pointer is cleared only while it still points here and the view is the current
  // one. A later pull-out then builds a new window instead of reusing a deleted one.
  if (pSorVel && pSorVel->pAssemblyView_ == pAssemblyView_ && pAssemblyView_ &&
      pAssemblyView_->pRemoveReads_ == this)
    pAssemblyView_->pRemoveReads_ = nullptr;
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
  // The list owns its entries, so they are destroyed before the list itself is deleted.
  pGotoList_->apGotoItem_.clearAndDestroy();
  delete pGotoList_;
}

// Takes ownership of pItem. An entry whose read pointer matches one already listed is reported on
// stderr and deleted. An entry with no read is kept but gets no name.
void assemblyViewRemoveReads::appendToList(gotoItem* pItem) {
  for (int n = 0; n < pGotoList_->nGetNumGotoItems(); ++n)
    if (pGotoList_->apGotoItem_[size_t(n)]->pLocFrag_ == pItem->pLocFrag_) {
      std::cerr << "read " << (pItem->pLocFrag_ ? pItem->pLocFrag_->soGetName().data() : "")
                << " is already in the list of reads to remove so not adding it again." << std::endl;
      delete pItem;
      return;
    }
  if (pItem->pLocFrag_)
    aReadNames_[pItem] = pItem->pLocFrag_->soGetName().data();
  else
    aReadNames_.erase(pItem);
  pGotoList_->apGotoItem_.append(pItem);
}

// Looks the read up by the name recorded on arrival rather than trusting pLocFrag_. A read deleted
// since then yields null, as does a missing SorVel or assembly.
LocatedFragment* assemblyViewRemoveReads::pReadOfEntry(const gotoItem* pItem) const {
  const auto it = aReadNames_.find(pItem);
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (it == aReadNames_.end() || !pSorVel || !pSorVel->pAssembly_) return nullptr;
  return pSorVel->pAssembly_->pGetLocatedFragmentByName(RWCString(it->second.c_str()));
}

void assemblyViewRemoveReads::displayList(bool bSortByPosition) {
  // Line k of the widget must stay entry k of apGotoItem_, because the save and remove actions
  // index the list by highlighted line.
  if (bSortByPosition) pGotoList_->sortByPosition();
  pGotoList_->removeDuplicates();
  std::vector<XmString> aItems;
  for (int n = 0; n < pGotoList_->nGetNumGotoItems(); ++n)
    aItems.push_back(
        XmStringCreateLocalized(const_cast<char*>(pGotoList_->apGotoItem_[size_t(n)]->soFullDescription_.data())));
  XmListDeleteAllItems(widList_);
  // The list keeps its own copies of the strings, so they can be freed right after.
  if (!aItems.empty()) XmListAddItems(widList_, aItems.data(), int(aItems.size()), 0);
  for (XmString s : aItems) XmStringFree(s);
}

void assemblyViewRemoveReads::saveHighlightedReads() {
  // closed while the chooser or the question waits, the window goes once
  // they are answered; gone some other way, it saves nothing
  const GuiWindowInUse inUse(widPopupShell_);
  const RWCString soFile = GuiApp::popupFileSelector("Save list to file", "*.*", "list.txt");
  // An empty name means the chooser was cancelled.
  if (soFile.length() == 0 || inUse.bWindowWent()) return;
  FILE* pExisting = fopen(soFile.data(), "r");
  if (pExisting) {
    fclose(pExisting);
    if (!GuiApp::popupDecisionMessage("File %s exists.  Save anyway?", soFile.data())) return;
  }
  // The window may have been closed while the overwrite question waited.
  if (inUse.bWindowWent()) return;
  saveHighlightedReads2(soFile);
}

// Writes "read NAME from START to END" for each highlighted line. A failure to open throws
// InputDataError; a failed write or close throws SysRequestFailed.
void assemblyViewRemoveReads::saveHighlightedReads2(const FileName& filName) {
  const std::vector<int> aLines = aHighlightedLines(widList_);
  if (aLines.empty()) {
    popupErrorMessage("No reads were selected.");
    return;
  }
  FILE* pFile = fopen(filName.data(), "w");
  if (!pFile) throw InputDataError("Unable to open file " + filName + " for writing\n" + soGetErrno() + "\n");
  bool bOK = true;
  for (int nLine : aLines) {
    if (nLine < 0 || nLine >= pGotoList_->nGetNumGotoItems()) continue;
    const gotoItem* pItem = pGotoList_->apGotoItem_[size_t(nLine)];
    // the name as listed: the read itself may have left the assembly
    const auto it = aReadNames_.find(pItem);
    // Once one fprintf fails, the && skips the writes that follow; an entry with no recorded name
    // is written with an empty name.
    bOK = bOK && fprintf(pFile, "read %s from %d to %d\n", it != aReadNames_.end() ? it->second.c_str() : "",
                         pItem->nUnpaddedStart_, pItem->nUnpaddedEnd_) > 0;
  }
  const bool bClosed = fclose(pFile) == 0;
  if (!bOK || !bClosed) throw SysRequestFailed("could not write " + filName + "\n", true);
}

// Collects the highlighted reads that are still in the assembly and sets the removal parameter to
// "eachIntoOwnContig" for the run. The old value is restored on both the normal and the exception
// path.
void assemblyViewRemoveReads::removeHighlightedReads() {
  const std::vector<int> aLines = aHighlightedLines(widList_);
  if (aLines.empty()) {
    popupErrorMessage("You must select the reads you want to remove.  See the instructions at the top");
    return;
  }
  removeReadsOperation operation;
  for (int nLine : aLines) {
    if (nLine < 0 || nLine >= pGotoList_->nGetNumGotoItems()) continue;
    const gotoItem* pItem = pGotoList_->apGotoItem_[size_t(nLine)];
    if (!pItem->pLocFrag_) continue;
    // a window left over from an earlier view may list reads that were
    // deleted since
    LocatedFragment* pRead = pReadOfEntry(pItem);
    if (pRead)
      operation.aReadsToRemove_.append(pRead);
    else if (aReadNames_.count(pItem))
      std::cerr << "read " << aReadNames_.at(pItem) << " is no longer in the assembly so it is not removed."
                << std::endl;
  }
  if (operation.aReadsToRemove_.length() == 0) {
    popupErrorMessage("None of the highlighted reads is in the assembly any more.");
    return;
  }
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // Taken before the removal, because the removal may rebuild or close the view.
  const bool bAssemblyViewWasOpen = pSorVel->pAssemblyView_ != nullptr;
  const RWCString soRemembered = pCP->soRemoveReadsWhatToDoWithReads_;
  pCP->soRemoveReadsWhatToDoWithReads_ = "eachIntoOwnContig";
  try {
    operation.doItAlmostNoGui();
  } catch (...) {
    pCP->soRemoveReadsWhatToDoWithReads_ = soRemembered;
    throw;
  }
  pCP->soRemoveReadsWhatToDoWithReads_ = soRemembered;
  // Read into a local because `delete this` follows; from then on only locals and globals are
  // used.
  const bool bRestart = pCP->bAssemblyViewRestartAfterRemoveHighlightedReads_;
  delete this;
  // An assembly view open before the removal was rebuilt on the changed
  // contigs by the removal itself (or told why not); with the restart off
  // none stays open.
  if (!bRestart)
    pSorVel->deleteAssemblyView();
  else if (!bAssemblyViewWasOpen && !pSorVel->pAssemblyView_ && gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView)
    gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
}

// Reuses the view's window or makes and registers one. With a null navigator list, it only
// re-sorts and redraws the existing entries.
void pullOutReadsOfAssemblyView(assemblyView* pView, gotoList* pNavigatorList) {
  auto* pWindow = static_cast<assemblyViewRemoveReads*>(pView->pRemoveReads_);
  if (!pWindow) {
    pWindow = new assemblyViewRemoveReads(pView);
    pView->pRemoveReads_ = pWindow;
  }
  for (int n = 0; pNavigatorList && n < pNavigatorList->nGetNumGotoItems(); ++n)
    pWindow->appendToList(new gotoItem(pNavigatorList->apGotoItem_[size_t(n)]));
  pWindow->displayList(true);
}
