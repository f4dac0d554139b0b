// What an aligned reads window draws, in window columns and read lines: the
// scale, the protein translation, the consensus with its label, the read
// prefixes, names, arrows and bases with their tags, the highlighted bases,
// the cursor and the lines at the cursor. The screen layer turns each call
// into pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "colorMode.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "teditor.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "selection.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "vek_exception.h"

// Draws back to front: tracks, scale, optional translation, consensus, separator, names, the bases
// of the scrolled and the fixed reads, then the selection over the bases and the vertical line
// last. With no contig only the clearing is done. A test state line is recorded after each full
// drawing.
void ContigWin::drawBasesAndConsensus(bool bClearFirst) {
  if (bClearFirst) {
    pGuiContigWin_->guiClearContigWindow();
    pGuiContigWin_->guiClearFixedReadsWindow();
  }
  if (!pContig_) return;
  drawCustomTracks();
  drawScale();
  if (pContigWinParameters()->nShowProteinTranslation_ != 0) drawProteinTranslation();
  drawConsensus();
  if (bDrawSeparatorBetweenTopAndBottomStrandReads()) pGuiContigWin_->nGuiDrawSepLine();
  drawFragmentNames();
  drawFragmentNamesOfFixedReads();
  drawBases();
  drawBasesOfFixedReads();
  drawHighlightedBases();
  // No vertical line is recorded for this drawing yet. The next call sets the flag false again
  // only if it draws one, which drawVerticalLineAtCursorIfNecessary relies on.
  bNoVerticalLineDrawn_ = true;
  drawVerticalLineAtCursorNoRedraw();
  recordStateForTests();
}

int ContigWin::nGetLastShownConsensusPosition() const {
  // Example: left edge 100 with 33 columns gives 132, lowered to the contig's last displayable
  // position when that is smaller.
  const int nLast = nLeftEdgeConsensusPosition_ + nGetDisplayedBasesWide() - 1;
  return pContig_ ? std::min(nLast, pContig_->nGetLastDisplayableContigPos()) : nLast;
}

int ContigWin::nGetLastReadLineDrawn() const {
  // The range top..top + reads high is inclusive, one line more than nGetDisplayedReadsHigh. For
  // example, top 10, 21 lines high and 50 reads give 31. With no view the result is -1, so the
  // drawing loops draw nothing.
  if (!pContigView_) return -1;
  return std::min(pContigView_->nGetNumberOfFragments() - 1, nTopVisibleReadLine_ + nGetDisplayedReadsHigh());
}

// ---- scale ----

void ContigWin::drawScale() {
  if (pContigWinParameters()->bCountPads_)
    drawScalePadded();
  else
    drawScaleUnpadded();
}

// Each position gets a tick: a big one at multiples of 5, and multiples of 10 also get their
// padded number.
void ContigWin::drawScalePadded() {
  const int nLast = nGetLastShownConsensusPosition();
  for (int p = nLeftEdgeConsensusPosition_; p <= nLast; ++p) {
    const int c = p - nLeftEdgeConsensusPosition_;
    if (p % 5 == 0) {
      pGuiContigWin_->guiDrawScaleBigTick(c);
      if (p % 10 == 0) pGuiContigWin_->guiDrawScaleNumber(c, RWCString(static_cast<long>(p)));
    } else {
      pGuiContigWin_->guiDrawScaleLittleTick(c);
    }
  }
  pGuiContigWin_->guiDrawScaleHorizontalLine();
}

void ContigWin::drawScaleUnpadded() {
  // u is the unpadded number of the left-edge position. With the user-defined start it is shifted
  // so that unpadded 1 shows the start number; e.g. start 1000 adds 999.
  long u = pContig_->nUnpaddedIndex(nLeftEdgeConsensusPosition_);
  if (pContigWinParameters()->bNumberUnpaddedConsensusAtUserDefined_) {
    pContig_->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
    u += pContig_->nUserDefinedStartNumber_ - 1;
  }
  const int nLength = pContig_->length();
  // Positions outside 1..length count as bases, so columns beyond the contig's ends still advance
  // the numbering.
  auto bIsPad = [&](int p) { return p >= 1 && p <= nLength && (*pContig_)[p].bIsPad(); };
  const int nLast = nGetLastShownConsensusPosition();
  for (int p = nLeftEdgeConsensusPosition_; p <= nLast; ++p) {
    // u advances at each non-pad column after the first; pads get no tick and no number.
    if (p != nLeftEdgeConsensusPosition_ && !bIsPad(p)) ++u;
    if (bIsPad(p)) continue;
    const int c = p - nLeftEdgeConsensusPosition_;
    if (u % 5 != 0) {
      pGuiContigWin_->guiDrawScaleLittleTick(c);
      continue;
    }
    pGuiContigWin_->guiDrawScaleBigTick(c);
    // Numbers go at multiples of 10, or at multiples of 20 above 999999: 1000010 gets a big tick
    // only, while 1000020 gets a number. Each numbered column also gets the biggest tick, and
    // numbers above 9999 go through soAddCommas.
    const bool bNumbered = u > 999999 ? u % 20 == 0 : u % 10 == 0;
    if (!bNumbered) continue;
    pGuiContigWin_->guiDrawScaleNumber(c, u > 9999 ? soAddCommas(u) : RWCString(u));
    pGuiContigWin_->guiDrawScaleBigBigTick(c);
  }
  pGuiContigWin_->guiDrawScaleHorizontalLine();
}

// ---- protein translation ----

void ContigWin::drawProteinTranslation() {
  if (!pContigView_) return;
  const int nShow = pContigWinParameters()->nShowProteinTranslation_;
  for (int k = 1; k <= 3; ++k) {
    char szLabel[40];
    // A setting of 1 labels the frames 1, 2 and 3; any other value labels them -1, -2 and -3.
    snprintf(szLabel, sizeof(szLabel), "Reading Frame %d", nShow == 1 ? k : -k);
    pGuiContigWin_->guiDrawProteinTranslationLabel(szLabel, k);
    // The view's arrays are indexed 1..3 by frame. A frame without its arrays keeps its label but
    // draws no amino acids.
    const auto& pAminoAcids = pContigView_->apProteinTranslationArray_[k];
    const auto& pColumns = pContigView_->apProteinTranslationScreenCharXArray_[k];
    if (!pAminoAcids || !pColumns) continue;
    // The amino acids and their columns are parallel arrays; a length mismatch throws a failed
    // assertion.
    if (pAminoAcids->length() != pColumns->length())
      throwFailedAssertion("contigwin.cpp", __LINE__,
                           "pProteinTranslationArray->length() == pProteinTranslationScreenCharXArray->length()");
    // The view starts at the window's left edge, so its offsets are columns.
    const int nOffset = pContigView_->nStartConsPos_ - nLeftEdgeConsensusPosition_;
    for (int n = 0; n < pAminoAcids->length(); ++n) {
      const char cAminoAcid = (*pAminoAcids)[n];
      // M gets the start-codon colour, * the stop-codon colour, and every other letter the
      // translation colour.
      GuiColorText* pColor = cAminoAcid == 'M'   ? pGuiContigWin_->pGuiColorTextProteinStartCodon_
                             : cAminoAcid == '*' ? pGuiContigWin_->pGuiColorTextProteinStopCodon_
                                                 : pGuiContigWin_->pGuiColorTextProteinTranslation_;
      pGuiContigWin_->guiDrawAminoAcid(cAminoAcid, (*pColumns)[n] + nOffset, k, pColor);
    }
  }
}

// ---- consensus ----

void ContigWin::drawConsensus() {
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  GuiColorText* pLabelColor = pDisplay->pGuiColorTextConsensusLabel_;
  if (nTopVisibleReadLine_ != 0 && pDisplay->pGuiColorTextGreen_) pLabelColor = pDisplay->pGuiColorTextGreen_;
  pDisplay->guiDrawConsensusLabel(pLabelColor);

  // The column count goes to the word scan; the tag scan below gets one less, the last column's
  // index.
  const int nLastColumn = nGetDisplayedBasesWide();
  int nColumn = 0, nWordColumn = 0;
  RWCString soWord;
  GuiColorText* pColor = nullptr;
  // Each call yields a run of columns sharing one colour, drawn as a single word from its first
  // column.
  while (bGetNextColorWordForConsensus(nColumn, nLastColumn, nWordColumn, soWord, pColor))
    pDisplay->guiDrawConsensusColorWord(nWordColumn, soWord, pColor);

  if (bColorModeShowsConsensusTags()) {
    loadGuiColorTextArrayForConsensusTags();
    bool bAnyBar = false;
    int nTagColumn = 0, nChars = 0;
    nColumn = 0;
    // Tag bars go on the consensus (line -1). Only if some bar was drawn are the visible bases
    // redrawn over them without background, in the quality mode's first consensus colour.
    while (bGetNextTagOnLine(false, nullptr, nColumn, nLastColumn - 1, nTagColumn, nChars, pColor)) {
      pDisplay->guiDrawHalfCharacterTag(false, nTagColumn, nChars, -1, pColor);
      bAnyBar = true;
    }
    RWCString soBases;
    int nFirstColumn = 0;
    if (bAnyBar && bGetEntireVisibleConsensusBases(soBases, nFirstColumn))
      pDisplay->guiDrawBasesWithoutBackground(false, nFirstColumn, -1, soBases,
                                              getColorModes().pColorMeansQuality_->apConsensus_[0]);
  }
  // The words and bars just drawn covered the cursor, so it is drawn again in the blink's current
  // phase.
  if (editCursor_.pContig_) drawCursor(pDisplay->bBlinkCursorShown());
  // Drawn in the label's colour, so it turns green with the label.
  pDisplay->guiDrawConsensusSeparatorLine(pLabelColor);
}

bool ContigWin::bGetEntireVisibleConsensusBases(RWCString& soBases, int& nColumn) {
  // The visible columns that hold contig positions 1..length. Example: left edge -4 gives first
  // column 5, and left edge 180 with 33 columns and length 200 gives last column 20, position 200.
  // No overlap returns false and leaves both outputs unchanged.
  const int nFirst = std::max(0, 1 - nLeftEdgeConsensusPosition_);
  const int nLast = std::min(nGetDisplayedBasesWide() - 1, pContig_->length() - nLeftEdgeConsensusPosition_);
  if (nLast < nFirst) return false;
  nColumn = nFirst;
  soBases = pContig_->soGetPartOfConsensusUpperOrLower(nFirst + nLeftEdgeConsensusPosition_,
                                                       nLast + nLeftEdgeConsensusPosition_);
  return true;
}

// ---- reads ----

void ContigWin::drawFragmentNames() {
  // For each drawn line: the prefix, if any, cut to the setting's maximum; the name, cut by
  // keepOnlyLastPartOfString to the names room, with a negative room counted as 0; and the
  // direction arrow, marked when the read's traces are open.
  if (!pContigView_) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  const int nMaxPrefix = pContigWinParameters()->nMaxCharsDisplayedForReadPrefix_;
  const int nLastLine = nGetLastReadLineDrawn();
  for (int nLine = nTopVisibleReadLine_; nLine <= nLastLine; ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (!pRead->soReadPrefix_.isNull()) {
      RWCString soPrefix = pRead->soReadPrefix_;
      // For example, a maximum of 3 draws abcde as abc.
      if (soPrefix.length() > nMaxPrefix) soPrefix = RWCString(soPrefix.data(), static_cast<size_t>(nMaxPrefix));
      pDisplay->guiDrawReadPrefix(nLine, soPrefix, pRead->pReadPrefixColor_);
    }
    RWCString soName = pRead->soGetName();
    soName.keepOnlyLastPartOfString(static_cast<size_t>(std::max(pDisplay->nRoomForReadNames_, 0)));
    pDisplay->nGuiDrawFragmentName(nLine, soName, pRead->bHighlighted_);
    pDisplay->nGuiDrawSequencingDirectionArrow(nLine, pRead->bComplemented_, bIsThisTraceDisplayed(pRead));
  }
}

void ContigWin::drawSequencingDirectionArrow(const LocatedFragment* pLocFrag) {
  // The arrow is drawn in the fixed area when the read is fixed there and, independently, in the
  // scrolled area when its line is at or below the top visible line.
  const int nFixedLine = nGetFixedReadLineFromLocatedFragment(pLocFrag);
  if (nFixedLine >= 0)
    pGuiContigWin_->guiDrawSequencingDirectionArrowOfFixedRead(nFixedLine, pLocFrag->bComplemented_,
                                                               bIsThisTraceDisplayed(pLocFrag));
  const int nLine = nGetReadLineFromLocatedFragment(const_cast<LocatedFragment*>(pLocFrag));
  if (nLine >= nTopVisibleReadLine_)
    pGuiContigWin_->nGuiDrawSequencingDirectionArrow(nLine, pLocFrag->bComplemented_, bIsThisTraceDisplayed(pLocFrag));
}

bool ContigWin::bIsThisTraceDisplayed(const LocatedFragment* pLocFrag) const {
  // Traces count as shown only when a trace editor exists and has a window for this read.
  return pTeditor_ && pTeditor_->pGetTedWinByLocatedFragment(pLocFrag);
}

// For each line, the tag colours are loaded for that read before its words and tag runs are drawn.
void ContigWin::drawBases() {
  if (!pContigView_) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  const bool bTags = bColorModeShowsReadTags();
  const int nLastColumn = nGetDisplayedBasesWide() - 1;
  const int nLastLine = nGetLastReadLineDrawn();
  RWCString soWord;
  for (int nLine = nTopVisibleReadLine_; nLine <= nLastLine; ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (bTags) loadGuiColorTextArrayForTags(pRead);
    int nColumn = 0, nWordColumn = 0;
    GuiColorText* pColor = nullptr;
    while (bGetNextColorWordForRead(pRead, nColumn, nLastColumn, nWordColumn, soWord, pColor))
      pDisplay->guiDrawReadColorWord(nWordColumn, nLine, soWord, pColor);
    if (bTags) drawTagRunsOfLine(true, pRead, nLine, nLastColumn);
  }
  // The bases overwrite the cursor when it is on a read, so it is drawn again.
  if (editCursor_.pLocFrag_) drawCursor(pDisplay->bBlinkCursorShown());
}

// The bars are drawn first, then the tagged bases on top without background, so the letters appear
// over the bars.
void ContigWin::drawTagRunsOfLine(bool bRead, LocatedFragment* pRead, int nLine, int nLastColumn) {
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  int nColumn = 0, nTagColumn = 0, nChars = 0;
  GuiColorText* pColor = nullptr;
  while (bGetNextTagOnLine(bRead, pRead, nColumn, nLastColumn, nTagColumn, nChars, pColor))
    pDisplay->guiDrawHalfCharacterTag(bRead, nTagColumn, nChars, nLine, pColor);
  // The column scan restarts from column 0 for the second pass.
  nColumn = 0;
  RWCString soBases;
  while (bGetNextTaggedBasesForRead(pRead, nColumn, nLastColumn, nTagColumn, soBases, pColor))
    pDisplay->guiDrawBasesWithoutBackground(bRead, nTagColumn, nLine, soBases, pColor);
}

void ContigWin::drawHighlightedBases() {
  const selection* pSelection = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pSelection_ : nullptr;
  if (!pSelection || !pSelection->bSelectionActive_ || !pContigView_) return;
  // The selection is clipped to the shown positions. Example: selection 95..140, left edge 100 and
  // last shown 132 give 100..132; a read aligned 110..200 narrows that to 110..132, drawn from
  // column 10.
  int nStart = std::max(pSelection->nGetLowPos(), nLeftEdgeConsensusPosition_);
  int nEnd = std::min(pSelection->nGetHighPos(), nGetLastShownConsensusPosition());
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  if (LocatedFragment* pRead = pSelection->pLocatedFragment_) {
    // Only a read of this window's view is looked at: the selection may
    // name a read of another contig, or one that is gone.
    const int nLine = pContigView_->nWhatLineIsReadOn(pRead);
    if (nLine < 0) return;
    nStart = std::max(nStart, pRead->nGetAlignStart());
    nEnd = std::min(nEnd, pRead->nGetAlignEnd());
    if (nEnd < nStart) return;
    pDisplay->guiDrawReadColorWord(nStart - nLeftEdgeConsensusPosition_, nLine,
                                   pRead->soGetPartOfReadUpperOrLower(nStart, nEnd), pDisplay->pGuiColorTextHighlight_);
    return;
  }
  // The consensus part of a selection on the consensus (drawn on this
  // window's own consensus, whatever contig the selection names).
  nStart = std::max(nStart, 1);
  nEnd = std::min(nEnd, pContig_->length());
  if (nEnd < nStart) return;
  pDisplay->guiDrawConsensusColorWord(nStart - nLeftEdgeConsensusPosition_,
                                      pContig_->soGetPartOfConsensusUpperOrLower(nStart, nEnd),
                                      pDisplay->pGuiColorTextHighlight_);
}

// ---- geometry questions ----

bool ContigWin::bDrawSeparatorBetweenTopAndBottomStrandReads() const {
  // The separator is drawn only when the view's cHowSorted_ is 's' and some top-strand reads are
  // still visible from the top line.
  return pContigView_ && pContigView_->cHowSorted_ == 's' && pGuiContigWin_->nForFragsVisible() > 0;
}

bool ContigWin::bIsEditCursorVisible() const {
  // An unset cursor is never visible; a set one must lie within the shown positions.
  if (!editCursor_.bIsSet()) return false;
  return nLeftEdgeConsensusPosition_ <= editCursor_.nConsPos_ &&
         editCursor_.nConsPos_ <= nGetLastShownConsensusPosition();
}

// Scans from the top for the first line whose last row (baseline + D - 1) is at or below y. Rows
// above the first read give the top line, rows in the gap give the first line below it, and rows
// past the last read give -1.
int ContigWin::nFragLineFromPixelY(int nPixelY) const {
  if (!pContigView_) return -1;
  for (int nLine = nTopVisibleReadLine_; nLine < pContigView_->nGetNumberOfFragments(); ++nLine)
    if (pGuiContigWin_->nFragLineToPixelY(nLine) + pGuiContigWin_->nCharDescent_ - 1 >= nPixelY) return nLine;
  return -1;
}

int ContigWin::nGetFragmentBasesMaxPixelY() const {
  // Gives -1 with no view or no reads, so bIsOnARead matches no row.
  if (!pContigView_ || pContigView_->nGetNumberOfFragments() == 0) return -1;
  return pGuiContigWin_->nFragLineToPixelY(pContigView_->nGetNumberOfFragments() - 1) +
         pGuiContigWin_->nCharDescent_ - 1;
}

// ---- the cursor and the lines at it ----

void ContigWin::drawCursor(bool bShow) {
  // The scrolled area and the fixed-reads area are drawn with the same show flag.
  drawCursor2(bShow);
  drawCursorOnReadFixedAtTop(bShow);
}

// When bShow is false or the blink is in its hidden half, the base is redrawn in its normal
// colours, which erases the cursor. If the colour mode shows tags and the position is tagged, the
// tag bar and the letter are restored too.
void ContigWin::drawCursor2(bool bShow) {
  if (!editCursor_.bIsSet() || !pContig_) return;
  int nColumn = 0, nLine = -1;
  bool bOnRead = false;
  if (!editCursor_.bGetViewPos(this, nColumn, bOnRead, nLine)) return;
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  const bool bCursorColours = bShow && pDisplay->bBlinkCursorShown();
  const int nConsPos = editCursor_.nConsPos_;
  if (bOnRead) {
    LocatedFragment* pRead = editCursor_.pLocFrag_;
    // The read's base at the cursor position, as a one-letter word.
    const RWCString soBase(pRead->ntGetFragFromConsPos(nConsPos).cGetBaseUpperOrLower());
    if (bCursorColours) {
      pDisplay->guiDrawReadColorWord(nColumn, nLine, soBase, pColorMode_->pGuiColorTextCursorGet());
      return;
    }
    pDisplay->guiDrawReadColorWord(nColumn, nLine, soBase, pColorMode_->pGuiColorTextGet(pRead, nConsPos));
    if (!bColorModeShowsReadTags()) return;
    loadGuiColorTextArrayForTags(pRead);
    if (GuiColorText* pTagColor = pGetGuiColorTextForTag(nConsPos)) {
      pDisplay->guiDrawHalfCharacterTag(true, nColumn, 1, nLine, pTagColor);
      pDisplay->guiDrawBasesWithoutBackground(true, nColumn, nLine, soBase,
                                              pColorMode_->pGuiColorTextGetForeground(pRead, nConsPos));
    }
    return;
  }
  const char cBase = pContig_->ntGetCons(nConsPos).cGetBaseUpperOrLower();
  if (bCursorColours) {
    pDisplay->guiDrawOneConsensusChar(cBase, nColumn, pDisplay->pGuiColorTextEditCursor_);
    return;
  }
  ColorMeansQuality* pQuality = getColorModes().pColorMeansQuality_;
  pDisplay->guiDrawOneConsensusChar(cBase, nColumn, pQuality->pGetGuiColorTextForConsensus(pContig_, nConsPos));
  if (!bColorModeShowsConsensusTags()) return;
  loadGuiColorTextArrayForConsensusTags();
  if (GuiColorText* pTagColor = pGetGuiColorTextForTag(nConsPos)) {
    pDisplay->guiDrawHalfCharacterTag(false, nColumn, 1, -1, pTagColor);
    pDisplay->guiDrawBasesWithoutBackground(false, nColumn, -1, RWCString(cBase),
                                            pQuality->pGetGuiColorTextForConsensus(pContig_, nConsPos));
  }
}

void ContigWin::drawTeditorCursors(bool bShow) {
  if (pTeditor_) pTeditor_->drawCursors(bShow);
}

// The cursor is erased while its position is still set, since drawCursor2 returns at once for an
// unset cursor; only then is it cleared.
void ContigWin::clearAllCursors() {
  drawCursor(false);
  drawTeditorCursors(false);
  editCursor_.clear();
}

void ContigWin::drawVerticalLineAtCursorNoRedraw() {
  if (!pContigWinParameters()->bPutVerticalLineAtCursor_ || !bIsEditCursorVisible()) return;
  const int nColumn = editCursor_.nConsPos_ - nLeftEdgeConsensusPosition_;
  pGuiContigWin_->guiDrawVerticalLineAtCursor(nColumn);
  // The column is recorded so that the next call can tell whether the cursor moved to another
  // column.
  nVerticalLineViewPos_ = nColumn;
  bNoVerticalLineDrawn_ = false;
}

void ContigWin::drawVerticalLineAtCursorIfNecessary() {
  if (!pContigWinParameters()->bPutVerticalLineAtCursor_ || !bIsEditCursorVisible()) return;
  const int nColumn = editCursor_.nConsPos_ - nLeftEdgeConsensusPosition_;
  // In the same column, or with no line on screen, the line is drawn straight. In a different
  // column the whole window is redrawn, which clears the old line, and drawBasesAndConsensus draws
  // the new one.
  if (bNoVerticalLineDrawn_ || nVerticalLineViewPos_ == nColumn)
    drawVerticalLineAtCursorNoRedraw();
  else
    drawBasesAndConsensus(true);
}

void ContigWin::toggleVerticalLineAtCursor() {
  sorvelParameters* pCP = pContigWinParameters();
  // The setting is shared by all windows, so each is refreshed.
  pCP->bPutVerticalLineAtCursor_ = !pCP->bPutVerticalLineAtCursor_;
  SorVel::pGlobalSorVel_->refreshAllContigWins();
}

void ContigWin::toggleHorizontalLineAtCursor() {
  sorvelParameters* pCP = pContigWinParameters();
  pCP->bPutHorizontalLineAtCursor_ = !pCP->bPutHorizontalLineAtCursor_;
  // Turning the line off redraws every window to remove it. Turning it on draws it only in this
  // window, and only when the cursor is on a read that is shown.
  if (!pCP->bPutHorizontalLineAtCursor_) {
    SorVel::pGlobalSorVel_->refreshAllContigWins();
    return;
  }
  if (!editCursor_.pLocFrag_) return;
  int nColumn = 0, nLine = -1;
  bool bOnRead = false;
  if (editCursor_.bGetViewPos(this, nColumn, bOnRead, nLine) && bOnRead)
    pGuiContigWin_->guiDrawHorizontalLineAtCursor(nLine);
}

// ---- a line for the tests ----

void ContigWin::recordStateForTests() const {
  // Recorded only when SORVEL_TEST_EVENTS is set. The mode is named by comparing pointers with the
  // known modes, with any other mode written as "other"; an unset cursor is written as -666.
  if (!getenv("SORVEL_TEST_EVENTS")) return;
  const colorModes& modes = getColorModes();
  const char* szMode = pColorMode_ == modes.pColorMeansQualityAndTags_ ? "quality and tags"
                       : pColorMode_ == modes.pColorMeansEditedAndTags_ ? "edited and tags"
                       : pColorMode_ == modes.pColorMeansMatch_         ? "match"
                       : pColorMode_ == modes.pColorMeansQuality_       ? "quality"
                       : pColorMode_ == modes.pColorMeansEdited_        ? "edited"
                                                                        : "other";
  RWCString so = "aligned reads window " + pContig_->soGetName() + " left " +
                 RWCString(static_cast<long>(nLeftEdgeConsensusPosition_)) + " top " +
                 RWCString(static_cast<long>(nTopVisibleReadLine_)) + " columns " +
                 RWCString(static_cast<long>(nGetDisplayedBasesWide())) + " reads " +
                 RWCString(static_cast<long>(pContigView_ ? pContigView_->nGetNumberOfFragments() : 0)) +
                 " cursor " + RWCString(static_cast<long>(editCursor_.bIsSet() ? editCursor_.nConsPos_ : -666)) +
                 " mode " + szMode;
  recordTestEvent(so);
  // Where things are on the screen, and where the cursor is.
  const ContigWinDisplay* p = pGuiContigWin_;
  // The drawing area's X window in hex, with the pixel layout, so that a test can compute where to
  // click. The consensus base is named only when the cursor position lies within the contig's
  // length.
  char szWindow[32];
  snprintf(szWindow, sizeof(szWindow), "0x%lx", p->ulDrawingAreaWindow());
  RWCString soCursor = "none";
  if (editCursor_.pLocFrag_)
    soCursor = "read " + editCursor_.pLocFrag_->soGetName() + " base " +
               RWCString(editCursor_.pLocFrag_->ntGetFragFromConsPos(editCursor_.nConsPos_).cGetBase());
  else if (editCursor_.pContig_ && editCursor_.nConsPos_ <= pContig_->length())
    soCursor = "consensus base " + RWCString(pContig_->ntGetCons(editCursor_.nConsPos_).cGetBase());
  auto n = [](int nValue) { return RWCString(static_cast<long>(nValue)); };
  recordTestEvent("aligned reads layout window " + RWCString(szWindow) + " x0 " + n(p->nFragmentBasesStartPixelX()) +
                  " baseline " + n(p->nConsensusBaselinePixelY_) + " charwidth " + n(p->nCharWidth_) +
                  " charheight " + n(p->nCharHeight_) + " ascent " + n(p->nCharAscent_) + " descent " +
                  n(p->nCharDescent_) + " firstread " + n(p->nFragLineToPixelY(nTopVisibleReadLine_)) + " cursor " +
                  soCursor);
}
