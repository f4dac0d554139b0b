// Reassemble Some Contigs in one editor process on a private X server, on
// the MIRA project: the main window's button opens the window, two contigs
// are moved to the right list and reassembled by the pipeline script's
// stand-in (MIRA underneath); after Yes the new contigs replace them and
// every read is there once. A second run is cancelled from its cancel
// window: no process of the script's group is left. The editor runs
// without a terminal, as when it is started from a desktop menu: the driver
// starts itself again in a session of its own, its input from /dev/null and
// its output to a file, which it copies to its own output at the end.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/List.h>
#include <Xm/Xm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "assembly.h"
#include "assemblyViewSupport.h"
#include "baseTables.h"
#include "contig.h"
#include "guiApp.h"
#include "guiAssemblyView.h"
#include "guiAssemblySaveHooks.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"

using namespace inProcessGui;

namespace {

// whenShown with a longer wait: the assembler takes its time
void whenShownWithin(const std::string& soName, int nSeconds, std::function<void(Widget)> action) {
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollShell,
                  new pendingShell{soName, nullptr, std::move(action),
                                   clockType::now() + std::chrono::seconds(nSeconds)});
}

std::map<std::string, int> readCounts() {
  std::map<std::string, int> m;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* p = pAssembly->pGetContig(c);
    for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n) ++m[p->pLocatedFragmentGet(n)->soName_.data()];
  }
  return m;
}

// A viewable popup of the main shell with that title.
Widget widShellTitled(const char* szTitle) {
  Widget top = pApp()->widGetTopLevel();
  for (Cardinal n = 0; n < top->core.num_popups; ++n) {
    Widget w = top->core.popup_list[n];
    char* sz = nullptr;
    XtVaGetValues(w, XmNtitle, &sz, nullptr);
    if (sz && strcmp(sz, szTitle) == 0 && bIsViewable(w) && !w->core.being_destroyed) return w;
  }
  return nullptr;
}

Widget widOpenWindowWithContigs(const std::vector<int>& aPositions) {
  // (the windows of an earlier run may cover the main window's button)
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Miniassembly"));
  EXPECT_TRUE(bWaitFor([] { return widFindShell("miniassembly") != nullptr; }));
  Widget shell = widFindShell("miniassembly");
  if (!shell) return nullptr;
  Widget left = XtNameToWidget(shell, "*all_contigs");
  // several items at once, as a user's control-clicks choose them
  XtVaSetValues(left, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
  for (int p : aPositions) XmListSelectPos(left, p, False);
  XtVaSetValues(left, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
  // (a click on a window not yet on the screen goes elsewhere, and the
  // click's events may still be on their way when xdotool has ended)
  EXPECT_TRUE(bWaitFor([shell] { return bIsViewable(shell); }));
  clickOn(XtNameToWidget(shell, "*Move Highlighted To Right"));
  Widget right = XtNameToWidget(shell, "*contigs_to_reassemble");
  bWaitFor([right, &aPositions] {
    int n = 0;
    XtVaGetValues(right, XmNitemCount, &n, nullptr);
    return n >= static_cast<int>(aPositions.size());
  });
  return shell;
}

TEST(Miniassembly, TwoContigsAreReassembledAndReplacedAfterYes) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  const std::map<std::string, int> before = readCounts();
  const int nContigs = pAssembly->nNumContigs();
  // with the assembly view open: it stays, rebuilt on the new contigs
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen));
  // arab_c5 and arab_c7 are the 5th and 7th contigs
  Widget shell = widOpenWindowWithContigs({5, 7});
  ASSERT_NE(shell, nullptr);
  int nRight = 0;
  XtVaGetValues(XtNameToWidget(shell, "*contigs_to_reassemble"), XmNitemCount, &nRight, nullptr);
  ASSERT_EQ(nRight, 2);
  screenshot("miniassemblyWindow", 200);
  bool bCancelWindowSeen = false;
  whenShownWithin("miniassemblyCancel", 20, [&](Widget) { bCancelWindowSeen = true; });
  whenShownWithin("dialog_popup", 180, [](Widget question) {
    // the cancel window left the screen as the script returned
    Widget top = pApp()->widGetTopLevel();
    for (Cardinal n = 0; n < top->core.num_popups; ++n)
      if (strcmp(XtName(top->core.popup_list[n]), "miniassemblyCancel") == 0)
        EXPECT_FALSE(bIsViewable(top->core.popup_list[n]));
    screenshot("miniassemblyQuestion", 200);
    clickOn(XtNameToWidget(question, "*OK"), false);
  });
  clickOn(XtNameToWidget(shell, "*Reassemble"), false);
  ASSERT_TRUE(bWaitFor([] { return widShellTitled("New Contigs") != nullptr; }, 200000));
  EXPECT_TRUE(bCancelWindowSeen);
  EXPECT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen, 5000));
  EXPECT_EQ(assemblyViewSupport::aContigsInAssemblyView(), assemblyViewSupport::aContigsOfAssembly());
  {
    // it opens on its last entry
    Widget widList = XtNameToWidget(widShellTitled("New Contigs"), "*ItemsList");
    ASSERT_TRUE(widList);
    int nTop = 0, nVisible = 0, nItems = 0;
    XtVaGetValues(widList, XmNtopItemPosition, &nTop, XmNvisibleItemCount, &nVisible, XmNitemCount, &nItems, nullptr);
    EXPECT_GE(nTop + nVisible - 1, nItems);
  }
  EXPECT_EQ(pAssembly->pGetContigByName("arab_c5"), nullptr);
  EXPECT_EQ(pAssembly->pGetContigByName("arab_c7"), nullptr);
  EXPECT_NE(pAssembly->pGetContigByName("arab_c6"), nullptr);
  EXPECT_GE(pAssembly->nNumContigs(), nContigs - 1);
  EXPECT_EQ(readCounts(), before);  // every read, each once
  EXPECT_TRUE(pAssembly->bChanged_);
  EXPECT_EQ(SorVel::pGlobalSorVel_->apEditAction_.length(), 0);
  EXPECT_EQ(widFindShell("miniassembly"), nullptr);
  screenshot("miniassemblyNewContigs", 300);
}

// A way of cancelling that does not cancel fails, and the button then
// ends the run, so that the test goes on.
struct cancelFallback {
  Widget cancel = nullptr;
  XtIntervalId id = 0;
};
void pressTheButtonIfStillUp(XtPointer p, XtIntervalId*) {
  cancelFallback* pFallback = static_cast<cancelFallback*>(p);
  pFallback->id = 0;
  ADD_FAILURE() << "the run is not cancelled";
  activate(XtNameToWidget(pFallback->cancel, "*    Cancel Miniassembly    "));
}

// The cancel window's button, the window manager's close request and
// Escape each cancel the run.
TEST(Miniassembly, CancelEndsTheScriptAndEveryProcessItStarted) {
  // the editor has no terminal
  EXPECT_LT(open("/dev/tty", O_RDWR | O_NOCTTY), 0);
  for (int nFd = 0; nFd < 3; ++nFd) EXPECT_FALSE(isatty(nFd)) << nFd;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->bChanged_ = false;
  // a script that starts a child and a grandchild and never ends
  {
    std::ofstream so("slowScript");
    so << "#!/bin/sh\necho $$ > slowScript.pid\n(sleep 600; true) &\nsleep 600\n";
  }
  chmod("slowScript", 0755);
  char* szCwd = getcwd(nullptr, 0);
  ASSERT_NE(szCwd, nullptr);
  sorvelParameters::pGlobalSorvelParameters_->filFullPathnameOfMiniassemblyScript_ =
      FileName((std::string(szCwd) + "/slowScript").c_str());
  free(szCwd);
  const int nContigs = pAssembly->nNumContigs();
  const struct {
    const char* szHow;
    std::function<void(Widget)> cancel;
  } aWays[] = {
      {"the button", [](Widget cancel) { clickOn(XtNameToWidget(cancel, "*    Cancel Miniassembly    "), false); }},
      {"the close request", [](Widget cancel) { sendCloseRequest(cancel); }},
      {"Escape",
       [](Widget cancel) {
         runXdotool({"windowfocus", "--sync", std::to_string(XtWindow(cancel)), "key", "Escape"}, false);
       }},
  };
  Widget shell = widOpenWindowWithContigs({2});
  ASSERT_NE(shell, nullptr);
  bool bFirst = true;
  for (const auto& way : aWays) {
    SCOPED_TRACE(way.szHow);
    unlink("slowScript.pid");
    cancelFallback fallback;
    std::string soGroup;
    whenShownWithin("miniassemblyCancel", 20, [&](Widget cancel) {
      ASSERT_TRUE(bWaitFor([] { return !soReadFile("slowScript.pid").empty(); }));
      soGroup = soReadFile("slowScript.pid");
      soGroup = soGroup.substr(0, soGroup.find('\n'));
      // the script and its children are running in its group
      ASSERT_TRUE(bWaitFor([&] {
        FILE* p = popen(("ps -e -o pgid=,pid= | awk '$1 == " + soGroup + "' | wc -l").c_str(), "r");
        int n = 0;
        if (p) {
          if (fscanf(p, "%d", &n) != 1) n = 0;
          pclose(p);
        }
        return n >= 3;
      }));
      if (bFirst) screenshot("miniassemblyCancelWindow", 200);
      bFirst = false;
      way.cancel(cancel);
      fallback.cancel = cancel;
      fallback.id = XtAppAddTimeOut(pApp()->appGetContext(), 10000, pressTheButtonIfStillUp, &fallback);
    });
    const std::string so = soMessagesOf([&] { activate(XtNameToWidget(shell, "*Reassemble")); });
    if (fallback.id) XtRemoveTimeOut(fallback.id);
    EXPECT_NE(so.find("However, this file cannot be opened."), std::string::npos) << so;
    ASSERT_FALSE(soGroup.empty());
    destroyShells("error");
    // (an ended process whose parent has not reaped it yet is a zombie: gone;
    // the signal reaches the group's processes within moments)
    std::string soLeft;
    bWaitFor(
        [&] {
          FILE* p = popen(
              ("ps -e -o pgid=,pid=,stat=,comm= | awk '$1 == " + soGroup + " && $3 !~ /^Z/'").c_str(), "r");
          char sz[200];
          soLeft.clear();
          while (p && fgets(sz, sizeof sz, p)) soLeft += sz;
          if (p) pclose(p);
          return soLeft.empty();
        },
        3000);
    EXPECT_EQ(soLeft, "");
    EXPECT_EQ(pAssembly->nNumContigs(), nContigs);
    EXPECT_FALSE(pAssembly->bChanged_);
    // the window stays for another run
    EXPECT_NE(widFindShell("miniassembly"), nullptr);
  }
}

}  // namespace

// Runs this program again in a new session without a controlling terminal,
// its input from /dev/null and its output to a file; returns its status,
// or -1 in the program so started.
int nRunAgainWithoutTerminal(char** argv) {
  if (getenv("SORVEL_TEST_WITHOUT_TERMINAL")) return -1;
  char szLog[] = "/tmp/miniassemblyDriverXXXXXX";
  const int nLog = mkstemp(szLog);
  if (nLog < 0) return 2;
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    setsid();
    const int nNull = open("/dev/null", O_RDONLY);
    if (nNull < 0) _exit(2);
    dup2(nNull, 0);
    dup2(nLog, 1);
    dup2(nLog, 2);
    setenv("SORVEL_TEST_WITHOUT_TERMINAL", "1", 1);
    execv("/proc/self/exe", argv);
    _exit(2);
  }
  int nStatus = 0;
  while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
  }
  lseek(nLog, 0, SEEK_SET);
  char sz[4096];
  ssize_t n;
  while ((n = read(nLog, sz, sizeof sz)) > 0) fwrite(sz, 1, size_t(n), stdout);
  close(nLog);
  unlink(szLog);
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 2;
}

int main(int argc, char** argv) {
  const int nStatus = nRunAgainWithoutTerminal(argv);
  if (nStatus >= 0) return nStatus;
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("Miniassembly", 400);
  if (soHome.empty()) return 2;
  const std::string soCopy = "cp -r " SORVEL_TEST_DATA "/mira_arab/edit_dir " SORVEL_TEST_DATA "/mira_arab/phdball_dir '" +
                             soHome + "'";
  if (system(soCopy.c_str()) != 0 || chdir((soHome + "/edit_dir").c_str()) != 0) return 2;
  {
    std::ofstream rc(".sorvelrc");
    rc << "sorvel.fullPathnameOfMiniassemblyScript: " SORVEL_BUILD_DIR "/bin/ombryQuelp\n"
          // the assembly view shows every contig, the singlets too
          "sorvel.pelorunExcludeContigIfThisManyBasesOrLess: 0\n"
          "sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess: 0\n";
  }
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  saveTagTypes(sorvelResources::pCurrentResources_);
  installMainWindowMaker();
  installAssemblySaveHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("arab.ace");
  pGuiApp->pGuiTopWindow_->setAssemblyName("arab.ace");
  pSorVel->updateContigListOnMainSorvelWindow();
  if (!bWaitForMainWindow()) return 2;
  return inProcessGui::nRunAllTests();
}
