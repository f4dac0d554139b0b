// Tearing a contig and pulling reads out of the assembly view, in one
// editor process on a private X server, on the restructuring fixture
// (tests/data/restructure.ace): the dialogs are driven by real clicks, the
// results read from the assembly, and each step kept as a screenshot.
// AssemblyViewAfterAChange runs in a process of its own (the fixture as on
// disk): a tear, a join and removals of reads with the assembly view open,
// and the pull-out window of an earlier view after one of its reads went.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewSupport.h"
#include "baseTables.h"
#include "clScaffold.h"
#include "compareContigs.h"
#include "compareContigsList.h"
#include "contig.h"
#include "contigWin.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiAssemblyViewRemoveReads.h"
#include "guiCompareContigs.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiNavigation.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;
using namespace assemblyViewSupport;

Assembly* pAssembly() { return SorVel::pGlobalSorVel_->pAssembly_; }
LocatedFragment* pRead(const char* sz) { return pAssembly()->pGetLocatedFragmentByName(sz); }

// contig name -> its reads by name
std::map<std::string, std::set<std::string>> mapLayout() {
  std::map<std::string, std::set<std::string>> m;
  for (int c = 0; c < pAssembly()->nNumContigs(); ++c) {
    Contig* p = pAssembly()->pGetContig(c);
    auto& s = m[p->soGetName().data()];
    for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n) s.insert(p->apLocatedFragment_[n]->soGetName().data());
  }
  return m;
}

int nAllReads() {
  int n = 0;
  for (auto& c : mapLayout()) n += int(c.second.size());
  return n;
}

void xdotool(std::vector<std::string> aWords) {
  runXdotool(std::move(aWords), true);
  handlePending();
}

// A real click on an item of a list, with a modifier key held when given.
void clickListItem(Widget widList, int nPosition, const char* szModifier = nullptr) {
  Position x = 0, y = 0;
  Dimension w = 0, h = 0;
  ASSERT_TRUE(XmListPosToBounds(widList, nPosition, &x, &y, &w, &h));
  char szWindow[32];
  snprintf(szWindow, sizeof(szWindow), "%lu", static_cast<unsigned long>(XtWindow(widList)));
  std::vector<std::string> aWords = {"mousemove", "--window", szWindow, std::to_string(x + 10),
                                     std::to_string(y + h / 2)};
  if (szModifier) aWords.insert(aWords.end(), {"keydown", szModifier});
  aWords.insert(aWords.end(), {"click", "1"});
  if (szModifier) aWords.insert(aWords.end(), {"keyup", szModifier});
  xdotool(aWords);
}

// The note a tear ends with, over the right contig's window.
Widget widTearNote() { return widFindShellUnder(pApp()->widGetTopLevel(), "info"); }

TEST(TearContig, TheReadsOfTheTwoNewContigsAddUpToTheOriginal) {
  const std::set<std::string> aOriginal = mapLayout().at("Contig1");
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pAssembly()->pGetContigByName("Contig1"), 47);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_); }));
  handlePending();
  // the consensus popup's item, at old column 47
  pWin->tearContigs(47 - pWin->nLeftEdgeConsensusPosition_);
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("guiTearContig")) != nullptr; }));
  // the default sides: names of reads that go left are highlighted
  EXPECT_TRUE(pRead("r02")->bHighlighted_ && pRead("r03")->bHighlighted_ && pRead("r01")->bHighlighted_);
  EXPECT_FALSE(pRead("r04")->bHighlighted_ || pRead("r05")->bHighlighted_);
  EXPECT_TRUE(pAssembly()->bIsReadOnly());
  screenshot("tear_dialog", 300);

  const std::string soMessages = soMessagesOf([&] {
    clickOn(XtNameToWidget(widShell, "*Do Tear"));
    bWaitFor([] { return widTearNote() != nullptr; });
  });
  EXPECT_NE(soMessages.find("tear complete.  You must save the assembly"), std::string::npos) << soMessages;
  screenshot("tear_done", 300);
  if (Widget widNote = widTearNote()) XtDestroyWidget(widNote);
  handlePending();

  const auto m = mapLayout();
  EXPECT_EQ(m.count("Contig1"), 0u);
  ASSERT_EQ(m.count("Contig4"), 1u);
  ASSERT_EQ(m.count("Contig5"), 1u);
  EXPECT_EQ(m.at("Contig4"), (std::set<std::string>{"r01", "r02", "r03", "r06"}));
  EXPECT_EQ(m.at("Contig5"), (std::set<std::string>{"r04", "r05"}));
  std::set<std::string> aTogether = m.at("Contig4");
  aTogether.insert(m.at("Contig5").begin(), m.at("Contig5").end());
  EXPECT_EQ(aTogether, aOriginal);
  // the right contig starts at the torn region (old 45): its first read at 1
  EXPECT_EQ(pRead("r04")->nGetAlignStart(), 1);
  EXPECT_EQ(pAssembly()->pGetContigByName("Contig5")->length(), 36);
  EXPECT_EQ(pAssembly()->pGetContigByName("Contig4")->length(), 54);
  EXPECT_FALSE(pAssembly()->bIsReadOnly());
  EXPECT_TRUE(pAssembly()->bChanged_);
  EXPECT_NE(soReadFile("restructure.ace.wrk").find("!tearing contig Contig1 with cursor at unpadded pos"),
            std::string::npos);
}

TEST(PullOutReads, TheHighlightedReadsGoIntoContigsOfTheirOwn) {
  const int nReadsBefore = nAllReads();
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor([] { return SorVel::pGlobalSorVel_->pAssemblyView_ != nullptr; }));
  handlePending();
  assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
  // the navigator's entries as a pull-out hands them over: s2 twice
  gotoList list;
  for (const char* sz : {"s1", "s2", "t1", "s2"}) {
    LocatedFragment* p = pRead(sz);
    list.apGotoItem_.append(new gotoItem(p->pContig_, p, p->nGetAlignStart(), p->nGetAlignStart(), 1, 1,
                                         RWCString(sz) + " pair", false, nullptr));
  }
  const std::string soDuplicate = soMessagesOf([&] { pullOutReadsOfAssemblyView(pView, &list); });
  list.apGotoItem_.clearAndDestroy();
  EXPECT_NE(soDuplicate.find("read s2 is already in the list of reads to remove so not adding it again."),
            std::string::npos);
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Put Reads Into Their Own Contigs")) != nullptr; }));
  Widget widList = XtNameToWidget(widShell, "*reads to remove");
  ASSERT_NE(widList, nullptr);
  int nItems = 0;
  XtVaGetValues(widList, XmNitemCount, &nItems, nullptr);
  EXPECT_EQ(nItems, 3);
  // nothing highlighted: refused, nothing changes
  const std::string soRefused = soMessagesOf([&] { clickOn(XtNameToWidget(widShell, "*Remove Highlighted Reads")); });
  EXPECT_NE(soRefused.find("You must select the reads you want to remove.  See the instructions at the top"),
            std::string::npos);
  destroyShells("error");
  // s1 and t1 (list lines 1 and 3, sorted by position) highlighted by real clicks
  clickListItem(widList, 1);
  // past the multi-click time, so that the second click is no double click
  usleep(700000);
  handlePending();
  clickListItem(widList, 3, "ctrl");
  int* pPositions = nullptr;
  int nSelected = 0;
  XmListGetSelectedPos(widList, &pPositions, &nSelected);
  ASSERT_EQ(nSelected, 2);
  XtFree(reinterpret_cast<char*>(pPositions));
  screenshot("pull_out_reads", 300);

  // the rebuilt view does not repeat an error it showed for this project
  const std::string soRebuilt = soMessagesOf([&] {
    clickOn(XtNameToWidget(widShell, "*Remove Highlighted Reads"));
    ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  });
  EXPECT_EQ(soRebuilt.find("Sequence matches will not be shown"), std::string::npos) << soRebuilt;
  screenshot("pull_out_reads_report", 300);
  const auto m = mapLayout();
  for (const char* sz : {"s1", "t1"}) {
    LocatedFragment* p = pRead(sz);
    ASSERT_NE(p, nullptr) << sz;
    EXPECT_EQ(p->pContig_->nGetNumberOfFragsInContig(), 1) << sz;
  }
  EXPECT_GT(pRead("s2")->pContig_->nGetNumberOfFragsInContig(), 0);
  EXPECT_EQ(nAllReads(), nReadsBefore);
  // the setting is back; the window is gone and the view was rebuilt
  EXPECT_EQ(std::string(sorvelParameters::pGlobalSorvelParameters_->soRemoveReadsWhatToDoWithReads_.data()),
            "removeTogether");
  EXPECT_EQ(widFindShell("Put Reads Into Their Own Contigs"), nullptr);
  EXPECT_NE(SorVel::pGlobalSorVel_->pAssemblyView_, nullptr);
  destroyShells("Reads Removed");
}

TEST(PullOutReads, SavingWritesOneLinePerHighlightedReadAndDismissCloses) {
  if (!SorVel::pGlobalSorVel_->pAssemblyView_) gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor([] { return SorVel::pGlobalSorVel_->pAssemblyView_ != nullptr; }));
  gotoList list;
  int nUnpadded = 10;
  for (const char* sz : {"r01", "r02", "r03"}) {
    LocatedFragment* p = pRead(sz);
    list.apGotoItem_.append(new gotoItem(p->pContig_, p, p->nGetAlignStart(), p->nGetAlignStart(), nUnpadded,
                                         nUnpadded + 5, RWCString(sz) + " pair", false, nullptr));
    nUnpadded += 10;
  }
  pullOutReadsOfAssemblyView(SorVel::pGlobalSorVel_->pAssemblyView_, &list);
  list.apGotoItem_.clearAndDestroy();
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Put Reads Into Their Own Contigs")) != nullptr; }));
  auto* pWindow = static_cast<assemblyViewRemoveReads*>(SorVel::pGlobalSorVel_->pAssemblyView_->pRemoveReads_);
  ASSERT_NE(pWindow, nullptr);
  // nothing highlighted: nothing written
  EXPECT_NE(soMessagesOf([&] { pWindow->saveHighlightedReads2("list.txt"); }).find("No reads were selected."),
            std::string::npos);
  destroyShells("error");
  EXPECT_EQ(soReadFile("list.txt"), "");
  Widget widList = XtNameToWidget(widShell, "*reads to remove");
  clickListItem(widList, 1);
  usleep(700000);
  handlePending();
  clickListItem(widList, 3, "ctrl");
  pWindow->saveHighlightedReads2("list.txt");
  EXPECT_EQ(soReadFile("list.txt"), "read r01 from 10 to 15\nread r03 from 30 to 35\n");
  const int nReads = nAllReads();
  clickOn(XtNameToWidget(widShell, "*Dismiss"));
  EXPECT_TRUE(bWaitFor([] { return widFindShell("Put Reads Into Their Own Contigs") == nullptr; }));
  EXPECT_EQ(SorVel::pGlobalSorVel_->pAssemblyView_->pRemoveReads_, nullptr);
  EXPECT_EQ(nAllReads(), nReads);
}

// The window manager closes the window while its "Save list to file"
// chooser waits: the highlighted reads are saved as answered, then the
// window goes.
TEST(PullOutReads, ClosedWhileItsChooserWaitsGoesOnceItIsAnswered) {
  if (!SorVel::pGlobalSorVel_->pAssemblyView_) gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor([] { return SorVel::pGlobalSorVel_->pAssemblyView_ != nullptr; }));
  gotoList list;
  LocatedFragment* pR01 = pRead("r01");
  list.apGotoItem_.append(new gotoItem(pR01->pContig_, pR01, pR01->nGetAlignStart(), pR01->nGetAlignStart(), 10, 15,
                                       "r01 pair", false, nullptr));
  pullOutReadsOfAssemblyView(SorVel::pGlobalSorVel_->pAssemblyView_, &list);
  list.apGotoItem_.clearAndDestroy();
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Put Reads Into Their Own Contigs")) != nullptr; }));
  XmListSelectPos(XtNameToWidget(widShell, "*reads to remove"), 1, False);
  const std::string soFile = std::string(getenv("HOME")) + "/closedPullOut.txt";
  bool bOpenWhenAnswered = false;
  std::function<void()> answer;
  whenShown("FileSelector_popup", [&](Widget fsShell) {
    sendCloseRequest(widShell);
    // the chooser's own loop takes the close request; then the answer
    answer = [&, fsShell] {
      bOpenWhenAnswered = SorVel::pGlobalSorVel_->pAssemblyView_->pRemoveReads_ != nullptr;
      XmFileSelectionBoxCallbackStruct cbs{};
      cbs.reason = XmCR_OK;
      cbs.value = XmStringCreateLocalized(const_cast<char*>(soFile.c_str()));
      XtCallCallbacks(XtNameToWidget(fsShell, "FileSelector"), XmNokCallback, &cbs);
      XmStringFree(cbs.value);
    };
    XtAppAddTimeOut(pApp()->appGetContext(), 300,
                    [](XtPointer p, XtIntervalId*) { (*static_cast<std::function<void()>*>(p))(); }, &answer);
  });
  activate(XtNameToWidget(widShell, "*Save Highlight Reads To File"));
  handlePending();
  EXPECT_TRUE(bOpenWhenAnswered);
  EXPECT_EQ(soReadFile(soFile), "read r01 from 10 to 15\n");
  EXPECT_EQ(SorVel::pGlobalSorVel_->pAssemblyView_->pRemoveReads_, nullptr);
  EXPECT_EQ(widFindShell("Put Reads Into Their Own Contigs"), nullptr);
}

TEST(RemoveReadsDialog, AFileOfNamesIsReadAndTheReadsDeleted) {
  std::ofstream("rm.txt") << "r05\n  r05 \nnot a read\n";
  Widget widButton = XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads");
  ASSERT_NE(widButton, nullptr);
  // the main window may lie under the others: its button is pressed through its callback
  activate(widButton);
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Remove Reads")) != nullptr; }));
  XmTextFieldSetString(XtNameToWidget(widShell, "*file of read names"), const_cast<char*>("rm.txt"));
  const std::string soNotFound = soMessagesOf([&] { clickOn(XtNameToWidget(widShell, "*Read File")); });
  EXPECT_NE(soNotFound.find("read notaread is not in the assembly"), std::string::npos) << soNotFound;
  destroyShells("error");
  Widget widReads = XtNameToWidget(widShell, "*scrolledListOfReads");
  int nItems = 0;
  XtVaGetValues(widReads, XmNitemCount, &nItems, nullptr);
  EXPECT_EQ(nItems, 2);  // listed twice, removed once
  clickOn(XtNameToWidget(widShell, "*Delete Reads from Assembly"));
  screenshot("remove_reads_dialog", 300);
  clickOn(XtNameToWidget(widShell, "*Do It"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  screenshot("remove_reads_report", 300);
  EXPECT_EQ(pRead("r05"), nullptr);
  EXPECT_NE(pRead("r04"), nullptr);
  EXPECT_EQ(widFindShell("Remove Reads"), nullptr);
  // the choice stays for later removals
  EXPECT_EQ(std::string(sorvelParameters::pGlobalSorvelParameters_->soRemoveReadsWhatToDoWithReads_.data()), "delete");
  sorvelParameters::pGlobalSorvelParameters_->soRemoveReadsWhatToDoWithReads_ = "removeTogether";
  destroyShells("Reads Removed");
}

// Read File with the field empty says what is missing, changes nothing and
// keeps the dialog for another try; Do It with nothing chosen removes
// nothing and reports the removal of 0 reads.
TEST(RemoveReadsDialog, NoFileNameIsSaidSoAndNothingChosenRemovesNothing) {
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads"));
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Remove Reads")) != nullptr; }));
  const int nReads = nAllReads();
  const std::string soMessages = soMessagesOf([&] {
    clickOn(XtNameToWidget(widShell, "*Read File"));
    bWaitFor([] { return widFindShell("error") != nullptr; });
  });
  EXPECT_NE(soMessages.find("No file name was given.  Type the name of the file of read names after \"File of read "
                            "names:\" and press Read File."),
            std::string::npos)
      << soMessages;
  EXPECT_EQ(soMessages.find("could not open file"), std::string::npos) << soMessages;
  screenshot("remove_reads_no_file_name", 300);
  destroyShells("error");
  EXPECT_EQ(widFindShell("Reads Removed"), nullptr);
  EXPECT_EQ(widFindShell("Remove Reads"), widShell);

  clickOn(XtNameToWidget(widShell, "*Do It"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  screenshot("remove_reads_nothing_chosen", 300);
  const std::string soReport = soTextOf(XtNameToWidget(widFindShell("Reads Removed"), "*textBox"));
  EXPECT_NE(soReport.find("removed together, preserving alignments between these 0 reads:\n"), std::string::npos)
      << soReport;
  EXPECT_EQ(nAllReads(), nReads);
  EXPECT_TRUE(bWaitFor([] { return widFindShell("Remove Reads") == nullptr; }));
  destroyShells("Reads Removed");
}

TEST(RemoveReadsDialog, RemoveHighlightedReadsTellsOfHighlightedReadsElsewhere) {
  Contig* pContig = pRead("r01")->pContig_;
  ContigWin* pWin = SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pContig, 5);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_); }));
  for (int c = 0; c < pAssembly()->nNumContigs(); ++c) pAssembly()->pGetContig(c)->unhighlightAllReads();
  pRead("r01")->bHighlighted_ = true;
  pRead("s2")->bHighlighted_ = true;
  const std::string soMessages = soMessagesOf([&] { pWin->removeHighlightedReads(); });
  EXPECT_NE(soMessages.find("There are 1 highlighted reads in other contigs (" +
                            std::string(pRead("s2")->pContig_->soGetName().data()) +
                            ") but be aware the only reads removed will be those from this contig"),
            std::string::npos)
      << soMessages;
  destroyShells("info");
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Remove Reads")) != nullptr; }));
  Widget widReads = XtNameToWidget(widShell, "*scrolledListOfReads");
  int nItems = 0;
  XtVaGetValues(widReads, XmNitemCount, &nItems, nullptr);
  EXPECT_EQ(nItems, 1);
  const int nReads = nAllReads();
  clickOn(XtNameToWidget(widShell, "*Cancel"));
  EXPECT_TRUE(bWaitFor([] { return widFindShell("Remove Reads") == nullptr; }));
  EXPECT_EQ(nAllReads(), nReads);
}

void tearContig1() {
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pAssembly()->pGetContigByName("Contig1"), 47);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_); }));
  pWin->tearContigs(47 - pWin->nLeftEdgeConsensusPosition_);
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("guiTearContig")) != nullptr; }));
  clickOn(XtNameToWidget(widShell, "*Do Tear"));
  ASSERT_TRUE(bWaitFor([] { return widTearNote() != nullptr; }));
  XtDestroyWidget(widTearNote());
  handlePending();
}

// The two halves of the tear overlap on the torn region: old 45-54, the
// last 10 unpadded bases of the left half and the first 10 of the right.
// The match is shown as the assembly view shows a chosen match, and joined.
void joinTheHalvesAgain() {
  Contig* pLeft = pRead("r01")->pContig_;
  Contig* pRight = pRead("r05")->pContig_;
  ASSERT_NE(pLeft, pRight);
  const int nLeftEnd = pLeft->nGetUnpaddedEndIndex();
  seqMatch match(pLeft, pRight, nLeftEnd - 9, 1, nLeftEnd, 10, false, 100.0f, 2, 1);
  compareContigs* pCompare = pCreateCompareContigsForAssemblyView();
  pCompare->popupForAssemblyView(&match);
  auto* pWindow = static_cast<guiCompareContigs*>(pCompare->pGuiCompareContigs_);
  ASSERT_NE(pWindow, nullptr);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(pWindow->widShell_); }));
  handlePending();
  clickOn(pWindow->widJoinButton_);
  ASSERT_TRUE(bWaitFor([&] { return pCompare->pNewContig_ != nullptr; }));
  handlePending();
  EXPECT_EQ(pRead("r01")->pContig_, pRead("r05")->pContig_);
  // the comparison goes as the user ends it, its window with it
  clickOn(pWindow->widDismissButton_);
  ASSERT_TRUE(bWaitFor([] { return SorVel::pGlobalSorVel_->apCompareContigs_.length() == 0; }));
}

// The main window's Remove Reads dialog on one read, with the choice of
// what becomes of it.
void removeReadThroughTheDialog(const char* szRead, const char* szChoice) {
  std::ofstream("rm1.txt") << szRead << "\n";
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads"));
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Remove Reads")) != nullptr; }));
  XmTextFieldSetString(XtNameToWidget(widShell, "*file of read names"), const_cast<char*>("rm1.txt"));
  activate(XtNameToWidget(widShell, "*Read File"));
  clickOn(XtNameToWidget(widShell, (std::string("*") + szChoice).c_str()));
  clickOn(XtNameToWidget(widShell, "*Do It"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  destroyShells("Reads Removed");
}

// r04 goes into a contig of its own.
void removeReadsThroughTheDialog() {
  removeReadThroughTheDialog("r04", "Just Put Each Read Into Its Own Contig");
  EXPECT_EQ(pRead("r04")->pContig_->nGetNumberOfFragsInContig(), 1);
}

// The assembly view's Pull Out Reads: t1 goes into a contig of its own.
void pullOutReadsOfTheView() {
  gotoList list;
  LocatedFragment* p = pRead("t1");
  list.apGotoItem_.append(new gotoItem(p->pContig_, p, 1, 1, 1, 1, "t1 pair", false, nullptr));
  pullOutReadsOfAssemblyView(SorVel::pGlobalSorVel_->pAssemblyView_, &list);
  list.apGotoItem_.clearAndDestroy();
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Put Reads Into Their Own Contigs")) != nullptr; }));
  Widget widList = XtNameToWidget(widShell, "*reads to remove");
  XmListSelectPos(widList, 1, False);
  clickOn(XtNameToWidget(widShell, "*Remove Highlighted Reads"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  destroyShells("Reads Removed");
  EXPECT_EQ(pRead("t1")->pContig_->nGetNumberOfFragsInContig(), 1);
}

// The aligned reads window's Compl button on the contig of t1 (a contig of
// its own since the pull-out): the contig is complemented.
void complementTheContigOfT1() {
  Contig* pContig = pRead("t1")->pContig_;
  const bool bWasComplemented = pContig->bComplemented_;
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pContig, 1);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_); }));
  pWin->complementContig();
  EXPECT_NE(pContig->bComplemented_, bWasComplemented);
}

// ... and the edit undone: back as it was.
void undoTheComplement() {
  Contig* pContig = pRead("t1")->pContig_;
  const bool bWasComplemented = pContig->bComplemented_;
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  EXPECT_NE(pContig->bComplemented_, bWasComplemented);
}

// Each change of the contigs made in the editor's windows leaves the
// assembly view open, rebuilt on the contigs as they are now.
TEST(AssemblyViewAfterAChange, StaysOpenAndShowsTheNewContigs) {
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  ASSERT_EQ(aContigsInAssemblyView(), aContigsOfAssembly());
  const struct {
    const char* szChange;
    std::function<void()> make;
    bool bNewContigs;  // else the same contigs, one of them changed
  } aChanges[] = {
      {"tear", tearContig1, true},
      {"join", joinTheHalvesAgain, true},
      {"remove_reads_dialog", removeReadsThroughTheDialog, true},
      {"pull_out_reads", pullOutReadsOfTheView, true},
      {"complement", complementTheContigOfT1, false},
      {"undo_complement", undoTheComplement, false},
  };
  for (const auto& change : aChanges) {
    SCOPED_TRACE(change.szChange);
    const std::set<std::string> aBefore = aContigsOfAssembly();
    change.make();
    if (HasFatalFailure()) return;
    handlePending();
    if (change.bNewContigs) EXPECT_NE(aContigsOfAssembly(), aBefore);
    EXPECT_TRUE(bWaitFor(bAssemblyViewOnScreen, 5000));
    EXPECT_EQ(aContigsInAssemblyView(), aContigsOfAssembly());
    screenshot(std::string("assembly_view_after_") + change.szChange, 300);
  }
}

// The pull-out window outlives the view it came from. A read of its list
// deleted since is saved by its listed name and left out of a removal.
TEST(AssemblyViewAfterAChange, AnEarlierViewsPullOutWindowLeavesOutDeletedReads) {
  if (!SorVel::pGlobalSorVel_->pAssemblyView_) gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  gotoList list;
  for (const char* sz : {"r02", "s2"}) {
    LocatedFragment* p = pRead(sz);
    list.apGotoItem_.append(new gotoItem(p->pContig_, p, 1, 1, 5, 9, RWCString(sz) + " pair", false, nullptr));
  }
  pullOutReadsOfAssemblyView(SorVel::pGlobalSorVel_->pAssemblyView_, &list);
  list.apGotoItem_.clearAndDestroy();
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Put Reads Into Their Own Contigs")) != nullptr; }));
  auto* pWindow = static_cast<assemblyViewRemoveReads*>(SorVel::pGlobalSorVel_->pAssemblyView_->pRemoveReads_);
  ASSERT_NE(pWindow, nullptr);

  removeReadThroughTheDialog("r02", "Delete Reads from Assembly");
  ASSERT_EQ(pRead("r02"), nullptr);
  ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  EXPECT_EQ(SorVel::pGlobalSorVel_->pAssemblyView_->pRemoveReads_, nullptr);
  EXPECT_TRUE(bIsViewable(widShell));

  // the rebuilt view came up over the window
  XRaiseWindow(XtDisplay(widShell), XtWindow(widShell));
  handlePending();
  usleep(300000);
  Widget widList = XtNameToWidget(widShell, "*reads to remove");
  clickListItem(widList, 1);
  usleep(700000);
  handlePending();
  clickListItem(widList, 2, "ctrl");
  int* pPositions = nullptr;
  int nSelected = 0;
  XmListGetSelectedPos(widList, &pPositions, &nSelected);
  XtFree(reinterpret_cast<char*>(pPositions));
  ASSERT_EQ(nSelected, 2);
  pWindow->saveHighlightedReads2("pulled.txt");
  const std::string soSaved = soReadFile("pulled.txt");
  EXPECT_NE(soSaved.find("read r02 from 5 to 9\n"), std::string::npos) << soSaved;
  EXPECT_NE(soSaved.find("read s2 from 5 to 9\n"), std::string::npos) << soSaved;
  const std::string soMessages = soMessagesOf([&] {
    clickOn(XtNameToWidget(widShell, "*Remove Highlighted Reads"));
    ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  });
  destroyShells("Reads Removed");
  EXPECT_NE(soMessages.find("read r02 is no longer in the assembly so it is not removed."), std::string::npos)
      << soMessages;
  EXPECT_EQ(pRead("s2")->pContig_->nGetNumberOfFragsInContig(), 1);
  EXPECT_EQ(widFindShell("Put Reads Into Their Own Contigs"), nullptr);
  EXPECT_TRUE(bWaitFor(bAssemblyViewOnScreen, 5000));
  EXPECT_EQ(aContigsInAssemblyView(), aContigsOfAssembly());
  sorvelParameters::pGlobalSorvelParameters_->soRemoveReadsWhatToDoWithReads_ = "removeTogether";
}

Widget widAssemblyViewShell() {
  assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
  return pView && pView->pDisplay_ ? static_cast<GuiAssemblyView*>(pView->pDisplay_)->widPopupShell_ : nullptr;
}

// The view's box about a sequence-match file it cannot use: over the view,
// dismissed by its button, not shown again by the views rebuilt after
// edits while the file is the same, told again of a rewritten file, and
// gone when its view closes.
TEST(AssemblyViewAfterAChange, TheBoxAboutAnUnusableSequenceMatchFileIsShownOnceAndGoesWithItsView) {
  const std::string soAview = std::string(pAssembly()->filGetAceFileFullPathname().data()) + ".aview";
  auto writeStaleFiles = [&](const char* szOptions) {
    std::ofstream("matches.fasta") << ">NoSuchContig\nacgtacgt\n";
    std::ofstream(soAview) << "trindle matches.fasta " << szOptions << "\n\n";
  };
  const char szTold[] = "fasta file had contig NoSuchContig but couldn't find this contig in Sorvel";
  const int nBoxesBefore = nNumberOfErrorWindowsCurrentlyUp;
  writeStaleFiles("-minmatch 30");
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
  std::string so = soMessagesOf([] {
    gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
    ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  });
  EXPECT_NE(so.find(szTold), std::string::npos) << so;
  Widget widBox = widFindShellUnder(widAssemblyViewShell(), "error");
  ASSERT_NE(widBox, nullptr);
  screenshot("assembly_view_sequence_match_file_box", 300);
  clickOn(XmMessageBoxGetChild(XtNameToWidget(widBox, "messagebox"), XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(bWaitFor([] { return widFindShellUnder(widAssemblyViewShell(), "error") == nullptr; }));
  EXPECT_EQ(nNumberOfErrorWindowsCurrentlyUp, nBoxesBefore);

  // edits rebuild the view: the same file is not told of again
  so = soMessagesOf([] {
    complementTheContigOfT1();
    undoTheComplement();
    ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen, 5000));
  });
  EXPECT_EQ(so.find(szTold), std::string::npos) << so;
  EXPECT_EQ(widFindShellUnder(widAssemblyViewShell(), "error"), nullptr);

  // a new comparison whose result is as unusable is told of; its box
  // closes with the view
  writeStaleFiles("-minmatch 40");
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
  so = soMessagesOf([] {
    gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
    ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  });
  EXPECT_NE(so.find(szTold), std::string::npos) << so;
  ASSERT_NE(widFindShellUnder(widAssemblyViewShell(), "error"), nullptr);
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
  EXPECT_EQ(widFindShellUnder(pApp()->widGetTopLevel(), "error"), nullptr);
  EXPECT_EQ(nNumberOfErrorWindowsCurrentlyUp, nBoxesBefore);
  remove(soAview.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("Restructure", 170);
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
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
