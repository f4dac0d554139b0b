// The Export Consensus dialog in one process on a private X server, on the
// small test assembly: when its contig is destroyed the open dialog closes,
// and a dialog that already waits for a file name writes nothing and says
// why; an aligned reads window closed while its plain export waits for a
// file name. Results come from $SORVEL_TEST_EVENTS and the files.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiContigWin.h"
#include "guiExportConsensusWithOptions.h"
#include "guiModelWindows.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tag.h"
#include "tagTypes.h"
#include "wholeReadItem.h"

namespace {

using namespace inProcessGui;

int nOccurrences(const std::string& so, const std::string& soPart) {
  int n = 0;
  for (size_t at = so.find(soPart); at != std::string::npos; at = so.find(soPart, at + 1)) ++n;
  return n;
}

Assembly* pAssembly() { return SorVel::pGlobalSorVel_->pAssembly_; }

// The contig goes as a tear or a join makes it go: out of the assembly,
// its reads and tags with it.
void destroyContig(Contig* pContig) {
  pAssembly()->removeContigQuietly(pContig);
  pContig->pAssembly_ = nullptr;
  while (pContig->aContigWholeReadItems_.length() > 0) pContig->aContigWholeReadItems_.removeLast();
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    pContig->apLocatedFragment_[n]->aWholeReadItems_.clearAndDestroy();
    delete pContig->apLocatedFragment_[n];
  }
  pContig->aConsensusTags_.clearAndDestroy();
  delete pContig;
}

// The dialog opened from an aligned reads window of the contig; its shell.
Widget widOpenDialog(Contig* pContig, ContigWin** ppWin = nullptr) {
  ContigWin* pWin = gSorvelWindowHooks.pfnPutContigInAContigWin(pContig, 1);
  if (ppWin) *ppWin = pWin;
  EXPECT_NE(pWin, nullptr);
  if (!pWin) return nullptr;
  Widget widWindow = pWin->pGuiContigWin_->widTopLevel_;
  static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->exportConsensusWithOptions();
  Widget shell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (shell = widFindShellUnder(widWindow, "exportConsensus")) != nullptr; }));
  return shell;
}

bool bWindowIsOpen(ContigWin* pWin) {
  const auto& a = SorVel::pGlobalSorVel_->apContigWin_;
  for (int n = 0; n < a.length(); ++n)
    if (a[static_cast<size_t>(n)] == pWin) return true;
  return false;
}

// Presses a dialog's button through its callback, with the reason the
// button gives. A wait takes its next X event before it looks at the
// answer: a message to the main window wakes it, as the real press would.
void press(Widget dialog, const char* szCallback, int nReason, const std::string& soValue = "") {
  XmFileSelectionBoxCallbackStruct cbs{};
  cbs.reason = nReason;
  cbs.value = XmStringCreateLocalized(const_cast<char*>(soValue.c_str()));
  XtCallCallbacks(dialog, szCallback, &cbs);
  XmStringFree(cbs.value);
  Widget top = pApp()->widGetTopLevel();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = XtWindow(top);
  e.xclient.message_type = XInternAtom(XtDisplay(top), "SORVEL_TEST_WAKE", False);
  e.xclient.format = 32;
  XSendEvent(XtDisplay(top), XtWindow(top), False, NoEventMask, &e);
  XFlush(XtDisplay(top));
}

// The aligned reads window closes while its File > Export consensus
// sequence chooser, or the question about a file that exists, waits.
// Closed by the window manager or by Close All Windows, it goes once they
// are answered, and the answer is carried out. Another window opens and
// exports after it.
TEST(ExportConsensusDialog, WindowClosedWhileItsChooserWaitsGoesOnceItIsAnswered) {
  struct {
    const char* szCase;
    bool bByWindowManager;
    bool bDuringQuestion;
    bool bOK;
    bool bWritten;
  } aCases[] = {
      {"window manager, chooser, OK", true, false, true, true},
      {"window manager, chooser, Cancel", true, false, false, false},
      {"window manager, file exists question, Yes", true, true, true, true},
      {"all windows closed, chooser, OK", false, false, true, true},
  };
  int nCase = 0;
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    Contig* pContig = pAssembly()->pGetContig(0);
    const std::string soName = pContig->soGetName().data();
    ContigWin* pWin = gSorvelWindowHooks.pfnPutContigInAContigWin(pContig, 1);
    ASSERT_TRUE(pWin);
    Widget widWindow = pWin->pGuiContigWin_->widTopLevel_;
    ASSERT_TRUE(bWaitFor([&] { return bIsViewable(widWindow); }));
    const std::string soFile = std::string(getenv("HOME")) + "/closed" + std::to_string(nCase++) + ".fasta";
    if (c.bDuringQuestion) std::ofstream(soFile) << "old\n";
    bool bOpenWhenAnswered = false;
    // the window closes while the dialog waits; the dialog's own loop
    // takes the close request, then the answer comes
    std::function<void()> answer;
    auto closeThenAnswer = [&](Widget dialog, const char* szOKCallback, int nOKReason) {
      if (c.bByWindowManager)
        sendCloseRequest(widWindow);
      else
        SorVel::pGlobalSorVel_->closeAllWindows();
      answer = [&, dialog, szOKCallback, nOKReason] {
        bOpenWhenAnswered = bWindowIsOpen(pWin);
        if (c.bOK)
          press(dialog, szOKCallback, nOKReason, soFile);
        else
          press(dialog, XmNcancelCallback, XmCR_CANCEL);
      };
      XtAppAddTimeOut(pApp()->appGetContext(), 300,
                      [](XtPointer p, XtIntervalId*) { (*static_cast<std::function<void()>*>(p))(); }, &answer);
    };
    whenShown("FileSelector_popup", [&](Widget fsShell) {
      Widget chooser = XtNameToWidget(fsShell, "FileSelector");
      if (!c.bDuringQuestion) {
        closeThenAnswer(chooser, XmNokCallback, XmCR_OK);
        return;
      }
      whenShown("DecisionBox_popup", [&](Widget shell) {
        closeThenAnswer(XtNameToWidget(shell, "DecisionBox"), XmNokCallback, XmCR_OK);
      });
      press(chooser, XmNokCallback, XmCR_OK, soFile);
    });
    activate(XtNameToWidget(widWindow, "*Export consensus sequence"));
    handlePending();
    EXPECT_TRUE(bOpenWhenAnswered);
    EXPECT_FALSE(bWindowIsOpen(pWin));
    EXPECT_EQ(access(soFile.c_str(), F_OK) == 0, c.bWritten || c.bDuringQuestion);
    if (c.bWritten) {
      EXPECT_EQ(soReadFile(soFile).rfind(">" + soName, 0), 0u) << soReadFile(soFile);
    }
  }
  // the program goes on: another window of the contig exports
  ContigWin* pWin = gSorvelWindowHooks.pfnPutContigInAContigWin(pAssembly()->pGetContig(0), 1);
  ASSERT_TRUE(pWin);
  const std::string soFile = std::string(getenv("HOME")) + "/after.fasta";
  whenShown("FileSelector_popup",
            [&](Widget fsShell) { press(XtNameToWidget(fsShell, "FileSelector"), XmNokCallback, XmCR_OK, soFile); });
  activate(XtNameToWidget(pWin->pGuiContigWin_->widTopLevel_, "*Export consensus sequence"));
  handlePending();
  EXPECT_EQ(access(soFile.c_str(), F_OK), 0);
  gSorvelWindowHooks.pfnDeleteContigWin(pWin);
  handlePending();
}

// "Phd" greys the choice of files without changing it; "whole" greys the
// positions; closing the aligned reads window ends the dialog.
TEST(ExportConsensusDialog, ChoicesGreyTheControlsTheyMakeIdleAndTheWindowTakesItAlong) {
  Contig* pContig = pAssembly()->pGetContig(0);
  ContigWin* pWin = nullptr;
  Widget shell = widOpenDialog(pContig, &pWin);
  ASSERT_TRUE(shell);
  auto w = [&](const char* szName) { return XtNameToWidget(shell, (std::string("*") + szName).c_str()); };
  const char* aszFileChoice[] = {"Write Both Bases File and Qual File or Just Bases File?", "radio2", "Both Files",
                                 "Just Bases File"};
  const char* aszPositions[] = {"Start Position:", "start", "End Position:", "end"};
  XmToggleButtonSetState(w("Both Files"), True, True);
  XmToggleButtonSetState(w("Phd"), True, True);
  for (const char* sz : aszFileChoice) EXPECT_FALSE(XtIsSensitive(w(sz))) << sz;
  for (const char* sz : aszPositions) EXPECT_TRUE(XtIsSensitive(w(sz))) << sz;
  XmToggleButtonSetState(w("Fasta"), True, True);
  for (const char* sz : aszFileChoice) EXPECT_TRUE(XtIsSensitive(w(sz))) << sz;
  EXPECT_TRUE(XmToggleButtonGetState(w("Both Files")));
  XmToggleButtonSetState(w("whole"), True, True);
  for (const char* sz : aszPositions) EXPECT_FALSE(XtIsSensitive(w(sz))) << sz;
  XmToggleButtonSetState(w("part"), True, True);
  for (const char* sz : aszPositions) EXPECT_TRUE(XtIsSensitive(w(sz))) << sz;

  const int nEnded = nOccurrences(soEvents(), "export consensus dialog ended");
  gSorvelWindowHooks.pfnDeleteContigWin(pWin);
  handlePending();
  EXPECT_EQ(nOccurrences(soEvents(), "export consensus dialog ended"), nEnded + 1) << soEvents();
}

TEST(ExportConsensusDialog, ClosesWhenItsContigIsDestroyed) {
  const int nEnded = nOccurrences(soEvents(), "export consensus dialog ended");
  Contig* pContig = pAssembly()->pGetContig(0);
  ASSERT_TRUE(widOpenDialog(pContig));
  destroyContig(pContig);
  handlePending();
  EXPECT_EQ(nOccurrences(soEvents(), "export consensus dialog ended"), nEnded + 1) << soEvents();
  EXPECT_EQ(widFindShell("exportConsensus"), nullptr);
}

TEST(ExportConsensusDialog, WritesNothingWhenItsContigGoesDuringTheFileSelector) {
  Contig* pContig = pAssembly()->pGetContig(0);
  const std::string soName = pContig->soGetName().data();
  Widget shell = widOpenDialog(pContig);
  ASSERT_TRUE(shell);
  XmToggleButtonSetState(XtNameToWidget(shell, "*whole"), True, True);
  const std::string soFile = std::string(getenv("HOME")) + "/gone.fasta";
  whenShown("FileSelector_popup", [&](Widget fsShell) {
    destroyContig(pContig);
    // the selector's OK with that file name
    XmFileSelectionBoxCallbackStruct cbs{};
    cbs.reason = XmCR_OK;
    cbs.value = XmStringCreateLocalized(const_cast<char*>(soFile.c_str()));
    XtCallCallbacks(XtNameToWidget(fsShell, "FileSelector"), XmNokCallback, &cbs);
    XmStringFree(cbs.value);
  });
  activate(XtNameToWidget(shell, "*OK"));
  handlePending();
  EXPECT_NE(soEvents().find("export consensus error: Contig " + soName +
                            " is no longer in the assembly: nothing was written"),
            std::string::npos)
      << soEvents();
  EXPECT_NE(access(soFile.c_str(), F_OK), 0);
  EXPECT_EQ(nOccurrences(soEvents(), "export consensus dialog ended"), 3);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("ExportConsensusWindows", 120);
  if (soHome.empty() || chdir(soHome.c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  installMainWindowMaker();
  installAssemblySaveHooks();
  installConversionWindows();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  {
    std::ifstream in(SORVEL_TEST_DATA "/small.ace", std::ios::binary);
    std::ofstream out("small.ace", std::ios::binary);
    out << in.rdbuf();
  }
  pSorVel->openAssemblyFile("small.ace");
  pSorVel->updateContigListOnMainSorvelWindow();
  if (!inProcessGui::bWaitForMainWindow()) return 2;
  return inProcessGui::nRunAllTests();
}
