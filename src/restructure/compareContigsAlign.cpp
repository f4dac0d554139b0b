// Aligning the two contigs of a comparison: outward from two pinned bases
// (the window's "Align"), or over the two known regions of a sequence match.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>

#include "baseTables.h"
#include "compareContigs.h"
#include "contig.h"
#include "extendAlignment.h"
#include "getAlignment.h"
#include "getAlignmentBanded.h"
#include "modelParameters.h"
#include "paddedPieceOfRead.h"
#include "seqMatch.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// szSource is the file name that assertThat puts into every failed-assertion message it throws.
const char szSource[] = "compareContigsAlign.cpp";
// nContext is how many columns of context addContext adds on each side of an alignment. The run of
// '?' added to each end of a middle line matches this width, which keeps the three rows the same
// length.
const int nContext = 30;
// The extension and the alignment use the same scores. alignOneSide relies on this when it asserts
// that both give the same best score.
const int nGapPenalty = 4;
const int nMatchScore = 1;
const int nMismatchPenalty = 2;

// Callers pass __LINE__, so the thrown message names the line of the check and not this helper.
void assertThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

// The choice between banded and full Smith-Waterman is read from the model parameters on every
// call, not cached.
bool bBanded() { return pModelParameters()->bCompareContigsUseBandedRatherThanFullSmithWaterman_; }
int nBandSize() { return pModelParameters()->nCompareContigsBandSize_; }

// soReversed builds the string back to front. The left side is aligned reading away from the
// pinned base, and this turns its rows into display order.
RWCString soReversed(const RWCString& so) {
  RWCString soOut(static_cast<size_t>(so.length()));
  for (int n = so.length() - 1; n >= 0; --n) soOut.append(so[n]);
  return soOut;
}

// A zero or negative n gives an empty string. This covers context that already fills nContext
// columns.
RWCString soBlanks(int n) {
  RWCString so(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) so.append(' ');
  return so;
}

// The middle line of a full alignment: blank where the rows agree.
RWCString soMiddleLineOf(const RWCString& soTop, const RWCString& soBottom) {
  // A column is blank only when both rows hold the same character, so a gap against a base is
  // marked 'X' too. soBottom must be at least as long as soTop.
  RWCString so(static_cast<size_t>(soTop.length()));
  for (int c = 0; c < soTop.length(); ++c) so.append(soTop[c] == soBottom[c] ? ' ' : 'X');
  return so;
}

// Keeps the busy indicator up for the life of the object.
class busyIndicator {
 public:
  // A null layer means there is no window, so nothing is shown. The indicator is cleared in the
  // destructor, so it also goes away when an exception unwinds. Copying is deleted so that only
  // one object clears it.
  explicit busyIndicator(compareContigsWindowLayer* pLayer) : pLayer_(pLayer) {
    if (pLayer_) pLayer_->showBusy(true);
  }
  ~busyIndicator() {
    if (pLayer_) pLayer_->showBusy(false);
  }
  busyIndicator(const busyIndicator&) = delete;
  busyIndicator& operator=(const busyIndicator&) = delete;

 private:
  compareContigsWindowLayer* pLayer_;
};

// One side of Align: extends from the two pieces' first bases as far as it
// pays and aligns the extended parts. e1 and e2 are the bases used.
void alignOneSide(const RWCString& soPiece1In, const RWCString& soPiece2In, bool bRight, RWCString& soTop,
                  RWCString& soMiddle, RWCString& soBottom, int& e1, int& e2) {
  // The outputs are reset first, so an empty piece gives an empty side with e1 and e2 both zero.
  soTop = soMiddle = soBottom = "";
  e1 = e2 = 0;
  if (soPiece1In.length() == 0 || soPiece2In.length() == 0) return;
  const char* szSide = bRight ? "right" : "left";
  fprintf(stderr, "extending alignment to %s...", szSide);
  fflush(stderr);
  int nBestScore = 0;
  // The extension reports e1 and e2, the prefix lengths of each piece at which the score peaks,
  // along with that peak score.
  if (bBanded())
    extendAlignmentBanded(soPiece1In.data(), soPiece2In.data(), soPiece1In.length(), soPiece2In.length(), &e1, &e2,
                          &nBestScore, nGapPenalty, nMatchScore, nMismatchPenalty, nBandSize());
  else
    extendAlignment(soPiece1In.data(), soPiece2In.data(), soPiece1In.length(), soPiece2In.length(), &e1, &e2,
                    &nBestScore, nGapPenalty, nMatchScore, nMismatchPenalty);
  fprintf(stderr, "done\n");
  // Only the extended prefixes are aligned. For example, pieces of 500 and 480 bases with e1=120
  // and e2=118 are cut down to 120 and 118 bases.
  const RWCString soPiece1(soPiece1In.data(), static_cast<size_t>(e1));
  const RWCString soPiece2(soPiece2In.data(), static_cast<size_t>(e2));
  // If piece 1 did not extend at all, the side stays empty and both counts are set back to 0.
  if (soPiece1.length() == 0) {
    e1 = e2 = 0;
    return;
  }
  fprintf(stderr, "computing alignment to %s...", szSide);
  fflush(stderr);
  int nScore = 0;
  if (bBanded()) {
    // The band is widened to at least the difference in prefix lengths so the path can reach the
    // far corner. For example, a band of 10 with e1=120 and e2=95 becomes 25.
    getAlignmentBanded(soPiece1.data(), soPiece2.data(), soPiece1.length(), soPiece2.length(), nGapPenalty,
                       nMatchScore, nMismatchPenalty, std::max(nBandSize(), std::abs(e1 - e2)), soTop, soMiddle,
                       soBottom, nScore);
    assertThat(soTop.length() == soMiddle.length(),
               bRight ? "soAlignmentRightTop.length() == soAlignmentRightMid.length()"
                      : "soAlignmentLeftTop.length() == soAlignmentLeftMid.length()",
               __LINE__);
    assertThat(soTop.length() == soBottom.length(),
               bRight ? "soAlignmentRightTop.length() == soAlignmentRightBot.length()"
                      : "soAlignmentLeftTop.length() == soAlignmentLeftBot.length()",
               __LINE__);
  } else {
    // The full alignment returns only two rows, so the middle line is built from them.
    getAlignment(soPiece1.data(), soPiece2.data(), nGapPenalty, nMatchScore, nMismatchPenalty, soTop, soBottom,
                 nScore);
    soMiddle = soMiddleLineOf(soTop, soBottom);
  }
  // The same scores on the same prefixes must reproduce the extension's peak. If they do not, an
  // assertion is thrown.
  assertThat(nScore == nBestScore, "nScore == nBestScore", __LINE__);
  fprintf(stderr, "done\n");
}

}  // namespace

// The pinned positions are padded consensus positions copied from the two cursors.
void compareContigs::doCompareContigs() {
  if (!bCursorSet1_ || !bCursorSet2_ || !pContig1_ || !pContig2_) {
    showMessage("you must set the cursor on each contig to specify the bases to be pinned together");
    return;
  }
  nPinnedConsensusPosition1_ = nCursorConsensusPosition1_;
  nPinnedConsensusPosition2_ = nCursorConsensusPosition2_;
  const Ntide nt1 = pContig1_->ntGetCons(nPinnedConsensusPosition1_);
  // A pad has no unpadded index, so both pinned positions must be bases.
  if (nt1.bIsPad() || pContig2_->ntGetCons(nPinnedConsensusPosition2_).bIsPad()) {
    showMessage("both cursors must be set on bases--not pads");
    return;
  }
  const Ntide nt2 = pContig2_->ntGetCons(nPinnedConsensusPosition2_);
  // a cursor off the consensus is refused like one beyond the displayable range
  if (nPinnedConsensusPosition1_ < 1 || nPinnedConsensusPosition1_ > pContig1_->length() ||
      nPinnedConsensusPosition2_ < 1 || nPinnedConsensusPosition2_ > pContig2_->length())
    throw InputDataError("a cursor lies beyond the end of its contig");
  // From here on, both sides are measured in unpadded bases from the pinned base.
  const int u1 = pContig1_->nUnpaddedIndex(nPinnedConsensusPosition1_);
  const int u2 = pContig2_->nUnpaddedIndex(nPinnedConsensusPosition2_);
  // The busy indicator stays up until this method returns or throws.
  busyIndicator busy(pGuiCompareContigs_);
  const int U1 = pContig1_->nGetUnpaddedEndIndex();
  const int U2 = pContig2_->nGetUnpaddedEndIndex();
  // In a complemented contig, the display's rightward direction runs toward lower unpadded
  // indices.
  const bool C1 = bComplemented1_, C2 = bComplemented2_;
  const int nBand = nBandSize();

  // right side, in display order
  RWCString soRightTop, soRightMid, soRightBot;
  int e1 = 0, e2 = 0;
  {
    // nAvail counts the bases beyond the pin in the display's rightward direction. For example,
    // U1=1000 and u1=400 give 600 uncomplemented and 399 complemented.
    const int nAvail1 = C1 ? u1 - 1 : U1 - u1;
    const int nAvail2 = C2 ? u2 - 1 : U2 - u2;
    // The request is the shorter side plus the band, which lets the longer contig supply extra
    // bases to absorb gaps. For example, 600 and 399 with a band of 20 gives 419.
    const int n = std::min(nAvail1, nAvail2) + nBand;
    RWCString soPiece1, soPiece2;
    // Each piece starts at the base next to the pin, so the pinned base itself is left out of both
    // side alignments.
    pContig1_->getPartOfUnpaddedConsensusForCompareContigs(C1 ? u1 - 1 : u1 + 1, n, soPiece1, C1, false);
    pContig2_->getPartOfUnpaddedConsensusForCompareContigs(C2 ? u2 - 1 : u2 + 1, n, soPiece2, C2, false);
    alignOneSide(soPiece1, soPiece2, true, soRightTop, soRightMid, soRightBot, e1, e2);
  }
  // The extension counts become unpadded end positions. For example, u1=400 with e1=120 gives 520
  // uncomplemented and 280 complemented.
  const int nRightEnd1 = C1 ? u1 - e1 : u1 + e1;
  const int nRightEnd2 = C2 ? u2 - e2 : u2 + e2;

  // left side, reading away from the pinned bases
  RWCString soLeftTop, soLeftMid, soLeftBot;
  {
    // The left side mirrors the right side: the available counts and the start offsets swap with
    // orientation.
    const int nAvail1 = C1 ? U1 - u1 : u1 - 1;
    const int nAvail2 = C2 ? U2 - u2 : u2 - 1;
    const int n = std::min(nAvail1, nAvail2) + nBand;
    RWCString soPiece1, soPiece2;
    pContig1_->getPartOfUnpaddedConsensusForCompareContigs(C1 ? u1 + 1 : u1 - 1, n, soPiece1, C1, true);
    pContig2_->getPartOfUnpaddedConsensusForCompareContigs(C2 ? u2 + 1 : u2 - 1, n, soPiece2, C2, true);
    alignOneSide(soPiece1, soPiece2, false, soLeftTop, soLeftMid, soLeftBot, e1, e2);
  }
  // Here e1 and e2 now hold the left extension, since the right side's values were already used
  // above.
  const int nLeftEnd1 = C1 ? u1 + e1 : u1 - e1;
  const int nLeftEnd2 = C2 ? u2 + e2 : u2 - e2;

  // Each pinned base is shown as displayed, complemented when its contig is and upper-cased. The
  // middle line marks that column with 'P'.
  const char c1 = static_cast<char>(toupper(static_cast<unsigned char>(C1 ? cComplementBase(nt1.cBase_) : nt1.cBase_)));
  const char c2 = static_cast<char>(toupper(static_cast<unsigned char>(C2 ? cComplementBase(nt2.cBase_) : nt2.cBase_)));
  // Each row is the reversed left side, then the pinned base, then the right side.
  RWCString soTop = soReversed(soLeftTop);
  soTop.append(c1);
  soTop += soRightTop;
  RWCString soMiddle = soReversed(soLeftMid);
  soMiddle.append('P');
  soMiddle += soRightMid;
  RWCString soBottom = soReversed(soLeftBot);
  soBottom.append(c2);
  soBottom += soRightBot;
  // The pinned column comes after nContext context columns and the left alignment. For example, 30
  // + 85 gives 115.
  const int nPinnedColumn = nContext + soLeftTop.length();

  // The context uses each contig's own outer ends. The middle line then gets the same width of '?'
  // on both ends.
  addContext(eContig1, soTop, nLeftEnd1, nRightEnd1);
  addContext(eContig2, soBottom, nLeftEnd2, nRightEnd2);
  soMiddle = RWCString("??????????????????????????????") + soMiddle + "??????????????????????????????";
  assertThat(soTop.length() == soMiddle.length(), "soAlignmentTop.length() == soAlignmentMid.length()", __LINE__);
  assertThat(soTop.length() == soBottom.length(), "soAlignmentTop.length() == soAlignmentBot.length()", __LINE__);

  // The pieces stay in unique_ptr until replacePieces takes them, so a throw before then frees
  // them. The aligned part runs from column nContext to length - nContext - 1.
  std::unique_ptr<paddedPieceOfRead> pTop(new paddedPieceOfRead(
      "compareContigs::pPaddedPieceOfReadTop_", soTop, nPinnedColumn, nPinnedConsensusPosition1_, pContig1_,
      nLeftEnd1, nRightEnd1, nContext, soTop.length() - nContext - 1, C1));
  std::unique_ptr<paddedPieceOfRead> pBot(new paddedPieceOfRead(
      "compareContigs::pPaddedPieceOfReadBot_", soBottom, nPinnedColumn, nPinnedConsensusPosition2_, pContig2_,
      nLeftEnd2, nRightEnd2, nContext, soBottom.length() - nContext - 1, C2));
  // replacePieces must come before printAlignment, which reads pPaddedPieceOfReadTop_ and
  // pPaddedPieceOfReadBot_ to label its columns.
  replacePieces(pTop.release(), pBot.release());
  soAlignmentMiddleLine_ = soMiddle;
  printAlignment(soTop, soMiddle, soBottom);
  bAlignmentExists_ = true;
  setAlignmentWindowScrollBarForNewAlignment();
  drawAlignmentWindowScaleAndBases();
  displayDiscrepancyNumberAndRate();
}

// addContext orders the two ends with min and max because complemented ends arrive reversed. It
// takes up to nContext bases before lo and after hi, clipped to 1..U, and pads each side with
// blanks to exactly nContext. For example, lo=5 gives 4 bases and 26 blanks.
void compareContigs::addContext(compareContigsTypes eContig, RWCString& soAligned, int nUnpaddedEnd1,
                                int nUnpaddedEnd2) {
  Contig* pContig = pGetContig(eContig);
  const bool C = bIsContigComplemented(eContig);
  const int lo = std::min(nUnpaddedEnd1, nUnpaddedEnd2);
  const int hi = std::max(nUnpaddedEnd1, nUnpaddedEnd2);
  const int U = pContig->nGetUnpaddedEndIndex();
  pContig->makePaddedFromUnpaddedCurrent();
  RWCString soLeft;
  {
    const int a = std::max(lo - nContext, 1), b = std::min(lo - 1, U);
    if (a <= b) pContig->appendPartOfUnpaddedConsensus(soLeft, C, a, b);
    // The blanks go on the outer side. In a complemented contig, the lower-index context ends up
    // on the right of the row, so the blanks follow it.
    soLeft = C ? soLeft + soBlanks(nContext - soLeft.length()) : soBlanks(nContext - soLeft.length()) + soLeft;
  }
  RWCString soRight;
  {
    const int a = std::max(hi + 1, 1), b = std::min(hi + nContext, U);
    if (a <= b) pContig->appendPartOfUnpaddedConsensus(soRight, C, a, b);
    // The same holds for the higher-index context: in a complemented contig it goes on the left of
    // the row, so the blanks come before it.
    soRight = C ? soBlanks(nContext - soRight.length()) + soRight : soRight + soBlanks(nContext - soRight.length());
  }
  // A complemented contig reads right to left in unpadded terms, so its two contexts swap sides.
  soAligned = C ? soRight + soAligned + soLeft : soLeft + soAligned + soRight;
}

// printAlignment prints 50 columns at a time. Each row is labelled with the unpadded contig
// positions of its first and last column, taken from the installed pieces.
void compareContigs::printAlignment(const RWCString& soTop, const RWCString& soMiddle, const RWCString& soBottom) {
  assertThat(soTop.length() == soMiddle.length(), "soAlignmentTop.length() == soAlignmentMid.length()", __LINE__);
  assertThat(soTop.length() == soBottom.length(), "soAlignmentTop.length() == soAlignmentBot.length()", __LINE__);
  FILE* pOut = stdout;
  const int nLength = soTop.length();
  for (int nStart = 0; nStart < nLength; nStart += 50) {
    const int nEnd = std::min(nStart + 50, nLength) - 1;
    const int nWidth = nEnd - nStart + 1;
    // The labels are 9 wide, left-justified, and followed by three spaces. This is why the middle
    // line is indented by 12.
    fprintf(pOut, "%-9d   %.*s   %-9d\n", pPaddedPieceOfReadTop_->nUnpaddedContigPosFromZeroBasedPaddedPos(nStart),
            nWidth, soTop.data() + nStart, pPaddedPieceOfReadTop_->nUnpaddedContigPosFromZeroBasedPaddedPos(nEnd));
    fprintf(pOut, "            %.*s\n", nWidth, soMiddle.data() + nStart);
    fprintf(pOut, "%-9d   %.*s   %-9d\n", pPaddedPieceOfReadBot_->nUnpaddedContigPosFromZeroBasedPaddedPos(nStart),
            nWidth, soBottom.data() + nStart, pPaddedPieceOfReadBot_->nUnpaddedContigPosFromZeroBasedPaddedPos(nEnd));
    fprintf(pOut, "\n");
  }
  fflush(pOut);
}

// Contig 1 is always read forward and contig 2 is complemented when bComplemented2 is set. A start
// and end may come in either order, so min and max are used.
void compareContigs::alignKnownRegions(int nUnpaddedStart1, int nUnpaddedEnd1, int nUnpaddedStart2,
                                       int nUnpaddedEnd2, bool bComplemented2) {
  RWCString soTop, soBottom;
  pContig1_->makePaddedFromUnpaddedCurrent();
  pContig2_->makePaddedFromUnpaddedCurrent();
  pContig1_->appendPartOfUnpaddedConsensus(soTop, false, std::min(nUnpaddedStart1, nUnpaddedEnd1),
                                           std::max(nUnpaddedStart1, nUnpaddedEnd1));
  pContig2_->appendPartOfUnpaddedConsensus(soBottom, bComplemented2, std::min(nUnpaddedStart2, nUnpaddedEnd2),
                                           std::max(nUnpaddedStart2, nUnpaddedEnd2));
  fprintf(stderr, "computing alignment...");
  fflush(stderr);
  RWCString soTopAligned, soMiddle, soBottomAligned;
  int nScore = 0;
  if (bBanded()) {
    // the band must reach the difference of the two lengths
    const int nBand = std::max(nBandSize(), std::abs(soTop.length() - soBottom.length()));
    getAlignmentBanded(soTop.data(), soBottom.data(), soTop.length(), soBottom.length(), nGapPenalty, nMatchScore,
                       nMismatchPenalty, nBand, soTopAligned, soMiddle, soBottomAligned, nScore);
    assertThat(soTopAligned.length() == soMiddle.length(), "soAlignmentTop.length() == soAlignmentMiddleLine_.length()",
               __LINE__);
    assertThat(soTopAligned.length() == soBottomAligned.length(), "soAlignmentTop.length() == soAlignmentBot.length()",
               __LINE__);
  } else {
    getAlignment(soTop.data(), soBottom.data(), nGapPenalty, nMatchScore, nMismatchPenalty, soTopAligned,
                 soBottomAligned, nScore);
    soMiddle = soMiddleLineOf(soTopAligned, soBottomAligned);
  }
  fprintf(stderr, "done\n");
  // Each row is tied to its contig at its first aligned column; a row that
  // starts with a gap there cannot be tied, so such a match is refused
  // before anything of the comparison changes.
  if (soTopAligned.length() == 0 || soTopAligned[0] == '*' || soBottomAligned[0] == '*')
    throw InputDataError("the alignment of " + pContig1_->soGetName() + " " + RWCString(long(nUnpaddedStart1)) + "-" +
                         RWCString(long(nUnpaddedEnd1)) + " with " + pContig2_->soGetName() + " " +
                         RWCString(long(nUnpaddedStart2)) + "-" + RWCString(long(nUnpaddedEnd2)) +
                         " starts with a gap, so it cannot be used");
  // addContext reads orientation from the member flags. They are set to the match's orientation
  // for the call and then restored, so the window's own flags stay unchanged.
  const bool bSavedComplemented1 = bComplemented1_, bSavedComplemented2 = bComplemented2_;
  bComplemented1_ = false;
  bComplemented2_ = bComplemented2;
  addContext(eContig1, soTopAligned, nUnpaddedStart1, nUnpaddedEnd1);
  addContext(eContig2, soBottomAligned, nUnpaddedStart2, nUnpaddedEnd2);
  bComplemented1_ = bSavedComplemented1;
  bComplemented2_ = bSavedComplemented2;
  soMiddle = RWCString("??????????????????????????????") + soMiddle + "??????????????????????????????";
  assertThat(soTopAligned.length() == soBottomAligned.length(), "soAlignmentTop.length() == soAlignmentBot.length()",
             __LINE__);
  assertThat(soTopAligned.length() == soMiddle.length(), "soAlignmentTop.length() == soAlignmentMiddleLine_.length()",
             __LINE__);
  // Column nContext, the first aligned column, is tied to the padded position of each match start.
  std::unique_ptr<paddedPieceOfRead> pTop(new paddedPieceOfRead(
      "compareContigs::pPaddedPieceOfReadTop_", soTopAligned, nContext, pContig1_->nPaddedIndex(nUnpaddedStart1),
      pContig1_, nUnpaddedStart1, nUnpaddedEnd1, nContext, soTopAligned.length() - nContext - 1, false));
  std::unique_ptr<paddedPieceOfRead> pBot(new paddedPieceOfRead(
      "compareContigs::pPaddedPieceOfReadBot_", soBottomAligned, nContext, pContig2_->nPaddedIndex(nUnpaddedStart2),
      pContig2_, nUnpaddedStart2, nUnpaddedEnd2, nContext, soBottomAligned.length() - nContext - 1,
      bComplemented2));
  replacePieces(pTop.release(), pBot.release());
  soAlignmentMiddleLine_ = soMiddle;
  printAlignment(soTopAligned, soMiddle, soBottomAligned);
  bAlignmentExists_ = true;
  // The pieces are installed and the alignment printed either way. Only the drawing needs a
  // window.
  if (!bNoGui_) {
    setAlignmentWindowScrollBarForNewAlignment();
    drawAlignmentWindowScaleAndBases();
    displayDiscrepancyNumberAndRate();
  }
}

// popupForAssemblyView takes the contigs and orientation from the match. It creates a window
// through the factory pointer only if one is set and none exists, and puts both cursors at the
// match starts. The known regions are then aligned whether or not there is a window.
void compareContigs::popupForAssemblyView(seqMatch* pMatch) {
  pContig1_ = pMatch->pContig_[0];
  pContig2_ = pMatch->pContig_[1];
  pContig1_->makePaddedFromUnpaddedCurrent();
  pContig2_->makePaddedFromUnpaddedCurrent();
  nLeftEdgeConsensusPosition1_ = pContig1_->nPaddedIndex(pMatch->nUnpaddedStartConsPos_[0]);
  nLeftEdgeConsensusPosition2_ = pContig2_->nPaddedIndex(pMatch->nUnpaddedStartConsPos_[1]);
  bComplemented1_ = false;
  bComplemented2_ = pMatch->bComplemented_;
  if (!pGuiCompareContigs_ && pfnMakeCompareContigsWindow) pGuiCompareContigs_ = pfnMakeCompareContigsWindow(this);
  if (pGuiCompareContigs_) {
    setScrollBarForNewContig(eContig1);
    setScrollBarForNewContig(eContig2);
    pGuiCompareContigs_->setContigName(eContig1, pContig1_->soGetName());
    pGuiCompareContigs_->setContigName(eContig2, pContig2_->soGetName());
    drawScaleAndBases(eContig2);
  }
  setTopContigCursorByConsensusPosition(eContig1, nLeftEdgeConsensusPosition1_);
  setTopContigCursorByConsensusPosition(eContig2, nLeftEdgeConsensusPosition2_);
  busyIndicator busy(pGuiCompareContigs_);
  alignKnownRegions(pMatch->nUnpaddedStartConsPos_[0], pMatch->nUnpaddedEndConsPos_[0],
                    pMatch->nUnpaddedStartConsPos_[1], pMatch->nUnpaddedEndConsPos_[1], pMatch->bComplemented_);
}

// fGetEstimatedTimeToDoAlignment times the extension and alignment of ten copies of a fixed unit
// against itself. time() counts whole seconds, so a fast run gives t of 0 and an estimate of 0.
float compareContigs::fGetEstimatedTimeToDoAlignment() {
  const time_t tStart = time(nullptr);
  const char szUnit[] =
      "gctgtttatagatcccacaaacagtaaacgcaggcttgactctcttccacggagcagctccgacatttgaaaacagttcttgagaatgcagctggccgga";
  RWCString soTest;
  for (int n = 0; n < 10; ++n) soTest += szUnit;
  soTest.toUpper();
  const int L1 = soTest.length(), L2 = soTest.length();
  int nDownEnd = 0, nAcrossEnd = 0, nBestScore = 0;
  extendAlignment(soTest.data(), soTest.data(), L1, L2, &nDownEnd, &nAcrossEnd, &nBestScore, nGapPenalty,
                  nMatchScore, nMismatchPenalty);
  const RWCString soDown(soTest.data(), static_cast<size_t>(nDownEnd));
  const RWCString soAcross(soTest.data(), static_cast<size_t>(nAcrossEnd));
  RWCString soTop, soBottom;
  int nScore = 0;
  getAlignment(soAcross.data(), soDown.data(), nGapPenalty, nMatchScore, nMismatchPenalty, soTop, soBottom, nScore);
  assertThat(nScore == nBestScore, "nScore == nBestScore", __LINE__);
  const long t = static_cast<long>(time(nullptr) - tStart);
  fprintf(stderr, "time to do an alignment of 100 by 100: %ld\n", t);
  const int u1 = pContig1_->nUnpaddedIndex(nPinnedConsensusPosition1_);
  const int u2 = pContig2_->nUnpaddedIndex(nPinnedConsensusPosition2_);
  // Each side is charged n times the truncated value of 1.1·n cells, so nRight=1000 gives 1.1e6.
  // The total is scaled by the test's L1·L2 cells and its time.
  const int nRight = std::min(pContig1_->nGetUnpaddedEndIndex() - u1 + 1, pContig2_->nGetUnpaddedEndIndex() - u2 + 1);
  const int nLeft = std::min(u1 - 1, u2 - 1);
  const double dCells = static_cast<double>(static_cast<long long>(nRight * 1.1)) * nRight +
                        static_cast<double>(static_cast<long long>(nLeft * 1.1)) * nLeft;
  return static_cast<float>(dCells / (static_cast<double>(L1) * L2) * static_cast<double>(t));
}

// An estimate of 10 seconds or less asks nothing. Estimates over 60 seconds are shown in minutes.
// Without a window the answer is false and the alignment goes ahead.
bool compareContigs::bUserThoughtAlignmentWouldTakeTooLong() {
  const float fEstimate = fGetEstimatedTimeToDoAlignment();
  fprintf(stderr, "estimated time: %g seconds\n", fEstimate);
  if (fEstimate <= 10.0f) return false;
  char szQuestion[200];
  if (fEstimate > 60.0f)
    snprintf(szQuestion, sizeof(szQuestion), "Alignment will take %.1f minutes.  Would you rather cancel?",
             fEstimate / 60.0f);
  else
    snprintf(szQuestion, sizeof(szQuestion), "Alignment will take %f seconds.  Would you rather cancel?", fEstimate);
  return pGuiCompareContigs_ ? pGuiCompareContigs_->bAskYesNo(szQuestion) : false;
}
