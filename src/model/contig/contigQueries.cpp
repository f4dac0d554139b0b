// Contig services over its consensus and reads: the high-quality segment
// and display names, library duplicates, trimming on the right, position
// texts, clone-end and start-numbering tags, and operations on all reads.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "baseTables.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigView.h"
#include "modelServices.h"
#include "soAddCommas.h"
#include "tag.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

// The do-while(0) makes the macro a single statement, so it works under an unbraced if/else, as in
// the library-duplicate sort check.
#define CONTIG_ASSERT_TEXT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion("contig.cpp", __LINE__, text); \
  } while (0)

// ---- high-quality segment and names ----

void Contig::setHighQualitySegment() {
  bool bFound = false;
  int nUnpaddedStart = 0, nUnpaddedEnd = 0, nPaddedStart = 0, nPaddedEnd = 0;
  // When no segment is found, both ends become -1; -2 is left only for "not computed yet".
  findHighQualitySegment(bFound, nUnpaddedStart, nUnpaddedEnd, nPaddedStart, nPaddedEnd);
  if (bFound) {
    nUnpaddedHighQualitySegmentStart_ = nUnpaddedStart;
    nUnpaddedHighQualitySegmentEnd_ = nUnpaddedEnd;
  } else {
    nUnpaddedHighQualitySegmentStart_ = -1;
    nUnpaddedHighQualitySegmentEnd_ = -1;
  }
  // The assertion also holds for -1/-1, the no-segment case.
  CONTIG_ASSERT_TEXT(nUnpaddedHighQualitySegmentStart_ <= nUnpaddedHighQualitySegmentEnd_,
                     "nUnpaddedHighQualitySegmentStart_ <= nUnpaddedHighQualitySegmentEnd_");
  // The same ends are recorded in the nOriginal fields.
  nOriginalUnpaddedHighQualitySegmentStart_ = nUnpaddedHighQualitySegmentStart_;
  nOriginalUnpaddedHighQualitySegmentEnd_ = nUnpaddedHighQualitySegmentEnd_;
}

// The length is inclusive: a segment of 11..20 gives 10, and no segment gives 0.
int Contig::nGetHighQualitySegmentLengthUnpadded() {
  if (nUnpaddedHighQualitySegmentStart_ == -2) setHighQualitySegment();
  if (nUnpaddedHighQualitySegmentStart_ == -1) return 0;
  return nUnpaddedHighQualitySegmentEnd_ - nUnpaddedHighQualitySegmentStart_ + 1;
}

// Counts the bases outside the segment at one end: a start of 11 leaves 10 on the left. Any end
// other than nLeftGap is treated as the right end.
int Contig::nGetUnpaddedClippedLowQualityBases(int nWhichEnd) {
  if (nUnpaddedHighQualitySegmentStart_ == -2) setHighQualitySegment();
  if (nUnpaddedHighQualitySegmentStart_ == -1) return 0;
  if (nWhichEnd == nLeftGap) return nUnpaddedHighQualitySegmentStart_ - 1;
  return nGetUnpaddedEndIndex() - nUnpaddedHighQualitySegmentEnd_;
}

// appends the bases of a padded range, pads skipped
static void appendPaddedRange(const Contig* pContig, RWCString& soOut, bool bComplement, int nLeft, int nRight) {
  // An empty range appends nothing. The reserve is an upper bound, because pads are skipped.
  if (nLeft > nRight) return;
  soOut.increaseMaxLengthIfNecessary(nRight - nLeft + 1);
  // Walking right to left while complementing each base yields the reverse complement.
  if (bComplement) {
    for (int p = nRight; p >= nLeft; --p)
      if (!(*pContig)[p].bIsPad()) soOut.append(cComplementBase((*pContig)[p].cBase_));
  } else {
    for (int p = nLeft; p <= nRight; ++p)
      if (!(*pContig)[p].bIsPad()) soOut.append((*pContig)[p].cBase_);
  }
}

// Refreshes the padded positions array before the nPaddedIndex calls. With no high-quality
// segment, the whole consensus is appended.
void Contig::appendUnpaddedHighQualitySegment(RWCString& soOut, bool bComplement) {
  setPaddedPositionsArray();
  if (nUnpaddedHighQualitySegmentStart_ == -2) setHighQualitySegment();
  if (nUnpaddedHighQualitySegmentStart_ == -1) {
    appendPaddedRange(this, soOut, bComplement, 1, length());
    return;
  }
  appendPaddedRange(this, soOut, bComplement, nPaddedIndex(nUnpaddedHighQualitySegmentStart_),
                    nPaddedIndex(nUnpaddedHighQualitySegmentEnd_));
}

// Requires the segment to be computed already; it asserts rather than computing it. If the
// position lies outside the segment, the range is widened to the contig end on that side. When
// bComplement equals bNeighbourFirst, the part left of and including the position is taken;
// otherwise the part from the position rightwards is taken.
void Contig::appendPartOfUnpaddedHighQualitySegment(RWCString& soOut, bool bComplement, int nUnpaddedPos,
                                                    bool bNeighbourFirst) {
  setPaddedPositionsArray();
  CONTIG_ASSERT_TEXT(nUnpaddedHighQualitySegmentStart_ != -2, "nUnpaddedHighQualitySegmentStart_ != -2");
  int nConsPosLeft = 1, nConsPosRight = length();
  if (nUnpaddedHighQualitySegmentStart_ != -1) {
    nConsPosLeft = nPaddedIndex(nUnpaddedHighQualitySegmentStart_);
    nConsPosRight = nPaddedIndex(nUnpaddedHighQualitySegmentEnd_);
  }
  const int nFirstOrLastPadded = nPaddedIndex(nUnpaddedPos);
  if (nFirstOrLastPadded < nConsPosLeft) nConsPosLeft = 1;
  if (nFirstOrLastPadded > nConsPosRight) nConsPosRight = length();
  CONTIG_ASSERT_TEXT(nConsPosLeft <= nFirstOrLastPadded, "nConsPosLeft <= nFirstOrLastPadded");
  CONTIG_ASSERT_TEXT(nFirstOrLastPadded <= nConsPosRight, "nFirstOrLastPadded <= nConsPosRight");
  if (bComplement == bNeighbourFirst)
    appendPaddedRange(this, soOut, bComplement, nConsPosLeft, nFirstOrLastPadded);
  else
    appendPaddedRange(this, soOut, bComplement, nFirstOrLastPadded, nConsPosRight);
}

void Contig::appendPartOfUnpaddedConsensus(RWCString& soOut, bool bComplement, int nUnpadded1, int nUnpadded2) {
  // The swap makes the call order-independent.
  if (nUnpadded1 > nUnpadded2) std::swap(nUnpadded1, nUnpadded2);
  appendPaddedRange(this, soOut, bComplement, nPaddedIndex(nUnpadded1), nPaddedIndex(nUnpadded2));
}

// Clears both outputs, then fills them with the non-pad bases and their qualities in matching
// order. Both come out reversed when bComplement is set; only bases are complemented, qualities
// are kept as they are. pQualities must not be null.
void Contig::getPartOfUnpaddedConsensusWithQuality(int nConsPosStart, int nConsPosEnd, bool bComplement,
                                                   RWCString& soBases, RWTValOrderedVector<int>* pQualities) {
  CONTIG_ASSERT_TEXT(nConsPosStart <= nConsPosEnd, "nConsPosStart <= nConsPosEnd");
  soBases = "";
  while (pQualities->length() > 0) pQualities->removeLast();
  // The reserve size is the unpadded span of the range, the exact count of bases that will be
  // appended.
  const int nSpan = nUnpaddedIndex(nConsPosEnd) - nUnpaddedIndex(nConsPosStart) + 1;
  soBases.increaseMaxLengthIfNecessary(nSpan);
  pQualities->increaseMaxLengthIfNecessary(nSpan);
  for (int i = 0; i <= nConsPosEnd - nConsPosStart; ++i) {
    const int p = bComplement ? nConsPosEnd - i : nConsPosStart + i;
    const Ntide nt = (*this)[p];
    if (nt.bIsPad()) continue;
    soBases.append(bComplement ? cComplementBase(nt.cBase_) : nt.cBase_);
    pQualities->append(nt.ucQuality_);
  }
}

// For each contigName tag, appends its misc data after the first character, then an arrow: a first
// character of 'U' gives "->", any other gives "<-". The contig name goes last. For example, a tag
// "Ualpha" on Contig3 gives "alpha -> Contig3".
RWCString Contig::soGetFancyName() const {
  RWCString soName;
  for (int n = 0; n < aConsensusTags_.length(); ++n) {
    const tag* pTag = aConsensusTags_[n];
    if (pTag->soType_ != "contigName") continue;
    const RWCString& soData = pTag->soMiscData_;
    if (soData.length() > 1) {
      if (soName.length() != 0) soName += " ";
      soName += RWCString(soData(1, soData.length() - 1));
    }
    if (soData.length() != 0) {
      if (soName.length() != 0) soName += " ";
      soName += soData[0] == 'U' ? "->" : "<-";
    }
  }
  if (soName.length() != 0) soName += " ";
  return soName + soName_;
}

RWCString Contig::soGetAbbreviatedName() const {
  // Strips the prefix only when something follows it: "Contig12" becomes "12", while "Contig"
  // stays unchanged.
  if (soName_.length() > 6 && soName_.bStartsWith("Contig")) return RWCString(soName_(6, soName_.length() - 6));
  return soName_;
}

// ---- library duplicates ----

static int nEffectiveQualityAt(const LocatedFragment* pLocFrag, int nConsPos) {
  // A masked base (x or X) counts as quality 0, so it loses any quality comparison.
  const Ntide nt = pLocFrag->ntGetFragFromConsPos(nConsPos);
  if (nt.cBase_ == 'x' || nt.cBase_ == 'X') return 0;
  return nQualityForArithmetic(nt.ucQuality_);
}

// The key is the read's starting end on its strand: align end for complemented reads, align start
// otherwise.
static int nKeyOf(const LocatedFragment* pLocFrag) {
  return pLocFrag->bComplemented_ ? pLocFrag->nGetAlignEnd() : pLocFrag->nGetAlignStart();
}

// These comparators use the qsort-style -1/0/1 convention on pointers to pointers.
int nCompareReadsLeftEnd(const LocatedFragment** pp1, const LocatedFragment** pp2) {
  const int n1 = (*pp1)->nGetAlignStart(), n2 = (*pp2)->nGetAlignStart();
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

int nCompareReadsRightEnd(const LocatedFragment** pp1, const LocatedFragment** pp2) {
  const int n1 = (*pp1)->nGetAlignEnd(), n2 = (*pp2)->nGetAlignEnd();
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

// Reads are split by strand, and each group is handled on its own.
void Contig::eliminateLibraryDuplicates(ContigView* pContigView, int nConsPos) {
  RWTPtrOrderedVector<LocatedFragment> aTopStrandReads(0, "aTopStrandReads");
  RWTPtrOrderedVector<LocatedFragment> aBotStrandReads(0, "aBotStrandReads");
  for (int n = 0; n < pContigView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pLocFrag = pContigView->pLocatedFragmentGet(n);
    (pLocFrag->bComplemented_ ? aBotStrandReads : aTopStrandReads).append(pLocFrag);
  }
  eliminateLibraryDuplicates2(&aTopStrandReads, true, nConsPos);
  eliminateLibraryDuplicates2(&aBotStrandReads, false, nConsPos);
}

void Contig::eliminateLibraryDuplicates2(RWTPtrOrderedVector<LocatedFragment>* pReads, bool bTopStrand,
                                         int nConsPos) {
  const int nReads = pReads->length();
  std::vector<LocatedFragment*> a;
  a.reserve(nReads);
  for (int n = 0; n < nReads; ++n) a.push_back((*pReads)[n]);
  // Each group is sorted by its strand's key end, so reads with equal keys end up adjacent. The
  // comparator is adapted to a strict less-than; the stable sort keeps tied reads in their input
  // order. The sorted order is also written back into *pReads.
  auto pfnCompare = bTopStrand ? nCompareReadsLeftEnd : nCompareReadsRightEnd;
  std::stable_sort(a.begin(), a.end(), [pfnCompare](const LocatedFragment* p1, const LocatedFragment* p2) {
    return pfnCompare(&p1, &p2) < 0;
  });
  for (int n = 0; n < nReads; ++n) (*pReads)[n] = a[n];
  // Checks that the sort produced the order the duplicate scan relies on.
  for (int n = 0; n + 1 < nReads; ++n) {
    const LocatedFragment* pLocFrag1 = a[n];
    const LocatedFragment* pLocFrag2 = a[n + 1];
    if (bTopStrand)
      CONTIG_ASSERT_TEXT(pLocFrag1->nGetAlignStart() <= pLocFrag2->nGetAlignStart(),
                         "pLocFrag1->nGetAlignStart() <= pLocFrag2->nGetAlignStart()");
    else
      CONTIG_ASSERT_TEXT(pLocFrag1->nGetAlignEnd() <= pLocFrag2->nGetAlignEnd(),
                         "pLocFrag1->nGetAlignEnd() <= pLocFrag2->nGetAlignEnd()");
  }
  for (LocatedFragment* p : a) p->bLibraryDuplicate_ = false;
  // Because equal keys are adjacent, the inner loop stops at the first different key. Two reads
  // are duplicates only when both have mates, on the same contig and strand, with equal keys. The
  // one with lower effective quality at nConsPos loses; on a tie, such as 30 against 30, pA loses.
  // The loser and its mate are marked and skipped afterwards.
  for (int i = 0; i + 1 < nReads; ++i) {
    LocatedFragment* pA = a[i];
    if (pA->bLibraryDuplicate_) continue;
    for (int j = i + 1; j < nReads; ++j) {
      LocatedFragment* pB = a[j];
      if (pB->bLibraryDuplicate_) continue;
      if (nKeyOf(pB) != nKeyOf(pA)) break;
      LocatedFragment* pMateA = pA->pMate_;
      LocatedFragment* pMateB = pB->pMate_;
      if (!pMateA || !pMateB || pMateA->pContig_ != pMateB->pContig_ ||
          pMateA->bComplemented_ != pMateB->bComplemented_ || nKeyOf(pMateA) != nKeyOf(pMateB))
        continue;
      LocatedFragment* pLoser = nEffectiveQualityAt(pA, nConsPos) > nEffectiveQualityAt(pB, nConsPos) ? pB : pA;
      pLoser->bLibraryDuplicate_ = true;
      pLoser->pMate_->bLibraryDuplicate_ = true;
    }
  }
}

// ---- trimming and position texts ----

void Contig::trimConsensusOnRight(int nConsPos) {
  // Keeps padded columns 1..nConsPos-1: on a 1000-column contig, nConsPos 801 leaves 800 columns.
  // Positions beyond the length or below 1 throw InputDataError. Reads whose clip starts at or
  // after the cut become wholly unaligned; the rest have their clip end capped at nConsPos-1.
  const int L = length();
  if (nConsPos > L) {
    RWCString soError = RWCString("you are trying to clip at position ") + RWCString((long)nConsPos) +
                        " but the contig only goes to (padded) position " + RWCString((long)L) +
                        "\n(File 'contig.cpp', line " + RWCString((long)__LINE__) + ")";
    throw InputDataError(soError.data());
  }
  if (nConsPos < 1) {
    RWCString soError = RWCString("you are trying to clip at position ") + RWCString((long)nConsPos) +
                        " but the contig starts at (padded) position 1";
    throw InputDataError(soError.data());
  }
  // The view selects the reads reaching into the columns being cut; unique_ptr deletes it on every
  // exit path.
  std::unique_ptr<ContigView> pView(pGetContigView(nConsPos, nLastDisplayableContigPos_));
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    if (pLocFrag->bWholeReadUnaligned_) continue;
    if (pLocFrag->nAlignClipStart_ >= nConsPos) {
      pLocFrag->bWholeReadUnaligned_ = true;
    } else {
      const int nNewClipEndConsPos = std::min(pLocFrag->nAlignClipEnd_, nConsPos - 1);
      // This holds because this branch is taken only when the clip start is below nConsPos.
      CONTIG_ASSERT_TEXT(pLocFrag->nGetAlignClipStart() <= nNewClipEndConsPos,
                         "pLocFrag->nGetAlignClipStart() <= nNewClipEndConsPos");
      pLocFrag->nAlignClipEnd_ = nNewClipEndConsPos;
    }
  }
  while (length() > nConsPos - 1) removeLast();
  // nothing may name the cut-off columns: base segments and consensus tags
  // end at the new end, and tags wholly beyond it go
  baseSegArray_.removeBaseSegmentsToRight(nConsPos);
  // Walking backwards lets removeAt drop a tag without shifting the tags still to be visited.
  for (int n = aConsensusTags_.length() - 1; n >= 0; --n) {
    tag* pTag = aConsensusTags_[n];
    if (pTag->nPaddedConsPosStart_ >= nConsPos) {
      aConsensusTags_.removeAt(n);
      delete pTag;
    } else if (pTag->nPaddedConsPosEnd_ >= nConsPos) {
      pTag->nPaddedConsPosEnd_ = nConsPos - 1;
    }
  }
  setChanged();
  // Both position maps are rebuilt because the columns changed.
  setUnpaddedPositionsArray();
  setPaddedPositionsArray();
}

// Gives the comma-separated unpadded index, plus the run of pads ending at this position. For
// example, a pad preceded by a pad gives "1,234 (+2)". Position 1 is never counted.
RWCString Contig::soUnpaddedIndexPlusPads(int nConsPos) {
  RWCString so = soAddCommas(nUnpaddedIndex(nConsPos));
  int nPads = 0;
  for (int p = nConsPos; p > 1 && p <= length() && (*this)[p].bIsPad(); --p) ++nPads;
  if (nPads != 0) so += RWCString(" (+") + RWCString((long)nPads) + ")";
  return so;
}

RWCString Contig::soUnpaddedIndexPlusPadsStartingAtUserDefinedPosition(int nConsPos) {
  setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  // Shifted by the user's start number: with a start of 100, unpadded 1 reads "100".
  RWCString so = soAddCommas((long)nUnpaddedIndex(nConsPos) + nUserDefinedStartNumber_ - 1);
  int nPads = 0;
  for (int p = nConsPos; p > 1 && p <= length() && (*this)[p].bIsPad(); --p) ++nPads;
  if (nPads != 0) so += RWCString(" (+") + RWCString((long)nPads) + ")";
  return so;
}

// ---- clone-end and start-numbering tags ----

void Contig::lookForCloneEndTags2(RWTPtrOrderedVector<tag>* pCloneEndTags) {
  // Appends to whatever the vector already holds, first tags on reads and then consensus tags. It
  // stores pointers to the same tag objects.
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    for (int t = 0; t < pLocFrag->aTags_.length(); ++t)
      if (pLocFrag->aTags_[t]->soType_ == "cloneEnd") pCloneEndTags->append(pLocFrag->aTags_[t]);
  }
  for (int t = 0; t < aConsensusTags_.length(); ++t)
    if (aConsensusTags_[t]->soType_ == "cloneEnd") pCloneEndTags->append(aConsensusTags_[t]);
}

// Consensus tags are checked first, then each read's tags.
bool Contig::bIsThereAStartNumberingConsensusTag() const {
  for (int t = 0; t < aConsensusTags_.length(); ++t)
    if (aConsensusTags_[t]->soType_ == "startNumberingConsensus") return true;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    const LocatedFragment* pLocFrag = apLocatedFragment_[n];
    for (int t = 0; t < pLocFrag->aTags_.length(); ++t)
      if (pLocFrag->aTags_[t]->soType_ == "startNumberingConsensus") return true;
  }
  return false;
}

// Runs once: the flag is set even when no tag is found. Every numeric tag overwrites the number,
// consensus tags before read tags, so the last one found wins. Non-numeric data raises a popup and
// leaves the number unchanged.
void Contig::setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary() {
  if (bUserDefinedNumberingSet_) return;
  auto take = [this](tag* pTag) {
    if (pTag->soType_ != "startNumberingConsensus") return;
    int nNumber = 0;
    if (bIsNumericMaybeWithWhitespace(pTag->soMiscData_, nNumber))
      nUserDefinedStartNumber_ = nNumber;
    else
      modelPopupErrorMessage(RWCString("tag ") + pTag->soGetBasicInformation() + " has misc data: " +
                             pTag->soMiscData_ + " which should be numeric");
  };
  for (int t = 0; t < aConsensusTags_.length(); ++t) take(aConsensusTags_[t]);
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    for (int t = 0; t < pLocFrag->aTags_.length(); ++t) take(pLocFrag->aTags_[t]);
  }
  bUserDefinedNumberingSet_ = true;
}

// ---- bulk read operations ----

void Contig::highlightAllReads(bool bHighlight) {
  for (int n = 0; n < apLocatedFragment_.length(); ++n) apLocatedFragment_[n]->bHighlighted_ = bHighlight;
  // The refresh runs only if the hook is set.
  if (getModelServices().pfnRefreshAllContigWinsAndAllTeditors) getModelServices().pfnRefreshAllContigWinsAndAllTeditors();
}

// 'r' covers nConsPos through the last displayable position, and 'l' covers the first displayable
// position through nConsPos; any other value fails the assertion. Each read in the view is changed
// only where its align range overlaps. The report gives the read's whole unpadded align range, not
// only the changed part.
void Contig::changeToXsInAllReads(int nConsPos, char cLeftOrRight) {
  int nStart = 0, nEnd = 0;
  if (cLeftOrRight == 'r') {
    nStart = nConsPos;
    nEnd = nLastDisplayableContigPos_;
  } else if (cLeftOrRight == 'l') {
    nStart = nFirstDisplayableContigPos_;
    nEnd = nConsPos;
  } else {
    CONTIG_ASSERT_TEXT(false, "false");
  }
  if (nStart > nEnd) return;
  // Reports go to the hook's stream when one is given, otherwise to std::cout.
  std::ostream* (*pfnOut)() = getToolkitHooks().pfnRunOutputStream;
  std::ostream* pOut = pfnOut ? pfnOut() : nullptr;
  std::ostream& os = pOut ? *pOut : std::cout;
  std::unique_ptr<ContigView> pView(pGetContigView(nStart, nEnd));
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    const int nFrom = std::max(pLocFrag->nGetAlignStart(), nStart);
    const int nTo = std::min(pLocFrag->nGetAlignEnd(), nEnd);
    if (nFrom > nTo) continue;
    pLocFrag->changeToXs(nFrom, nTo);
    pLocFrag->setChanged();
    // snprintf truncates a line that would exceed the 64-byte buffer.
    char szLine[64];
    snprintf(szLine, sizeof szLine, " changed to Xs from %d to %d\n", pLocFrag->nGetAlignStartUnpadded(),
             pLocFrag->nGetAlignEndUnpadded());
    os << "read " << pLocFrag->soGetName() << szLine;
  }
  os.flush();
}

// ---- orientation helpers ----

int Contig::nGetMeanAlignedRegionOfReads() {
  // Takes the mean of unpadded aligned lengths (clip end minus clip start, with no +1), counting
  // wholly unaligned reads as 0. It then re-averages only the lengths within mean ± 3 standard
  // deviations, falling back to the plain mean if none fall in that band. An empty contig returns
  // 0.
  const int nReads = apLocatedFragment_.length();
  if (nReads == 0) return 0;
  std::vector<int> aLengths;
  aLengths.reserve(nReads);
  double dSum = 0.0, dSumOfSquares = 0.0;
  for (int n = 0; n < nReads; ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    int nUnpaddedAlignedLength = 0;
    if (!pLocFrag->bWholeReadUnaligned_)
      nUnpaddedAlignedLength = pLocFrag->nGetAlignClipEndUnpadded() - pLocFrag->nGetAlignClipStartUnpadded();
    CONTIG_ASSERT_TEXT(nUnpaddedAlignedLength >= 0, "nUnpaddedAlignedLength >= 0");
    aLengths.push_back(nUnpaddedAlignedLength);
    dSum += nUnpaddedAlignedLength;
    dSumOfSquares += (double)nUnpaddedAlignedLength * nUnpaddedAlignedLength;
  }
  const double dMean = dSum / nReads;
  const double dVariance = dSumOfSquares / nReads - dMean * dMean;
  // The variance computed as E[x²]−mean² can dip just below zero through rounding, so it is tested
  // before the square root.
  const double dDeviation = dVariance > 0.0 ? std::sqrt(dVariance) : 0.0;
  const int nLow = (int)(dMean - 3.0 * dDeviation);
  const int nHigh = (int)(dMean + 3.0 * dDeviation);
  double dInBand = 0.0;
  int nInBand = 0;
  for (int nLength : aLengths) {
    if (nLength < nLow || nLength > nHigh) continue;
    dInBand += nLength;
    ++nInBand;
  }
  return nInBand == 0 ? (int)dMean : (int)(dInBand / nInBand);
}

// Picks the 10th base in from the segment's end: for a segment of 101..900, the left end gives 110
// and the right end 891. With no segment, it uses unpadded 10 or the end minus 9. The result is
// clamped into the contig and returned as a padded position.
int Contig::nGetGoodPlaceForContigEndPairTag(int nWhichEnd) {
  if (nUnpaddedHighQualitySegmentStart_ == -2 || nUnpaddedHighQualitySegmentEnd_ == -2) setHighQualitySegment();
  const bool bSegment = nUnpaddedHighQualitySegmentStart_ != -1;
  const int nUnpaddedEnd = nGetUnpaddedEndIndex();
  int nUnpadded = 0;
  if (nWhichEnd == nRightGap) {
    nUnpadded = (bSegment ? nUnpaddedHighQualitySegmentEnd_ : nUnpaddedEnd) - 9;
    if (nUnpadded < 1) nUnpadded = 1;
  } else {
    CONTIG_ASSERT_TEXT(nWhichEnd == nLeftGap, "nWhichEnd == nLeftGap");
    nUnpadded = bSegment ? nUnpaddedHighQualitySegmentStart_ + 9 : 10;
    if (nUnpadded > nUnpaddedEnd) nUnpadded = nUnpaddedEnd;
  }
  const int nConsPos = nPaddedIndex(nUnpadded);
  CONTIG_ASSERT_TEXT(nGetStartIndex() <= nConsPos, "nGetStartIndex() <= nConsPos");
  CONTIG_ASSERT_TEXT(nConsPos <= nGetEndIndex(), "nConsPos <= nGetEndIndex()");
  return nConsPos;
}
