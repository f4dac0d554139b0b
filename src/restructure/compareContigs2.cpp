// Joining the two aligned contigs of a comparison: pad columns that give
// both the same column structure over the alignment, the contig segments
// with the better contig of each, and the new contig built from them.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "assembly.h"
#include "baseSegment.h"
#include "compareContigs.h"
#include "compareContigsList.h"
#include "contig.h"
#include "contigWin.h"
#include "displayMatches.h"
#include "editCursor.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "paddedPieceOfRead.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// File name passed to throwFailedAssertion, so a failed check names this file with its line number
// and condition text.
const char szSource[] = "compareContigs2.cpp";

// Throws through throwFailedAssertion when bCondition is false; nothing is written to the contigs
// by this helper, so whatever a join has already changed stays changed.
void assertThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

// Progress lines go to stdout and are flushed at once, so each step of a long join appears before
// the next one starts.
void printLine(const char* szLine) {
  fprintf(stdout, "%s\n", szLine);
  fflush(stdout);
}

// Converts an unpadded consensus position to a padded one, calling makePaddedFromUnpaddedCurrent
// on the contig first, so callers may mix lookups with insertColOfPads and never call it
// themselves.
int nPaddedOf(Contig* pContig, int nUnpadded) {
  pContig->makePaddedFromUnpaddedCurrent();
  return pContig->nPaddedIndex(nUnpadded);
}

// Rebuilds both position arrays, unpadded first and then padded, after pad columns change a
// contig.
void rebuildTables(Contig* pContig) {
  pContig->setUnpaddedPositionsArray();
  pContig->setPaddedPositionsArray();
}

// True when neither row of the alignment has a pad '*' in column c, so the column pairs a real
// base of contig 1 with a real base of contig 2.
bool bIsBaseColumn(const paddedPieceOfRead* pTop, const paddedPieceOfRead* pBot, int c) {
  return pTop->soBasesAndPads_[c] != '*' && pBot->soBasesAndPads_[c] != '*';
}

// Keeps the busy indicator up until the join ends, however it ends.
class busyWhileJoining {
 public:
  // A null layer (the batch join) shows nothing; otherwise the busy indicator goes on here and off
  // in the destructor, on every return or exception out of joinContigs2.
  explicit busyWhileJoining(compareContigsWindowLayer* pLayer) : pLayer_(pLayer) {
    if (pLayer_) pLayer_->showBusy(true);
  }
  ~busyWhileJoining() {
    if (pLayer_) pLayer_->showBusy(false);
  }
  busyWhileJoining(const busyWhileJoining&) = delete;
  busyWhileJoining& operator=(const busyWhileJoining&) = delete;

 private:
  compareContigsWindowLayer* pLayer_;
};

// Null when there is no global SorVel; every use in the join checks for that.
displayMatches* pCurrentDisplayMatches() {
  return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pDisplayMatches_ : nullptr;
}

}  // namespace

// ---- pad columns ----

void compareContigs::addColumnsOfPadsToAlignContigs() {
  // Gives both contigs the same padded distance between each pair of neighbouring base columns of
  // the alignment, so that afterwards one fixed offset maps every aligned column of contig 2 onto
  // contig 1.
  paddedPieceOfRead* pTop = pPaddedPieceOfReadTop_;
  paddedPieceOfRead* pBot = pPaddedPieceOfReadBot_;
  const int nFirst = pTop->nUserValue3_, nLast = pTop->nUserValue4_;
  int P = -1;
  // Columns are walked right to left over nUserValue3_..nUserValue4_: pads are inserted just after
  // the left base L, which shifts only positions to its right, and those pairs are already done.
  for (int C = nLast; C >= nFirst; --C) {
    if (!bIsBaseColumn(pTop, pBot, C)) continue;
    if (P < 0) {
      P = C;
      continue;
    }
    // C is the current base column and P the base column found just before it in the walk, to its
    // right; L and R are their padded positions in each contig, looked up again each time because
    // earlier insertions move them.
    const int L1 = nPaddedOf(pContig1_, pTop->nUnpaddedContigPosFromZeroBasedPaddedPos(C));
    const int R1 = nPaddedOf(pContig1_, pTop->nUnpaddedContigPosFromZeroBasedPaddedPos(P));
    const int L2 = nPaddedOf(pContig2_, pBot->nUnpaddedContigPosFromZeroBasedPaddedPos(C));
    const int R2 = nPaddedOf(pContig2_, pBot->nUnpaddedContigPosFromZeroBasedPaddedPos(P));
    // Example: contig 1 has R1 - L1 = 3 (two pads between the bases) and contig 2 has R2 - L2 = 1,
    // so n = 2 and two pad columns go into contig 2 after L2, making its distance 3 as well.
    const int n = (R1 - L1) - (R2 - L2);
    for (int i = 0; i < std::abs(n); ++i) {
      if (n > 0)
        pContig2_->insertColOfPads(L2 + 1);
      else
        pContig1_->insertColOfPads(L1 + 1);
      // One dot per inserted pad column, as progress on stdout.
      fputc('.', stdout);
      fflush(stdout);
    }
    P = C;
  }
  printLine("done");
}

// Repeats the walk of addColumnsOfPadsToAlignContigs without inserting anything: every pair of
// neighbouring base columns must now have equal padded distances in both contigs. The join asserts
// the result.
bool compareContigs::bCheckAddColumnsOfPadsToAlignContigs() {
  paddedPieceOfRead* pTop = pPaddedPieceOfReadTop_;
  paddedPieceOfRead* pBot = pPaddedPieceOfReadBot_;
  const int nFirst = pTop->nUserValue3_, nLast = pTop->nUserValue4_;
  bool bOK = true;
  int P = -1;
  for (int C = nLast; C >= nFirst; --C) {
    if (!bIsBaseColumn(pTop, pBot, C)) continue;
    if (P < 0) {
      P = C;
      continue;
    }
    const int uC1 = pTop->nUnpaddedContigPosFromZeroBasedPaddedPos(C);
    const int uP1 = pTop->nUnpaddedContigPosFromZeroBasedPaddedPos(P);
    const int uC2 = pBot->nUnpaddedContigPosFromZeroBasedPaddedPos(C);
    const int uP2 = pBot->nUnpaddedContigPosFromZeroBasedPaddedPos(P);
    const int L1 = nPaddedOf(pContig1_, uC1), R1 = nPaddedOf(pContig1_, uP1);
    const int L2 = nPaddedOf(pContig2_, uC2), R2 = nPaddedOf(pContig2_, uP2);
    // Each unequal pair is printed with its unpadded and padded ranges, and the walk goes on, so
    // one call reports every failing pair.
    if (R1 - L1 != R2 - L2) {
      bOK = false;
      fprintf(stdout, "boink 3  unpadded range %s %d %d %s %d %d padded range: %d %d %d %d\n",
              pContig1_->soGetName().data(), uC1, uP1, pContig2_->soGetName().data(), uC2, uP2, L1, R1, L2, R2);
    }
    P = C;
  }
  return bOK;
}

// ---- segments ----

static bool bColumnMatches(const paddedPieceOfRead* pTop, const paddedPieceOfRead* pBot, int c) {
  // Equal characters, so a column where both rows hold a pad also counts as matching.
  return pTop->soBasesAndPads_[c] == pBot->soBasesAndPads_[c];
}

// Scans from nAlignPos for the first run of five matching columns; the discrepant segment ends at
// the run's second column, and the later columns are left to the match segment that follows.
void compareContigs::findEndOfDiscrepantSegment(int nAlignPos, int& nAlignEnd, int& nUnpaddedEnd1,
                                                int& nUnpaddedEnd2, bool& bEndOfAlignment) {
  const int nLast = pPaddedPieceOfReadTop_->nUserValue4_;
  // Length of the current run of matching columns; any mismatch sets it back to zero.
  int nCount = 0;
  for (int F = nAlignPos; F <= nLast; ++F) {
    if (!bColumnMatches(pPaddedPieceOfReadTop_, pPaddedPieceOfReadBot_, F)) {
      nCount = 0;
      continue;
    }
    if (++nCount == 5) {
      // The run is F-4..F, so the segment ends at F-3. Example: nAlignPos = 10 with columns 10..14
      // matching gives F = 14 and nAlignEnd = 11.
      nAlignEnd = F - 3;
      nUnpaddedEnd1 = pPaddedPieceOfReadTop_->nUnpaddedContigPosFromZeroBasedPaddedPos(nAlignEnd);
      nUnpaddedEnd2 = pPaddedPieceOfReadBot_->nUnpaddedContigPosFromZeroBasedPaddedPos(nAlignEnd);
      bEndOfAlignment = false;
      return;
    }
  }
  // No run of five before nUserValue4_: this is the last segment, and it runs to the unpadded end
  // of each contig, covering the part past the alignment.
  bEndOfAlignment = true;
  nAlignEnd = 0;
  nUnpaddedEnd1 = pContig1_->nGetUnpaddedEndIndex();
  nUnpaddedEnd2 = pContig2_->nGetUnpaddedEndIndex();
}

// Finds how far the matches starting at nAlignPos go; the match segment stops three columns short
// of the first mismatch, leaving those matching columns to the next discrepant segment.
void compareContigs::findEndOfMatchSegment(int nAlignPos, int& nAlignEnd, int& nUnpaddedEnd1, int& nUnpaddedEnd2,
                                           bool& bSegmentFound) {
  const int nLast = pPaddedPieceOfReadTop_->nUserValue4_;
  int M = nAlignPos;
  while (M <= nLast && bColumnMatches(pPaddedPieceOfReadTop_, pPaddedPieceOfReadBot_, M)) ++M;
  // Needs at least four matching columns. Example: nAlignPos = 12, columns 12..20 match and 21
  // does not, so M = 21, nAlignEnd = 17, and columns 18..20 start the next discrepant segment.
  if (M - 4 >= nAlignPos) {
    nAlignEnd = M - 4;
    bSegmentFound = true;
  } else {
    // Too short: an empty segment ending just before nAlignPos, so the caller's next scan starts
    // at nAlignPos again.
    nAlignEnd = nAlignPos - 1;
    bSegmentFound = false;
  }
  nUnpaddedEnd1 = pPaddedPieceOfReadTop_->nUnpaddedContigPosFromZeroBasedPaddedPos(nAlignEnd);
  nUnpaddedEnd2 = pPaddedPieceOfReadBot_->nUnpaddedContigPosFromZeroBasedPaddedPos(nAlignEnd);
}

void compareContigs::addContigSegment(int nUnpaddedStart1, int nUnpaddedEnd1, int nUnpaddedStart2,
                                      int nUnpaddedEnd2) {
  contigSegment seg;
  seg.nUnpaddedStart1_ = nUnpaddedStart1;
  seg.nUnpaddedEnd1_ = nUnpaddedEnd1;
  seg.nUnpaddedStart2_ = nUnpaddedStart2;
  seg.nUnpaddedEnd2_ = nUnpaddedEnd2;
  contigSegments_.append(seg);
}

// Splits both contigs into consecutive segments that alternate discrepant and matching stretches
// of the alignment. Every segment starts one unpadded base past the previous one in both contigs,
// the first at base 1 and the last at each contig's end. Returns false when not even one run of
// five matching columns exists.
bool compareContigs::bFindContigSegments() {
  while (contigSegments_.length() > 0) contigSegments_.removeLast();
  // The first segment starts at unpadded 1 of each contig, so it also holds whatever lies before
  // the aligned region.
  int nColumn = pPaddedPieceOfReadTop_->nUserValue3_;
  int nStart1 = 1, nStart2 = 1;
  bool bFirst = true;
  for (;;) {
    int nAlignEnd = 0, nEnd1 = 0, nEnd2 = 0;
    bool bEnd = false;
    findEndOfDiscrepantSegment(nColumn, nAlignEnd, nEnd1, nEnd2, bEnd);
    // No run of five matching columns anywhere in the alignment: no segment is kept for a join.
    if (bEnd && bFirst) return false;
    addContigSegment(nStart1, nEnd1, nStart2, nEnd2);
    // The segment just added runs to the ends of both contigs, so the list is complete.
    if (bEnd) return true;
    int nMatchEnd = 0, nMatchEnd1 = 0, nMatchEnd2 = 0;
    bool bFound = false;
    findEndOfMatchSegment(nAlignEnd + 1, nMatchEnd, nMatchEnd1, nMatchEnd2, bFound);
    if (bFound) {
      // The match segment starts right after the discrepant one in both contigs, and the next
      // discrepant segment starts after it.
      addContigSegment(nEnd1 + 1, nMatchEnd1, nEnd2 + 1, nMatchEnd2);
      nStart1 = nMatchEnd1 + 1;
      nStart2 = nMatchEnd2 + 1;
    } else {
      // No match segment: the next discrepant segment directly follows this one in both contigs.
      nStart1 = nEnd1 + 1;
      nStart2 = nEnd2 + 1;
    }
    // In both branches the next scan starts after nMatchEnd, which equals nAlignEnd when no match
    // segment was found.
    nColumn = nMatchEnd + 1;
    bFirst = false;
  }
}

// Sums consensus qualities over an unpadded range, in the contig's padded coordinates.
static long long llTotalQuality(Contig* pContig, int nUnpaddedStart, int nUnpaddedEnd) {
  long long ll = 0;
  pContig->makePaddedFromUnpaddedCurrent();
  for (int u = nUnpaddedStart; u <= nUnpaddedEnd; ++u) {
    const Ntide nt = (*pContig)[pContig->nPaddedIndex(u)];
    // Bases 'x' and 'X' add nothing to the sum.
    if (nt.cBase_ == 'x' || nt.cBase_ == 'X') continue;
    int q = nt.ucQuality_;
    // 98 counts as 0 and 99 as 60, and a 0 still adds 1. Example: qualities 0, 98, 99, 20 give 1 +
    // 1 + 60 + 20 = 82.
    if (q == 98) q = 0;
    if (q == 99) q = 60;
    ll += q == 0 ? 1 : q;
  }
  return ll;
}

void compareContigs::calculateTotalQualitiesOfContigSegment(contigSegment& seg) {
  const long long ll1 = llTotalQuality(pContig1_, seg.nUnpaddedStart1_, seg.nUnpaddedEnd1_);
  const long long ll2 = llTotalQuality(pContig2_, seg.nUnpaddedStart2_, seg.nUnpaddedEnd2_);
  // Contig 1 wins only on a strictly higher total; a tie gives the segment to contig 2.
  seg.bBestIsContig1_ = ll1 > ll2;
}

// Returns the contig chosen for a segment and the segment's range in the joined contig; for a
// right-contig segment the caller must subtract the offset to reach that contig's own padded
// positions.
void compareContigs::getBestContigSegment(int nSegment, Contig*& pContig, int& nNewPaddedStart,
                                          int& nNewPaddedEnd) {
  const contigSegment& seg = contigSegments_[nSegment];
  pContig = seg.bBestIsContig1_ ? pContig1_ : pContig2_;
  nNewPaddedStart = seg.nNewPaddedStart_;
  nNewPaddedEnd = seg.nNewPaddedEnd_;
}

// Sets each segment's padded range in the joined contig. It takes the chosen contig's padded
// positions, shifts right-contig ones by nOffset into the left contig's frame, closes the gaps
// between segments and starts the first at 1. The pad columns must already be in place, so one
// offset serves every segment.
void compareContigs::makeContigSegmentsContiguous(Contig* pLeftContig, int nOffset) {
  for (int n = 0; n < contigSegments_.length(); ++n) {
    contigSegment& seg = contigSegments_[n];
    Contig* pContig = seg.bBestIsContig1_ ? pContig1_ : pContig2_;
    const int nStartU = seg.bBestIsContig1_ ? seg.nUnpaddedStart1_ : seg.nUnpaddedStart2_;
    const int nEndU = seg.bBestIsContig1_ ? seg.nUnpaddedEnd1_ : seg.nUnpaddedEnd2_;
    int nStart = nPaddedOf(pContig, nStartU);
    int nEnd = nPaddedOf(pContig, nEndU);
    // The first segment supplies the left contig by definition, so only later segments may need
    // the shift.
    if (pContig != pLeftContig) {
      assertThat(n != 0, "bBestContigLeftContig", __LINE__);
      nStart += nOffset;
      nEnd += nOffset;
    }
    seg.nNewPaddedStart_ = nStart;
    seg.nNewPaddedEnd_ = nEnd;
  }
  for (int n = 1; n < contigSegments_.length(); ++n) {
    contigSegment& prev = contigSegments_[n - 1];
    const contigSegment& seg = contigSegments_[n];
    // The two ends are positions of bases, so pads lying between one segment's last base and the
    // next one's first base leave a gap.
    if (prev.nNewPaddedEnd_ + 1 != seg.nNewPaddedStart_) {
      assertThat(prev.nNewPaddedEnd_ < seg.nNewPaddedStart_,
                 "contigSegments_[ nContigSeg - 1 ].nNewPaddedEnd_ < contigSegments_[ nContigSeg ].nNewPaddedStart_",
                 __LINE__);
      // The earlier segment grows over that gap, so the pads between the two bases stay in the
      // joined consensus.
      prev.nNewPaddedEnd_ = seg.nNewPaddedStart_ - 1;
    }
  }
  // Unpadded base 1 lies past padded 1 only when the contig starts with pads; the first segment is
  // stretched back to cover them.
  if (contigSegments_.length() > 0 && contigSegments_[0].nNewPaddedStart_ != 1) {
    Contig* pContig = contigSegments_[0].bBestIsContig1_ ? pContig1_ : pContig2_;
    assertThat((*pContig)[1].bIsPad(), "pContig->ntGetCons( 1 ).bIsPad()", __LINE__);
    contigSegments_[0].nNewPaddedStart_ = 1;
  }
}

// Checks the segments after makeContigSegmentsContiguous. Each inner boundary must lie in the same
// aligned column of both contigs, with padded difference D. Neighbouring segments must also follow
// on one another in both contigs' unpadded positions and in the joined positions. Each failure is
// reported on stderr.
bool compareContigs::bContigSegmentsOK() {
  // D is the padded difference at the start of the aligned region; nUserValue1_ of each row is
  // used as an unpadded position.
  const int D = nPaddedOf(pContig1_, pPaddedPieceOfReadTop_->nUserValue1_) -
                nPaddedOf(pContig2_, pPaddedPieceOfReadBot_->nUserValue1_);
  bool bOK = true;
  const int nSegs = contigSegments_.length();
  for (int i = 0; i < nSegs; ++i) {
    const contigSegment& cs = contigSegments_[i];
    // The first segment's start and the last segment's end lie outside the alignment, so they are
    // not held to D.
    if (i > 0) {
      const int p1 = nPaddedOf(pContig1_, cs.nUnpaddedStart1_), p2 = nPaddedOf(pContig2_, cs.nUnpaddedStart2_);
      if (p1 - p2 != D) {
        std::cerr << "boink 1 nContigSeg = " << i << " cs.nUnpaddedStart1_ = " << cs.nUnpaddedStart1_
                  << " cs.nUnpaddedStart2_ = " << cs.nUnpaddedStart2_ << " nConsPosStart1 = " << p1
                  << " nConsPosStart2 = " << p2 << " nConsPos1FromConsPos2 = " << D << std::endl;
        bOK = false;
      }
    }
    if (i < nSegs - 1) {
      const int p1 = nPaddedOf(pContig1_, cs.nUnpaddedEnd1_), p2 = nPaddedOf(pContig2_, cs.nUnpaddedEnd2_);
      if (p1 - p2 != D) {
        std::cerr << "boink 2 nContigSeg = " << i << " cs.nUnpaddedEnd1_ = " << cs.nUnpaddedEnd1_
                  << " cs.nUnpaddedEnd2_ = " << cs.nUnpaddedEnd2_ << " nConsPosEnd1 = " << p1
                  << " nConsPosEnd2 = " << p2 << " nConsPos1FromConsPos2 = " << D << std::endl;
        bOK = false;
      }
    }
    if (i > 0) {
      const contigSegment& csOld = contigSegments_[i - 1];
      if (csOld.nUnpaddedEnd1_ + 1 != cs.nUnpaddedStart1_ || csOld.nUnpaddedEnd2_ + 1 != cs.nUnpaddedStart2_ ||
          csOld.nNewPaddedEnd_ + 1 != cs.nNewPaddedStart_) {
        // this segment's ends, each with its padded position in its own contig
        std::cerr << "boink not contiguous nContigSeg = " << i << " cs.nUnpaddedEnd1_ = " << cs.nUnpaddedEnd1_
                  << " cs.nUnpaddedEnd2_ = " << cs.nUnpaddedEnd2_
                  << " nConsPosEnd1 = " << nPaddedOf(pContig1_, cs.nUnpaddedEnd1_)
                  << " nConsPosEnd2 = " << nPaddedOf(pContig2_, cs.nUnpaddedEnd2_) << " nConsPos1FromConsPos2 = " << D
                  << " nOldUnpaddedEnd1 = " << csOld.nUnpaddedEnd1_ << " nOldUnpaddedEnd2 = " << csOld.nUnpaddedEnd2_
                  << " cs.nUnpaddedStart1_ = " << cs.nUnpaddedStart1_ << " cs.nUnpaddedStart2_ = "
                  << cs.nUnpaddedStart2_ << " csOld.nUnpaddedStart1_ = " << csOld.nUnpaddedStart1_
                  << " csOld.nUnpaddedStart2_ = " << csOld.nUnpaddedStart2_
                  << " csOld.nUnpaddedEnd1_ = " << csOld.nUnpaddedEnd1_
                  << " csOld.nUnpaddedEnd2_ = " << csOld.nUnpaddedEnd2_ << std::endl;
        bOK = false;
      }
    }
  }
  return bOK;
}

// Prints each segment's unpadded ranges in both contigs and its range in the joined contig, for
// tracing a failed join.
void compareContigs::dumpContigSegments() {
  for (int i = 0; i < contigSegments_.length(); ++i) {
    const contigSegment& cs = contigSegments_[i];
    printf("----------------------------------\n");
    printf("contig seg %5d   %10d   %10d  %d\n", i, cs.nUnpaddedStart1_, cs.nUnpaddedEnd1_, cs.bBestIsContig1_ ? 1 : 0);
    printf("                   %10d   %10d %d\n", cs.nUnpaddedStart2_, cs.nUnpaddedEnd2_, cs.bBestIsContig1_ ? 1 : 0);
    printf("new padded: %d to %d\n", cs.nNewPaddedStart_, cs.nNewPaddedEnd_);
  }
}

// ---- the join ----

void compareContigs::joinContigs() { joinContigs2(true); }

// Builds one new contig from the two aligned ones. It pads both contigs to one column structure,
// then picks the better contig for each segment and copies its consensus. It then moves the reads,
// consensus tags and base segments with the right contig shifted by the offset, and deletes the
// old contigs. Up to the point where the new contig joins the assembly, a refusal or an exception
// hands back the parked matches.
void compareContigs::joinContigs2(bool bWithWindow) {
  // 1. refusals
  if (bWithWindow) {
    // A window join is refused with a message and nothing has changed yet; the batch join instead
    // asserts the same conditions.
    if (!bAlignmentExists_ || !pContig1_ || !pContig2_) {
      showMessage("You must first click 'Align' to create an alignment before joining the contigs");
      return;
    }
    if (pContig1_ == pContig2_) {
      showMessage(
          "Give me a break!  You can't join a contig to itself.  You can only join a contig to a different contig.");
      return;
    }
    if (bComplemented1_ || bComplemented2_) {
      showMessage(
          "You have complemented one of the contigs relative to the Aligned Reads Window, so you cannot make a join "
          "with this alignment.  Go to the Aligned Reads Window, complement the contig there, and then make this "
          "alignment without clicking on \"complement just in this window\"");
      return;
    }
  } else {
    // The batch join is given its alignment by alignAndJoinContigs, so a missing alignment here
    // fails an assertion rather than showing a message.
    assertThat(bAlignmentExists_, "bAlignmentExists_", __LINE__);
    assertThat(pContig1_ != pContig2_, "pContig1_ != pContig2_", __LINE__);
    assertThat(!bIsContigComplemented(eContig1) && !bIsContigComplemented(eContig2),
               "!bIsContigComplemented( eContig1 ) && !bIsContigComplemented( eContig2 )", __LINE__);
  }
  // 2.
  assertThat(pContig1_->baseSegArray_.bGetDataStructureOk(false), "pContig1_->baseSegArray_.bGetDataStructureOk( false )",
             __LINE__);
  assertThat(pContig2_->baseSegArray_.bGetDataStructureOk(false), "pContig2_->baseSegArray_.bGetDataStructureOk( false )",
             __LINE__);
  Assembly* pAssembly = pContig1_->pAssembly_;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;

  // 3. matches of either contig are parked on tags while the join runs
  displayMatches* pMatches = pCurrentDisplayMatches();
  // Matches of the two contigs are parked before any change, and restoreParked below gives them
  // back if the join stops before the new contig exists.
  if (pMatches) pMatches->prepareForJoin(this);
  // a join that stops gives the parked matches back, so that nothing of
  // them is left on the contigs
  struct restoreParked {
    // Armed until the new contig has been added to the assembly; after that, processListAfterJoin
    // deals with the matches instead.
    displayMatches* p;
    bool bArmed = true;
    ~restoreParked() {
      if (bArmed && p) p->restoreParkedMatches();
    }
  } restore{pMatches};
  // Align and Join stop taking clicks for this window from here on, whatever happens next.
  if (bWithWindow && pGuiCompareContigs_) {
    pGuiCompareContigs_->makeAlignButtonInsensitive();
    pGuiCompareContigs_->makeJoinButtonInsensitive();
  }

  // 4. the journal
  int nPinned1 = nCursorConsensusPosition1_, nPinned2 = nCursorConsensusPosition2_;
  // Unpadded pinned positions: from the two cursors in a window join, or from the start of the
  // sequence match in a batch join.
  int nPinnedUnpadded1 = 0, nPinnedUnpadded2 = 0;
  if (bWithWindow) {
    nPinnedUnpadded1 = pContig1_->nUnpaddedIndex(nPinned1);
    nPinnedUnpadded2 = pContig2_->nUnpaddedIndex(nPinned2);
  } else {
    // pSeqMatch_ must be set for a batch join; it is the owned copy from alignAndJoinContigs.
    nPinnedUnpadded1 = pSeqMatch_->nUnpaddedStartConsPos_[0];
    nPinnedUnpadded2 = pSeqMatch_->nUnpaddedStartConsPos_[1];
    nPinned1 = nPaddedOf(pContig1_, nPinnedUnpadded1);
    nPinned2 = nPaddedOf(pContig2_, nPinnedUnpadded2);
  }
  pAssembly->writeEditToEditHistoryFile("! joining contigs %s and %s ", pContig1_->soGetName().data(),
                                        pContig2_->soGetName().data());
  // A batch comparison has no scroll position of its own, so the left edges are set to the pinned
  // padded positions.
  if (!bWithWindow) {
    nLeftEdgeConsensusPosition1_ = nPinned1;
    nLeftEdgeConsensusPosition2_ = nPinned2;
  }
  pAssembly->writeEditToEditHistoryFile("! aligned with pinned positions at %d (unpadded %d )", nPinned1,
                                        nPinnedUnpadded1);
  pAssembly->writeEditToEditHistoryFile("! and %d (unpadded %d ) respectively", nPinned2, nPinnedUnpadded2);

  // 5. the assembly view shows the old contigs: it closes now, and one that
  // was open opens again once the contigs are whole
  const bool bAssemblyViewWasOpen = bWithWindow && pSorVel && pSorVel->pAssemblyView_;
  // bAssemblyViewWasOpen is read before this call, so the view can be reopened after the join or
  // after a refusal further on.
  if (pSorVel) pSorVel->whatToDoBeforeModifyAssembly();
  if (bWithWindow && pSorVel) {
    // Records in the edit history where each aligned reads window on either contig had its cursor,
    // read or consensus, before those windows are deleted below.
    for (int n = pSorVel->apContigWin_.length() - 1; n >= 0; --n) {
      ContigWin* pWin = pSorVel->apContigWin_[n];
      if (pWin->pContig_ != pContig1_ && pWin->pContig_ != pContig2_) continue;
      const EditCursor& cursor = pWin->editCursor_;
      if (!cursor.bIsSet()) continue;
      Contig* pCursorContig = cursor.pGetContigEvenIfCursorIsOnRead();
      const int nUnpadded = pCursorContig->nUnpaddedIndex(cursor.nConsPos_);
      if (cursor.pLocFrag_)
        pAssembly->writeEditToEditHistoryFile(
            "! cursor on one contigwin was on contig %s on read %s at unpadded cons pos %d and padded %d",
            pCursorContig->soGetName().data(), cursor.pLocFrag_->soGetName().data(), nUnpadded, cursor.nConsPos_);
      else
        pAssembly->writeEditToEditHistoryFile(
            "! cursor on one contigwin was on contig %s on consensus at unpadded %d and padded %d",
            pCursorContig->soGetName().data(), nUnpadded, cursor.nConsPos_);
    }
  }

  // 6.
  busyWhileJoining busy(bWithWindow ? pGuiCompareContigs_ : nullptr);
  // The other comparisons of these contigs and the two aligned reads windows are removed before
  // the contigs change.
  if (bWithWindow) {
    deleteOtherCompareContigsWindowsWithSameContigs(this, pContig1_, pContig2_);
    ContigWin* pWin1 = pContigWin1_;
    ContigWin* pWin2 = pContigWin2_;
    // Both members are cleared before deleteIfOK, and a window shown as both contigs is deleted
    // once.
    pContigWin1_ = pContigWin2_ = nullptr;
    if (pWin1) pWin1->deleteIfOK();
    if (pWin2 && pWin2 != pWin1) pWin2->deleteIfOK();
  }

  // 7. pad columns
  rebuildTables(pContig1_);
  // The position arrays are rebuilt before the pad columns are added, so the lookups start from
  // current tables.
  rebuildTables(pContig2_);
  if (!bWithWindow)
    fprintf(stdout, "joinContigsWithoutGui A: %s %s %s\n", pContig1_->soGetName().data(),
            soAddCommas(nPinnedUnpadded1).data(), soAddCommas(nPinnedUnpadded2).data());
  printLine("adding columns of pads to align contigs");
  try {
    addColumnsOfPadsToAlignContigs();
  } catch (InputDataError& e) {
    RWCString soMessage = e.getMessage() +
                          " This could be caused by not having a phd file for a read in one of the contigs being "
                          "joined.  You must have all phd files.  Do not save the ace file since now these contigs "
                          "are probably corrupted.  Rather, restore phd files and then restart Sorvel using the last "
                          "saved ace file ";
    showMessage(soMessage);
    // A window join stops here and the guard restores the parked matches; the message tells the
    // user not to save.
    if (bWithWindow) return;
    // A batch run must not save contigs this message calls corrupted: the
    // run ends without writing anything.
    InputDataError eShown(soMessage);
    // Marked as already shown so the batch caller does not report the same message twice.
    eShown.bAlreadyShown_ = true;
    throw eShown;
  }
  if (!bWithWindow)
    fprintf(stdout, "joinContigsWithoutGui B: %s %s %s\n", pContig1_->soGetName().data(),
            soAddCommas(nPinnedUnpadded1).data(), soAddCommas(nPinnedUnpadded2).data());

  // 8.
  rebuildTables(pContig1_);
  // Rebuilt again after the insertions, before the check reads the positions.
  rebuildTables(pContig2_);
  printLine("checking that contigs are now alignable");
  // Every neighbouring pair of base columns must now have equal padded distances in both contigs,
  // or the join stops with a failed assertion.
  assertThat(bCheckAddColumnsOfPadsToAlignContigs(), "bCheckAddColumnsOfPadsToAlignContigs()", __LINE__);
  rebuildTables(pContig1_);
  rebuildTables(pContig2_);
  if (!bWithWindow)
    fprintf(stdout, "joinContigsWithoutGui C: %s %s %s\n", pContig1_->soGetName().data(),
            soAddCommas(nPinnedUnpadded1).data(), soAddCommas(nPinnedUnpadded2).data());

  // 9. the join tag's comment, first stage
  const int nCursorUnpadded1 = bWithWindow ? pContig1_->nUnpaddedIndex(nCursorConsensusPosition1_) : nPinnedUnpadded1;
  // Pinned positions for the join tag's comment: the cursors for a window join, the match start
  // for a batch join.
  const int nCursorUnpadded2 = bWithWindow ? pContig2_->nUnpaddedIndex(nCursorConsensusPosition2_) : nPinnedUnpadded2;
  RWCString soComment = "old contigs:\n";
  soComment += pContig1_->soGetName() + " pinned pos: " + soAddCommas(nCursorUnpadded1) +
               " length: " + soAddCommas(pContig1_->nGetUnpaddedEndIndex()) +
               " reads: " + soAddCommas(pContig1_->nGetNumberOfFragsInContig()) + "\n";
  soComment += pContig2_->soGetName() + " pinned pos: " + soAddCommas(nCursorUnpadded2) +
               " length: " + soAddCommas(pContig2_->nGetUnpaddedEndIndex()) +
               " reads: " + soAddCommas(pContig2_->nGetNumberOfFragsInContig()) + "\n";
  soComment += RWCString("ace file: ") + pAssembly->filGetAceFileFullPathname();

  // 10.
  printLine("finding contig segments");
  // No segments: the assembly view comes back if it was open, the message is shown, and the guard
  // restores the parked matches.
  if (!bFindContigSegments()) {
    if (bAssemblyViewWasOpen) pSorVel->reopenAssemblyViewAfterChange(true);
    showMessage("The alignment is not sufficiently good to make a join");
    return;
  }

  // 11.
  printLine("calculating total qualities");
  // Decides which contig supplies each segment's consensus.
  for (int n = 0; n < contigSegments_.length(); ++n) calculateTotalQualitiesOfContigSegment(contigSegments_[n]);

  // 12.
  const bool bLeftIs1 = contigSegments_[0].bBestIsContig1_;
  // The left contig is whichever supplies the first segment; its padded positions become those of
  // the new contig.
  Contig* pLeftContig = bLeftIs1 ? pContig1_ : pContig2_;
  Contig* pRightContig = bLeftIs1 ? pContig2_ : pContig1_;
  paddedPieceOfRead* pLeftRow = bLeftIs1 ? pPaddedPieceOfReadTop_ : pPaddedPieceOfReadBot_;
  paddedPieceOfRead* pRightRow = bLeftIs1 ? pPaddedPieceOfReadBot_ : pPaddedPieceOfReadTop_;
  // Only when the window asks for it: the right contig's reads are highlighted and the left
  // contig's cleared.
  if (bWithWindow && pGuiCompareContigs_ && pGuiCompareContigs_->bHighlightRightReads()) {
    pLeftContig->unhighlightAllReads();
    pRightContig->highlightAllReads();
  }

  // 13.
  const bool bLastIs1 = contigSegments_[contigSegments_.length() - 1].bBestIsContig1_;
  // The contig of the last segment supplies the right end of the joined consensus; step 17 uses it
  // to decide how far reads are kept.
  Contig* pLastSegmentContig = bLastIs1 ? pContig1_ : pContig2_;
  // Adding nOffset maps a right-contig padded position into the new contig. Example: the aligned
  // region starts at padded 500 in the left contig and 20 in the right, so nOffset = 480 and right
  // position 25 becomes 505.
  const int nOffset =
      nPaddedOf(pLeftContig, pLeftRow->nUserValue1_) - nPaddedOf(pRightContig, pRightRow->nUserValue1_);
  makeContigSegmentsContiguous(pLeftContig, nOffset);
  assertThat(bContigSegmentsOK(), "bContigSegmentsOK( )", __LINE__);

  // 14.
  nConsPosAlignedRegionStart_ = nPaddedOf(pLeftContig, pLeftRow->nUserValue1_);
  // The aligned region in the left contig's padded frame, used to trim reads and to place the join
  // tag.
  nConsPosAlignedRegionEnd_ = nPaddedOf(pLeftContig, pLeftRow->nUserValue2_);
  long long llN = 0;
  for (int n = 0; n < contigSegments_.length(); ++n)
    llN += contigSegments_[n].nNewPaddedEnd_ - contigSegments_[n].nNewPaddedStart_ + 1;
  // The summed segment lengths give the new padded length N; it must fit in an int.
  assertThat(llN < 2000000000LL, "nNewPaddedLength < 2000000000", __LINE__);
  const int N = static_cast<int>(llN);

  // 15. the new contig
  const RWCString soNewName = pAssembly->soGetNewContigName();
  // The new contig follows the complement state of the contig with more reads; on equal counts it
  // follows contig 2.
  const int nReads1 = pContig1_->nGetNumberOfFragsInContig(), nReads2 = pContig2_->nGetNumberOfFragsInContig();
  const bool bNewComplemented = nReads1 > nReads2 ? pContig1_->bComplemented_ : pContig2_->bComplemented_;
  if (bWithWindow) printLine("ctor for new contig");
  // Sized for the reads and base segments of both old contigs.
  pNewContig_ = new Contig(const_cast<char*>(soNewName.data()), nReads1 + nReads2,
                           pContig1_->baseSegArray_.length() + pContig2_->baseSegArray_.length(), bNewComplemented,
                           pAssembly);
  if (!bWithWindow)
    fprintf(stderr, "joining %s and %s to make %s\n", pContig1_->soGetName().data(), pContig2_->soGetName().data(),
            soNewName.data());
  // Room for N consensus columns before any are appended.
  pNewContig_->increaseMaxLengthIfNecessary(N);
  pAssembly->addContig(pNewContig_);
  // from here on the old contigs are taken apart: the join runs to its end
  restore.bArmed = false;

  // 16. the consensus
  printLine(" adding new bases ");
  // Segments cover new padded positions 1..N without gaps, so appending them in order builds the
  // consensus column by column.
  for (int n = 0; n < contigSegments_.length(); ++n) {
    Contig* pContig = nullptr;
    int nStart = 0, nEnd = 0;
    getBestContigSegment(n, pContig, nStart, nEnd);
    // A right-contig range is turned back into that contig's own padded positions before its
    // columns are read.
    if (pContig == pRightContig) {
      nStart -= nOffset;
      nEnd -= nOffset;
    }
    // Every padded column of the chosen contig is copied, pads included.
    for (int p = nStart; p <= nEnd; ++p) pNewContig_->appendNtide((*pContig)[p]);
  }

  // 17. the reads
  printLine("transferring reads to new contig");
  // Reads of a contig that also supplies the last segment keep their aligned region up to N;
  // otherwise it is trimmed at the end of the aligned region, where the other contig's consensus
  // takes over.
  const int E = pLeftContig == pLastSegmentContig ? N : nConsPosAlignedRegionEnd_;
  const int ERight = pRightContig == pLastSegmentContig ? N : nConsPosAlignedRegionEnd_;
  // Left-contig reads keep their padded positions, so their tags move with shift 0.
  for (int n = 0; n < pLeftContig->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pLocFrag = pLeftContig->pLocatedFragmentGet(n);
    pLeftContig->takeOutWholeReadItemsOf(pLocFrag);
    pLocFrag->pContig_ = pNewContig_;
    pLocFrag->transferTagsToNewContig(pNewContig_, 0);
    pNewContig_->addLocatedFragment(pLocFrag);
    pNewContig_->addWholeReadItemsOf(pLocFrag);
    pLocFrag->trimBackAlignedRegion(1, E);
  }
  // Right-contig reads and their tags move by nOffset; their aligned region is trimmed to start at
  // the aligned region's start.
  for (int n = 0; n < pRightContig->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pLocFrag = pRightContig->pLocatedFragmentGet(n);
    pLocFrag->moveReadAndReadTagsToNewContig(pNewContig_, nOffset);
    pLocFrag->trimBackAlignedRegion(nConsPosAlignedRegionStart_, ERight);
  }

  // 18.
  pNewContig_->updateFirstAndLastDisplayableContigPos();
  // The position arrays of the new contig are built once its consensus and reads are in place.
  rebuildTables(pNewContig_);

  // 19. consensus tags
  printLine("moving consensus tags...");
  // Consensus tags of both old contigs move to the new one, the right contig's shifted by nOffset,
  // and each old list is emptied.
  for (Contig* pOld : {pLeftContig, pRightContig}) {
    const int nShift = pOld == pRightContig ? nOffset : 0;
    for (int n = 0; n < pOld->aConsensusTags_.length(); ++n) {
      tag* pTag = pOld->aConsensusTags_[n];
      pTag->pContig_ = pNewContig_;
      pTag->nPaddedConsPosStart_ += nShift;
      pTag->nPaddedConsPosEnd_ += nShift;
      // A tag is turned round when its old contig and the new one differ in complement state.
      if (pOld->bComplemented_ != pNewContig_->bComplemented_) pTag->flipOrientation();
      pNewContig_->addConsensusTag(pTag);
    }
    while (pOld->aConsensusTags_.length() > 0) pOld->aConsensusTags_.removeLast();
  }

  // 20. tags clipped to the new consensus
  RWCString soReport;
  // Walks the tags backwards so removeAt does not skip the next one; tags are clipped to 1..N.
  // Example: a tag at -5..3 becomes 1..3, and one at N+2..N+4 is deleted.
  for (int n = pNewContig_->aConsensusTags_.length() - 1; n >= 0; --n) {
    tag* pTag = pNewContig_->aConsensusTags_[n];
    const int nStart = std::max(1, pTag->nPaddedConsPosStart_);
    const int nEnd = std::min(N, pTag->nPaddedConsPosEnd_);
    if (nEnd < nStart) {
      soReport += "tag of type " + pTag->soType_ + " data: " + pTag->soMiscData_ + " mapped to padded cons pos " +
                  RWCString(long(pTag->nPaddedConsPosStart_)) + " to " + RWCString(long(pTag->nPaddedConsPosEnd_)) +
                  " which is completely off the new consensus so deleting this consensus tag.\n\n";
      pNewContig_->aConsensusTags_.removeAt(static_cast<size_t>(n));
      // A deleted tag is first forgotten by the match display, which may hold it as a parked
      // match.
      if (pMatches) pMatches->forgetParkedTag(pTag);
      delete pTag;
    } else if (nStart != pTag->nPaddedConsPosStart_ || nEnd != pTag->nPaddedConsPosEnd_) {
      soReport += " consensus tag of type " + pTag->soType_ + " had to be trimmed back from padded pos" +
                  RWCString(long(pTag->nPaddedConsPosStart_)) + "-" + RWCString(long(pTag->nPaddedConsPosEnd_)) +
                  " to " + RWCString(long(nStart)) + "-" + RWCString(long(nEnd)) +
                  " in order to fit on the consensus\n\n";
      // The trimmed range is also noted in soReport, shown with the completion message.
      pTag->nPaddedConsPosStart_ = nStart;
      pTag->nPaddedConsPosEnd_ = nEnd;
    }
  }

  // 21. base segments
  if (pContig1_->baseSegArray_.length() + pContig2_->baseSegArray_.length() > 0) {
    // For each segment, copies the base segments of its chosen contig that overlap the segment,
    // shifted into the new contig and clipped to the segment's range.
    for (int n = 0; n < contigSegments_.length(); ++n) {
      Contig* pContig = nullptr;
      int S = 0, EE = 0;
      getBestContigSegment(n, pContig, S, EE);
      const int nShift = pContig == pRightContig ? nOffset : 0;
      // The lookup uses the source contig's own padded position, so the shift is taken off the
      // segment start first.
      int nIndex = pContig->baseSegArray_.nGetBaseSegmentIndexByConsPos(S - nShift);
      // No base segment at the segment start: this segment adds none.
      if (nIndex < 0) continue;
      for (; nIndex < pContig->baseSegArray_.length(); ++nIndex) {
        const BaseSegment* pOld = pContig->baseSegArray_[nIndex];
        const int nStart = pOld->nStartInConsensus_ + nShift;
        const int nEnd = pOld->nEndInConsensus_ + nShift;
        // Base segments are taken in order until one starts past the segment end.
        if (nStart > EE) break;
        assertThat(nStart <= EE && S <= nEnd,
                   "bIntervalsIntersect( pNewBaseSegment->nStartInConsensus_, pNewBaseSegment->nEndInConsensus_, "
                   "nConsPosContigSegmentStart, nConsPosContigSegmentEnd )",
                   __LINE__);
        // Held by unique_ptr until insert takes it, so a failed assertion in between does not leak
        // it.
        std::unique_ptr<BaseSegment> pNew(
            new BaseSegment(pOld->pLocFrag_, std::max(nStart, S), std::min(nEnd, EE)));
        assertThat(pNew->nStartInConsensus_ <= pNew->nEndInConsensus_,
                   "pNewBaseSegment->nStartInConsensus_ <= pNewBaseSegment->nEndInConsensus_", __LINE__);
        pNewContig_->baseSegArray_.insert(pNew.release());
      }
    }
    assertThat(pNewContig_->baseSegArray_.bGetDataStructureOk(false),
               "pNewContig_->baseSegArray_.bGetDataStructureOk( false )", __LINE__);
  }

  // 22. consensus qualities over the joined stretch
  const int nRecalcLeft = contigSegments_[0].nNewPaddedEnd_;
  // Qualities are recalculated from the end of the first segment to the start of the last, the
  // stretch where the two contigs overlap and may switch.
  const int nRecalcRight = contigSegments_[contigSegments_.length() - 1].nNewPaddedStart_;
  assertThat(nRecalcLeft <= nRecalcRight, "nRegionToRecalculateConsPosLeft <= nRegionToRecalculateConsPosRight",
             __LINE__);
  // The assertion above holds this range in order before the recalculation.
  pNewContig_->recalculateConsensusQualitiesAndChange(nRecalcLeft, nRecalcRight);

  // 23. the join tag
  const int P = nPaddedOf(pLeftContig, (pLeftRow->nUserValue1_ + pLeftRow->nUserValue2_) / 2);
  soComment += "\nnew contig " + soNewName + " " + " length: " + soAddCommas(pNewContig_->nGetUnpaddedEndIndex()) +
               " reads: " + soAddCommas(pNewContig_->nGetNumberOfFragsInContig());
  // The tag's comment holds the old contigs' pinned positions, lengths and read counts, the ace
  // file, and the new contig's length and reads.
  pNewContig_->addConsensusTag(new tag(nullptr, pNewContig_, "join", P, P, false, soComment, "sorvel", "", false));

  // 24.
  if (pMatches) pMatches->processListAfterJoin(this);

  // 25. the old contigs go; their reads belong to the new one
  printLine("deleting old contigs...");
  // Both members are cleared before the old contigs are deleted, so the two strips are redrawn
  // without them.
  Contig* pOld1 = pContig1_;
  Contig* pOld2 = pContig2_;
  pContig1_ = pContig2_ = nullptr;
  delete pOld1;
  delete pOld2;
  // the two strips showed the old contigs
  drawScaleAndBases(eContig1);
  // The contig strips showed the old contigs, so both are redrawn now.
  drawScaleAndBases(eContig2);

  // 26.
  pAssembly->bChanged_ = true;
  // The completion message ends with every trimmed or deleted tag from soReport.
  const RWCString soDone =
      "Join complete.  You must save the assembly before doing any other edits or else the .wrk recovery file will "
      "not be usable.  All reads from the old right contig are highlighted.  To unhighlight, go to the Highlight menu and "
      "choose \"Unhighlight All Reads\"\n\n" +
      soReport;
  // A batch join prints the message to the run output and ends here, with no window to update.
  if (!bWithWindow) {
    fprintf(pModelRunOutput(), "%s\n", soDone.data());
    fflush(pModelRunOutput());
    return;
  }
  // The contig list is updated and an aligned reads window opens on the new contig at the join
  // tag.
  if (pSorVel) {
    if (pfnUpdateContigListOnMainWindow) pfnUpdateContigListOnMainWindow();
    pContigWinOfNewContig_ = pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pNewContig_, P);
    // Undos are disallowed from here on, and the assembly view reopens only if it was open before
    // the join.
    pSorVel->disallowUndos();
    pSorVel->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
  }
  recordTestEvent("compareContigs joined into " + soNewName);
  if (pGuiCompareContigs_) pGuiCompareContigs_->popupMessage(soDone, false);
}
