// What keys, mouse buttons and pointer motion over an aligned reads window
// mean: the dispatch of presses, releases and keys by area and modifiers,
// the cursor moves by column and by key, the line of tags under the
// pointer, the base-quality line of a click and the typed position.
#include <cctype>
#include <cstdlib>

#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "popupMessages.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "tag.h"
#include "tedWinDisplay.h"
#include "teditor.h"
#include "tedwin.h"
#include "vek_exception.h"

namespace {

// Passed with __LINE__ to throwFailedAssertion, so each failed check in this file reports the
// source name and line it came from.
const char szSource[] = "contigwin.cpp";

// The last consensus position a base-quality line showed, in any window.
int nLastUsedUnpaddedConsPos = 0;

// The tags under the pointer and their text, reused by every motion.
RWTPtrOrderedVector<tag>& aTagsAtThisLocation() {
  // A function-local static is built on the first call and then lives for the whole run, so every
  // window shares this one vector; pointerMoved clears it before each fill.
  static RWTPtrOrderedVector<tag> a(0, "");
  return a;
}
RWCString& soToDisplay() {
  // Shared like the tag vector; pointerMoved assigns it afresh before appending, so no text is
  // kept from an earlier motion.
  static RWCString so(static_cast<size_t>(200));
  return so;
}

// Both ends are inclusive: a read aligned from 100 to 250 covers 100 and 250 but not 251. Each
// cursor move onto a read checks this first.
bool bCovers(const LocatedFragment* pRead, int nConsPos) {
  return pRead->nGetAlignStart() <= nConsPos && nConsPos <= pRead->nGetAlignEnd();
}

// The pane the others of the trace window follow, or null.
TedWin* pMasterTedWin(Teditor* pTeditor) {
  // Null when there is no trace window or it has no scroll master; the callers then skip the trace
  // scroll.
  if (!pTeditor || !pTeditor->pGuiTedWinScrollMaster_) return nullptr;
  return pTeditor->pGuiTedWinScrollMaster_->pTedWin_;
}

}  // namespace

// True only while the global SorVel exists and still lists this window, the window still shows
// pContig and, when pLocFrag is not null, that read is still in the contig. Callers can use it
// after any step that may have closed the window or changed its contig.
bool ContigWin::bStillShows(Contig* pContig, LocatedFragment* pLocFrag) const {
  const SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (!pSorVel || pSorVel->apContigWin_.indexByPointers(this) < 0) return false;
  if (pContig_ != pContig) return false;
  return !pLocFrag || pContig_->apLocatedFragment_.indexByPointers(pLocFrag) >= 0;
}

// ---- the cursor moves ----

void ContigWin::moveCursorToConsPos(int nConsPos) {
  // Padded consensus positions run from 1 to length(); anything else is ignored without a message.
  if (!pContig_ || nConsPos < 1 || nConsPos > pContig_->length()) return;
  placeCursor(nullptr, nConsPos);
  // Sorting may reorder the read lines, so the sort description is shown after it.
  if (pContigView_) pContigView_->maybeSortReadsAtCursor(nConsPos);
  displayHowReadsAreSorted();
  // Only when not all traces are shown does the master pane follow, with the position 12 columns
  // in from its left edge: position 500 puts 488 at the edge.
  if (pTeditor_ && !pTeditor_->bShowAllTraces())
    if (TedWin* pMaster = pMasterTedWin(pTeditor_)) pMaster->scrollToConsPosAndRefresh(nConsPos - 12);
  if (pContigWinParameters()->bPutVerticalLineAtCursor_) drawBasesAndConsensus(true);
  drawCursor(true);
  drawTeditorCursors(true);
  drawVerticalLineAtCursorIfNecessary();
  // Each cursor move ends here, after all of its drawing.
  recordStateForTests();
}

void ContigWin::moveCursorToFragPos(int nConsPos, LocatedFragment* pLocFrag) {
  // Precondition: the read covers nConsPos. Every caller in this file checks bCovers first or
  // passes the read's own align start or end.
  if (!bCovers(pLocFrag, nConsPos)) throwFailedAssertion(szSource, __LINE__, "false");
  // Scrolling comes before placing and drawing, so the cursor is drawn where the window now shows.
  scrollToConsensusPosInCenter(nConsPos);
  verticalScrollToMakeThisReadVisible(pLocFrag);
  placeCursor(pLocFrag, nConsPos);
  drawCursor(true);
  // Traces are realigned to the read only when the trace window does not show all traces.
  if (pTeditor_ && !pTeditor_->bShowAllTraces()) pTeditor_->reAlignTracesSinceCursorChanged(pLocFrag);
  drawTeditorCursors(true);
  drawVerticalLineAtCursorIfNecessary();
  recordStateForTests();
}

void ContigWin::moveCursorToConsCharXPos(int nColumn) {
  // Columns count from the window's left edge: column 0 with the left edge at 1000 gives 1000.
  const int nConsPos = nColumn + nLeftEdgeConsensusPosition_;
  if (1 <= nConsPos && nConsPos <= pContig_->length()) {
    moveCursorToConsPos(nConsPos);
    return;
  }
  // Unlike moveCursorToConsPos, an out-of-range column here is reported to the user.
  popupErrorMessage2(pGuiContigWin_->widTopLevel_, "Cursor must be set on consensus or fragment bases");
}

void ContigWin::moveCursorToFragChar(int nColumn, int nReadLine) {
  // Lines past the last read are ignored without a message.
  if (!pContigView_ || nReadLine >= pContigView_->nGetNumberOfFragments()) return;
  moveCursorToFragChar2(nColumn, pContigView_->pLocatedFragmentGet(nReadLine));
}

void ContigWin::moveCursorToFragChar2(int nColumn, LocatedFragment* pLocFrag) {
  const int nConsPos = nColumn + nLeftEdgeConsensusPosition_;
  // A column outside the read's aligned span leaves the cursor where it was, with no message.
  if (!bCovers(pLocFrag, nConsPos)) return;
  placeCursor(pLocFrag, nConsPos);
  // Unlike moveCursorToFragPos, the traces are realigned and the master pane scrolled whether or
  // not all traces are shown.
  if (pTeditor_) {
    pTeditor_->reAlignTracesSinceCursorChanged(pLocFrag);
    if (TedWin* pMaster = pMasterTedWin(pTeditor_)) pMaster->scrollToConsPosAndRefresh(nConsPos - 12);
  }
  if (pContigWinParameters()->bPutVerticalLineAtCursor_) drawBasesAndConsensus(true);
  drawCursor(true);
  drawTeditorCursors(true);
  drawVerticalLineAtCursorIfNecessary();
  recordStateForTests();
}

// The old cursors are erased before the edit cursor advances, because erasing later would draw at
// the new place. pLocFrag is used only to realign the traces.
void ContigWin::moveCursorToNextReadPos(LocatedFragment* pLocFrag) {
  drawTeditorCursors(false);
  drawCursor(false);
  editCursor_.advanceCursorAlongRead();
  drawCursor(true);
  if (pTeditor_) pTeditor_->reAlignTracesSinceCursorChanged(pLocFrag);
  drawTeditorCursors(true);
  drawVerticalLineAtCursorIfNecessary();
  recordStateForTests();
}

// ---- dispatch ----

void ContigWin::inputButtonPress(int nButton, unsigned int nState, int nPixelX, int nPixelY) {
  if (!pContig_) return;
  // Any press clears the highlight first, whichever button and area it hits.
  clearHighlight();
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // Kept so that the release of button 2 can tell whether Shift was held when it was pressed.
  pDisplay->nStateOfLastButtonPress_ = nState;
  const int nColumn = pDisplay->nColumnFromPixelX(nPixelX);
  const bool bBases = pDisplay->bIsInFragmentBasesArea(nPixelX, nPixelY);
  const bool bConsensus = pDisplay->bIsOnConsensusLine(nPixelX, nPixelY);
  switch (nButton) {
    case 1:
      if (bBases) {
        // The line is kept in nReadLineOfLastClick_ and also drives the quality line and the
        // horizontal line.
        nReadLineOfLastClick_ = nFragLineFromPixelY(nPixelY);
        moveCursorToFragChar(nColumn, nReadLineOfLastClick_);
        showBaseQuality(nColumn, nReadLineOfLastClick_, true, false);
        guiStartHighlight(nPixelX, nPixelY);
        if (pContigWinParameters()->bPutHorizontalLineAtCursor_)
          pDisplay->guiDrawHorizontalLineAtCursor(nReadLineOfLastClick_);
      } else if (bConsensus) {
        moveCursorToConsCharXPos(nColumn);
        showBaseQuality(nColumn, 0, false, false);
        guiStartHighlight(nPixelX, nPixelY);
      } else if (pDisplay->bIsOnAReadName(nPixelX, nPixelY)) {
        toggleHighlightOfReadName(nPixelX, nPixelY, false);
      }
      return;
    // On the consensus, Shift alone opens the four best traces, no Shift starts a highlight with
    // or without Control, and Shift with Control does nothing. On bases, only a press with neither
    // modifier opens the traces.
    case 2: {
      const bool bShift = (nState & nContigWinShiftBit) != 0;
      const bool bControl = (nState & nContigWinControlBit) != 0;
      if (bConsensus) {
        if (bShift && !bControl)
          popup4BestTracesByCursorPosition(nColumn);
        else if (!bShift)
          guiStartHighlight(nPixelX, nPixelY);
      } else if (bBases && !bShift && !bControl) {
        popupTracesByCursorPosition(nColumn, nFragLineFromPixelY(nPixelY));
      }
      return;
    }
    case 3:
      // The press position is stored for the menu or tag popup to use.
      pDisplay->nPopupPixelX_ = nPixelX;
      pDisplay->nPopupPixelY_ = nPixelY;
      // The whole state is compared: Control with another modifier (Num
      // Lock, say) opens the menu.
      if (nState == nContigWinControlBit)
        guiPopupTagInfoForTagsAtThisLocation();
      else
        pDisplay->popupMenu();
      // The cursor moves to the pressed base after the popup is opened, whichever popup it was.
      if (bBases)
        moveCursorToFragChar(nColumn, nFragLineFromPixelY(nPixelY));
      else if (bConsensus)
        moveCursorToConsCharXPos(nColumn);
      return;
    case 4:
      // Buttons 4 and 5 scroll the reads vertically by -1 and +1.
      verticalScrollBarMoved2(-1);
      return;
    case 5:
      verticalScrollBarMoved2(1);
      return;
    default:
      return;
  }
}

void ContigWin::inputButtonRelease(int nButton, int nPixelX, int nPixelY) {
  if (!pContig_) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  if (nButton == 1) {
    // Button 1's release is handled in full by userReleasedMouseButton1, and then the pointer flag
    // below is cleared.
    userReleasedMouseButton1(nPixelX, nPixelY);
  } else if (nButton == 2) {
    pDisplay->stopAutomaticScrollingIfNecessary();
    // A press made with Shift started no highlight, so only an unshifted press finishes one.
    if (!(pDisplay->nStateOfLastButtonPress_ & nContigWinShiftBit)) {
      // Only the address is kept: after highlightFinished it is compared with the window list and
      // never dereferenced, and the early return skips pDisplay because the window may be gone.
      const ContigWin* pThis = this;
      highlightFinished();
      // The tag dialog waits in a nested loop, in which the window may go.
      const SorVel* pSorVel = SorVel::pGlobalSorVel_;
      if (!pSorVel || pSorVel->apContigWin_.indexByPointers(pThis) < 0) return;
    }
  }
  pDisplay->bPointerWithinBases_ = false;
}

void ContigWin::inputKeyPress(contigWinKey eKey, char cChar, int nPixelX, int nPixelY, bool bFixedReadsArea) {
  if (!pContig_) return;
  switch (eKey) {
    // A lone Shift or Control key does nothing until it is combined with another key.
    case eKeyShiftOrControl:
      return;
    case eKeyRight:
      userPushedRightArrow();
      return;
    case eKeyLeft:
      userPushedLeftArrow();
      return;
    case eKeyDown:
      userPushedDownArrow();
      return;
    case eKeyUp:
      userPushedUpArrow();
      return;
    case eKeyOther:
      break;
  }
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  if (cChar == 20) {  // Control-T: the traces under the pointer
    if (bFixedReadsArea) {
      if (pDisplay->bIsInFragmentBasesAreaOfFixedReads(nPixelX, nPixelY))
        popupTracesByCursorPositionFixedReads(pDisplay->nColumnFromPixelX(nPixelX),
                                              nFragLineFromPixelYOfFixedRead(nPixelY));
      return;
    }
    if (pDisplay->bIsInFragmentBasesArea(nPixelX, nPixelY))
      popupTracesByCursorPosition(pDisplay->nColumnFromPixelX(nPixelX), nFragLineFromPixelY(nPixelY));
    return;
  }
  // Control-A arrives as character 1 and Control-E as character 5.
  if (cChar == 1) {
    userPushedControlA();
    return;
  }
  if (cChar == 5) {
    userPushedControlE();
    return;
  }
  // '<' and '>' move by the configured big step, through the same checks as the single-step
  // arrows.
  if (cChar == '<') {
    userPushedLeftArrowAboveComma();
    return;
  }
  if (cChar == '>') {
    userPushedRightArrowAbovePeriod();
    return;
  }
  // The three parallel arrays share one index, and the first matching key wins. The char is
  // compared as unsigned, so codes above 127 match stored values 128 to 255.
  const RWTValOrderedVector<int>& aKeys = pContigWinParameters()->aUserDefinedKeys_;
  for (int n = 0; n < aKeys.length(); ++n) {
    if (aKeys[static_cast<size_t>(n)] == static_cast<unsigned char>(cChar)) {
      const sorvelParameters* pCP = pContigWinParameters();
      const size_t i = static_cast<size_t>(n);
      userPressedUserDefinedKey(pCP->aProgramsForUserDefinedKeys_[i], pCP->aArgumentsToPassToUserDefinedPrograms_[i],
                                pCP->aTagsToApplyWithUserDefinedKeys_[i]);
      return;
    }
  }
  // With a visible cursor, a letter of either case or '*' overwrites the consensus at the cursor
  // in lower case: 'A' is written as 'a'.
  if (bIsEditCursorVisible() && editCursor_.pContig_) {
    const char c = static_cast<char>(tolower(static_cast<unsigned char>(cChar)));
    if ((c >= 'a' && c <= 'z') || c == '*') {
      userOverstrikingConsensus(editCursor_.nConsPos_, c);
      return;
    }
  }
  // Any other key only rings the bell.
  pDisplay->ringBell();
}

void ContigWin::guiStartHighlight(int nPixelX, int nPixelY) {
  const ContigWinDisplay* pDisplay = pGuiContigWin_;
  const int nColumn = pDisplay->nColumnFromPixelX(nPixelX);
  if (pDisplay->bIsOnConsensusLine(nPixelX, nPixelY))
    startHighlight(nColumn, true, 0);
  else if (pDisplay->bIsInFragmentBasesArea(nPixelX, nPixelY))
    startHighlight(nColumn, false, nFragLineFromPixelY(nPixelY));
}

// ---- the cursor keys ----

void ContigWin::moveCursorSideways(int nStep) {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "please set the cursor first so I know where to move from");
    return;
  }
  // A cursor that is set but scrolled out of view rings the bell instead of moving.
  if (editCursor_.nConsPos_ < nLeftEdgeConsensusPosition_ ||
      editCursor_.nConsPos_ > nGetRightEdgeConsensusPosition()) {
    pGuiContigWin_->ringBell();
    return;
  }
  const int nConsPos = editCursor_.nConsPos_ + nStep;
  // A cursor on a read stays on that read, so a step off its aligned span rings the bell. A
  // consensus cursor must stay within 1..length().
  if (LocatedFragment* pRead = editCursor_.pLocFrag_) {
    if (!bCovers(pRead, nConsPos)) {
      pGuiContigWin_->ringBell();
      return;
    }
    moveCursorToFragPos(nConsPos, pRead);
  } else {
    if (nConsPos < 1 || nConsPos > pContig_->length()) {
      pGuiContigWin_->ringBell();
      return;
    }
    moveCursorToConsPos(nConsPos);
  }
  // Keep 10 columns between the cursor and the edge it moves towards.
  const int nLeft = nLeftEdgeConsensusPosition_;
  const int nMagnitude = std::abs(nStep);
  // Example with the edges at 1000 and 1099: a step of +1 that puts the cursor at 1090, past 1089,
  // scrolls to 1001. A step of -20 from 1025 to 1005, under 1010, scrolls to 980.
  if (nStep < 0 && editCursor_.nConsPos_ < nLeft + 10)
    scrollToConsensusPos(nLeft - nMagnitude);
  else if (nStep > 0 && editCursor_.nConsPos_ > nGetRightEdgeConsensusPosition() - 10)
    scrollToConsensusPos(nLeft + nMagnitude);
}

void ContigWin::userPushedLeftArrow() { moveCursorSideways(-1); }
void ContigWin::userPushedRightArrow() { moveCursorSideways(1); }

void ContigWin::userPushedLeftArrowAboveComma() {
  moveCursorSideways(-pContigWinParameters()->nAmountToMoveWithBigLeftAndRightArrows_);
}

void ContigWin::userPushedRightArrowAbovePeriod() {
  moveCursorSideways(pContigWinParameters()->nAmountToMoveWithBigLeftAndRightArrows_);
}

namespace {

// Why the up and down keys cannot move, or null when they can.
const char* szUpDownRefusal(const ContigWin* pWin) {
  // The two refusals tell a cursor that is not set apart from one that is outside this window's
  // view.
  if (!pWin->editCursor_.bIsSet()) return "please set the cursor first so I know where to move from";
  const int nConsPos = pWin->editCursor_.nConsPos_;
  if (nConsPos < pWin->nLeftEdgeConsensusPosition_ || nConsPos > pWin->nGetRightEdgeConsensusPosition())
    return "please set the cursor first in this window so I know where to move from";
  return nullptr;
}

// Precondition: the cursor is on a read. A read on no line, or no view at all, fails the
// assertion.
int nLineOfCursorRead(const ContigWin* pWin) {
  const int nLine = pWin->pContigView_ ? pWin->pContigView_->nWhatLineIsReadOn(pWin->editCursor_.pLocFrag_) : -1;
  if (nLine < 0) throwFailedAssertion(szSource, __LINE__, "bFoundReadLine");
  return nLine;
}

}  // namespace

void ContigWin::userPushedDownArrow() {
  if (const char* szRefusal = szUpDownRefusal(this)) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", szRefusal);
    return;
  }
  if (!pContigView_) return;
  const int nConsPos = editCursor_.nConsPos_;
  const int nReads = pContigView_->nGetNumberOfFragments();
  int nStart = 0;
  if (editCursor_.pLocFrag_) nStart = std::min(nLineOfCursorRead(this) + 1, nReads - 1);
  for (int nLine = nStart; nLine < nReads; ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (bCovers(pRead, nConsPos)) {
      moveCursorToFragPos(nConsPos, pRead);
      return;
    }
  }
}

void ContigWin::userPushedUpArrow() {
  if (const char* szRefusal = szUpDownRefusal(this)) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", szRefusal);
    return;
  }
  // A consensus cursor has nothing above it, so the up arrow does nothing there.
  if (!editCursor_.pLocFrag_ || !pContigView_) return;
  const int nConsPos = editCursor_.nConsPos_;
  for (int nLine = nLineOfCursorRead(this) - 1; nLine >= 0; --nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (bCovers(pRead, nConsPos)) {
      moveCursorToFragPos(nConsPos, pRead);
      return;
    }
  }
  // With no covering read above, the cursor moves up onto the consensus line.
  if (1 <= nConsPos && nConsPos <= pContig_->length()) moveCursorToConsPos(nConsPos);
}

void ContigWin::userPushedControlA() {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage(
        "please set the cursor first so I know whether you want to go to the beginning of the consensus or a read "
        "and which read");
    return;
  }
  // On a read the cursor goes to the read's first aligned position, centred. On the consensus the
  // window scrolls to its left end instead.
  if (LocatedFragment* pRead = editCursor_.pLocFrag_) {
    scrollToConsensusPosInCenter(pRead->nGetAlignStart());
    moveCursorToFragPos(pRead->nGetAlignStart(), pRead);
    return;
  }
  scrollToLeftOrRightEndOfConsensus(true);
}

void ContigWin::userPushedControlE() {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage(
        "please set the cursor first so I know whether you want to go to the end of the consensus or the end of a "
        "read and which read");
    return;
  }
  // On a read the cursor goes to its last aligned position. On the consensus the window scrolls to
  // its right end, the false argument.
  if (LocatedFragment* pRead = editCursor_.pLocFrag_) {
    scrollToConsensusPosInCenter(pRead->nGetAlignEnd());
    moveCursorToFragPos(pRead->nGetAlignEnd(), pRead);
    return;
  }
  scrollToLeftOrRightEndOfConsensus(false);
}

// ---- the information under the pointer ----

void ContigWin::pointerMoved(int nPixelX, int nPixelY) {
  if (!pContig_) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // Example: bases start at pixel 100, characters are 8 wide and the left edge is 1000, so pixel
  // 140 gives column 5 and position 1005.
  const int nConsPos = (nPixelX - pDisplay->nFragmentBasesStartPixelX()) / pDisplay->nCharWidth_ +
                       nLeftEdgeConsensusPosition_;
  // Area codes: a read line of 0 or more, -2 for the consensus line, -3 for anywhere else.
  int nArea = -3;
  if (pDisplay->bIsInFragmentBasesArea(nPixelX, nPixelY))
    nArea = nFragLineFromPixelY(nPixelY);
  else if (pDisplay->bIsOnConsensusLine(nPixelX, nPixelY))
    nArea = -2;
  // The last cell is updated before the early return, so leaving the areas and coming back to the
  // same cell counts as a change.
  const bool bSame = nConsPos == nLastPointerConsPos_ && nArea == nLastPointerReadLine_;
  nLastPointerConsPos_ = nConsPos;
  nLastPointerReadLine_ = nArea;
  if (bSame || nArea == -3) return;

  RWTPtrOrderedVector<tag>& aTags = aTagsAtThisLocation();
  aTags.clear();
  const RWTPtrOrderedVector<tag>& aLineTags =
      nArea >= 0 ? pContigView_->pLocatedFragmentGet(nArea)->aTags_ : pContig_->aConsensusTags_;
  for (int n = 0; n < aLineTags.length(); ++n) {
    tag* pTag = aLineTags[static_cast<size_t>(n)];
    // Tag spans are inclusive padded positions, compared with the pointer's padded position.
    if (pTag->nPaddedConsPosStart_ <= nConsPos && nConsPos <= pTag->nPaddedConsPosEnd_) aTags.append(pTag);
  }
  // Example: a comment tag and an oligo tag give "tag types: comment oligo tag data:" followed by
  // each tag's comment, its misc data and the oligo's name.
  if (aTags.length() > 0) {
    RWCString& so = soToDisplay();
    so = "tag types: ";
    for (int n = 0; n < aTags.length(); ++n) so += aTags[static_cast<size_t>(n)]->soType_ + " ";
    so += "tag data:";
    for (int n = 0; n < aTags.length(); ++n) {
      const tag* pTag = aTags[static_cast<size_t>(n)];
      if (!pTag->soComment_.isNull()) so += " " + pTag->soComment_;
      if (!pTag->soMiscData_.isNull()) so += " " + pTag->soMiscData_;
      if (pTag->soType_ == "oligo")
        if (const oligoTag* pOligo = dynamic_cast<const oligoTag*>(pTag)) so += " " + pOligo->soOligoName_;
    }
    pDisplay->displayMessageAtBottom(so);
    return;
  }
  // No tag: keep a base-quality line or a sort description, clear the rest.
  const RWCString& soNow = pDisplay->soMessageAtBottom_;
  if (soNow.isNull()) return;
  // Quality lines and sort descriptions stay. Each needs at least one character after its prefix,
  // so a bare "qual: " is cleared.
  if (soNow.length() > 6 && soNow.bStartsWith("qual: ")) return;
  if (soNow.length() > 12 && soNow.bStartsWith("reads sorted")) return;
  pDisplay->displayMessageAtBottom("");
}

namespace {

// The number a padded position has in the consensus numbering the window
// shows (user-defined from a startNumberingConsensus tag, when on).
int nShownConsensusNumber(Contig* pContig, int nPaddedPos) {
  // Without the option, the shown number is the unpadded index. With it, index 250 and a start
  // number of 1001 give 1250.
  if (!pContigWinParameters()->bNumberUnpaddedConsensusAtUserDefined_) return pContig->nUnpaddedIndex(nPaddedPos);
  // The start number is set before it is read on the next line.
  pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  return pContig->nUnpaddedIndex(nPaddedPos) + pContig->nUserDefinedStartNumber_ - 1;
}

}  // namespace

void ContigWin::showBaseQuality(int nColumn, int nLine, bool bOnRead, bool bFixedRead) {
  const int nConsPos = nColumn + nLeftEdgeConsensusPosition_;
  Ntide base;
  LocatedFragment* pRead = nullptr;
  if (bOnRead) {
    if (bFixedRead) {
      // Reads fixed at the top come from aReadsFixedAtTop_. An out-of-range line or an uncovered
      // position shows nothing.
      if (nLine < 0 || nLine >= aReadsFixedAtTop_.length()) return;
      pRead = aReadsFixedAtTop_[static_cast<size_t>(nLine)];
    } else {
      if (!pContigView_ || nLine >= pContigView_->nGetNumberOfFragments()) return;
      pRead = pContigView_->pLocatedFragmentGet(nLine);
    }
    if (!bCovers(pRead, nConsPos)) return;
    base = pRead->ntGetFragFromConsPos(nConsPos);
  } else {
    if (nConsPos < 1 || nConsPos > pContig_->length()) return;
    base = pContig_->ntGetCons(nConsPos);
  }
  const int nNumber = nShownConsensusNumber(pContig_, nConsPos);
  // "(user-defined)" depends on the contig's numbering alone, not on the numbering option.
  const bool bUserDefined = pContig_->bUserDefinedNumberingSet_ && pContig_->nUserDefinedStartNumber_ != 1;
  RWCString so = "qual: " + RWCString(static_cast<long>(base.ucGetQuality()));
  so += bUserDefined ? ", cons pos (user-defined): " : ", cons pos: ";
  so += soAddCommas(nNumber);
  // The last number is shared by all windows and starts at 0. Showing 1,250 after 1,000 gives 250,
  // and the first line shows the number itself.
  so += ", diff from last: " + soAddCommas(std::labs(static_cast<long>(nNumber) - nLastUsedUnpaddedConsPos));
  if (pRead) so += ", read pos: " + RWCString(static_cast<long>(pRead->nOrientedUnpaddedFragPosFromConsPos(nConsPos)));
  so += ", " + (pContigView_ ? pContigView_->soGetHowReadsAreSorted() : RWCString());
  pGuiContigWin_->displayMessageAtBottom(so);
  // Saved only after the message is built, so the difference above uses the previous value.
  nLastUsedUnpaddedConsPos = nNumber;
}

void ContigWin::userTypedInConsPos(const RWCString& soText) {
  if (!pContig_) return;
  RWCString so = soText;
  // Commas are removed first, so "1,234" is read as 1234.
  so.removeAllCommas();
  // The || stops at the first prefix found, so only one of p, P or * is removed. A padded position
  // skips the range check, and moveCursorToConsPos ignores one out of range.
  const bool bPadded = so.bStartsWithAndRemove("p") || so.bStartsWithAndRemove("P") || so.bStartsWithAndRemove("*");
  int nPos = 0;
  if (!bIsNumericMaybeWithWhitespace(so, nPos)) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "consensus position must be numeric, not %s", so.data());
    return;
  }
  if (bPadded) {
    scrollToConsensusPosInCenter(nPos);
    moveCursorToConsPos(nPos);
    return;
  }
  // The limits are the first and last displayable positions, expressed in the numbering shown to
  // the user.
  const int nLow = nShownConsensusNumber(pContig_, pContig_->nGetFirstDisplayableContigPos());
  const int nHigh = nShownConsensusNumber(pContig_, pContig_->nGetLastDisplayableContigPos());
  const int nStart = pContig_->nUserDefinedStartNumber_;
  if (nPos < nLow || nPos > nHigh) {
    RWCString soMessage = "consensus position must be between " + RWCString(static_cast<long>(nLow)) + " and " +
                          RWCString(static_cast<long>(nHigh));
    if (nStart != 1)
      soMessage += " (note that positions on this contig start at " + RWCString(static_cast<long>(nStart)) +
                   " according to a startNumberingConsensus tag";
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", soMessage.data());
    return;
  }
  // With the option on, the start is taken off again: 1250 typed with start 1001 gives unpadded
  // 250, which is then turned into its padded index.
  const int nPadded = pContig_->nPaddedIndex(
      pContigWinParameters()->bNumberUnpaddedConsensusAtUserDefined_ ? nPos - nStart + 1 : nPos);
  scrollToConsensusPosInCenter(nPadded);
  moveCursorToConsPos(nPadded);
}
