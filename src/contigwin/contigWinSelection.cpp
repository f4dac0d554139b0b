// The selection of bases in an aligned reads window: a drag with the left
// button marks bases of a read or of the consensus and offers them (pads
// left out) as the X primary selection; a drag with the middle button along
// the consensus ends in the tag dialog; a drag off the bases scrolls the
// window on a timer; a click on a read name switches its highlight.
#include <algorithm>

#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "selection.h"
#include "sorvel.h"
#include "tag.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// Handles selecting bases in an aligned reads window through one program-wide selection object.
// That object holds either a consensus contig or a read, never both, plus an active flag that
// every step checks. startHighlight begins a selection. Each drag step turns the pointer into a
// consensus position, extends the range and redraws that one line. Releasing the left button
// offers the unpadded bases for pasting, while highlightFinished passes a consensus range to the
// tag dialog. Dragging off the bases scrolls the window on a timer, and each tick extends the
// selection to the edge column that is now shown.
selection* pTheSelection() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pSelection_ : nullptr; }

// A window counts as open only while it is still listed among the program's windows, so this can
// be checked after a nested dialog loop may have deleted it.
bool bWindowIsOpen(const ContigWin* pContigWin) {
  const SorVel* pSorVel = SorVel::pGlobalSorVel_;
  return pSorVel && pSorVel->apContigWin_.indexByPointers(pContigWin) >= 0;
}

}  // namespace

void ContigWin::clearHighlight() {
  selection* pSelection = pTheSelection();
  if (!pSelection || !pSelection->bSelectionActive_) return;
  // Only the line that holds the highlight is redrawn: the consensus when the selection has a
  // contig, otherwise the read bases.
  if (pContig_) {
    if (pSelection->pContig_)
      drawConsensus();
    else
      drawBases();
  }
  pSelection->bSelectionActive_ = false;
}

void ContigWin::startHighlight(int nColumn, bool bConsensus, int nReadLine) {
  clearHighlight();
  selection* pSelection = pTheSelection();
  if (!pSelection) return;
  // The column counts from the left edge: column 3 with the left edge at 100 is consensus position
  // 103.
  const int nConsPos = nColumn + nLeftEdgeConsensusPosition_;
  if (bConsensus) {
    // Consensus positions run from 1 to the contig length.
    if (nConsPos < 1 || nConsPos > pContig_->length()) {
      popupErrorMessage("If you are highlighting the consensus, you must be on the consensus");
      return;
    }
    // A null read with a set contig marks a consensus selection, and later steps choose between
    // the two kinds by which pointer is set.
    pSelection->startSelection(nullptr, pContig_, nConsPos);
    return;
  }
  LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nReadLine);
  // A read can be selected only within its aligned span.
  if (nConsPos < pRead->nGetAlignStart() || nConsPos > pRead->nGetAlignEnd()) {
    popupErrorMessage("If you are highlighting the read, you must be on the read bases");
    return;
  }
  pSelection->startSelection(pRead, nullptr, nConsPos);
}

// Pixels are converted to columns by integer division, so with the bases starting at pixel 100 and
// 8 pixels per character, pixel 124 is column 3. With the left edge at 50 that gives position 53.
void ContigWin::continueHighlight(int nPixelX, int) {
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // This may start or stop automatic scrolling before the range is extended.
  pDisplay->handleMovingMouseOffOrBackIntoWindow(nPixelX);
  // The row is not looked at: a selection stays on the line it started on.
  continueHighlight3((nPixelX - pDisplay->nFragmentBasesStartPixelX()) / pDisplay->nCharWidth_ +
                     nLeftEdgeConsensusPosition_);
}

void ContigWin::continueHighlight3(int nConsPos) {
  selection* pSelection = pTheSelection();
  if (!pSelection || !pSelection->bSelectionActive_) return;
  if (pSelection->pContig_) {
    // A position past either end rings the bell and leaves the range as it was.
    if (nConsPos < 1 || nConsPos > pSelection->pContig_->length()) {
      pGuiContigWin_->ringBell();
      return;
    }
  } else {
    const LocatedFragment* pRead = pSelection->pLocatedFragment_;
    if (nConsPos < pRead->nGetAlignStart() || nConsPos > pRead->nGetAlignEnd()) {
      pGuiContigWin_->ringBell();
      return;
    }
  }
  if (pSelection->nExtendSelection(nConsPos) == 8) return;
  // Only the line of the selection is redrawn, which takes the old
  // highlight away, and then the new range.
  if (pSelection->pContig_)
    drawConsensus();
  else
    drawBases();
  drawHighlightedBases();
}

void ContigWin::userReleasedMouseButton1(int, int) {
  // The timer is stopped first so the window does not keep scrolling after the drag ends.
  pGuiContigWin_->stopAutomaticScrollingIfNecessary();
  const selection* pSelection = pTheSelection();
  if (!pSelection || !pSelection->bSelectionActive_) return;
  if (pSelection->pContig_)
    makeSelectionFromConsensus(pSelection->nGetLowPos(), pSelection->nGetHighPos());
  else
    makeSelectionFromARead(pSelection->pLocatedFragment_, pSelection->nGetLowPos(), pSelection->nGetHighPos());
}

void ContigWin::makeSelectionFromConsensus(int nLow, int nHigh) {
  // The capacity is one per position and at least 1. Pads ('*') are skipped, so range 10..14 with
  // one pad yields 4 characters.
  RWCString so(static_cast<size_t>(std::max(nHigh - nLow + 1, 1)));
  for (int nPos = nLow; nPos <= nHigh; ++nPos) {
    const char c = pContig_->ntGetCons(nPos).cGetBase();
    if (c != '*') so.append(c);
  }
  pGuiContigWin_->makeSelectionForPasting(so);
}

void ContigWin::makeSelectionFromARead(LocatedFragment* pLocFrag, int nLow, int nHigh) {
  RWCString so(static_cast<size_t>(std::max(nHigh - nLow + 1, 1)));
  for (int nPos = nLow; nPos <= nHigh; ++nPos) {
    const char c = pLocFrag->ntGetFragFromConsPos(nPos).cGetBase();
    if (c != '*') so.append(c);
  }
  pGuiContigWin_->makeSelectionForPasting(so);
}

void ContigWin::highlightFinished() {
  pGuiContigWin_->stopAutomaticScrollingIfNecessary();
  selection* pSelection = pTheSelection();
  // Only an active consensus selection leads to the tag dialog, and a read selection returns here.
  if (!pSelection || !pSelection->bSelectionActive_ || pSelection->pLocatedFragment_) return;
  if (!pSelection->pContig_) throwFailedAssertion("contigwin", __LINE__, "pContig");
  Contig* pContig = pSelection->pContig_;
  const int nLow = pSelection->nGetLowPos();
  const int nHigh = pSelection->nGetHighPos();

  RWCString soType, soComment, soContigName;
  bool bCancelled = false;
  tagType::readOrConsensusType eWhere = tagType::onConsensus;
  // The pointer is kept so the window's presence can be checked after the dialog returns.
  ContigWin* pThis = this;
  pGuiContigWin_->chooseTagTypeForSelection(soType, bCancelled, eWhere, soComment, soContigName);
  // The dialog waited in a nested loop: the window, or its contig, may be
  // gone by now.
  if (!bWindowIsOpen(pThis) || !bStillShows(pContig)) {
    // When the window or contig is gone, only the flag is cleared and nothing is drawn.
    pSelection->bSelectionActive_ = false;
    return;
  }
  if (bCancelled) {
    pSelection->bSelectionActive_ = false;
    // Redrawing the consensus takes the cancelled highlight away.
    drawConsensus();
    return;
  }
  if (eWhere == tagType::onConsensus) {
    tag* pTag = tagTypes::pGlobalTagTypes_->pCreateConsensusTag(soType, soComment, nLow, nHigh, pContig, false,
                                                                 bCancelled, soContigName);
    // The tag's extra information may have been asked for in a nested loop.
    if (!bWindowIsOpen(pThis) || !bStillShows(pContig)) {
      // The tag was never added, so it is deleted here.
      delete pTag;
      pSelection->bSelectionActive_ = false;
      return;
    }
    pSelection->bSelectionActive_ = false;
    if (bCancelled || !pTag) {
      drawConsensus();
      return;
    }
    addConsensusTagByEdit(pTag);
    return;
  }
  pSelection->bSelectionActive_ = false;
  // Any choice other than the consensus puts the tag type on every read across the range.
  addTagsToAllReadsByEdit(pContig, nLow, nHigh, soType, soComment);
}

void ContigWin::toggleHighlightOfReadName(int nPixelX, int nPixelY, bool bFixedRead) {
  LocatedFragment* pRead = nullptr;
  if (bFixedRead) {
    const int nLine = nFragLineFromPixelYOfFixedRead(nPixelY);
    // A negative line means the pixel is not on a fixed read.
    if (nLine < 0) return;
    pRead = aReadsFixedAtTop_[static_cast<size_t>(nLine)];
  } else {
    pRead = pContigView_->pLocatedFragmentGet(nFragLineFromPixelY(nPixelY));
  }
  const int nCharWidth = pGuiContigWin_->nCharWidth_;
  // This rounds up: with width 8, pixels 1..8 give character 1 and pixel 9 gives 2. Clicks past
  // the prefix plus the name change nothing.
  const int nCharacter = (nPixelX + nCharWidth - 1) / nCharWidth;
  if (nCharacter > pRead->soReadPrefix_.length() + pRead->soGetName().length()) return;
  pRead->bHighlighted_ = !pRead->bHighlighted_;
  drawFragmentNames();
  drawFragmentNamesOfFixedReads();
  // The toggled read's name is also offered for pasting.
  pGuiContigWin_->makeSelectionForPasting(pRead->soGetName());
}

void ContigWin::automaticScrollingTimer() {
  // The window scrolls first, and the selection then extends to the edge column now in view, so it
  // follows the scroll.
  automaticallyScroll();
  if (pGuiContigWin_->bAutomaticScrollingLeft_)
    continueHighlight3(nLeftEdgeConsensusPosition_);
  else
    continueHighlight3(nGetLastShownConsensusPosition());
}

void ContigWin::automaticallyScroll() {
  const int nStep = pContigWinParameters()->nWhenUserScrollsOffWindowBasesToScrollEachTime_;
  // Left scrolling subtracts the configured step from the left edge, and right scrolling adds it.
  scrollToConsensusPos(pGuiContigWin_->bAutomaticScrollingLeft_ ? nLeftEdgeConsensusPosition_ - nStep
                                                                : nLeftEdgeConsensusPosition_ + nStep);
}

// ---- scrolling by itself, in the screen layer ----

void ContigWinDisplay::handleMovingMouseOffOrBackIntoWindow(int nPixelX) {
  const bool bInside = nPixelX >= nFragmentBasesStartPixelX() && nPixelX < nGetContigWindowPixelWidth();
  // Only crossings act. Coming back in stops the timer, and leaving scrolls once at once, then
  // starts the timer. Moves that stay on one side do nothing.
  if (bInside && !bPointerWithinBases_) {
    stopAutomaticScrollingIfNecessary();
    bPointerWithinBases_ = true;
  } else if (!bInside && bPointerWithinBases_) {
    // The direction depends on which side was left: a pointer left of the bases scrolls left.
    bAutomaticScrollingLeft_ = nPixelX < nFragmentBasesStartPixelX();
    pContigWin_->automaticallyScroll();
    resetScrollingTimer();
    bPointerWithinBases_ = false;
  }
}

void ContigWinDisplay::resetScrollingTimer() {
  // One timer at most: a pending one is replaced.
  stopAutomaticScrollingIfNecessary();
  // The flag is set with the timer so that a stop call knows there is a timer to remove.
  bAutomaticScrollingTimerRunning_ = true;
  addScrollingTimer(pContigWinParameters()->nWhenUserScrollsOffWindowMillisecondsBetweenScrolling_);
}

void ContigWinDisplay::stopAutomaticScrollingIfNecessary() {
  // This does nothing when no timer runs, so release and re-entry may both call it.
  if (!bAutomaticScrollingTimerRunning_) return;
  removeScrollingTimer();
  bAutomaticScrollingTimerRunning_ = false;
}
