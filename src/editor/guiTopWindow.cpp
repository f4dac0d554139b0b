/*
 * Builds and runs the editor's main window: a menu bar made from static tables of labels and
 * callbacks, and a form holding the assembly name, two button rows, the contig list, the read list
 * and three finding fields. Most Xt callbacks are free functions that run their one operation
 * inside guiRunInCallbackWrapper, reaching the window through client data, or reaching the global
 * SorVel and its open assembly. Features supplied through hook tables fall back to a "not
 * available" popup when the hook is null. showListOfContigs fills both lists from the assembly and
 * from the ChooseContig the SorVel holds. A single click records a selection that the Show Contig
 * button acts on later, while a double click opens the choice at once.
 */
#include "guiTopWindow.h"

#include "guiEditResources.h"
#include "guiSetGeneralPreferences.h"
#include "guiSetPrimerPickingPreferences.h"

#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "assembly.h"
#include "chooseContig.h"
#include "contig.h"
#include "guiAddNewReads.h"
#include "guiMiniassembly.h"
#include "guiRemoveReadsWindows.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "guiUndoEdit.h"
#include "navigationHooks.h"
#include "pelorunModelRead.h"
#include "locatedFragment.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// Only meaningful for callbacks registered with this window as client data: the form's buttons
// registered with pThis, and menu rows whose bWindowAsClientData is true.
guiTopWindow* pWindow(XtPointer pClientData) { return static_cast<guiTopWindow*>(pClientData); }

// Read at each call rather than cached, so callbacks always see the current global SorVel.
SorVel* pSorVel() { return SorVel::pGlobalSorVel_; }

// Null both when there is no SorVel and when no assembly has been opened yet; callbacks use this
// to refuse work that needs an assembly.
Assembly* pOpenAssembly() { return pSorVel() ? pSorVel()->pAssembly_ : nullptr; }

// ---- callbacks: each runs its one operation inside the wrapper ----

void cbNotAvailable(Widget w, XtPointer, XtPointer) {
  // Fallback for menu rows without a callback. The button was created with its label as its widget
  // name, so XtName yields the label for the popup.
  guiRunInCallbackWrapper([w] { popupFeatureNotAvailable(XtName(w)); });
}

void cbRemoveReads(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { openRemoveReadsDialog(); });
}

void saveAssemblyMenuItemCb(Widget, XtPointer, XtPointer) {
  // saveAssembly reports through a bool reference, so a variable must be passed; its value is
  // never read. With no assembly open the item does nothing.
  guiRunInCallbackWrapper([] {
    // The flag of a save that did not happen is of no use here.
    static bool bNotSaved = false;
    if (Assembly* pAssembly = pOpenAssembly()) pAssembly->saveAssembly(bNotSaved, nullptr);
  });
}

void quitSorvelCb(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { pSorVel()->quitSorvel(); });
}

void showXResourcesMenuItemCb(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { pSorVel()->showXResources(); });
}

void showSorvelVersionMenuItemCb(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { pSorVel()->showSorvelVersion(); });
}

// The built-in documentation, as the aligned reads windows show it too.
void cbShowCompleteDocumentation(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] {
    new TextBox("Documentation", 30, sorvelParameters::pGlobalSorvelParameters_->soGetDocumentation());
  });
}

void cbShowSorvelResources(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->showSorvelResources(); });
}

void cbShowPelorunGoodModelRead(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->showPelorunGoodModelRead(); });
}

void cbShowPelorunErrorsFixedFormula(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->showPelorunErrorsFixedFormula(); });
}

void cbSetGeneralPreferences(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { new guiSetGeneralPreferences(); });
}

void cbSetPrimerPickingPreferences(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { new guiSetPrimerPickingPreferences(); });
}

void cbEditSorvelResources(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->editSorvelResources(); });
}

void cbMiniassembly(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->createMiniassemblyWindow(); });
}

void cbTestExceptionHandling(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->testExceptionHandling(); });
}

void searchForStringButtonCb(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { pSorVel()->searchForString(); });
}

void cbUndoEditButton(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { new guiUndoEdit(); });
}

void cbPrintButton(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { GuiApp::pGetGuiApp()->printWindow(); });
}

void cbCreateAssemblyView(Widget, XtPointer, XtPointer) {
  // The assembly check runs before entering the wrapper. The hook is looked up at click time, so a
  // view hook installed after the window was built is still used.
  if (!pOpenAssembly()) {
    popupErrorMessage("Must first load an assembly before viewing assembly");
    return;
  }
  guiRunInCallbackWrapper([] {
    if (gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView)
      gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
    else
      popupFeatureNotAvailable("Assembly View");
  });
}

void cbDigests(Widget, XtPointer, XtPointer) {
  // This check asks Assembly for its current assembly rather than asking the SorVel; with one
  // present, the digest hook runs or the "not available" popup appears.
  if (!Assembly::pGetCurrentAssembly()) {
    popupErrorMessage("Must first load an assembly before doing a restriction digest");
    return;
  }
  guiRunInCallbackWrapper([] {
    if (gSorvelWindowHooks.pfnShowRestrictionSites)
      gSorvelWindowHooks.pfnShowRestrictionSites();
    else
      popupFeatureNotAvailable("Digests");
  });
}

void cbAddNewReads(Widget, XtPointer, XtPointer) {
  if (!pOpenAssembly()) {
    popupErrorMessage("Must first load an assembly before adding new reads");
    return;
  }
  // a run that stopped after its error box needs no further message
  guiRunInCallbackWrapper([] {
    // Only an InputDataError whose message box was already shown ends quietly here; an unshown
    // one, or any other exception, is rethrown for the wrapper to handle.
    try {
      addNewReadsInTheEditor();
    } catch (InputDataError& e) {
      if (e.bAlreadyShown_) return;
      throw;
    }
  });
}

void cbReorderContigs(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPressedReorderContigs(); });
}

void cbChooseContig(Widget w, XtPointer, XtPointer pCallData) {
  guiRunInCallbackWrapper([w, pCallData] {
    // Shared by double clicks in both lists and by the Show Contig button. The window is reached
    // through the GuiApp, and the widget is passed on so guiChoseContig can tell the three sources
    // apart.
    GuiApp::pGetGuiApp()->pGuiTopWindow_->guiChoseContig(
        w, static_cast<XmListCallbackStruct*>(pCallData));
  });
}

void cbChooseContigSingleClick(Widget w, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([w, p, pCallData] {
    // A single click only records the choice; nothing opens until Show Contig is pressed.
    pWindow(p)->setCallbackInfoForSingleSelection(w, static_cast<XmListCallbackStruct*>(pCallData));
  });
}

void cbCloseAllWindows(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { pSorVel()->closeAllWindows(); });
}

void cbUserPressedReturnInEnterContigName(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPressedReturnInEnterContigName(); });
}

void cbIncrementalSearchForRead(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->incrementalSearchForReadValueChanged(); });
}

void cbUserPressedReturnInIncrementalSearchForRead(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPressedReturnInIncrementalSearchForRead(); });
}

void cbUserPressedReturnInReadWithAsterisks(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPressedReturnInReadWithAsterisks(); });
}

void cbClearIncrementalSearchForRead(Widget, XtPointer p, XtPointer) {
  // Runs outside the wrapper and empties both finding fields, so a later Show Contig no longer
  // takes the pattern path.
  XmTextSetString(pWindow(p)->widIncrementalSearchForRead_, const_cast<char*>(""));
  XmTextSetString(pWindow(p)->widReadWithAsterisks_, const_cast<char*>(""));
}

void cbHideSomeTagTypes(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] {
    if (gSorvelWindowHooks.pfnHideSomeTagTypes)
      gSorvelWindowHooks.pfnHideSomeTagTypes();
    else
      popupFeatureNotAvailable("Hide Some Tag Types");
  });
}

// The assembly-wide analyses: each needs an open assembly.
template <void (Assembly::*pfnOperation)()>
void cbAssemblyOperation(Widget, XtPointer, XtPointer) {
  // One instantiation per Assembly member function gives each menu row a plain XtCallbackProc. The
  // assembly is looked up at click time, and with none open an error popup replaces the call.
  guiRunInCallbackWrapper([] {
    Assembly* pAssembly = pOpenAssembly();
    if (!pAssembly) {
      popupErrorMessage("no assembly is open");
      return;
    }
    (pAssembly->*pfnOperation)();
  });
}

void cbHighQualityDiscrepanciesOmittingMostPads(Widget, XtPointer, XtPointer) {
  // Both High Quality Discrepancies items share one Assembly method: true omits most pads, and
  // false covers every read.
  guiRunInCallbackWrapper([] {
    if (Assembly* pAssembly = pOpenAssembly()) pAssembly->navigateByHighQualityDiscrepanciesInAllReads(true);
  });
}

void cbHighQualityDiscrepanciesInAllReads(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] {
    if (Assembly* pAssembly = pOpenAssembly()) pAssembly->navigateByHighQualityDiscrepanciesInAllReads(false);
  });
}

// The Navigate items that the navigation library installs.
template <void (*navigationHooks::*pHook)()>
void cbNavigationItem(Widget w, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([w] {
    // The hook member is read from gNavigationHooks at click time, so a library that installs its
    // hooks after the menus were built still takes effect. A null hook gives the popup named by
    // the item's label.
    if (void (*pfn)() = gNavigationHooks.*pHook)
      pfn();
    else
      popupFeatureNotAvailable(XtName(w));
  });
}

// One row of a menu table. makeMenus makes a push button named by szLabel and registers
// pfnCallback under the activate reason.
struct menuItem {
  const char* szLabel;
  XtCallbackProc pfnCallback;  // null: the feature is not in this build
  // True passes this guiTopWindow as client data. It must be true for any callback that calls
  // pWindow on its client data, or that callback would dereference null.
  bool bWindowAsClientData;
};

// The order of rows in each table is the order of the buttons in its pulldown.
const menuItem aFileMenu[] = {
    {"Save assembly", saveAssemblyMenuItemCb, false},
    {"Write all contigs to fasta file", cbAssemblyOperation<&Assembly::writeConsensusOfAllContigsToFastaFile>, false},
    {"Quit Sorvel", quitSorvelCb, false},
};

const menuItem aNavigateMenu[] = {
    {"Custom Navigation", cbNavigationItem<&navigationHooks::pfnCustomNavigation>, false},
    {"Tags in All Contigs", cbNavigationItem<&navigationHooks::pfnTagsInAllContigs>, false},
    {"Runs, Microsatellites, and Stops Causing LCQs", cbAssemblyOperation<&Assembly::showRunsAndStopsCausingLCQs>, false},
    {"Editable Low Consensus Quality Regions", cbAssemblyOperation<&Assembly::showEditableLowConsensusQualityRegions>, false},
    {"Check Consensus and Quality Values",
     cbAssemblyOperation<&Assembly::navigateByDifferenceBetweenRecalculatedAndOriginalConsensus>, false},
    {"Unaligned Reads", cbAssemblyOperation<&Assembly::navigateToUnalignedReads>, false},
    {"Golden Path in Unaligned Part of Read", cbAssemblyOperation<&Assembly::navigateToUnalignedBaseSegments>, false},
    {"High Quality Discrepancies in All Reads", cbHighQualityDiscrepanciesInAllReads, false},
    {"High Quality Discrepancies but Omitting Most Pads", cbHighQualityDiscrepanciesOmittingMostPads, false},
    {"Multiple High Quality Discrepancies", cbAssemblyOperation<&Assembly::navigateByMultipleHighQualityDiscrepancies>, false},
    {"Search for Oligo Tags By Name", cbNavigationItem<&navigationHooks::pfnSearchForOligoTagsByName>, false},
    {"Search for Tags/Find String in Comment", cbNavigationItem<&navigationHooks::pfnSearchForTagsByComment>, false},
    {"Search for High (or Low) Depth of Coverage Regions",
     cbNavigationItem<&navigationHooks::pfnSearchForHighDepthOfCoverageRegions>, true},
    {"Search for Highly Discrepant Positions",
     cbNavigationItem<&navigationHooks::pfnSearchForHighlyDiscrepantPositions>, true},
    {"Search for Questionable Consensus Bases", cbAssemblyOperation<&Assembly::navigateByQuestionableConsensusBases>, true},
    {"Search for SNPs", cbAssemblyOperation<&Assembly::navigateBySnps>, true},
};

const menuItem aInfoMenu[] = {
    {"Show Current Sorvel Parameters", cbShowSorvelResources, true},
    {"Show Default X Resources (may not be current)", showXResourcesMenuItemCb, false},
    {"Show Sorvel Version", showSorvelVersionMenuItemCb, false},
    {"Show Whole Assembly Items", cbAssemblyOperation<&Assembly::showWholeAssemblyItems>, false},
    {"Show Chemistries of Reads", cbAssemblyOperation<&Assembly::showReadChemistries>, false},
    {"Show Info for Each Read", cbAssemblyOperation<&Assembly::showReadInfo>, false},
    {"Show Template Quality Info", cbAssemblyOperation<&Assembly::showTemplateQualityInfo>, false},
    {"Show Pelorun Model Read", cbShowPelorunGoodModelRead, true},
    {"Show Pelorun Errors Fixed Formula", cbShowPelorunErrorsFixedFormula, true},
    {"Show Template Insert Locations", cbAssemblyOperation<&Assembly::showTemplateInsertLocations>, true},
    {"Show Library Info", cbAssemblyOperation<&Assembly::showLibraryInfo>, true},
    {"Show Map of Contigs In Scaffolds", cbAssemblyOperation<&Assembly::showScaffoldsOfContigs>, true},
    {"Debugging", cbAssemblyOperation<&Assembly::debugging>, true},
};

const menuItem aOptionsMenu[] = {
    {"General Preferences", cbSetGeneralPreferences, false},
    {"Primer Picking Preferences", cbSetPrimerPickingPreferences, false},
    {"Hide Some Tag Types", cbHideSomeTagTypes, true},
    {"Edit Sorvel/Pelorun Parameters", cbEditSorvelResources, true},
};

// makeMenus recognises this table's cascade by the name "Help" and makes it the menu bar's help
// widget.
const menuItem aHelpMenu[] = {
    {"Show Sorvel Version", showSorvelVersionMenuItemCb, true},
    {"Show Complete Documentation", cbShowCompleteDocumentation, true},
    {"Test Exception Handling", cbTestExceptionHandling, true},
};

// The name doubles as the button's default label in Motif, and cbNotAvailable reads it back with
// XtName.
Widget widMakePushButton(const char* szName, Widget parent) {
  return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, parent, nullptr);
}

// Removes the widget from keyboard traversal, so Tab skips it.
void noTraversal(Widget w) { XtVaSetValues(w, XmNtraversalOn, False, nullptr); }

// The Dimension is read into a local and returned as int. makeForm uses this to line up fields
// after their labels.
int nWidthOfLabel(Widget w) {
  Dimension width = 0;
  XtVaGetValues(w, XmNwidth, &width, nullptr);
  return width;
}

// Replaces a list's items with the given rows in one setting.
void setListItems(Widget widList, const std::vector<RWCString>& aRows, int nTopItemPosition) {
  // One XmString is made per row before the single XtVaSetValues call.
  std::vector<XmString> aItems;
  aItems.reserve(aRows.size());
  for (const RWCString& so : aRows)
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  // With no rows, a null item array and a count of 0 empty the list. The visible count is reset to
  // 8 on every fill.
  XtVaSetValues(widList, XmNitems, aItems.empty() ? nullptr : aItems.data(), XmNitemCount,
                static_cast<int>(aItems.size()), XmNvisibleItemCount, 8, nullptr);
  // The top position is set only when items exist, since there is no position to scroll to in an
  // empty list.
  if (!aItems.empty()) XtVaSetValues(widList, XmNtopItemPosition, nTopItemPosition, nullptr);
  // The list keeps its own copies of the items, so the strings made above are freed here.
  for (XmString xms : aItems) XmStringFree(xms);
}

RWCString soCommas(long l) { return soAddCommas(l); }

RWCString soGetTextOf(Widget w) {
  // XmTextGetString returns an allocated copy that has to be released with XtFree. A null result
  // is read as an empty string.
  char* sz = XmTextGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

void focusMainWindow(guiTopWindow* pTopWindow) {
  // Puts keyboard focus in the pattern field whenever GuiApp asks to focus the main window.
  XmProcessTraversal(pTopWindow->widReadWithAsterisks_, XmTRAVERSE_CURRENT);
}

guiTopWindow* pMakeMainWindow(GuiApp* pGuiApp) { return new guiTopWindow(pGuiApp->widTopLevel_); }

}  // namespace

void installMainWindowMaker() {
  // Hands GuiApp the functions that build this window on its top-level shell and focus it; GuiApp
  // then uses them instead of making a window itself.
  GuiApp::pfnMakeMainWindow_ = pMakeMainWindow;
  GuiApp::pfnFocusMainWindow_ = focusMainWindow;
}

guiTopWindow::guiTopWindow(Widget widTopLevel) {
  // The window manager's close of the main window is its Quit: unsaved
  // edits are asked about as there, and the shell is never destroyed
  // under the windows that still use it.
  XtVaSetValues(widTopLevel, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // The top-level shell's window-manager close is routed to the same callback as the Quit button
  // and the File menu.
  handleWindowManagerDelete2(widTopLevel, quitSorvelCb, nullptr);
  // The main window holds both the menu bar and the form as its children.
  widMainWindow_ = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widTopLevel,
                                           XmNancestorSensitive, True, nullptr);
  widMenuBar_ = XmCreateMenuBar(widMainWindow_, const_cast<char*>("menubar"), nullptr, 0);
  XtManageChild(widMenuBar_);
  // The menus are built before the form, right after the menu bar exists.
  makeMenus();
  Arg args[2];
  XtSetArg(args[0], XmNshadowThickness, 0);
  XtSetArg(args[1], XmNborderWidth, 0);
  // The shadow and border thickness are set to 0 so the form draws no frame inside the main
  // window.
  widForm_ = XmCreateForm(widMainWindow_, const_cast<char*>("form"), args, 2);
  makeForm();
  // The form is managed only after makeForm has created and attached all of its children.
  XtManageChild(widForm_);
}

void guiTopWindow::makeMenus() {
  struct menu {
    const char* szName;
    const menuItem* pItems;
    size_t nItems;
  };
  // Each entry becomes a pulldown under a cascade button of the same name. XtNumber gives each
  // table's row count at compile time.
  const menu aMenus[] = {
      {"File", aFileMenu, XtNumber(aFileMenu)},
      {"Navigate", aNavigateMenu, XtNumber(aNavigateMenu)},
      {"Info", aInfoMenu, XtNumber(aInfoMenu)},
      {"Options", aOptionsMenu, XtNumber(aOptionsMenu)},
      {"Help", aHelpMenu, XtNumber(aHelpMenu)},
  };
  for (const menu& m : aMenus) {
    Widget widPulldown = XmCreatePulldownMenu(widMenuBar_, const_cast<char*>(m.szName), nullptr, 0);
    Widget widCascade = XtVaCreateManagedWidget(m.szName, xmCascadeButtonWidgetClass, widMenuBar_,
                                                XmNsubMenuId, widPulldown, nullptr);
    if (strcmp(m.szName, "Help") == 0)
      XtVaSetValues(widMenuBar_, XmNmenuHelpWidget, widCascade, nullptr);
    for (size_t n = 0; n < m.nItems; ++n) {
      const menuItem& item = m.pItems[n];
      Widget w = widMakePushButton(item.szLabel, widPulldown);
      // A null callback in a table is replaced by cbNotAvailable, so every button does something
      // when pressed.
      XtAddCallback(w, XmNactivateCallback, item.pfnCallback ? item.pfnCallback : cbNotAvailable,
                    item.bWindowAsClientData ? static_cast<XtPointer>(this) : nullptr);
    }
  }
}

void guiTopWindow::makeForm() {
  // The client data for every callback that the form registers below.
  XtPointer pThis = static_cast<XtPointer>(this);
  // A read-only name field outside traversal, 50 columns wide at first; setAssemblyName widens it
  // when needed.
  widAssemblyName_ = XtVaCreateManagedWidget(
      "(no assembly)", xmTextWidgetClass, widForm_, XmNvalue, "(no assembly)", XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNcolumns, 50, XmNtopAttachment,
      XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);

  // first button row
  widSearchForStringButton_ = XtVaCreateManagedWidget(
      "Search for String", xmPushButtonWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widAssemblyName_, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // Each button in this row attaches to the right of the one before it, and all of them sit under
  // the name field.
  widUndoEditButton_ = XtVaCreateManagedWidget(
      "Undo Edit...", xmPushButtonWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widAssemblyName_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      widSearchForStringButton_, nullptr);
  widPrintButton_ = XtVaCreateManagedWidget(
      "Print", xmPushButtonWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widAssemblyName_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widUndoEditButton_,
      nullptr);
  // Quit is pinned to the form's right edge, 8 pixels in, rather than chained to Print.
  widQuitButton_ = XtVaCreateManagedWidget(
      "Quit Sorvel", xmPushButtonWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widAssemblyName_, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 8,
      nullptr);
  for (Widget w : {widSearchForStringButton_, widUndoEditButton_, widPrintButton_, widQuitButton_})
    noTraversal(w);
  XtAddCallback(widSearchForStringButton_, XmNactivateCallback, searchForStringButtonCb, pThis);
  XtAddCallback(widUndoEditButton_, XmNactivateCallback, cbUndoEditButton, pThis);
  XtAddCallback(widPrintButton_, XmNactivateCallback, cbPrintButton, pThis);
  XtAddCallback(widQuitButton_, XmNactivateCallback, quitSorvelCb, pThis);

  // second button row
  widAssemblyViewButton_ = XtVaCreateManagedWidget(
      "Assembly View", xmPushButtonWidgetClass, widForm_, XmNsensitive, True, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, widSearchForStringButton_, XmNleftAttachment, XmATTACH_FORM,
      nullptr);
  XtAddCallback(widAssemblyViewButton_, XmNactivateCallback, cbCreateAssemblyView, pThis);
  // widLeft carries the left neighbour along the second row, so each new button attaches to the
  // right of the one before.
  Widget widLeft = widAssemblyViewButton_;
  noTraversal(widLeft);
  struct rowButton {
    const char* szName;
    XtCallbackProc pfn;
    bool bWindow;
  };
  // The row is laid out left to right after Assembly View. bWindow chooses between this window and
  // null as client data.
  const rowButton aRow[] = {{"Add New Reads", cbAddNewReads, true},
                            {"Digests", cbDigests, false},
                            {"Remove Reads", cbRemoveReads, true},
                            {"Miniassembly", cbMiniassembly, true}};
  for (const rowButton& b : aRow) {
    Widget w = XtVaCreateManagedWidget(b.szName, xmPushButtonWidgetClass, widForm_,
                                       XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                       widSearchForStringButton_, XmNleftAttachment,
                                       XmATTACH_WIDGET, XmNleftWidget, widLeft, nullptr);
    noTraversal(w);
    XtAddCallback(w, XmNactivateCallback, b.pfn, b.bWindow ? pThis : nullptr);
    // Two of these buttons are kept in members, found by their labels, so a changed label here
    // must be changed in these comparisons too.
    if (strcmp(b.szName, "Add New Reads") == 0) widAddNewReadsButton_ = w;
    if (strcmp(b.szName, "Digests") == 0) widDigestsButton_ = w;
    widLeft = w;
  }

  XmString xmsInstruction =
      XmStringCreateLtoR(const_cast<char*>("Single Click and then Click OK or \nDouble Click to Select Contig"),
                         const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
  Widget widInstruction = XtVaCreateManagedWidget(
      "instruction", xmLabelWidgetClass, widForm_, XmNlabelString, xmsInstruction,
      XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widAssemblyViewButton_, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
      20, nullptr);
  // The label holds its own copy of the instruction text, so the XmString is freed right after
  // creation.
  XmStringFree(xmsInstruction);

  Widget widContigListLabel = XtVaCreateManagedWidget(
      "Contig List", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widInstruction, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 20, nullptr);
  // The reorder button is pinned to the right edge, and its bottom is aligned with the bottom of
  // the "Contig List" label.
  widReorderContigsButton_ = XtVaCreateManagedWidget(
      "Reorder By # of Reads", xmPushButtonWidgetClass, widForm_, XmNrightAttachment,
      XmATTACH_FORM, XmNrightOffset, 20, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
      XmNbottomWidget, widContigListLabel, nullptr);
  XtAddCallback(widReorderContigsButton_, XmNactivateCallback, cbReorderContigs, pThis);

  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); ++n;
  XtSetArg(args[n], XmNvisibleItemCount, 8); ++n;
  // XmCreateScrolledList returns the list inside a new scrolled window. Attachments go on
  // XtParent, because the scrolled window is the form's child.
  widContigList_ = XmCreateScrolledList(widForm_, const_cast<char*>("ContigList"), args, n);
  XtVaSetValues(XtParent(widContigList_), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, widReorderContigsButton_, nullptr);
  XtManageChild(widContigList_);

  // The finding fields start at one column, after the widest label.
  Widget widPatternLabel = XtVaCreateManagedWidget("Find reads containing (*'s allowed):",
                                                   xmLabelWidgetClass, widForm_, XmNleftAttachment,
                                                   XmATTACH_FORM, XmNleftOffset, 20, nullptr);
  // The pattern label is the widest label, so every finding field starts 20 pixels past its right
  // edge. For example, a label 230 pixels wide puts the fields at 250.
  const int nFieldLeft = nWidthOfLabel(widPatternLabel) + 20;

  widContigName_ = XtVaCreateManagedWidget(
      "contigName", xmTextWidgetClass, widForm_, XmNeditMode, XmSINGLE_LINE_EDIT, XmNeditable,
      True, XmNcursorPositionVisible, True, XmNtraversalOn, True, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, XtParent(widContigList_), XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, nFieldLeft, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  // The label's top and bottom are tied to the field's top and bottom, so the two stay on one
  // line.
  XtVaCreateManagedWidget("You may type full contig name:", xmLabelWidgetClass, widForm_,
                          XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNtopAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widContigName_,
                          XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                          widContigName_, nullptr);
  XtAddCallback(widContigName_, XmNactivateCallback, cbUserPressedReturnInEnterContigName, pThis);

  // Created first so its width can set the numbers field's left offset. It is attached once that
  // field exists.
  Widget widReadsLabel = XtVaCreateManagedWidget("# of Reads:", xmLabelWidgetClass, widForm_,
                                                 XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
                                                 20, nullptr);
  widNumberOfReads_ = XtVaCreateManagedWidget(
      "numberOfReads", xmTextFieldWidgetClass, widForm_, XmNcolumns, 30, XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widContigName_, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, nWidthOfLabel(widReadsLabel) + 30, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 20, nullptr);
  // Lines the "# of Reads:" label up with the field, which is only possible now that the field has
  // been created.
  XtVaSetValues(widReadsLabel, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                widNumberOfReads_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
                XmNbottomWidget, widNumberOfReads_, nullptr);

  // bottom row, then the fields above it, then the read list that takes
  // whatever height is left
  widShowContigButton_ = XtVaCreateManagedWidget(
      "Show Contig", xmPushButtonWidgetClass, widForm_, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 40,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60, XmNtraversalOn, True, nullptr);
  XtAddCallback(widShowContigButton_, XmNactivateCallback, cbChooseContig, pThis);
  // Position attachments count in percent of the form width under the default fraction base of
  // 100. Show Contig spans 40 to 60, and this button spans 62 to 98.
  widCloseAllWindowsButton_ = XtVaCreateManagedWidget(
      "Close All Windows", xmPushButtonWidgetClass, widForm_, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 62,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 98, XmNtraversalOn, False, nullptr);
  XtAddCallback(widCloseAllWindowsButton_, XmNactivateCallback, cbCloseAllWindows, pThis);

  // Stacked upward from the Show Contig row. A value change runs the incremental search on every
  // keystroke, and Return opens the selected read.
  widIncrementalSearchForRead_ = XtVaCreateManagedWidget(
      "incremental search for read", xmTextWidgetClass, widForm_, XmNeditMode, XmSINGLE_LINE_EDIT,
      XmNeditable, True, XmNcursorPositionVisible, True, XmNtraversalOn, True,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widShowContigButton_,
      XmNbottomOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, nFieldLeft,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  XtVaCreateManagedWidget("Find 1st read above starting with:  ", xmLabelWidgetClass, widForm_,
                          XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNtopAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widIncrementalSearchForRead_,
                          XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                          widIncrementalSearchForRead_, nullptr);
  XtAddCallback(widIncrementalSearchForRead_, XmNvalueChangedCallback, cbIncrementalSearchForRead,
                pThis);
  XtAddCallback(widIncrementalSearchForRead_, XmNactivateCallback,
                cbUserPressedReturnInIncrementalSearchForRead, pThis);

  // Made before the pattern field so that the field's right edge can attach to it. Its vertical
  // attachments follow once the field exists.
  Widget widClear = XtVaCreateManagedWidget("Clear", xmPushButtonWidgetClass, widForm_,
                                            XmNtraversalOn, False, XmNrightAttachment,
                                            XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  widReadWithAsterisks_ = XtVaCreateManagedWidget(
      "read with asterisks", xmTextWidgetClass, widForm_, XmNeditMode, XmSINGLE_LINE_EDIT,
      XmNeditable, True, XmNcursorPositionVisible, True, XmNtraversalOn, True,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widIncrementalSearchForRead_,
      XmNbottomOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, nFieldLeft,
      XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, widClear, XmNrightOffset, 20, nullptr);
  XtVaSetValues(widClear, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                widReadWithAsterisks_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
                XmNbottomWidget, widReadWithAsterisks_, nullptr);
  // The pattern label was created early only to measure its width; here it is lined up with its
  // field.
  XtVaSetValues(widPatternLabel, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                widReadWithAsterisks_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
                XmNbottomWidget, widReadWithAsterisks_, nullptr);
  XtAddCallback(widReadWithAsterisks_, XmNactivateCallback, cbUserPressedReturnInReadWithAsterisks,
                pThis);
  XtAddCallback(widClear, XmNactivateCallback, cbClearIncrementalSearchForRead, pThis);

  n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); ++n;
  XtSetArg(args[n], XmNvisibleItemCount, 8); ++n;
  widReadList_ = XmCreateScrolledList(widForm_, const_cast<char*>("FragmentList"), args, n);
  // The read list is attached below the numbers field and above the pattern field, so it takes
  // whatever height is left.
  XtVaSetValues(XtParent(widReadList_), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, widNumberOfReads_, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, widReadWithAsterisks_, XmNbottomOffset, 20,
                nullptr);
  XtManageChild(widReadList_);

  // In both lists a double click opens at once through cbChooseContig, while a single click only
  // records the selection.
  for (Widget w : {widContigList_, widReadList_}) {
    XtAddCallback(w, XmNdefaultActionCallback, cbChooseContig, pThis);
    XtAddCallback(w, XmNsingleSelectionCallback, cbChooseContigSingleClick, pThis);
  }
}

void guiTopWindow::setAssemblyName(const RWCString& soName) {
  // Loaded without phd files, the reads have no qualities: the line under
  // the menus says so, where the user looks first.
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  RWCString soText = soName;
  // A null name gets no note. With phd files off, the note is appended to the shown name.
  if (pCP && !pCP->bUsePhdFiles_ && !soName.isNull())
    soText += "   (loaded -nophd: read qualities unknown, all 0)";
  // the field widens to show all of it (the window is kept on the screen)
  short nColumns = 50;
  XtVaGetValues(widAssemblyName_, XmNcolumns, &nColumns, nullptr);
  // The field widens to the text length plus 2, up to 400 columns, and never shrinks. For example,
  // a 60-character text needs 62, which is more than 50, so the field becomes 62 columns wide.
  const int nNeeded = std::min(int(soText.length()) + 2, 400);
  if (nNeeded > nColumns) XtVaSetValues(widAssemblyName_, XmNcolumns, static_cast<short>(nNeeded), nullptr);
  XmTextSetString(widAssemblyName_, const_cast<char*>(soText.data()));
}

void guiTopWindow::showListOfContigs(ChooseContig* pChooseContig) {
  Assembly* pAssembly = pOpenAssembly();
  // With no assembly open, both lists and the count keep whatever they showed before.
  if (!pAssembly) return;
  // Records where three buttons of the main window are placed.
  recordWidgetPlace("main window widget", "Digests", widDigestsButton_);
  recordWidgetPlace("main window widget", "AssemblyView", widAssemblyViewButton_);
  recordWidgetPlace("main window widget", "Quit", widQuitButton_);
  std::vector<RWCString> aRows;
  aRows.reserve(static_cast<size_t>(pAssembly->nNumContigs()));
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    RWCString soRow = pContig->soGetFancyName();
    // A contig holding one read shows that read's name instead of its counts, for example "<name>:
    // <read>". Otherwise a row reads "<name> (1,234 reads, 56,789 bps)".
    if (pContig->nGetNumberOfFragsInContig() == 1) {
      soRow += ": ";
      soRow += pContig->pLocatedFragmentGet(0)->soGetName();
    } else {
      soRow += " (" + soCommas(pContig->nGetNumberOfFragsInContig()) + " reads, " +
               soCommas(pContig->nGetUnpaddedSeqLength()) + " bps)";
    }
    recordTestEvent("contig row " + soRow);
    aRows.push_back(soRow);
  }
  // Scrolls so that the last contigs are in view. For example, 20 contigs give a top of 13, so
  // rows 13 to 20 fill the 8 visible lines; with 8 or fewer contigs the top is 1.
  const int nTop = pAssembly->nNumContigs() - 7 > 1 ? pAssembly->nNumContigs() - 7 : 1;
  setListItems(widContigList_, aRows, nTop);

  aRows.clear();
  // Without a ChooseContig the read list is emptied and the count shows 0.
  const int nEntries = pChooseContig ? pChooseContig->nGetNumberOfEntries() : 0;
  aRows.reserve(static_cast<size_t>(nEntries));
  for (int n = 0; n < nEntries; ++n) {
    FragmentAndContig* pEntry = pChooseContig->daFragmentAndContig_[static_cast<size_t>(n)];
    LocatedFragment* pRead = pEntry->pLocatedFragment_;
    Contig* pContig = pEntry->pContig_;
    // The first and last padded positions of the read's alignment are converted to unpadded contig
    // positions. For example, an alignment start of 100 with a padded length of 500 covers padded
    // positions 100 to 599.
    const int nFirst = pContig->nUnpaddedIndex(pRead->nGetAlignStart());
    const int nLast = pContig->nUnpaddedIndex(pRead->nGetAlignStart() + pRead->nGetPaddedSeqLength() - 1);
    aRows.push_back(pEntry->soFragmentName_ + "   " + pEntry->soContigName_ + " (~" +
                    soCommas(pRead->nGetNumberOfOmbryCalledBases()) + " bps from " +
                    soCommas(nFirst) + " to " + soCommas(nLast) + " )");
  }
  setListItems(widReadList_, aRows, 1);

  RWCString soCount;
  // When the chooser held back an over-long list, the count shows every read in the assembly
  // instead of the number of listed rows.
  if (pChooseContig && pChooseContig->bTooManyReadsToList_)
    soCount = soCommas(lCountReadsOfAssembly(pAssembly)) +
              "  (reads present, but too many to show below)";
  else
    soCount = RWCString(std::to_string(nEntries).c_str());
  XmTextFieldSetString(widNumberOfReads_, const_cast<char*>(soCount.data()));
}

void guiTopWindow::guiChoseContig(Widget widCallback, XmListCallbackStruct* pCallData) {
  if (widCallback == widContigList_) {
    // The list's item_position is 1-based and is passed on as is; the second argument says whether
    // it counts rows of the read list.
    pSorVel()->choseContig(pCallData->item_position, false);
  } else if (widCallback == widReadList_) {
    pSorVel()->choseContig(pCallData->item_position, true);
  } else if (widCallback == widShowContigButton_) {
    // Text in the pattern field takes precedence over any recorded single click.
    if (!soGetTextOf(widReadWithAsterisks_).isNull()) {
      userPressedReturnInReadWithAsterisks();
      return;
    }
    if (!bSelectionMade_) {
      popupErrorMessage("you must first single click on a read or contig before clicking ok");
      return;
    }
    // Uses the position recorded by the last single click in either list.
    pSorVel()->choseContig(nSelectedPosition_, bSelectionIsRead_);
  } else {
    // Reached only from an unexpected widget; the assertion then fails, since none of its three
    // cases held.
    VEK_ASSERT((widCallback == widContigList_) || (widCallback == widReadList_) ||
               (widCallback == widShowContigButton_));
  }
}

void guiTopWindow::setCallbackInfoForSingleSelection(Widget widCallback,
                                                     XmListCallbackStruct* pCallData) {
  VEK_ASSERT(pCallData->reason == XmCR_SINGLE_SELECT);
  VEK_ASSERT(widCallback == widContigList_ || widCallback == widReadList_);
  // The selection remains recorded until the next single click replaces it.
  bSelectionMade_ = true;
  nSelectedPosition_ = pCallData->item_position;
  bSelectionIsRead_ = widCallback == widReadList_;
}

void guiTopWindow::userPressedReorderContigs() {
  Assembly* pAssembly = pOpenAssembly();
  if (!pAssembly) return;
  XmString xms = nullptr;
  // The button label names the order that the next press will give. The contig list is rebuilt
  // afterwards, so the rows follow the new order.
  if (pAssembly->cContigOrder_ == 'u') {
    pAssembly->sortContigsByName();
    xms = XmStringCreateLocalized(const_cast<char*>("Reorder By # of Reads"));
  } else {
    pAssembly->sortContigsByNumberOfReads();
    xms = XmStringCreateLocalized(const_cast<char*>("Reorder By Contig Name"));
  }
  XtVaSetValues(widReorderContigsButton_, XmNlabelString, xms, nullptr);
  XmStringFree(xms);
  pSorVel()->updateContigListOnMainSorvelWindow();
}

// ---- finders ----

void guiTopWindow::incrementalSearchForReadValueChanged() {
  ChooseContig* pChooseContig = pSorVel() ? pSorVel()->pChooseContig_ : nullptr;
  if (!pChooseContig) {
    popupErrorMessage("You must select an assembly before trying to select a read");
    return;
  }
  // An empty read list gives nothing to select, and no message is shown.
  if (pChooseContig->nGetNumberOfEntries() == 0) return;
  int nIndex = 0;
  findFirstMatchingReadForUserTypedString(soGetTextOf(widIncrementalSearchForRead_), nIndex);
  // Chooser indices count from 0, while Motif list positions count from 1.
  const int nPosition = nIndex + 1;
  int nTop = 0, nVisible = 0;
  XtVaGetValues(widReadList_, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible, nullptr);
  // Scrolls only when the match is off screen: above the top it becomes the top row, and below the
  // last visible row it becomes the bottom row.
  if (nPosition < nTop)
    XmListSetPos(widReadList_, nPosition);
  else if (nPosition > nTop + nVisible - 1)
    XmListSetBottomPos(widReadList_, nPosition);
  // Selects with notification on, so the list's selection callbacks run as they would for a click.
  XmListSelectPos(widReadList_, nPosition, True);
}

void guiTopWindow::findFirstMatchingReadForUserTypedString(const RWCString& soTyped, int& nIndex) {
  ChooseContig* pChooseContig = pSorVel()->pChooseContig_;
  const int nEntries = pChooseContig->nGetNumberOfEntries();
  const size_t nTyped = soTyped.length();
  for (int n = 0; n < nEntries; ++n) {
    const RWCString& soName = pChooseContig->daFragmentAndContig_[static_cast<size_t>(n)]->soFragmentName_;
    const size_t nName = soName.length();
    bool bMatches = false;
    // The first name not less than the typed prefix matches. Typing "abd" over names "abc", "abd"
    // skips "abc" (its comparison is negative) and stops at "abd". An empty string matches the
    // first entry.
    if (nTyped <= nName)
      bMatches = strncmp(soName.data(), soTyped.data(), nTyped) >= 0;
    else
      bMatches = strncmp(soName.data(), soTyped.data(), nName) > 0;
    if (bMatches) {
      nIndex = n;
      return;
    }
  }
  // With no match the last entry is chosen, which suits a sorted list where the typed text sorts
  // after every name.
  nIndex = nEntries - 1;
}

void guiTopWindow::userPressedReturnInIncrementalSearchForRead() {
  int* pnPositions = nullptr;
  int nNumberOfSelectedItems = 0;
  if (!XmListGetSelectedPos(widReadList_, &pnPositions, &nNumberOfSelectedItems) ||
      nNumberOfSelectedItems == 0) {
    popupErrorMessage("You must first select a read before pushing return");
    return;
  }
  const int nPosition = pnPositions[0];
  // The positions array is allocated by Motif and freed with XtFree once the first position has
  // been copied.
  XtFree(reinterpret_cast<char*>(pnPositions));
  VEK_ASSERT(nNumberOfSelectedItems == 1);
  pSorVel()->choseContig(nPosition, true);
}

void guiTopWindow::userPressedReturnInReadWithAsterisks() {
  Assembly* pAssembly = pOpenAssembly();
  if (!pAssembly) {
    popupErrorMessage("please select an ace file in the other window");
    return;
  }
  const RWCString soText = soGetTextOf(widReadWithAsterisks_);
  if (soText.isNull()) return;
  // Whitespace is trimmed from both ends first, so an all-blank entry yields an empty pattern.
  const RWCString soStripped(soText.stripWhitespace(RWCString::both));
  RWCString soRegexp;
  for (int n = 0; n < soStripped.length(); ++n) {
    // Each '*' becomes ".*": for example, "ab*c" becomes the pattern "ab.*c".
    if (soStripped[n] == '*') soRegexp += ".";
    soRegexp += soStripped[n];
  }
  ChooseContig* pChooser = new ChooseContig(pAssembly, soRegexp);
  const int nMatches = pChooser->nGetNumberOfReadsMatchingPattern();
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Above the configured maximum of reads, the user is asked before the costly fill; answering no
  // discards the chooser.
  if (pCP && nMatches > pCP->nMaximumReadsInReadList_) {
    const RWCString soQuestion = "Pattern " + soStripped + " matches " +
                                 RWCString(std::to_string(nMatches).c_str()) +
                                 " reads.  This will take a large amount of time and memory.  Do "
                                 "you want to proceed anyway? (Y/N)";
    if (!bGuiGetAnswerYesNo(soQuestion)) {
      delete pChooser;
      return;
    }
  }
  pChooser->fillThyself(false);
  if (pChooser->nGetNumberOfEntries() == 0) {
    delete pChooser;
    popupErrorMessage("Sorry--there are no reads matching pattern %s", soStripped.data());
    return;
  }
  if (pChooser->nGetNumberOfEntries() == 1) {
    // The read pointer is taken before the chooser is deleted, since the entry belongs to the
    // chooser.
    LocatedFragment* pRead = pChooser->daFragmentAndContig_[0]->pLocatedFragment_;
    delete pChooser;
    pSorVel()->choseContig2(pRead);
    return;
  }
  // The list dialog of matching reads belongs to the aligned reads window.
  recordTestEvent("pattern " + soStripped + " matches " +
                  RWCString(std::to_string(pChooser->nGetNumberOfEntries()).c_str()) + " reads");
  if (!gSorvelWindowHooks.pfnShowChoiceOfReads) {
    delete pChooser;
    popupFeatureNotAvailable("The list of matching reads");
    return;
  }
  // With several matches the chooser is handed to the hook and is not deleted here.
  gSorvelWindowHooks.pfnShowChoiceOfReads(pChooser);
}

void guiTopWindow::userPressedReturnInEnterContigName() {
  RWCString soText = soGetTextOf(widContigName_);
  if (soText.isNull()) return;
  // Trimmed and lower-cased, so the match is exact except for case and surrounding spaces.
  soText = RWCString(soText.stripWhitespace(RWCString::both));
  soText.toLower();
  Assembly* pAssembly = pOpenAssembly();
  // With no assembly open the loop never runs, and the "could not find" message appears.
  for (int n = 0; pAssembly && n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    RWCString soName = pContig->soGetName();
    soName.toLower();
    if (soName == soText) {
      // Opens the contig at its first displayable position.
      pSorVel()->pPutContigInAContigWin(pContig, pContig->nGetFirstDisplayableContigPos());
      return;
    }
  }
  popupErrorMessageNoFormat("could not find contig " + soText);
}

// ---- actions ----

void guiTopWindow::showSorvelResources() {
  const RWCString soListing =
      sorvelResources::pCurrentResources_ ? sorvelResources::pCurrentResources_->soGetResources()
                                          : RWCString();
  TextBox* pBox = new TextBox("Current Sorvel Parameters", 35, soListing);
  pBox->makeVisible();
}

// Both pelorun windows build the model read from the open assembly first,
// behind a "Please wait..." box.
void guiTopWindow::showPelorunGoodModelRead() {
  Assembly* pAssembly = pOpenAssembly();
  if (!pAssembly) return;
  RWCString soText;
  {
    PleaseWait pleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
    pelorunModelRead model;
    soText = model.soModelReadReport(pAssembly);
  }
  TextBox* pBox = new TextBox("Pelorun Model Read", 20, soText);
  pBox->makeVisible();
}

void guiTopWindow::showPelorunErrorsFixedFormula() {
  Assembly* pAssembly = pOpenAssembly();
  if (!pAssembly) return;
  RWCString soText;
  {
    PleaseWait pleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel());
    pelorunModelRead model;
    soText = model.soErrorsFixedFormulaReport(pAssembly);
  }
  TextBox* pBox = new TextBox("Pelorun Errors Fixed Formula", 30, soText);
  pBox->makeVisible();
}

void guiTopWindow::editSorvelResources() { ::editSorvelResources(); }

// The miniassembly window is created and shown; no pointer to it is kept here.
void guiTopWindow::createMiniassemblyWindow() { (new guiMiniassembly())->createWindow(); }

void guiTopWindow::testExceptionHandling() {
  // Throwing here exercises the callback wrapper's exception handling; the message itself explains
  // what each outcome means.
  throw InputDataError(
      "if this message appears in a popup window, your exception handling is fine.  If sorvel "
      "terminates, then there is a problem with your system's libC shared library for exception "
      "handling.\n");
}
