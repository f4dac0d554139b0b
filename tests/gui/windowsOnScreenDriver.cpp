// The editor's dialogs under a real window manager on a 1280x1024 screen,
// in one process on the restructuring fixture: each one opens wholly on
// the screen (as the X server places it) with a plain STRING title;
// Escape and the window manager's close request each do what its Cancel
// or Dismiss does, and Return presses its default button where it has
// one; a message box goes over the window it concerns, as its transient;
// Compare Contigs stays on the screen when its aligned reads window lies
// at the right edge; closing the main window asks about unsaved edits as
// its Quit does. On a real assembler's project, the lists filled as they
// open and the assembly view lie wholly on the screen every time.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "baseTables.h"
#include "compareContigs.h"
#include "compareContigsList.h"
#include "contig.h"
#include "contigWin.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiAssemblyViewDialogs.h"
#include "guiAssemblyViewRemoveReads.h"
#include "guiCompareContigs.h"
#include "guiContigWin.h"
#include "guiEditResources.h"
#include "guiListHeading.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigation.h"
#include "guiPrimerWindows.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "pickPCRPrimers.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

const int nScreenWidth = 1280;
const int nScreenHeight = 1024;

std::vector<Widget> aDestroyed;
void cbNoteDestroyed(Widget w, XtPointer, XtPointer) { aDestroyed.push_back(w); }

// Notes when the widget is destroyed. A new widget may lie where a
// destroyed one lay: that one's note is dropped first.
void watchDestruction(Widget w) {
  aDestroyed.erase(std::remove(aDestroyed.begin(), aDestroyed.end(), w), aDestroyed.end());
  XtAddCallback(w, XmNdestroyCallback, cbNoteDestroyed, nullptr);
}

int nIgnoreXError(Display*, XErrorEvent*) { return 0; }

// The window is no more, or no longer shown.
bool bWindowGone(Display* pDisplay, Window window) {
  XSync(pDisplay, False);
  XErrorHandler pfnOld = XSetErrorHandler(nIgnoreXError);
  XWindowAttributes a;
  const bool bThere = XGetWindowAttributes(pDisplay, window, &a) && a.map_state == IsViewable;
  XSync(pDisplay, False);
  XSetErrorHandler(pfnOld);
  return !bThere;
}

// Closed: destroyed, or its window gone or hidden (asked of the server by
// the window's id, as the widget may be freed already).
std::function<bool()> bGone(Widget w) {
  Display* pDisplay = XtDisplay(w);
  const Window window = XtWindow(w);
  return [w, pDisplay, window] {
    for (Widget d : aDestroyed)
      if (d == w) return true;
    return bWindowGone(pDisplay, window);
  };
}

// All of the window and its frame lies on the screen, where the server
// has it once the window manager has placed it.
void expectOnScreen(Widget shell, const std::string& soWhat) {
  const serverPlace p = placeOnServer(shell);
  EXPECT_GE(p.nFramedX(), 0) << soWhat << " at " << soServerPlace(p);
  EXPECT_GE(p.nFramedY(), 0) << soWhat << " at " << soServerPlace(p);
  EXPECT_LE(p.nFramedX() + p.nFramedWidth(), nScreenWidth) << soWhat << " at " << soServerPlace(p);
  EXPECT_LE(p.nFramedY() + p.nFramedHeight(), nScreenHeight) << soWhat << " at " << soServerPlace(p);
}

void expectPlainTitle(Widget shell, const std::string& soWhat) {
  XTextProperty property{};
  ASSERT_TRUE(XGetWMName(XtDisplay(shell), XtWindow(shell), &property)) << soWhat;
  EXPECT_EQ(property.encoding, XA_STRING) << soWhat << ": "
                                          << XGetAtomName(XtDisplay(shell), property.encoding);
  XFree(property.value);
}

bool bDestroyed(Widget w) {
  for (Widget d : aDestroyed)
    if (d == w) return true;
  return false;
}

// A real key typed into the shell.
void typeKey(Widget shell, const char* szKey, bool bWait = true) {
  const std::string soWindow = std::to_string(XtWindow(shell));
  runXdotool({"windowfocus", "--sync", soWindow, "key", "--clearmodifiers", szKey}, bWait);
}

void typeEscape(Widget shell, bool bWait = true) { typeKey(shell, "Escape", bWait); }

// The window manager may stack a new window below the one that has the
// focus: before real clicks the shell is made the active window, on top.
void bringToFront(Widget shell) {
  runXdotool({"windowactivate", "--sync", std::to_string(XtWindow(shell))});
  handlePending();
}

// The ways a dialog is closed: Escape (its Cancel or Dismiss), the window
// manager's close request, Return (its default button).
enum class closing { escape, closeRequest, returnKey };

const char* szClosing(closing how) {
  switch (how) {
    case closing::escape:
      return "Escape";
    case closing::closeRequest:
      return "the close request";
    case closing::returnKey:
      return "Return";
  }
  return "";
}

void close(Widget shell, closing how, bool bWait = true) {
  switch (how) {
    case closing::escape:
      typeEscape(shell, bWait);
      break;
    case closing::closeRequest:
      sendCloseRequest(shell);
      break;
    case closing::returnKey:
      typeKey(shell, "Return", bWait);
      break;
  }
}

// Waits for an error box whose text holds the words, and dismisses it.
void expectErrorAndDismissIt(const std::string& soWords, const std::string& soWhat) {
  Widget error = nullptr;
  EXPECT_TRUE(bWaitFor([&] {
    error = widFindShellUnder(pApp()->widGetTopLevel(), "error");
    return error && soWithoutBlanks(soMessageBoxText(error)).find(soWithoutBlanks(soWords)) != std::string::npos;
  })) << soWhat << ": no error box saying " << soWords;
  if (!error) return;
  watchDestruction(error);
  typeEscape(error);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(error); })) << soWhat;
}

const char* const szUseTheButtons = "Please use one of dismiss/cancel/yes/no/ok buttons to close the window";

Window windowTransientFor(Widget shell) {
  Window w = 0;
  XGetTransientForHint(XtDisplay(shell), XtWindow(shell), &w);
  return w;
}

// The newest viewable shell named so among the popups of the widget and,
// below them, of their popups, but not one of those given.
Widget widNewShellUnder(Widget parent, const char* szName, const std::vector<Widget>& aOld) {
  for (Cardinal n = parent->core.num_popups; n > 0; --n) {
    Widget w = parent->core.popup_list[n - 1];
    if (w->core.being_destroyed) continue;
    if (Widget below = widNewShellUnder(w, szName, aOld)) return below;
    if (strcmp(XtName(w), szName) != 0 || !bIsViewable(w)) continue;
    if (std::find(aOld.begin(), aOld.end(), w) == aOld.end()) return w;
  }
  return nullptr;
}

// ... the popups of the main shell and of the windows it opened.
Widget widNewShell(const char* szName, const std::vector<Widget>& aOld = {}) {
  return widNewShellUnder(pApp()->widGetTopLevel(), szName, aOld);
}

// An aligned reads window on the first contig, made once and kept.
ContigWin* pContigWindow() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  ContigWin* pWin = SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pAssembly->pGetContig(0), 5);
  bWaitFor([pWin] { return bIsViewable(static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_); });
  return pWin;
}

// The assembly view, opened when it is not.
assemblyView* pOpenView() {
  if (!SorVel::pGlobalSorVel_->pAssemblyView_) gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  bWaitFor([] {
    assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
    return pView && pView->pDisplay_ && bIsViewable(static_cast<GuiAssemblyView*>(pView->pDisplay_)->widPopupShell_);
  });
  assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
  if (!pView) {
    ADD_FAILURE() << "the assembly view did not open";
    fflush(nullptr);
    _exit(3);
  }
  return pView;
}

// The assembly view's Pull Out Reads on one read of the second contig.
void pullOutAReadOfTheView() {
  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(1);
  LocatedFragment* p = pContig->apLocatedFragment_[0];
  gotoList list;
  list.apGotoItem_.append(new gotoItem(pContig, p, 1, 1, 1, 1, "a pair", false, nullptr));
  pullOutReadsOfAssemblyView(pOpenView(), &list);
  list.apGotoItem_.clearAndDestroy();
}

// A list of primers as the primer picking shows one: a navigator with
// an Accept Primer button, opened just below its aligned reads window.
void acceptNothing(const gotoItem*, void*) {}
void openAListOfPrimers() {
  ContigWin* pWin = pContigWindow();
  Contig* pContig = pWin->pContig_;
  auto* pNavigator = new guiMultiContigNavigator(
      "Primers", "   primer", "   where", 40, "Accept Primer", acceptNothing, nullptr,
      static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widTopLevel_, nullptr, pWin, "", false);
  pNavigator->appendToList(new gotoItem(pContig, nullptr, 10, 30, 10, 30, "1 acgtacgtacgtacgtacgta 10-30", false,
                                        nullptr));
  pNavigator->bOwnsListAndEntries_ = true;
  pNavigator->displayList(false);
}

struct dialogCase {
  const char* szWhat;
  const char* szShellName;
  std::function<void()> open;
  bool bHasDefaultButton;  // Return presses it, and it closes the dialog
  bool bWaitsForAnswer;    // open() returns only once the dialog is closed
};

// Each dialog is opened once per way of closing it; each way destroys it,
// as its Cancel or Dismiss does. One that waits for its answer is checked
// and closed from inside its wait.
TEST(Dialogs, EachOpensWhollyOnTheScreenWithAPlainTitleAndEachWayOfClosingItDestroysIt) {
  const auto mainWindowButton = [](const char* szButton) {
    return [szButton] { activate(XtNameToWidget(pApp()->widGetTopLevel(), szButton)); };
  };
  const dialogCase aCases[] = {
      {"remove_reads", "Remove Reads", mainWindowButton("*Remove Reads"), false, false},
      {"error_box", "error", [] { GuiApp::popupErrorMessage("a fault to tell of"); }, true, false},
      {"info_box", "info", [] { popupInfoMessage(pApp()->widGetTopLevel(), "a note to give"); }, true, false},
      {"edit_parameters", "Edit Sorvel/Pelorun Parameters", [] { editSorvelResources(); }, false, false},
      {"add_new_reads", "Add New Reads", mainWindowButton("*Add New Reads"), false, true},
      {"reassemble_some_contigs", "miniassembly", mainWindowButton("*Miniassembly"), false, false},
      {"check_primer", "Check Primer", [] { guiOpenCheckPrimer(pContigWindow()); }, false, false},
      {"primers_list", "sorvel", openAListOfPrimers, false, false},
      {"pull_out_reads", "Put Reads Into Their Own Contigs", pullOutAReadOfTheView, false, false},
      {"view_read_depth", "Show_Read_Depth", [] { popupReadDepthDialog(pOpenView()); }, false, false},
      {"view_tag_types", "guiAssemblyViewShowTags", [] { popupTagTypesDialog(pOpenView()); }, false, false},
      {"view_sequence_matches", "What to Show in Assembly View", [] { popupWhatToShowDialog(pOpenView(), 's'); },
       false, false},
      {"view_fwd_rev_pairs", "What to Show in Assembly View", [] { popupWhatToShowDialog(pOpenView(), 'f'); },
       false, false},
      {"view_include_contigs", "includeContigs", [] { pOpenView()->userPushedIncludeContigs(); }, false, false},
      {"view_reorder_contigs", "reorderContigs", [] { userPushedReorderContigs(pOpenView()); }, false, false},
      {"view_reorient_contigs", "reorientContigs", [] { userPushedReorientContigs(pOpenView()); }, false, false},
  };
  for (const dialogCase& c : aCases) {
    std::vector<closing> aWays = {closing::escape, closing::closeRequest};
    if (c.bHasDefaultButton) aWays.push_back(closing::returnKey);
    bool bFirst = true;
    for (closing how : aWays) {
      const std::string soWhat = std::string(c.szWhat) + " closed by " + szClosing(how);
      SCOPED_TRACE(soWhat);
      std::vector<Widget> aOld;
      while (Widget w = widNewShell(c.szShellName, aOld)) aOld.push_back(w);
      Widget shell = nullptr;
      const auto checkAndClose = [&](Widget w, bool bWait) {
        shell = w;
        watchDestruction(shell);
        if (bFirst) {
          expectOnScreen(shell, c.szWhat);
          expectPlainTitle(shell, c.szWhat);
          screenshot(std::string("on_screen_") + c.szWhat, 200);
          bFirst = false;
        }
        close(shell, how, bWait);
      };
      if (c.bWaitsForAnswer) {
        whenShownUnder(pApp()->widGetTopLevel(), c.szShellName, [&](Widget w) { checkAndClose(w, false); });
        c.open();
        ASSERT_NE(shell, nullptr);
      } else {
        c.open();
        ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell(c.szShellName, aOld)) != nullptr; }));
        checkAndClose(shell, true);
      }
      EXPECT_TRUE(bWaitFor([&] { return bDestroyed(shell); })) << "it stays";
      EXPECT_EQ(widNewShell(c.szShellName, aOld), nullptr);
    }
  }
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
}

// The parameter file chooser opens from Save of Edit Parameters: wide
// enough for its Directories pane and the whole path, on the screen.
// Escape and the close request cancel it, nothing of it left behind;
// Return presses OK, which writes the file named.
TEST(Dialogs, TheParameterFileChooserIsWideEnoughAndEachWayOfClosingItWorks) {
  editSorvelResources();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell("Edit Sorvel/Pelorun Parameters")) != nullptr; }));
  setenv("SORVEL_PARAMETERS", (std::string(getenv("HOME")) + "/params/sorvelrc").c_str(), 1);
  auto widOpenChooser = [shell] {
    activate(XtNameToWidget(shell, "*Save"));
    Widget chooser = nullptr;
    EXPECT_TRUE(
        bWaitFor([&] { return (chooser = widFindShellUnder(shell, "Parameter Filename_popup")) != nullptr; }));
    if (chooser) watchDestruction(chooser);
    return chooser;
  };
  Widget chooser = widOpenChooser();
  ASSERT_NE(chooser, nullptr);
  expectOnScreen(chooser, "parameter file chooser");
  expectPlainTitle(chooser, "parameter file chooser");
  Widget widDirectories = XtNameToWidget(chooser, "*DirList");
  ASSERT_NE(widDirectories, nullptr);
  EXPECT_GE(placeOnServer(XtParent(widDirectories)).nWidth, 150);
  screenshot("on_screen_parameter_file_chooser", 300);
  for (closing how : {closing::escape, closing::closeRequest}) {
    if (!chooser) chooser = widOpenChooser();
    ASSERT_NE(chooser, nullptr) << szClosing(how);
    close(chooser, how);
    EXPECT_TRUE(bWaitFor([&] { return bDestroyed(chooser); })) << "chooser closed by " << szClosing(how);
    chooser = nullptr;
  }
  const std::string soNamed = std::string(getenv("HOME")) + "/params/chosen_by_return";
  chooser = widOpenChooser();
  ASSERT_NE(chooser, nullptr);
  XmString xmsNamed = XmStringCreateSimple(const_cast<char*>(soNamed.c_str()));
  XtVaSetValues(XtNameToWidget(chooser, "Parameter Filename"), XmNdirSpec, xmsNamed, nullptr);
  XmStringFree(xmsNamed);
  close(chooser, closing::returnKey);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(chooser); })) << "chooser closed by Return";
  Widget info = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (info = widFindShellUnder(shell, "info")) != nullptr; }));
  EXPECT_TRUE(std::filesystem::exists(soNamed));
  if (info) typeEscape(info);
  const auto bClosed = bGone(shell);
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor(bClosed));
}

// The file selector waits in a loop of its own: checked from inside it.
// Escape and the close request cancel it; Return chooses the file named.
TEST(Dialogs, TheFileSelectorHasAPlainTitleAndEachWayOfClosingItWorks) {
  const std::string soNamed = std::filesystem::current_path().string() + "/restructure.ace";
  bool bFirst = true;
  for (closing how : {closing::escape, closing::closeRequest, closing::returnKey}) {
    bool bChecked = false;
    whenShown("FileSelector_popup", [&bChecked, &bFirst, how](Widget shell) {
      if (bFirst) {
        expectOnScreen(shell, "file selector");
        expectPlainTitle(shell, "file selector");
        screenshot("on_screen_file_selector", 200);
        bFirst = false;
      }
      bChecked = true;
      close(shell, how, false);
    });
    const bool bReturn = how == closing::returnKey;
    const RWCString soChosen = GuiApp::popupFileSelector("Choose a file", "*", bReturn ? soNamed.c_str() : nullptr);
    EXPECT_TRUE(bChecked) << szClosing(how);
    EXPECT_EQ(std::string(soChosen.data()), bReturn ? soNamed : "") << szClosing(how);
  }
}

// A message for a dialog is its transient and lies over it.
TEST(MessageBoxes, AMessageGoesOverTheWindowItConcerns) {
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads"));
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell("Remove Reads")) != nullptr; }));
  // a click in the dialog, then its own error: nothing to read from
  bringToFront(shell);
  clickOn(XtNameToWidget(shell, "*file of read names"));
  clickOn(XtNameToWidget(shell, "*Read File"));
  Widget error = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (error = widNewShell("error")) != nullptr; }));
  EXPECT_EQ(windowTransientFor(error), XtWindow(shell));
  const serverPlace p = placeOnServer(shell), e = placeOnServer(error);
  EXPECT_GE(e.nX, p.nX) << "the box at " << soServerPlace(e) << ", the dialog at " << soServerPlace(p);
  EXPECT_LE(e.nX + e.nWidth, p.nX + p.nWidth) << "the box at " << soServerPlace(e) << ", the dialog at "
                                              << soServerPlace(p);
  screenshot("message_over_remove_reads", 300);
  typeEscape(error);
  EXPECT_TRUE(bWaitFor([&] { return widNewShell("error") == nullptr; }));
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor([&] { return widNewShell("Remove Reads") == nullptr; }));
}

// Compare Contigs from an aligned reads window at the right of the screen
// keeps its buttons on the screen.
TEST(CompareContigs, FromAWindowAtTheRightEdgeItStaysOnTheScreen) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  ContigWin* pWin = SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pAssembly->pGetContig(0), 5);
  GuiContigWin* pGui = static_cast<GuiContigWin*>(pWin->pGuiContigWin_);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(pGui->widDrawingArea_); }));
  const std::string soWindow = std::to_string(XtWindow(pGui->widTopLevel_));
  runXdotool({"windowmove", "--sync", soWindow, "700", "100"});
  ASSERT_GE(placeOnServer(pGui->widTopLevel_).nX, 650);
  compareContigs* pCompare = pCreateCompareContigs(pWin, 5);
  Widget shell = static_cast<guiCompareContigs*>(pCompare->pGuiCompareContigs_)->widShell_;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(shell); }));
  expectOnScreen(shell, "Compare Contigs");
  for (const char* szButton : {"*Next Discrepancy", "*Join Contigs", "*Dismiss"}) {
    Widget button = XtNameToWidget(shell, szButton);
    ASSERT_NE(button, nullptr) << szButton;
    const serverPlace b = placeOnServer(button);
    EXPECT_LE(b.nX + b.nWidth, nScreenWidth) << szButton;
    EXPECT_LE(b.nY + b.nHeight, nScreenHeight) << szButton;
  }
  screenshot("compare_contigs_from_the_right", 300);
  // Its close request asks for its own buttons, and it stays.
  sendCloseRequest(shell);
  expectErrorAndDismissIt(szUseTheButtons, "Compare Contigs");
  EXPECT_TRUE(bIsViewable(shell));
  // Its aligned reads window refuses to close under it, as its dismiss does.
  Widget widContigWinShell = pGui->widTopLevel_;
  watchDestruction(widContigWinShell);
  sendCloseRequest(widContigWinShell);
  expectErrorAndDismissIt("You must first dismiss the Compare Contigs Window", "aligned reads window");
  EXPECT_TRUE(bIsViewable(widContigWinShell));
  watchDestruction(shell);
  const auto bClosed = bGone(shell);
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor(bClosed));
  // Then its close request dismisses it: the editor no longer lists it.
  const int nWindows = static_cast<int>(SorVel::pGlobalSorVel_->apContigWin_.length());
  sendCloseRequest(widContigWinShell);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(widContigWinShell); }));
  EXPECT_EQ(static_cast<int>(SorVel::pGlobalSorVel_->apContigWin_.length()), nWindows - 1);
}

// The window manager's close of the main window is its Quit: with unsaved
// edits it asks what to do (a dialog whose own close request asks for its
// buttons), and Cancel keeps the window and the edits.
// The rows of the tag-types dialog take the size of the scrolled window
// that shows them: the window made larger by the window manager, they are
// as wide as it, and no shorter than it.
TEST(TagTypesDialog, EnlargingItEnlargesItsRows) {
  std::vector<Widget> aOld;
  while (Widget w = widNewShell("guiAssemblyViewShowTags", aOld)) aOld.push_back(w);
  popupTagTypesDialog(pOpenView());
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell("guiAssemblyViewShowTags", aOld)) != nullptr; }));
  watchDestruction(shell);
  handlePending();
  Widget widScrolled = XtNameToWidget(shell, "*scrolled");
  Widget widRows = XtNameToWidget(shell, "*rowcol");
  Widget widFirstRow = XtNameToWidget(widRows, "tagTypeForm");
  ASSERT_TRUE(widScrolled && widRows && widFirstRow);
  Widget widClip = nullptr;
  XtVaGetValues(widScrolled, XmNclipWindow, &widClip, nullptr);
  ASSERT_NE(widClip, nullptr);
  const auto nWidth = [](Widget w) { return placeOnServerNow(w).nWidth; };
  const auto nHeight = [](Widget w) { return placeOnServerNow(w).nHeight; };
  const int nRowWidthBefore = nWidth(widFirstRow), nRowsHeightBefore = nHeight(widRows);
  const int nClipWidthBefore = nWidth(widClip);
  const serverPlace p = placeOnServer(shell);
  runXdotool({"windowsize", "--sync", std::to_string(XtWindow(shell)), std::to_string(p.nWidth + 300),
              std::to_string(p.nHeight + 200)});
  EXPECT_TRUE(bWaitFor([&] { return nWidth(widClip) >= nClipWidthBefore + 300; }))
      << "the scrolled window " << nWidth(widClip) << " wide";
  handlePending();
  EXPECT_EQ(nWidth(widRows), nWidth(widClip)) << "the rows are not as wide as the scrolled window";
  EXPECT_GE(nHeight(widRows), nHeight(widClip));
  EXPECT_GE(nWidth(widFirstRow), nRowWidthBefore + 300) << "a row is no wider";
  // (the rows need more than the window shows: they are not squeezed into it)
  EXPECT_EQ(nHeight(widRows), nRowsHeightBefore);
  screenshot("tag_types_dialog_enlarged", 200);
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(shell); }));
}

TEST(MainWindow, ItsCloseRequestAsksAboutUnsavedEditsAsQuitDoes) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  ASSERT_NE(pAssembly, nullptr);
  pAssembly->bChanged_ = true;
  Widget top = pApp()->widGetTopLevel();
  bool bAsked = false, bQuestionStayed = false;
  std::string soRefusal;
  whenShown("sorvel", [&](Widget quit) {
    bAsked = XtNameToWidget(quit, "*Warning--there are unsaved edits") != nullptr;
    sendCloseRequest(quit);
    whenShown("error", [&, quit](Widget error) {
      soRefusal = soMessageBoxText(error);
      // (inside the question's own wait the box is destroyed only once the
      // question returns: it is taken off the screen first)
      XtPopdown(error);
      XtDestroyWidget(error);
      bQuestionStayed = bIsViewable(quit) && !quit->core.being_destroyed;
      activate(XtNameToWidget(quit, "*Cancel"));
    });
  });
  sendCloseRequest(top);
  EXPECT_TRUE(bWaitFor([&] { return !soRefusal.empty(); }));
  handlePending();
  EXPECT_TRUE(bAsked);
  EXPECT_EQ(soWithoutBlanks(soRefusal), soWithoutBlanks(szUseTheButtons));
  EXPECT_TRUE(bQuestionStayed);
  EXPECT_TRUE(bIsViewable(top));
  EXPECT_EQ(SorVel::pGlobalSorVel_->pAssembly_, pAssembly);
  EXPECT_TRUE(pAssembly->bChanged_);
  pAssembly->bChanged_ = false;
}

// ---- a real assembler's project ----

// The small project, kept aside once the real one is shown.
Assembly* pSmallProject = nullptr;

// The project in the test home, made the one the editor shows: every
// window of the small project closed first.
void openTheRealProject() {
  if (SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName("arab_c1")) return;
  const std::string soTop = std::string(getenv("HOME")) + "/mira_arab";
  std::filesystem::copy(SORVEL_TEST_DATA "/mira_arab", soTop, std::filesystem::copy_options::recursive);
  ASSERT_EQ(chdir((soTop + "/edit_dir").c_str()), 0);
  SorVel::pGlobalSorVel_->closeAllWindows();
  handlePending();
  pSmallProject = SorVel::pGlobalSorVel_->pAssembly_;
  SorVel::pGlobalSorVel_->pAssembly_ = nullptr;
  SorVel::pGlobalSorVel_->openAssemblyFile("arab.ace");
  ASSERT_NE(SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName("arab_c1"), nullptr);
}

// An aligned reads window on the real project's longest contig.
ContigWin* pWindowOnTheLongContig(int nUnpaddedPos) {
  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName("arab_c1");
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pContig, pContig->nPaddedIndex(nUnpaddedPos));
  bWaitFor([pWin] { return bIsViewable(static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_); });
  handlePending();
  return pWin;
}

guiMultiContigNavigator* pNavigatorTitled(const char* szTitle) {
  for (int n = guiMultiContigNavigator::nGetNumberOfNavigators() - 1; n >= 0; --n) {
    guiMultiContigNavigator* p = guiMultiContigNavigator::pGetNavigator(n);
    if (p->soTitle_ == szTitle && bIsViewable(p->widPopupShell_)) return p;
  }
  return nullptr;
}

std::string soTitleOf(Widget shell) {
  XTextProperty property{};
  if (!XGetWMName(XtDisplay(shell), XtWindow(shell), &property)) return "";
  std::string so(reinterpret_cast<char*>(property.value), property.nitems);
  XFree(property.value);
  return so;
}

// The window, as the server has it once the window manager has answered
// what was asked as it opened, lies wholly on the screen, frame and all,
// under a title of its own.
void expectWhollyOnScreenWithItsTitle(Widget shell, const std::string& soWhat) {
  expectOnScreen(shell, soWhat);
  const std::string soTitle = soTitleOf(shell);
  EXPECT_FALSE(soTitle.empty()) << soWhat;
  EXPECT_NE(soTitle, "sorvel") << soWhat;
  EXPECT_EQ(soTitle.find("_popup"), std::string::npos) << soWhat << ": " << soTitle;
}

// The windows record where their widgets lie only when the test events
// are on, and wait for the window manager to show them to do so: the
// windows opened here go on at once, as they do for a user.
struct testEventsOff {
  std::string soFile = soEventsFile();
  testEventsOff() { unsetenv("SORVEL_TEST_EVENTS"); }
  ~testEventsOff() { setenv("SORVEL_TEST_EVENTS", soFile.c_str(), 1); }
};

// Where the server has the widget's window, across from the root's left.
int nScreenXOf(Widget w) { return placeOnServer(w).nX; }

// The list's slider dragged by the mouse to the far right: its headings
// move as far as its lines did, so each stands over its column still, and
// they reach the right edge of the window.
void expectHeadingsFollowTheListToItsLastColumns(guiMultiContigNavigator* pList, const std::string& soWhat) {
  Widget widBar = nullptr;
  XtVaGetValues(XtParent(pList->widList_), XmNhorizontalScrollBar, &widBar, nullptr);
  ASSERT_TRUE(widBar && bIsViewable(widBar)) << soWhat << ": the list does not scroll sideways";
  const int nBefore = nScreenXOf(pList->widHeadingText_) - nScreenXOf(pList->widList_);
  bringToFront(pList->widPopupShell_);
  const serverPlace bar = placeOnServer(widBar);
  const int xBar = bar.nX, nBarWidth = bar.nWidth, nBarHeight = bar.nHeight, yRoot = bar.nY + bar.nHeight / 2;
  // the slider's left end lies just right of the left arrow
  runXdotool({"mousemove", std::to_string(xBar + nBarHeight + 8), std::to_string(yRoot), "mousedown", "1",
              "mousemove", std::to_string(xBar + nBarWidth / 2), std::to_string(yRoot), "mousemove",
              std::to_string(xBar + nBarWidth + 200), std::to_string(yRoot), "mouseup", "1"});
  handlePending();
  int nValue = 0, nMaximum = 0, nSlider = 0;
  ASSERT_TRUE(bWaitFor([&] {
    XtVaGetValues(widBar, XmNvalue, &nValue, XmNmaximum, &nMaximum, XmNsliderSize, &nSlider, nullptr);
    return nValue > 0 && nValue == nMaximum - nSlider;
  })) << soWhat << ": scrolled to " << nValue << " of " << nMaximum - nSlider;
  handlePending();
  EXPECT_EQ(nScreenXOf(pList->widHeadingText_) - nScreenXOf(pList->widList_), nBefore - nValue) << soWhat;
  EXPECT_EQ(nListHorizontalOffset(pList->widList_), nValue) << soWhat;
  Widget widClip = XtParent(pList->widHeadingText_);
  const serverPlace heading = placeOnServer(pList->widHeadingText_), clip = placeOnServer(widClip);
  EXPECT_GE(heading.nX + heading.nWidth, clip.nX + clip.nWidth) << soWhat;
  screenshot("scrolled_to_the_last_columns_" + soWhat, 200);
}

// The lists filled as they open (the list of primers from the pick in an
// aligned reads window, the PCR primer pairs, a list wider than the screen)
// and the assembly view of a real project, each opened five times in a
// row: each time, all of the window is on the screen. The headings of the
// lists of primers and pairs follow their lists to the last columns.
TEST(RealProject, EveryOpeningOfTheWidestWindowsIsWhollyOnTheScreenAndListHeadingsFollowTheirLists) {
  openTheRealProject();
  testEventsOff eventsOff;
  const int nTimes = 5;
  ContigWin* pWin = pWindowOnTheLongContig(2000);
  Contig* pContig = pWin->pContig_;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  struct windowCase {
    const char* szWhat;
    std::function<Widget()> open;  // the shell, on the screen
    std::function<void()> close;
    bool bHeadingsOverAList;
  };
  guiMultiContigNavigator* pList = nullptr;
  const auto widListTitled = [&pList](const char* szTitle) {
    EXPECT_TRUE(bWaitFor([&] { return (pList = pNavigatorTitled(szTitle)) != nullptr; })) << szTitle;
    return pList ? pList->widPopupShell_ : nullptr;
  };
  const windowCase aCases[] = {
      {"primers",
       [&] {
         gSorvelWindowHooks.pfnPickPrimer(pWin, pContig->nPaddedIndex(2000), true, false);
         return widListTitled("Primers");
       },
       [&] { pList->popDownAndDestroy(); }, true},
      {"pcr_primer_pairs",
       [&] {
         gSorvelWindowHooks.pfnPickFirstPCRPrimer(pWin, pContig->nPaddedIndex(1900), true);
         EXPECT_TRUE(pCP->bReadyToPickSecondPCRPrimer_);
         handlePending();
         // the note on the second step
         while (Widget info = widFindShellUnder(pApp()->widGetTopLevel(), "info")) {
           XtDestroyWidget(info);
           handlePending();
         }
         gSorvelWindowHooks.pfnPickSecondPCRPrimer(pWin, pContig->nPaddedIndex(2600), false);
         return widListTitled("PCR Primer Pairs");
       },
       // the picker goes with its list
       [&] { delete static_cast<pickPCRPrimers*>(pList->pUserClientData_); }, true},
      {"list_wider_than_the_screen",
       [&] {
         auto* pNavigator = new guiMultiContigNavigator(
             "Wide List", "   primer", "   where", 200, "Accept Primer", acceptNothing, nullptr,
             static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widTopLevel_, nullptr, pWin, "", false);
         pNavigator->appendToList(
             new gotoItem(pContig, nullptr, 10, 30, 10, 30, std::string(260, 'a').c_str(), false, nullptr));
         pNavigator->bOwnsListAndEntries_ = true;
         pNavigator->displayList(false);
         return widListTitled("Wide List");
       },
       [&] { pList->popDownAndDestroy(); }, false},
      {"assembly_view",
       [&] { return static_cast<GuiAssemblyView*>(pOpenView()->pDisplay_)->widPopupShell_; },
       [&] { SorVel::pGlobalSorVel_->deleteAssemblyView(); }, false},
  };
  for (const windowCase& c : aCases) {
    for (int n = 1; n <= nTimes; ++n) {
      const std::string soWhat = std::string(c.szWhat) + ", opening " + std::to_string(n);
      Widget shell = c.open();
      ASSERT_NE(shell, nullptr) << soWhat;
      expectWhollyOnScreenWithItsTitle(shell, soWhat);
      if (n == nTimes) {
        screenshot(std::string("every_opening_") + c.szWhat, 200);
        if (std::string(c.szWhat) == "assembly_view") {
          // zoomed out: the names on their bars, the depth labels whole
          for (int k = 0; k < 3; ++k) SorVel::pGlobalSorVel_->pAssemblyView_->userZoomed(2);
          screenshot("assembly_view_zoomed_out", 200);
        }
        if (c.bHeadingsOverAList) expectHeadingsFollowTheListToItsLastColumns(pList, c.szWhat);
      }
      c.close();
      handlePending();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("WindowsOnScreen", 170);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 14\n"
                                          // (Add New Reads opens only when there is one)
                                          "sorvel.fullPathnameOfAddReads2SorvelScript: /bin/true\n"
                                          // the assembly view shows the small contigs
                                          "sorvel.pelorunExcludeContigIfThisManyBasesOrLess: 10\n"
                                          "sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess: 0\n"
                                          "sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening: "
                                       << SORVEL_SOURCE_DIR << "/lib/screenLibs/primerCloneScreen.seq\n"
                                       << "sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening: "
                                       << SORVEL_SOURCE_DIR << "/lib/screenLibs/primerSubcloneScreen.seq\n";
  const std::string soEdit = soHome + "/project/edit_dir";
  std::filesystem::create_directories(soEdit);
  std::filesystem::create_directories(soHome + "/project/phd_dir");
  std::filesystem::create_directories(soHome + "/params");
  std::filesystem::copy_file(SORVEL_TEST_DATA "/restructure.ace", soEdit + "/restructure.ace");
  if (chdir(soEdit.c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  installNavigation();
  installCompareContigsWindows();
  saveTagTypes(sorvelResources::pCurrentResources_);
  pCP->bUsePhdFiles_ = false;
  pCP->nWhatIsRunning_ = 1;  // the editor

  installMainWindowMaker();
  installAssemblySaveHooks();
  installRemoveReadsWindows();
  installPrimerWindows();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("restructure.ace");
  // a loaded machine may be slow to map the first window
  if (!bWaitForMainWindow(30000)) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
