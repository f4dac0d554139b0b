// A window closed while a callback of its own waits in a nested loop (a
// question, a "Please wait" box, a helper program): the close waits until
// the callback has returned, the window's object goes once, and the editor
// lives on. One row per kind of window whose callback can wait, each in a
// process of its own on the restructuring fixture
// (tests/data/restructure.ace): the window is opened, a real click starts
// its callback, the window manager's close request (or a press of the
// window's Dismiss) comes while the callback waits, the wait is answered,
// and then the window is gone (or stays, where it must) and the assembly
// is as editable as before. Each row keeps a screenshot taken while its
// callback waits.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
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
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiNavigation.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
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

// The yes/no question's answer, by a real click on its button.
void answerYes(Widget question) { clickOn(XtNameToWidget(question, "dialog.OK"), false); }
void answerNo(Widget question) { clickOn(XtNameToWidget(question, "dialog.Cancel"), false); }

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

struct waitCase {
  const char* szName;
  // opens the window; its shell
  std::function<Widget()> open;
  // a real click that starts the window's callback that waits
  std::function<void(Widget shell)> start;
  // the shell up while the callback waits, found below the main shell
  const char* szWaitShell;
  // answers the wait (from inside it)
  std::function<void(Widget waitShell)> answer;
  // the window is still open once the callback returned and the close ran
  bool bWindowStays;
  // what else holds afterwards
  std::function<void()> check;
};

std::ostream& operator<<(std::ostream& os, const waitCase& c) { return os << c.szName; }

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

// An item of one of the assembly view's menus, by real clicks: the menu's
// button, then the item.
void chooseAssemblyViewMenuItem(Widget shell, const char* szButton, const char* szItem) {
  clickRaised(XtNameToWidget(shell, (std::string("*") + szButton).c_str()));
  Widget item = XtNameToWidget(shell, (std::string("*") + szItem).c_str());
  ASSERT_NE(item, nullptr) << szItem;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(widShellOf(item)); }));
  clickOn(item);
}

const waitCase aCases[] = {
    {"TearContigAnsweredNo", widTearDialogWithTheCursorMoved,
     [](Widget shell) { clickRaised(XtNameToWidget(shell, "*Do Tear")); }, "dialog_popup", answerNo, false,
     [] {
       EXPECT_NE(pContig("Contig1"), nullptr);
       EXPECT_EQ(pAssembly()->nNumContigs(), 3);
     }},
    {"TearContigAnsweredYes", widTearDialogWithTheCursorMoved,
     [](Widget shell) { clickRaised(XtNameToWidget(shell, "*Do Tear")); }, "dialog_popup", answerYes, false,
     [] {
       EXPECT_EQ(pContig("Contig1"), nullptr);
       EXPECT_EQ(pAssembly()->nNumContigs(), 4);
       takeDownBoxes("info");
     }},
    {"FreezeContigOrderAnsweredNo", widOpenAssemblyView,
     [](Widget shell) { chooseAssemblyViewMenuItem(shell, "Contig Arrangement", "Freeze Contig Order"); },
     "dialog_popup", answerNo, false, [] { EXPECT_EQ(nContigsWithTagsOfType("cloneEnd"), 0); }},
};

class WindowClosedWhileItsCallbackWaits : public testing::TestWithParam<waitCase> {};

TEST_P(WindowClosedWhileItsCallbackWaits, TheCloseWaitsForTheCallback) {
  const waitCase& c = GetParam();
  const bool bEditableBefore = !pAssembly()->bIsReadOnly();
  Widget shell = c.open();
  ASSERT_NE(shell, nullptr);
  const std::string soShellName = XtName(shell);
  bool bAnswered = false;
  bool bOpenDuringTheWait = false;
  whenShownUnder(pApp()->widGetTopLevel(), c.szWaitShell, [&](Widget waitShell) {
    sendCloseRequest(shell);
    handlePending();
    bOpenDuringTheWait = bIsViewable(shell) && !shell->core.being_destroyed;
    screenshot(std::string("closed_while_waiting_") + c.szName);
    c.answer(waitShell);
    bAnswered = true;
  });
  c.start(shell);
  ASSERT_TRUE(bWaitFor([&] { return bAnswered; }));
  EXPECT_TRUE(bOpenDuringTheWait);
  if (c.bWindowStays) {
    handlePending();
    EXPECT_TRUE(bIsViewable(shell));
  } else {
    EXPECT_TRUE(bWaitFor([&] { return widFindShellUnder(pApp()->widGetTopLevel(), soShellName.c_str()) == nullptr; }));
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
