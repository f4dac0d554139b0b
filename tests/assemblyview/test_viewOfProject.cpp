// The assembly view built on a generated project with mate pairs of two
// libraries over two scaffolds, planted inconsistent pairs, tags and a
// planted 2 kb repeat between contig 1 and contig 6 (matched by the trindle
// stand-in through the sequence-match script): what is drawn, what the
// message line says at known pixels, finding a contig, the pair glyphs and
// the clicked pairs across a zoom, and freezing the contig order into tags
// that a saved and reloaded assembly keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "assemblyViewTestSupport.h"
#include "clScaffold.h"
#include "contig.h"
#include "contigEndPair.h"
#include "fwdRevPair.h"
#include "gotoList.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "rwtvalvector.h"
#include "seqMatch.h"
#include "subcloneTTemplate.h"
#include "tag.h"

namespace {

int nCount(const std::vector<std::string>& a, const std::string& soPart) {
  return static_cast<int>(std::count_if(a.begin(), a.end(), [&](const std::string& so) {
    return so.find(soPart) != std::string::npos;
  }));
}

// The project with its sequence matches, shared by the tests of this file.
class viewOfProject : public ::testing::Test {
 protected:
  static loadedProject* pProject_;
  static void SetUpTestSuite() {
    pProject_ = new loadedProject(szMateProjectArguments());
    if (!pProject_->bOk()) return;
    int nStatus = 0;
    soRunCommand(std::string("SORVEL_HOME= '") + SEQUENCE_MATCH_SCRIPT + "' \"$PWD/" + szSampleAce() +
                     "\" -minmatch 30 -minscore 60 >/dev/null 2>&1",
                 nStatus);
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    pCP->soAssemblyViewShowWhichInconsistentFwdRevPairs_ = "filtered";
    pCP->bAssemblyViewShowTags_ = true;
    pCP->apAssemblyViewTagTypeAndLine_.clearAndDestroy();
    pCP->apAssemblyViewTagTypeAndLine_.append(new assemblyViewTagTypeAndLine("comment", 0));
    pCP->apAssemblyViewTagTypeAndLine_.append(new assemblyViewTagTypeAndLine("polymorphism", 1));
    pCP->apAssemblyViewTagTypeAndLine_.resort();
  }
  static void TearDownTestSuite() {
    delete pProject_;
    pProject_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(pProject_ && pProject_->bOk());
    pView_ = assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_);
    ASSERT_NE(pView_, nullptr);
  }
  void TearDown() override { delete SorVel::pGlobalSorVel_->pAssemblyView_; }

  headlessViewDisplay* pDisplay() { return pHeadless(pView_); }
  Contig* pContig(const char* szName) { return pProject_->pAssembly_->pGetContigByName(szName); }

  assemblyView* pView_ = nullptr;
};

loadedProject* viewOfProject::pProject_ = nullptr;

TEST_F(viewOfProject, OpensWithRowsBarsLabelsScalesPairsDepthArcsAndTags) {
  assemblyView& view = *pView_;
  ASSERT_EQ(view.aScaffolds_.length(), 2);
  EXPECT_EQ(view.nNumberOfScaffoldRows_, 2);
  // the generator's layout: Contig1 Contig2c Contig3 and Contig4 Contig5c
  // Contig6, each chain possibly shown flipped
  std::set<std::string> aDescriptions;
  for (int s = 0; s < 2; ++s) aDescriptions.insert(view.aScaffolds_[s]->soGetDescription().data());
  for (const char* szChain : {"1-2c-3", "4-5c-6"}) {
    const std::string so = szChain;
    const std::string soFlipped = so == "1-2c-3" ? "3c-2-1c" : "6c-5-4c";
    EXPECT_TRUE(aDescriptions.count(so) || aDescriptions.count(soFlipped)) << so;
  }
  for (int c = 1; c <= 6; ++c)
    EXPECT_NE(pContig(("Contig" + std::to_string(c)).c_str())->nScaffoldNumber_, -1);

  const std::vector<std::string>& a = pDisplay()->aCalls_;
  EXPECT_EQ(nCount(a, "fill grey45/black fg"), 6);               // one bar per contig
  EXPECT_EQ(nCount(a, "image floral white/Deep Pink"), 6);       // one label per contig
  EXPECT_GE(nCount(a, "string black/black"), 6);                 // scale numbers and depth labels
  EXPECT_GT(nCount(a, "lines medium sea green/black"), 0);       // read depth
  EXPECT_GT(view.aArrayOfFwdRevPairTriangles_.length(), 10);     // gap-spanning pairs, filtered inconsistent
  EXPECT_EQ(view.aArrayOfFwdRevPairSquares_.length(), 0);        // pairs in one contig are off by default
  EXPECT_GT(nCount(a, "lines cyan4/black"), 10);
  // the planted repeat: one match, its two arcs between the rows and its two baselines
  ASSERT_EQ(view.aSeqMatches_.length(), 1);
  const seqMatch* pMatch = view.aSeqMatches_[0];
  EXPECT_EQ(pMatch->pContig_[0]->soGetName(), RWCString("Contig1"));
  EXPECT_EQ(pMatch->pContig_[1]->soGetName(), RWCString("Contig6"));
  EXPECT_FALSE(pMatch->bComplemented_);
  EXPECT_EQ(nCount(a, "lines darkorange/black"), 2);
  EXPECT_EQ(nCount(a, "fill darkorange/black fg"), 2);
  EXPECT_EQ(pMatch->nArcPoints_[0], 20);  // different rows: S-shaped cubics
  // tags: the comment in the middle of every contig, on line 0
  EXPECT_GT(nCount(a, "fill black/"), 6);
}

// The map of contigs in scaffolds lists one scaffold a line, each with the
// contigs of one of the view's scaffolds.
TEST_F(viewOfProject, TheScaffoldReportListsOneScaffoldALine) {
  static std::string soTitle, soText;
  modelWindowHooks& hooks = getModelWindowHooks();
  const auto pfnBefore = hooks.pfnShowReportWindow;
  hooks.pfnShowReportWindow = [](const RWCString& so1, int, const RWCString& so2) {
    soTitle = so1.data();
    soText = so2.data();
  };
  pProject_->pAssembly_->showScaffoldsOfContigs();
  hooks.pfnShowReportWindow = pfnBefore;
  EXPECT_EQ(soTitle, "Scaffolds of Contigs");
  std::vector<std::string> aLines;
  std::istringstream in(soText);
  for (std::string so; std::getline(in, so);) aLines.push_back(so);
  ASSERT_EQ(aLines.size(), 2u) << soText;
  // the generator's chains, each possibly flipped, one a line
  std::set<std::string> aChains;
  for (int s = 0; s < 2; ++s) {
    const std::string soStart = "scaffold " + std::to_string(s + 1) + ": ";
    ASSERT_EQ(aLines[size_t(s)].rfind(soStart, 0), 0u) << aLines[size_t(s)];
    std::string so = aLines[size_t(s)].substr(soStart.size());
    if (so == "3c-2-1c") so = "1-2c-3";
    if (so == "6c-5-4c") so = "4-5c-6";
    aChains.insert(so);
  }
  EXPECT_EQ(aChains, (std::set<std::string>{"1-2c-3", "4-5c-6"})) << soText;
}

TEST_F(viewOfProject, TheMessageLineDescribesThePlaceTheReadDepthThePairsAndTheMatchUnderThePointer) {
  assemblyView& view = *pView_;
  Contig* p = pContig("Contig2");
  const int s = view.nGetScaffoldForContig(p);
  const int nScaffoldPos = p->nScaffoldStart_ + 5000;
  const int x = view.nGetPixelXFromScaffoldPos(s, nScaffoldPos);
  const int y = view.nGetTopOfScaffold(s) + view.nPixelsAboveContigBar_ + 10;
  view.pointerMoved(x, y);
  // the position the pixel stands for, as the hit test works it out
  const int l = view.nGetPixelXFromScaffoldPos(s, p->nScaffoldStart_);
  const int r = view.nGetPixelXFromScaffoldPos(s, p->nScaffoldEnd_);
  const int nPos = p->nGetUnpaddedConsPosFromScaffoldPos(
      static_cast<int>(static_cast<double>(p->nScaffoldEnd_ - p->nScaffoldStart_) * (x - l) / (r - l) + p->nScaffoldStart_));
  p->calculateReadDepthIfNecessary();
  const std::string soExpected = std::string("Contig2") + (p->bComplementedInScaffold_ ? "c" : "") + ": " +
                                 std::to_string(nPos) + " click MB3 read depth: " +
                                 std::to_string((*p->pReadDepthArray_)[nPos]) + " ";
  EXPECT_EQ(view.soLastMessage_.data(), soExpected);
  EXPECT_EQ(pDisplay()->soMessageLine_, soExpected);

  // above the bars of the first row: no place
  view.pointerMoved(x, 5);
  EXPECT_EQ(std::string(view.soLastMessage_.data()).find("click MB3"), std::string::npos);

  // the apex of a gap-spanning arc: one subclone, its reads pointing at each other
  fwdRevPairTriangle* pArc = nullptr;
  for (int n = 0; n < view.aArrayOfFwdRevPairTriangles_.length() && !pArc; ++n)
    if (view.aArrayOfFwdRevPairTriangles_[n]->cFwdRevPairType_ == 'g') pArc = view.aArrayOfFwdRevPairTriangles_[n];
  ASSERT_NE(pArc, nullptr);
  view.pointerMoved(pArc->xpoints_[1].x, pArc->xpoints_[1].y);
  const std::string soMessage = view.soLastMessage_.data();
  EXPECT_NE(soMessage.find(" subclones: "), std::string::npos) << soMessage;
  EXPECT_NE(soMessage.find(std::string(pArc->pLocFrag1_->soGetTemplateName().data()) + " -><-"), std::string::npos)
      << soMessage;
  EXPECT_GT(view.aCurrentlyHighlightedFwdRevPairs_.length(), 0);

  // the first point of the match's arc 0: side 0's start on its bar's top edge
  seqMatch* pMatch = view.aSeqMatches_[0];
  const int xArc = view.nGetPixelXFromScaffoldPos(pMatch->nScaffold_[0], pMatch->nScaffoldStartPos_[0]);
  const int yArc = view.nGetTopOfScaffold(pMatch->nScaffold_[0]) + view.nPixelsAboveContigBar_;
  view.pointerMoved(xArc, yArc);
  ASSERT_EQ(view.aCurrentlyHighlightedSeqMatches_.length(), 1);
  const std::string soMatch = view.soLastMessage_.data();
  const std::string soExpectedMatch =
      " 1 seq match(es): Contig1 " + std::to_string(pMatch->nUnpaddedStartConsPos_[0]) + "-" +
      std::to_string(pMatch->nUnpaddedEndConsPos_[0]) + " to Contig6 " + std::to_string(pMatch->nUnpaddedStartConsPos_[1]) +
      "-" + std::to_string(pMatch->nUnpaddedEndConsPos_[1]) + " (not comp) size: " +
      std::to_string(pMatch->nUnpaddedEndConsPos_[1] - pMatch->nUnpaddedStartConsPos_[1]) + " sim: 100.0";
  EXPECT_NE(soMatch.find(soExpectedMatch), std::string::npos) << soMatch;
}

TEST_F(viewOfProject, PointingAtATagNamesItAndShowTagGoesToIt) {
  assemblyView& view = *pView_;
  Contig* p = pContig("Contig4");
  tag* pComment = nullptr;
  for (int t = 0; t < p->aConsensusTags_.length(); ++t)
    if (p->aConsensusTags_[t]->soType_ == "comment") pComment = p->aConsensusTags_[t];
  ASSERT_NE(pComment, nullptr);
  const int s = view.nGetScaffoldForContig(p);
  const int nCell = view.nGetTagCellIndexFromContigBase(s, p, p->nUnpaddedIndex(pComment->nPaddedConsPosStart_));
  const int y = view.nGetTopOfTagLines(view.aScaffolds_[s]->nScaffoldRow_) + 2;  // line 0
  view.pointerMoved(2 * nCell, y);
  const std::string soExpected = "tag: comment on cons from " +
                                 std::to_string(p->nUnpaddedIndex(pComment->nPaddedConsPosStart_)) + " to " +
                                 std::to_string(p->nUnpaddedIndex(pComment->nPaddedConsPosEnd_));
  EXPECT_NE(std::string(view.soLastMessage_.data()).find(soExpected), std::string::npos) << view.soLastMessage_.data();
  ASSERT_GE(view.aCurrentlyHighlightedTags_.length(), 1);
  EXPECT_EQ(nCount(pDisplay()->aCalls_, "fill yellow/black fg " + std::to_string(2 * nCell) + " "), 1);
  // hiding the tags takes them away and relabels the item
  view.userPushedHideOrShowTags();
  EXPECT_EQ(pDisplay()->soHideOrShowTagsLabel_, "Show Selected Tags");
  view.userPushedHideOrShowTags();
  EXPECT_EQ(pDisplay()->soHideOrShowTagsLabel_, "Hide All Tags");
  // away from tags
  messageCatcher messages;
  view.nButtonPressX_ = 1;
  view.nButtonPressY_ = 1;
  view.userPushedGotoTagInAlignedReadsWindow();
  EXPECT_TRUE(messages.bSaw("You are not pointing to a tag."));
}

// Zoomed out step by step, zoomed in and scrolled so that contigs lie
// partly off the window's left edge: each contig name drawn lies wholly on
// its contig's bar and within the window, whole or shortened to its end.
TEST_F(viewOfProject, ContigNamesStayWholeOnTheirBarsWithinTheWindowAtEveryZoom) {
  assemblyView& view = *pView_;
  const std::string soBars = "fill " + soColorName(view.pGuiColorTextContigs_) + " fg ";
  const std::string soNames = "image " + soColorName(view.pGuiColorTextContigNames_) + " ";
  std::set<std::string> aWholeNames;
  for (int c = 1; c <= 6; ++c)
    for (const char* szEnd : {"", "c"}) aWholeNames.insert(std::to_string(c) + szEnd);
  const auto checkNames = [&](const std::string& soWhen) {
    SCOPED_TRACE(soWhen);
    struct box {
      int nLeft, nTop, nRight, nBottom;
    };
    std::vector<box> aBars;
    int nNames = 0;
    for (const std::string& so : pDisplay()->aCalls_) {
      if (so.compare(0, soBars.size(), soBars) != 0) continue;
      std::istringstream in(so.substr(soBars.size()));
      int x = 0, y = 0, w = 0, h = 0;
      in >> x >> y >> w >> h;
      aBars.push_back({x, y, x + w - 1, y + h - 1});
    }
    for (const std::string& so : pDisplay()->aCalls_) {
      if (so.compare(0, soNames.size(), soNames) != 0) continue;
      std::istringstream in(so.substr(soNames.size()));
      int x = 0, y = 0;
      std::string soName;
      in >> x >> y >> soName;
      ++nNames;
      const int nRight = x + view.nGetCharWidth() * static_cast<int>(soName.size()) - 1;
      EXPECT_TRUE(aWholeNames.count(soName) || (soName.compare(0, 2, "..") == 0 && soName.size() >= 4)) << soName;
      EXPECT_GE(x, 0) << soName;
      EXPECT_LT(nRight, view.nGetAssemblyViewWindowWidth()) << soName;
      EXPECT_TRUE(std::any_of(aBars.begin(), aBars.end(), [&](const box& b) {
        return b.nLeft <= x && nRight <= b.nRight && b.nTop <= y && y <= b.nBottom;
      })) << soName << " at " << x << "," << y << " is not on a bar";
    }
    return nNames;
  };
  pDisplay()->aCalls_.clear();
  view.drawEverything(true, true);
  EXPECT_EQ(checkNames("as opened"), 6);
  for (int n = 1; n <= 6; ++n) {
    pDisplay()->aCalls_.clear();
    view.userZoomed(2);
    checkNames("zoomed out " + std::to_string(n) + " times");
  }
  view.userZoomed(3);
  for (int n = 0; n < 4; ++n) view.userZoomed(1);
  for (int nScroll : {0, 500, 2500, 6000}) {
    pDisplay()->aCalls_.clear();
    view.horizontalScrollBarMoved(nScroll);
    checkNames("zoomed in, scrolled to " + std::to_string(nScroll));
  }
}

// Clone ends are marked from the tags of reads as well as from consensus
// tags: each mark stands at the tag's start on its contig's bar and points
// the way the rest of the clone lies as the contig is shown.
TEST_F(viewOfProject, CloneEndsAreMarkedFromReadTagsAndConsensusTags) {
  assemblyView& view = *pView_;
  struct cloneEndCase {
    const char* szContig;
    bool bOnRead;
    const char* szDirection;
  } aCases[] = {{"Contig1", true, "->"}, {"Contig5", true, "<-"}, {"Contig5", false, "->"}, {"Contig2", false, "<-"}};
  // (Contig2 is shown reversed when Contig1 is not, and the other way round)
  ASSERT_NE(pContig("Contig1")->bComplementedInScaffold_, pContig("Contig2")->bComplementedInScaffold_);
  std::vector<tag*> aTags;
  std::vector<std::string> aExpected;
  for (const cloneEndCase& c : aCases) {
    Contig* p = pContig(c.szContig);
    LocatedFragment* pRead = p->apLocatedFragment_[p->apLocatedFragment_.length() / 2];
    const int nPos = c.bOnRead ? std::max(pRead->nGetAlignStart(), 1) + 10 : p->length() / 3;
    tag* pTag = new tag(c.bOnRead ? pRead : nullptr, c.bOnRead ? nullptr : p, "cloneEnd", nPos, nPos, false, "",
                        "sorvel", "100101:000000", false);
    pTag->soMiscData_ = c.szDirection;
    if (c.bOnRead)
      pRead->addTag(pTag);
    else
      p->addConsensusTag(pTag);
    aTags.push_back(pTag);
    const int s = view.nGetScaffoldForContig(p);
    ASSERT_NE(s, -1) << c.szContig;
    const int x = view.nGetPixelXFromScaffoldPos(s, p->nGetScaffoldPosFromUnpaddedConsPos(p->nUnpaddedIndex(nPos)));
    const int nTop = view.nGetTopOfScaffold(s) + view.nPixelsAboveContigBar_;
    const int nBottom = nTop + 2 * view.nGetCharHeight() + 14;
    // "->" points right on a contig shown as it is, left on one shown reversed
    const bool bRight = (std::string(c.szDirection) == "->") != p->bComplementedInScaffold_;
    aExpected.push_back("polygon " + soColorName(view.pGuiColorTextCloneEnd_) + " " + std::to_string(x) + "," +
                        std::to_string(nTop) + " " + std::to_string(bRight ? x + 5 : x - 5) + "," +
                        std::to_string((nTop + nBottom) / 2) + " " + std::to_string(x) + "," + std::to_string(nBottom));
  }
  pDisplay()->aCalls_.clear();
  view.drawEverything(false, true);
  const std::vector<std::string> aMarks =
      pDisplay()->aCallsStartingWith("polygon " + soColorName(view.pGuiColorTextCloneEnd_));
  for (size_t n = 0; n < aTags.size(); ++n) {
    tag* pTag = aTags[n];
    if (pTag->pLocFrag_) {
      pTag->pLocFrag_->removeTag(pTag);
    } else {
      pTag->pContig_->removeConsensusTag(pTag);
    }
    delete pTag;
  }
  EXPECT_EQ(aMarks.size(), aExpected.size());
  for (const std::string& so : aExpected) EXPECT_EQ(nCount(aMarks, so), 1) << so;
}

TEST_F(viewOfProject, FindContigFlashesTheLabelOrSaysWhyNot) {
  assemblyView& view = *pView_;
  messageCatcher messages;
  pDisplay()->aCalls_.clear();
  pDisplay()->soContigNameField_ = "  contig5 ";
  view.findContig();
  EXPECT_EQ(pDisplay()->nSleeps_, 4);
  const std::string soLabel = view.soGetContigLabel(pContig("Contig5")).data();
  EXPECT_EQ(nCount(pDisplay()->aCalls_, "image reversed floral white/Deep Pink"), 2);
  EXPECT_EQ(nCount(pDisplay()->aCalls_, soLabel), 4);
  pDisplay()->soContigNameField_ = "3";  // the number alone
  view.findContig();
  EXPECT_EQ(pDisplay()->nSleeps_, 8);
  pDisplay()->soContigNameField_ = "Contig99";
  view.findContig();
  EXPECT_TRUE(messages.bSaw("Could not find contig Contig99"));
}

TEST_F(viewOfProject, PairGlyphsFollowTheSettingsAndAClickedPairFollowsAZoom) {
  assemblyView& view = *pView_;
  const int nFiltered = view.aArrayOfFwdRevPairTriangles_.length() + view.aArrayOfFwdRevPairLines_.length();
  view.nWhichInconsistentFwdRevPairs_ = 1;
  view.drawEverything(true, true);
  int nInconsistent = 0;
  for (int n = 0; n < view.aArrayOfFwdRevPairTriangles_.length(); ++n)
    if (view.aArrayOfFwdRevPairTriangles_[n]->cFwdRevPairType_ == 'i') ++nInconsistent;
  EXPECT_EQ(nInconsistent, 0);
  const int nNone = view.aArrayOfFwdRevPairTriangles_.length() + view.aArrayOfFwdRevPairLines_.length();
  view.nWhichInconsistentFwdRevPairs_ = 3;
  view.drawEverything(true, true);
  const int nAll = view.aArrayOfFwdRevPairTriangles_.length() + view.aArrayOfFwdRevPairLines_.length();
  EXPECT_LE(nNone, nFiltered);
  EXPECT_LE(nFiltered, nAll);
  EXPECT_GE(nAll - nNone, 6);  // the planted inconsistent pairs at least
  // inconsistent triangles hang below the bars, consistent ones rise above
  for (int n = 0; n < view.aArrayOfFwdRevPairTriangles_.length(); ++n) {
    const fwdRevPairTriangle* p = view.aArrayOfFwdRevPairTriangles_[n];
    if (p->cFwdRevPairType_ == 'i') {
      EXPECT_GE(p->xpoints_[1].y, p->xpoints_[0].y);
    }
    if (p->cFwdRevPairType_ == 'g') {
      EXPECT_LE(p->xpoints_[1].y, p->xpoints_[0].y);
    }
  }
  // squares for consistent pairs inside one contig, higher for longer inserts
  view.bShowConsistentFwdRevPairs_ = true;
  view.drawEverything(true, true);
  ASSERT_GT(view.aArrayOfFwdRevPairSquares_.length(), 100);
  for (int n = 0; n < view.aArrayOfFwdRevPairSquares_.length(); ++n) {
    const fwdRevPairSquare* p = view.aArrayOfFwdRevPairSquares_[n];
    EXPECT_EQ(p->cFwdRevPairType_, 'c');
    EXPECT_EQ(view.nGetTopOfScaffold(view.nGetScaffoldForContig(p->pLocFrag1_->pContig_)) + view.nPixelsAboveContigBar_ -
                  p->nYPixel_,
              view.nGetHeightFromSize(std::abs(view.nGetOuterScaffoldPos(p->pLocFrag1_) -
                                               view.nGetOuterScaffoldPos(p->pLocFrag2_)) + 1));
  }
  // a left click on a gap-spanning arc chooses it; zooming remakes it at its new place
  fwdRevPairTriangle* pArc = nullptr;
  for (int n = 0; n < view.aArrayOfFwdRevPairTriangles_.length() && !pArc; ++n)
    if (view.aArrayOfFwdRevPairTriangles_[n]->cFwdRevPairType_ == 'g') pArc = view.aArrayOfFwdRevPairTriangles_[n];
  ASSERT_NE(pArc, nullptr);
  LocatedFragment* pRead = pArc->pLocFrag1_;
  view.pointerMoved(pArc->xpoints_[1].x, pArc->xpoints_[1].y);
  view.userPushedMouseButton(1, pArc->xpoints_[1].x, pArc->xpoints_[1].y);
  ASSERT_GE(view.aClickedFwdRevPairs_.length(), 1);
  bool bFound = false;
  for (int n = 0; n < view.aClickedFwdRevPairs_.length(); ++n) bFound |= view.aClickedFwdRevPairs_[n]->pLocFrag1_ == pRead;
  EXPECT_TRUE(bFound);
  const int nClicked = view.aClickedFwdRevPairs_.length();
  view.userZoomed(1);
  EXPECT_EQ(view.aClickedFwdRevPairs_.length(), nClicked);
  // its navigator lines: one per read of the template, all with one description
  gotoList list;
  view.makeGotoItemsForSubclone(view.aClickedFwdRevPairs_[0], &list);
  const subcloneTTemplate* pTemplate = view.aClickedFwdRevPairs_[0]->pLocFrag1_->pSubcloneTemplate_;
  ASSERT_EQ(list.nGetNumGotoItems(), pTemplate->aReads_.length());
  const std::string soLine = list.apGotoItem_[0]->soDescription_.data();
  EXPECT_NE(soLine.find(" consistent. lib: lib"), std::string::npos) << soLine;
  list.apGotoItem_.clearAndDestroy();
  // a click away from everything empties the choice
  view.userPushedMouseButton(1, 2, 2);
  EXPECT_EQ(view.aClickedFwdRevPairs_.length(), 0);
}

// "Find read in Assembly View" of the aligned reads window: the read's pair
// becomes the one clicked pair (found from either read of the template); a
// read whose template has no pair drawn says so and changes nothing.
TEST_F(viewOfProject, FindingAReadChoosesItsPairOrSaysWhyNot) {
  assemblyView& view = *pView_;
  ASSERT_GT(view.aArrayOfFwdRevPairTriangles_.length(), 0);
  const fwdRevPair2* pGlyph = view.aArrayOfFwdRevPairTriangles_[view.aArrayOfFwdRevPairTriangles_.length() / 2];
  LocatedFragment* pRead = pGlyph->pLocFrag2_;
  view.programHighlightsRead(pRead);
  ASSERT_EQ(view.aClickedFwdRevPairs_.length(), 1);
  EXPECT_EQ(view.aClickedFwdRevPairs_[0]->pLocFrag1_->pSubcloneTemplate_, pRead->pSubcloneTemplate_);

  // a read of a template without any glyph (pairs within one contig are
  // not drawn by default)
  auto bHasGlyph = [&](const subcloneTTemplate* pTemplate) {
    for (int n = 0; n < view.aArrayOfFwdRevPairTriangles_.length(); ++n)
      if (view.aArrayOfFwdRevPairTriangles_[n]->pLocFrag1_->pSubcloneTemplate_ == pTemplate) return true;
    for (int n = 0; n < view.aArrayOfFwdRevPairLines_.length(); ++n)
      if (view.aArrayOfFwdRevPairLines_[n]->pLocFrag1_->pSubcloneTemplate_ == pTemplate) return true;
    for (int n = 0; n < view.aArrayOfFwdRevPairSquares_.length(); ++n)
      if (view.aArrayOfFwdRevPairSquares_[n]->pLocFrag1_->pSubcloneTemplate_ == pTemplate) return true;
    return false;
  };
  Contig* p = pContig("Contig2");
  LocatedFragment* pLonely = nullptr;
  for (int n = 0; n < p->nGetNumberOfFragsInContig() && !pLonely; ++n)
    if (!bHasGlyph(p->pLocatedFragmentGet(n)->pSubcloneTemplate_)) pLonely = p->pLocatedFragmentGet(n);
  ASSERT_NE(pLonely, nullptr);
  messageCatcher messages;
  view.programHighlightsRead(pLonely);
  EXPECT_TRUE(messages.bSaw("could not find read " + std::string(pLonely->soGetName().data()) + " subclone " +
                            pLonely->pSubcloneTemplate_->soTemplateName_.data() +
                            " in Assembly View probably because this subclone has no aligned fwd/rev pair"))
      << (messages.aMessages().empty() ? "" : messages.aMessages()[0]);
  ASSERT_EQ(view.aClickedFwdRevPairs_.length(), 1);
  EXPECT_EQ(view.aClickedFwdRevPairs_[0]->pLocFrag1_->pSubcloneTemplate_, pRead->pSubcloneTemplate_);
}

TEST_F(viewOfProject, SequenceMatchArcsEnterTheGridOncePerCell) {
  assemblyView& view = *pView_;
  ASSERT_NE(view.p2DArrayOfArrayOfSeqMatches_, nullptr);
  EXPECT_EQ(view.p2DArrayOfArrayOfSeqMatches_->nNumberOfX_, 250);
  EXPECT_EQ(view.p2DArrayOfArrayOfSeqMatches_->nNumberOfY_, 201);
  int nCells = 0;
  for (int y = 0; y < 201; ++y)
    for (int x = 0; x < 250; ++x)
      if (RWTPtrOrderedVector<seqMatch>* p = *view.p2DArrayOfArrayOfSeqMatches_->pGetElement(x, y)) {
        EXPECT_EQ(p->length(), 1);
        ++nCells;
      }
  EXPECT_GT(nCells, 50);
  // a resize drops the grid; the next pointer motion builds it again
  view.userResizedWindow();
  EXPECT_EQ(view.p2DArrayOfArrayOfSeqMatches_, nullptr);
  view.pointerMoved(10, 10);
  EXPECT_NE(view.p2DArrayOfArrayOfSeqMatches_, nullptr);
}

TEST_F(viewOfProject, FarOffArcPointsAreClippedNotWrapped) {
  assemblyView& view = *pView_;
  seqMatch* pMatch = view.aSeqMatches_[0];
  seqMatch probe(*pMatch);
  // a parabola from x = 100 to x = 100,100 on one row, 10 points
  probe.nArcPoints_[0] = 10;
  const float aCoefficients[8] = {0, 0, 100000, 100, 0, 40, -40, 200};
  std::copy(aCoefficients, aCoefficients + 8, probe.fArcCoefficients_[0]);
  probe.bArcVisible_[0] = true;
  pDisplay()->aCalls_.clear();
  view.drawOneRepeatArc(&probe, 0, false, false);
  // only the segment that has a point on the screen, its far end at the edge of 16 bits
  ASSERT_EQ(pDisplay()->aCalls_.size(), 1u);
  EXPECT_EQ(pDisplay()->aCalls_[0], "lines darkorange/black 100,200 11211,196");
  probe.fArcCoefficients_[0][2] = 1.0e9f;
  pDisplay()->aCalls_.clear();
  view.drawOneRepeatArc(&probe, 0, false, false);
  ASSERT_EQ(pDisplay()->aCalls_.size(), 1u);
  EXPECT_EQ(pDisplay()->aCalls_[0], "lines darkorange/black 100,200 32767,196");
}

// Freezing the shown order: every facing pair of ends gets two
// contigEndPair tags with one identifier and every scaffold end a cloneEnd
// tag; a second freeze adds nothing; the tags survive a save and a reload,
// which gives the same scaffolds.
TEST(AssemblyViewContigOrder, FreezingTheOrderAddsTagsThatSurviveSaveAndReload) {
  loadedProject project("--reads 900 --contigs 5 --scaffolds 2 --library lib1:3000:300");
  ASSERT_TRUE(project.bOk());
  modelWindowHooks& hooks = getModelWindowHooks();
  hooks.pfnGetAnswerYesNo = [](const RWCString& soQuestion) {
    return std::string(soQuestion.data()).find("delete all existing") == std::string::npos;
  };
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(project.pAssembly_);
  ASSERT_NE(pView, nullptr);
  std::vector<std::string> aBefore;
  for (int s = 0; s < pView->aScaffolds_.length(); ++s) aBefore.push_back(pView->aScaffolds_[s]->soGetDescription().data());
  int nGaps = 0;
  for (int s = 0; s < pView->aScaffolds_.length(); ++s) nGaps += pView->aScaffolds_[s]->aContigs_.length() - 1;
  ASSERT_GT(nGaps, 0);

  auto count = [](Assembly* pAssembly, const char* szType) {
    int n = 0;
    for (int c = 0; c < pAssembly->nNumContigs(); ++c)
      for (int t = 0; t < pAssembly->pGetContig(c)->aConsensusTags_.length(); ++t)
        if (pAssembly->pGetContig(c)->aConsensusTags_[t]->soType_ == szType) ++n;
    return n;
  };
  pView->userPushedFreezeContigOrder();
  EXPECT_EQ(count(project.pAssembly_, "contigEndPair"), 2 * nGaps);
  EXPECT_EQ(count(project.pAssembly_, "cloneEnd"), 2 * pView->aScaffolds_.length());
  pView->userPushedFreezeContigOrder();
  EXPECT_EQ(count(project.pAssembly_, "contigEndPair"), 2 * nGaps);
  EXPECT_EQ(count(project.pAssembly_, "cloneEnd"), 2 * pView->aScaffolds_.length());
  hooks.pfnGetAnswerYesNo = nullptr;

  // each tag's misc data: identifier, direction, and the ten bases towards the gap
  for (int c = 0; c < project.pAssembly_->nNumContigs(); ++c) {
    Contig* p = project.pAssembly_->pGetContig(c);
    for (int t = 0; t < p->aConsensusTags_.length(); ++t) {
      const tag* pTag = p->aConsensusTags_[t];
      if (pTag->soType_ != "contigEndPair") continue;
      std::istringstream lines(pTag->soMiscData_.data());
      std::string soID, soDirection, soBases;
      lines >> soID >> soDirection >> soBases;
      EXPECT_TRUE(soDirection == "<-gap" || soDirection == "gap->") << soDirection;
      EXPECT_EQ(soBases.size(), 10u) << pTag->soMiscData_.data() << " at " << pTag->nPaddedConsPosStart_;
      EXPECT_EQ(pTag->soSource_, RWCString("sorvel"));
    }
  }

  delete SorVel::pGlobalSorVel_->pAssemblyView_;
  project.pAssembly_->saveToFile("frozen.ace", false);
  std::unique_ptr<Assembly> pReloaded(new Assembly("frozen.ace", false, false));
  EXPECT_EQ(count(pReloaded.get(), "contigEndPair"), 2 * nGaps);
  EXPECT_EQ(count(pReloaded.get(), "cloneEnd"), 2 * static_cast<int>(aBefore.size()));
  RWTPtrOrderedVector<contigEndPair> aPairs(0, "test aPairs");
  pReloaded->getUserDefinedContigEndPairs(aPairs);
  EXPECT_EQ(aPairs.length(), nGaps);
  aPairs.clearAndDestroy();
  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "test aScaffolds");
  pReloaded->getScaffolds(aScaffolds);
  std::vector<std::string> aAfter;
  for (int s = 0; s < aScaffolds.length(); ++s) aAfter.push_back(aScaffolds[s]->soGetDescription().data());
  aScaffolds.clearAndDestroy();
  std::sort(aBefore.begin(), aBefore.end());
  std::sort(aAfter.begin(), aAfter.end());
  EXPECT_EQ(aAfter, aBefore);
}

}  // namespace
