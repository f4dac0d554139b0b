// What keys, clicks, drags and pointer motion do in an aligned reads window,
// read from the window's state and from what it asked of its screen layer:
// the cursor moves, the base-quality and tag lines, the typed position, the
// selection with its X text and its scrolling off the edges, the tag dialog
// of a middle drag, the popup menu's items and the trace requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assembly.h"
#include "contigWinPopupMenu.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "selection.h"
#include "sorvel.h"
#include "teditor.h"
#include "tedwin.h"
#include "traceTestSupport.h"
#include "vek_exception.h"
#include "wholeReadItem.h"
#include "windowTestSupport.h"

namespace {

selection* pSelection() { return SorVel::pGlobalSorVel_->pSelection_; }

// Pixels of a window: the middle of a column on the consensus line or on a
// read line, and of a character of the names column.
struct pixels {
  const headlessDisplay* p;
  int x(int nColumn) const { return p->nFragmentBasesStartPixelX() + nColumn * p->nCharWidth_ + p->nCharWidth_ / 2; }
  int yConsensus() const { return p->nConsensusBaselinePixelY_ - 2; }
  int yRead(int nLine) const { return p->nFragLineToPixelY(nLine) - 2; }
  int xName(int nCharacter) const { return nCharacter * p->nCharWidth_ - p->nCharWidth_ / 2; }
};

std::string soErrorsOf(const std::function<void()>& call) {
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStderr();
}

bool bContains(const std::string& so, const std::string& soPart) { return so.find(soPart) != std::string::npos; }

// A contig of 300 bases; reads "r0" over 1..100, "r1" over 50..250 and
// "r2" over 150..290, shown from position 1 (44 columns); the reads have
// peaks, so their traces can be shown (made up at the peaks).
struct threeReads {
  traceSettings traces;
  windowFixture f;
  LocatedFragment *pR0, *pR1, *pR2;
  ContigWin* pWin = nullptr;
  threeReads() : f(sBases(300).c_str()) {
    pParameters()->soShowReadsAtCursorSortedHow_ = "none";
    pR0 = pRead("r0", 1, 100);
    pR1 = pRead("r1", 50, 201);
    pR2 = pRead("r2", 150, 141);
  }
  LocatedFragment* pRead(const char* szName, int nStart, int nLength, bool bComplemented = false) {
    LocatedFragment* p = f.model.pAddRead(
        szName, sBases(300).substr(static_cast<size_t>(nStart - 1), static_cast<size_t>(nLength)).c_str(), nStart,
        bComplemented);
    f.model.addPeaks(p, 10);
    p->bPHDHasTraceArrayIndexes_ = true;
    return p;
  }
  ContigWin* pOpen(int nPos) {
    pWin = f.pOpen(nPos);
    pWin->nLeftEdgeConsensusPosition_ = 1;
    pWin->scrollToConsensusPos(1);
    return pWin;
  }
  pixels px() const { return pixels{f.pDisplay()}; }
  int nLineOf(LocatedFragment* pRead) const { return pWin->nGetReadLineFromLocatedFragment(pRead); }
};

TEST(WindowClicks, LeftButtonByAreaMovesTheCursorShowsTheQualityAndStartsASelection) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  const pixels px = t.px();
  const int nLine = t.nLineOf(t.pR0);
  pWin->inputButtonPress(1, 0, px.x(9), px.yRead(nLine));
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, t.pR0);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 10);
  EXPECT_TRUE(bContains(t.f.pDisplay()->soMessageLine_, "qual: "));
  EXPECT_TRUE(bContains(t.f.pDisplay()->soMessageLine_, ", read pos: 10, "));
  EXPECT_TRUE(pSelection()->bSelectionActive_);
  EXPECT_EQ(pSelection()->pLocatedFragment_, t.pR0);
  pWin->inputButtonRelease(1, px.x(9), px.yRead(nLine));
  EXPECT_EQ(t.f.pDisplay()->aSelectionsOffered_.back(), std::string(1, sBases(100)[9]));

  // Right of a read's last base: the cursor stays, the selection is refused.
  pWin->scrollToConsensusPos(90);
  const std::string soErrors = soErrorsOf([&] { pWin->inputButtonPress(1, 0, px.x(20), px.yRead(t.nLineOf(t.pR0))); });
  EXPECT_TRUE(bContains(soErrors, "If you are highlighting the read, you must be on the read bases"));
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 10);
  EXPECT_FALSE(pSelection()->bSelectionActive_);

  // The consensus line past the consensus's end: both refusals, in order.
  pWin->scrollToConsensusPos(300 - 43);
  const std::string soBoth = soErrorsOf([&] { pWin->inputButtonPress(1, 0, px.x(43) + 9, px.yConsensus()); });
  const size_t nCursor = soBoth.find("Cursor must be set on consensus or fragment bases");
  const size_t nHighlight = soBoth.find("If you are highlighting the consensus, you must be on the consensus");
  EXPECT_NE(nCursor, std::string::npos);
  EXPECT_NE(nHighlight, std::string::npos);
  EXPECT_LT(nCursor, nHighlight);

  // A name: its highlight switches and the name is offered; right of the
  // name (still in the names column) nothing happens.
  const int nLineR2 = t.nLineOf(t.pR2);
  pWin->inputButtonPress(1, 0, px.xName(2), px.yRead(nLineR2));
  EXPECT_TRUE(t.pR2->bHighlighted_);
  EXPECT_EQ(t.f.pDisplay()->aSelectionsOffered_.back(), "r2");
  pWin->inputButtonPress(1, 0, px.xName(5), px.yRead(nLineR2));
  EXPECT_TRUE(t.pR2->bHighlighted_);
  pWin->inputButtonPress(1, 0, px.xName(1), px.yRead(nLineR2));
  EXPECT_FALSE(t.pR2->bHighlighted_);
}

TEST(WindowClicks, MiddleAndRightButtonsByModifiers) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  const pixels px = t.px();
  headlessDisplay* pDisplay = t.f.pDisplay();
  // Shift-middle on the consensus: the four best traces there, the cursor
  // on the best read.
  pWin->inputButtonPress(2, nContigWinShiftBit, px.x(4), px.yConsensus());
  ASSERT_NE(pWin->pTeditor_, nullptr);
  EXPECT_EQ(pWin->pTeditor_->dapTedWins_.length(), 1);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, t.pR0);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 5);
  // The release after a Shift press opens no tag dialog.
  pWin->inputButtonRelease(2, px.x(4), px.yConsensus());
  EXPECT_EQ(pDisplay->nTagChoosers_, 0);
  std::string so;
  // Control and Shift: nothing; Control alone: a selection.
  so = soErrorsOf([&] {
    pWin->inputButtonPress(2, nContigWinShiftBit | nContigWinControlBit, px.x(6), px.yConsensus());
  });
  EXPECT_TRUE(so.empty()) << so;
  EXPECT_FALSE(pSelection()->bSelectionActive_);
  pWin->inputButtonPress(2, nContigWinControlBit, px.x(6), px.yConsensus());
  EXPECT_TRUE(pSelection()->bSelectionActive_);
  pWin->inputButtonRelease(2, px.x(6), px.yConsensus());
  EXPECT_EQ(pDisplay->nTagChoosers_, 1);  // cancelled
  EXPECT_FALSE(pSelection()->bSelectionActive_);

  // Right button: exactly Control opens the tag windows of the place; with
  // another modifier (Num Lock) the menu; the cursor moves either way.
  t.f.model.pAddReadTag(t.pR0, "comment", 3, 8);
  pWin->inputButtonPress(3, nContigWinControlBit, px.x(4), px.yRead(t.nLineOf(t.pR0)));
  EXPECT_EQ(pDisplay->aTagInfoWindows_.size(), 1u);
  EXPECT_EQ(pDisplay->nPopupMenus_, 0);
  pWin->inputButtonPress(3, nContigWinControlBit | (1u << 4), px.x(4), px.yRead(t.nLineOf(t.pR0)));
  EXPECT_EQ(pDisplay->nPopupMenus_, 1);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, t.pR0);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 5);
}

TEST(WindowKeys, ModifiersAloneAreSilentOtherKeysRingUnlessTheyMeanSomething) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  headlessDisplay* pDisplay = t.f.pDisplay();
  pWin->inputKeyPress(eKeyShiftOrControl, 0, 0, 0);
  EXPECT_EQ(pDisplay->nBells_, 0);
  pWin->inputKeyPress(eKeyOther, 0, 0, 0);  // Alt alone
  EXPECT_EQ(pDisplay->nBells_, 1);
  pWin->moveCursorToFragPos(20, t.pR0);
  pWin->inputKeyPress(eKeyOther, 'a', 0, 0);  // bases of reads are typed in the traces
  EXPECT_EQ(pDisplay->nBells_, 2);
  // Control-N, a user-defined key by default, runs its program (/bin/echo)
  // and rings nothing.
  testing::internal::CaptureStdout();
  pWin->inputKeyPress(eKeyOther, 14, 0, 0);
  EXPECT_TRUE(bContains(testing::internal::GetCapturedStdout(), "argument_for_first_key r0 20 Contig1 20 20 "));
  EXPECT_EQ(pDisplay->nBells_, 2);
}

TEST(WindowKeys, ArrowsAndBigStepsMoveAlongTheReadOrTheConsensus) {
  const struct {
    const char* szStart;  // "consensus" or a read
    int nFrom;
    contigWinKey eKey;
    char cChar;
    const char* szEnd;
    int nTo;
    int nBells;
  } aCases[] = {
      {"consensus", 1, eKeyLeft, 0, "consensus", 1, 1},
      {"consensus", 5, eKeyLeft, 0, "consensus", 4, 0},
      {"r1", 50, eKeyLeft, 0, "r1", 50, 1},        // the read's first base
      {"r1", 52, eKeyOther, '<', "r1", 52, 1},     // 10 back would leave the read
      {"r1", 70, eKeyOther, '<', "r1", 60, 0},
      {"r0", 20, eKeyOther, '>', "r0", 30, 0},
      {"r0", 95, eKeyOther, '>', "r0", 95, 1},
      {"consensus", 20, eKeyRight, 0, "consensus", 21, 0},
      {"consensus", 20, eKeyDown, 0, "r0", 20, 0},   // the first read over the column
      {"consensus", 120, eKeyDown, 0, "r1", 120, 0},  // r0 does not reach 120
      {"r0", 60, eKeyDown, 0, "r1", 60, 0},
      {"r1", 60, eKeyUp, 0, "r0", 60, 0},
      {"r1", 120, eKeyUp, 0, "consensus", 120, 0},  // none above: the consensus
      {"r2", 200, eKeyUp, 0, "r1", 200, 0},
      {"consensus", 20, eKeyUp, 0, "consensus", 20, 0},
      {"r0", 30, eKeyOther, 1, "r0", 1, 0},     // Control-A: the read's first base
      {"r1", 60, eKeyOther, 5, "r1", 250, 0},   // Control-E: its last
  };
  for (const auto& c : aCases) {
    threeReads t;
    ContigWin* pWin = t.pOpen(1);
    LocatedFragment* aReads[] = {t.pR0, t.pR1, t.pR2};
    auto pRead = [&](const std::string& so) -> LocatedFragment* {
      for (LocatedFragment* p : aReads)
        if (so == p->soGetName().data()) return p;
      return nullptr;
    };
    const std::string soStart = c.szStart;
    if (soStart == "consensus") {
      pWin->scrollToConsensusPosInCenter(c.nFrom);
      pWin->moveCursorToConsPos(c.nFrom);
    } else {
      pWin->moveCursorToFragPos(c.nFrom, pRead(soStart));
    }
    pWin->inputKeyPress(c.eKey, c.cChar, 0, 0);
    const std::string soCase = std::string(c.szStart) + " " + std::to_string(c.nFrom) + " key " +
                               std::to_string(c.eKey) + " " + std::to_string(c.cChar);
    const std::string soEnd = c.szEnd;
    if (soEnd == "consensus")
      EXPECT_EQ(pWin->editCursor_.pContig_, t.f.model.pContig.get()) << soCase;
    else
      EXPECT_EQ(pWin->editCursor_.pLocFrag_, pRead(soEnd)) << soCase;
    EXPECT_EQ(pWin->editCursor_.nConsPos_, c.nTo) << soCase;
    EXPECT_EQ(t.f.pDisplay()->nBells_, c.nBells) << soCase;
    // the cursor is on the screen after a move
    EXPECT_TRUE(pWin->bIsEditCursorVisible()) << soCase;
  }
}

TEST(WindowKeys, TheRightArrowScrollsTenColumnsFromTheEdgeAndRefusalsExplain) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  pWin->moveCursorToConsPos(34);  // column 33 of 44: just inside the margin
  pWin->inputKeyPress(eKeyRight, 0, 0, 0);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 35);
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, 2);
  pWin->inputKeyPress(eKeyOther, '>', 0, 0);  // beyond the margin: ten columns at once
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 45);
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, 12);
  // the cursor scrolled out of sight: the arrows ring, up and down explain
  pWin->scrollToConsensusPos(200);
  pWin->inputKeyPress(eKeyLeft, 0, 0, 0);
  EXPECT_EQ(t.f.pDisplay()->nBells_, 1);
  EXPECT_TRUE(bContains(soErrorsOf([&] { pWin->inputKeyPress(eKeyDown, 0, 0, 0); }),
                   "please set the cursor first in this window so I know where to move from"));
  pWin->clearAllCursors();
  EXPECT_TRUE(bContains(soErrorsOf([&] { pWin->inputKeyPress(eKeyLeft, 0, 0, 0); }),
                   "please set the cursor first so I know where to move from"));
  EXPECT_TRUE(bContains(soErrorsOf([&] { pWin->inputKeyPress(eKeyOther, 1, 0, 0); }),
                   "please set the cursor first so I know whether you want to go to the beginning of the consensus "
                   "or a read and which read"));
}

TEST(WindowPointer, TagLineFollowsThePointerAndKeepsQualityLines) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  const pixels px = t.px();
  tag* pComment = t.f.model.pAddReadTag(t.pR0, "comment", 5, 9);
  pComment->soComment_ = "check this";
  tag* pPolymorphism = t.f.model.pAddReadTag(t.pR0, "polymorphism", 7, 7);
  pPolymorphism->soComment_ = "";
  headlessDisplay* pDisplay = t.f.pDisplay();
  const int y = px.yRead(t.nLineOf(t.pR0));
  pWin->pointerMoved(px.x(6), y);  // position 7
  EXPECT_EQ(pDisplay->soMessageLine_, "tag types: comment polymorphism tag data: check this");
  pWin->pointerMoved(px.x(6) + 2, y);  // the same cell: nothing rebuilt
  pDisplay->soMessageLine_ = "untouched";
  pWin->pointerMoved(px.x(6) + 3, y);
  EXPECT_EQ(pDisplay->soMessageLine_, "untouched");
  pWin->pointerMoved(px.x(20), y);  // no tag: the tag line goes
  EXPECT_EQ(pDisplay->soMessageLine_, "");
  // a base-quality line stays; leaving the bases keeps whatever is shown
  pWin->showBaseQuality(20, 0, false, false);
  const std::string soQuality = pDisplay->soMessageLine_;
  pWin->pointerMoved(px.x(25), y);
  EXPECT_EQ(pDisplay->soMessageLine_, soQuality);
  pWin->pointerMoved(px.xName(1), y);
  EXPECT_EQ(pDisplay->soMessageLine_, soQuality);
  // an oligo on the consensus names its oligo
  oligoTag* pOligo = new oligoTag(t.f.model.pContig.get(), 30, 40, "sorvel", "100101:000000", false, "myOligo",
                                  "acgt", 60, false, "t1", "");
  t.f.model.pContig->addConsensusTag(pOligo);
  pWin->pointerMoved(px.x(34), px.yConsensus());
  EXPECT_EQ(pDisplay->soMessageLine_, "tag types: oligo tag data: myOligo");
}

TEST(WindowPointer, BaseQualityLineNumbersAndDifferences) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  Contig* pContig = t.f.model.pContig.get();
  (*pContig)[12].ucQuality_ = 40;
  pWin->showBaseQuality(11, 0, false, false);
  pWin->showBaseQuality(11, 0, false, false);
  EXPECT_EQ(t.f.pDisplay()->soMessageLine_, "qual: 40, cons pos: 12, diff from last: 0, " +
                                                std::string(pWin->pContigView_->soGetHowReadsAreSorted().data()));
  // user-defined numbering from a startNumberingConsensus tag
  pContig->bUserDefinedNumberingSet_ = true;
  pContig->nUserDefinedStartNumber_ = 9991;
  pWin->showBaseQuality(11, 0, false, false);
  EXPECT_TRUE(bContains(t.f.pDisplay()->soMessageLine_, "qual: 40, cons pos (user-defined): 10,002, diff from last: 9990, "))
      << t.f.pDisplay()->soMessageLine_;
  // off the read: nothing
  pWin->scrollToConsensusPos(90);
  t.f.pDisplay()->soMessageLine_ = "";
  pWin->showBaseQuality(43, t.nLineOf(t.pR0), true, false);
  EXPECT_EQ(t.f.pDisplay()->soMessageLine_, "");
}

TEST(WindowTypedPosition, PaddedUnpaddedCommasAndRefusals) {
  windowFixture f(("acgt*" + sBases(2000)).c_str());
  f.model.pAddRead("r", sBases(1000).c_str(), 1);
  ContigWin* pWin = f.pOpen(1);
  Contig* pContig = f.model.pContig.get();
  pWin->userTypedInConsPos("1,000");
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 1001);  // the pad at 5 comes before
  EXPECT_TRUE(pWin->bIsEditCursorVisible());
  for (const char* sz : {"p1000", "P1,000", "*1000"}) {
    pWin->userTypedInConsPos(sz);
    EXPECT_EQ(pWin->editCursor_.nConsPos_, 1000) << sz;
  }
  EXPECT_TRUE(bContains(soErrorsOf([&] { pWin->userTypedInConsPos("abc"); }), "consensus position must be numeric, not abc"));
  EXPECT_TRUE(bContains(soErrorsOf([&] { pWin->userTypedInConsPos("3000"); }),
                   "consensus position must be between 1 and 2004"));
  pContig->bUserDefinedNumberingSet_ = true;
  pContig->nUserDefinedStartNumber_ = 101;
  const std::string so = soErrorsOf([&] { pWin->userTypedInConsPos("50"); });
  EXPECT_TRUE(bContains(so, "consensus position must be between 101 and 2104 (note that positions on this contig start "
                       "at 101 according to a startNumberingConsensus tag"));
  pWin->userTypedInConsPos("200");
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 101);  // unpadded 100
}

TEST(WindowSelection, DraggedBasesWithoutPadsInEitherDirection) {
  windowFixture f("acgt**acgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgtacgt");
  f.model.pAddRead("r", "ttgg*ccaattgg", 3);
  ContigWin* pWin = f.pOpen(1);
  pWin->scrollToConsensusPos(1);
  const pixels px{f.pDisplay()};
  const struct {
    bool bConsensus;
    int nFrom, nTo;  // columns
    const char* szText;
  } aCases[] = {
      {true, 2, 9, "gtacgt"},
      {true, 9, 2, "gtacgt"},
      {true, 4, 5, ""},  // a run of pads
      {false, 2, 8, "ttggcc"},
      {false, 8, 2, "ttggcc"},
  };
  for (const auto& c : aCases) {
    const int y = c.bConsensus ? px.yConsensus() : px.yRead(0);
    pWin->inputButtonPress(1, 0, px.x(c.nFrom), y);
    pWin->continueHighlight(px.x((c.nFrom + c.nTo) / 2), y);
    pWin->continueHighlight(px.x(c.nTo), y + 30);  // the row is not looked at
    pWin->inputButtonRelease(1, px.x(c.nTo), y);
    EXPECT_EQ(f.pDisplay()->aSelectionsOffered_.back(), c.szText) << c.nFrom << " " << c.nTo;
    EXPECT_TRUE(pSelection()->bSelectionActive_);
  }
  // Past the read's end the bell rings and the end stays.
  pWin->inputButtonPress(1, 0, px.x(3), px.yRead(0));
  const int nBells = f.pDisplay()->nBells_;
  pWin->continueHighlight(px.x(30), px.yRead(0));
  EXPECT_EQ(f.pDisplay()->nBells_, nBells + 1);
  EXPECT_EQ(pSelection()->nEndConsPos_, 4);
  // A motion within the same column redraws nothing.
  f.pDisplay()->aCalls_.clear();
  pWin->continueHighlight(px.x(3) + 1, px.yRead(0));
  EXPECT_TRUE(f.pDisplay()->aCalls_.empty());
}

TEST(WindowSelection, DraggingIntoTheNamesScrollsOnATimerUntilTheRelease) {
  windowFixture f(sBases(500).c_str());
  f.model.pAddRead("r", sBases(500).c_str(), 1);
  ContigWin* pWin = f.pOpen(200);
  headlessDisplay* p = f.pDisplay();
  const pixels px{p};
  const int nLeft = pWin->nLeftEdgeConsensusPosition_;
  pWin->inputButtonPress(1, 0, px.x(10), px.yConsensus());
  pWin->continueHighlight(px.x(5), px.yConsensus());  // within the bases
  EXPECT_EQ(p->nTimerMilliseconds_, -1);
  pWin->continueHighlight(px.xName(3), px.yConsensus());  // into the names: one step at once
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, nLeft - 15);
  EXPECT_EQ(p->nTimerMilliseconds_, 250);
  p->fireScrollingTimer();
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, nLeft - 30);
  EXPECT_EQ(pSelection()->nEndConsPos_, nLeft - 30);  // the selection follows the edge
  EXPECT_EQ(p->nTimerMilliseconds_, 250);
  pWin->continueHighlight(px.x(3), px.yConsensus());  // back: the timer stops
  EXPECT_EQ(p->nTimerMilliseconds_, -1);
  // off the right edge, then the release stops it
  pWin->continueHighlight(p->nGetContigWindowPixelWidth() + 5, px.yConsensus());
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, nLeft - 15);
  EXPECT_EQ(p->nTimerMilliseconds_, 250);
  pWin->inputButtonRelease(1, p->nGetContigWindowPixelWidth() + 5, px.yConsensus());
  EXPECT_EQ(p->nTimerMilliseconds_, -1);
  EXPECT_FALSE(p->bPointerWithinBases_);
  EXPECT_FALSE(p->bAutomaticScrollingTimerRunning_);
}

TEST(WindowSelection, MiddleDragOnAReadOpensNoDialogAndAPressElsewhereClearsIt) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  const pixels px = t.px();
  const int y = px.yRead(t.nLineOf(t.pR0));
  // the middle button on read bases shows the read's traces, no selection
  pWin->inputButtonPress(2, 0, px.x(3), y);
  EXPECT_TRUE(pWin->bIsThisTraceDisplayed(t.pR0));
  EXPECT_FALSE(pSelection()->bSelectionActive_);
  pWin->inputButtonRelease(2, px.x(3), y);
  EXPECT_EQ(t.f.pDisplay()->nTagChoosers_, 0);
  // a left selection is cleared by the next press, which redraws the bases
  pWin->inputButtonPress(1, 0, px.x(3), y);
  pWin->continueHighlight(px.x(6), y);
  EXPECT_FALSE(t.f.pDisplay()->aCallsStartingWith("word " + std::to_string(t.nLineOf(t.pR0)) + " 3 ").empty());
  pWin->inputButtonRelease(1, px.x(6), y);
  t.f.pDisplay()->aCalls_.clear();
  pWin->inputButtonPress(4, 0, 0, 0);
  EXPECT_FALSE(pSelection()->bSelectionActive_);
  EXPECT_FALSE(t.f.pDisplay()->aCallsStartingWith("word ").empty());
}

// ---- the popup menu ----

std::vector<RWCString> aStatic() { return std::vector<RWCString>(8, RWCString("static")); }

std::string soJoined(const std::vector<RWCString>& a) {
  std::string so;
  for (const RWCString& s : a) so += (so.empty() ? "" : " | ") + std::string(s.data());
  return so;
}

TEST(WindowPopupMenu, ItemsAndTheirOrderForEachPlace) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  const pixels px = t.px();
  headlessDisplay* p = t.f.pDisplay();
  tag* pEarlier = t.f.model.pAddReadTag(t.pR0, "comment", 3, 8);
  pEarlier->soComment_ = std::string(30, 'c').c_str();
  tag* pLater = t.f.model.pAddReadTag(t.pR0, "matchElsewhereHighQual", 4, 6);
  pLater->soComment_ = std::string(31, 'm').c_str();
  auto fill = [&](int x, int y) {
    p->nPopupPixelX_ = x;
    p->nPopupPixelY_ = y;
    popupMenuFilling filling;
    pWin->fillPopupMenu(filling);
    for (const popupMenuItem& item : filling.aItems) EXPECT_EQ(item.pContigWin, pWin);
    return soJoined(filling.aLabelsInMenuOrder(aStatic()));
  };
  const std::string soPCR = "Pick --> (Top Strand) First PCR Primer | Pick <-- (Bottom Strand) First PCR Primer";
  // read bases under both tags: the later tag above the earlier, its search
  // item right under it, the base of the read in the last item
  EXPECT_EQ(fill(px.x(4), px.yRead(t.nLineOf(t.pR0))),
            "Tag: matchElsewhereHighQual \"" + std::string(27, 'm') + "...\"   show more info? | " +
                "   search for string with this matchElsewhere tag | Tag: comment \"" + std::string(30, 'c') +
                "\"   show more info? | static | static | static | static | static | static | static | static | " + soPCR +
                " | Remove read r0 from this contig | make all reads " + sBases(100).substr(4, 1) +
                " | Fix read r0 at top of this window | Jump to next splice site | Jump to previous splice site");
  // the consensus line away from any tag: the static and PCR items only
  EXPECT_EQ(fill(px.x(20), px.yConsensus()), "static | static | static | static | static | static | static | static | " + soPCR);
  // the read's name: whole-read items and its summary, no tag items
  t.pR0->aWholeReadItems_.append(new wholeReadItem(t.pR0, "note", "me", "date", std::string(51, 'd').c_str()));
  t.pR0->bNoHighQualitySegment_ = true;
  t.pR0->soChemistry_ = "term";
  const std::string so = fill(px.xName(1), px.yRead(t.nLineOf(t.pR0)));
  EXPECT_TRUE(bContains(so, soPCR + " | Remove read r0 from this contig | Show WholeReadItem:  note  " + std::string(50, 'd') +
                           "... | whole read is low quality; aligned region from 1 to 100 chem: term"))
      << so;
  EXPECT_FALSE(bContains(so, "Tag:"));
  EXPECT_FALSE(bContains(so, "make all reads"));
  // right of a read's last base there is no base to copy
  pWin->scrollToConsensusPos(90);
  EXPECT_FALSE(bContains(fill(px.x(20), px.yRead(t.nLineOf(t.pR0))), "make all reads"));
  delete t.pR0->aWholeReadItems_.removeLast();
}

TEST(WindowPopupMenu, BamItemLabelsNameTheFileSampleAndPairing) {
  threeReads t;
  Assembly assembly(FileName("popup.ace"));
  assembly.paBamFiles_ = new RWTValOrderedVector<RWCString>(0, "");
  assembly.paBamFileIDs_ = new RWTValOrderedVector<RWCString>(0, "");
  assembly.paBamFiles_->append("a.bam");
  assembly.paBamFileIDs_->append("S1");
  const struct {
    const char* szData;
    const char* szEnd;
  } aCases[] = {
      {"r0\n0\nx\nflag 99", " file: a.bam SM: S1 mates are mapped, proper pair"},
      {"r0\n0\nx\nflag 73", " mate is not mapped"},
      {"r0\n0\nx\nflag 97", " mate is mapped, not proper pair"},
      {"r0\n0\nx\nflag 0", " read not paired"},
      {"r0\n0\nx\nflag 11", " file: a.bam SM: S1"},
      {"r0\nzero\nx\nflag 0", " bad bam item"},  // not a number
      {"r0\n3\nx\nflag 0", " bad bam item"},     // no such BAM file
      {"r0", " bad bam item"},
  };
  for (const auto& c : aCases) {
    wholeReadItem item(t.pR0, "bam", "", "", c.szData);
    const std::string so = soWholeReadItemLabel(&item, &assembly).data();
    EXPECT_EQ(so.substr(so.size() - std::string(c.szEnd).size()), c.szEnd) << c.szData;
  }
}

TEST(WindowTagInfo, EveryTagOverTheClickOpensNumberedHiddenOnesToo) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  headlessDisplay* p = t.f.pDisplay();
  tag* aTags[] = {t.f.model.pAddConsensusTag("comment", 5, 10), t.f.model.pAddConsensusTag("matchElsewhereHighQual", 8, 8),
                  t.f.model.pAddConsensusTag("repeat", 1, 20)};
  t.f.model.pAddConsensusTag("comment", 9, 30);  // not over 8
  pWin->popupTagInfoForConsensusTagsAtThisLocation(7);
  ASSERT_EQ(p->aTagInfoWindows_.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(p->aTagInfoWindows_[static_cast<size_t>(n)].first, aTags[n]);
    EXPECT_EQ(p->aTagInfoWindows_[static_cast<size_t>(n)].second, n);
  }
}

// ---- traces ----

TEST(WindowTraces, PanesGoOnTopShownOnesScrollAndShowAllIsReplaced) {
  threeReads t;
  ContigWin* pWin = t.pOpen(1);
  const pixels px = t.px();
  // a click beside a read does nothing at all
  pWin->scrollToConsensusPos(90);
  pWin->popupTracesByCursorPosition(20, t.nLineOf(t.pR0));
  EXPECT_EQ(pWin->pTeditor_, nullptr);
  EXPECT_FALSE(pWin->editCursor_.bIsSet());
  pWin->scrollToConsensusPos(1);
  pWin->inputButtonPress(2, 0, px.x(9), px.yRead(t.nLineOf(t.pR0)));
  ASSERT_NE(pWin->pTeditor_, nullptr);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, t.pR0);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 10);
  // a second read gets a pane of its own; the first stays
  pWin->popupTracesByConsensusPosition(t.pR1, 60);
  ASSERT_EQ(pWin->pTeditor_->dapTedWins_.length(), 2);
  EXPECT_TRUE(pWin->bIsThisTraceDisplayed(t.pR0));
  EXPECT_TRUE(pWin->bIsThisTraceDisplayed(t.pR1));
  // a read already shown is scrolled to 12 before the position, not added
  TedWin* pPaneR1 = pWin->pGetTedWinByLocatedFragment(t.pR1);
  pWin->scrollExistingTracesOrPopupIfNecessary(t.pR1, 150);
  EXPECT_EQ(pWin->pTeditor_->dapTedWins_.length(), 2);
  EXPECT_EQ(pHeadlessPane(pPaneR1)->nLeftMostConsPos_, 138);
  // all traces replace the panes; a read then replaces the show-all window
  pWin->showAllTracesByConsensusPosition(70);
  ASSERT_NE(pWin->pTeditor_, nullptr);
  EXPECT_TRUE(pWin->pTeditor_->bShowAllTraces());
  EXPECT_EQ(pWin->editCursor_.pContig_, t.f.model.pContig.get());
  pWin->popupTracesByConsensusPosition(t.pR0, 20);
  EXPECT_FALSE(pWin->pTeditor_->bShowAllTraces());
  EXPECT_EQ(pWin->pTeditor_->dapTedWins_.length(), 1);
}

TEST(WindowTraces, FourBestReadsByStrandAndAgreement) {
  threeReads t;  // r0 over 1..100 agrees with the consensus
  LocatedFragment* pBetter = t.pRead("better", 1, 50);
  LocatedFragment* pDisagree = t.pRead("disagree", 1, 50);
  LocatedFragment* pDown = t.pRead("down", 1, 50, true);
  LocatedFragment* pDownNoSegment = t.pRead("downNoSegment", 1, 50, true);
  (*pDisagree)[5].cBase_ = sBases(300)[4] == 'a' ? 'c' : 'a';
  (*pDownNoSegment)[5].cBase_ = (*pDisagree)[5].cBase_;
  pDownNoSegment->bNoHighQualitySegment_ = true;
  for (int n = 1; n <= 50; ++n) {
    (*t.pR0)[n].ucQuality_ = 30;
    (*pBetter)[n].ucQuality_ = 40;
    (*pDisagree)[n].ucQuality_ = 0;  // any quality counts
  }
  ContigWin* pWin = t.pOpen(1);
  LocatedFragment *pUA, *pUD, *pCA, *pCD;
  pWin->find4BestReads(5, pUA, pUD, pCA, pCD);
  EXPECT_EQ(pUA, pBetter);
  EXPECT_EQ(pUD, pDisagree);
  EXPECT_EQ(pCA, pDown);
  EXPECT_EQ(pCD, nullptr);
  pWin->popup4BestTracesByConsensusPosition(5);
  ASSERT_NE(pWin->pTeditor_, nullptr);
  // made from the last class up, in rows 2, 1, 0: from the top uncomplemented
  // agreeing, uncomplemented disagreeing, complemented agreeing
  const RWTPtrOrderedVector<TedWin>& aPanes = pWin->pTeditor_->dapTedWins_;
  ASSERT_EQ(aPanes.length(), 3);
  EXPECT_EQ(aPanes[0]->pLocFragGet(), pDown);
  EXPECT_EQ(aPanes[1]->pLocFragGet(), pDisagree);
  EXPECT_EQ(aPanes[2]->pLocFragGet(), pBetter);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, pBetter);
  // no read in its high-quality segment there: no trace window stays
  delete pWin->pTeditor_;
  pWin->scrollToConsensusPos(180);
  t.pR1->bNoHighQualitySegment_ = true;
  t.pR2->nQualityClipStart_ = 210;  // its segment starts after 200
  pWin->popup4BestTracesByConsensusPosition(200);
  EXPECT_EQ(pWin->pTeditor_, nullptr);
}

}  // namespace
