// Windows and dialogs that stay open while what they point to goes, in one
// editor process on a private X server, on the restructuring fixture
// (tests/data/restructure.ace): the Compare Contigs window after its join
// (the joined contig's window closed, the joined contig torn), the list of
// sequence matches after a tear, a Remove Reads dialog whose reads another
// removal deleted or whose list of contigs a tear made stale, the
// Reassemble Some Contigs window after a tear, a Tear Contig dialog whose
// contig a removal destroyed, and a navigator entry whose read was
// deleted. Each test starts from the
// fixture as on disk (CTest runs each in a process of its own); each keeps
// a screenshot.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "compareContigs.h"
#include "compareContigsList.h"
#include "contig.h"
#include "contigWin.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiCompareContigs.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigation.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "seqMatch.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

std::string soProjectDir;

SorVel* pSorVel() { return SorVel::pGlobalSorVel_; }
Assembly* pAssembly() { return pSorVel()->pAssembly_; }
LocatedFragment* pRead(const char* sz) { return pAssembly()->pGetLocatedFragmentByName(sz); }
GuiContigWin* pGuiOf(ContigWin* pWin) { return static_cast<GuiContigWin*>(pWin->pGuiContigWin_); }

int nItemsOf(Widget widList) {
  int n = 0;
  XtVaGetValues(widList, XmNitemCount, &n, nullptr);
  return n;
}

// Takes down every message box of that name, wherever it hangs.
void takeDownBoxes(const char* szName) {
  while (Widget w = widFindShellUnder(pApp()->widGetTopLevel(), szName)) {
    XtDestroyWidget(w);
    handlePending();
  }
}

// A real click on a button of a window raised first: without a window
// manager the windows opened since may lie over it.
void clickRaised(Widget w) {
  Widget shell = w;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  handlePending();
  clickOn(w);
}

ContigWin* pOpenWindow(Contig* pContig, int nPos) {
  ContigWin* pWin = pSorVel()->pScrollExistingContigWinOrMakeNewContigWin(pContig, nPos);
  EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pGuiOf(pWin)->widDrawingArea_); }));
  handlePending();
  return pWin;
}

// The consensus popup's "Tear contig at this consensus position" at the
// padded position, then "Do Tear"; the closing note is taken down.
void tear(Contig* pContig, int nPos) {
  ContigWin* pWin = pOpenWindow(pContig, nPos);
  pWin->tearContigs(nPos - pWin->nLeftEdgeConsensusPosition_);
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("guiTearContig")) != nullptr; }));
  clickOn(XtNameToWidget(widShell, "*Do Tear"));
  Widget widNote = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widNote = widFindShellUnder(pApp()->widGetTopLevel(), "info")) != nullptr; }));
  takeDownBoxes("info");
}

// Contig1 torn at 47 into Contig4 and Contig5, whose overlap (the last 10
// unpadded bases of the one, the first 10 of the other) a Compare Contigs
// window of that match joins again into Contig6. The comparison stays open.
compareContigs* pJoinTheHalvesOfContig1() {
  tear(pAssembly()->pGetContigByName("Contig1"), 47);
  if (testing::Test::HasFatalFailure()) return nullptr;
  Contig* pLeft = pRead("r01")->pContig_;
  Contig* pRight = pRead("r05")->pContig_;
  EXPECT_NE(pLeft, pRight);
  const int nLeftEnd = pLeft->nGetUnpaddedEndIndex();
  seqMatch match(pLeft, pRight, nLeftEnd - 9, 1, nLeftEnd, 10, false, 100.0f, 2, 1);
  compareContigs* pCompare = pCreateCompareContigsForAssemblyView();
  pCompare->popupForAssemblyView(&match);
  auto* pWindow = static_cast<guiCompareContigs*>(pCompare->pGuiCompareContigs_);
  EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pWindow->widShell_); }));
  handlePending();
  clickRaised(pWindow->widJoinButton_);
  EXPECT_TRUE(bWaitFor([&] { return pCompare->pNewContig_ != nullptr && pCompare->pContigWinOfNewContig_; }));
  handlePending();
  takeDownBoxes("info");
  return pCompare;
}

bool bComparisonIsOpen(const compareContigs* p) {
  return pSorVel()->apCompareContigs_.indexByPointers(const_cast<compareContigs*>(p)) >= 0;
}

// The viewable shells of that name among the main shell's popups, not
// those being destroyed.
std::vector<Widget> aShellsNamed(const char* szName) {
  Widget top = pApp()->widGetTopLevel();
  std::vector<Widget> a;
  for (Cardinal n = 0; n < top->core.num_popups; ++n) {
    Widget w = top->core.popup_list[n];
    if (strcmp(XtName(w), szName) == 0 && bIsViewable(w) && !w->core.being_destroyed) a.push_back(w);
  }
  return a;
}

// A new Remove Reads dialog of the main window.
Widget widOpenRemoveReadsDialog() {
  // the main window's button, found before any dialog of that name is up
  static Widget widButton = XtNameToWidget(pApp()->widGetTopLevel(), "*Remove Reads");
  Widget widBefore = widFindShell("Remove Reads");
  activate(widButton);
  Widget widShell = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (widShell = widFindShell("Remove Reads")) != widBefore; }));
  return widShell;
}

// The main window's Remove Reads dialog with the reads of a file read in.
Widget widRemoveReadsDialogWith(const std::vector<std::string>& aReads) {
  std::ofstream file("rm.txt");
  for (const std::string& so : aReads) file << so << "\n";
  file.close();
  Widget widShell = widOpenRemoveReadsDialog();
  if (!widShell) return nullptr;
  XmTextFieldSetString(XtNameToWidget(widShell, "*file of read names"), const_cast<char*>("rm.txt"));
  clickOn(XtNameToWidget(widShell, "*Read File"));
  EXPECT_EQ(nItemsOf(XtNameToWidget(widShell, "*scrolledListOfReads")), int(aReads.size()));
  return widShell;
}

// Deletes r05 through a Remove Reads dialog of its own; without breaking,
// Contig1 stays.
void deleteR05WithoutBreakingContig1() {
  Widget widShell = widRemoveReadsDialogWith({"r05"});
  ASSERT_NE(widShell, nullptr);
  clickOn(XtNameToWidget(widShell, "*Delete Reads from Assembly"));
  XmToggleButtonSetState(XtNameToWidget(widShell, "*allowNoReads.No"), True, True);
  clickOn(XtNameToWidget(widShell, "*Do It"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  destroyShells("Reads Removed");
  ASSERT_EQ(pRead("r05"), nullptr);
  ASSERT_NE(pAssembly()->pGetContigByName("Contig1"), nullptr);
}

// The joined contig's aligned reads window is closed by the window manager
// after the join; "Create Fake Read to Direct Quelp" then opens it again
// and shows the new read there.
TEST(JoiningRead, IsMadeAfterTheJoinedContigsWindowWasClosed) {
  compareContigs* pCompare = pJoinTheHalvesOfContig1();
  ASSERT_FALSE(HasFatalFailure());
  Contig* pJoined = pCompare->pNewContig_;
  ContigWin* pWin = pCompare->pContigWinOfNewContig_;
  ASSERT_EQ(pWin->pContig_, pJoined);
  Widget widWindow = pGuiOf(pWin)->widTopLevel_;
  sendCloseRequest(widWindow);
  ASSERT_TRUE(bWaitFor([&] { return pSorVel()->pGetContigWinByContig(pJoined) == nullptr; }));
  EXPECT_EQ(pCompare->pContigWinOfNewContig_, nullptr);
  pAssembly()->bChanged_ = false;

  auto* pWindow = static_cast<guiCompareContigs*>(pCompare->pGuiCompareContigs_);
  const std::string soMessages = soMessagesOf([&] {
    clickRaised(pWindow->widFakeReadButton_);
    bWaitFor([] { return widFindShellUnder(pApp()->widGetTopLevel(), "info") != nullptr; });
  });
  EXPECT_NE(soMessages.find("artificial joining read JoiningRead_1.a1 added."), std::string::npos) << soMessages;
  LocatedFragment* pFake = pRead("JoiningRead_1.a1");
  ASSERT_NE(pFake, nullptr);
  EXPECT_EQ(pFake->pContig_, pJoined);
  EXPECT_TRUE(std::filesystem::exists(soProjectDir + "/phd_dir/JoiningRead_1.a1.phd.1"));
  EXPECT_TRUE(pAssembly()->bChanged_);
  // the window is back, at the aligned region
  ContigWin* pAgain = pSorVel()->pGetContigWinByContig(pJoined);
  ASSERT_NE(pAgain, nullptr);
  EXPECT_EQ(pCompare->pContigWinOfNewContig_, pAgain);
  EXPECT_EQ(pAgain->nLeftEdgeConsensusPosition_, pCompare->nConsPosAlignedRegionStart_);
  screenshot("joining_read_after_window_closed", 300);
}

// A tear of the joined contig closes the comparison that made it, as it
// closes every comparison of a contig it destroys: its joining read has
// no contig left to join.
TEST(JoiningRead, TheComparisonGoesWithTheJoinedContig) {
  compareContigs* pCompare = pJoinTheHalvesOfContig1();
  ASSERT_FALSE(HasFatalFailure());
  auto* pWindow = static_cast<guiCompareContigs*>(pCompare->pGuiCompareContigs_);
  const std::string soJoined = pCompare->pNewContig_->soGetName().data();
  tear(pCompare->pNewContig_, 47);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(pAssembly()->pGetContigByName(soJoined.c_str()), nullptr);
  EXPECT_FALSE(bComparisonIsOpen(pCompare));
  EXPECT_EQ(pSorVel()->apCompareContigs_.length(), 0);
  screenshot("joining_read_comparison_gone", 300);
  // a comparison left open must not make a read on the torn contig
  if (bComparisonIsOpen(pCompare)) clickRaised(pWindow->widFakeReadButton_);
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(soProjectDir + "/phd_dir", ec));
}

// The -displayMatches list drops the matches of a contig that a tear
// destroyed; "Show Alignment" on the line left shows that match.
TEST(SequenceMatches, ATornContigsMatchesLeaveTheList) {
  std::ofstream("matches.txt") << "header\nprintPotentialJoins {\n"
                               << "ALIGNMENT do 30 95 Contig1 right 60 79 Contig2 left 1 20 U\n"
                               << "ALIGNMENT maybe 30 95 Contig2 right 41 60 Contig3 left 1 20 U\n"
                               << "} printPotentialJoins\n";
  gSorvelWindowHooks.pfnStartUpWithDisplayMatches("matches.txt");
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("guiChoiceOfSeqMatches2")) != nullptr; }));
  Widget widList = XtNameToWidget(widShell, "*list");
  ASSERT_EQ(nItemsOf(widList), 2);

  const std::string soTorn = soMessagesOf([] { tear(pAssembly()->pGetContigByName("Contig1"), 47); });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(soTorn.find("Contig1 at 60-79"), std::string::npos) << soTorn;
  EXPECT_NE(soTorn.find("is left out of the list: Contig1 is gone"), std::string::npos) << soTorn;
  EXPECT_EQ(nItemsOf(widList), 1);
  XRaiseWindow(XtDisplay(widShell), XtWindow(widShell));
  screenshot("sequence_matches_after_tear", 300);
  XmListSelectPos(widList, 1, False);
  clickRaised(XtNameToWidget(widShell, "*Show Alignment"));
  ASSERT_TRUE(bWaitFor([] { return pSorVel()->apCompareContigs_.length() == 1; }));
  const compareContigs* pCompare = pSorVel()->apCompareContigs_[0];
  const std::set<Contig*> aCompared = {pCompare->pContig1_, pCompare->pContig2_};
  EXPECT_EQ(aCompared, (std::set<Contig*>{pAssembly()->pGetContigByName("Contig2"),
                                          pAssembly()->pGetContigByName("Contig3")}));
}

// A Remove Reads dialog waits with r04 and r05 read from a file; meanwhile
// another one deletes r05. "Do It" then removes r04 and says that r05 is
// no longer there; with only r05 listed it removes nothing and says so.
TEST(RemoveReads, ReadsDeletedWhileTheDialogWaitedAreLeftOut) {
  sorvelParameters::pGlobalSorvelParameters_->soRemoveReadsWhatToDoWithReads_ = "eachIntoOwnContig";
  Widget widWaiting = widRemoveReadsDialogWith({"r04", "r05"});
  ASSERT_NE(widWaiting, nullptr);
  Widget widOnlyR05 = widRemoveReadsDialogWith({"r05"});
  ASSERT_NE(widOnlyR05, nullptr);
  deleteR05WithoutBreakingContig1();
  ASSERT_FALSE(HasFatalFailure());
  const int nContigs = pAssembly()->nNumContigs();

  std::string soMessages = soMessagesOf([&] {
    clickRaised(XtNameToWidget(widOnlyR05, "*Do It"));
    bWaitFor([] { return widFindShellUnder(pApp()->widGetTopLevel(), "error") != nullptr; });
  });
  EXPECT_NE(soMessages.find("read r05 is no longer in the assembly so it is not removed."), std::string::npos)
      << soMessages;
  EXPECT_NE(soMessages.find("None of the reads to remove is in the assembly any more."), std::string::npos)
      << soMessages;
  EXPECT_EQ(pAssembly()->nNumContigs(), nContigs);
  EXPECT_TRUE(bIsViewable(widOnlyR05));
  screenshot("remove_reads_all_gone", 300);
  takeDownBoxes("error");

  soMessages = soMessagesOf([&] {
    clickRaised(XtNameToWidget(widWaiting, "*Do It"));
    bWaitFor([] { return widFindShell("Reads Removed") != nullptr; });
  });
  EXPECT_NE(soMessages.find("read r05 is no longer in the assembly so it is not removed."), std::string::npos)
      << soMessages;
  ASSERT_NE(pRead("r04"), nullptr);
  EXPECT_EQ(pRead("r04")->pContig_->nGetNumberOfFragsInContig(), 1);
  screenshot("remove_reads_one_gone", 300);
}

// Two Remove Reads dialogs wait with their lists of contigs (Contig1,
// Contig2, Contig3) while Contig1 is torn, which leaves Contig2 at the
// assembly's first place. "Do It" on Contig1 in the one removes nothing and
// says that Contig1 is gone; on Contig2 in the other it deletes the reads
// of Contig2, not those of the contig now at its place.
TEST(RemoveReads, AContigChosenInTheListIsTheOneWhoseReadsGo) {
  sorvelParameters::pGlobalSorvelParameters_->soRemoveReadsWhatToDoWithReads_ = "delete";
  Widget widOnContig1 = widOpenRemoveReadsDialog();
  ASSERT_NE(widOnContig1, nullptr);
  Widget widOnContig2 = widOpenRemoveReadsDialog();
  ASSERT_NE(widOnContig2, nullptr);
  const std::vector<std::string> aListed = aListItems(XtNameToWidget(widOnContig1, "*scrolledListOfContigs"));
  ASSERT_EQ(aListed.size(), 3u);
  ASSERT_EQ(aListed[0].rfind("Contig1 ", 0), 0u) << aListed[0];
  ASSERT_EQ(aListed[1].rfind("Contig2 ", 0), 0u) << aListed[1];
  tear(pAssembly()->pGetContigByName("Contig1"), 47);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(pAssembly()->pGetContigByName("Contig1"), nullptr);
  ASSERT_EQ(pAssembly()->pGetContig(0)->soGetName(), "Contig2");
  const int nContigs = pAssembly()->nNumContigs();

  XmListSelectPos(XtNameToWidget(widOnContig1, "*scrolledListOfContigs"), 1, False);
  std::string soMessages = soMessagesOf([&] {
    clickRaised(XtNameToWidget(widOnContig1, "*Do It"));
    bWaitFor([] { return widFindShellUnder(pApp()->widGetTopLevel(), "error") != nullptr; });
  });
  EXPECT_NE(soMessages.find("No reads were removed because these contigs of the list are no longer in the assembly"),
            std::string::npos)
      << soMessages;
  EXPECT_NE(soMessages.find("since the list was made): Contig1"), std::string::npos) << soMessages;
  EXPECT_EQ(pAssembly()->nNumContigs(), nContigs);
  for (const char* sz : {"r01", "r06", "s1", "s2", "t1"}) EXPECT_NE(pRead(sz), nullptr) << sz;
  EXPECT_TRUE(bIsViewable(widOnContig1));
  screenshot("remove_reads_listed_contig_gone", 300);
  takeDownBoxes("error");

  XmListSelectPos(XtNameToWidget(widOnContig2, "*scrolledListOfContigs"), 2, False);
  clickRaised(XtNameToWidget(widOnContig2, "*Do It"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  EXPECT_EQ(pRead("s1"), nullptr);
  EXPECT_EQ(pRead("s2"), nullptr);
  EXPECT_EQ(pAssembly()->pGetContigByName("Contig2"), nullptr);
  Contig* pContig3 = pAssembly()->pGetContigByName("Contig3");
  ASSERT_NE(pContig3, nullptr);
  EXPECT_EQ(pContig3->nGetNumberOfFragsInContig(), 3);
  screenshot("remove_reads_listed_contig_kept", 300);
}

// Contig1 chosen for reassembly, then torn: "Reassemble" refuses and the
// list no longer shows the torn contig.
TEST(Reassembly, ATornContigLeavesTheListOfContigsToReassemble) {
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Miniassembly"));
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("miniassembly")) != nullptr; }));
  Widget widAll = XtNameToWidget(widShell, "*all_contigs");
  Widget widChosen = XtNameToWidget(widShell, "*contigs_to_reassemble");
  ASSERT_EQ(pAssembly()->pGetContig(0)->soGetName(), "Contig1");
  XmListSelectPos(widAll, 1, False);
  clickOn(XtNameToWidget(widShell, "*Move Highlighted To Right"));
  ASSERT_TRUE(bWaitFor([&] { return nItemsOf(widChosen) == 1; }));

  tear(pAssembly()->pGetContigByName("Contig1"), 47);
  ASSERT_FALSE(HasFatalFailure());
  const std::string soMessages = soMessagesOf([&] {
    clickRaised(XtNameToWidget(widShell, "*Reassemble"));
    bWaitFor([] { return widFindShellUnder(pApp()->widGetTopLevel(), "error") != nullptr; });
  });
  EXPECT_NE(soMessages.find("A contig of the list to reassemble is no longer in the assembly"), std::string::npos)
      << soMessages;
  EXPECT_EQ(nItemsOf(widChosen), 0);
  screenshot("reassembly_list_after_tear", 300);
}

// The "All Contigs" list shows Contig1, Contig2 and Contig3 when Contig1 is
// torn, which leaves Contig2 at the assembly's first place and Contig3 at
// its second. Moving Contig1 to the right says it is gone and moves
// nothing; moving Contig2 and Contig3 moves those two.
TEST(Reassembly, AContigChosenInTheListOfAllContigsIsTheOneMoved) {
  activate(XtNameToWidget(pApp()->widGetTopLevel(), "*Miniassembly"));
  Widget widShell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widShell = widFindShell("miniassembly")) != nullptr; }));
  Widget widAll = XtNameToWidget(widShell, "*all_contigs");
  Widget widChosen = XtNameToWidget(widShell, "*contigs_to_reassemble");
  ASSERT_EQ(nItemsOf(widAll), 3);
  tear(pAssembly()->pGetContigByName("Contig1"), 47);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(pAssembly()->pGetContig(0)->soGetName(), "Contig2");
  ASSERT_EQ(pAssembly()->pGetContig(1)->soGetName(), "Contig3");

  XmListSelectPos(widAll, 1, False);
  const std::string soMessages = soMessagesOf([&] {
    clickRaised(XtNameToWidget(widShell, "*Move Highlighted To Right"));
    bWaitFor([] { return widFindShellUnder(pApp()->widGetTopLevel(), "error") != nullptr; });
  });
  EXPECT_NE(soMessages.find("These contigs of the list are no longer in the assembly (they were joined, torn or "
                            "removed since the list was made), so they were not moved: Contig1"),
            std::string::npos)
      << soMessages;
  EXPECT_EQ(nItemsOf(widChosen), 0);
  screenshot("reassembly_listed_contig_gone", 300);
  takeDownBoxes("error");

  // two rows at once, as a shift-click makes them
  XmListDeselectAllItems(widAll);
  XtVaSetValues(widAll, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
  XmListSelectPos(widAll, 2, False);
  XmListSelectPos(widAll, 3, False);
  XtVaSetValues(widAll, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
  clickRaised(XtNameToWidget(widShell, "*Move Highlighted To Right"));
  ASSERT_TRUE(bWaitFor([&] { return nItemsOf(widChosen) == 2; }));
  const std::vector<std::string> aChosen = aListItems(widChosen);
  EXPECT_EQ(aChosen[0].rfind("Contig2 ", 0), 0u) << aChosen[0];
  EXPECT_EQ(aChosen[1].rfind("Contig3 ", 0), 0u) << aChosen[1];
  EXPECT_EQ(widFindShellUnder(pApp()->widGetTopLevel(), "error"), nullptr);
}

// A Tear Contig dialog waits on Contig1 and another on Contig2 when a
// removal deletes every read of Contig1: Contig1's dialog closes, and the
// assembly stays not editable while Contig2's waits; once that is
// cancelled, the assembly is editable again.
TEST(TearContig, TheDialogOfADestroyedContigCloses) {
  ContigWin* pWin1 = pOpenWindow(pAssembly()->pGetContigByName("Contig1"), 40);
  pWin1->tearContigs(40 - pWin1->nLeftEdgeConsensusPosition_);
  Widget widTear1 = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widTear1 = widFindShell("guiTearContig")) != nullptr; }));
  ContigWin* pWin2 = pOpenWindow(pAssembly()->pGetContigByName("Contig2"), 30);
  pWin2->tearContigs(30 - pWin2->nLeftEdgeConsensusPosition_);
  Widget widTear2 = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return aShellsNamed("guiTearContig").size() == 2; }));
  widTear2 = aShellsNamed("guiTearContig")[1];
  ASSERT_NE(widTear2, widTear1);
  ASSERT_TRUE(pAssembly()->bIsReadOnly());

  Widget widRemove = widRemoveReadsDialogWith({"r01", "r02", "r03", "r04", "r05", "r06"});
  ASSERT_NE(widRemove, nullptr);
  clickRaised(XtNameToWidget(widRemove, "*Delete Reads from Assembly"));
  clickRaised(XtNameToWidget(widRemove, "*Do It"));
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Removed") != nullptr; }));
  destroyShells("Reads Removed");
  ASSERT_EQ(pAssembly()->pGetContigByName("Contig1"), nullptr);
  EXPECT_EQ(aShellsNamed("guiTearContig"), std::vector<Widget>{widTear2});
  EXPECT_TRUE(pAssembly()->bIsReadOnly());
  screenshot("tear_dialog_of_destroyed_contig", 300);

  clickRaised(XtNameToWidget(widTear2, "*Cancel"));
  ASSERT_TRUE(bWaitFor([] { return aShellsNamed("guiTearContig").empty(); }));
  EXPECT_FALSE(pAssembly()->bIsReadOnly());
}

// A navigator lists r05 and r04 of Contig1; r05 is deleted and Contig1
// stays. "Go" on r05's entry puts the cursor on the consensus there; on
// r04's, on the read as before.
TEST(Navigator, AnEntryWhoseReadWasDeletedGoesToTheConsensus) {
  gotoList* pList = new gotoList;
  for (const char* sz : {"r05", "r04"}) {
    LocatedFragment* p = pRead(sz);
    pList->apGotoItem_.append(new gotoItem(p->pContig_, p, p->nGetAlignStart(), p->nGetAlignStart(), 1, 1,
                                           RWCString(sz) + " read", false, nullptr));
  }
  const int nR05Start = pRead("r05")->nGetAlignStart();
  auto* pNavigator = new guiMultiContigNavigator("Reads", "read", "", 40, "", nullptr, nullptr, nullptr, pList,
                                                 nullptr, "", false);
  pNavigator->bOwnsListAndEntries_ = true;
  pSorVel()->addGuiMultiContigNavigator(pNavigator);
  pNavigator->displayList(false);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(pNavigator->widPopupShell_); }));
  deleteR05WithoutBreakingContig1();
  ASSERT_FALSE(HasFatalFailure());
  Contig* pContig1 = pAssembly()->pGetContigByName("Contig1");

  XmListSelectPos(pNavigator->widList_, 1, False);
  const std::string soMessages = soMessagesOf([&] { clickRaised(pNavigator->widGoButton_); });
  EXPECT_NE(soMessages.find("the read of \"r05 read\" is no longer in Contig1: the cursor goes on the consensus there"),
            std::string::npos)
      << soMessages;
  ContigWin* pWin = pSorVel()->pGetContigWinByContig(pContig1);
  ASSERT_NE(pWin, nullptr);
  EXPECT_TRUE(pWin->editCursor_.bIsSet());
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, nullptr);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, nR05Start);
  screenshot("navigator_entry_of_deleted_read", 300);

  XmListSelectPos(pNavigator->widList_, 2, False);
  clickRaised(pNavigator->widGoButton_);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, pRead("r04"));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("WindowLifetimes", 110);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 14\n";
  soProjectDir = soHome + "/project";
  const std::string soEdit = soProjectDir + "/edit_dir";
  std::filesystem::create_directories(soEdit);
  std::filesystem::create_directories(soProjectDir + "/phd_dir");
  std::filesystem::copy_file(SORVEL_TEST_DATA "/restructure.ace", soEdit + "/restructure.ace");
  if (chdir(soEdit.c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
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
