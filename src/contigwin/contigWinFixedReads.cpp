// Reads fixed at the top of an aligned reads window: one line each in an
// area of their own above the scrolled reads, at the same columns as
// everything else, drawn and handled like the other reads.
#include <algorithm>
#include <unordered_set>

#include "colorMode.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinPopupMenu.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "selection.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// Source name reported by the failed assertions in this file.
const char szSource[] = "contigwin.cpp";

// Inclusive test against the read's aligned extent in padded consensus positions. A read aligned
// 100..250 covers 100 and 250 but not 251.
bool bCovers(const LocatedFragment* p, int nConsPos) {
  return p->nGetAlignStart() <= nConsPos && nConsPos <= p->nGetAlignEnd();
}

}  // namespace

// A read is fixed exactly when it is in aReadsFixedAtTop_.
bool ContigWin::bIsReadFixedAtTop(const LocatedFragment* pLocFrag) const {
  return nGetFixedReadLineFromLocatedFragment(pLocFrag) >= 0;
}

int ContigWin::nGetFixedReadLineFromLocatedFragment(const LocatedFragment* pLocFrag) const {
  for (int n = 0; n < aReadsFixedAtTop_.length(); ++n)
    if (aReadsFixedAtTop_[static_cast<size_t>(n)] == pLocFrag) return n;
  return -1;
}

// Precondition: the read is not already fixed; fixing it twice throws a failed assertion instead
// of adding a second line.
void ContigWin::fixReadAtTop(LocatedFragment* pLocFrag) {
  if (bIsReadFixedAtTop(pLocFrag)) throwFailedAssertion(szSource, __LINE__, "!bIsReadFixedAtTop( pLocFrag )");
  // Each fixed line takes one line of height from the reads below; at
  // least one line must stay there.
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // Example with a character height of 15 pixels: a window height of 40 gives 40 - 15 = 25, which
  // is at least 15, so the read is fixed. A height of 29 gives 14, so the message is shown and
  // nothing changes.
  if (pDisplay->nGetContigWindowPixelHeight() - pDisplay->nCharHeight_ < pDisplay->nCharHeight_) {
    popupErrorMessage2(pDisplay->widTopLevel_, "%s",
                       "There is no room in this window to fix another read at the top.  Make the window taller, "
                       "or unfix a read first.");
    return;
  }
  // The read is appended first, so its line number is the previous count. The area then grows by
  // one line, and the redraw clears and repaints everything at the new layout.
  aReadsFixedAtTop_.append(pLocFrag);
  pDisplay->changeSizeOfFixedReadsArea(1);
  drawBasesAndConsensus(true);
}

// Precondition: the read is fixed; otherwise a failed assertion is thrown.
void ContigWin::unfixReadAtTop(LocatedFragment* pLocFrag) {
  const int nLine = nGetFixedReadLineFromLocatedFragment(pLocFrag);
  if (nLine < 0) throwFailedAssertion(szSource, __LINE__, "bIsReadFixedAtTop( pLocFrag )");
  // Removing the entry moves every later read up one line, so line numbers obtained earlier no
  // longer hold after this.
  aReadsFixedAtTop_.removeAt(static_cast<size_t>(nLine));
  pGuiContigWin_->changeSizeOfFixedReadsArea(-1);
  drawBasesAndConsensus(true);
}

// Keeps the fixed reads consistent with the contig, for instance after reads left the assembly. It
// only shrinks the fixed area and does no drawing.
void ContigWin::dropFixedReadsNotInContig() {
  if (aReadsFixedAtTop_.isEmpty()) return;
  // Pointers only are compared: a read that left the assembly is gone.
  std::unordered_set<const LocatedFragment*> setInContig;
  // With no contig the set stays empty, so every fixed read is dropped.
  if (pContig_)
    for (int n = 0; n < pContig_->apLocatedFragment_.length(); ++n) setInContig.insert(pContig_->apLocatedFragment_[n]);
  bool bDropped = false;
  // The walk goes from the end so that removeAt never shifts an index still to be visited.
  for (int n = aReadsFixedAtTop_.length() - 1; n >= 0; --n) {
    if (setInContig.count(aReadsFixedAtTop_[static_cast<size_t>(n)])) continue;
    aReadsFixedAtTop_.removeAt(static_cast<size_t>(n));
    // The area shrinks by one line for each dropped read, matching the one line each fixed read
    // added.
    pGuiContigWin_->changeSizeOfFixedReadsArea(-1);
    bDropped = true;
  }
  // a cursor on a dropped read goes too
  if (editCursor_.pLocFrag_ && !setInContig.count(editCursor_.pLocFrag_) && bDropped) editCursor_.clear();
}

// ---- drawing ----

void ContigWin::drawFragmentNamesOfFixedReads() {
  // Fixed line n gets read n's name and sequencing-direction arrow, in list order.
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  for (int n = 0; n < aReadsFixedAtTop_.length(); ++n) {
    const LocatedFragment* p = aReadsFixedAtTop_[static_cast<size_t>(n)];
    RWCString soName = p->soGetName();
    // Only the last nRoomForReadNames_ characters of the name are kept. A negative room is clamped
    // to 0 so that it does not turn into a huge size_t.
    soName.keepOnlyLastPartOfString(static_cast<size_t>(std::max(pDisplay->nRoomForReadNames_, 0)));
    pDisplay->guiDrawFragmentNameOfFixedRead(n, soName, p->bHighlighted_);
    pDisplay->guiDrawSequencingDirectionArrowOfFixedRead(n, p->bComplemented_, bIsThisTraceDisplayed(p));
  }
}

// Draws each fixed line over the shown consensus columns L..R in the same steps as the scrolled
// reads: coloured words, then, in a tag colour mode, the tag strips and the tagged bases on top of
// them.
void ContigWin::drawBasesOfFixedReads() {
  if (!pContig_) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // L and R are the padded consensus positions of the first and last shown columns.
  const int L = nLeftEdgeConsensusPosition_;
  const int R = nGetLastShownConsensusPosition();
  const int nWide = nGetDisplayedBasesWide();
  const bool bTags = bColorModeShowsReadTags();
  GuiColorText* pScale = pDisplay->pGuiColorTextScale_;
  RWCString soWord;
  for (int n = 0; n < aReadsFixedAtTop_.length(); ++n) {
    LocatedFragment* pRead = aReadsFixedAtTop_[static_cast<size_t>(n)];
    // A read that ends left of the first shown column only gets the label at column 0.
    if (pRead->nGetAlignEnd() < L) {
      pDisplay->guiDrawBasesWithoutBackgroundFixedRead(0, n, "<-off screen", pScale);
      continue;
    }
    if (R < pRead->nGetAlignStart()) {
      // The 12-character label starts 13 columns before the width. With nWide 80 it fills columns
      // 67..78.
      pDisplay->guiDrawBasesWithoutBackgroundFixedRead(nWide - 12 - 1, n, "off screen->", pScale);
      continue;
    }
    // The tag colour array is loaded per read, because the tag passes below read it for this read.
    if (bTags) loadGuiColorTextArrayForTags(pRead);
    int nColumn = 0, nWordColumn = 0;
    GuiColorText* pColor = nullptr;
    // Each call advances nColumn and returns the next word of one colour together with its
    // starting column. The walk runs from column 0 to nWide - 1.
    while (bGetNextColorWordForRead(pRead, nColumn, nWide - 1, nWordColumn, soWord, pColor))
      pDisplay->guiDrawFixedReadColorWord(nWordColumn, n, soWord, pColor);
    if (!bTags) continue;
    int nTagColumn = 0, nChars = 0;
    // nColumn is reset before each pass, because the previous pass left it at the right edge.
    nColumn = 0;
    while (bGetNextTagOnLine(true, pRead, nColumn, nWide - 1, nTagColumn, nChars, pColor))
      pDisplay->guiDrawHalfCharacterTagFixedRead(nTagColumn, n, nChars, pColor);
    nColumn = 0;
    RWCString soBases;
    // The tagged bases are redrawn without background, so the tag strip drawn just before stays
    // visible behind them.
    while (bGetNextTaggedBasesForRead(pRead, nColumn, nWide - 1, nTagColumn, soBases, pColor))
      pDisplay->guiDrawBasesWithoutBackgroundFixedRead(nTagColumn, n, soBases, pColor);
  }
  // Drawing the bases overwrote the cursor cell, so a cursor on a read is drawn again in the
  // current blink phase.
  if (editCursor_.pLocFrag_) drawCursorOnReadFixedAtTop(pDisplay->bBlinkCursorShown());
}

// With bShow true and the blink phase showing, the cursor colour is drawn. Otherwise the base is
// restored in the colour mode's colours, together with its tag strip when tags are shown there.
// Nothing is drawn unless the cursor is on a fixed read within the shown columns.
void ContigWin::drawCursorOnReadFixedAtTop(bool bShow) {
  int nColumn = 0, nLine = -1;
  if (!editCursor_.bIsSet() || !pContig_ || !editCursor_.bGetViewPosOnFixedRead(this, nColumn, nLine)) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  LocatedFragment* pRead = editCursor_.pLocFrag_;
  const int nConsPos = editCursor_.nConsPos_;
  // The base keeps its upper or lower case, as in the normal drawing.
  const RWCString soBase(pRead->ntGetFragFromConsPos(nConsPos).cGetBaseUpperOrLower());
  if (bShow && pDisplay->bBlinkCursorShown()) {
    pDisplay->guiDrawFixedReadColorWord(nColumn, nLine, soBase, pColorMode_->pGuiColorTextCursorGet());
    return;
  }
  pDisplay->guiDrawFixedReadColorWord(nColumn, nLine, soBase, pColorMode_->pGuiColorTextGet(pRead, nConsPos));
  if (!bColorModeShowsReadTags()) return;
  // The tag colour array must be loaded for this read before pGetGuiColorTextForTag is asked about
  // the cursor's position.
  loadGuiColorTextArrayForTags(pRead);
  if (GuiColorText* pTagColor = pGetGuiColorTextForTag(nConsPos)) {
    pDisplay->guiDrawHalfCharacterTagFixedRead(nColumn, nLine, 1, pTagColor);
    pDisplay->guiDrawBasesWithoutBackgroundFixedRead(nColumn, nLine, soBase,
                                                     pColorMode_->pGuiColorTextGetForeground(pRead, nConsPos));
  }
}

// Maps the cursor to a view column and a fixed line. Example: left edge 1000 and cursor at 1012
// give column 12. It returns false when the cursor has no read, its read is not fixed, or its
// position is outside the shown columns; nFixedLine may already hold a value when false is
// returned.
bool EditCursor::bGetViewPosOnFixedRead(ContigWin* pContigWin, int& nColumn, int& nFixedLine) const {
  validate();
  if (!pLocFrag_) return false;
  nFixedLine = pContigWin->nGetFixedReadLineFromLocatedFragment(pLocFrag_);
  if (nFixedLine == -1) return false;
  if (nConsPos_ < pContigWin->nLeftEdgeConsensusPosition_ || nConsPos_ > pContigWin->nGetLastShownConsensusPosition())
    return false;
  nColumn = nConsPos_ - pContigWin->nLeftEdgeConsensusPosition_;
  return true;
}

// ---- input ----

int ContigWin::nFragLineFromPixelYOfFixedRead(int nPixelY) const {
  const ContigWinDisplay* pDisplay = pGuiContigWin_;
  for (int n = 0; n < aReadsFixedAtTop_.length(); ++n)
    if (nPixelY <= pDisplay->nFragLineToPixelYOfFixedRead(n) + pDisplay->nCharDescent_ - 1) return n;
  return -1;
}

void ContigWin::moveCursorToFragCharFixedRead(int nColumn, int nFixedLine) {
  // Out-of-range lines, such as -1 from the pixel lookup, are ignored.
  if (nFixedLine < 0 || nFixedLine >= aReadsFixedAtTop_.length()) return;
  moveCursorToFragChar2(nColumn, aReadsFixedAtTop_[static_cast<size_t>(nFixedLine)]);
}

void ContigWin::startHighlightOfFixedRead(int nColumn, int nFixedLine) {
  // An existing highlight is cleared even when no new one is started below.
  clearHighlight();
  const int nConsPos = nColumn + nLeftEdgeConsensusPosition_;
  if (nFixedLine < 0 || nFixedLine >= aReadsFixedAtTop_.length()) return;
  LocatedFragment* pRead = aReadsFixedAtTop_[static_cast<size_t>(nFixedLine)];
  // A click outside the read's aligned extent starts no selection and shows the error instead.
  if (!bCovers(pRead, nConsPos)) {
    popupErrorMessage("%s", "If you are highlighting the read, you must be on the read bases");
    return;
  }
  // Without a global selection object the click only clears the old highlight.
  if (SorVel::pGlobalSorVel_->pSelection_)
    SorVel::pGlobalSorVel_->pSelection_->startSelection(pRead, nullptr, nConsPos);
}

void ContigWin::popupTracesByCursorPositionFixedReads(int nColumn, int nFixedLine) {
  if (nFixedLine < 0 || nFixedLine >= aReadsFixedAtTop_.length()) return;
  // Clicks outside the read's extent do nothing, so neither the cursor nor the traces move.
  const int nConsPos = nLeftEdgeConsensusPosition_ + nColumn;
  LocatedFragment* pRead = aReadsFixedAtTop_[static_cast<size_t>(nFixedLine)];
  if (!bCovers(pRead, nConsPos)) return;
  // The cursor is moved before the traces are scrolled or popped up at the same position.
  moveCursorToFragCharFixedRead(nColumn, nFixedLine);
  scrollExistingTracesOrPopupIfNecessary(pRead, nConsPos);
}

// Handles a press in the fixed reads area. The state is stored for the matching release, and the
// column, line and whether the press lies in the bases are computed once for the three buttons.
void ContigWin::inputFixedReadsButtonPress(int nButton, unsigned int nState, int nPixelX, int nPixelY) {
  if (!pContig_) return;
  clearHighlight();
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  pDisplay->nStateOfLastButtonPress_ = nState;
  const int nColumn = pDisplay->nColumnFromPixelX(nPixelX);
  const int nLine = nFragLineFromPixelYOfFixedRead(nPixelY);
  const bool bBases = pDisplay->bIsInFragmentBasesAreaOfFixedReads(nPixelX, nPixelY);
  switch (nButton) {
    case 1:
      // Button 1 on bases moves the cursor, shows the base quality and starts a highlight; on the
      // names it toggles that read's highlight.
      if (bBases) {
        moveCursorToFragCharFixedRead(nColumn, nLine);
        showBaseQuality(nColumn, nLine, true, true);
        startHighlightOfFixedRead(nColumn, nLine);
      } else {
        toggleHighlightOfReadName(nPixelX, nPixelY, true);
      }
      return;
    case 2:
      // Button 2 opens traces only when neither shift nor control is held.
      if (bBases && !(nState & (nContigWinShiftBit | nContigWinControlBit)))
        popupTracesByCursorPositionFixedReads(nColumn, nLine);
      return;
    case 3:
      // The popup position is stored because fillPopupMenuFixedReads finds the read from
      // nPopupPixelY_.
      pDisplay->nPopupPixelX_ = nPixelX;
      pDisplay->nPopupPixelY_ = nPixelY;
      // Only a state of exactly control, with no other modifier, asks for the tag information;
      // every other state opens the fixed reads menu.
      if (nState == nContigWinControlBit)
        guiPopupTagInfoForTagsAtThisLocation();
      else
        pDisplay->popupMenuFixedReads();
      if (bBases) moveCursorToFragCharFixedRead(nColumn, nLine);
      return;
    default:
      return;
  }
}

void ContigWin::inputFixedReadsButtonRelease(int nButton, int nPixelX, int nPixelY) {
  if (!pContig_) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  // Button 2 ends the highlight only when shift was not held at the press, using the state saved
  // by inputFixedReadsButtonPress.
  if (nButton == 1)
    userReleasedMouseButton1(nPixelX, nPixelY);
  else if (nButton == 2 && !(pDisplay->nStateOfLastButtonPress_ & nContigWinShiftBit))
    highlightFinished();
  pDisplay->bPointerWithinBases_ = false;
}

// The menu is emptied first, so a click below the last fixed line leaves it with no items.
void ContigWin::fillPopupMenuFixedReads(popupMenuFilling& filling) {
  filling.aItems.clear();
  const int nLine = nFragLineFromPixelYOfFixedRead(pGuiContigWin_->nPopupPixelY_);
  if (nLine < 0) return;
  LocatedFragment* pRead = aReadsFixedAtTop_[static_cast<size_t>(nLine)];
  // One item, which carries the read pointer so that choosing it can unfix exactly that read.
  popupMenuItem unfix;
  unfix.eKind = popupMenuItem::eUnfixReadAtTop;
  unfix.pContigWin = this;
  unfix.soName = "unfix read";
  unfix.soLabel = "Unfix read " + pRead->soGetName() + " at top of this window";
  unfix.pRead = pRead;
  filling.aItems.push_back(unfix);
}
