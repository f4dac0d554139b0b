// The trace window without a display: panes and their limit, show-all
// batches, the pane geometry (points, columns, pixels), what a pane draws,
// the automatic vertical scale, scrolling and the alignment of panes to
// the master.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "contig.h"
#include "contigView.h"
#include "selection.h"
#include "sorvel.h"
#include "traceTestSupport.h"
#include "vek_exception.h"

namespace {

std::string sConsensus(int n) { return sTraceBases(n); }

// ---- geometry ----

TEST(TracePaneGeometry, PointsPixelsAndColumns) {
  traceFixture f(sConsensus(200));
  LocatedFragment* pRead = f.pRead("r1", 1, 100, 10);
  f.pOpen(50);
  f.pWin->popupTracesByConsensusPosition(pRead, 50);
  TedWinDisplay* g = f.pDisplay(0);
  // 800 pixels at the slider's 10 (5/3 pixels per point) show 480 points
  EXPECT_NEAR(g->dHorizontalMagnification_, 5.0 / 3.0, 1e-9);
  EXPECT_EQ(g->nGetTraceWindowPointsWide(), 480);
  // Centred on column 50 (peak 500): the first column whose peak is at
  // least 500 - 240 starts the pane, just after its left boundary.
  EXPECT_EQ(g->nLeftMostConsPos_, 26);
  EXPECT_EQ(g->nLeftMostPoint_, 256);  // boundary of column 26: (250 + 260) / 2 + 1
  EXPECT_EQ(g->nPixelXFromConsPos(26), static_cast<int>((260 - 256) * 5.0 / 3.0 + 0.5));
  int s = 0, e = 0;
  g->getSavedRangeOfConsensusPositions(s, e);
  EXPECT_EQ(e, 26 + 47);  // peaks 260 .. 730 lie in points 256 .. 735
  // pixels left of the first base and right of the last belong to them
  EXPECT_EQ(g->nConsPosFromPixelX(-50), s);
  EXPECT_EQ(g->nConsPosFromPixelX(0), s);
  EXPECT_EQ(g->nConsPosFromPixelX(799), e);
  EXPECT_EQ(g->nConsPosFromPixelX(5000), e);
  // a pixel belongs to the cell whose edges enclose it
  for (int p = s + 1; p < e; ++p) {
    EXPECT_EQ(g->nConsPosFromPixelX(g->nLeftPixelXFromConsPos(p)), p);
    EXPECT_EQ(g->nConsPosFromPixelX(g->nLeftPixelXFromConsPos(p) - 1), p - 1);
  }

  // Peaks closer than a character: the columns still rise one character apart.
  g->dHorizontalMagnification_ = 0.5;
  f.pPane(0)->setBasePixelPositions();
  g->getSavedRangeOfConsensusPositions(s, e);
  ASSERT_GT(e, s + 2);
  for (int p = s + 1; p <= e; ++p) EXPECT_EQ(g->nPixelXFromConsPos(p) - g->nPixelXFromConsPos(p - 1), 9) << p;
}

// ---- panes ----

TEST(TraceWindowPanes, TheOldestPaneGivesWayAndNewPanesGoOnTop) {
  traceFixture f(sConsensus(200));
  LocatedFragment* apRead[5];
  for (int n = 0; n < 5; ++n) apRead[n] = f.pRead(("r" + std::to_string(n)).c_str(), 1 + n * 5, 100);
  f.pOpen(60);
  for (int n = 0; n < 3; ++n) f.pWin->popupTracesByConsensusPosition(apRead[n], 60);
  Teditor* pTeditor = f.pTeditor();
  ASSERT_EQ(pTeditor->dapTedWins_.length(), 3);
  // newest on top: rows from the top are r2, r1, r0; the window 3 x 200 + 25
  EXPECT_EQ(f.pDisplay(2)->nTopPosition_, 0);
  EXPECT_EQ(f.pDisplay(1)->nTopPosition_, 1);
  EXPECT_EQ(f.pDisplay(0)->nTopPosition_, 2);
  EXPECT_EQ(pTeditor->pGuiTeditor_->nWindowHeight_, 625);
  EXPECT_EQ(pTeditor->pGuiTeditor_->nFractionBase_, 3);
  EXPECT_TRUE(f.pWin->bIsThisTraceDisplayed(apRead[0]));

  f.pWin->popupTracesByConsensusPosition(apRead[3], 60);
  f.pWin->popupTracesByConsensusPosition(apRead[4], 60);  // the fifth: r0 goes
  ASSERT_EQ(pTeditor->dapTedWins_.length(), 4);
  EXPECT_EQ(f.pPane(0)->pLocFragGet(), apRead[1]);
  EXPECT_EQ(f.pPane(3)->pLocFragGet(), apRead[4]);
  EXPECT_FALSE(f.pWin->bIsThisTraceDisplayed(apRead[0]));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(f.pDisplay(n)->nTopPosition_, 3 - n);
  // the new pane is the master and the others are aligned to it
  EXPECT_EQ(pTeditor->pGuiTedWinScrollMaster_, f.pDisplay(3));

  // Removing the master by its Remove button hands the role on and
  // re-stacks the rest; the last removal closes the window.
  pTeditor->pGuiTeditor_->removeGuiTedWinByUser(f.pDisplay(3));
  ASSERT_EQ(pTeditor->dapTedWins_.length(), 3);
  EXPECT_EQ(pTeditor->pGuiTedWinScrollMaster_, f.pDisplay(0));
  EXPECT_EQ(pTeditor->pGuiTeditor_->nWindowHeight_, 625);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(f.pDisplay(n)->nTopPosition_, 2 - n);
  while (f.pWin->pTeditor_) f.pWin->pTeditor_->pGuiTeditor_->removeGuiTedWinByUser(f.pDisplay(0));
  EXPECT_EQ(f.pWin->pTeditor_, nullptr);
}

TEST(TraceWindowPanes, AMaximumBelowOneStillShowsTheNewPane) {
  traceFixture f(sConsensus(120));
  LocatedFragment* p1 = f.pRead("r1", 1, 80);
  LocatedFragment* p2 = f.pRead("r2", 3, 80);
  f.pOpen(40);
  sorvelParameters::pGlobalSorvelParameters_->nMaximumNumberOfTracesShown_ = 0;
  f.pWin->popupTracesByConsensusPosition(p1, 40);
  f.pWin->popupTracesByConsensusPosition(p2, 40);
  ASSERT_EQ(f.pTeditor()->dapTedWins_.length(), 1);
  EXPECT_EQ(f.pPane(0)->pLocFragGet(), p2);
}

// ---- show all traces ----

struct showAllFixture : traceFixture {
  std::vector<LocatedFragment*> apRead;
  showAllFixture() : traceFixture(sConsensus(300)) {
    // eight reads over column 100, in display order r0 .. r7
    for (int n = 0; n < 8; ++n) apRead.push_back(pRead(("r" + std::to_string(n)).c_str(), 60 + n, 100));
    pOpen(100);
  }
  std::vector<std::string> aNamesShown() const {
    std::vector<std::string> a;
    for (int n = 0; n < pTeditor()->dapTedWins_.length(); ++n) a.push_back(pPane(n)->pLocFragGet()->soGetName().data());
    return a;
  }
};

TEST(ShowAllTraces, BatchesPageForwardAndBackInDisplayOrder) {
  showAllFixture f;
  sorvelParameters::pGlobalSorvelParameters_->nShowAllTracesMaxNumberOfTracesToShowAtOnce_ = 3;
  const int N = f.pWin->pContigView_->nGetNumberOfFragments();
  ASSERT_EQ(N, 8);
  std::vector<std::string> aOrder;
  for (int n = 0; n < N; ++n) aOrder.push_back(f.pWin->pContigView_->pLocatedFragmentGet(n)->soGetName().data());

  f.pWin->showAllTracesByConsensusPosition(100);
  Teditor* p = f.pTeditor();
  ASSERT_TRUE(p->bShowAllTraces());
  EXPECT_EQ(f.aNamesShown(), std::vector<std::string>(aOrder.begin(), aOrder.begin() + 3));
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 0-2 out of 0-7");
  // the shared scale and consensus follow the master, which draws into the header
  ASSERT_NE(p->pGuiTedWinScrollMaster_, nullptr);
  EXPECT_TRUE(p->pGuiTedWinScrollMaster_->bDrawsIntoHeader_);

  p->showNextPrevTraces('c');
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 3-5 out of 0-7");
  p->showNextPrevTraces('c');
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 6-7 out of 0-7");
  EXPECT_EQ(f.aNamesShown(), std::vector<std::string>(aOrder.begin() + 6, aOrder.end()));
  // past the end: the bell, and the batch stays
  p->showNextPrevTraces('c');
  EXPECT_EQ(pHeadlessTeditor(p)->nBells_, 1);
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 6-7 out of 0-7");
  // backwards: ascending order within the batch
  p->showNextPrevTraces('p');
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 3-5 out of 0-7");
  EXPECT_EQ(f.aNamesShown(), std::vector<std::string>(aOrder.begin() + 3, aOrder.begin() + 6));
  p->showNextPrevTraces('p');
  p->showNextPrevTraces('p');  // index -1: nothing, the bell
  EXPECT_EQ(pHeadlessTeditor(p)->nBells_, 2);
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 0-2 out of 0-7");
  EXPECT_THROW(p->showNextPrevTraces('x'), ProgramLogicError);
}

TEST(ShowAllTraces, EqualQualitySumsGoToTheLastVisitedRead) {
  showAllFixture f;
  sorvelParameters::pGlobalSorvelParameters_->nShowAllTracesMaxNumberOfTracesToShowAtOnce_ = 3;
  f.pWin->showAllTracesByConsensusPosition(100);
  Teditor* p = f.pTeditor();
  // every read has quality 30 over the 41 columns: forward, the highest index wins
  EXPECT_EQ(p->pGuiTedWinScrollMaster_, f.pDisplay(2));
  p->showNextPrevTraces('c');
  p->showNextPrevTraces('p');  // backward batch 0..2 visited 2, 1, 0: the lowest wins
  EXPECT_EQ(p->pGuiTedWinScrollMaster_, f.pDisplay(0));
}

TEST(ShowAllTraces, WithoutTheGoodTracesFilterReadsOffThePositionStillGetPanes) {
  traceFixture f(sConsensus(300));
  LocatedFragment* pNear = f.pRead("near", 20, 60);  // ends at 79
  f.pRead("far", 105, 60);
  f.pOpen(100);
  sorvelParameters::pGlobalSorvelParameters_->bShowAllTracesJustShowGoodTraces_ = false;
  // No read covers column 100: the batch has no best read; it is shown all
  // the same, the first pane standing in for the best.
  f.pWin->showAllTracesByConsensusPosition(100);
  Teditor* p = f.pTeditor();
  ASSERT_EQ(p->dapTedWins_.length(), 2);
  EXPECT_EQ(p->pGuiTedWinScrollMaster_, f.pDisplay(0));
  EXPECT_EQ(f.pPane(0)->pLocFragGet(), pNear);
  EXPECT_EQ(p->pGuiTeditor_->soStatusMessage_, "showing read lines 0-1 out of 0-1");

  // with the filter on, neither read is good there: the first batch is empty
  sorvelParameters::pGlobalSorvelParameters_->bShowAllTracesJustShowGoodTraces_ = true;
  testing::internal::CaptureStderr();
  f.pWin->showAllTracesByConsensusPosition(100);
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(soErr.find("no traces at this position"), std::string::npos) << soErr;
}

// Showing all traces where no read has a trace to show still takes the
// traces of another position away: a window of panes is closed, a show-all
// window emptied, and the cursor moves; no window is opened for nothing.
TEST(ShowAllTraces, WhereNoReadHasATraceTheTracesOfAnotherPositionGo) {
  traceFixture f(sConsensus(300));
  LocatedFragment* pNear = f.pRead("near", 20, 60);  // ends at 79
  f.pOpen(60);
  sorvelParameters::pGlobalSorvelParameters_->bShowAllTracesJustShowGoodTraces_ = true;
  testing::internal::CaptureStderr();
  f.pWin->showAllTracesByConsensusPosition(150);
  EXPECT_EQ(f.pTeditor(), nullptr);

  f.pWin->popupTracesByConsensusPosition(pNear, 50);
  ASSERT_NE(f.pTeditor(), nullptr);
  f.pWin->showAllTracesByConsensusPosition(150);
  EXPECT_EQ(f.pTeditor(), nullptr) << "the window of panes stays";

  f.pWin->showAllTracesByConsensusPosition(50);
  ASSERT_NE(f.pTeditor(), nullptr);
  ASSERT_TRUE(f.pTeditor()->bShowAllTraces());
  ASSERT_EQ(f.pTeditor()->dapTedWins_.length(), 1);
  f.pWin->showAllTracesByConsensusPosition(150);
  ASSERT_NE(f.pTeditor(), nullptr);
  EXPECT_TRUE(f.pTeditor()->bShowAllTraces());
  EXPECT_EQ(f.pTeditor()->dapTedWins_.length(), 0) << "the traces at 50 stay";
  EXPECT_EQ(f.pWin->editCursor_.nConsPos_, 150);
  const std::string soErr = testing::internal::GetCapturedStderr();
  int nSaid = 0;
  for (size_t n = soErr.find("no traces at this position"); n != std::string::npos;
       n = soErr.find("no traces at this position", n + 1))
    ++nSaid;
  EXPECT_EQ(nSaid, 3) << soErr;
}

TEST(ShowAllTraces, MorePanesThanFitAreAllMadeAndTheMessageSaysHowManyFit) {
  showAllFixture f;
  headlessTeditorDisplay::nPaneAreaHeightAfterPanes_ = 5;
  testing::internal::CaptureStderr();
  f.pWin->showAllTracesByConsensusPosition(100);
  const std::string soErr = testing::internal::GetCapturedStderr();
  headlessTeditorDisplay::nPaneAreaHeightAfterPanes_ = 1000000;
  EXPECT_EQ(f.pTeditor()->dapTedWins_.length(), 8);
  EXPECT_NE(soErr.find("Sorvel could only display 6 out of 8 attempted."), std::string::npos) << soErr;
}

// ---- drawing ----

// The numbers a pane's scale draws, as "column:number" for the row at y.
std::vector<std::string> aScaleNumbers(headlessTedWinDisplay* g, int y) {
  std::vector<std::string> a;
  int s = 0, e = 0;
  g->getSavedRangeOfConsensusPositions(s, e);
  for (const std::string& so : g->aCallsStartingWith("text scale ")) {
    std::istringstream in(so.substr(11));
    std::string soColor;
    int x = 0, yText = 0, nNumber = 0;
    in >> soColor >> x >> yText >> nNumber;
    if (yText != y) continue;
    const int nChars = static_cast<int>(std::to_string(nNumber).size());
    for (int p = s; p <= e; ++p)
      if (g->nPixelXFromConsPos(p) - nChars * 9 / 2 == x) a.push_back(std::to_string(p) + ":" + std::to_string(nNumber));
  }
  return a;
}

TEST(TracePaneDrawing, ScaleNumbersFollowUnpaddedOrPaddedPositionsAndTheReadsDirection) {
  // a pad at column 30 of the consensus and of both reads
  std::string sCons = sConsensus(200);
  sCons[29] = '*';
  const struct {
    bool bComplemented, bCountPads;
    std::vector<std::string> aConsensus, aRead;
    int nTicks;
  } aCases[] = {
      // unpadded numbering: column 36 is unpadded 35; the pad has no tick
      {false, false, {"25:25", "31:30", "36:35"}, {"25:25", "31:30", "36:35"}, 47},
      // a complemented read counts from its own start: 99 unpadded bases
      {true, false, {"25:25", "31:30", "36:35"}, {"25:75", "31:70", "36:65"}, 47},
      // padded numbering: every column has a tick; the complemented read
      // counts its 100 padded bases from the other end
      {true, true, {"25:25", "30:30", "35:35"}, {"25:76", "30:71", "35:66"}, 48},
  };
  for (const auto& c : aCases) {
    traceFixture f(sCons);
    LocatedFragment* pRead = f.pRead("r1", 1, 100, 10, c.bComplemented);
    f.pOpen(40);
    sorvelParameters::pGlobalSorvelParameters_->bCountPads_ = c.bCountPads;
    f.pWin->popupTracesByConsensusPosition(pRead, 40);
    headlessTedWinDisplay* g = f.pDisplay(0);
    g->aCalls_.clear();
    f.pPane(0)->drawScale(false, true);
    const std::vector<std::string> aCons = aScaleNumbers(g, 15), aRead = aScaleNumbers(g, 30);
    for (const std::string& so : c.aConsensus) EXPECT_TRUE(bHas(aCons, so)) << so;
    for (const std::string& so : c.aRead) EXPECT_TRUE(bHas(aRead, so)) << so << " complemented " << c.bComplemented;
    // ticks: one line per ticked column besides the scale line
    EXPECT_EQ(static_cast<int>(g->aCallsStartingWith("line scale").size()) - 1, c.nTicks);
    if (!c.bCountPads) {
      EXPECT_FALSE(bHas(aCons, "30:30"));
    }
  }
}

TEST(TracePaneDrawing, CalledBasesRowsSkipPadsAndTheEditableRowShowsThem) {
  std::string sCons = sConsensus(120);
  sCons[49] = '*';
  traceFixture f(sCons);
  LocatedFragment* pRead = f.pRead("r1", 1, 100);
  f.pOpen(50);
  f.pWin->popupTracesByConsensusPosition(pRead, 50);
  headlessTedWinDisplay* g = f.pDisplay(0);
  TedWinDisplay::bTracesGCSetToDashed_ = false;
  g->aCalls_.clear();
  f.pPane(0)->drawBasesAndTraces(false);
  int s = 0, e = 0;
  g->getSavedRangeOfConsensusPositions(s, e);
  const std::vector<std::string> aPhd = g->aCallsStartingWith("text phd ");
  const std::vector<std::string> aEdt = g->aCallsStartingWith("image edt ");
  EXPECT_EQ(static_cast<int>(aEdt.size()), e - s + 1);
  EXPECT_EQ(static_cast<int>(aPhd.size()), e - s);  // the pad is not drawn
  for (const std::string& so : aPhd) EXPECT_EQ(so.find('*'), std::string::npos) << so;
  EXPECT_EQ(std::count_if(aEdt.begin(), aEdt.end(), [](const std::string& so) { return so.back() == '*'; }), 1);
  // the base caller's row is upper case, the editable row in the quality's case
  for (const std::string& so : aPhd) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(so.back()))) << so;
  // made-up traces are dashed; a pane with real ones sets them solid again
  EXPECT_TRUE(bHas(g->aCalls_, "dashed"));
  pRead->bFakeTraces_ = false;
  g->aCalls_.clear();
  f.pPane(0)->drawTraces();
  EXPECT_TRUE(bHas(g->aCalls_, "solid"));
}

// ---- automatic scaling ----

struct scalingFixture : traceFixture {
  LocatedFragment* pRead;
  headlessTedWinDisplay* g = nullptr;
  scalingFixture() : traceFixture(sConsensus(120)) {
    pRead = traceFixture::pRead("r1", 1, 100);
    pOpen(50);
    pWin->popupTracesByConsensusPosition(pRead, 50);
    g = pDisplay(0);
    // Points 5 .. 54 are shown: the bases at peaks 10 .. 50; the channel of
    // base i is 10 i at its peak, every other value 0.
    g->nWidth_ = 84;
    g->nLeftMostPoint_ = 5;
    EXPECT_EQ(g->nGetTraceWindowPointsWide(), 50);
    TraceFile* pTrace = pRead->pTraceFile_;
    for (auto* pChannel : {pTrace->pTraceA_, pTrace->pTraceC_, pTrace->pTraceG_, pTrace->pTraceT_})
      for (int i = 0; i < pChannel->length(); ++i) (*pChannel)[static_cast<size_t>(i)] = 0;
    pTrace->nMinTraceValue_ = 0;
    for (int i = 1; i <= 5; ++i) setPeakValue(i, 10 * i);
  }
  void setPeakValue(int i, unsigned int nValue) {
    TraceFile* pTrace = pRead->pTraceFile_;
    const char c = (*pRead)[i].cBase_;
    auto* pChannel = c == 'a' ? pTrace->pTraceA_ : c == 'c' ? pTrace->pTraceC_ : c == 'g' ? pTrace->pTraceG_
                                                                                      : pTrace->pTraceT_;
    (*pChannel)[static_cast<size_t>(pRead->nGetPointPos(i))] = nValue;
  }
};

TEST(TraceScaling, ThePercentileChoosesTheSamplePeakAndNeverIndexesOutside) {
  scalingFixture f;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const struct {
    int nPercentile;
    int nSample;
  } aCases[] = {{100, 50}, {50, 20}, {1, 10}, {0, 10}, {150, 50}, {-20, 10}};
  for (const auto& c : aCases) {
    pCP->nAutomaticallyScaleTracesSamplePeakPercentile_ = c.nPercentile;
    EXPECT_FLOAT_EQ(f.g->fGetScaleFactorToAutomaticallyScaleTraces(), 50 * 0.99f / c.nSample) << c.nPercentile;
  }
  // peaks of height 0: no division by zero
  for (int i = 1; i <= 5; ++i) f.setPeakValue(i, 0);
  pCP->nAutomaticallyScaleTracesSamplePeakPercentile_ = 100;
  EXPECT_FLOAT_EQ(f.g->fGetScaleFactorToAutomaticallyScaleTraces(), 50 * 0.99f);
  // no called base in view
  f.g->nLeftMostPoint_ = 3000;
  EXPECT_FLOAT_EQ(f.g->fGetScaleFactorToAutomaticallyScaleTraces(), 100.0f);
}

TEST(TraceScaling, TheChosenPeakReachesTheTopAndTallValuesStayIn16Bits) {
  scalingFixture f;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  f.g->aCalls_.clear();
  f.g->drawTrace('A');  // base 1 is 'a', its peak (point 10) the smallest sample
  f.g->aCalls_.clear();
  const char c5 = static_cast<char>(std::toupper((*f.pRead)[5].cBase_));
  f.g->drawTrace(c5);
  const std::vector<std::string> a = f.g->aCallsStartingWith(std::string("trace ") + c5);
  ASSERT_EQ(a.size(), 1u);
  // point 50 is at x = (50 - 5) * 5 / 3 = 75; 50 pixels high, 0.99 of it: y = 1
  EXPECT_NE(a[0].find(" 75,1 "), std::string::npos) << a[0];
  // with the scale off one unit is one pixel: a huge value is kept in range
  pCP->bAutomaticallyScaleTraces_ = false;
  f.setPeakValue(5, 10000000);
  f.g->aCalls_.clear();
  f.g->drawTrace(c5);
  const std::string so = f.g->aCallsStartingWith(std::string("trace ") + c5)[0];
  EXPECT_NE(so.find(" 75,-30000 "), std::string::npos) << so;
}

// ---- alignment and scrolling ----

TEST(TraceAlignment, PanesLineUpUnderTheMasterAtTheCursorColumn) {
  traceFixture f(sConsensus(300));
  LocatedFragment* pSlow = f.pRead("slow", 1, 200, 14);
  LocatedFragment* pFast = f.pRead("fast", 20, 200, 10);
  LocatedFragment* pLeft = f.pRead("left", 1, 30, 10);  // ends left of what the master shows
  f.pOpen(100);
  f.pWin->popupTracesByConsensusPosition(pLeft, 20);
  f.pWin->popupTracesByConsensusPosition(pSlow, 100);
  f.pWin->popupTracesByConsensusPosition(pFast, 100);  // the master
  Teditor* p = f.pTeditor();
  TedWinDisplay* gMaster = f.pDisplay(2);
  ASSERT_EQ(p->pGuiTedWinScrollMaster_, gMaster);
  f.pWin->moveCursorToFragPos(100, pFast);
  TedWinDisplay* gSlow = f.pDisplay(1);
  // the cursor column at the same pixel; five bases each side as wide
  EXPECT_NEAR(gSlow->nPixelXFromConsPos(100), gMaster->nPixelXFromConsPos(100), 1);
  EXPECT_NEAR(gSlow->dHorizontalMagnification_, gMaster->dHorizontalMagnification_ * 10 / 14, 0.02);
  EXPECT_EQ(gSlow->nHorizontalSliderValue_, static_cast<int>(30 * gSlow->dHorizontalMagnification_ / 5));
  // the read that ends left of the master's columns is blanked, scroll bar at the far right
  TedWinDisplay* gLeft = f.pDisplay(0);
  EXPECT_TRUE(f.pPane(0)->bScrolledOffScreen());
  EXPECT_EQ(gLeft->nLeftMostPoint_, f.pPane(0)->nNumberOfTracePoints() + 2 * gLeft->nGetTraceWindowPointsWide());
  EXPECT_EQ(gLeft->scrollBar_.nValue, f.pPane(0)->nNumberOfTracePoints() - gLeft->nGetTraceWindowPointsWide());

  // The user scrolls the master: the others follow to its new columns.
  f.pPane(2)->userMovedScrollBar(gMaster->nLeftMostPoint_ + 300);
  const int nCentre = gMaster->nConsPosFromPixelX(400);
  EXPECT_NEAR(gSlow->nConsPosFromPixelX(400), nCentre, 1);
  // Not scrolling together: the others stay.
  p->changeAllTedWinsScrollTogether(false, gMaster);
  const int nSlowLeft = gSlow->nLeftMostPoint_;
  f.pPane(2)->userMovedScrollBar(gMaster->nLeftMostPoint_ + 300);
  EXPECT_EQ(gSlow->nLeftMostPoint_, nSlowLeft);
  EXPECT_FALSE(static_cast<headlessTedWinDisplay*>(gSlow)->bTogetherButtons_);
}

TEST(TraceScrolling, CursorKeysAutomaticScrollingAndTheComplementedContig) {
  traceFixture f(sConsensus(300));
  LocatedFragment* pRead = f.pRead("r1", 10, 200, 10);
  f.pOpen(60);
  f.pWin->popupTracesByConsensusPosition(pRead, 60);
  TedWin* pPane = f.pPane(0);
  headlessTedWinDisplay* g = f.pDisplay(0);
  // the left arrow at the read's first base: the bell, the cursor stays
  f.pWin->moveCursorToFragPos(10, pRead);
  pPane->userPushedArrowKey(true);
  EXPECT_EQ(g->nBells_, 1);
  EXPECT_EQ(f.pWin->editCursor_.nConsPos_, 10);
  pPane->userPushedArrowKey(false);
  EXPECT_EQ(f.pWin->editCursor_.nConsPos_, 11);

  // dragging past the right edge scrolls 15 columns at once, then on each timer
  pPane->scrollToConsPosAndRefresh(60);
  int s = 0, e = 0;
  g->getSavedRangeOfConsensusPositions(s, e);
  pPane->startHighlight(s + 5);
  g->buttonMotion(900);
  int s2 = 0, e2 = 0;
  g->getSavedRangeOfConsensusPositions(s2, e2);
  EXPECT_EQ(s2, s + 15);
  EXPECT_EQ(g->nTimerArmed_, 1);
  EXPECT_TRUE(SorVel::pGlobalSorVel_->pSelection_->bDraggedOffTracePane_);
  g->automaticScrollingTimerExpired();
  g->getSavedRangeOfConsensusPositions(s2, e2);
  EXPECT_EQ(s2, s + 30);
  EXPECT_EQ(SorVel::pGlobalSorVel_->pSelection_->nEndConsPos_, e2);
  g->buttonMotion(400);  // back inside: the timer stops, the highlight goes on
  EXPECT_EQ(g->nTimerRemoved_, 1);
  EXPECT_TRUE(SorVel::pGlobalSorVel_->pSelection_->bSelectionActive_);
  g->buttonReleased(2, 400);
  EXPECT_FALSE(SorVel::pGlobalSorVel_->pSelection_->bSelectionActive_);

  // After the contig is complemented the pane shows the same stretch mirrored.
  const int T = pPane->nNumberOfTracePoints();
  const int W = g->nGetTraceWindowPointsWide();
  g->nLeftMostPoint_ = 100;
  pPane->refreshAfterCompContig();
  EXPECT_EQ(g->nLeftMostPoint_, T - (100 + W));
}

// A navigator that puts the cursor on the consensus takes the first pane of
// the trace window along, to 12 columns before the position, whether the
// aligned reads window had to move or not; a show-all-traces window stays.
TEST(TraceScrolling, TheCursorPutOnTheConsensusTakesTheFirstPaneAlong) {
  traceFixture f(sConsensus(400));
  LocatedFragment* pFirst = f.pRead("first", 1, 390);
  LocatedFragment* pSecond = f.pRead("second", 4, 390);
  f.pOpen(60);
  f.pWin->popupTracesByConsensusPosition(pFirst, 60);
  f.pWin->popupTracesByConsensusPosition(pSecond, 200);
  f.pTeditor()->changeAllTedWinsScrollTogether(false, f.pDisplay(1));
  for (int nPos : {300, 310, 20}) {  // the window moves, stays, moves back
    SCOPED_TRACE(nPos);
    f.pWin->scrollToConsensusPosInCenterAndSetCursorOnConsensus(nPos);
    int s = 0, e = 0;
    f.pDisplay(0)->getSavedRangeOfConsensusPositions(s, e);
    EXPECT_EQ(s, nPos - 12);
    EXPECT_EQ(f.pWin->editCursor_.nConsPos_, nPos);
  }

  f.pWin->showAllTracesByConsensusPosition(100);
  ASSERT_TRUE(f.pTeditor()->bShowAllTraces());
  int s = 0, e = 0;
  f.pDisplay(0)->getSavedRangeOfConsensusPositions(s, e);
  f.pWin->scrollToConsensusPosInCenterAndSetCursorOnConsensus(300);
  int s2 = 0, e2 = 0;
  f.pDisplay(0)->getSavedRangeOfConsensusPositions(s2, e2);
  EXPECT_EQ(s2, s);
}

TEST(TracePaneKeys, KeysWithoutAnEditActOrRingTheBell) {
  traceFixture f(sConsensus(120));
  LocatedFragment* pRead = f.pRead("r1", 1, 100);
  f.pOpen(50);
  f.pWin->popupTracesByConsensusPosition(pRead, 50);
  headlessTedWinDisplay* g = f.pDisplay(0);
  for (char c : {'u', 'e', '1', 'Q'}) g->keyPressed(eTraceKeyOther, c);
  g->keyPressed(eTraceKeyOther, 0);
  EXPECT_EQ(g->nBells_, 5);
  g->keyPressed(eTraceKeyShiftOrControl, 0);
  EXPECT_EQ(g->nBells_, 5);
  testing::internal::CaptureStderr();
  g->keyPressed(eTraceKeyBackSpace, 8);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("To delete a base, overstrike with a *"), std::string::npos);
  // the up and down arrows without a cursor
  testing::internal::CaptureStderr();
  g->keyPressed(eTraceKeyUp, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Please first set the cursor by clicking on the edt line"),
            std::string::npos);
}

}  // namespace
