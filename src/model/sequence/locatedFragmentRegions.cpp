// Questions asked about one read placed in a contig: is it a fake or a
// chimeric read, where its high-quality segment lies, which high-quality
// parts of it are not aligned, whether it has serious high-quality
// discrepancies, the average quality around a position, where the next run
// of pads lies, and whether its trace is worth showing.

#include <algorithm>
#include <vector>

#include "contig.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "locatedFragment.h"
#include "modelHooks.h"
#include "modelParameters.h"
#include "rwcregexp.h"
#include "rwcsubstring.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// Read names of fake reads: ".a" or ".c" and optional digits at the end
// (what the expressions \.a[0-9]*$ and \.c[0-9]*$ match), tested by hand:
// every template rebuild asks it of every read.
bool bHasFakeReadEnding(const RWCString& soName) {
  size_t n = soName.length();
  while (n > 0 && soName[n - 1] >= '0' && soName[n - 1] <= '9') --n;
  return n >= 2 && soName[n - 2] == '.' && (soName[n - 1] == 'a' || soName[n - 1] == 'c');
}

}  // namespace

// A fake-read flag already set on the read wins; the name is tested only when the parameters say
// that fake reads are known by their name ending.
bool LocatedFragment::bIsAFakeRead() {
  if (bFakeRead_) return true;
  if (!pModelParameters()->bFakeReadsSpecifiedByFilenameExtension_) return false;
  return bHasFakeReadEnding(soName_);
}

// A read with no high-quality segment only sets the flag and leaves the two clip fields as they
// were, so readers of those fields must check bNoHighQualitySegment_ first.
void LocatedFragment::calculateHighQualitySegmentOfRead() {
  bool bFound = false;
  int nUnpaddedStart = 0, nUnpaddedEnd = 0, nPaddedStart = 0, nPaddedEnd = 0;
  findHighQualitySegment(bFound, nUnpaddedStart, nUnpaddedEnd, nPaddedStart, nPaddedEnd);
  if (!bFound) {
    bNoHighQualitySegment_ = true;
    return;
  }
  // The segment's padded positions count from 1 within the read, so its column is nAlignStart_ + p
  // - 1: with nAlignStart_ 100 and nPaddedStart 5 the clip starts at column 104.
  nQualityClipStart_ = nAlignStart_ + nPaddedStart - 1;
  nQualityClipEnd_ = nAlignStart_ + nPaddedEnd - 1;
  bNoHighQualitySegment_ = false;
}

bool LocatedFragment::bGetUserDefinedHighQualitySegment(double dAmountToSubtract,
                                                         int& nUnpaddedStart, int& nUnpaddedEnd) {
  bool bFound = false;
  int nReadUnpaddedStart = 0, nReadUnpaddedEnd = 0, nPaddedStart = 0, nPaddedEnd = 0;
  findHighQualitySegmentWithUserDefinedQuality(dAmountToSubtract, bFound, nReadUnpaddedStart,
                                               nReadUnpaddedEnd, nPaddedStart, nPaddedEnd);
  if (!bFound) return false;
  // The results are unpadded consensus positions, not read positions, and they stay untouched when
  // no segment is found.
  nUnpaddedStart = pContig_->nUnpaddedIndex(nAlignStart_ + nPaddedStart - 1);
  nUnpaddedEnd = pContig_->nUnpaddedIndex(nAlignStart_ + nPaddedEnd - 1);
  return true;
}

int LocatedFragment::nGetHighQualitySegmentLengthSortOfUnpadded() {
  if (bNoHighQualitySegment_) return 0;
  // The length is measured on the unpadded consensus between the two clip columns, so columns that
  // are pads in the consensus are not counted; it is 0 when there is no segment.
  return pContig_->nUnpaddedIndex(nQualityClipEnd_) - pContig_->nUnpaddedIndex(nQualityClipStart_) + 1;
}

bool LocatedFragment::bGetAlignedHighQualitySegment(int& nStart, int& nEnd) const {
  if (bWholeReadUnaligned_ || bNoHighQualitySegment_) return false;
  // This takes the overlap of the aligned and the high-quality ranges: aligned 10..50 and quality
  // 30..80 give 30..50.
  nStart = nAlignClipStart_ > nQualityClipStart_ ? nAlignClipStart_ : nQualityClipStart_;
  nEnd = nAlignClipEnd_ < nQualityClipEnd_ ? nAlignClipEnd_ : nQualityClipEnd_;
  // With quality 60..80 the ends come out as 60..50 and false is returned, but nStart and nEnd
  // have still been written.
  return nEnd >= nStart;
}

bool LocatedFragment::bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(int nConsPos) const {
  if (bWholeReadUnaligned_) return false;
  const int nMargin =
      pModelParameters()->nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_;
  // Positions within the margin of either aligned end do not count: with clip 10..50 and a margin
  // of 3, only 13..47 qualify.
  return nAlignClipStart_ + nMargin <= nConsPos && nConsPos <= nAlignClipEnd_ - nMargin;
}

void LocatedFragment::addUnalignedHighQualityRegionsToList(gotoList* pList,
                                                           bool bIncludeWhollyUnalignedReads) {
  if (bNoHighQualitySegment_) return;
  const int qs = nQualityClipStart_, qe = nQualityClipEnd_;
  if (bWholeReadUnaligned_) {
    if (bIncludeWhollyUnalignedReads) maybeAddUnalignedHighQualityRegion(qs, qe, pList);
    return;
  }
  const int as = nAlignClipStart_, ae = nAlignClipEnd_;
  // A quality segment entirely outside the aligned part is reported whole.
  if (qe < as || ae < qs) {
    maybeAddUnalignedHighQualityRegion(qs, qe, pList);
    return;
  }
  // A quality segment inside the aligned part has nothing unaligned; otherwise the parts that
  // stick out are reported, so quality 5..60 with aligned 10..50 gives 5..9 and 51..60.
  if (qs >= as && qe <= ae) return;
  if (qs < as) maybeAddUnalignedHighQualityRegion(qs, as - 1, pList);
  if (ae < qe) maybeAddUnalignedHighQualityRegion(ae + 1, qe, pList);
}

void LocatedFragment::maybeAddUnalignedHighQualityRegion(int nConsPosStart, int nConsPosEnd,
                                                         gotoList* pList) {
  // The length filter counts unpadded bases outside chimera tags, leaving out x bases, while the
  // description gives the unpadded consensus length, so the two numbers can differ.
  const int nBases = nUnpaddedBasesNotInChimeraTag(nConsPosStart, nConsPosEnd);
  if (nBases < pModelParameters()->nIgnoreUnalignedHighQualitySegmentsShorterThanThis_) return;
  const int nUnpaddedStart = pContig_->nUnpaddedIndex(nConsPosStart);
  const int nUnpaddedEnd = pContig_->nUnpaddedIndex(nConsPosEnd);
  const RWCString soDescription = soFormat("%d unaligned high quality", nUnpaddedEnd - nUnpaddedStart + 1);
  pList->apGotoItem_.append(new gotoItem(pContig_, this, nConsPosStart, nConsPosEnd,
                                         nUnpaddedStart, nUnpaddedEnd, soDescription, true,
                                         nullptr));
}

int LocatedFragment::nUnpaddedBasesNotInChimeraTag(int nConsPosStart, int nConsPosEnd) const {
  if (nConsPosEnd < nConsPosStart) return 0;
  // The flags cover only the asked columns; a tag that misses the window gets nFrom greater than
  // nTo, so its loop marks nothing.
  std::vector<bool> aInChimeraTag(static_cast<size_t>(nConsPosEnd - nConsPosStart) + 1, false);
  for (int n = 0; n < aTags_.length(); ++n) {
    const tag* pTag = aTags_[n];
    if (pTag->soType_ != "chimera") continue;
    const int nFrom = pTag->nPaddedConsPosStart_ > nConsPosStart ? pTag->nPaddedConsPosStart_ : nConsPosStart;
    const int nTo = pTag->nPaddedConsPosEnd_ < nConsPosEnd ? pTag->nPaddedConsPosEnd_ : nConsPosEnd;
    for (int c = nFrom; c <= nTo; ++c) aInChimeraTag[c - nConsPosStart] = true;
  }
  int nCount = 0;
  for (int c = nConsPosStart; c <= nConsPosEnd; ++c) {
    if (aInChimeraTag[c - nConsPosStart]) continue;
    const char cBase = ntGetFragFromConsPos(c).cGetBase();
    // Pads ('*') and vector bases ('x') are not counted as bases.
    if (cBase != '*' && cBase != 'x') ++nCount;
  }
  return nCount;
}

bool LocatedFragment::bUnalignedHighQualityRegionTooLong(bool bIncludeWhollyUnalignedReads) {
  gotoList list;
  addUnalignedHighQualityRegionsToList(&list, bIncludeWhollyUnalignedReads);
  const bool bAny = list.nGetNumGotoItems() > 0;
  // The list owns the items appended to it here, so they are deleted before returning; only
  // whether any region passed the length filter is kept.
  for (int n = 0; n < list.apGotoItem_.length(); ++n) delete list.apGotoItem_[n];
  return bAny;
}

bool LocatedFragment::bHasSeriousHighQualityDiscrepancies() const {
  if (bWholeReadUnaligned_) return false;
  const int nThreshold = pModelParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
  // the columns where both the read and the consensus have a base are read
  // straight from their arrays (this runs for every read of the assembly);
  // any other column takes the checked road
  const int nFast1 = std::max({nAlignClipStart_, 1, nAlignStart_, pContig_->nGetFirstDisplayableContigPos()});
  const int nFast2 = std::min({nAlignClipEnd_, pContig_->length(), nGetAlignEnd(), pContig_->nGetLastDisplayableContigPos()});
  // Offsetting the pointer makes pRead[c] the read's padded base c - nAlignStart_ + 1, and
  // pCons[c] the consensus base at column c counted from 1.
  const Ntide* pRead = pNtides() - nAlignStart_;  // pRead[c] is the base at column c
  const Ntide* pCons = pContig_->pNtides() - 1;
  for (int c = nAlignClipStart_; c <= nAlignClipEnd_; ++c) {
    const bool bFast = c >= nFast1 && c <= nFast2;
    const Ntide nt = bFast ? pRead[c] : ntGetFragFromConsPos(c);
    if (nQualityForArithmetic(nt.ucGetQuality()) < nThreshold) continue;
    if (nt.cGetBase() == (bFast ? pCons[c] : pContig_->ntGetCons(c)).cGetBase()) continue;
    // A high-quality mismatch is excused under a compression or G_dropout tag; the first one not
    // excused ends the scan with true.
    if (bIsWithinACompressionOrG_dropoutTag(c)) continue;
    return true;
  }
  return false;
}

bool LocatedFragment::bIsChimeric() const {
  for (int n = 0; n < aTags_.length(); ++n)
    if (aTags_[n]->soType_ == "chimera") return true;
  return false;
}

float LocatedFragment::fGetAverageQualityInWindow(int nConsPos, int nWindow) const {
  long long llSum = 0;
  int nCount = 0;
  const int nLast = nGetAlignEnd();
  // Up to nWindow/2 + 1 non-pad bases are taken from nConsPos rightward, then the rest leftward:
  // with nWindow 10, at most 6 on the right, and near the read's end the left side makes up the
  // shortfall to 10.
  for (int c = nConsPos; c <= nLast && nCount < nWindow / 2 + 1; ++c) {
    const Ntide nt = ntGetFragFromConsPos(c);
    if (nt.bIsPad()) continue;
    llSum += nQualityForArithmetic(nt.ucGetQuality());
    ++nCount;
  }
  for (int c = nConsPos - 1; c >= nAlignStart_ && nCount < nWindow; --c) {
    const Ntide nt = ntGetFragFromConsPos(c);
    if (nt.bIsPad()) continue;
    llSum += nQualityForArithmetic(nt.ucGetQuality());
    ++nCount;
  }
  return nCount == 0 ? 0.0f : static_cast<float>(llSum) / static_cast<float>(nCount);
}

int LocatedFragment::nUnpaddedConsPosFromOrientedUnpaddedFragPos(int nOrientedUnpadded) {
  // Oriented unpadded read position, then unoriented padded read position, then column, then
  // unpadded consensus position.
  return pContig_->nUnpaddedIndex(nUnorientedPaddedFromOrientedUnpadded(nOrientedUnpadded) +
                                  nAlignStart_ - 1);
}

void LocatedFragment::findNextWindowOfPads(int nConsPos, int nNumberOfPads, int& nWindowStart,
                                           bool& bNotFound) const {
  // The scan stops at column nAlignStart_ + length() - nNumberOfPads, so a run must end by then:
  // with nAlignStart_ 1, length 100 and 3 pads, c goes up to 98.
  const int nHighest = nAlignStart_ + length() - nNumberOfPads;
  int nRun = 0;
  for (int c = nConsPos > nAlignStart_ ? nConsPos : nAlignStart_; c <= nHighest; ++c) {
    if (!ntGetFragFromConsPos(c).bIsPad()) {
      nRun = 0;
      continue;
    }
    if (++nRun >= nNumberOfPads) {
      nWindowStart = c - nNumberOfPads + 1;
      bNotFound = false;
      return;
    }
  }
  bNotFound = true;
}

void LocatedFragment::findPrevWindowOfPads(int nConsPos, int nNumberOfPads, int& nWindowStart,
                                           bool& bNotFound) const {
  const int nHighest = nAlignStart_ + length() - nNumberOfPads;
  int nRun = 0;
  // Starting nNumberOfPads - 1 columns past nConsPos lets a run that begins at nConsPos itself be
  // found; moving left, the column that completes the run is its start.
  const int nFrom = nConsPos + nNumberOfPads - 1 < nHighest ? nConsPos + nNumberOfPads - 1 : nHighest;
  for (int c = nFrom; c >= nAlignStart_; --c) {
    if (!ntGetFragFromConsPos(c).bIsPad()) {
      nRun = 0;
      continue;
    }
    if (++nRun >= nNumberOfPads) {
      nWindowStart = c;
      bNotFound = false;
      return;
    }
  }
  bNotFound = true;
}

bool LocatedFragment::bOKToShowThisTraceInShowAllTraces(int nConsPos) const {
  const int nLast = nGetAlignEnd();
  // Only columns inside the read can be shown; the neighbours are clamped to the read's ends
  // before their trace points are looked up.
  if (nConsPos < nAlignStart_ || nConsPos > nLast) return false;
  const int nLeft = nConsPos - 1 > nAlignStart_ ? nConsPos - 1 : nAlignStart_;
  const int nRight = nConsPos + 1 < nLast ? nConsPos + 1 : nLast;
  const int nLeftPoint = nGetPointPos(nLeft - nAlignStart_ + 1);
  const int nRightPoint = nGetPointPos(nRight - nAlignStart_ + 1);
  VEK_ASSERT(pTraceFile_);
  long long (*pfnSum)(TraceFile*, int) = getModelHooks().pfnGetSumOfTraceChannelsAtPoint;
  // The summing hook may be absent, and then the trace cannot be judged at all, so an error is
  // thrown rather than answering.
  if (!pfnSum) throw InputDataError("the traces of read " + soName_ + " cannot be read in this program");

  // a flat trace between the neighbouring peaks is not worth showing
  long long llSum = 0;
  long long llValues = 0;
  // Every fifth trace point is sampled and each sample counts as four values, one per channel:
  // points 100..110 give samples at 100, 105 and 110, so llValues is 12; an average under 1 means
  // a flat trace.
  for (int nPoint = nLeftPoint; nPoint <= nRightPoint; nPoint += 5) {
    llSum += pfnSum(pTraceFile_, nPoint);
    llValues += 4;
  }
  if (llValues > 0 && static_cast<double>(llSum) / static_cast<double>(llValues) < 1.0) return false;

  // nor is one under a tag of a type the setting lists (whole words of it)
  RWCString soHidingTypes = " " + pModelParameters()->soShowAllTracesDoNotShowTraceIfTheseTagsPresent_ + " ";
  soHidingTypes.translate2('\t', ' ');
  for (int n = 0; n < aTags_.length(); ++n) {
    const tag* pTag = aTags_[n];
    if (pTag->nPaddedConsPosStart_ > nConsPos || nConsPos > pTag->nPaddedConsPosEnd_) continue;
    if (soHidingTypes.index(" " + pTag->soType_ + " ") >= 0) return false;
  }
  return true;
}
