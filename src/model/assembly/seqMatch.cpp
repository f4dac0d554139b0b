/*
 * Turns a reported resemblance between two contig regions into a record in canonical form. It also
 * decides whether the assembly view may show the match, updates the record when one contig is
 * complemented, and aligns the two regions to look for a difference that matters. canonicalOf does
 * the ordering and checking for both bRunsTheRightWay and the constructor, so a record that
 * bRunsTheRightWay accepts does not throw in the constructor. alignKnownRegions feeds
 * bHasASeriousDiscrepancy: its padded pieces map alignment columns back to unpadded contig
 * positions, and bIsWellSupported then tests quality and read depth there.
 */
#include "seqMatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "assembly.h"
#include "contig.h"
#include "contigView.h"
#include "getAlignment.h"
#include "getAlignmentBanded.h"
#include "modelParameters.h"
#include "paddedPieceOfRead.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "seqMatch";

// Passes the caller's line and the condition's text to throwFailedAssertion under this file's
// source name, so the message names the rule that failed.
void assertThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

// A quality as the comparisons count it: 98 (edited, low) as 0, 99 (edited,
// high) as 60.
int nCountedQuality(int nQuality) {
  if (nQuality == 98) return 0;
  if (nQuality == 99) return 60;
  return nQuality;
}

// Whether a base of the contig is of high quality and covered by enough
// reads for a difference there to matter.
bool bIsWellSupported(Contig* pContig, int nUnpadded, int nMinQuality, int nMinDepth) {
  // The padded/unpadded mapping is refreshed before nPaddedIndex converts the position, the same
  // order alignKnownRegions uses.
  pContig->makePaddedFromUnpaddedCurrent();
  const int nPadded = pContig->nPaddedIndex(nUnpadded);
  if (nCountedQuality(pContig->ntGetCons(nPadded).ucQuality_) < nMinQuality) return false;
  // The view spans one padded column, and unique_ptr deletes it on return. Its fragment count is
  // the read depth at that base: with nMinDepth 3, two fragments fail.
  std::unique_ptr<ContigView> pView(pContig->pGetContigView(nPadded, nPadded));
  return pView->nGetNumberOfFragments() >= nMinDepth;
}

}  // namespace

namespace {

// The sides of a match in canonical form, and the first of its rules that
// they break (null when none).
struct canonicalSides {
  bool bExchange = false;
  int nStart[2] = {0, 0};
  int nEnd[2] = {0, 0};
  const char* szBroken = nullptr;
};

// Side 0 goes to the contig whose name sorts first; for equal names, it goes to the region with
// the smaller leftmost position. On an exchange of a complemented match, the starts and ends also
// trade places so pairs stay matched. Example: 10..20 paired with 300..290, exchanged, becomes
// side 0 290..300 paired with side 1 20..10.
canonicalSides canonicalOf(Contig* pContig1, Contig* pContig2, int nStart1, int nStart2, int nEnd1, int nEnd2,
                           bool bComplemented) {
  canonicalSides c;
  // A result of 1 means pContig1's name sorts after pContig2's, so the sides are exchanged; 0
  // falls through to the position test.
  const int nCompare = nCompareContigsByName(&pContig1, &pContig2);
  c.bExchange = nCompare == 1 || (nCompare == 0 && std::min(nStart1, nEnd1) > std::min(nStart2, nEnd2));
  if (!c.bExchange) {
    c.nStart[0] = nStart1;
    c.nStart[1] = nStart2;
    c.nEnd[0] = nEnd1;
    c.nEnd[1] = nEnd2;
  } else if (!bComplemented) {
    c.nStart[0] = nStart2;
    c.nStart[1] = nStart1;
    c.nEnd[0] = nEnd2;
    c.nEnd[1] = nEnd1;
  } else {
    c.nStart[0] = nEnd2;
    c.nStart[1] = nEnd1;
    c.nEnd[0] = nStart2;
    c.nEnd[1] = nStart1;
  }
  // If side 0 runs backwards, start and end are swapped on both sides together, which keeps each
  // start paired with a start. Example: 200..100 with 500..400 becomes 100..200 with 400..500.
  if (c.nStart[0] > c.nEnd[0]) {
    for (int i = 0; i < 2; ++i) std::swap(c.nStart[i], c.nEnd[i]);
  }
  // The rules are tested in order, and only the first broken one is kept. Its text names the
  // member fields, so the assertion message reads as a rule on the record.
  if (!(c.nStart[0] <= c.nEnd[0]))
    c.szBroken = "nUnpaddedStartConsPos_[0] <= nUnpaddedEndConsPos_[0]";
  else if (bComplemented && !(c.nEnd[1] <= c.nStart[1]))
    c.szBroken = "nUnpaddedEndConsPos_[1] <= nUnpaddedStartConsPos_[1]";
  else if (!bComplemented && !(c.nStart[1] <= c.nEnd[1]))
    c.szBroken = "nUnpaddedStartConsPos_[1] <= nUnpaddedEndConsPos_[1]";
  return c;
}

}  // namespace

// Runs the same canonicalisation as the constructor without building a record, so a caller can
// refuse an input rather than have the constructor throw.
bool seqMatch::bRunsTheRightWay(Contig* pContig1, Contig* pContig2, int nStart1, int nStart2, int nEnd1, int nEnd2,
                                bool bComplemented) {
  return !canonicalOf(pContig1, pContig2, nStart1, nStart2, nEnd1, nEnd2, bComplemented).szBroken;
}

seqMatch::seqMatch(Contig* pContig1, Contig* pContig2, int nStart1, int nStart2, int nEnd1, int nEnd2,
                   bool bComplemented, float fPercentSimilarity, unsigned char ucEnd1, unsigned char ucEnd2)
    : pContig_{nullptr, nullptr},
      nUnpaddedStartConsPos_{0, 0},
      nUnpaddedEndConsPos_{0, 0},
      bComplemented_(bComplemented),
      nScaffold_{-1, -1},
      nScaffoldStartPos_{0, 0},
      nScaffoldEndPos_{0, 0},
      bDirect_(true),
      fPercentSimilarity_(fPercentSimilarity),
      fArcCoefficients_{},
      nArcPoints_{0, 0},
      bArcVisible_{true, true},
      nScore_(0),
      ucContigEnd_{0, 0} {
  // Every field is assigned before the check on the next lines, and the contig-end codes follow
  // the exchange so each code stays with its own contig.
  const canonicalSides c = canonicalOf(pContig1, pContig2, nStart1, nStart2, nEnd1, nEnd2, bComplemented);
  pContig_[0] = c.bExchange ? pContig2 : pContig1;
  pContig_[1] = c.bExchange ? pContig1 : pContig2;
  for (int i = 0; i < 2; ++i) {
    nUnpaddedStartConsPos_[i] = c.nStart[i];
    nUnpaddedEndConsPos_[i] = c.nEnd[i];
  }
  bSidesExchanged_ = c.bExchange;
  ucContigEnd_[0] = c.bExchange ? ucEnd2 : ucEnd1;
  ucContigEnd_[1] = c.bExchange ? ucEnd1 : ucEnd2;
  // A broken rule throws from the constructor, so no half-valid record escapes to the caller.
  if (c.szBroken) assertThat(false, c.szBroken, __LINE__);
}

// A qsort-style comparator on pointers to records. Different contigs are ordered by name;
// otherwise the positions are ordered start 0, start 1, end 0, end 1. Example: starts equal at 100
// and 500, with ends 200 and 210, give -1 for the 200.
int nCompareSeqMatches(const seqMatch** ppA, const seqMatch** ppB) {
  const seqMatch* a = *ppA;
  const seqMatch* b = *ppB;
  for (int nSide = 0; nSide < 2; ++nSide) {
    if (a->pContig_[nSide] != b->pContig_[nSide])
      return a->pContig_[nSide]->soGetName() < b->pContig_[nSide]->soGetName() ? -1 : 1;
  }
  const int aValues[4][2] = {{a->nUnpaddedStartConsPos_[0], b->nUnpaddedStartConsPos_[0]},
                             {a->nUnpaddedStartConsPos_[1], b->nUnpaddedStartConsPos_[1]},
                             {a->nUnpaddedEndConsPos_[0], b->nUnpaddedEndConsPos_[0]},
                             {a->nUnpaddedEndConsPos_[1], b->nUnpaddedEndConsPos_[1]}};
  for (const auto& v : aValues)
    if (v[0] != v[1]) return v[0] < v[1] ? -1 : 1;
  // When all positions tie, the uncomplemented record sorts first.
  if (a->bComplemented_ != b->bComplemented_) return a->bComplemented_ ? 1 : -1;
  return 0;
}

// Each setting can only veto, so the match is shown only if no enabled filter rejects it. The size
// filter measures side 0 alone.
bool seqMatch::bOKToShow() const {
  const sorvelParameters* p = pModelParameters();
  if (!p->bAssemblyViewShowSequenceMatches_) return false;
  if (p->bAssemblyViewFilterSequenceMatchesBySize_) {
    const int nSize = std::abs(nUnpaddedEndConsPos_[0] - nUnpaddedStartConsPos_[0]);
    if (nSize < p->nAssemblyViewSequenceMatchesMinSize_ || nSize > p->nAssemblyViewSequenceMatchesMaxSize_)
      return false;
  }
  const bool bSameContig = pContig_[0] == pContig_[1];
  if (!p->bAssemblyViewOKToShowSequenceMatchesBetweenContigs_ && !bSameContig) return false;
  if (!p->bAssemblyViewOKToShowSequenceMatchesWithinContigs_ && bSameContig) return false;
  // Either side qualifies if its contig has the chosen name and its region overlaps Left..Right
  // inclusive. Example: Left 500, Right 600 and a region of 580..900 qualifies.
  if (p->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_) {
    bool bQualifies = false;
    for (int i = 0; i < 2 && !bQualifies; ++i)
      bQualifies = pContig_[i]->soGetName() == p->soAssemblyViewOnlyShowSequenceMatchesToThisContig_ &&
                   p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionLeft_ <= nUnpaddedEndConsPos_[i] &&
                   nUnpaddedStartConsPos_[i] <= p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionRight_;
    if (!bQualifies) return false;
  }
  if (!p->bAssemblyViewOKToShowDirectSequenceMatches_ && bDirect_) return false;
  if (!p->bAssemblyViewOKToShowInvertedSequenceMatches_ && !bDirect_) return false;
  if (static_cast<float>(p->nAssemblyViewSequenceMatchesMinimumSimilarity_) > fPercentSimilarity_) return false;
  // Both sides must touch an end of their contig. With L=1000 and D=50, a side is near the left if
  // start <= 50 and end >= 1, or near the right if start <= 1000 and end >= 951.
  if (p->bAssemblyViewOnlyShowSequenceMatchesToEndsOfContigs_) {
    const int D = p->nAssemblyViewOnlyShowSequenceMatchesToEndsOfContigsThisFar_;
    for (int i = 0; i < 2; ++i) {
      const int L = pContig_[i]->nGetUnpaddedEndIndex();
      const int nStart = nUnpaddedStartConsPos_[i], nEnd = nUnpaddedEndConsPos_[i];
      const bool bNearLeft = nStart <= D && nEnd >= 1;
      const bool bNearRight = nStart <= L && nEnd >= L - D + 1;
      if (!bNearLeft && !bNearRight) return false;
    }
  }
  return true;
}

// Toggles the complemented flag. For side 1, both positions are complemented in place. For side 0,
// the complement of the old end becomes the new start so side 0 stays ascending; that reverses the
// pairing, so side 1's start and end are swapped to keep start paired with start.
void seqMatch::complementContig(int nSide) {
  bComplemented_ = !bComplemented_;
  Contig* pContig = pContig_[nSide];
  if (nSide == 1) {
    nUnpaddedStartConsPos_[1] = pContig->nComplementUnpaddedIndex(nUnpaddedStartConsPos_[1]);
    nUnpaddedEndConsPos_[1] = pContig->nComplementUnpaddedIndex(nUnpaddedEndConsPos_[1]);
  } else {
    const int nNewStart = pContig->nComplementUnpaddedIndex(nUnpaddedEndConsPos_[0]);
    const int nNewEnd = pContig->nComplementUnpaddedIndex(nUnpaddedStartConsPos_[0]);
    nUnpaddedStartConsPos_[0] = nNewStart;
    nUnpaddedEndConsPos_[0] = nNewEnd;
    std::swap(nUnpaddedStartConsPos_[1], nUnpaddedEndConsPos_[1]);
  }
  // Left and right end codes trade places; an unknown code of 0 becomes 1.
  ucContigEnd_[nSide] = ucContigEnd_[nSide] == 1 ? 2 : 1;
}

// Takes the consensus of each region, with side 1 in complemented orientation for a complemented
// match. It aligns them with the banded or full aligner, builds the middle row, then wraps each
// row in a padded piece anchored at the region's padded start.
void seqMatch::alignKnownRegions(RWCString& soTop, RWCString& soMiddle, RWCString& soBottom, paddedPieceOfRead*& pTop,
                                 paddedPieceOfRead*& pBottom) const {
  RWCString soSide0, soSide1;
  pContig_[0]->appendPartOfUnpaddedConsensus(soSide0, false, nUnpaddedStartConsPos_[0], nUnpaddedEndConsPos_[0]);
  pContig_[1]->appendPartOfUnpaddedConsensus(soSide1, bComplemented_, nUnpaddedStartConsPos_[1],
                                             nUnpaddedEndConsPos_[1]);
  fprintf(stderr, "computing alignment...\n");
  const sorvelParameters* p = pModelParameters();
  int nScore = 0;
  if (p->bCompareContigsUseBandedRatherThanFullSmithWaterman_) {
    // the band must cover the difference of the two lengths
    const int nBand = std::max(p->nCompareContigsBandSize_, std::abs(soSide0.length() - soSide1.length()));
    getAlignmentBanded(soSide0.data(), soSide1.data(), soSide0.length(), soSide1.length(), 4, 1, 2, nBand, soTop,
                       soMiddle, soBottom, nScore);
  } else {
    getAlignment(soSide0.data(), soSide1.data(), 4, 1, 2, soTop, soBottom, nScore);
    // The full aligner gives no middle row, so it is built here: a space where the columns agree
    // and X where they differ, e.g. ACGT over AGGT gives " X  ".
    soMiddle = RWCString();
    for (int c = 0; c < soTop.length(); ++c) soMiddle += soTop[c] == soBottom[c] ? ' ' : 'X';
    fprintf(stderr, "done\n");
  }
  // The three rows are read column by column later, so they must be the same length.
  assertThat(soTop.length() == soMiddle.length(), "soAlignmentTop.length() == soAlignmentMiddleLine.length()",
             __LINE__);
  assertThat(soTop.length() == soBottom.length(), "soAlignmentTop.length() == soAlignmentBot.length()", __LINE__);
  pContig_[0]->makePaddedFromUnpaddedCurrent();
  pContig_[1]->makePaddedFromUnpaddedCurrent();
  // Each piece covers alignment columns 0..length-1 from the region's padded start. The bottom
  // piece carries the complemented flag so its columns map back in the right direction.
  pTop = new paddedPieceOfRead("compareContigs::pPaddedPieceOfReadTop_", soTop, 0,
                               pContig_[0]->nPaddedIndex(nUnpaddedStartConsPos_[0]), pContig_[0],
                               nUnpaddedStartConsPos_[0], nUnpaddedEndConsPos_[0], 0, soTop.length() - 1, false);
  pBottom = new paddedPieceOfRead("compareContigs::pPaddedPieceOfReadBot_", soBottom, 0,
                                  pContig_[1]->nPaddedIndex(nUnpaddedStartConsPos_[1]), pContig_[1],
                                  nUnpaddedStartConsPos_[1], nUnpaddedEndConsPos_[1], 0, soBottom.length() - 1,
                                  bComplemented_);
}

// unique_ptr takes the pieces at once, so they are freed on every return.
bool seqMatch::bHasASeriousDiscrepancy() const {
  RWCString soTop, soMiddle, soBottom;
  paddedPieceOfRead* pTopRaw = nullptr;
  paddedPieceOfRead* pBottomRaw = nullptr;
  alignKnownRegions(soTop, soMiddle, soBottom, pTopRaw, pBottomRaw);
  std::unique_ptr<paddedPieceOfRead> pTop(pTopRaw), pBottom(pBottomRaw);
  const sorvelParameters* p = pModelParameters();
  const int F = p->nPotentialJoinIgnoreDiscrepancyThisFarFromEndOfAlignment_;
  // Columns within F bases of either end of side 0 are ignored. Example: 100..400 with F=20
  // searches 120..380; a region shorter than 2F leaves nLow > nHigh and yields false.
  const int nLow = nUnpaddedStartConsPos_[0] + F, nHigh = nUnpaddedEndConsPos_[0] - F;
  if (nLow > nHigh) return false;
  const int nMinQuality = p->nPotentialJoinHighQualityDiscrepancy_;
  const int nMinDepth = p->nPotentialJoinMinReadDepthAtDiscrepancy_;
  // Every non-space column is mapped to an unpadded position on each contig. The first column well
  // supported on both sides answers true.
  for (int c = 0; c < soMiddle.length(); ++c) {
    if (soMiddle[c] == ' ') continue;
    const int p0 = pTop->nUnpaddedContigPosFromZeroBasedPaddedPos(c);
    if (p0 < nLow || p0 > nHigh) continue;
    const int p1 = pBottom->nUnpaddedContigPosFromZeroBasedPaddedPos(c);
    if (!bIsWellSupported(pContig_[0], p0, nMinQuality, nMinDepth)) continue;
    if (!bIsWellSupported(pContig_[1], p1, nMinQuality, nMinDepth)) continue;
    return true;
  }
  return false;
}
