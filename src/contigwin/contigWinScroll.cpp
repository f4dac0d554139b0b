// How much of its contig an aligned reads window shows and how that part
// moves: the names column, the two scroll bars, the scroll commands and
// resizing. Every horizontal move takes a new view of the shown stretch;
// vertical moves only change the first read line drawn.
#include <algorithm>
#include <iostream>

#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "teditor.h"
#include "tedwin.h"
#include "vek_exception.h"

namespace {

// The file name reported by the failed assertions below.
const char szSource[] = "contigwin.cpp";

// Throws through throwFailedAssertion when the left edge lies past the right edge; the code below
// calls it after each change of the left edge.
void assertLeftEdgeNotPastRightEdge(const ContigWin* pContigWin) {
  if (!(pContigWin->nLeftEdgeConsensusPosition_ <= pContigWin->nGetRightEdgeConsensusPosition()))
    throwFailedAssertion(szSource, __LINE__, "nLeftEdgeConsensusPosition_ <= nGetRightEdgeConsensusPosition()");
}

// Printed on standard error every time the names cannot fit, but popped up only once, through a
// flag kept on the shared parameters.
const char szLongReadNamesWarning[] =
    "your read names are very long and will cause no bases to be displayed.  If you want to have read names "
    "this long, then you should set the following in your sorvelrc file:  "
    "sorvel.alignedReadsWindowAutomaticallyExpandRoomForReadNames: false\n"
    "If you want more room for your read names, then increase sorvel.alignedReadsWindowMaxCharsForReadNames: 20";

}  // namespace

// ---- scroll bars ----

void ContigWin::emptySlider() { pGuiContigWin_->guiResetSlider(0, 0, 10, 10); }

void ContigWin::emptyVerticalScrollBar() { pGuiContigWin_->guiResetVerticalScrollBar(0, 0, 10, 10); }

void ContigWin::setSliderForNewContig() {
  if (!pContig_) {
    emptySlider();
    return;
  }
  // The slider runs over the contig's displayable positions, starts at the left edge and is as
  // wide as the number of bases shown.
  pGuiContigWin_->guiResetSlider(nLeftEdgeConsensusPosition_, pContig_->nGetFirstDisplayableContigPos(),
                                 pContig_->nGetLastDisplayableContigPos(), nGetDisplayedBasesWide());
}

void ContigWin::setVerticalScrollBarForNewContig() {
  if (!pContig_) {
    emptyVerticalScrollBar();
    return;
  }
  resetVerticalScrollBarForView();
}

void ContigWin::resetVerticalScrollBarForView() {
  const int nReads = pContigView_ ? pContigView_->nGetNumberOfFragments() : 0;
  // Without a view the range runs from 0 to -1; otherwise there is one step per read line, and the
  // slider is as tall as the number of read lines shown.
  pGuiContigWin_->guiResetVerticalScrollBar(nTopVisibleReadLine_, 0, nReads - 1, nGetDisplayedReadsHigh());
}

void ContigWin::resetSliderMax() {
  if (pContig_) pGuiContigWin_->guiResetSliderMax(pContig_->nGetLastDisplayableContigPos());
}

// ---- the names column ----

void ContigWin::resetRoomForReadNames() {
  sorvelParameters* pCP = pContigWinParameters();
  const int nConfigured = pCP->nAlignedReadsWindowMaxCharsForReadNames_;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // With automatic expansion off, the configured width is used as it is.
  if (!pCP->bAlignedReadsWindowAutomaticallyExpandRoomForReadNames_) {
    pDisplay->nRoomForReadNames_ = nConfigured;
    return;
  }
  int nLongest = 0;
  if (pContigView_)
    for (int n = 0; n < pContigView_->nGetNumberOfFragments(); ++n)
      nLongest = std::max(nLongest, pContigView_->dapLocatedFragment_[n]->soGetName().length());
  // The column is as wide as the longest name in the view, but never narrower than the configured
  // width.
  pDisplay->nRoomForReadNames_ = std::max(nLongest, nConfigured);
  // If the wider column would leave less than 15 characters' width for bases, the configured width
  // is used and the user is warned.
  if (pDisplay->nGetContigWindowPixelWidth() < pDisplay->nFragmentBasesStartPixelX() + 15 * pDisplay->nCharWidth_) {
    pDisplay->nRoomForReadNames_ = nConfigured;
    std::cerr << szLongReadNamesWarning << std::endl;
    if (!pCP->bAlreadyWarnedAboutLongReadNames_) {
      pCP->bAlreadyWarnedAboutLongReadNames_ = true;
      popupErrorMessage2(pDisplay->widTopLevel_, "%s", szLongReadNamesWarning);
    }
  }
}

// ---- horizontal moves ----

void ContigWin::horizontalScrollBarMoved(int nNewLeftEdge) {
  // The left edge is stored even when there is no contig, before the check below.
  nLeftEdgeConsensusPosition_ = nNewLeftEdge;
  if (!pContig_) return;
  assertLeftEdgeNotPastRightEdge(this);
  // The view holds only the shown stretch, so sorting, the names column and the read count are all
  // worked out again from the new view.
  takeNewContigView(nLeftEdgeConsensusPosition_, nGetRightEdgeConsensusPosition());
  maybeSortReadsAtCursor();
  displayHowReadsAreSorted();
  resetRoomForReadNames();
  resetVerticalScrollBarForView();
  drawBasesAndConsensus(true);
}

void ContigWin::scrollToConsensusPos(int nConsPos) {
  if (!pContig_) return;
  const int nFirst = pContig_->nGetFirstDisplayableContigPos();
  const int nLast = pContig_->nGetLastDisplayableContigPos();
  // With displayable positions 1 to 1000 and 100 bases shown, a request for 950 gives a left edge
  // of min(950, 901) = 901, and a request for -5 gives 1.
  const int nLeftEdge = nConsPos < nFirst ? nFirst : std::min(nConsPos, nLast - nGetDisplayedBasesWide() + 1);
  horizontalScrollBarMoved(nLeftEdge);
  // The slider is set after the redraw, so that moving it here matches the edge just drawn.
  pGuiContigWin_->guiSetSliderPos(nLeftEdge);
}

void ContigWin::scrollToConsensusPosInCenter(int nConsPos) {
  // A position that is already shown leaves the window where it is.
  if (nLeftEdgeConsensusPosition_ <= nConsPos && nConsPos <= nGetRightEdgeConsensusPosition()) return;
  // With 100 bases shown, position 500 gives a left edge of 451, which puts 500 in column 50; the
  // clamp in scrollToConsensusPos may shift this near the ends.
  scrollToConsensusPos(nConsPos - nGetDisplayedBasesWide() / 2 + 1);
}

void ContigWin::scrollLeft() { scrollToConsensusPos(nLeftEdgeConsensusPosition_ - nGetDisplayedBasesWide() / 2); }

void ContigWin::scrollRight() { scrollToConsensusPos(nLeftEdgeConsensusPosition_ + nGetDisplayedBasesWide() / 2); }

// A full screen less 8 bases, so 8 columns stay in view as a guide.
void ContigWin::scrollLeftLeft() { scrollToConsensusPos(nLeftEdgeConsensusPosition_ - nGetDisplayedBasesWide() + 8); }

void ContigWin::scrollRightRight() {
  scrollToConsensusPos(nLeftEdgeConsensusPosition_ + nGetDisplayedBasesWide() - 8);
}

void ContigWin::scrollToLeftOrRightEndOfConsensus(bool bLeft) {
  if (!pContig_) return;
  // Position 1 or the contig's length is passed for centering; the clamp keeps the left edge
  // inside the displayable range.
  scrollToConsensusPosInCenter(bLeft ? 1 : pContig_->length());
}

void ContigWin::scrollToCursor() {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "the cursor is not set");
    return;
  }
  editCursor_.validate();
  scrollToConsensusPosInCenter(editCursor_.nConsPos_);
}

void ContigWin::scrollToConsensusPosInCenterAndSetCursorOnConsensus(int nNewCursorConsPos) {
  if (!pContig_) return;
  // Throws for a position that is not on the consensus, before anything has moved.
  if (!pContig_->bIsOnConsensus(nNewCursorConsPos))
    throwFailedAssertion(szSource, __LINE__, "pContig_->bIsOnConsensus( nNewCursorConsPos )");
  // bMoved is true only when the new cursor position is off screen.
  const bool bMoved = !(nLeftEdgeConsensusPosition_ <= nNewCursorConsPos &&
                        nNewCursorConsPos <= nGetRightEdgeConsensusPosition());
  if (bMoved) {
    const int nWide = nGetDisplayedBasesWide();
    // This is the same clamp as in scrollToConsensusPos, done here without
    // horizontalScrollBarMoved so the reads are sorted at the new cursor rather than at the old
    // one.
    int nLeftEdge = nNewCursorConsPos - nWide / 2 + 1;
    if (nLeftEdge < pContig_->nGetFirstDisplayableContigPos())
      nLeftEdge = pContig_->nGetFirstDisplayableContigPos();
    else
      nLeftEdge = std::min(nLeftEdge, pContig_->nGetLastDisplayableContigPos() - nWide + 1);
    nLeftEdgeConsensusPosition_ = nLeftEdge;
    assertLeftEdgeNotPastRightEdge(this);
    takeNewContigView(nLeftEdgeConsensusPosition_, nGetRightEdgeConsensusPosition());
  }
  // Without a view the method stops after the move, drawing nothing.
  if (!pContigView_) return;
  const bool bTopLineReset = nTopVisibleReadLine_ != 0;
  if (bTopLineReset) {
    nTopVisibleReadLine_ = 0;
    pGuiContigWin_->highlightVerticalScrollBar(false);
  }
  pContigView_->maybeSortReadsAtCursor(nNewCursorConsPos);
  displayHowReadsAreSorted();
  if (bMoved) {
    resetRoomForReadNames();
    pGuiContigWin_->guiSetSliderPos(nLeftEdgeConsensusPosition_);
  }
  // The vertical bar is reset only when the view or its top line changed.
  if (bMoved || bTopLineReset) resetVerticalScrollBarForView();
  placeCursor(nullptr, nNewCursorConsPos);
  // a trace window of panes follows: its first pane to a little before the
  // position
  if (pTeditor_ && !pTeditor_->bShowAllTraces() && pTeditor_->dapTedWins_.length() > 0)
    pTeditor_->dapTedWins_[0]->scrollToConsPosAndRefresh(nNewCursorConsPos - 12);
  drawBasesAndConsensus(true);
  drawCursor(true);
  drawVerticalLineAtCursorIfNecessary();
}

// ---- vertical moves ----

void ContigWin::verticalScrollBarMoved(int nTopLine) {
  nTopVisibleReadLine_ = nTopLine;
  pGuiContigWin_->guiSetSliderPosOfVerticalScrollBar(nTopLine);
  // The bar is highlighted whenever the first read line is not shown.
  pGuiContigWin_->highlightVerticalScrollBar(nTopLine != 0);
  drawBasesAndConsensus(true);
}

void ContigWin::verticalScrollBarMoved2(int nDelta) {
  const int nWanted = nTopVisibleReadLine_ + nDelta;
  const int nHighest = pGuiContigWin_->nGetMaxMinusSliderOfVerticalScrollBar();
  // The wanted line is clamped to the range 0 to nHighest. For example, top 5 with delta -10 moves
  // to 0; at top 0 a delta of -3 stays at 0, rings the bell and moves nothing.
  const int nTop = std::max(0, std::min(nWanted, nHighest));
  if (nTop != nWanted && nTop == nTopVisibleReadLine_) {
    pGuiContigWin_->ringBell();
    return;
  }
  verticalScrollBarMoved(nTop);
}

int ContigWin::nGetReadLineFromLocatedFragment(LocatedFragment* pLocFrag) const {
  // Without a view the result is -1, which verticalScrollToMakeThisReadVisible takes as "not
  // shown".
  return pContigView_ ? pContigView_->nWhatLineIsReadOn(pLocFrag) : -1;
}

void ContigWin::verticalScrollToMakeThisReadVisible(LocatedFragment* pLocFrag) {
  const int nLine = nGetReadLineFromLocatedFragment(pLocFrag);
  if (nLine < 0) return;
  // A read above the shown lines becomes the first one shown.
  if (nLine < nTopVisibleReadLine_) {
    nTopVisibleReadLine_ = nLine;
  } else if (pGuiContigWin_->bReadLineIsBelowBottomOfWindow(nLine)) {
    // A read below the bottom is brought in one line at a time, stopping once it is visible or has
    // become the top line.
    while (nTopVisibleReadLine_ < nLine && pGuiContigWin_->bReadLineIsBelowBottomOfWindow(nLine))
      ++nTopVisibleReadLine_;
  } else {
    // A read that is already visible leaves the lines as they are.
    return;
  }
  verticalScrollBarMoved(nTopVisibleReadLine_);
}

// ---- resizing ----

void ContigWin::windowResized() {
  if (!pContig_) return;
  // These record the old view, with fixed values standing for no view, so that the comparison
  // below can tell whether anything changed.
  const int nOldReads = pContigView_ ? pContigView_->nGetNumberOfFragments() : -1;
  const char cOldHowSorted = pContigView_ ? pContigView_->cHowSorted_ : 'u';
  const int nOldSortedAt = pContigView_ ? pContigView_->nSortedAtConsPos_ : -666;
  const int nOldRoom = pGuiContigWin_->nRoomForReadNames_;
  takeNewContigView(nLeftEdgeConsensusPosition_,
                    std::max(nGetRightEdgeConsensusPosition(), nLeftEdgeConsensusPosition_));
  // The reads are sorted again only where they were sorted before, and only if that position is
  // still shown.
  if (nLeftEdgeConsensusPosition_ <= nOldSortedAt && nOldSortedAt <= nGetRightEdgeConsensusPosition())
    pContigView_->maybeSortReadsAtCursor(nOldSortedAt);
  displayHowReadsAreSorted();
  resetRoomForReadNames();
  assertLeftEdgeNotPastRightEdge(this);
  // bChanged is true when the read count, the sort or the names column changed; it is passed on to
  // drawBasesAndConsensus.
  const bool bChanged = nOldReads != pContigView_->nGetNumberOfFragments() ||
                        cOldHowSorted != pContigView_->cHowSorted_ ||
                        nOldSortedAt != pContigView_->nSortedAtConsPos_ ||
                        nOldRoom != pGuiContigWin_->nRoomForReadNames_;
  resetVerticalScrollBarForView();
  pGuiContigWin_->guiResizeSlider();
  drawBasesAndConsensus(bChanged);
}
