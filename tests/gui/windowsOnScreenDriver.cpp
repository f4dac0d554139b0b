// The editor's dialogs under a real window manager on a 1280x1024 screen,
// in one process on the restructuring fixture: each one opens wholly on
// the screen (as the X server places it) with a plain STRING title, and
// Escape closes it; a message box goes over the window it concerns, as
// its transient; Compare Contigs stays on the screen when its aligned
// reads window lies at the right edge.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "compareContigs.h"
#include "compareContigsList.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiCompareContigs.h"
#include "guiContigWin.h"
#include "guiEditResources.h"
#include "guiModelWindows.h"
#include "guiNavigation.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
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

// Where the X server has the shell's window: its top left corner on the
// screen and its size.
struct place {
  int x, y, nWidth, nHeight;
};
place placeFromServer(Widget shell) {
  Display* pDisplay = XtDisplay(shell);
  XWindowAttributes a;
  EXPECT_TRUE(XGetWindowAttributes(pDisplay, XtWindow(shell), &a));
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(pDisplay, XtWindow(shell), DefaultRootWindow(pDisplay), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

void expectOnScreen(Widget shell, const std::string& soWhat) {
  const place p = placeFromServer(shell);
  EXPECT_GE(p.x, 0) << soWhat;
  EXPECT_GE(p.y, 0) << soWhat;
  EXPECT_LE(p.x + p.nWidth, nScreenWidth) << soWhat << " x " << p.x << " width " << p.nWidth;
  EXPECT_LE(p.y + p.nHeight, nScreenHeight) << soWhat << " y " << p.y << " height " << p.nHeight;
}

void expectPlainTitle(Widget shell, const std::string& soWhat) {
  XTextProperty property{};
  ASSERT_TRUE(XGetWMName(XtDisplay(shell), XtWindow(shell), &property)) << soWhat;
  EXPECT_EQ(property.encoding, XA_STRING) << soWhat << ": "
                                          << XGetAtomName(XtDisplay(shell), property.encoding);
  XFree(property.value);
}

// A real Escape typed into the shell.
void typeEscape(Widget shell, bool bWait = true) {
  const std::string soWindow = std::to_string(XtWindow(shell));
  runXdotool({"windowfocus", "--sync", soWindow, "key", "--clearmodifiers", "Escape"}, bWait);
}

Window windowTransientFor(Widget shell) {
  Window w = 0;
  XGetTransientForHint(XtDisplay(shell), XtWindow(shell), &w);
  return w;
}

// The newest viewable popup of the main shell named so, but not one of
// those given.
Widget widNewShell(const char* szName, const std::vector<Widget>& aOld = {}) {
  Widget top = pApp()->widGetTopLevel();
  for (Cardinal n = top->core.num_popups; n > 0; --n) {
    Widget w = top->core.popup_list[n - 1];
    if (strcmp(XtName(w), szName) != 0 || w->core.being_destroyed || !bIsViewable(w)) continue;
    bool bOld = false;
    for (Widget o : aOld) bOld = bOld || o == w;
    if (!bOld) return w;
  }
  return nullptr;
}

struct dialogCase {
  const char* szWhat;
  const char* szShellName;
  std::function<void()> open;
};

TEST(Dialogs, EachOpensWhollyOnTheScreenWithAPlainTitleAndEscapeClosesIt) {
  const dialogCase aCases[] = {
      {"remove_reads", "Remove Reads",
       [] { activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads")); }},
      {"error_box", "error", [] { GuiApp::popupErrorMessage("a fault to tell of"); }},
      {"info_box", "info", [] { popupInfoMessage(pApp()->widGetTopLevel(), "a note to give"); }},
      {"edit_parameters", "Edit Sorvel/Pelorun Parameters", [] { editSorvelResources(); }},
  };
  for (const dialogCase& c : aCases) {
    std::vector<Widget> aOld;
    while (Widget w = widNewShell(c.szShellName, aOld)) aOld.push_back(w);
    c.open();
    Widget shell = nullptr;
    ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell(c.szShellName, aOld)) != nullptr; })) << c.szWhat;
    XtAddCallback(shell, XmNdestroyCallback, cbNoteDestroyed, nullptr);
    expectOnScreen(shell, c.szWhat);
    expectPlainTitle(shell, c.szWhat);
    screenshot(std::string("on_screen_") + c.szWhat, 200);
    const auto bClosed = bGone(shell);
    typeEscape(shell);
    EXPECT_TRUE(bWaitFor(bClosed)) << c.szWhat << " stays after Escape";
  }
}

// The parameter file chooser opens from Save of Edit Parameters: wide
// enough for its Directories pane and the whole path, on the screen.
TEST(Dialogs, TheParameterFileChooserIsWideEnoughAndEscapeCancelsIt) {
  editSorvelResources();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell("Edit Sorvel/Pelorun Parameters")) != nullptr; }));
  setenv("SORVEL_PARAMETERS", (std::string(getenv("HOME")) + "/params/sorvelrc").c_str(), 1);
  activate(XtNameToWidget(shell, "*Save"));
  Widget chooser = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (chooser = widFindShellUnder(shell, "Parameter Filename_popup")) != nullptr; }));
  XtAddCallback(chooser, XmNdestroyCallback, cbNoteDestroyed, nullptr);
  expectOnScreen(chooser, "parameter file chooser");
  expectPlainTitle(chooser, "parameter file chooser");
  Widget widDirectories = XtNameToWidget(chooser, "*DirList");
  ASSERT_NE(widDirectories, nullptr);
  EXPECT_GE(placeFromServer(XtParent(widDirectories)).nWidth, 150);
  screenshot("on_screen_parameter_file_chooser", 300);
  const auto bChooserClosed = bGone(chooser);
  typeEscape(chooser);
  EXPECT_TRUE(bWaitFor(bChooserClosed));
  const auto bClosed = bGone(shell);
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor(bClosed));
}

// The file selector waits in a loop of its own: checked from inside it.
TEST(Dialogs, TheFileSelectorHasAPlainTitleAndEscapeCancelsIt) {
  bool bChecked = false;
  whenShown("FileSelector_popup", [&bChecked](Widget shell) {
    expectOnScreen(shell, "file selector");
    expectPlainTitle(shell, "file selector");
    screenshot("on_screen_file_selector", 200);
    bChecked = true;
    typeEscape(shell, false);
  });
  const RWCString soChosen = GuiApp::popupFileSelector("Choose a file", "*", nullptr);
  EXPECT_TRUE(bChecked);
  EXPECT_EQ(std::string(soChosen.data()), "");
}

// A message for a dialog is its transient and lies over it.
TEST(MessageBoxes, AMessageGoesOverTheWindowItConcerns) {
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads"));
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widNewShell("Remove Reads")) != nullptr; }));
  // a click in the dialog, then its own error: nothing to read from
  clickOn(XtNameToWidget(shell, "*file of read names"));
  clickOn(XtNameToWidget(shell, "*Read File"));
  Widget error = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (error = widNewShell("error")) != nullptr; }));
  EXPECT_EQ(windowTransientFor(error), XtWindow(shell));
  const place p = placeFromServer(shell), e = placeFromServer(error);
  EXPECT_GE(e.x, p.x);
  EXPECT_LE(e.x + e.nWidth, p.x + p.nWidth);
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
  ASSERT_TRUE(bWaitFor([&] { return placeFromServer(pGui->widTopLevel_).x >= 650; }));
  compareContigs* pCompare = pCreateCompareContigs(pWin, 5);
  Widget shell = static_cast<guiCompareContigs*>(pCompare->pGuiCompareContigs_)->widShell_;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(shell); }));
  expectOnScreen(shell, "Compare Contigs");
  for (const char* szButton : {"*Next Discrepancy", "*Join Contigs", "*Dismiss"}) {
    Widget button = XtNameToWidget(shell, szButton);
    ASSERT_NE(button, nullptr) << szButton;
    const place b = placeFromServer(button);
    EXPECT_LE(b.x + b.nWidth, nScreenWidth) << szButton;
    EXPECT_LE(b.y + b.nHeight, nScreenHeight) << szButton;
  }
  screenshot("compare_contigs_from_the_right", 300);
  XtAddCallback(shell, XmNdestroyCallback, cbNoteDestroyed, nullptr);
  const auto bClosed = bGone(shell);
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor(bClosed));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("WindowsOnScreen", 170);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 14\n";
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
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("restructure.ace");
  if (!bWaitFor([pGuiApp] { return bIsViewable(pGuiApp->widGetTopLevel()); })) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
