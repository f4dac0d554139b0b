// A window closed while a callback of its own waits in a nested loop (a
// question, a file chooser, a "Please wait" box, a helper program): the
// close waits until the callback has returned, the window's object goes
// once, and the editor lives on. One row per kind of window whose callback
// can wait, each in a process of its own on the restructuring fixture
// (tests/data/restructure.ace): the window is opened, a real click starts
// its callback, the close comes while the callback waits (the window
// manager's close request, a click on the window's own Cancel, or on the
// main window's "Close All Windows"; for a "Please wait" box, queued right
// behind the click), the wait is answered, and then the window is gone (or
// stays, where it must), the answer was carried out as given, and the
// assembly is as editable as before. Each row keeps a screenshot taken
// while its callback waits.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigOrderEditing.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiContigWin.h"
#include "guiDisplayDigest.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigation.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "navigationHooks.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tag.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

SorVel* pSorVel() { return SorVel::pGlobalSorVel_; }
Assembly* pAssembly() { return pSorVel()->pAssembly_; }
Contig* pContig(const char* sz) { return pAssembly()->pGetContigByName(sz); }
GuiContigWin* pGuiOf(ContigWin* pWin) { return static_cast<GuiContigWin*>(pWin->pGuiContigWin_); }

Widget widShellOf(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

// A real click on a widget of a window raised first: without a window
// manager the windows opened since may lie over it.
void clickRaised(Widget w, bool bWait = true) {
  Widget shell = widShellOf(w);
  XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  XSync(XtDisplay(shell), False);
  clickOn(w, bWait);
}

// Takes down every message box of that name, wherever it hangs.
void takeDownBoxes(const char* szName) {
  while (Widget w = widFindShellUnder(pApp()->widGetTopLevel(), szName)) {
    XtDestroyWidget(w);
    handlePending();
  }
}

ContigWin* pOpenWindow(Contig* p, int nPos) {
  ContigWin* pWin = pSorVel()->pScrollExistingContigWinOrMakeNewContigWin(p, nPos);
  EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pGuiOf(pWin)->widDrawingArea_); }));
  handlePending();
  return pWin;
}

// The yes/no question's answer, by a real click on its button (the
// question raised first: a window raised since may lie over it).
void answerYes(Widget question) { clickRaised(XtNameToWidget(question, "dialog.OK"), false); }
void answerNo(Widget question) { clickRaised(XtNameToWidget(question, "dialog.Cancel"), false); }

int nContigsWithTagsOfType(const char* szType) {
  int n = 0;
  for (int c = 0; c < pAssembly()->nNumContigs(); ++c) {
    Contig* p = pAssembly()->pGetContig(c);
    for (int t = 0; t < p->aConsensusTags_.length(); ++t)
      if (p->aConsensusTags_[t]->soType_ == szType) {
        ++n;
        break;
      }
  }
  return n;
}

// ---- the rows ----

// How the window is closed while its callback waits.
enum class closedBy {
  windowManager,  // the window manager's close request
  itsCancel,      // a real click on the window's own Dismiss or Cancel
  closeAll,       // a real click on the main window's "Close All Windows"
};

// When: once the wait's shell is on the screen, or right behind the click
// that starts the callback, for a "Please wait..." box, whose wait ends as
// soon as the box is drawn: then the first nested loop the callback enters
// takes the close request.
enum class closedWhen { waitShown, behindTheClick };

struct waitCase {
  const char* szName;
  // opens the window; its shell, the window that is closed
  std::function<Widget()> open;
  // readies the start (a menu pulled down) and gives the widget whose real
  // click starts the window's callback that waits
  std::function<Widget(Widget shell)> startsIt;
  closedBy by;
  closedWhen when;
  // the shell up while the callback waits (closedWhen::waitShown)
  std::function<Widget()> waitShell;
  // answers the wait, from inside it (closedWhen::waitShown)
  std::function<void(Widget waitShell)> answer;
  // the window is still open once the callback returned and the close ran
  bool bWindowStays;
  // what else holds afterwards
  std::function<void()> check;
  // the window's own Dismiss or Cancel (closedBy::itsCancel)
  const char* szCancel = nullptr;
};

std::ostream& operator<<(std::ostream& os, const waitCase& c) { return os << c.szName; }

// A viewable shell of that name anywhere below the main shell.
std::function<Widget()> shellNamed(const char* szName) {
  return [szName] { return widFindShellUnder(pApp()->widGetTopLevel(), szName); };
}

// Runs the action from a timer once the condition holds, inside whatever
// nested loop then runs. A condition that never holds within 20 s ends the
// run.
struct pendingCondition {
  std::function<bool()> bCondition;
  std::function<void()> action;
  clockType::time_point tGiveUp;
};

void pollCondition(XtPointer p, XtIntervalId*) {
  pendingCondition* pPending = static_cast<pendingCondition*>(p);
  if (pPending->bCondition()) {
    handlePending();
    pPending->action();
    delete pPending;
    return;
  }
  if (clockType::now() > pPending->tGiveUp) {
    ADD_FAILURE() << "what the row waits for never came";
    fflush(nullptr);
    _exit(3);
  }
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollCondition, pPending);
}

void whenTrue(std::function<bool()> bCondition, std::function<void()> action) {
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollCondition,
                  new pendingCondition{std::move(bCondition), std::move(action),
                                       clockType::now() + std::chrono::seconds(20)});
}

// The text of a text field of the window, read as the window's shell is
// destroyed: what the window showed as it went.
void keepTextAtTheEnd(Widget shell, const char* szField, std::string* pText) {
  struct kept {
    Widget field;
    std::string* pText;
  };
  XtAddCallback(
      shell, XmNdestroyCallback,
      [](Widget, XtPointer p, XtPointer) {
        kept* pKept = static_cast<kept*>(p);
        *pKept->pText = soTextOf(pKept->field);
        delete pKept;
      },
      new kept{XtNameToWidget(shell, szField), pText});
}

// The Tear Contig dialog on Contig1 at 47, with the edit cursor moved to
// 30 since: "Do Tear" asks whether that is ok.
Widget widTearDialogWithTheCursorMoved() {
  ContigWin* pWin = pOpenWindow(pContig("Contig1"), 47);
  pWin->tearContigs(47 - pWin->nLeftEdgeConsensusPosition_);
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShell("guiTearContig")) != nullptr; }));
  pWin->editCursor_.clear();
  pWin->editCursor_.pContig_ = pContig("Contig1");
  pWin->editCursor_.nConsPos_ = 30;
  return shell;
}

Widget widAssemblyView() {
  assemblyView* pView = pSorVel()->pAssemblyView_;
  return pView && pView->pDisplay_ ? static_cast<GuiAssemblyView*>(pView->pDisplay_)->widPopupShell_ : nullptr;
}

Widget widOpenAssemblyView() {
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widAssemblyView()) != nullptr && bIsViewable(shell); }));
  handlePending();
  return shell;
}

// A menu's item, once the menu is pulled down by a real click on its
// button.
Widget widMenuItem(Widget shell, const char* szButton, const char* szItem) {
  clickRaised(XtNameToWidget(shell, (std::string("*") + szButton).c_str()));
  Widget item = XtNameToWidget(shell, (std::string("*") + szItem).c_str());
  EXPECT_NE(item, nullptr) << szItem;
  if (!item) return nullptr;
  EXPECT_TRUE(bWaitFor([&] { return bIsViewable(widShellOf(item)); }));
  return item;
}

// The widget below the shell; the test ends when it is missing.
Widget widIn(Widget shell, const char* szName) {
  Widget w = shell ? XtNameToWidget(shell, szName) : nullptr;
  EXPECT_NE(w, nullptr) << szName;
  return w;
}

void setField(Widget shell, const char* szName, const std::string& so) {
  if (Widget w = widIn(shell, szName)) XmTextFieldSetString(w, const_cast<char*>(so.c_str()));
}

void setToggle(Widget shell, const char* szName, bool bSet) {
  if (Widget w = widIn(shell, szName)) XmToggleButtonSetState(w, bSet ? True : False, False);
}

std::string soCurrentDirectory() {
  char* sz = getcwd(nullptr, 0);
  std::string so = sz ? sz : "";
  free(sz);
  return so;
}

// Highly Discrepant Positions with one number changed: "Save to sorvelrc"
// asks whether it may write the change.
Widget widHighlyDiscrepantDialogChanged() {
  gNavigationHooks.pfnSearchForHighlyDiscrepantPositions();
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShell("Navigate by Highly Discrepant Regions")) != nullptr; }));
  setField(shell, "*NavigateByHighlyDiscrepantPositionsMinDiscrepantReads", "97");
  return shell;
}

// The restriction digest of a part of the clone, Contig1 then Contig2,
// which no pair of reads connects: OK asks whether to go on.
Widget widDigestDialogForAChainWithoutPairs() {
  std::ofstream(soCurrentDirectory() + "/vector.fasta") << ">vector\nacgtgaattcggatccaagcttgcatgcctgcaggtcgac\n";
  gSorvelWindowHooks.pfnShowRestrictionSites();
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShell("guiFindRestrictionSites")) != nullptr; }));
  if (Widget list = widIn(shell, "*commonList")) XmListSelectPos(list, 1, False);
  setToggle(shell, "*Entire Clone", false);
  setToggle(shell, "*Just Part of Clone", true);
  setToggle(shell, "*Entire Single Contig", false);
  setField(shell, "*whatToDigest", "1-2");
  setField(shell, "*LeftContigStartPos", "1");
  setField(shell, "*RightContigEndPos", "50");
  setField(shell, "*Sizes", "");
  setField(shell, "*Vector", soCurrentDirectory() + "/vector.fasta");
  return shell;
}

int nUserDefinedContigEndPairs() {
  RWTPtrOrderedVector<contigEndPair> aPairs(0, "nUserDefinedContigEndPairs");
  pAssembly()->getUserDefinedContigEndPairs(aPairs);
  const int n = aPairs.length();
  aPairs.clearAndDestroy();
  return n;
}

// Reorder Contigs asked to pair the right end of Contig1 with the left end
// of Contig2 once more: Add asks whether to make the pair again.
Widget widReorderContigsWithAPairMadeAgain() {
  addContigEndPairTags(pContig("Contig1"), nRightGap, pContig("Contig2"), nLeftGap);
  Widget view = widOpenAssemblyView();
  if (Widget item = widMenuItem(view, "Contig Arrangement", "Reorder Contigs")) clickOn(item);
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShellUnder(pApp()->widGetTopLevel(), "reorderContigs")) != nullptr; }));
  setField(shell, "*contig1", "Contig1");
  setToggle(shell, "*radio1.Left End", false);
  setToggle(shell, "*radio1.Right End", true);
  setField(shell, "*contig2", "Contig2");
  return shell;
}

// Reassemble Some Contigs with Contig3 to reassemble, by the script given.
Widget widMiniassemblyOfContig3(const std::string& soScript) {
  const std::string soPath = soCurrentDirectory() + "/miniassemblyScript";
  std::ofstream(soPath) << soScript;
  chmod(soPath.c_str(), 0755);
  sorvelParameters::pGlobalSorvelParameters_->filFullPathnameOfMiniassemblyScript_ = FileName(soPath.c_str());
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Miniassembly"));
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShell("miniassembly")) != nullptr; }));
  if (Widget list = widIn(shell, "*all_contigs")) XmListSelectPos(list, 3, False);
  if (Widget move = widIn(shell, "*Move Highlighted To Right")) activate(move);
  return shell;
}

// a helper program that runs until it is ended
const char szEndlessScript[] = "#!/bin/sh\nsleep 600\n";
// one that gives the restructuring fixture back as the new assembly
const char szQuickScript[] =
    "#!/bin/sh\n"
    "while [ $# -gt 0 ]; do\n"
    "  if [ \"$1\" = -file_with_new_ace_file_name ]; then out=\"$2\"; fi\n"
    "  shift\n"
    "done\n"
    "cp restructure.ace miniassemblyResult.ace && echo miniassemblyResult.ace > \"$out\"\n";

std::vector<std::string> aReadsOfContig3;

// Remove Reads with Contig3 chosen, its reads to be deleted.
Widget widRemoveReadsOfContig3() {
  aReadsOfContig3.clear();
  for (int n = 0; n < pContig("Contig3")->nGetNumberOfFragsInContig(); ++n)
    aReadsOfContig3.push_back(pContig("Contig3")->pLocatedFragmentGet(n)->soName_.data());
  openRemoveReadsDialog();
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShell("Remove Reads")) != nullptr; }));
  if (Widget list = widIn(shell, "*scrolledListOfContigs")) XmListSelectPos(list, 3, False);
  setToggle(shell, "*Delete Reads from Assembly", true);
  setToggle(shell, "*Just Put Each Read Into Its Own Contig", false);
  setToggle(shell, "*Remove Reads as a Group, Preserving Alignments Between Them", false);
  return shell;
}

// A dialog of an aligned reads window on Contig1, opened from its menu.
Widget widDialogOfAlignedReadsWindow(const char* szItem, const char* szShell) {
  ContigWin* pWin = pOpenWindow(pContig("Contig1"), 30);
  activate(widIn(pGuiOf(pWin)->widTopLevel_, (std::string("*") + szItem).c_str()));
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShellUnder(pApp()->widGetTopLevel(), szShell)) != nullptr; }));
  return shell;
}

std::string soErrorInfoShown;

Widget widErrorInfoOfARegion() {
  Widget shell = widDialogOfAlignedReadsWindow("Show Error Info For Region", "show error info for a region");
  setField(shell, "*left", "1");
  setField(shell, "*right", "60");
  soErrorInfoShown = "";
  if (shell) keepTextAtTheEnd(shell, "*total errors", &soErrorInfoShown);
  return shell;
}

// The file chooser of a Browse button: a shell of its own holding the
// selection box.
Widget widBrowseChooser() {
  Widget top = pApp()->widGetTopLevel();
  for (Cardinal n = top->core.num_popups; n > 0; --n) {
    Widget w = top->core.popup_list[n - 1];
    if (!w->core.being_destroyed && bIsViewable(w) && XtNameToWidget(w, "*FileDialog")) return w;
  }
  return nullptr;
}

std::string soHighlightedReadsFileShown;

Widget widSaveHighlightedReads() {
  Widget shell = widDialogOfAlignedReadsWindow("Save Highlighted Read Names to File", "Save Highlighted Reads");
  soHighlightedReadsFileShown = "";
  if (shell) keepTextAtTheEnd(shell, "*filename", &soHighlightedReadsFileShown);
  return shell;
}

std::string soChosenFile() { return soCurrentDirectory() + "/highlightedReads.txt"; }

// A chooser's answer: the file typed in its selection box, then a real
// click on its OK (the chooser raised first).
void chooseFile(Widget chooser, const char* szBox, const std::string& soFile) {
  Widget box = XtNameToWidget(chooser, szBox);
  XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char*>(soFile.c_str()));
  clickRaised(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON), false);
}

std::string soSavedAssembly() { return soCurrentDirectory() + "/saved.ace"; }

const waitCase aCases[] = {
    {"TearContigAnsweredNo", widTearDialogWithTheCursorMoved,
     [](Widget shell) { return XtNameToWidget(shell, "*Do Tear"); }, closedBy::windowManager,
     closedWhen::waitShown, shellNamed("dialog_popup"), answerNo, false,
     [] {
       EXPECT_NE(pContig("Contig1"), nullptr);
       EXPECT_EQ(pAssembly()->nNumContigs(), 3);
     }},
    {"TearContigAnsweredYes", widTearDialogWithTheCursorMoved,
     [](Widget shell) { return XtNameToWidget(shell, "*Do Tear"); }, closedBy::windowManager,
     closedWhen::waitShown, shellNamed("dialog_popup"), answerYes, false,
     [] {
       EXPECT_EQ(pContig("Contig1"), nullptr);
       EXPECT_EQ(pAssembly()->nNumContigs(), 4);
       takeDownBoxes("info");
     }},
    {"FreezeContigOrderAnsweredNo", widOpenAssemblyView,
     [](Widget shell) { return widMenuItem(shell, "Contig Arrangement", "Freeze Contig Order"); },
     closedBy::windowManager, closedWhen::waitShown, shellNamed("dialog_popup"), answerNo, false,
     [] { EXPECT_EQ(nContigsWithTagsOfType("cloneEnd"), 0); }},
    // the change is written, then the dialog goes
    {"HighlyDiscrepantSaveAnsweredYes", widHighlyDiscrepantDialogChanged,
     [](Widget shell) { return XtNameToWidget(shell, "*Save to sorvelrc"); }, closedBy::windowManager,
     closedWhen::waitShown, shellNamed("dialog_popup"), answerYes, false,
     [] {
       EXPECT_NE(soReadFile("sorvelrc").find("sorvel.navigateByHighlyDiscrepantPositionsMinDiscrepantReads: 97\n"),
                 std::string::npos);
       takeDownBoxes("info");
     }},
    // the digest is shown, then the dialog goes
    {"RestrictionDigestAnsweredYes", widDigestDialogForAChainWithoutPairs,
     [](Widget shell) { return XtNameToWidget(shell, "*OK"); }, closedBy::windowManager, closedWhen::waitShown,
     shellNamed("dialog_popup"), answerYes, false,
     [] { EXPECT_TRUE(bWaitFor([] { return widFindShell("guiDisplayDigest") != nullptr; })); }},
    {"ReorderContigsAnsweredNo", widReorderContigsWithAPairMadeAgain,
     [](Widget shell) { return XtNameToWidget(shell, "*Add and Restart Assembly View"); }, closedBy::windowManager,
     closedWhen::waitShown, shellNamed("dialog_popup"), answerNo, false,
     [] { EXPECT_EQ(nUserDefinedContigEndPairs(), 1); }},
    // the assembly view closed while a dialog of its own asks: the view
    // takes the dialog along once the dialog's callback has returned
    {"AssemblyViewClosedWhileReorderContigsAsks",
     [] {
       widReorderContigsWithAPairMadeAgain();
       return widAssemblyView();
     },
     [](Widget) {
       return XtNameToWidget(widFindShellUnder(pApp()->widGetTopLevel(), "reorderContigs"),
                             "*Add and Restart Assembly View");
     },
     closedBy::windowManager, closedWhen::waitShown, shellNamed("dialog_popup"), answerNo, false,
     [] {
       EXPECT_EQ(nUserDefinedContigEndPairs(), 1);
       EXPECT_EQ(pSorVel()->pAssemblyView_, nullptr);
       EXPECT_EQ(widFindShellUnder(pApp()->widGetTopLevel(), "reorderContigs"), nullptr);
     }},
    // the helper program is cancelled from its own window
    {"MiniassemblyHelperCancelled", [] { return widMiniassemblyOfContig3(szEndlessScript); },
     [](Widget shell) { return XtNameToWidget(shell, "*Reassemble"); }, closedBy::windowManager,
     closedWhen::waitShown, shellNamed("miniassemblyCancel"),
     [](Widget cancel) { clickOn(XtNameToWidget(cancel, "*    Cancel Miniassembly    "), false); }, false,
     [] {
       takeDownBoxes("error");
       EXPECT_EQ(pAssembly()->nNumContigs(), 3);
       EXPECT_NE(pContig("Contig3"), nullptr);
     }},
    // the new assembly is not taken
    {"MiniassemblyResultAnsweredNo", [] { return widMiniassemblyOfContig3(szQuickScript); },
     [](Widget shell) { return XtNameToWidget(shell, "*Reassemble"); }, closedBy::windowManager,
     closedWhen::waitShown, shellNamed("dialog_popup"), answerNo, false,
     [] {
       EXPECT_EQ(pAssembly()->nNumContigs(), 3);
       EXPECT_NE(pContig("Contig3"), nullptr);
       EXPECT_FALSE(pAssembly()->bChanged_);
     }},
    // the reads are removed, then the dialog goes
    {"RemoveReadsDoIt", widRemoveReadsOfContig3, [](Widget shell) { return XtNameToWidget(shell, "*Do It"); },
     closedBy::windowManager, closedWhen::behindTheClick, nullptr, nullptr, false,
     [] {
       EXPECT_FALSE(aReadsOfContig3.empty());
       for (const std::string& so : aReadsOfContig3)
         EXPECT_EQ(pAssembly()->pGetLocatedFragmentByName(so.c_str()), nullptr) << so;
     }},
    // the numbers are shown, then the dialog goes
    {"ErrorInfoCalculated", widErrorInfoOfARegion, [](Widget shell) { return XtNameToWidget(shell, "*Calculate"); },
     closedBy::windowManager, closedWhen::behindTheClick, nullptr, nullptr, false,
     [] { EXPECT_NE(soErrorInfoShown, ""); }},
    // the navigator opens, and stays once its aligned reads window went
    {"OpenReadingFramesSearched", [] { return pGuiOf(pOpenWindow(pContig("Contig1"), 30))->widTopLevel_; },
     [](Widget shell) { return widMenuItem(shell, "Navigate", "Search for open reading frames"); },
     closedBy::windowManager, closedWhen::behindTheClick, nullptr, nullptr, false,
     [] {
       EXPECT_EQ(pSorVel()->apContigWin_.length(), 0);
       bool bFound = false;
       for (int n = 0; n < pSorVel()->apGuiMultiContigNavigator_.length(); ++n) {
         guiMultiContigNavigator* p = pSorVel()->apGuiMultiContigNavigator_[static_cast<size_t>(n)];
         if (p->soTitle_ != "Open Reading Frames") continue;
         bFound = true;
         EXPECT_EQ(p->pContigWin_, nullptr);
         EXPECT_TRUE(bIsViewable(p->widPopupShell_));
       }
       EXPECT_TRUE(bFound);
     }},
    // the file chosen is put in the dialog, then the dialog goes
    {"SaveHighlightedReadsCancelledWhileBrowsing", widSaveHighlightedReads,
     [](Widget shell) { return XtNameToWidget(shell, "*Browse"); }, closedBy::itsCancel, closedWhen::waitShown,
     widBrowseChooser, [](Widget chooser) { chooseFile(chooser, "*FileDialog", soChosenFile()); }, false, [] { EXPECT_EQ(soHighlightedReadsFileShown, soChosenFile()); },
     "*Cancel"},
    // the assembly is saved, then the aligned reads window goes
    {"CloseAllWhileSaveAssemblyChooses", [] { return pGuiOf(pOpenWindow(pContig("Contig1"), 30))->widTopLevel_; },
     [](Widget shell) { return widMenuItem(shell, "File", "Save assembly"); }, closedBy::closeAll,
     closedWhen::waitShown, shellNamed("FileSelector_popup"),
     [](Widget chooser) { chooseFile(chooser, "FileSelector", soSavedAssembly()); }, false,
     [] {
       EXPECT_TRUE(bWaitFor([] { return std::filesystem::exists(soSavedAssembly()); }));
       EXPECT_EQ(pSorVel()->apContigWin_.length(), 0);
     }},
};

// ---- the close request behind the click ----

// Whether the window was still open right after its close request was
// handled; the screen then.
struct closeRequestWatch {
  Window window = 0;
  std::string soScreenshot;
  bool bSeen = false;
  bool bOpenAfterwards = false;
  Widget shell = nullptr;
  bool bShellGone = false;
};

closeRequestWatch theWatch;
XtEventDispatchProc pfnDispatchClientMessage = nullptr;

Boolean dispatchWatchingTheCloseRequest(XEvent* pEvent) {
  const Boolean bDispatched = pfnDispatchClientMessage(pEvent);
  if (theWatch.window && !theWatch.bSeen && pEvent->xclient.window == theWatch.window) {
    theWatch.bSeen = true;
    // (a shell destroyed while this event is handled is freed only once
    // its dispatch ends; one destroyed before is not looked at)
    theWatch.bOpenAfterwards =
        !theWatch.bShellGone && !theWatch.shell->core.being_destroyed && bIsViewable(theWatch.shell);
    saveScreenshot(theWatch.soScreenshot);
  }
  return bDispatched;
}

// A real click on the widget, and the window manager's close request for
// the shell queued right behind the click's release (a "Please wait" box
// waits for its drawing only under a window manager, which maps it later;
// without one it is on the screen at once). The press is handled first: a
// menu's press may freeze the pointer until the program has handled it, so
// that a release sent meanwhile would come after the close request. From
// the release on no event is handled until xdotool has ended, and it ends
// only once the server took the release.
void clickWithTheCloseRequestBehind(Widget w, Widget shell, const std::string& soScreenshot) {
  if (!pfnDispatchClientMessage)
    pfnDispatchClientMessage =
        XtSetEventDispatcher(XtDisplay(shell), ClientMessage, dispatchWatchingTheCloseRequest);
  theWatch = closeRequestWatch{XtWindow(shell), soScreenshot, false, false, shell, false};
  XtAddCallback(
      shell, XmNdestroyCallback, [](Widget, XtPointer, XtPointer) { theWatch.bShellGone = true; }, nullptr);
  Widget widShell = widShellOf(w);
  XRaiseWindow(XtDisplay(widShell), XtWindow(widShell));
  XSync(XtDisplay(widShell), False);
  const serverPlace p = placeOnServer(w);
  runXdotool({"mousemove", std::to_string(p.nX + p.nWidth / 2), std::to_string(p.nY + p.nHeight / 2), "mousedown",
              "1"});
  handlePending();
  std::vector<std::string> aWords = {"xdotool", "mouseup", "1"};
  std::vector<char*> argv;
  for (std::string& so : aWords) argv.push_back(so.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  int nStatus = 0;
  ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
  sendCloseRequest(shell);
}

class WindowClosedWhileItsCallbackWaits : public testing::TestWithParam<waitCase> {};

TEST_P(WindowClosedWhileItsCallbackWaits, TheCloseWaitsForTheCallback) {
  const waitCase& c = GetParam();
  const bool bEditableBefore = !pAssembly()->bIsReadOnly();
  Widget shell = c.open();
  ASSERT_NE(shell, nullptr);
  bool bGone = false;
  XtAddCallback(
      shell, XmNdestroyCallback, [](Widget, XtPointer p, XtPointer) { *static_cast<bool*>(p) = true; }, &bGone);
  const std::string soScreenshot = std::string("closed_while_waiting_") + c.szName;
  Widget start = c.startsIt(shell);
  ASSERT_NE(start, nullptr);
  bool bAnswered = false;
  bool bOpenDuringTheWait = false;
  if (c.when == closedWhen::behindTheClick) {
    clickWithTheCloseRequestBehind(start, shell, soScreenshot);
    ASSERT_TRUE(bWaitFor([&] { return theWatch.bSeen; }));
    bOpenDuringTheWait = theWatch.bOpenAfterwards;
    bAnswered = true;
  } else {
    whenTrue([&c] { return c.waitShell() != nullptr; },
             [&] {
               switch (c.by) {
                 case closedBy::windowManager:
                   sendCloseRequest(shell);
                   break;
                 case closedBy::itsCancel:
                   clickRaised(XtNameToWidget(shell, c.szCancel));
                   break;
                 case closedBy::closeAll:
                   clickRaised(XtNameToWidget(pApp()->widGetTopLevel(), "*Close All Windows"));
                   break;
               }
               handlePending();
               bOpenDuringTheWait = !bGone && bIsViewable(shell);
               screenshot(soScreenshot);
               c.answer(c.waitShell());
               bAnswered = true;
             });
    clickRaised(start);
  }
  ASSERT_TRUE(bWaitFor([&] { return bAnswered; }));
  EXPECT_TRUE(bOpenDuringTheWait);
  if (c.bWindowStays) {
    handlePending();
    EXPECT_FALSE(bGone);
    EXPECT_TRUE(bIsViewable(shell));
  } else {
    EXPECT_TRUE(bWaitFor([&] { return bGone; }, 30000));
  }
  handlePending();
  EXPECT_EQ(!pAssembly()->bIsReadOnly(), bEditableBefore);
  c.check();
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowClosedWhileItsCallbackWaits, testing::ValuesIn(aCases),
                         [](const testing::TestParamInfo<waitCase>& info) { return info.param.szName; });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("ClosedWhileWaiting", 110);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 14\n"
                                          "sorvel.pelorunExcludeContigIfThisManyBasesOrLess: 10\n"
                                          "sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess: 0\n";
  const std::string soEdit = soHome + "/project/edit_dir";
  std::filesystem::create_directories(soEdit);
  std::filesystem::create_directories(soHome + "/project/phd_dir");
  std::filesystem::copy_file(SORVEL_TEST_DATA "/restructure.ace", soEdit + "/restructure.ace");
  if (chdir(soEdit.c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  installNavigation();
  installRestrictionDigest();
  saveTagTypes(sorvelResources::pCurrentResources_);
  pCP->bUsePhdFiles_ = false;
  pCP->nWhatIsRunning_ = 1;  // the editor

  installMainWindowMaker();
  installAssemblySaveHooks();
  installRemoveReadsWindows();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  installCompareContigsWindows();
  pSorVel->openAssemblyFile("restructure.ace");
  if (!bWaitForMainWindow()) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  {
    std::error_code ecRemove;
    std::filesystem::remove_all(soHome, ecRemove);
  }
  return nResult;
}
