// The fragments of the open restriction digests in the assembly view, on a
// generated project of two scaffolds: the line each digest gets, where a
// fragment is drawn (or not) and in which colour, the fragments under the
// pointer and their words in the message line, the way to a fragment's
// digest window, and a digest window that goes away while one of its
// fragments is highlighted.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "assemblyViewTestSupport.h"
#include "clScaffold.h"
#include "contig.h"
#include "digestForOneEnzyme.h"
#include "displayDigest.h"
#include "gelScale.h"
#include "restrictionFragment.h"

namespace {

// A digest window without a screen: it records what the view asks of it.
class fakeDigestWindow : public displayDigest {
 public:
  std::vector<restrictionFragment*> aHighlighted_;
  int nRaised_ = 0;
  void highlightFragment(restrictionFragment* p) override { aHighlighted_.push_back(p); }
  void raiseWindow() override { ++nRaised_; }

  digestForOneEnzyme* pAddDigest(const char* szName) {
    digestForOneEnzyme* p = new digestForOneEnzyme;
    p->soEnzymeName_ = szName;
    p->pGuiDisplayDigest_ = this;
    aDigest_.append(p);
    if (!pCurrentDigest_) pCurrentDigest_ = p;
    return p;
  }
};

// A predicted fragment of the digest (owned by it), in its list by
// position; with bPaired it gets a measured partner at its gel position.
restrictionFragment* pAddFragment(digestForOneEnzyme* pDigest, int nSize, int nKindLeft, Contig* pLeft, int nPosLeft,
                                  int nKindRight, Contig* pRight, int nPosRight, bool bPaired = true) {
  restrictionFragment* p = new restrictionFragment;
  p->nSize_ = nSize;
  p->fPositionOnGel_ = fGetPositionOnGelFromRestrictionFragmentSize(nSize);
  p->fragLeft_ = nKindLeft;
  p->pContigLeft_ = pLeft;
  p->nPosLeft_ = nPosLeft;
  p->fragRight_ = nKindRight;
  p->pContigRight_ = pRight;
  p->nPosRight_ = nPosRight;
  p->pDigestForOneEnzyme_ = pDigest;
  pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.append(p);
  pDigest->aPredictedResFragsByConsPos_.append(p);
  if (bPaired) {
    restrictionFragment* pActual = new restrictionFragment;
    pActual->cActualOrPredictedFragment_ = restrictionFragment::ACTUAL_FRAGMENT;
    pActual->nSize_ = nSize;
    pActual->fPositionOnGel_ = p->fPositionOnGel_;
    pActual->pCorrespondingFrag_ = p;
    p->pCorrespondingFrag_ = pActual;
    pDigest->aActualRestrictionFragments_.append(pActual);
  }
  return p;
}

const int CUT = restrictionFragment::CUT_SITE_IN_INSERT;
const int VEC = restrictionFragment::CUT_SITE_IN_VECTOR;
const int OFF = restrictionFragment::END_OF_KNOWN_SEQUENCE;
const int JUNCTION = restrictionFragment::VECTOR_INSERT_JUNCTION;

// The open digest windows of the application, emptied again at the end.
class digestWindows {
 public:
  std::vector<std::unique_ptr<fakeDigestWindow>> a_;
  fakeDigestWindow* pAdd() {
    a_.emplace_back(new fakeDigestWindow);
    SorVel::pGlobalSorVel_->apGuiDisplayDigest_.append(a_.back().get());
    return a_.back().get();
  }
  ~digestWindows() { SorVel::pGlobalSorVel_->apGuiDisplayDigest_.clear(); }
};

TEST(AssemblyViewDigestLines, TheFirstTenDigestsOfAllWindowsGetLines) {
  setUpHeadlessAssemblyViews();
  assemblyView view;
  EXPECT_EQ(view.nGetNumberOfDisplayedRestrictionEnzymes(), 0);
  digestWindows windows;
  fakeDigestWindow* p1 = windows.pAdd();
  fakeDigestWindow* p2 = windows.pAdd();
  for (int n = 0; n < 7; ++n) p1->pAddDigest("EcoRI");
  for (int n = 0; n < 5; ++n) p2->pAddDigest("HindIII");
  EXPECT_EQ(p1->aDigest_[0]->nEnzymeLine_, -1);  // none before the first drawing
  view.assignEnzymeLinesToFragments();
  std::vector<int> aLines;
  for (fakeDigestWindow* p : {p1, p2})
    for (int n = 0; n < p->aDigest_.length(); ++n) aLines.push_back(p->aDigest_[n]->nEnzymeLine_);
  EXPECT_EQ(aLines, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -2, -2}));
  EXPECT_EQ(view.nGetNumberOfDisplayedRestrictionEnzymes(), 10);
}

// The project and a view of it, shared by the tests below.
class digestInView : public ::testing::Test {
 protected:
  static loadedProject* pProject_;
  static void SetUpTestSuite() {
    pProject_ = new loadedProject("--reads 600 --contigs 4 --scaffolds 2 --library lib1:3000:300 --seed 29");
  }
  static void TearDownTestSuite() {
    delete pProject_;
    pProject_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(pProject_ && pProject_->bOk());
    pView_ = assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_);
    ASSERT_NE(pView_, nullptr);
    ASSERT_EQ(pView_->aScaffolds_.length(), 2);
    pView_->bShowRestrictionDigestCutSites_ = true;
    pC_ = pView_->aScaffolds_[0]->aContigs_[0];
    pD_ = pView_->aScaffolds_[1]->aContigs_[0];
  }
  void TearDown() override { delete SorVel::pGlobalSorVel_->pAssemblyView_; }

  headlessViewDisplay* pDisplay() { return pHeadless(pView_); }
  int nX(Contig* pContig, int nUnpadded) {
    return pView_->nGetPixelXFromScaffoldPos(pContig->nScaffoldNumber_,
                                             pContig->nGetScaffoldPosFromUnpaddedConsPos(nUnpadded));
  }
  // The rectangles drawn since the last clearing of the record.
  std::vector<std::string> aRectangles() { return pDisplay()->aCallsStartingWith("rectangle "); }
  void redraw() {
    pDisplay()->aCalls_.clear();
    pView_->drawEverything(true, true);
  }

  assemblyView* pView_ = nullptr;
  Contig* pC_ = nullptr;  // first contig of the first scaffold
  Contig* pD_ = nullptr;  // first contig of the second scaffold
};

loadedProject* digestInView::pProject_ = nullptr;

TEST_F(digestInView, FragmentsAreDrawnUnderTheirScaffoldInTheirLinesColour) {
  digestWindows windows;
  fakeDigestWindow* pWindow = windows.pAdd();
  digestForOneEnzyme* pEco = pWindow->pAddDigest("EcoRI");
  digestForOneEnzyme* pHind = pWindow->pAddDigest("HindIII");
  const int nLength = pC_->nGetUnpaddedSeqLength();
  const int nScaffoldEnd = pView_->aScaffolds_[0]->nScaffoldLength_ - 1;
  const std::string soLine0 = "cyan1/black", soLine1 = "forest green/black", soRed = "Red/black";
  struct drawCase {
    const char* szName;
    digestForOneEnzyme* pDigest;
    int nKindLeft;
    Contig* pLeft;
    int nPosLeft;
    int nKindRight;
    Contig* pRight;
    int nPosRight;
    bool bPaired;
    int nLine;       // -1: not drawn
    int nXLeft;      // -1: the scaffold's start
    int nXRight;     // -1: the scaffold's end
    std::string soColor;
  };
  const drawCase aCases[] = {
      {"both sites in a contig", pEco, CUT, pC_, 100, CUT, pC_, 400, true, 0, nX(pC_, 100), nX(pC_, 400), soLine0},
      {"no gel partner", pHind, CUT, pC_, 200, CUT, pC_, 300, false, 1, nX(pC_, 200), nX(pC_, 300), soRed},
      {"right end in vector", pEco, CUT, pC_, 500, VEC, nullptr, 7, true, 0, nX(pC_, 500), -1, soLine0},
      {"only its right end a site", pEco, JUNCTION, nullptr, 1, CUT, pC_, 50, true, 0, -1, nX(pC_, 50), soLine0},
      {"off the known sequence to a site", pEco, OFF, pC_, 1, CUT, pC_, nLength - 10, true, 0, -1,
       nX(pC_, nLength - 10), soLine0},
      {"no end in a contig", pEco, VEC, nullptr, 3, JUNCTION, nullptr, 9, true, -1, 0, 0, ""},
      {"sites in two scaffolds", pEco, CUT, pC_, 600, CUT, pD_, 20, true, -1, 0, 0, ""},
  };
  std::vector<restrictionFragment*> aFragments;
  for (const drawCase& c : aCases)
    aFragments.push_back(pAddFragment(c.pDigest, 777, c.nKindLeft, c.pLeft, c.nPosLeft, c.nKindRight, c.pRight,
                                      c.nPosRight, c.bPaired));
  redraw();
  const std::vector<std::string> aDrawn = aRectangles();
  const int nTop = pView_->nGetTopOfScaffold(0) + pView_->nPixelsAboveContigBar_ + 2 * pView_->nGetCharHeight() + 20;
  const int nXStart = pView_->nGetPixelXFromScaffoldPos(0, 0), nXEnd = pView_->nGetPixelXFromScaffoldPos(0, nScaffoldEnd);
  for (size_t n = 0; n < std::size(aCases); ++n) {
    const drawCase& c = aCases[n];
    int s = -1, l = -1, r = -1;
    EXPECT_EQ(pView_->bIsFragmentDisplayed(aFragments[n], s, l, r), c.nLine >= 0) << c.szName;
    if (c.nLine < 0) continue;
    const int x1 = c.nXLeft == -1 ? nXStart : c.nXLeft, x2 = c.nXRight == -1 ? nXEnd : c.nXRight;
    const std::string soExpected = "rectangle " + c.soColor + " " + std::to_string(x1) + " " +
                                   std::to_string(nTop + 10 * c.nLine) + " " + std::to_string(x2 - x1 + 1) + " 10";
    EXPECT_EQ(std::count(aDrawn.begin(), aDrawn.end(), soExpected), 1) << c.szName << "\n" << soExpected;
  }
  EXPECT_EQ(aDrawn.size(), 5u);
  // the tag rows make room for the two digest lines
  EXPECT_EQ(pView_->nGetNumberOfDisplayedRestrictionEnzymes(), 2);

  // switched off: no fragment is drawn; no digest window: none either
  pView_->bShowRestrictionDigestCutSites_ = false;
  redraw();
  EXPECT_TRUE(aRectangles().empty());
  pView_->bShowRestrictionDigestCutSites_ = true;
  SorVel::pGlobalSorVel_->apGuiDisplayDigest_.clear();
  redraw();
  EXPECT_TRUE(aRectangles().empty());
}

TEST_F(digestInView, PointingHighlightsAFragmentAndNamesIt) {
  digestWindows windows;
  fakeDigestWindow* pWindow = windows.pAdd();
  digestForOneEnzyme* pEco = pWindow->pAddDigest("EcoRI");
  digestForOneEnzyme* pBam = pWindow->pAddDigest("BamHI");
  restrictionFragment* pFragment = pAddFragment(pEco, 1234, CUT, pC_, 300, CUT, pC_, 1500);
  restrictionFragment* pJoined = pAddFragment(pBam, 4321, CUT, pC_, 300, JUNCTION, nullptr, 1);
  pJoined->bCombinedFragment_ = true;
  redraw();
  const int x1 = nX(pC_, 300), x2 = nX(pC_, 1500);
  ASSERT_GT(x1, 5);
  const int nTop = pView_->nGetTopOfScaffold(0) + pView_->nPixelsAboveContigBar_ + 2 * pView_->nGetCharHeight() + 20;
  // sensitivity 4: two pixels around the rectangle count, three do not
  struct pointCase {
    int x, y;
    bool bHighlighted;
  };
  const pointCase aCases[] = {{x1 - 2, nTop + 4, true},  {x1 - 3, nTop + 4, false}, {x2 + 2, nTop + 4, true},
                              {x2 + 3, nTop + 4, false}, {x1 + 5, nTop - 2, true},  {x1 + 5, nTop - 3, false},
                              {x1 + 5, nTop + 11, true}, {x1 + 5, nTop + 12, false}};
  for (const pointCase& c : aCases) {
    pView_->pointerMoved(c.x, c.y);
    EXPECT_EQ(pView_->aCurrentlyHighlightedFragments_.indexByPointers(pFragment) >= 0, c.bHighlighted)
        << c.x - x1 << " " << c.y - nTop;
  }

  // into the rectangle: drawn highlighted once and named in the message
  pView_->pointerMoved(x1 - 20, nTop - 20);
  pDisplay()->aCalls_.clear();
  pView_->pointerMoved(x1 + 3, nTop + 4);
  const std::string soHighlight =
      "rectangle " + std::string(ColorDefaults::pGlobalColorDefaults_->soColorAssemblyViewHighlight_.data()) + "/black";
  std::vector<std::string> aDrawn = aRectangles();
  ASSERT_EQ(aDrawn.size(), 1u);
  EXPECT_EQ(aDrawn[0].rfind(soHighlight + " " + std::to_string(x1) + " " + std::to_string(nTop) + " ", 0), 0u) << aDrawn[0];
  EXPECT_NE(std::string(pView_->soLastMessage_.data()).find("EcoRI: frag  sz: 1234 "), std::string::npos)
      << pView_->soLastMessage_.data();
  // within it: nothing redrawn; out of it: drawn once in its line's colour
  pDisplay()->aCalls_.clear();
  pView_->pointerMoved(x1 + 6, nTop + 5);
  EXPECT_TRUE(aRectangles().empty());
  pView_->pointerMoved(x1 - 20, nTop - 20);
  aDrawn = aRectangles();
  ASSERT_EQ(aDrawn.size(), 1u);
  EXPECT_EQ(aDrawn[0].rfind("rectangle cyan1/black ", 0), 0u) << aDrawn[0];
  EXPECT_EQ(std::string(pView_->soLastMessage_.data()).find("frag"), std::string::npos);

  // a fragment joined with vector, on the second line
  pView_->pointerMoved(x1 + 3, nTop + 14);
  EXPECT_NE(std::string(pView_->soLastMessage_.data()).find("BamHI: vector/insert frag sz: 4321 "), std::string::npos)
      << pView_->soLastMessage_.data();
}

TEST_F(digestInView, GoingToTheDigestWindowOfAHighlightedFragment) {
  messageCatcher messages;
  digestWindows windows;
  fakeDigestWindow* pWindow = windows.pAdd();
  digestForOneEnzyme* pEco = pWindow->pAddDigest("EcoRI");
  digestForOneEnzyme* pBam = pWindow->pAddDigest("BamHI");
  restrictionFragment* pBamFragment = pAddFragment(pBam, 2000, CUT, pC_, 300, CUT, pC_, 1500);
  restrictionFragment* pEcoFragment = pAddFragment(pEco, 2000, CUT, pC_, 300, CUT, pC_, 1500);
  redraw();
  pView_->userPushedGotoFragmentInDigestWindow();
  EXPECT_TRUE(messages.bSaw("you must first point to a fragment"));

  const int nTop = pView_->nGetTopOfScaffold(0) + pView_->nPixelsAboveContigBar_ + 2 * pView_->nGetCharHeight() + 20;
  // the BamHI line only: that digest is not on show
  pView_->pointerMoved(nX(pC_, 600), nTop + 14);
  ASSERT_EQ(pView_->aCurrentlyHighlightedFragments_.length(), 1);
  pView_->userPushedGotoFragmentInDigestWindow();
  EXPECT_TRUE(messages.bSaw("If you want to display the fragment for enzyme BamHI, switch the digest window to that enzyme"));
  EXPECT_TRUE(pWindow->aHighlighted_.empty());
  // the window shows BamHI now
  pWindow->pCurrentDigest_ = pBam;
  pView_->userPushedGotoFragmentInDigestWindow();
  EXPECT_EQ(pWindow->aHighlighted_, std::vector<restrictionFragment*>{pBamFragment});
  EXPECT_EQ(pWindow->nRaised_, 1);
  (void)pEcoFragment;
}

TEST_F(digestInView, AClosedDigestWindowsFragmentsAreNotReadAgain) {
  digestWindows windows;
  fakeDigestWindow* pWindow = windows.pAdd();
  pAddFragment(pWindow->pAddDigest("EcoRI"), 1234, CUT, pC_, 300, CUT, pC_, 1500);
  redraw();
  const int nTop = pView_->nGetTopOfScaffold(0) + pView_->nPixelsAboveContigBar_ + 2 * pView_->nGetCharHeight() + 20;
  pView_->pointerMoved(nX(pC_, 600), nTop + 4);
  ASSERT_EQ(pView_->aCurrentlyHighlightedFragments_.length(), 1);
  // what a closing digest window does: off the list, tell the view, go
  SorVel::pGlobalSorVel_->apGuiDisplayDigest_.clear();
  pView_->digestFragmentsChanged();
  windows.a_.clear();
  EXPECT_EQ(pView_->aCurrentlyHighlightedFragments_.length(), 0);
  // moving away redraws nothing of the freed fragment (ASan would tell)
  pDisplay()->aCalls_.clear();
  pView_->pointerMoved(nX(pC_, 600) + 40, nTop - 30);
  EXPECT_TRUE(aRectangles().empty());
  EXPECT_EQ(pView_->nGetNumberOfDisplayedRestrictionEnzymes(), 0);
}

}  // namespace
