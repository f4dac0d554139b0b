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
#include <map>
#include <set>
#include <sstream>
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
#include "subcloneTemplateQueries.h"
#include "guiSetGeneralPreferences.h"
#include "contigView.h"
#include "locatedFragment.h"
#include <algorithm>
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "oligoTag.h"
#include "guiPopupTagInfo.h"
#include "guiNavigation.h"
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
// (nPixelY: the row pressed on; -1 the consensus)
void chooseFromPopupMenu(GuiContigWin* pGui, int nColumn, const char* szName, int nPixelY = -1) {
  char szWindow[32];
  snprintf(szWindow, sizeof(szWindow), "%lu", static_cast<unsigned long>(XtWindow(pGui->widDrawingArea_)));
  xdotool({"mousemove", "--window", szWindow, std::to_string(xOfColumn(pGui, nColumn)),
           std::to_string(nPixelY >= 0 ? nPixelY : pGui->nConsensusBaselinePixelY_ - 3), "mousedown", "3"});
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
  const serverPlace item = placeOnServer(widItem);
  xdotool({"mousemove", std::to_string(item.nX + item.nWidth / 2), std::to_string(item.nY + item.nHeight / 2),
           "mouseup", "3"}, false);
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

// Selects the list's first primer and presses Accept Primer, answering the
// comment dialog with the comment; does not wait for the tag.
void acceptTheFirstPrimer(guiMultiContigNavigator* pList, const char* szComment) {
  static std::string soComment;
  soComment = szComment;
  XmListSelectPos(pList->widList_, 1, True);
  whenShownUnder(pList->widPopupShell_, "Tag", [](Widget shell) {
    XmTextSetString(XtNameToWidget(shell, "*comment"), const_cast<char*>(soComment.c_str()));
    clickOn(XtNameToWidget(shell, "*OK"), false);
  });
  clickOn(pList->widUserButton_, false);
}

// Check Primer's report on a subclone primer, and the templates it names
// (defined below).
std::string soCheckSubclonePrimer(GuiContigWin* pGui, int nLeft, int nRight, bool bTopStrand,
                                  const char* szScreenshot = nullptr);
std::vector<std::string> aReportedTemplates(const std::string& soReport);

// Check Primer on a subclone primer of an assembly whose templates no
// picking has gathered yet: it gathers them itself and names the same
// templates as after a picking. (First of the tests: the assembly is as
// it was opened.)
TEST(PrimerWindows, CheckPrimerBeforeAnyPickingFindsTheTemplates) {
  ASSERT_TRUE(sorvelParameters::pGlobalSorvelParameters_->bTemplateArraysNeedResetting_);
  ASSERT_TRUE(pContig1()->aSubcloneTemplates_.isEmpty());
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  testing::internal::CaptureStdout();
  const std::string soFresh = soCheckSubclonePrimer(pGui, 1501, 1520, true);
  const std::string soOut = testing::internal::GetCapturedStdout();
  EXPECT_NE(soOut.find("creating list of subclone templates..."), std::string::npos) << soOut;
  EXPECT_EQ(soFresh.find("Primer not acceptable because could"), std::string::npos) << soFresh;
  const std::vector<std::string> aFresh = aReportedTemplates(soFresh);
  EXPECT_GE(aFresh.size(), 2u) << soFresh;

  chooseFromPopupMenu(pGui, 20, "Pick --> (Top Strand) Primer from Subclone (M13, plasmid) template");
  guiMultiContigNavigator* pList = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (pList = pNavigatorTitled("Primers")) && bIsViewable(pList->widPopupShell_); },
                       60000));
  handlePending();
  pList->popDownAndDestroy();
  handlePending();
  EXPECT_EQ(aReportedTemplates(soCheckSubclonePrimer(pGui, 1501, 1520, true)), aFresh);
  delete pWin;
  handlePending();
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
  acceptTheFirstPrimer(pList, "primer for the gap");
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

// Accepting a primer brings it into the aligned reads window the list was
// picked from, not into another window on the same contig that was opened
// earlier; that one stays where it was.
TEST(PrimerWindows, AnAcceptedPrimerIsShownInTheWindowOfItsList) {
  ContigWin* pEarlier = pOpenWindow(100);
  ContigWin* pWin = pOpenWindow(1500);
  const size_t nOligosBefore = aOligoTags(pContig1()).size();
  chooseFromPopupMenu(pGuiOf(pWin), 20, "Pick --> (Top Strand) Primer from Clone (BAC, cosmid) template");
  guiMultiContigNavigator* pList = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (pList = pNavigatorTitled("Primers")) && bIsViewable(pList->widPopupShell_); },
                       60000));
  handlePending();
  EXPECT_EQ(pList->pContigWin_, pWin);
  // the window the list belongs to is scrolled away from the primers
  pWin->scrollToConsensusPos(1);
  handlePending();
  const int nEarlierLeft = pEarlier->nLeftEdgeConsensusPosition_;
  acceptTheFirstPrimer(pList, "seen in its window");
  ASSERT_TRUE(bWaitFor([&] { return aOligoTags(pContig1()).size() == nOligosBefore + 1; }));
  handlePending();
  const int nStart = aOligoTags(pContig1()).back()->nPaddedConsPosStart_;
  EXPECT_LE(pWin->nLeftEdgeConsensusPosition_, nStart);
  EXPECT_GE(pWin->nGetRightEdgeConsensusPosition(), nStart);
  EXPECT_EQ(pEarlier->nLeftEdgeConsensusPosition_, nEarlierLeft);
  screenshot("primer_accepted_in_its_window");
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  handlePending();
  EXPECT_EQ(aOligoTags(pContig1()).size(), nOligosBefore);
  delete pWin;
  delete pEarlier;
  handlePending();
}

// One line of the Primers list: the primer's ends and its templates, best
// first (the front columns, then those at the end of the line).
struct primerListLine {
  int nStart = 0, nEnd = 0;
  std::vector<std::string> aTemplates;
};

std::vector<primerListLine> aPrimerListLines(guiMultiContigNavigator* pList) {
  std::vector<primerListLine> a;
  for (const std::string& soItem : aListItems(pList->widList_)) {
    std::istringstream in(soItem);
    // number, bases, distance, melting temperature, then the front templates
    std::string soNumber, soBases, soDistance, soMelt, so;
    in >> soNumber >> soBases >> soDistance >> soMelt;
    primerListLine line;
    while (in >> so && so.compare(0, 8, "template") == 0) line.aTemplates.push_back(so);
    line.nStart = std::atoi(so.c_str());
    in >> line.nEnd;
    // length, self match, false match, screen match, quality; then the
    // templates after the front ones
    for (int n = 0; n < 5 && in >> so; ++n) {
    }
    while (in >> so) line.aTemplates.push_back(so);
    a.push_back(line);
  }
  return a;
}

// Each template's library, from the generator's templates.txt.
std::map<std::string, std::string> libraryOfTemplates() {
  std::map<std::string, std::string> m;
  std::istringstream in(soReadFile(soProjectDir + "/edit_dir/templates.txt"));
  std::string soName, soLibrary, soRest;
  while (in >> soName >> soLibrary && std::getline(in, soRest)) m[soName] = soLibrary;
  return m;
}

// The Check Primer report for a subclone primer between two positions.
std::string soCheckSubclonePrimer(GuiContigWin* pGui, int nLeft, int nRight, bool bTopStrand,
                                  const char* szScreenshot) {
  XtCallCallbacks(XtNameToWidget(pGui->widMenuBar_, "*Check Primer"), XmNactivateCallback, nullptr);
  Widget shell = nullptr;
  if (!bWaitFor([&] { return (shell = widFindShellUnder(pGui->widTopLevel_, "Check Primer")) != nullptr; }))
    return "no Check Primer dialog";
  handlePending();
  XmTextFieldSetString(XtNameToWidget(shell, "*left"), const_cast<char*>(std::to_string(nLeft).c_str()));
  XmTextFieldSetString(XtNameToWidget(shell, "*right"), const_cast<char*>(std::to_string(nRight).c_str()));
  XmToggleButtonSetState(XtNameToWidget(shell, bTopStrand ? "*->" : "*<-"), True, True);
  XmToggleButtonSetState(XtNameToWidget(shell, "*subclone"), True, True);
  clickOn(XtNameToWidget(shell, "*Check Primer"));
  Widget widReport = nullptr;
  if (!bWaitFor([&] { return (widReport = widFindShell("What is Wrong With This Primer")) != nullptr; }))
    return "no report";
  handlePending();
  const std::string soReport = soTextOf(XtNameToWidget(widReport, "*textBox"));
  if (szScreenshot) screenshot(szScreenshot);
  destroyShells("What is Wrong With This Primer");
  XtDestroyWidget(shell);
  handlePending();
  return soReport;
}

std::vector<std::string> aReportedTemplates(const std::string& soReport) {
  std::vector<std::string> a;
  std::istringstream in(soReport);
  std::string soLine;
  while (std::getline(in, soLine))
    if (soLine.compare(0, 11, " template: ") == 0) a.push_back(soLine.substr(11));
  return a;
}

// On a project with templates of two libraries: every listed subclone
// primer has its best template, and Check Primer names the same ones.
TEST(PrimerWindows, SubclonePrimersListTheirTemplates) {
  const std::map<std::string, std::string> library = libraryOfTemplates();
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  std::set<std::string> aLibraries;
  for (bool bTop : {true, false}) {
    testing::internal::CaptureStdout();
    chooseFromPopupMenu(pGui, 20,
                        bTop ? "Pick --> (Top Strand) Primer from Subclone (M13, plasmid) template"
                             : "Pick <-- (Bottom Strand) Primer from Subclone (M13, plasmid) template");
    guiMultiContigNavigator* pList = nullptr;
    const bool bShown =
        bWaitFor([&] { return (pList = pNavigatorTitled("Primers")) && bIsViewable(pList->widPopupShell_); }, 60000);
    const std::string soOut = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bShown) << soOut;
    handlePending();
    EXPECT_NE(soOut.find("creating list of subclone templates..."), std::string::npos) << soOut;
    EXPECT_NE(soOut.find("finding templates...done\n"), std::string::npos) << soOut;
    // the template columns stand in front of the positions, headed "best"
    EXPECT_NE(soTextOf(pList->widHeadingText_).find("  best        "), std::string::npos);
    const std::vector<primerListLine> aLines = aPrimerListLines(pList);
    ASSERT_FALSE(aLines.empty());
    for (const primerListLine& line : aLines) {
      ASSERT_FALSE(line.aTemplates.empty()) << line.nStart;
      for (const std::string& so : line.aTemplates) {
        ASSERT_EQ(library.count(so), 1u) << so;
        aLibraries.insert(library.at(so));
        // a template has reads in the primer's contig
        bool bInContig = false;
        for (int n = 0; n < pContig1()->nGetNumberOfFragsInContig() && !bInContig; ++n)
          bInContig = std::string(pContig1()->pLocatedFragmentGet(n)->soName_.data()).compare(0, so.size(), so) == 0;
        EXPECT_TRUE(bInContig) << so;
      }
      EXPECT_LT(line.nStart, line.nEnd);
    }
    screenshot(bTop ? "primer_list_subclone_templates" : "primer_list_subclone");
    // Check Primer on the first listed primer: the same templates, best first
    const primerListLine& first = aLines.front();
    const std::string soReport =
        soCheckSubclonePrimer(pGui, first.nStart, first.nEnd, bTop, bTop ? "check_primer_templates" : nullptr);
    EXPECT_EQ(aReportedTemplates(soReport), first.aTemplates) << soReport;
    EXPECT_EQ(soReport.find("Primer not acceptable because could"), std::string::npos) << soReport;
    pList->popDownAndDestroy();
    handlePending();
  }
  EXPECT_EQ(aLibraries, (std::set<std::string>{"long", "short"}));
  delete pWin;
  handlePending();
}

// Primers without the templates they need are refused: Check Primer says
// why, and a picking explains that whole clone primers may do.
TEST(PrimerWindows, PrimersWithoutTemplatesAreRefused) {
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // more templates than a primer can hold
  const int nOldMinimum = pCP->nPrimersMinNumberOfTemplatesForPrimers_;
  pCP->nPrimersMinNumberOfTemplatesForPrimers_ = 6;
  const std::string soTooFew = soCheckSubclonePrimer(pGui, 1501, 1520, true);
  const size_t nTooFew = soTooFew.find("Primer not acceptable because could only find ");
  ASSERT_NE(nTooFew, std::string::npos) << soTooFew;
  EXPECT_NE(soTooFew.find(" templates but needed a minimum of 6 templates\n", nTooFew), std::string::npos) << soTooFew;
  EXPECT_FALSE(aReportedTemplates(soTooFew).empty());
  pCP->nPrimersMinNumberOfTemplatesForPrimers_ = nOldMinimum;
  // no template reaches that far
  const int nOldLength = pCP->nPrimersWhenChoosingATemplateMinPotentialReadLength_;
  pCP->nPrimersWhenChoosingATemplateMinPotentialReadLength_ = 100000;
  const std::string soNone = soCheckSubclonePrimer(pGui, 1501, 1520, true);
  EXPECT_NE(soNone.find("Primer not acceptable because could not find any template for primer.\n"), std::string::npos)
      << soNone;
  EXPECT_TRUE(aReportedTemplates(soNone).empty());
  const int nMinQualityBefore = pCP->nPrimersMinQuality_;
  chooseFromPopupMenu(pGui, 20, "Pick --> (Top Strand) Primer from Subclone (M13, plasmid) template");
  Widget widWhy = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widWhy = widFindShell("Why No Acceptable Primers")) != nullptr; }, 120000));
  handlePending();
  const std::string soWhy = soTextOf(XtNameToWidget(widWhy, "*textBox"));
  // the tally counts the primers refused for want of a template
  const size_t nNoTemplate = soWhy.find("primers with no template:");
  ASSERT_NE(nNoTemplate, std::string::npos) << soWhy;
  const size_t nOpen = soWhy.find('(', nNoTemplate);
  EXPECT_GT(std::atoi(soWhy.c_str() + nOpen + 1), 0) << soWhy;
  EXPECT_EQ(pNavigatorTitled("Primers"), nullptr);
  destroyShells("Why No Acceptable Primers");
  destroyShells("Error");
  pCP->nPrimersWhenChoosingATemplateMinPotentialReadLength_ = nOldLength;
  // every relaxation was undone
  EXPECT_EQ(pCP->nPrimersMinQuality_, nMinQualityBefore);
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

// The first PCR primers point into their contig's match tables. Check
// Primer makes those tables anew while the second site is awaited: the
// second step then refuses to pair them, and nothing stays pending.
TEST(PrimerWindows, ASecondPCRStepAfterTheTablesWereMadeAnewIsRefused) {
  ContigWin* pWin = pOpenWindow(1200);
  GuiContigWin* pGui = pGuiOf(pWin);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  chooseFromPopupMenu(pGui, 20, "pick top strand first PCR primer");
  ASSERT_TRUE(bWaitFor([&] { return pCP->bReadyToPickSecondPCRPrimer_; }, 60000));
  handlePending();
  dismissInfoBoxesOver(pGui->widTopLevel_);
  EXPECT_NE(soCheckSubclonePrimer(pGui, 1501, 1520, true), "no report");
  ASSERT_TRUE(pCP->bReadyToPickSecondPCRPrimer_);

  const std::string soMessages = soMessagesOf([&] {
    chooseFromPopupMenu(pGui, 40, "pick bottom strand second PCR primer");
    // the second step clears the flag first and ends within its callback
    bWaitFor([&] { return !pCP->bReadyToPickSecondPCRPrimer_; }, 60000);
  });
  EXPECT_NE(soMessages.find("The first PCR primers can no longer be paired"), std::string::npos) << soMessages;
  EXPECT_EQ(pNavigatorTitled("PCR Primer Pairs"), nullptr);
  EXPECT_FALSE(pCP->bReadyToPickSecondPCRPrimer_);
  EXPECT_EQ(pCP->pPickPCRPrimers_, nullptr);
  screenshot("pcr_second_step_after_tables_made_anew", 300);
  while (Widget w = widFindShellUnder(pApp()->widGetTopLevel(), "error")) {
    XtDestroyWidget(w);
    handlePending();
  }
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

// The newest navigator of that title, once it is on the screen.
guiMultiContigNavigator* pWaitForNavigator(const char* szTitle, size_t nOlder) {
  guiMultiContigNavigator* p = nullptr;
  bWaitFor([&] {
    int nFound = 0;
    for (int n = 0; n < guiMultiContigNavigator::nGetNumberOfNavigators(); ++n)
      if (guiMultiContigNavigator::pGetNavigator(n)->soTitle_ == szTitle) ++nFound;
    return size_t(nFound) > nOlder && (p = pNavigatorTitled(szTitle)) && bIsViewable(p->widPopupShell_);
  });
  handlePending();
  return p;
}

size_t nNavigatorsTitled(const char* szTitle) {
  size_t nFound = 0;
  for (int n = 0; n < guiMultiContigNavigator::nGetNumberOfNavigators(); ++n)
    if (guiMultiContigNavigator::pGetNavigator(n)->soTitle_ == szTitle) ++nFound;
  return nFound;
}

bool bSomeLineHas(const std::vector<std::string>& aLines, const std::string& so) {
  for (const std::string& soLine : aLines)
    if (soLine.find(so) != std::string::npos) return true;
  return false;
}

// The tag windows' searches: an oligo's bases in the contigs; the bases
// under a matchElsewhere read tag in every read and in the singlets file,
// from the tag's window and from the aligned reads window's popup menu.
TEST(TagSearches, TheTagWindowsSearchForTheirBases) {
  ContigWin* pWin = pOpenWindow(1500);
  GuiContigWin* pGui = pGuiOf(pWin);
  Contig* pContig = pContig1();
  Widget widTop = pApp()->widGetTopLevel();
  const int nColumn = 20;
  const int nConsPos = pWin->nLeftEdgeConsensusPosition_ + nColumn;
  RWCString soConsensus;
  pContig->getPartOfConsensus(nConsPos, 20, soConsensus);
  soConsensus.removeSingleCharacterAllOccurrences('*');

  // the oligo: its own place is a hit; no warning
  auto* pOligo = new oligoTag(pContig, nConsPos, nConsPos + 19, "sorvel", "", false, "searchedOligo", soConsensus, 60,
                              false, "clone", "");
  pContig->addConsensusTag(pOligo);
  popupTagInfoForOneTag(pOligo, 0, widTop);
  ASSERT_TRUE(pOligo->pGuiPopupTagInfo_);
  Widget widOligoWindow = pOligo->pGuiPopupTagInfo_->widPopupShell_;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(widOligoWindow); }));
  size_t nOlder = nNavigatorsTitled("Searching Contigs");
  std::string soMessages = soMessagesOf([&] { clickOn(XtNameToWidget(widOligoWindow, "*search for oligo bases")); });
  guiMultiContigNavigator* pHits = pWaitForNavigator("Searching Contigs", nOlder);
  ASSERT_TRUE(pHits) << soMessages;
  EXPECT_EQ(soMessages.find("not available"), std::string::npos) << soMessages;
  EXPECT_EQ(soMessages.find("warning: oligo bases"), std::string::npos) << soMessages;
  std::vector<std::string> aHits = aListItems(pHits->widList_);
  ASSERT_FALSE(aHits.empty());
  EXPECT_TRUE(bSomeLineHas(aHits, "Contig1")) << aHits.front();
  screenshot("oligo_search_hits");
  pHits->popDownAndDestroy();
  // bases that are not the consensus: the warning, and the search still runs
  pOligo->soOligoBases_ = "acgtacgtacgtacgtacgt";
  nOlder = nNavigatorsTitled("Searching Contigs");
  soMessages = soMessagesOf([&] { clickOn(XtNameToWidget(widOligoWindow, "*search for oligo bases")); });
  EXPECT_NE(soMessages.find("warning: oligo bases acgtacgtacgtacgtacgt do not match the sequence bases which are " +
                            std::string(soConsensus.data()) +
                            " in either orientation.  Will search with acgtacgtacgtacgtacgt"),
            std::string::npos)
      << soMessages;
  pHits = pWaitForNavigator("Searching Contigs", nOlder);
  ASSERT_TRUE(pHits);
  pHits->popDownAndDestroy();
  destroyShells("Error");
  destroyShells("error");
  delete pOligo->pGuiPopupTagInfo_;
  handlePending();

  // a matchElsewhere tag on a read shown at that column
  LocatedFragment* pRead = nullptr;
  int nLine = -1;
  for (int n = 0; n < pWin->pContigView_->nGetNumberOfFragments() && !pRead; ++n) {
    LocatedFragment* p = pWin->pContigView_->pLocatedFragmentGet(n);
    const int l = pWin->pContigView_->nWhatLineIsReadOn(p);
    if (p->nGetAlignClipStart() <= nConsPos && nConsPos + 19 <= p->nGetAlignClipEnd() &&
        l >= pWin->nTopVisibleReadLine_ && !pGui->bReadLineIsBelowBottomOfWindow(l) && pGui->nFragLineToPixelY(l) > 0) {
      pRead = p;
      nLine = l;
    }
  }
  ASSERT_TRUE(pRead);
  auto* pTag = new tag(pRead, nullptr, "matchElsewhereHighQual", nConsPos, nConsPos + 19, true, "", "sorvel", "",
                       false);
  pRead->addTag(pTag);
  RWCString soReadBases = pRead->soGetPartOfReadUpperOrLower(nConsPos, nConsPos + 19);
  soReadBases.removeSingleCharacterAllOccurrences('*');
  RWCString soLower = soReadBases;
  soLower.toLower();
  // a singlet with those bases, in the singlets file beside the ace file
  std::ofstream(soProjectDir + "/edit_dir/sample.fasta.screen.singlets")
      << ">singletWithTheBases\nttttt" << soLower.data() << "ggggg\n";
  const char szReadsTitle[] = "Searching Reads in .screen File";
  nOlder = nNavigatorsTitled(szReadsTitle);
  soMessages = soMessagesOf([&] {
    chooseFromPopupMenu(pGui, nColumn, "search matchElsewhere", pGui->nFragLineToPixelY(nLine) - 3);
  });
  pHits = pWaitForNavigator(szReadsTitle, nOlder);
  ASSERT_TRUE(pHits) << soMessages;
  aHits = aListItems(pHits->widList_);
  EXPECT_TRUE(bSomeLineHas(aHits, pRead->soGetName().data())) << soMessages;
  EXPECT_TRUE(bSomeLineHas(aHits, "singletWithTheBases")) << soMessages;
  screenshot("matchElsewhere_search_hits");
  pHits->popDownAndDestroy();
  // the same from the tag's window
  popupTagInfoForOneTag(pTag, 0, widTop);
  ASSERT_TRUE(pTag->pGuiPopupTagInfo_);
  Widget widTagWindow = pTag->pGuiPopupTagInfo_->widPopupShell_;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(widTagWindow); }));
  nOlder = nNavigatorsTitled(szReadsTitle);
  clickOn(XtNameToWidget(widTagWindow, "*search for string"));
  pHits = pWaitForNavigator(szReadsTitle, nOlder);
  ASSERT_TRUE(pHits);
  EXPECT_EQ(aListItems(pHits->widList_), aHits);
  pHits->popDownAndDestroy();
  delete pTag->pGuiPopupTagInfo_;
  handlePending();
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
  // the 22 rows in the order of their numbers: the background switch is
  // the 21st, the read-name width the last
  WidgetList aRows = nullptr;
  Cardinal nRows = 0;
  XtVaGetValues(XtNameToWidget(shell, "*rowcol"), XmNchildren, &aRows, XmNnumChildren, &nRows, nullptr);
  ASSERT_EQ(nRows, 22u);
  EXPECT_TRUE(XtNameToWidget(aRows[0], "QualityThresholdForLowConsensusQuality"));
  EXPECT_TRUE(XtNameToWidget(aRows[19], "CompareContigsBandSize"));
  EXPECT_TRUE(XtNameToWidget(aRows[20], "Do it now"));
  EXPECT_TRUE(XtNameToWidget(aRows[21], "AlignedReadsWindowMaxCharsForReadNames"));
  EXPECT_TRUE(XtNameToWidget(aRows[15], "Debugging"));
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
              "' --reads 120 --contigs 2 --read-length 600 --seed 3 --no-chromats "
              "--library short:1500:150 --library long:4000:300 >/dev/null")
                 .c_str()) != 0)
    return 2;
  if (chdir((soProjectDir + "/edit_dir").c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installPrimerWindows();
  installNavigation();
  installTemplateFindingForPrimers();
  saveTagTypes(sorvelResources::pCurrentResources_);

  installMainWindowMaker();
  installAssemblySaveHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile((soProjectDir + "/edit_dir/sample.fasta.screen.ace.1").c_str());
  if (!bWaitForMainWindow()) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
