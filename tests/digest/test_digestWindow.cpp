// The "Display Digests" window without widgets: bands and their colours,
// pointer zones and marks, zoom and the scale, the list, Left End, the text
// report, and the problems navigator's buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "digestProblemNavigator.h"
#include "digestWindow.h"
#include "featuresTestSupport.h"
#include "contig.h"
#include "gelScale.h"
#include "modelParameters.h"

namespace {

// Records what the window draws and shows.
class recordingWindow : public digestWindow {
 public:
  int nHeight = 400;
  std::vector<gelDrawing> aDrawn;
  std::vector<RWCString> aListItems;
  std::vector<int> aSelected;
  int nListTop = 1;
  std::vector<std::string> aErrors;
  RWCString soReportTitle, soReport;
  int nScrollValue = -1;

  int nGetGelWindowPixelHeight() override { return nHeight; }
  void draw(const gelDrawing& d) override {
    if (d.kind == gelDrawing::CLEAR_ALL) aDrawn.clear();
    aDrawn.push_back(d);
  }
  void setListItems(const std::vector<RWCString>& a) override { aListItems = a; }
  std::vector<int> aGetSelectedListPositions() override { return aSelected; }
  void getListTopAndVisibleCount(int& nTop, int& nVisible) override {
    nTop = nListTop;
    nVisible = 10;
  }
  void setListTop(int n) override { nListTop = n; }
  void selectListPosition(int n) override { aSelected = {n}; }
  void deselectAllListLines() override { aSelected.clear(); }
  void showTextWindow(const RWCString& soTitle, const RWCString& soText) override {
    soReportTitle = soTitle;
    soReport = soText;
  }
  void showError(const RWCString& so) override { aErrors.push_back(so.data()); }
  void setScrollBarValue(int n) override { nScrollValue = n; }

  std::vector<const gelDrawing*> aOf(gelDrawing::eKind kind) const {
    std::vector<const gelDrawing*> a;
    for (const gelDrawing& d : aDrawn)
      if (d.kind == kind) a.push_back(&d);
    return a;
  }
  std::vector<std::string> aTexts() const {
    std::vector<std::string> a;
    for (const gelDrawing* p : aOf(gelDrawing::STRING)) a.push_back(p->soText.data());
    return a;
  }
};

restrictionFragment* pFragment(int nSize, int nLeft = restrictionFragment::CUT_SITE_IN_INSERT,
                               int nRight = restrictionFragment::CUT_SITE_IN_INSERT) {
  restrictionFragment* p = new restrictionFragment;
  p->nSize_ = nSize;
  p->fragLeft_ = nLeft;
  p->fragRight_ = nRight;
  return p;
}

// One digest of the given predicted and measured sizes, on show.
void showDigest(recordingWindow& w, const std::vector<restrictionFragment*>& aPredicted, const std::vector<int>& aActual,
                const char* szName = "EcoRI") {
  pFeaturesTestParameters();
  digestForOneEnzyme* pDigest = new digestForOneEnzyme;
  pDigest->soEnzymeName_ = szName;
  pDigest->soEnzymeBases_ = "gaattc";
  pDigest->pGuiDisplayDigest_ = &w;
  int nOrder = 0;
  for (restrictionFragment* p : aPredicted) {
    p->nPositionOrder_ = nOrder++;
    pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.append(p);
  }
  pDigest->setActualFragmentSizes(aActual);
  pDigest->processingAfterFindingAllPartialFragments(false);
  w.aDigest_.append(pDigest);
  w.setMinGelPosition();
  w.changeCurrentlyDisplayedDigest(pDigest);
}

TEST(DigestGel, BandsShareARowAndTakeTheirColours) {
  recordingWindow w;
  // every predicted fragment has its measured partner: the two of 5000 share
  // a row (purple), 3000 alone is black
  showDigest(w, {pFragment(5000), pFragment(5000), pFragment(3000), pFragment(1500), pFragment(1500)},
             {5000, 5000, 3000, 1500, 1500});
  ASSERT_EQ(w.aVisibleLinesForPredictedFragments_.size(), 3u);
  EXPECT_EQ(w.aVisibleLinesForPredictedFragments_[0].aFragments_.size(), 2u);
  EXPECT_EQ(w.aVisibleLinesForPredictedFragments_[0].eGetColor(), visibleLineForRestrictionFragments::ON_TOP_OF_EACH_OTHER);
  EXPECT_EQ(w.aVisibleLinesForPredictedFragments_[1].eGetColor(), visibleLineForRestrictionFragments::IN_CONTIG);

  recordingWindow w2;
  showDigest(w2, {pFragment(5000), pFragment(5000), pFragment(800)}, {5000});
  EXPECT_EQ(w2.aVisibleLinesForPredictedFragments_[0].eGetColor(),
            visibleLineForRestrictionFragments::PAIR_TOO_FAR_APART);  // one of the two has no partner
  // a vector fragment's band gets the "v", a gap-spanning one the "g"
  recordingWindow w3;
  restrictionFragment* pVector = pFragment(9000, restrictionFragment::CUT_SITE_IN_VECTOR, restrictionFragment::CUT_SITE_IN_VECTOR);
  restrictionFragment* pGap = pFragment(6000);  // both within the window's first view
  Contig a((char*)"Contig1", 0, 0, false, nullptr), b((char*)"Contig2", 0, 0, false, nullptr);
  RWCString soBases("acgtacgt");
  a.setSequence(soBases);
  b.setSequence(soBases);
  pGap->pContigLeft_ = &a;
  pGap->pContigRight_ = &b;
  showDigest(w3, {pVector, pGap}, {});
  EXPECT_EQ(w3.aOf(gelDrawing::LINES).size(), 1u);
  const std::vector<std::string> aTexts = w3.aTexts();
  EXPECT_NE(std::find(aTexts.begin(), aTexts.end(), "g"), aTexts.end());
  EXPECT_NE(std::find(aTexts.begin(), aTexts.end(), "Real"), aTexts.end());
  EXPECT_NE(std::find(aTexts.begin(), aTexts.end(), "In-silico"), aTexts.end());
}

TEST(DigestGel, PointerZonesAndMarks) {
  recordingWindow w;
  showDigest(w, {pFragment(9000), pFragment(5000), pFragment(5000)}, {9000, 5000});
  const int y1 = w.aVisibleLinesForPredictedFragments_[0].nPixelY_;
  const int y2 = w.aVisibleLinesForPredictedFragments_[1].nPixelY_;
  ASSERT_GT(y2 - y1, 40);
  // 16 rows above the first band still find it, 17 do not
  EXPECT_NE(w.pGetVisibleLineForPredictedRestrictionFragments(y1 - 16), nullptr);
  EXPECT_EQ(w.pGetVisibleLineForPredictedRestrictionFragments(y1 - 17), nullptr);
  EXPECT_EQ(w.pGetVisibleLineForPredictedRestrictionFragments(y1 + 17), nullptr);

  // two close bands split the rows between them at the midpoint
  std::vector<visibleLineForRestrictionFragments> aBands(2);
  aBands[0].nPixelYTop_ = aBands[0].nPixelY_ = aBands[0].nPixelYBottom_ = 100;
  aBands[1].nPixelYTop_ = aBands[1].nPixelY_ = aBands[1].nPixelYBottom_ = 110;
  digestWindow::expandVisibleLines(aBands);
  EXPECT_EQ(aBands[0].nPixelYTop_, 84);
  EXPECT_EQ(aBands[0].nPixelYBottom_, 105);
  EXPECT_EQ(aBands[1].nPixelYTop_, 106);
  EXPECT_EQ(aBands[1].nPixelYBottom_, 126);

  // pointing marks both columns; a click fixes the mark of its column
  w.pointerMoved(200, y2);
  ASSERT_NE(w.pTempPredictedFragment_, nullptr);
  EXPECT_EQ(w.pTempPredictedFragment_->nSize_, 5000);
  EXPECT_EQ(w.pTempActualFragment_->nSize_, 5000);
  const std::vector<std::string> aLabels = w.aTexts();
  EXPECT_NE(std::find(aLabels.begin(), aLabels.end(), "5000 (2)"), aLabels.end());  // predicted: size (count)
  EXPECT_NE(std::find(aLabels.begin(), aLabels.end(), "5000"), aLabels.end());      // actual: one fragment
  const int x = 10 * w.nCharWidth_ + 75;
  w.userClicked(x, y2);
  EXPECT_EQ(w.pPermActualFragment_, w.pTempActualFragment_);
  EXPECT_EQ(w.pPermPredictedFragment_, nullptr);
  w.userClicked(x + 1, y2);
  EXPECT_EQ(w.pPermPredictedFragment_, w.pTempPredictedFragment_);
  EXPECT_EQ(w.aSelected, std::vector<int>{2});  // its list line (by size: 9000, 5000, 5000)
  // a click where no band is: the message, and the column's mark is gone
  w.userClicked(x + 1, y2 + 100);
  EXPECT_EQ(w.pPermPredictedFragment_, nullptr);
  ASSERT_EQ(w.aErrors.size(), 1u);
  EXPECT_EQ(w.aErrors[0], "Before clicking, you must first point to a band so that an arrow points to it");
}

TEST(DigestGel, ZoomAndScrolling) {
  recordingWindow w;
  showDigest(w, {pFragment(9000), pFragment(2000)}, {9000, 4000, 2000});
  // the measured fragment at 90% of the list (the last here, 2000) ends up
  // one ascent above the bottom
  const float z = w.fPixelsPerGelPosition_;
  EXPECT_NEAR((fGetPositionOnGelFromRestrictionFragmentSize(2000) - w.nMinGelPosition_) * z, 400 - w.nAscent_, 0.5);
  EXPECT_EQ(w.nGelPositionAtTopOfGelWindow_, w.nMinGelPosition_);
  // Zoom Out keeps the top; Zoom In keeps the middle
  w.userPushedZoomInOrOut(digestWindow::ZOOM_OUT);
  EXPECT_FLOAT_EQ(w.fPixelsPerGelPosition_, z / 2);
  EXPECT_EQ(w.nGelPositionAtTopOfGelWindow_, w.nMinGelPosition_);
  const int nMiddle = (w.nGetGelPositionAtBottomOfGelWindow() + w.nGelPositionAtTopOfGelWindow_) / 2;
  w.userPushedZoomInOrOut(digestWindow::ZOOM_IN);
  EXPECT_FLOAT_EQ(w.fPixelsPerGelPosition_, z);
  EXPECT_NEAR((w.nGetGelPositionAtBottomOfGelWindow() + w.nGelPositionAtTopOfGelWindow_) / 2, nMiddle, 1);
  EXPECT_EQ(w.nScrollValue, w.nGelPositionAtTopOfGelWindow_);
  w.userPushedZoomInOrOut(digestWindow::ZOOM_IN);
  w.userPushedZoomInOrOut(digestWindow::ZOOM_ORIG);
  EXPECT_FLOAT_EQ(w.fPixelsPerGelPosition_, z);

  // a digest without measured fragments keeps the zoom; so does one whose
  // fragment at 90% lies above what the window shows (no division by zero
  // or a negative distance)
  recordingWindow w2;
  w2.fPixelsPerGelPosition_ = 0.7f;
  showDigest(w2, {pFragment(3000)}, {});
  EXPECT_FLOAT_EQ(w2.fPixelsPerGelPosition_, 0.7f);
  // (at the lowest position shown the distance is zero, above it negative)
  const int nSizeAtTop = pModelParameters()->nRestrictionDigestDoNoShowAreaOfFragmentsOverThisSize_;
  for (int nSize : {nSizeAtTop, 60000}) {
    recordingWindow w3;
    w3.fPixelsPerGelPosition_ = 0.7f;
    showDigest(w3, {pFragment(3000)}, {nSize});
    EXPECT_FLOAT_EQ(w3.fPixelsPerGelPosition_, 0.7f) << nSize;
  }

  // scrolling to a fragment centres it, but never above the lowest position
  w.scrollGel(w.nMinGelPosition_ + 10.0f);
  EXPECT_EQ(w.nGelPositionAtTopOfGelWindow_, w.nMinGelPosition_);
  w.scrollGel(3000.0f);
  EXPECT_EQ(w.nGelPositionAtTopOfGelWindow_, (int)(3000.0f - (400 / w.fPixelsPerGelPosition_) * 0.5f));
}

TEST(DigestGel, ScaleTicksRiseAtLeastAnAscentApart) {
  recordingWindow w;
  showDigest(w, {pFragment(9000), pFragment(900)}, {9000, 900});
  std::vector<std::pair<int, int>> aTicks;  // row, size
  const int nLabelX = 20 * w.nCharWidth_ + 158;
  for (const gelDrawing* p : w.aOf(gelDrawing::STRING))
    if (p->aCoords[0] == nLabelX) aTicks.push_back({p->aCoords[1], atoi(p->soText.data())});
  ASSERT_GE(aTicks.size(), 3u);
  for (size_t n = 1; n < aTicks.size(); ++n) {
    EXPECT_LE(aTicks[n].first, aTicks[n - 1].first - w.nAscent_);  // drawn upward
    EXPECT_GT(aTicks[n].second, aTicks[n - 1].second);
  }
  // labels sit on their sizes' rows
  for (auto& t : aTicks)
    EXPECT_EQ(t.first - w.nAscent_ / 2,
              (int)(((int)fGetPositionOnGelFromRestrictionFragmentSize(t.second) - w.nGelPositionAtTopOfGelWindow_) *
                    w.fPixelsPerGelPosition_));
}

TEST(DigestGel, ListOrderLeftEndAndReport) {
  recordingWindow w;
  restrictionFragment* pVector = pFragment(4000, restrictionFragment::CUT_SITE_IN_VECTOR, restrictionFragment::CUT_SITE_IN_VECTOR);
  showDigest(w, {pFragment(700, restrictionFragment::END_OF_KNOWN_SEQUENCE), pVector, pFragment(2500)}, {4000, 1000});
  ASSERT_EQ(w.aListItems.size(), 3u);
  EXPECT_EQ(std::string(w.aListItems[0].data()), "    4000  vector ");
  w.sortChanged(true);
  EXPECT_EQ(std::string(w.aListItems[1].data()), "    4000  vector ");  // by position along the clone
  // Left End: nothing selected, then the vector fragment, then one that runs off the sequence
  w.gotoEnd(1);
  w.aSelected = {2};
  w.gotoEnd(1);
  w.aSelected = {1};
  w.gotoEnd(1);
  ASSERT_EQ(w.aErrors.size(), 3u);
  EXPECT_EQ(w.aErrors[0], "you must first select a fragment");
  EXPECT_EQ(w.aErrors[1], "The left end of the selected fragment is not in a contig.\nYou can only select go to a contig position.");
  EXPECT_EQ(w.aErrors[2], w.aErrors[1]);

  w.showTextOutput();
  EXPECT_EQ(std::string(w.soReportTitle.data()), "Restriction Digest for EcoRI");
  const std::string s = w.soReport.data();
  EXPECT_EQ(s.substr(0, 36), "---------    ----------------------\n");
  // paired 4000 on one row, 2500 alone above the lone measured 1000, 700 last
  EXPECT_NE(s.find("    4000      4000  vector \n          "), std::string::npos) << s;
  EXPECT_NE(s.find("\n    1000\n"), std::string::npos) << s;
  EXPECT_LT(s.find("    2500"), s.find("\n    1000\n"));
  EXPECT_NE(s.find("partial vector fragments\n(presumably joined above to partial insert fragments)\n"), std::string::npos);
}

TEST(DigestGel, HighlightedLineScrollsOnlyWhenHidden) {
  recordingWindow w;
  std::vector<restrictionFragment*> a;
  for (int n = 0; n < 30; ++n) a.push_back(pFragment(10000 - 200 * n));
  showDigest(w, a, {});
  arrayOfRestrictionFragments* pList = w.pGetPredictedFragmentsArray();
  w.highlightTextWindowLineForPredictedFragment((*pList)[4]);
  EXPECT_EQ(w.nListTop, 1);  // line 5 shows already
  w.highlightTextWindowLineForPredictedFragment((*pList)[24]);
  EXPECT_EQ(w.nListTop, 25 - 10 / 2);
  EXPECT_EQ(w.aSelected, std::vector<int>{25});
}

// ---- the problems navigator ----

class recordingNavigator : public digestProblemNavigator {
 public:
  std::vector<std::string> aErrors;
  explicit recordingNavigator(digestWindow* p) : digestProblemNavigator(p) {}
  void showError(const RWCString& so) override { aErrors.push_back(so.data()); }
};

TEST(DigestProblems, ButtonsStepThroughTheProblemFragments) {
  recordingWindow w;
  showDigest(w, {pFragment(9000), pFragment(5000), pFragment(3000)}, {9000, 1000});
  recordingNavigator nav(&w);
  EXPECT_EQ(nav.aGetLines(), (std::vector<RWCString>{"  5000   in-silico", "  3000   in-silico", "  1000        real"}));
  nav.userPushedButtonOrClicked(digestProblemNavigator::GO);
  EXPECT_EQ(nav.aErrors, std::vector<std::string>{"First click on an item before clicking Go"});
  const float z = w.fPixelsPerGelPosition_;
  nav.userPushedButtonOrClicked(digestProblemNavigator::NEXT);  // none selected: item 1
  EXPECT_EQ(nav.aGetSelectedPositions(), std::vector<int>{1});
  EXPECT_TRUE(nav.bZoomedIn_);
  EXPECT_FLOAT_EQ(w.fPixelsPerGelPosition_, z * 10);
  EXPECT_EQ(w.pPermPredictedFragment_->nSize_, 5000);
  nav.userPushedButtonOrClicked(digestProblemNavigator::NEXT);
  nav.userPushedButtonOrClicked(digestProblemNavigator::NEXT);
  nav.userPushedButtonOrClicked(digestProblemNavigator::NEXT);  // stays on the last
  EXPECT_EQ(nav.aGetSelectedPositions(), std::vector<int>{3});
  EXPECT_EQ(w.pPermActualFragment_->nSize_, 1000);
  EXPECT_EQ(w.pPermPredictedFragment_, nullptr);
  EXPECT_FLOAT_EQ(w.fPixelsPerGelPosition_, z * 10);  // zoomed in once only
  nav.userPushedButtonOrClicked(digestProblemNavigator::PREV);
  nav.userPushedButtonOrClicked(digestProblemNavigator::PREV);
  nav.userPushedButtonOrClicked(digestProblemNavigator::PREV);  // stays on the first
  EXPECT_EQ(nav.aGetSelectedPositions(), std::vector<int>{1});

  // another enzyme on show: the list refuses
  showDigest(w, {pFragment(100)}, {}, "HindIII");
  nav.aErrors.clear();
  nav.userPushedButtonOrClicked(digestProblemNavigator::NEXT);
  EXPECT_EQ(nav.aErrors, std::vector<std::string>{"You changed enzymes in the display so this problem list if no longer valid"});
}

TEST(DigestProblems, EmptyListAndAWindowThatGoesFirst) {
  auto* pWindow = new recordingWindow;
  showDigest(*pWindow, {pFragment(9000)}, {9000});
  recordingNavigator nav(pWindow);
  for (int nAction : {digestProblemNavigator::GO, digestProblemNavigator::PREV, digestProblemNavigator::NEXT,
                      digestProblemNavigator::SAVE, digestProblemNavigator::DEFAULT_ACTION})
    nav.userPushedButtonOrClicked(nAction);
  EXPECT_EQ(nav.aErrors, std::vector<std::string>(5, "This command doesn't make sense with an empty list"));
  delete pWindow;
  EXPECT_EQ(nav.pGuiDisplayDigest_, nullptr);
}

}  // namespace
