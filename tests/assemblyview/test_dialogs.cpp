// What the assembly view's dialogs and commands do with what the user typed:
// the first bad field stops with its message, earlier fields stay stored;
// the include-contigs list restarts the view with those contigs only; the
// tag-type lines; the sequence-match region's contig name; the templates
// left out by file; the pair consistency with the contig order; the
// documentation heading; the checks before a pair of contig ends is added.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "assemblyViewDialogs.h"
#include "assemblyViewHooks.h"
#include "assemblyViewTagTypeAndLine.h"
#include "assemblyViewTestSupport.h"
#include "clScaffold.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigOrderEditing.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

TEST(AssemblyViewDialogs, TagTypeLinesMustBeNumbersBelowTheNumberOfTagLines) {
  setUpHeadlessAssemblyViews();
  pCP()->nAssemblyViewNumberOfRowsOfTags_ = 4;
  std::vector<tagTypeRow> aRows = aTagTypeRowsFromParameters();
  ASSERT_GT(aRows.size(), 3u);
  EXPECT_NE(soTagTypesInstructions().index("There are 4 rows of tags"), -1);
  EXPECT_NE(soTagTypesInstructions().index("from 0 to 3"), -1);
  struct badLine {
    const char* szLine;
    const char* szMessage;
  };
  const badLine aBad[] = {{"3a", " which is not numeric.  Please correct it."},
                          {"1.5", " which is not numeric.  Please correct it."},
                          {"", " which is not numeric.  Please correct it."},
                          {"4", " which is not between 0 and 3 but it should be."},
                          {"-1", " which is not between 0 and 3 but it should be."},
                          {"%s%d", " which is not numeric.  Please correct it."}};
  const int nShownBefore = pCP()->apAssemblyViewTagTypeAndLine_.length();
  for (const badLine& k : aBad) {
    messageCatcher messages;
    std::vector<tagTypeRow> aTyped = aRows;
    aTyped[1].soLine = k.szLine;  // an unset row blocks OK too
    EXPECT_FALSE(bTagTypesOK(nullptr, aTyped));
    EXPECT_TRUE(messages.bSaw("tag type: " + std::string(aTyped[1].soTagType.data()) + " has a line number: " +
                              k.szLine + k.szMessage))
        << k.szLine;
    EXPECT_EQ(pCP()->apAssemblyViewTagTypeAndLine_.length(), nShownBefore);
  }
  // two types on one line, blanks around a number; the list is sorted by name
  for (tagTypeRow& row : aRows) row.bShown = false;
  aRows[2].bShown = true;
  aRows[2].soLine = " 3 ";
  aRows[0].bShown = true;
  aRows[0].soLine = "3";
  ASSERT_TRUE(bTagTypesOK(nullptr, aRows));
  ASSERT_EQ(pCP()->apAssemblyViewTagTypeAndLine_.length(), 2);
  EXPECT_EQ(pCP()->apAssemblyViewTagTypeAndLine_[0]->soTagType_, aRows[0].soTagType);
  EXPECT_EQ(pCP()->apAssemblyViewTagTypeAndLine_[1]->nLine_, 3);
  // nothing set: nothing shown, and the rows say so
  for (tagTypeRow& row : aRows) row.bShown = false;
  ASSERT_TRUE(bTagTypesOK(nullptr, aRows));
  EXPECT_EQ(pCP()->apAssemblyViewTagTypeAndLine_.length(), 0);
  for (const tagTypeRow& row : aTagTypeRowsFromParameters()) EXPECT_FALSE(row.bShown);
}

TEST(AssemblyViewDialogs, ReadDepthApplyStopsAtTheFirstBadFieldKeepingWhatCameBefore) {
  setUpHeadlessAssemblyViews();
  readDepthFields f = readDepthFieldsFromParameters();
  const int nQuality = pCP()->nAssemblyViewReadDepthQuality_;
  f.bShowReadDepth = false;
  f.soReadDepthQuality = "2x";
  messageCatcher messages;
  EXPECT_FALSE(bReadDepthApply(nullptr, f));
  EXPECT_TRUE(messages.bSaw("AssemblyViewReadDepthQuality must be numeric but instead is: \"2x\""));
  EXPECT_FALSE(pCP()->bAssemblyViewShowReadDepth_);  // stored before the bad field
  EXPECT_EQ(pCP()->nAssemblyViewReadDepthQuality_, nQuality);
  f.soReadDepthQuality = " 25 ";
  f.soMaxReadDepth = "0";  // the depth scale needs a top of at least 1
  EXPECT_FALSE(bReadDepthApply(nullptr, f));
  EXPECT_EQ(pCP()->nAssemblyViewReadDepthQuality_, 25);
  EXPECT_GT(pCP()->nAssemblyViewMaxReadDepth_, 0);
  f.soMaxReadDepth = "200";
  f.bShowReadDepth = true;
  EXPECT_TRUE(bReadDepthApply(nullptr, f));
  EXPECT_EQ(pCP()->nAssemblyViewMaxReadDepth_, 200);
  pCP()->nAssemblyViewMaxReadDepth_ = 300;
  pCP()->nAssemblyViewReadDepthQuality_ = nQuality;
}

// Which inconsistent pairs to show is one of three exact words; anything
// else stops the view before it is built, and the editor keeps no
// half-built view to raise or draw later.
TEST(AssemblyViewDialogs, AnUnknownWordForTheInconsistentPairsIsRefusedAndLeavesNoView) {
  loadedProject project("--reads 200 --contigs 2 --library lib1:3000:300");
  ASSERT_TRUE(project.bOk());
  const RWCString soSaved = pCP()->soAssemblyViewShowWhichInconsistentFwdRevPairs_;
  for (const char* sz : {"Filtered", "filtered ", ""}) {
    SCOPED_TRACE(sz);
    pCP()->soAssemblyViewShowWhichInconsistentFwdRevPairs_ = sz;
    try {
      assemblyView::pOpenNewAssemblyView(project.pAssembly_);
      ADD_FAILURE() << "no error";
    } catch (const InputDataError& e) {
      EXPECT_EQ(std::string(e.szGetMessage()).find(std::string("sorvel.assemblyViewShowWhichInconsistentFrwdRevPairs is ") +
                                           sz + " but must be filtered, none, or all"),
                0u)
          << e.szGetMessage();
    }
    EXPECT_EQ(SorVel::pGlobalSorVel_->pAssemblyView_, nullptr);
  }
  pCP()->soAssemblyViewShowWhichInconsistentFwdRevPairs_ = "none";
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(project.pAssembly_);
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->nWhichInconsistentFwdRevPairs_, 1);
  delete pView;
  pCP()->soAssemblyViewShowWhichInconsistentFwdRevPairs_ = soSaved;
}

TEST(AssemblyViewDialogs, TheDocumentationHeadingIsTheNumberedOne) {
  const char* szContents = "CONTENTS\n   11.71) ASSEMBLY VIEW\n   11.72) OTHER\n";
  EXPECT_EQ(nFindAssemblyViewHeadingInDocumentation(szContents), -1);
  const std::string so = std::string(szContents) + "text\n11.71) ASSEMBLY VIEW\nthe view\n";
  EXPECT_EQ(nFindAssemblyViewHeadingInDocumentation(so.c_str()), static_cast<int>(so.rfind("ASSEMBLY VIEW")));
  EXPECT_EQ(nFindAssemblyViewHeadingInDocumentation("x\n12) ASSEMBLY VIEW"), 6);
  EXPECT_EQ(nFindAssemblyViewHeadingInDocumentation("12) ASSEMBLY VIEW"), -1);  // no line end before it
}

TEST(AssemblyViewDialogs, PairsAgreeWithTheContigOrderWhenTheyPointAtEachOther) {
  setUpHeadlessAssemblyViews();
  Contig left("ContigL", nullptr), right("ContigR", nullptr), other("ContigO", nullptr);
  left.nScaffoldNumber_ = right.nScaffoldNumber_ = 0;
  left.nScaffoldStart_ = 0;
  right.nScaffoldStart_ = 5000;
  other.nScaffoldNumber_ = 1;
  struct pairCase {
    bool bLeftReversed, bRightReversed, bRead1Complemented, bRead2Complemented;
    bool bConsistent;
    char cProblem;
  };
  const pairCase aCases[] = {
      {false, false, false, true, true, ' '},  // -> <-
      {false, false, false, false, false, 'r'},
      {false, false, true, true, false, 'l'},
      {false, false, true, false, false, 'a'},
      {false, true, false, false, true, ' '},  // the right contig shown reversed: its uncomplemented read points left
      {true, true, true, false, true, ' '},
  };
  for (const pairCase& k : aCases) {
    left.bComplementedInScaffold_ = k.bLeftReversed;
    right.bComplementedInScaffold_ = k.bRightReversed;
    LocatedFragment r1("r1", k.bRead1Complemented, &left, 1);
    LocatedFragment r2("r2", k.bRead2Complemented, &right, 1);
    char cProblem = ' ';
    EXPECT_EQ(bForwardReversePairIsConsistentWithContigOrder(&r1, &r2, cProblem), k.bConsistent);
    EXPECT_EQ(cProblem, k.cProblem);
    cProblem = ' ';
    // the order of the reads does not matter
    EXPECT_EQ(bForwardReversePairIsConsistentWithContigOrder(&r2, &r1, cProblem), k.bConsistent);
    EXPECT_EQ(cProblem, k.cProblem);
  }
  LocatedFragment rOther("r3", false, &other, 1), rLeft("r4", false, &left, 1);
  char cProblem = ' ';
  EXPECT_TRUE(bForwardReversePairIsConsistentWithContigOrder(&rLeft, &rOther, cProblem));  // different scaffolds
  other.nScaffoldNumber_ = -1;
  EXPECT_FALSE(bForwardReversePairIsConsistentWithContigOrder(&rLeft, &rOther, cProblem));  // one not shown
  EXPECT_EQ(cProblem, ' ');
  EXPECT_EQ(fwdRevPair2::soGetProblemText('a'), RWCString("<- ->"));
  EXPECT_EQ(fwdRevPair2::soGetProblemText('d'),
            RWCString("do not know if too far apart because one of contigs is low quality"));
  EXPECT_EQ(fwdRevPair2::soGetProblemText('z'), RWCString("?"));
}

// The dialogs that work on the open assembly.
class dialogsOnProject : public ::testing::Test {
 protected:
  static loadedProject* pProject_;
  static void SetUpTestSuite() {
    pProject_ = new loadedProject("--reads 900 --contigs 5 --scaffolds 2 --library lib1:3000:300");
  }
  static void TearDownTestSuite() {
    delete pProject_;
    pProject_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(pProject_ && pProject_->bOk()); }
  int nContigsShown() {
    assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
    if (!pView) return 0;
    int n = 0;
    for (int s = 0; s < pView->aScaffolds_.length(); ++s) n += pView->aScaffolds_[s]->aContigs_.length();
    return n;
  }
};

loadedProject* dialogsOnProject::pProject_ = nullptr;

TEST_F(dialogsOnProject, TheIncludeListRestartsTheViewWithThoseContigsOnly) {
  assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_);
  EXPECT_EQ(nContigsShown(), 5);
  includeContigsFields f = includeContigsFieldsFromParameters();
  EXPECT_EQ(f.soDepth, RWCString("100000000.0"));
  // the generator's chains: Contig1-3 and Contig4-5; a listed contig brings its scaffold
  f.soOnlyTheseContigs = " Contig2,,Contig3, ";  // runs of commas and a last comma give no name
  ASSERT_TRUE(bIncludeContigsApply(f));
  EXPECT_EQ(nContigsShown(), 3);
  EXPECT_EQ(pCP()->soAssemblyViewJustShowTheseContigs_, RWCString("Contig2,,Contig3,"));
  f.soOnlyTheseContigs = "4";  // by number
  ASSERT_TRUE(bIncludeContigsApply(f));
  EXPECT_EQ(nContigsShown(), 2);
  {
    messageCatcher messages;
    f.soOnlyTheseContigs = "Contig3, Contig5";  // the second name starts with a blank
    EXPECT_FALSE(bIncludeContigsApply(f));
    EXPECT_TRUE(messages.bSaw("In \"Just show these contigs\" is a name \" Contig5\" which cannot be found"));
    EXPECT_EQ(pCP()->soAssemblyViewJustShowTheseContigs_, RWCString("4"));
    f.soReadsOrLess = "12a";
    EXPECT_FALSE(bIncludeContigsApply(f));
    EXPECT_TRUE(messages.bSaw("PelorunExcludeContigIfOnlyThisManyReadsOrLess must be numeric but instead is: \"12a\""));
  }
  // thresholds that exclude everything: the view closes, says so and opens the dialog
  static int nDialogs = 0;
  getAssemblyViewHooks().pfnOpenIncludeContigsDialog = [] { ++nDialogs; };
  {
    messageCatcher messages;
    f.soReadsOrLess = " 100000 ";
    f.soOnlyTheseContigs = "";
    bIncludeContigsApply(f);
    EXPECT_EQ(SorVel::pGlobalSorVel_->pAssemblyView_, nullptr);
    EXPECT_EQ(nDialogs, 1);
    EXPECT_TRUE(messages.bSaw("All contigs were excluded by user-settable criteria so there are no scaffolds.  Use the "
                              "\"Which Contigs to Show in Assembly View\" window to change the parameters"));
  }
  getAssemblyViewHooks().pfnOpenIncludeContigsDialog = nullptr;
  f.soReadsOrLess = "10";
  ASSERT_TRUE(bIncludeContigsApply(f));
  EXPECT_EQ(nContigsShown(), 5);
  delete SorVel::pGlobalSorVel_->pAssemblyView_;
}

TEST_F(dialogsOnProject, TheRegionContigIsFoundByVariousNamesAndTheRangeOrdered) {
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_);
  sequenceMatchFields f = sequenceMatchFieldsFromParameters();
  f.bOnlyRegion = true;
  f.soLeft = "5000";
  f.soRight = "100";
  const char* aszTyped[] = {"Contig3", "contig3", "CONTIG3", "3"};
  for (const char* sz : aszTyped) {
    f.soContig = sz;
    ASSERT_TRUE(bSequenceMatchesApply(pView, f, nullptr)) << sz;
    EXPECT_EQ(pCP()->soAssemblyViewOnlyShowSequenceMatchesToThisContig_, RWCString("Contig3"));
    EXPECT_EQ(pCP()->nAssemblyViewOnlyShowSequenceMatchesToThisRegionLeft_, 100);
    EXPECT_EQ(pCP()->nAssemblyViewOnlyShowSequenceMatchesToThisRegionRight_, 5000);
  }
  messageCatcher messages;
  f.soContig = "13";
  EXPECT_FALSE(bSequenceMatchesApply(pView, f, nullptr));
  EXPECT_TRUE(messages.bSaw("Contig 13 does not exist"));
  // a bad maximum size: what came before it stays stored
  f.bOnlyRegion = false;
  f.bFilterBySize = true;
  f.soMinSize = "77";
  f.soMaxSize = "big";
  EXPECT_FALSE(bSequenceMatchesApply(pView, f, nullptr));
  EXPECT_TRUE(messages.bSaw("SeqMatchesMaxSize must be numeric but instead is: \"big\""));
  EXPECT_TRUE(pCP()->bAssemblyViewFilterSequenceMatchesBySize_);
  EXPECT_EQ(pCP()->nAssemblyViewSequenceMatchesMinSize_, 77);
  pCP()->bAssemblyViewFilterSequenceMatchesBySize_ = false;
  pCP()->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_ = false;
  delete pView;
}

TEST_F(dialogsOnProject, TemplatesLeftOutByFileByNameOrPattern) {
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_);
  templatesSortedByName& aTemplates = pProject_->pAssembly_->apTemplatesSortedByName_;
  ASSERT_GT(aTemplates.length(), 10);
  const std::string soFirst = aTemplates[0]->soTemplateName_.data();
  const std::string soPrefix = soFirst.substr(0, soFirst.size() - 1);
  // an exact name; the name less its last character names nothing; a
  // pattern with a final star; a pattern whose point stands for any
  // character; a pattern that does not compile (its bracket opens a class
  // that nothing closes), which is reported and passed over
  const std::string soStem = soFirst.substr(0, soFirst.size() - 2);
  const std::string soPattern = soStem + "*";
  const std::string soMiddle = aTemplates[aTemplates.length() / 2]->soTemplateName_.data();
  ASSERT_EQ(soMiddle.find('.'), std::string::npos);
  // the middle template's name with its last character but one a point
  const std::string soPointed =
      soMiddle.substr(0, soMiddle.size() - 2) + "." + soMiddle.substr(soMiddle.size() - 1);
  const std::string soPoint = soPointed + "*";
  const std::string soUncompiled = soFirst.substr(0, 3) + ".*[";
  std::ofstream("templates.fof") << soFirst << "\n" << soPrefix.substr(0, 1) << " " << soPrefix.substr(1) << "\n"
                                 << soPattern << "\n" << soPoint << "\n" << soUncompiled << "\n";
  pView->readFileOfTemplatesToNotShow(FileName("templates.fof"));
  ASSERT_EQ(pView->aTemplatesToNotShow_.length(), 5);
  EXPECT_EQ(pView->aTemplatesToNotShow_[1], RWCString(soPrefix.c_str()));  // the blank inside is removed
  testing::internal::CaptureStderr();
  pView->markFwdRevPairsForThoseNotToShow();
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(soErr.find("could not find template " + soPrefix + " in assembly but it was in the file"),
            std::string::npos)
      << soErr;
  EXPECT_NE(soErr.find("line 5 of templates.fof does not give a pattern ("), std::string::npos) << soErr;
  EXPECT_NE(soErr.find("), so it is passed over: " + soUncompiled + "\n"), std::string::npos) << soErr;
  const std::regex regPoint("^" + soPointed + ".*$");
  int nFlagged = 0;
  for (int n = 0; n < aTemplates.length(); ++n) {
    const std::string so = aTemplates[n]->soTemplateName_.data();
    const bool bExpected =
        so == soFirst || so.compare(0, soStem.size(), soStem) == 0 || std::regex_match(so, regPoint);
    EXPECT_EQ(aTemplates[n]->bDoNotShowFwdRevPair_, bExpected) << so;
    nFlagged += aTemplates[n]->bDoNotShowFwdRevPair_;
  }
  EXPECT_GE(nFlagged, 2);
  EXPECT_TRUE(aTemplates[aTemplates.length() / 2]->bDoNotShowFwdRevPair_) << soMiddle;
  // a file that cannot be read leaves the list as it was
  messageCatcher messages;
  pView->readFileOfTemplatesToNotShow(FileName("no-such-file.fof"));
  EXPECT_TRUE(messages.bSaw("could not open file no-such-file.fof because of error: "));
  // nor does a setting that names no file, which says so
  pView->readFileOfTemplatesToNotShow(FileName(""));
  EXPECT_TRUE(messages.bSaw("No file of templates not to show is named: sorvel.assemblyViewFileOfTemplatesToNotShow "
                            "is empty"));
  EXPECT_FALSE(messages.bSaw("could not open file  because"));
  EXPECT_EQ(pView->aTemplatesToNotShow_.length(), 5);
  remove("templates.fof");
  for (int n = 0; n < aTemplates.length(); ++n) aTemplates[n]->bDoNotShowFwdRevPair_ = false;
  delete pView;
}

TEST_F(dialogsOnProject, RunTrindleRunsTheScriptOnTheSavedAssemblyAndShowsItsMatches) {
  setenv("SORVEL_HOME", "", 1);  // the script then runs the trindle beside it
  pCP()->filAssemblyViewFindSequenceMatchesForSorvelScript_ = SEQUENCE_MATCH_SCRIPT;
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_);
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->aSeqMatches_.length(), 0);
  messageCatcher messages;
  EXPECT_FALSE(bRunSequenceMatchScript(pView, " 3x", "60", "", nullptr));
  EXPECT_TRUE(messages.bSaw("Minmatch must be numeric but instead is: \" 3x\""));
  pProject_->pAssembly_->bChanged_ = true;
  EXPECT_FALSE(bRunSequenceMatchScript(pView, "30", "60", "", nullptr));
  EXPECT_TRUE(messages.bSaw("You have changed the assembly since the last time the ace file was saved."));
  pProject_->pAssembly_->bChanged_ = false;
  // blanks around the numbers pass; the other options go on as words
  ASSERT_TRUE(bRunSequenceMatchScript(pView, " 30 ", "60", "-bandwidth 20", nullptr));
  EXPECT_TRUE(std::ifstream(std::string(pProject_->pAssembly_->filGetAceFileFullPathname().data()) + ".aview").good());
  EXPECT_TRUE(pView->bSeqMatchesRead_);
  pCP()->filAssemblyViewFindSequenceMatchesForSorvelScript_ = "/nonexistent/script";
  EXPECT_FALSE(bRunSequenceMatchScript(pView, "30", "60", "", nullptr));
  EXPECT_TRUE(messages.bSaw("Something wrong running command /nonexistent/script "));
  delete pView;
}

// Reorienting scaffolds: the contigs shown reversed are complemented (an
// undoable edit each), flipping first when asked; afterwards every contig of
// the scaffold is shown forward.
TEST(AssemblyViewContigOrder, RemovingTheCsLeavesEveryContigForward) {
  loadedProject project("--reads 900 --contigs 5 --scaffolds 2 --library lib1:3000:300");
  ASSERT_TRUE(project.bOk());
  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "test aScaffolds");
  project.pAssembly_->getScaffolds(aScaffolds);
  ASSERT_EQ(aScaffolds.length(), 2);
  const int nEdits = SorVel::pGlobalSorVel_->apEditAction_.length();
  int nReversed = 0;
  for (int s = 0; s < 2; ++s)
    for (int c = 0; c < aScaffolds[s]->aContigs_.length(); ++c) nReversed += aScaffolds[s]->aContigIsComplemented_[c];
  ASSERT_GT(nReversed, 0);
  soReorientScaffold(aScaffolds[0], eRemoveCs);
  soReorientScaffold(aScaffolds[1], eFlipThenRemoveCs);
  EXPECT_GE(SorVel::pGlobalSorVel_->apEditAction_.length(), nEdits + 1);
  aScaffolds.clearAndDestroy();
  project.pAssembly_->getScaffolds(aScaffolds);
  for (int s = 0; s < aScaffolds.length(); ++s)
    EXPECT_EQ(std::string(aScaffolds[s]->soGetDescription().data()).find('c'), std::string::npos)
        << aScaffolds[s]->soGetDescription().data();
  aScaffolds.clearAndDestroy();
}

// The checks before a pair of contig ends is added in the Reorder Contigs
// window, on two generated scaffolds: free scaffold ends, the join the
// order already has, an end that read pairs join to a third contig, an end
// joined to a third contig by an inferred join, the same end once more
// after a user-defined pair was made, and the other end of the contig an
// end is already joined to.
TEST(AssemblyViewContigOrder, ANewContigEndPairIsCheckedAgainstTheJoinsThatExist) {
  loadedProject project("--reads 900 --contigs 5 --scaffolds 2 --library lib1:3000:300");
  ASSERT_TRUE(project.bOk());
  Assembly* pAssembly = project.pAssembly_;
  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "test aScaffolds");
  pAssembly->getScaffolds(aScaffolds);
  ASSERT_EQ(aScaffolds.length(), 2);
  clScaffold* pLong = aScaffolds[0]->aContigs_.length() >= 3 ? aScaffolds[0] : aScaffolds[1];
  clScaffold* pOther = pLong == aScaffolds[0] ? aScaffolds[1] : aScaffolds[0];
  ASSERT_GE(pLong->aContigs_.length(), 3);
  // the end of the contig at position i that faces position i + 1, and the
  // end of the contig at i + 1 that faces i
  auto nRightFacing = [](clScaffold* p, int i) { return p->aContigIsComplemented_[i] ? nLeftGap : nRightGap; };
  auto nLeftFacing = [](clScaffold* p, int i) { return p->aContigIsComplemented_[i] ? nRightGap : nLeftGap; };
  auto nOtherEnd = [](int nEnd) { return nEnd == nLeftGap ? nRightGap : nLeftGap; };
  Contig* A = pLong->aContigs_[0];
  Contig* B = pLong->aContigs_[1];
  Contig* C = pLong->aContigs_[2];
  const int nA = nRightFacing(pLong, 0), nB = nLeftFacing(pLong, 1);
  // the outer ends of the two scaffolds
  Contig* pOuter1 = A;
  const int nOuter1 = nOtherEnd(nA);
  const int nLastOther = pOther->aContigs_.length() - 1;
  Contig* pOuter2 = pOther->aContigs_[nLastOther];
  const int nOuter2 = nRightFacing(pOther, nLastOther);
  ASSERT_EQ(A->pContig_[nA], B);
  ASSERT_NE(A->pContigEndPair_[nA], nullptr);
  const int nLinks = A->pContigEndPair_[nA]->nNumberOfLinks_;
  ASSERT_GT(nLinks, 0);

  struct problemCase {
    const char* szWhat;
    Contig* p1;
    int n1;
    Contig* p2;
    int n2;
    std::string soStart;  // empty: no problem
  };
  const problemCase aCases[] = {
      {"two free scaffold ends", pOuter1, nOuter1, pOuter2, nOuter2, ""},
      {"the join the order already has", A, nA, B, nB, ""},
      {"the same join named the other way round", B, nB, A, nA, ""},
      {"an end read pairs join to a third contig", A, nA, C, nLeftFacing(pLong, 2),
       "Problem:  there are " + std::to_string(nLinks) + " forward/reverse pairs supporting the following connection: "},
      {"the other end of the neighbour", A, nA, B, nOtherEnd(nB), "Problem: "},
  };
  for (const problemCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    const std::string so = soGetProblemsWithNewContigEndPair(pAssembly, c.p1, c.n1, c.p2, c.n2).data();
    if (c.soStart.empty())
      EXPECT_EQ(so, "");
    else
      EXPECT_EQ(so.compare(0, c.soStart.size(), c.soStart), 0) << so;
  }
  // an end joined to a third contig without a pair of ends that makes the
  // join (inferred from links between other contigs): the text names the
  // join, without "Problem:  " before it
  {
    contigEndPair* pKept = A->pContigEndPair_[nA];
    A->pContigEndPair_[nA] = nullptr;
    auto soEnd = [](int nEnd) { return std::string(nEnd == nLeftGap ? "left end" : "right end"); };
    const std::string soInferred =
        "there is already a connection between " + soEnd(nA) + " of " + A->soGetName().data() + " and " +
        soEnd(nB) + " of " + B->soGetName().data() +
        " This link was probably inferred from fwd/rev pair links between other contigs and not directly via "
        "fwd/rev pairs between these 2 contig ends. Problem:  there are ";
    const std::string so = soGetProblemsWithNewContigEndPair(pAssembly, A, nA, C, nLeftFacing(pLong, 2)).data();
    A->pContigEndPair_[nA] = pKept;
    EXPECT_EQ(so.compare(0, soInferred.size(), soInferred), 0) << so;
  }
  // the asked-for join of the free ends, made: asking for either end again
  // names the user-defined pair
  addContigEndPairTags(pOuter1, nOuter1, pOuter2, nOuter2);
  RWTPtrOrderedVector<contigEndPair> aPairs(0, "test aPairs");
  pAssembly->getUserDefinedContigEndPairs(aPairs);
  ASSERT_EQ(aPairs.length(), 1);
  aPairs.clearAndDestroy();
  const std::string so = soGetProblemsWithNewContigEndPair(pAssembly, pOuter2, nOuter2, C, nOtherEnd(nLeftFacing(pLong, 2))).data();
  EXPECT_EQ(so.rfind("Problem:  there is already a user-defined contigEndPair making the connection: ", 0), 0u) << so;
  aScaffolds.clearAndDestroy();
}

}  // namespace
