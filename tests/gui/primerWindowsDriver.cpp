// The primer windows in one editor process on a private X server, on a
// generated project: a whole-clone primer picked from the aligned reads
// window's popup menu (a real right click), accepted from the "Primers"
// list with a comment, journalled and undone; a PCR pair picked in two
// steps and accepted as two oligo tags; a PCR pick without acceptable
// primers explains why; and the Check Primer dialog's report.
#include <filesystem>
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "applyEditHistory.h"
#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiPrimerWindows.h"
#include "pickPrimers.h"
#include "subcloneTemplateQueries.h"
#include "guiSetGeneralPreferences.h"
#include "contigView.h"
#include "locatedFragment.h"
#include <algorithm>
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "oligoTag.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

std::string soProjectDir;

void xdotool(std::vector<std::string> aWords, bool bWait = true) {
  runXdotool(std::move(aWords), bWait);
  if (bWait) handlePending();
}

Contig* pContig1() { return Assembly::pGetCurrentAssembly()->pGetContigByName("Contig1"); }
GuiContigWin* pGuiOf(ContigWin* pWin) { return dynamic_cast<GuiContigWin*>(pWin->pGuiContigWin_); }

ContigWin* pOpenWindow(int nPos) {
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pContig1(), nPos);
  EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pGuiOf(pWin)->widDrawingArea_); }));
  handlePending();
  return pWin;
}

int xOfColumn(const ContigWinDisplay* p, int nColumn) {
  return p->nFragmentBasesStartPixelX() + nColumn * p->nCharWidth_ + p->nCharWidth_ / 2;
}

// A right-button press on the consensus at a column, held until the popup
// menu's item of that widget name is up, then released over it.
void chooseFromPopupMenu(GuiContigWin* pGui, int nColumn, const char* szName) {
  char szWindow[32];
  snprintf(szWindow, sizeof(szWindow), "%lu", static_cast<unsigned long>(XtWindow(pGui->widDrawingArea_)));
  xdotool({"mousemove", "--window", szWindow, std::to_string(xOfColumn(pGui, nColumn)),
           std::to_string(pGui->nConsensusBaselinePixelY_ - 3), "mousedown", "3"});
  Widget widItem = nullptr;
  const bool bShown = bWaitFor([&] {
    widItem = XtNameToWidget(pGui->widPopupMenu_, szName);
    return widItem && bIsViewable(widItem);
  });
  if (!bShown) {
    xdotool({"mouseup", "3"});
    ADD_FAILURE() << szName << " not in the popup menu";
    return;
  }
  Dimension width = 0, height = 0;
  XtVaGetValues(widItem, XmNwidth, &width, XmNheight, &height, nullptr);
  Position xItem = 0, yItem = 0;
  XtTranslateCoords(widItem, static_cast<Position>(width / 2), static_cast<Position>(height / 2), &xItem, &yItem);
  xdotool({"mousemove", std::to_string(xItem), std::to_string(yItem), "mouseup", "3"}, false);
}

std::vector<oligoTag*> aOligoTags(Contig* pContig) {
  std::vector<oligoTag*> a;
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n)
    if (auto* p = dynamic_cast<oligoTag*>(pContig->aConsensusTags_[n])) a.push_back(p);
  return a;
}

// Takes down the information boxes over a window (the "Now Pick 2nd PCR
// Primer" box stands where the next right click goes).
void dismissInfoBoxesOver(Widget widTop) {
  for (Cardinal n = widTop->core.num_popups; n > 0; --n) {
    Widget w = widTop->core.popup_list[n - 1];
    if (strcmp(XtName(w), "info") == 0 && !w->core.being_destroyed) XtDestroyWidget(w);
  }
  handlePending();
}

guiMultiContigNavigator* pNavigatorTitled(const char* szTitle) {
  for (int n = guiMultiContigNavigator::nGetNumberOfNavigators() - 1; n >= 0; --n) {
    guiMultiContigNavigator* p = guiMultiContigNavigator::pGetNavigator(n);
    if (p->soTitle_ == szTitle) return p;
  }
  return nullptr;
}

TEST(PrimerWindows, APickedPrimerIsAcceptedJournalledAndUndone) {
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  const size_t nOligosBefore = aOligoTags(pContig1()).size();
  chooseFromPopupMenu(pGui, 20, "Pick --> (Top Strand) Primer from Clone (BAC, cosmid) template");
  guiMultiContigNavigator* pList = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (pList = pNavigatorTitled("Primers")) && bIsViewable(pList->widPopupShell_); },
                       60000));
  handlePending();
  const std::string soFirstLine = soTextOf(pList->widHeadingText_);
  EXPECT_NE(soFirstLine.find("primer    primer          dis to melt"), std::string::npos) << soFirstLine;
  int nItems = 0;
  XtVaGetValues(pList->widList_, XmNitemCount, &nItems, nullptr);
  EXPECT_GT(nItems, 0);
  screenshot("primer_list");

  // the first primer, with a comment typed into the comment dialog
  XmListSelectPos(pList->widList_, 1, True);
  whenShownUnder(pList->widPopupShell_, "Tag", [](Widget shell) {
    XmTextSetString(XtNameToWidget(shell, "*comment"), const_cast<char*>("primer for the gap"));
    clickOn(XtNameToWidget(shell, "*OK"), false);
  });
  clickOn(pList->widUserButton_, false);
  ASSERT_TRUE(bWaitFor([&] { return aOligoTags(pContig1()).size() == nOligosBefore + 1; }));
  handlePending();
  oligoTag* pTag = aOligoTags(pContig1()).back();
  EXPECT_EQ(std::string(pTag->soComment_.data()), "primer for the gap");
  EXPECT_EQ(std::string(pTag->soTemplates_.data()), "clone");
  EXPECT_EQ(pTag->cGetStrandLetter(), 'U');  // a top-strand primer on an uncomplemented contig
  // the list is gone; the edit is in the journal
  EXPECT_TRUE(bWaitFor([&] { return pNavigatorTitled("Primers") == nullptr; }));
  const std::string soJournal = soReadFile(soProjectDir + "/edit_dir/sample.fasta.screen.ace.1.wrk");
  EXPECT_NE(soJournal.find(pTag->soOligoName_.data()), std::string::npos) << soJournal;
  EXPECT_NE(soJournal.find(pTag->soOligoBases_.data()), std::string::npos);
  // Undo takes it away (and deletes the tag: keep its name)
  const std::string soOligoName = pTag->soOligoName_.data();
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  handlePending();
  EXPECT_EQ(aOligoTags(pContig1()).size(), nOligosBefore);
  // as after a crash: the journal as it was before the undo, replayed,
  // brings the tag back
  const std::string soAce = soProjectDir + "/edit_dir/sample.fasta.screen.ace.1";
  std::ofstream(soAce + ".wrk") << soJournal;
  applyEditHistory(soAce.c_str());
  handlePending();
  ASSERT_EQ(aOligoTags(pContig1()).size(), nOligosBefore + 1);
  EXPECT_EQ(std::string(aOligoTags(pContig1()).back()->soOligoName_.data()), soOligoName);
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  handlePending();
  delete pWin;
  handlePending();
}

TEST(PrimerWindows, ASubclonePrimerListsItsTemplates) {
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  chooseFromPopupMenu(pGui, 20, "Pick <-- (Bottom Strand) Primer from Subclone (M13, plasmid) template");
  guiMultiContigNavigator* pList = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (pList = pNavigatorTitled("Primers")) && bIsViewable(pList->widPopupShell_); },
                       60000));
  handlePending();
  // the template columns stand in front of the positions, headed "best"
  EXPECT_NE(soTextOf(pList->widHeadingText_).find("  best        "), std::string::npos);
  screenshot("primer_list_subclone");
  pList->popDownAndDestroy();
  delete pWin;
  handlePending();
}

TEST(PrimerWindows, APCRPairInTwoStepsBecomesTwoOligos) {
  ContigWin* pWin = pOpenWindow(1200);
  GuiContigWin* pGui = pGuiOf(pWin);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const size_t nOligosBefore = aOligoTags(pContig1()).size();
  // a first step cancelled: the menu offers the first steps again
  chooseFromPopupMenu(pGui, 20, "pick bottom strand first PCR primer");
  ASSERT_TRUE(bWaitFor([&] { return pCP->bReadyToPickSecondPCRPrimer_; }, 60000));
  handlePending();
  dismissInfoBoxesOver(pGui->widTopLevel_);
  chooseFromPopupMenu(pGui, 20, "cancel picking PCR primers");
  ASSERT_TRUE(bWaitFor([&] { return !pCP->bReadyToPickSecondPCRPrimer_; }));
  EXPECT_EQ(pCP->pPickPCRPrimers_, nullptr);
  testing::internal::CaptureStderr();
  chooseFromPopupMenu(pGui, 20, "pick top strand first PCR primer");
  ASSERT_TRUE(bWaitFor([&] { return pCP->bReadyToPickSecondPCRPrimer_; }, 60000));
  handlePending();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Now Pick 2nd PCR Primer"), std::string::npos);
  dismissInfoBoxesOver(pGui->widTopLevel_);
  ASSERT_TRUE(pCP->pPickPCRPrimers_);
  // the second site, 1500 bases on, in a second window
  ContigWin* pWin2 = pOpenWindow(2700);
  chooseFromPopupMenu(pGuiOf(pWin2), 20, "pick bottom strand second PCR primer");
  guiMultiContigNavigator* pList = nullptr;
  ASSERT_TRUE(bWaitFor(
      [&] { return (pList = pNavigatorTitled("PCR Primer Pairs")) && bIsViewable(pList->widPopupShell_); }, 60000));
  handlePending();
  EXPECT_FALSE(pCP->bReadyToPickSecondPCRPrimer_);
  EXPECT_EQ(pCP->pPickPCRPrimers_, nullptr);
  screenshot("pcr_primer_pairs");
  XmListSelectPos(pList->widList_, 1, True);
  clickOn(pList->widUserButton_, false);
  ASSERT_TRUE(bWaitFor([&] { return aOligoTags(pContig1()).size() == nOligosBefore + 2; }));
  handlePending();
  const std::vector<oligoTag*> a = aOligoTags(pContig1());
  EXPECT_EQ(a[a.size() - 2]->cGetStrandLetter(), 'U');
  EXPECT_EQ(a[a.size() - 1]->cGetStrandLetter(), 'C');
  EXPECT_NE(std::string(a.back()->soComment_.data()).find("pcr primer pair with primers at \nContig1 "),
            std::string::npos);
  EXPECT_TRUE(bWaitFor([&] { return pNavigatorTitled("PCR Primer Pairs") == nullptr; }));

  // no acceptable first primer: the reasons, and no picking pending
  const int nOldMax = pCP->nPrimersMaxMeltingTempForPCR_;
  pCP->nPrimersMaxMeltingTempForPCR_ = 20;
  chooseFromPopupMenu(pGuiOf(pWin2), 20, "pick top strand first PCR primer");
  Widget widWhy = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widWhy = widFindShell("Why There Are No Acceptable Primers")) != nullptr; }, 60000));
  handlePending();
  const std::string soWhy = soTextOf(XtNameToWidget(widWhy, "*textBox"));
  EXPECT_EQ(soWhy.find("Sorry--there are no acceptable first primers so \nthere won't be any PCR primer pairs\n"), 0u);
  // the melting temperature rejects most of the candidates that pass the searches
  const size_t nHigh = soWhy.find("primers melting temp too high:                   ");
  ASSERT_NE(nHigh, std::string::npos) << soWhy;
  EXPECT_GT(std::stod(soWhy.substr(nHigh + 50, 6)), 50.0) << soWhy;
  EXPECT_FALSE(pCP->bReadyToPickSecondPCRPrimer_);
  screenshot("no_acceptable_pcr_primers");
  pCP->nPrimersMaxMeltingTempForPCR_ = nOldMax;
  destroyShells("Why There Are No Acceptable Primers");
  delete pWin2;
  delete pWin;
  handlePending();
}

TEST(PrimerWindows, CheckPrimerReportsEveryTest) {
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  XtCallCallbacks(XtNameToWidget(pGui->widMenuBar_, "*Check Primer"), XmNactivateCallback, nullptr);
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShellUnder(pGui->widTopLevel_, "Check Primer")) != nullptr; }));
  handlePending();
  XmTextFieldSetString(XtNameToWidget(shell, "*left"), const_cast<char*>("1001"));
  XmTextFieldSetString(XtNameToWidget(shell, "*right"), const_cast<char*>("1020"));
  XmToggleButtonSetState(XtNameToWidget(shell, "*<-"), True, True);
  XmToggleButtonSetState(XtNameToWidget(shell, "*whole clone"), True, True);
  screenshot("check_primer_dialog");
  clickOn(XtNameToWidget(shell, "*Check Primer"));
  Widget widReport = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widReport = widFindShell("What is Wrong With This Primer")) != nullptr; }));
  handlePending();
  const std::string soReport = soTextOf(XtNameToWidget(widReport, "*textBox"));
  EXPECT_EQ(soReport.find("whole clone template primer bottom strand from 1001 to 1020 of Contig1\n"), 0u) << soReport;
  for (const char* sz : {"\nsequence: ", "false matches", "melting temperature ", "Primer self match score",
                         "Longest mononucleotide run = "})
    EXPECT_NE(soReport.find(sz), std::string::npos) << sz;
  screenshot("check_primer_report");
  destroyShells("What is Wrong With This Primer");
  // a bad position: an error box, no report
  XmTextFieldSetString(XtNameToWidget(shell, "*left"), const_cast<char*>("0"));
  const std::string soMessages = soMessagesOf([&] { clickOn(XtNameToWidget(shell, "*Check Primer")); });
  EXPECT_NE(soMessages.find("1 <= left position must be true"), std::string::npos) << soMessages;
  delete pWin;
  handlePending();
}

// General Preferences' read-order row reorders the open aligned reads
// windows at once.
TEST(GeneralPreferences, TheReadOrderRowReordersOpenWindows) {
  ContigWin* pWin = pOpenWindow(1500);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  auto aNames = [&] {
    std::vector<std::string> a;
    for (int n = 0; n < pWin->pContigView_->nGetNumberOfFragments(); ++n)
      a.push_back(pWin->pContigView_->pLocatedFragmentGet(n)->soName_.data());
    return a;
  };
  const bool bAlphaBefore = pCP->bShowReadsAlphabetically_;
  ASSERT_FALSE(bAlphaBefore);
  std::vector<std::string> aBefore = aNames();
  std::vector<std::string> aSorted = aBefore;
  std::sort(aSorted.begin(), aSorted.end());
  ASSERT_NE(aBefore, aSorted) << "the reads must not be in name order already";
  auto* pDialog = new guiSetGeneralPreferences();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell("General Preferences")) != nullptr; }));
  handlePending();
  // the row of the read order: "alpha"
  Widget widAlpha = XtNameToWidget(shell, "*alpha");
  ASSERT_TRUE(widAlpha);
  XmToggleButtonSetState(widAlpha, True, True);
  screenshot("general_preferences");
  clickOn(pDialog->widOKButton_);
  ASSERT_TRUE(bWaitFor([&] { return widFindShell("General Preferences") == nullptr; }));
  handlePending();
  EXPECT_TRUE(pCP->bShowReadsAlphabetically_);
  EXPECT_EQ(aSorted, aNames());
  screenshot("aligned_reads_alphabetical");
  pCP->bShowReadsAlphabetically_ = bAlphaBefore;
  SorVel::pGlobalSorVel_->getNewContigViewsForAllContigWins();
  delete pWin;
  handlePending();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("PrimerWindows", 400);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 20\n"
                                          "sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening: "
                                       << SORVEL_SOURCE_DIR << "/lib/screenLibs/primerCloneScreen.seq\n"
                                       << "sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening: "
                                       << SORVEL_SOURCE_DIR << "/lib/screenLibs/primerSubcloneScreen.seq\n";
  soProjectDir = soHome + "/project";
  if (system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + soProjectDir +
              "' --reads 120 --contigs 2 --read-length 600 --seed 3 --no-chromats >/dev/null")
                 .c_str()) != 0)
    return 2;
  if (chdir((soProjectDir + "/edit_dir").c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installPrimerWindows();
  pfnFindTemplatesForPrimer = [](Contig* pContig, primerType* pPrimer, int nReadCode) {
    return bFindTemplatesForPrimer(pContig, pPrimer, (unsigned char)nReadCode);
  };
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;

  installMainWindowMaker();
  installAssemblySaveHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile((soProjectDir + "/edit_dir/sample.fasta.screen.ace.1").c_str());
  if (!bWaitFor([pGuiApp] { return bIsViewable(pGuiApp->widGetTopLevel()); })) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
