/*
 * Drives a window that compares two contigs. Two strips each show one contig's consensus with a
 * numbered scale, and an alignment window shows two padded pieces with a middle line that marks
 * each column. The window itself comes from the pfnMakeCompareContigsWindow hook. Without a
 * window, every drawing method returns early, but positions and cursors are still stored. Each
 * strip keeps a left-edge consensus position L. When that contig is complemented, the strip reads
 * right to left from L, so screen character x stands for L - x. In the middle line, '?' marks a
 * column not compared and 'X' marks a discrepancy; navigation stops on 'X' and '*'.
 */
#include "compareContigs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "baseTables.h"
#include "contig.h"
#include "contigWin.h"
#include "paddedPieceOfRead.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// This stays null until installed; the constructor builds a window only when it is set.
compareContigsWindowLayer* (*pfnMakeCompareContigsWindow)(compareContigs* pCompareContigs) = nullptr;

namespace {

// The source name given to throwFailedAssertion when a check in this file fails.
const char szSource[] = "compareContigs.cpp";

// Each caller passes __LINE__, so a failed check names the line that made it.
void assertThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

// Only eContig1 and eContig2 are accepted; any other value throws.
void checkContigType(compareContigsTypes e, int nLine) {
  assertThat(e == eContig1 || e == eContig2, "eContig == eContig1 || eContig == eContig2", nLine);
}

}  // namespace

// ---- life cycle ----

compareContigs::compareContigs(ContigWin* pWin, int nCursorConsPos) : contigSegments_(0, "") {
  // The left edge starts 40 positions before the cursor, but never below 1. For example, cursor
  // 100 gives left edge 60, and cursor 25 gives 1.
  pContigWin1_ = pWin;
  pContig1_ = pWin->pContig_;
  nLeftEdgeConsensusPosition1_ = std::max(1, nCursorConsPos - 40);
  if (pfnMakeCompareContigsWindow) pGuiCompareContigs_ = pfnMakeCompareContigsWindow(this);
  if (pGuiCompareContigs_) {
    setScrollBarForNewContig(eContig1);
    pGuiCompareContigs_->setContigName(eContig1, pContig1_->soGetName());
  }
  setTopContigCursorByConsensusPosition(eContig1, nCursorConsPos);
}

// Only contigSegments_ is initialised here; no contig or window is attached.
compareContigs::compareContigs() : contigSegments_(0, "") {}

// When a window is in use, this object must be on SorVel's list and is removed from it here. A
// destructor must not throw, so a miss is printed to standard error instead. The window, both
// padded pieces and the sequence match are owned by this object and deleted.
compareContigs::~compareContigs() {
  if (!bNoGui_) {
    const bool bFound = SorVel::pGlobalSorVel_ &&
                        SorVel::pGlobalSorVel_->bFoundAndDeletedThisCompareContigsFromList(this);
    // a destructor must not throw: the failed check is reported instead
    if (!bFound)
      fprintf(stderr, "Failed assertion 'SorVel::pGetSorVel()->bFoundAndDeletedThisCompareContigsFromList( this )' "
                      "in %s\n", szSource);
  }
  delete pGuiCompareContigs_;
  delete pPaddedPieceOfReadTop_;
  delete pPaddedPieceOfReadBot_;
  delete pSeqMatch_;
}

// The second contig gets the same left-edge rule as the first. Its strip is drawn straight away,
// and the window is raised at the end.
void compareContigs::addSecondContig(ContigWin* pWin, int nCursorConsPos) {
  pContigWin2_ = pWin;
  pContig2_ = pWin->pContig_;
  nLeftEdgeConsensusPosition2_ = std::max(1, nCursorConsPos - 40);
  if (pGuiCompareContigs_) {
    setScrollBarForNewContig(eContig2);
    pGuiCompareContigs_->setContigName(eContig2, pContig2_->soGetName());
    drawScaleAndBases(eContig2);
  }
  setTopContigCursorByConsensusPosition(eContig2, nCursorConsPos);
  if (pGuiCompareContigs_) pGuiCompareContigs_->raiseWindow();
}

// Without a window, the message goes to the general error popup.
void compareContigs::showMessage(const RWCString& soMessage) {
  if (pGuiCompareContigs_)
    pGuiCompareContigs_->popupMessage(soMessage, true);
  else
    popupErrorMessageNoFormat(soMessage);
}

// Takes ownership of both pieces and deletes the ones held before, so the arguments must be
// different objects from the current pieces.
void compareContigs::replacePieces(paddedPieceOfRead* pTop, paddedPieceOfRead* pBot) {
  delete pPaddedPieceOfReadTop_;
  delete pPaddedPieceOfReadBot_;
  pPaddedPieceOfReadTop_ = pTop;
  pPaddedPieceOfReadBot_ = pBot;
}

// ---- conversions ----

bool compareContigs::bIsContigComplemented(compareContigsTypes eContig) const {
  checkContigType(eContig, __LINE__);
  return eContig == eContig1 ? bComplemented1_ : bComplemented2_;
}

paddedPieceOfRead* compareContigs::pGetPaddedPieceOfRead(compareContigsTypes eContig) {
  checkContigType(eContig, __LINE__);
  return eContig == eContig1 ? pPaddedPieceOfReadTop_ : pPaddedPieceOfReadBot_;
}

static int& nLeftEdgeOf(compareContigs* p, compareContigsTypes e) {
  return e == eContig1 ? p->nLeftEdgeConsensusPosition1_ : p->nLeftEdgeConsensusPosition2_;
}

// The forward strip covers L to L+W-1, capped at the contig length; the complemented strip runs
// down to L-W+1, floored at 1. For example, with L=100, W=80 and length 150, the forward strip
// ends at 150 and the complemented strip ends at 21. Without a window W is 0, so the range is
// empty.
int compareContigs::nGetRightEdgeConsensusPosition(compareContigsTypes eContig) {
  checkContigType(eContig, __LINE__);
  const int W = pGuiCompareContigs_ ? pGuiCompareContigs_->nScreenWidthInChars() : 0;
  const int L = nLeftEdgeOf(this, eContig);
  if (bIsContigComplemented(eContig)) return std::max(1, L - W + 1);
  Contig* pContig = pGetContig(eContig);
  const int N = pContig ? pContig->length() : 0;
  return std::min(N, L + W - 1);
}

// Returns -1 outside the visible range. With L=100, forward position 105 maps to column 5, and
// complemented position 95 also maps to column 5.
int compareContigs::nConsensusPositionToScreenChar(compareContigsTypes eContig, int nPaddedPos) {
  const int L = nLeftEdgeOf(this, eContig);
  const int R = nGetRightEdgeConsensusPosition(eContig);
  if (!bIsContigComplemented(eContig)) {
    if (L <= nPaddedPos && nPaddedPos <= R) return nPaddedPos - L;
  } else if (R <= nPaddedPos && nPaddedPos <= L) {
    return L - nPaddedPos;
  }
  return -1;
}

// The inverse of the mapping above, without any clipping to the visible range.
int compareContigs::nScreenCharToConsensusPosition(compareContigsTypes eContig, int nScreenChar) {
  const int L = nLeftEdgeOf(this, eContig);
  return bIsContigComplemented(eContig) ? L - nScreenChar : L + nScreenChar;
}

// The scroll bar value grows in the screen's rightward direction. For a complemented contig of
// length 150, a left edge of 150 gives value 1, and a left edge of 1 gives 150.
// horizontalScrollBarMoved undoes this.
int compareContigs::nGetScrollBarPositionFromLeftEdgeConsensusPosition(compareContigsTypes eContig,
                                                                       int nLeftEdge) {
  if (!bIsContigComplemented(eContig)) return nLeftEdge;
  return pGetContig(eContig)->length() - nLeftEdge + 1;
}

// The last visible zero-based alignment column, capped at the last index of the middle line.
int compareContigs::nGetRightEdgeAlignmentWindowZeroBasedPosition() {
  const int W = pGuiCompareContigs_ ? pGuiCompareContigs_->nScreenWidthInChars() : 0;
  return std::min(nAlignmentWindowLeftEdge_ + W - 1, soAlignmentMiddleLine_.length() - 1);
}

bool compareContigs::bVisibleOnAlignmentWindow(int nZeroBasedColumn) {
  return nAlignmentWindowLeftEdge_ <= nZeroBasedColumn &&
         nZeroBasedColumn <= nGetRightEdgeAlignmentWindowZeroBasedPosition();
}

// ---- display ----

void compareContigs::setScrollBarForNewContig(compareContigsTypes eContig) {
  checkContigType(eContig, __LINE__);
  Contig* pContig = pGetContig(eContig);
  // The contig must exist even when there is no window.
  assertThat(pContig != nullptr, "pContig", __LINE__);
  if (!pGuiCompareContigs_) return;
  const int nValue = nGetScrollBarPositionFromLeftEdgeConsensusPosition(eContig, nLeftEdgeOf(this, eContig));
  // The range is 1 to the contig length, and the page size is the window width without rounding
  // up.
  pGuiCompareContigs_->guiResetScrollBar(nValue, 1, pContig->length(),
                                         pGuiCompareContigs_->nScreenWidthInCharsNotRoundedUp(),
                                         eContig == eContig1 ? eTopContigWindow : eBottomContigWindow);
}

void compareContigs::setAlignmentWindowScrollBarForNewAlignment() {
  if (!pGuiCompareContigs_) return;
  // Alignment columns are zero-based, so the range is 0 to length-1.
  pGuiCompareContigs_->guiResetScrollBar(nAlignmentWindowLeftEdge_, 0, soAlignmentMiddleLine_.length() - 1,
                                         pGuiCompareContigs_->nScreenWidthInCharsNotRoundedUp(), eAlignmentWindow);
}

void compareContigs::contigExposure(compareContigsTypes eContig) { drawScaleAndBases(eContig); }

void compareContigs::alignmentWindowExposure() { drawAlignmentWindowScaleAndBases(); }

void compareContigs::drawScaleAndBases(compareContigsTypes eContig) {
  checkContigType(eContig, __LINE__);
  if (!pGuiCompareContigs_) return;
  pGuiCompareContigs_->guiClearContigWindow(eContig);
  // after a join the strip stays empty
  if (!pGetContig(eContig)) return;
  drawScale(eContig);
  drawContigBases(eContig);
}

void compareContigs::drawScale(compareContigsTypes eContig) {
  Contig* pContig = pGetContig(eContig);
  const int L = nLeftEdgeOf(this, eContig);
  const int R = nGetRightEdgeConsensusPosition(eContig);
  // A complemented strip has R below L, so the ends are ordered here and clamped to the contig.
  const int nLow = std::max(1, std::min(L, R));
  const int nHigh = std::min(pContig->length(), std::max(L, R));
  if (nLow <= nHigh) {
    // The unpadded counter starts at nLow's unpadded index and rises only on non-pad positions
    // after the first one; pads get no tick. Every fifth unpadded base gets a big tick and every
    // tenth also gets its number. For example, 20 gets a big tick and "20", 25 gets a big tick
    // only, and 23 gets a small tick.
    int nUnpadded = pContig->nUnpaddedIndex(nLow);
    for (int p = nLow; p <= nHigh; ++p) {
      const bool bPad = (*pContig)[p].bIsPad();
      if (p > nLow && !bPad) ++nUnpadded;
      if (bPad) continue;
      const int x = nConsensusPositionToScreenChar(eContig, p);
      if (x < 0) continue;
      if (nUnpadded % 5 == 0) {
        pGuiCompareContigs_->guiDrawScaleTick(eContig, eBigTick, x);
        if (nUnpadded % 10 == 0) {
          char szNumber[32];
          snprintf(szNumber, sizeof(szNumber), "%d", nUnpadded);
          pGuiCompareContigs_->guiDrawScaleNumber(eContig, x, szNumber);
        }
      } else {
        pGuiCompareContigs_->guiDrawScaleTick(eContig, eSmallTick, x);
      }
    }
  }
  pGuiCompareContigs_->guiDrawScaleHorizontalLine(eContig);
}

void compareContigs::drawContigBases(compareContigsTypes eContig) {
  Contig* pContig = pGetContig(eContig);
  const int W = pGuiCompareContigs_->nScreenWidthInChars();
  const int L = nLeftEdgeOf(this, eContig);
  const bool bComp = bIsContigComplemented(eContig);
  // This counts the bases from L toward the end in the reading direction: L bases when
  // complemented, otherwise length-L+1, at most one screenful. For example, a complemented strip
  // with L=10 and W=80 shows 10 bases.
  int nCount = bComp ? L : pContig->length() - L + 1;
  nCount = std::min(nCount, W);
  if (nCount <= 0) return;
  RWCString soBases;
  if (bComp)
    pContig->getPartOfComplementedConsensus(L, nCount, soBases);
  else
    pContig->getPartOfConsensus(L, nCount, soBases);
  pGuiCompareContigs_->guiDrawContigBases(eContig, soBases);
}

// Pads and blanks are returned unchanged. A quality above the threshold gives upper case, and one
// at or below it gives lower case; the threshold is 25 when there are no parameters, so quality 25
// prints in lower case.
char compareContigs::cCaseByQuality(char c, int nQuality) {
  if (c == '*' || c == ' ') return c;
  const int nThreshold = sorvelParameters::pGlobalSorvelParameters_
                             ? sorvelParameters::pGlobalSorvelParameters_->nQualityThresholdForLowConsensusQuality_
                             : 25;
  return nQuality > nThreshold ? static_cast<char>(toupper(static_cast<unsigned char>(c)))
                               : static_cast<char>(tolower(static_cast<unsigned char>(c)));
}

// A blank column gets the blank colour; any other column uses its quality value as its colour.
int compareContigs::nColourOfColumn(int nZeroBasedColumn, paddedPieceOfRead* pPiece) {
  if (pPiece->soBasesAndPads_[nZeroBasedColumn] == ' ') return nCompareContigsBlankColour;
  return pPiece->aBaseAndPadQualities_[nZeroBasedColumn];
}

// Draws the rows from top to bottom: scale, bases, middle line, bases, scale.
void compareContigs::drawAlignmentWindowScaleAndBases() {
  if (!pGuiCompareContigs_ || !bAlignmentExists_) return;
  pGuiCompareContigs_->guiClearAlignmentWindow();
  drawAlignmentWindowScale(eContig1);
  drawAlignmentWindowBases(eContig1);
  drawAlignmentWindowMiddleLine();
  drawAlignmentWindowBases(eContig2);
  drawAlignmentWindowScale(eContig2);
}

void compareContigs::drawAlignmentWindowScale(compareContigsTypes eContig) {
  paddedPieceOfRead* pPiece = pGetPaddedPieceOfRead(eContig);
  const int nLeft = nAlignmentWindowLeftEdge_;
  const int nRight = nGetRightEdgeAlignmentWindowZeroBasedPosition();
  if (nLeft <= nRight) {
    const bool bDown = bIsContigComplemented(eContig);
    // The counter runs downward for a complemented contig, because its alignment columns go
    // against the contig's numbering.
    int nCounter = pPiece->nUnpaddedContigPosFromZeroBasedPaddedPos(nLeft);
    for (int c = nLeft; c <= nRight; ++c) {
      const bool bPad = pPiece->soBasesAndPads_[c] == '*';
      if (c > nLeft && !bPad) nCounter += bDown ? -1 : 1;
      if (bPad) continue;
      const int x = c - nLeft;
      if (nCounter % 5 == 0) {
        pGuiCompareContigs_->guiDrawAlignmentWindowScaleTick(eContig, eBigTick, x);
        if (nCounter % 10 == 0) {
          char szNumber[32];
          snprintf(szNumber, sizeof(szNumber), "%d", nCounter);
          pGuiCompareContigs_->guiDrawAlignmentWindowScaleNumber(eContig, x, szNumber);
        }
      } else {
        pGuiCompareContigs_->guiDrawAlignmentWindowScaleTick(eContig, eSmallTick, x);
      }
    }
  }
  pGuiCompareContigs_->guiDrawAlignmentWindowScaleHorizontalLine(eContig);
}

void compareContigs::drawAlignmentWindowBases(compareContigsTypes eContig) {
  paddedPieceOfRead* pPiece = pGetPaddedPieceOfRead(eContig);
  const compareContigsAlignmentWindowLineTypes eLine = eContig == eContig1 ? eTopLine : eBottomLine;
  const int nLeft = nAlignmentWindowLeftEdge_;
  const int nRight = nGetRightEdgeAlignmentWindowZeroBasedPosition();
  if (nLeft > nRight) return;
  RWCString soRun;
  int nRunStart = nLeft;
  int nRunColour = 0;
  // Adjacent columns of the same colour go out in one call. For example, colours 30, 30, 40 give
  // "ab" starting at nLeft and "c" starting at nLeft+2. nRunColour is taken at the first column of
  // each run.
  for (int c = nLeft; c <= nRight; ++c) {
    const int nColour = nColourOfColumn(c, pPiece);
    const char cBase = cCaseByQuality(pPiece->soBasesAndPads_[c], pPiece->aBaseAndPadQualities_[c]);
    if (c > nLeft && nColour != nRunColour) {
      pGuiCompareContigs_->guiDrawAlignmentWindowBases(eLine, nRunStart, soRun, nRunColour);
      soRun = "";
      nRunStart = c;
    }
    if (c == nRunStart) nRunColour = nColour;
    soRun.append(cBase);
  }
  pGuiCompareContigs_->guiDrawAlignmentWindowBases(eLine, nRunStart, soRun, nRunColour);
}

void compareContigs::drawAlignmentWindowMiddleLine() {
  const int nLeft = nAlignmentWindowLeftEdge_;
  const int nRight = nGetRightEdgeAlignmentWindowZeroBasedPosition();
  if (nLeft > nRight) return;
  // Only the visible slice of the middle line is drawn.
  pGuiCompareContigs_->guiDrawAlignmentWindowBases(eMiddleLine,
                                                  RWCString(soAlignmentMiddleLine_.data() + nLeft,
                                                            static_cast<size_t>(nRight - nLeft + 1)));
}

void compareContigs::horizontalScrollBarMoved(compareContigsWindowTypes eWindow, int nValue) {
  if (eWindow == eAlignmentWindow) {
    // The alignment scroll bar value is the left column itself.
    nAlignmentWindowLeftEdge_ = nValue;
    drawAlignmentWindowScaleAndBases();
    return;
  }
  assertThat(eWindow == eTopContigWindow || eWindow == eBottomContigWindow,
             "eWindow == eTopContigWindow || eWindow == eBottomContigWindow", __LINE__);
  const compareContigsTypes eContig = eWindow == eTopContigWindow ? eContig1 : eContig2;
  Contig* pContig = pGetContig(eContig);
  if (!pContig) return;
  // Converts the scroll value back into a left edge: for a complemented contig the left edge is
  // length - value + 1, the inverse of nGetScrollBarPositionFromLeftEdgeConsensusPosition.
  nLeftEdgeOf(this, eContig) = bIsContigComplemented(eContig) ? pContig->length() - nValue + 1 : nValue;
  drawScaleAndBases(eContig);
}

// The old right edge becomes the new left edge, so the same bases stay on screen in reverse order.
// For example, with L=100, W=80 and length 300, R is 179. After complementing, the strip shows 179
// down to 100, and the scroll bar moves to 300-179+1=122.
void compareContigs::complementContig(compareContigsTypes eContig) {
  checkContigType(eContig, __LINE__);
  Contig* pContig = pGetContig(eContig);
  if (!pContig) return;
  const int R = nGetRightEdgeConsensusPosition(eContig);
  bool& bComp = eContig == eContig1 ? bComplemented1_ : bComplemented2_;
  bComp = !bComp;
  nLeftEdgeOf(this, eContig) = R;
  if (pGuiCompareContigs_) {
    pGuiCompareContigs_->setComplementContigButton(eContig);
    pGuiCompareContigs_->guiSetScrollBarPos(bComp ? pContig->length() - R + 1 : R,
                                            eContig == eContig1 ? eTopContigWindow : eBottomContigWindow);
  }
  drawScaleAndBases(eContig);
}

// Every column except '?' counts as compared, and 'X' counts as a discrepancy. The rate is a
// percentage with four decimals, for example 3 in 1200 gives "0.2500". When nothing was compared,
// the rate is "?".
void compareContigs::getDiscrepancyNumberAndRate(RWCString& soCount, RWCString& soRate) const {
  int nCompared = 0, nDiscrepancies = 0;
  for (int c = 0; c < soAlignmentMiddleLine_.length(); ++c) {
    const char ch = soAlignmentMiddleLine_[c];
    if (ch == '?') continue;
    ++nCompared;
    if (ch == 'X') ++nDiscrepancies;
  }
  char sz[64];
  snprintf(sz, sizeof(sz), "%d", nDiscrepancies);
  soCount = sz;
  if (nCompared == 0) {
    soRate = "?";
  } else {
    snprintf(sz, sizeof(sz), "%.4f", 100.0 * nDiscrepancies / nCompared);
    soRate = sz;
  }
}

void compareContigs::displayDiscrepancyNumberAndRate() {
  RWCString soCount, soRate;
  getDiscrepancyNumberAndRate(soCount, soRate);
  if (pGuiCompareContigs_) pGuiCompareContigs_->setDiscrepancyFields(soCount, soRate);
}

// ---- cursors ----

void compareContigs::setTopContigCursorByConsensusPosition(compareContigsTypes eContig, int nPaddedPos) {
  checkContigType(eContig, __LINE__);
  bool& bSet = eContig == eContig1 ? bCursorSet1_ : bCursorSet2_;
  // The old cursor is erased before the position changes; the new position is stored even without
  // a window.
  if (bSet) drawTopContigWindowCursor(false, eContig);
  (eContig == eContig1 ? nCursorConsensusPosition1_ : nCursorConsensusPosition2_) = nPaddedPos;
  bSet = true;
  drawTopContigWindowCursor(true, eContig);
}

void compareContigs::setTopContigCursorByScreenPos(compareContigsTypes eContig, int nScreenChar) {
  checkContigType(eContig, __LINE__);
  // Nothing happens once the contig is gone.
  if (!pGetContig(eContig)) return;
  setTopContigCursorByConsensusPosition(eContig, nScreenCharToConsensusPosition(eContig, nScreenChar));
}

void compareContigs::drawTopContigWindowCursor(bool bOn, compareContigsTypes eContig) {
  Contig* pContig = pGetContig(eContig);
  if (!pGuiCompareContigs_ || !pContig) return;
  const bool bSet = eContig == eContig1 ? bCursorSet1_ : bCursorSet2_;
  if (!bSet) return;
  const int nPos = eContig == eContig1 ? nCursorConsensusPosition1_ : nCursorConsensusPosition2_;
  const int x = nConsensusPositionToScreenChar(eContig, nPos);
  // No cursor is drawn off screen or outside 1 to the contig length. A complemented strip shows
  // the complement of the base.
  if (x < 0 || nPos < 1 || nPos > pContig->length()) return;
  char c = (*pContig)[nPos].cBase_;
  if (bIsContigComplemented(eContig)) c = cComplementBase(c);
  pGuiCompareContigs_->guiDrawContigCursor(eContig, x, bOn, c);
}

void compareContigs::setAlignmentCursor(int nScreenChar) {
  // The screen character counts from the alignment window's left edge.
  setAlignmentCursorAtAlignmentPos(nAlignmentWindowLeftEdge_ + nScreenChar);
}

void compareContigs::setAlignmentCursorAtAlignmentPos(int nZeroBasedColumn) {
  if (!bAlignmentExists_) return;
  if (bAlignmentCursorSet_) drawAlignmentWindowCursor(false);
  nAlignmentCursorZeroBasedPosition_ = nZeroBasedColumn;
  bAlignmentCursorSet_ = true;
  drawAlignmentWindowCursor(true);
}

void compareContigs::getColourAndBaseForCursor(int nZeroBasedColumn, paddedPieceOfRead* pPiece, bool bOn,
                                               char& cBase, int& nColour) {
  cBase = cCaseByQuality(pPiece->soBasesAndPads_[nZeroBasedColumn], pPiece->aBaseAndPadQualities_[nZeroBasedColumn]);
  // An active cursor gets the cursor colour; erasing it restores the column's own colour.
  nColour = bOn ? nCompareContigsCursorColour : nColourOfColumn(nZeroBasedColumn, pPiece);
}

void compareContigs::drawAlignmentWindowCursor(bool bOn) {
  if (!pGuiCompareContigs_ || !bAlignmentExists_ || !bAlignmentCursorSet_) return;
  const int c = nAlignmentCursorZeroBasedPosition_;
  if (!bVisibleOnAlignmentWindow(c)) return;
  // Both rows are drawn at the same column, at its offset from the left edge.
  for (compareContigsTypes e : {eContig1, eContig2}) {
    char cBase = ' ';
    int nColour = 0;
    getColourAndBaseForCursor(c, pGetPaddedPieceOfRead(e), bOn, cBase, nColour);
    pGuiCompareContigs_->guiDrawAlignmentWindowCursor(e, c - nAlignmentWindowLeftEdge_, cBase, nColour);
  }
}

void compareContigs::blinkAllCursors(bool bOn) {
  drawTopContigWindowCursor(bOn, eContig1);
  drawTopContigWindowCursor(bOn, eContig2);
  drawAlignmentWindowCursor(bOn);
}

// ---- navigation ----

void compareContigs::prevNextDiscrepancy(ePrevOrNextType eWhich) {
  assertThat(eWhich == ePrevious || eWhich == eNext, "eWhich == ePrevious || eWhich == eNext", __LINE__);
  // With no cursor set, nStart is -1. A search forward then starts at column 0. A search backward
  // starts at -2, so it finds nothing and rings the bell.
  const int nStart = bAlignmentCursorSet_ ? nAlignmentCursorZeroBasedPosition_ : -1;
  int nFound = -1;
  const int n = soAlignmentMiddleLine_.length();
  if (eWhich == eNext) {
    for (int c = nStart + 1; c < n; ++c)
      if (soAlignmentMiddleLine_[c] == 'X' || soAlignmentMiddleLine_[c] == '*') {
        nFound = c;
        break;
      }
  } else {
    for (int c = std::min(nStart - 1, n - 1); c >= 0; --c)
      if (soAlignmentMiddleLine_[c] == 'X' || soAlignmentMiddleLine_[c] == '*') {
        nFound = c;
        break;
      }
  }
  if (nFound < 0) {
    if (pGuiCompareContigs_) pGuiCompareContigs_->ringBell();
    return;
  }
  // A hit outside the visible columns is first scrolled to the centre of the window.
  if (!bVisibleOnAlignmentWindow(nFound) && pGuiCompareContigs_)
    pGuiCompareContigs_->programMovesAlignmentWindowScrollBarInCenter(nFound);
  setAlignmentCursorAtAlignmentPos(nFound);
  // The contig windows then follow the cursor to the same base.
  scrollBothContigWins();
}

void compareContigs::scrollBothContigWins() {
  // What stops both scrolls is said once, not once per contig.
  if (!bAlignmentCursorSet_) {
    showMessage("You must first click to set the cursor");
    return;
  }
  if (!pGetContig(eContig1) || !pGetContig(eContig2)) {
    showMessage("These contigs have been replaced by the new joined one--you cannot scroll them");
    return;
  }
  scrollContigWin(eContig1);
  scrollContigWin(eContig2);
}

void compareContigs::scrollContigWin(compareContigsTypes eContig) {
  checkContigType(eContig, __LINE__);
  if (!bAlignmentCursorSet_) {
    showMessage("You must first click to set the cursor");
    return;
  }
  paddedPieceOfRead* pPiece = pGetPaddedPieceOfRead(eContig);
  Contig* pContig = pGetContig(eContig);
  if (!pContig) {
    showMessage("These contigs have been replaced by the new joined one--you cannot scroll them");
    return;
  }
  // The column's unpadded contig position must lie between 1 and the contig's unpadded end.
  const int u = pPiece->nUnpaddedContigPosFromZeroBasedPaddedPos(nAlignmentCursorZeroBasedPosition_);
  if (u < 1 || u > pContig->nGetUnpaddedEndIndex()) {
    showMessage("This base of off the end of the contig");
    return;
  }
  pContig->makePaddedFromUnpaddedCurrent();
  // The padded index is taken only after makePaddedFromUnpaddedCurrent has run.
  const int p = pContig->nPaddedIndex(u);
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (!pSorVel) return;
  ContigWin* pWin = nullptr;
  // When a contig is compared with itself, the bottom one goes to a second window of that contig,
  // so both places can be shown. Otherwise the stored window is used, or one is found or made.
  if (eContig == eContig2 && pContig1_ == pContig2_) {
    pWin = pSorVel->pGetSecondContigWinByContig(pContig);
    if (!pWin) pWin = pSorVel->pPutContigInAContigWin(pContig, p);
  } else {
    pWin = eContig == eContig1 ? pContigWin1_ : pContigWin2_;
    if (!pWin) pWin = pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pContig, p);
  }
  if (!pWin) return;
  // Centres the found position in the window and moves the window's cursor onto it.
  pWin->scrollToConsensusPosInCenter(p);
  pWin->moveCursorToConsPos(p);
}
