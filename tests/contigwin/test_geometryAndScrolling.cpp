// The aligned reads window without a display: its measures, where it opens,
// how it scrolls and resizes, and the names column.
#include <gtest/gtest.h>

#include <string>

#include "editConsensus.h"
#include "locatedFragment.h"
#include "vek_exception.h"
#include "windowTestSupport.h"

namespace {

std::string sBasesOfLength(int n) {
  std::string s(static_cast<size_t>(n), 'a');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = "acgt"[(i * 7 + i / 5) % 4];
  return s;
}

TEST(WindowGeometry, ColumnsAndLinesAtGivenWidthsAndFonts) {
  const struct {
    int nWidth, nHeight, W, H;
    int nPrefix;  // chars of read prefix in the view
    int nX0, nColumns, nReads;
  } aCases[] = {
      // 600 pixels, W 8, names 20 chars (160), H 13: bases from 183, 53 columns
      {600, 400, 8, 13, 0, 183, 53, 26},
      {600, 400, 9, 15, 0, 205, 44, 22},
      {600, 400, 9, 15, 3, 232, 41, 22},  // a 3-character prefix column
      {100, 120, 9, 15, 0, 205, 1, 4},    // narrower than the names: still one column
      {205, 60, 9, 15, 0, 205, 1, 0},
      {214, 60, 9, 15, 0, 205, 2, 0},
  };
  for (const auto& c : aCases) {
    windowFixture f("acgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgt");
    LocatedFragment* pRead = f.model.pAddRead("r1", "acgtacgt", 1);
    pRead->soReadPrefix_ = RWCString('p', c.nPrefix);
    ContigWin* pWin = f.pOpen(1, c.nWidth, c.nHeight, c.W, c.H);
    headlessDisplay* p = f.pDisplay();
    SCOPED_TRACE(c.nWidth);
    EXPECT_EQ(p->nFragmentBasesStartPixelX(), c.nX0);
    EXPECT_EQ(pWin->nGetDisplayedBasesWide(), c.nColumns);
    EXPECT_EQ(pWin->nGetDisplayedReadsHigh(), c.nReads);
    // the window made for N columns and lines shows exactly those
    p->resizeContigWindow(60, 20);
    EXPECT_EQ(pWin->nGetDisplayedBasesWide(), 60);
    EXPECT_EQ(pWin->nGetDisplayedReadsHigh(), 20);
  }
}

TEST(WindowGeometry, VerticalLayoutWithAndWithoutTranslationAndSeparator) {
  windowFixture f(sBasesOfLength(200).c_str());
  f.model.pAddRead("top", "acgtacgtac", 5);
  f.model.pAddRead("bottom", "acgtacgtac", 6, true);
  ContigWin* pWin = f.pOpen(10, 600, 400, 9, 15);  // A 12, D 3
  headlessDisplay* p = f.pDisplay();
  const int S = 22, B = S + 7 + 15;  // S = (int)(1.5 H), B = S + (int)(0.5 H) + H
  EXPECT_EQ(p->nScaleLinePixelY(), S);
  EXPECT_EQ(p->nConsensusBaselinePixelY_, B);
  EXPECT_EQ(p->nFragLineToPixelY(0), B + 3 + 7 + 12);
  // sorted by strand with a top-strand read shown: the bottom reads sit 7 lower
  EXPECT_TRUE(pWin->bDrawSeparatorBetweenTopAndBottomStrandReads());
  EXPECT_EQ(p->nFragLineToPixelY(1), B + 3 + 7 + 12 + 15 + 7);
  EXPECT_EQ(p->nDirectionSepLinePixelY(), B + 3 + 7 + 15 + 3);
  // scrolled past the top-strand reads: no separator, no extra 7 pixels
  pWin->verticalScrollBarMoved(1);
  EXPECT_FALSE(pWin->bDrawSeparatorBetweenTopAndBottomStrandReads());
  EXPECT_EQ(p->nFragLineToPixelY(1), B + 3 + 7 + 12);
  EXPECT_EQ(p->nFragLineToPixelY(0), -1);
  EXPECT_EQ(p->nTagBarHeight(), 7);  // 50 % of 15
  p->setConsensusBaselinePixelY(1);
  EXPECT_EQ(p->nConsensusBaselinePixelY_, B + 3 * 15);
}

TEST(WindowOpening, CentresTheRequestedPositionUnlessClamped) {
  const struct {
    int nPos, nLeft;
  } aCases[] = {
      {100, 100 - 44 / 2},  // 44 columns: the position at column 22
      {5, 1},               // left of the first position: from the first position
      {-50, 1},
      {400, 300},           // far past the end: the last position at the left edge
  };
  for (const auto& c : aCases) {
    windowFixture f(sBasesOfLength(300).c_str());
    f.model.pAddRead("r", sBasesOfLength(290).c_str(), 1);
    ContigWin* pWin = f.pOpen(c.nPos);
    EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, c.nLeft) << c.nPos;
    EXPECT_EQ(pWin->nTopVisibleReadLine_, 0);
    EXPECT_EQ(f.pDisplay()->soContigLabel_, "Contig1");
    EXPECT_TRUE(f.pDisplay()->bButtonsSensitive_);
  }
}

TEST(WindowOpening, LongReadNamesWidenTheColumnAndTheWindowCentresAgain) {
  windowFixture f(sBasesOfLength(300).c_str());
  f.model.pAddRead(std::string(30, 'n').c_str(), sBasesOfLength(290).c_str(), 1);
  ContigWin* pWin = f.pOpen(150, 600);
  EXPECT_EQ(f.pDisplay()->nRoomForReadNames_, 30);
  const int nColumns = pWin->nGetDisplayedBasesWide();  // (600 - (270 + 25) + 9) / 9
  EXPECT_EQ(nColumns, 34);
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, 150 - nColumns / 2);
}

TEST(WindowNames, TooLongNamesFallBackAndWarnOnce) {
  windowFixture f(sBasesOfLength(300).c_str());
  f.model.pAddRead(std::string(40, 'n').c_str(), sBasesOfLength(290).c_str(), 1);
  sorvelParameters::pGlobalSorvelParameters_->bAlreadyWarnedAboutLongReadNames_ = false;
  testing::internal::CaptureStderr();
  ContigWin* pWin = f.pOpen(150, 500);  // 40 chars would leave 13 columns
  EXPECT_EQ(f.pDisplay()->nRoomForReadNames_, 20);
  pWin->resetRoomForReadNames();
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(soErr.find("your read names are very long"), std::string::npos);
  EXPECT_TRUE(sorvelParameters::pGlobalSorvelParameters_->bAlreadyWarnedAboutLongReadNames_);
  // wide enough: the whole name fits
  f.pDisplay()->nWidth_ = 1200;
  pWin->resetRoomForReadNames();
  EXPECT_EQ(f.pDisplay()->nRoomForReadNames_, 40);
  // without automatic expansion the configured width holds
  sorvelParameters::pGlobalSorvelParameters_->bAlignedReadsWindowAutomaticallyExpandRoomForReadNames_ = false;
  pWin->resetRoomForReadNames();
  EXPECT_EQ(f.pDisplay()->nRoomForReadNames_, 20);
}

TEST(WindowScrolling, HorizontalCommandsFromTheirStartingEdges) {
  const int nLength = 500;
  const struct {
    const char* szCommand;
    int nFrom, nTo;
  } aCases[] = {
      {"rightright", 1, 46},  // a window less 8, with 53 columns
      {"right", 1, 27},       // half a window
      {"left", 100, 74},
      {"leftleft", 100, 55},
      {"leftleft", 20, 1},
      {"rightright", 440, nLength - 53 + 1},
      {"right", 448, nLength - 53 + 1},
      {"center-hidden", 200, 300 - 53 / 2 + 1},  // centre on 300: at column 25
      {"center-shown", 200, 200},                // 220 is shown: no move
      {"left end", 300, 1},
      {"right end", 1, nLength - 53 + 1},
  };
  for (const auto& c : aCases) {
    windowFixture f(sBasesOfLength(nLength).c_str());
    f.model.pAddRead("r", sBasesOfLength(nLength).c_str(), 1);
    ContigWin* pWin = f.pOpen(1, 600, 400, 8, 13);
    ASSERT_EQ(pWin->nGetDisplayedBasesWide(), 53);
    pWin->scrollToConsensusPos(c.nFrom);
    ASSERT_EQ(pWin->nLeftEdgeConsensusPosition_, c.nFrom);
    const std::string so = c.szCommand;
    if (so == "rightright") pWin->scrollRightRight();
    if (so == "right") pWin->scrollRight();
    if (so == "left") pWin->scrollLeft();
    if (so == "leftleft") pWin->scrollLeftLeft();
    if (so == "center-hidden") pWin->scrollToConsensusPosInCenter(300);
    if (so == "center-shown") pWin->scrollToConsensusPosInCenter(220);
    if (so == "left end") pWin->scrollToLeftOrRightEndOfConsensus(true);
    if (so == "right end") pWin->scrollToLeftOrRightEndOfConsensus(false);
    EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, c.nTo) << c.szCommand << " from " << c.nFrom;
    EXPECT_EQ(f.pDisplay()->horizontalScrollBar_.nValue, c.nTo);
    // the view is the shown stretch
    EXPECT_EQ(pWin->pContigView_->nStartConsPos_, c.nTo);
    EXPECT_EQ(pWin->pContigView_->nEndConsPos_, pWin->nGetRightEdgeConsensusPosition());
  }
}

TEST(WindowScrolling, ScrollBarsFollowTheContigAndTheReads) {
  windowFixture f(sBasesOfLength(300).c_str());
  for (int n = 0; n < 30; ++n) f.model.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(100).c_str(), 1 + n);
  ContigWin* pWin = f.pOpen(50);  // 44 columns, 22 lines
  const scrollBarValues& h = f.pDisplay()->horizontalScrollBar_;
  EXPECT_EQ(h.nMinimum, 1);
  EXPECT_EQ(h.nMaximum, 301);
  EXPECT_EQ(h.nSliderSize, 44);
  EXPECT_EQ(h.nPageIncrement, 36);
  const scrollBarValues& v = f.pDisplay()->verticalScrollBar_;
  EXPECT_EQ(v.nMaximum, 30);
  EXPECT_EQ(v.nSliderSize, 22);
  // a top line past the last read still gives a usable scroll bar
  const scrollBarValues past = verticalScrollBarValues(40, 0, 29, 19);
  EXPECT_GE(past.nSliderSize, 1);
  EXPECT_LE(past.nValue, past.nMaximum - past.nSliderSize);
  EXPECT_EQ(past.nValue, 40);
  const scrollBarValues none = verticalScrollBarValues(0, 0, -1, 19);
  EXPECT_GE(none.nSliderSize, 1);
  EXPECT_EQ(none.nValue, 0);
  // a contig shorter than the window: the slider fits its range
  const scrollBarValues shortContig = horizontalScrollBarValues(-5, 1, 20, 44);
  EXPECT_EQ(shortContig.nSliderSize, 20);
  EXPECT_EQ(shortContig.nValue, 1);

  // the wheel stops at both ends with the bell
  pWin->verticalScrollBarMoved2(-1);
  EXPECT_EQ(f.pDisplay()->nBells_, 1);
  pWin->verticalScrollBarMoved2(+1);
  EXPECT_EQ(pWin->nTopVisibleReadLine_, 1);
  EXPECT_TRUE(f.pDisplay()->bScrollBarHighlighted_);
  pWin->verticalScrollBarMoved(f.pDisplay()->nGetMaxMinusSliderOfVerticalScrollBar());
  pWin->verticalScrollBarMoved2(+1);
  EXPECT_EQ(f.pDisplay()->nBells_, 2);
  EXPECT_EQ(pWin->nTopVisibleReadLine_, 30 - 22);
}

TEST(WindowScrolling, MakingAReadVisibleScrollsJustFarEnough) {
  windowFixture f(sBasesOfLength(300).c_str());
  for (int n = 0; n < 30; ++n) f.model.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(100).c_str(), 1 + n);
  ContigWin* pWin = f.pOpen(50);
  headlessDisplay* p = f.pDisplay();
  LocatedFragment* pRead = pWin->pContigView_->pLocatedFragmentGet(25);
  pWin->verticalScrollToMakeThisReadVisible(pRead);
  EXPECT_FALSE(p->bReadLineIsBelowBottomOfWindow(25));
  EXPECT_TRUE(p->bReadLineIsBelowBottomOfWindow(26));
  const int nTop = pWin->nTopVisibleReadLine_;
  pWin->verticalScrollToMakeThisReadVisible(pWin->pContigView_->pLocatedFragmentGet(nTop + 2));
  EXPECT_EQ(pWin->nTopVisibleReadLine_, nTop);  // already visible
  pWin->verticalScrollToMakeThisReadVisible(pWin->pContigView_->pLocatedFragmentGet(1));
  EXPECT_EQ(pWin->nTopVisibleReadLine_, 1);
}

TEST(WindowScrolling, CentringWithTheCursorSortsThereAndResetsTheTopLine) {
  windowFixture f(sBasesOfLength(400).c_str());
  for (int n = 0; n < 30; ++n) f.model.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(100).c_str(), 1 + 9 * n);
  ContigWin* pWin = f.pOpen(50);
  pWin->verticalScrollBarMoved(3);
  pWin->scrollToConsensusPosInCenterAndSetCursorOnConsensus(300);
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, 300 - 44 / 2 + 1);
  EXPECT_EQ(pWin->nTopVisibleReadLine_, 0);
  EXPECT_FALSE(f.pDisplay()->bScrollBarHighlighted_);
  EXPECT_EQ(pWin->editCursor_.pContig_, f.model.pContig.get());
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 300);
  EXPECT_EQ(pWin->pContigView_->cHowSorted_, 'q');
  EXPECT_EQ(f.pDisplay()->soMessageAtBottom_, "reads sorted by quality in 9bp window about 300");
  const std::vector<std::string> aLines = f.pDisplay()->aCallsStartingWith("vertical line");
  ASSERT_FALSE(aLines.empty());
  for (const std::string& so : aLines) EXPECT_EQ(so, "vertical line 21");
  EXPECT_THROW(pWin->scrollToConsensusPosInCenterAndSetCursorOnConsensus(401), ProgramLogicError);
  // a later horizontal move sorts again at the shown cursor
  pWin->scrollToConsensusPos(280);
  EXPECT_EQ(pWin->pContigView_->cHowSorted_, 'q');
  pWin->getNewContigView();  // a renewed view keeps the order the message line names
  EXPECT_EQ(pWin->pContigView_->cHowSorted_, 'q');
  pWin->scrollToConsensusPos(100);  // the cursor is off screen: the standing order
  EXPECT_EQ(pWin->pContigView_->cHowSorted_, 's');
}

TEST(WindowCursor, MovesOntoTheConsensusAndReadsOnlyWithinThem) {
  windowFixture f(sBasesOfLength(200).c_str());
  LocatedFragment* pRead = f.model.pAddRead("r", sBasesOfLength(50).c_str(), 120);
  ContigWin* pWin = f.pOpen(30);
  pWin->moveCursorToConsPos(0);
  pWin->moveCursorToConsPos(201);
  EXPECT_FALSE(pWin->editCursor_.bIsSet());
  pWin->moveCursorToConsPos(40);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 40);
  pWin->moveCursorToFragPos(150, pRead);  // scrolls to show it
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, pRead);
  EXPECT_TRUE(pWin->bIsEditCursorVisible());
  EXPECT_THROW(pWin->moveCursorToFragPos(100, pRead), ProgramLogicError);
  pWin->clearAllCursors();
  EXPECT_FALSE(pWin->editCursor_.bIsSet());
  EXPECT_THROW(pWin->editCursor_.validate(), ProgramLogicError);
}

TEST(WindowResize, RedrawsWithoutClearingWhenTheShapeStays) {
  windowFixture f(sBasesOfLength(300).c_str());
  f.model.pAddRead("r", sBasesOfLength(290).c_str(), 1);
  ContigWin* pWin = f.pOpen(100);
  headlessDisplay* p = f.pDisplay();
  p->aCalls_.clear();
  p->nHeight_ += 30;  // taller: the same reads
  pWin->windowResized();
  EXPECT_TRUE(p->aCallsStartingWith("clear").empty());
  p->aCalls_.clear();
  p->nWidth_ = 1600;  // wider: the long read stays, but a new read comes in
  f.model.pAddRead("far", "acgt", 200);
  pWin->windowResized();
  EXPECT_EQ(p->aCallsStartingWith("clear").size(), 1u);
  EXPECT_EQ(f.pDisplay()->horizontalScrollBar_.nSliderSize, pWin->nGetDisplayedBasesWide());
}

TEST(WindowViews, EveryNewViewReplacesAndFreesTheOldOne) {
  windowFixture f(sBasesOfLength(2000).c_str());
  for (int n = 0; n < 100; ++n)
    f.model.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(200).c_str(), 1 + 17 * n);
  ContigWin* pWin = f.pOpen(100);
  // Many moves in a row; the leak check of the sanitizer build finds any
  // view left behind.
  for (int n = 0; n < 300; ++n) pWin->horizontalScrollBarMoved(1 + (n * 37) % 1900);
  pWin->getNewContigView();
  EXPECT_EQ(pWin->pContigView_->nStartConsPos_, pWin->nLeftEdgeConsensusPosition_);
  ContigWin empty;
  empty.getNewContigView();  // no contig: nothing
  EXPECT_EQ(empty.pContigView_, nullptr);
  EXPECT_EQ(pHeadless(&empty)->horizontalScrollBar_.nSliderSize, 10);
}

}  // namespace

namespace {

// An edit tells the window what to bring up to date: a complemented contig
// maps the window to the complemented coordinates; a column of pads resets
// the scroll range as well as redrawing.
TEST(WindowEdits, ComplementingThroughAnEditMapsTheWindow) {
  windowFixture f(sBasesOfLength(300).c_str());
  f.model.pAddRead("r", sBasesOfLength(290).c_str(), 1);
  ContigWin* pWin = f.pOpen(100);
  ASSERT_EQ(pWin->nLeftEdgeConsensusPosition_, 78);
  EditComplementContig complement(f.model.pContig.get());
  complement.doEditSpecific();
  f.pDisplay()->aCalls_.clear();
  pWin->editNotify(&complement);
  // columns 78..121 are 180..223 of the complemented contig
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, 180);
  EXPECT_FALSE(f.pDisplay()->aCalls_.empty());

  EditInsertColOfPads insert(f.model.pContig.get(), 250);
  insert.doEditSpecific();
  f.pDisplay()->aCalls_.clear();
  pWin->editNotify(&insert);
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, 180);
  EXPECT_FALSE(f.pDisplay()->aCalls_.empty());
}

}  // namespace
