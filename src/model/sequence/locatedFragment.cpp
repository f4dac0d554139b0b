/*
 * LocatedFragment places a read in a contig: it keeps the padded consensus position where the read
 * starts (nAlignStart_) and its quality and alignment clip limits in consensus coordinates, and
 * converts between read indexes, consensus positions, unpadded positions and trace points. Base
 * and quality edits go through the read's ntides and, where the read supplies the consensus
 * column, the consensus too; the contig's unpadded position table is rebuilt only when a column
 * turns between pad and base. Complementing and moving to another contig shift the stored
 * positions and the read's tags together.
 */
#include "locatedFragment.h"

#include "baseSegment.h"
#include "contig.h"
#include "vek_exception.h"
#include "modelHooks.h"
#include "tag.h"

// The four clip limits and the junction start at -666 until set; mapping quality starts at 255.
LocatedFragment::LocatedFragment(const RWCString& soName, bool bComplemented, Contig* pContig,
                                 int nAlignStart)
    : Fragment(soName, bComplemented),
      pContig_(pContig),
      pReadPrefixColor_(nullptr),
      nAlignStart_(nAlignStart),
      nQualityClipStart_(-666),
      nQualityClipEnd_(-666),
      nAlignClipStart_(-666),
      nAlignClipEnd_(-666),
      nVectorInsertJunction_(-666),
      bVectorInsertJunctionSearched_(false),
      bVectorInsertJunctionFound_(false),
      ucMappingQuality_(255),
      bFakeTraces_(false),
      bChanged_(false),
      bNoHighQualitySegment_(false),
      bWholeReadUnaligned_(false) {}

// ---- positions ----

int LocatedFragment::nOrientedUnpaddedFragPosFromConsPos(int nConsPos) const {
  const int nReadPos = nGetFragIndexFromConsPos(nConsPos);
  // A complemented read counts its non-pad bases from nReadPos to its far end, so length 5 with a
  // pad at index 5 and nReadPos 3 gives 2.
  if (!bComplemented_) return nUnpaddedIndex(nReadPos);
  VEK_ASSERT(nReadPos >= 1);
  int nCount = 0;
  const int nLength = length();
  for (int n = nReadPos; n <= nLength; ++n)
    if (!(*this)[n].bIsPad()) ++nCount;
  return nCount;
}

int LocatedFragment::nGetAlignStartUnpadded() { return pContig_->nUnpaddedIndex(nAlignStart_); }
int LocatedFragment::nGetAlignEndUnpadded() { return pContig_->nUnpaddedIndex(nGetAlignEnd()); }
int LocatedFragment::nGetAlignClipStartUnpadded() { return pContig_->nUnpaddedIndex(nAlignClipStart_); }
int LocatedFragment::nGetAlignClipEndUnpadded() { return pContig_->nUnpaddedIndex(nAlignClipEnd_); }
int LocatedFragment::nGetHighQualityStartUnpadded() {
  return pContig_->nUnpaddedIndex(nQualityClipStart_);
}
int LocatedFragment::nGetHighQualityEndUnpadded() { return pContig_->nUnpaddedIndex(nQualityClipEnd_); }

int LocatedFragment::nGetAlignedLengthUnpadded() {
  // The clip limits are not read for a wholly unaligned read.
  if (bWholeReadUnaligned_) return 0;
  return nGetAlignClipEndUnpadded() - nGetAlignClipStartUnpadded() + 1;
}

int LocatedFragment::nGetCenterOfAlignedRegionUnpadded() {
  return (nGetAlignClipStartUnpadded() + nGetAlignClipEndUnpadded()) / 2;
}

// Length 1 gives 1 rather than 0; length 7 gives 3.
static int nHalfLengthAtLeast1(int nLength) {
  const int nHalf = nLength / 2;
  return nHalf < 1 ? 1 : nHalf;
}

int LocatedFragment::nGetStartUnclippedFragPos() const {
  // Without a high-quality segment both start and end are the read's middle; otherwise the clip
  // limit becomes a read index, so clip start 110 with align start 101 gives 10.
  if (bNoHighQualitySegment_) return nHalfLengthAtLeast1(length());
  return nQualityClipStart_ - nAlignStart_ + 1;
}

int LocatedFragment::nGetEndUnclippedFragPos() const {
  if (bNoHighQualitySegment_) return nHalfLengthAtLeast1(length());
  return nQualityClipEnd_ - nAlignStart_ + 1;
}

// ---- trace points ----

int LocatedFragment::nGetLeftPointBoundaryForBase(int nConsPos) const {
  VEK_ASSERT(nConsPos >= nGetAlignStart());
  VEK_ASSERT(nConsPos <= nGetAlignEnd());
  const int nReadPos = nGetFragIndexFromConsPos(nConsPos);
  // The boundary is the integer midpoint of this base's trace point and the previous base's, so
  // points 40 and 51 give 45; the first base's boundary is point 0.
  if (nReadPos == 1) return 0;
  return (nGetPointPos(nReadPos - 1) + nGetPointPos(nReadPos)) / 2;
}

void LocatedFragment::getPointRangeForBase(int nConsPos, int& nLeft, int& nRight) const {
  nLeft = nGetLeftPointBoundaryForBase(nConsPos);
  // The last aligned base has no following base, so its range ends at its own trace point.
  if (nConsPos == nGetAlignEnd())
    nRight = nGetPointPos(nGetFragIndexFromConsPos(nConsPos));
  else
    nRight = nGetLeftPointBoundaryForBase(nConsPos + 1);
}

int LocatedFragment::nConsensusPositionFromPoint(int nPoint) const {
  const int nLength = length();
  int nReadPos = 1;
  while (nReadPos <= nLength && nGetPointPos(nReadPos) < nPoint) ++nReadPos;
  if (nReadPos > nLength) return nGetAlignEnd();
  const int nConsPos = nReadPos + nAlignStart_ - 1;
  if (nReadPos == 1) return nConsPos;
  // A point left of that base's boundary belongs to the previous base: points 40 and 52 with
  // nPoint 45 stop at index 2, boundary 46, so the previous position is returned.
  return nPoint < nGetLeftPointBoundaryForBase(nConsPos) ? nConsPos - 1 : nConsPos;
}

void LocatedFragment::getRangeOfConsensusPositions(int nPointLeft, int nPointRight, int& nConsPos1,
                                                   int& nConsPos2, bool& bNone) const {
  int nStart = 0, nEnd = 0;
  getIndexRangeFromPointPositions(nPointLeft, nPointRight, nStart, nEnd, bNone);
  // When bNone is set the two outputs are left as they were.
  if (bNone) return;
  nConsPos1 = nStart + nAlignStart_ - 1;
  nConsPos2 = nEnd + nAlignStart_ - 1;
}

// ---- complementing ----

void LocatedFragment::complementLocatedFragmentAndMaybeTraces(bool bTraces) {
  // Each clip range is complemented only when its flag says it holds positions.
  if (!bNoHighQualitySegment_) pContig_->complementEndPoints(nQualityClipStart_, nQualityClipEnd_);
  if (!bWholeReadUnaligned_) pContig_->complementEndPoints(nAlignClipStart_, nAlignClipEnd_);
  complementSequence();
  if (pSeqOmbryCalledBases_) pSeqOmbryCalledBases_->complementSequence();
  bComplemented_ = !bComplemented_;
  // The start and end go to complementEndPoints as a pair; only the new start is stored.
  int nStart = nAlignStart_;
  int nEnd = nGetAlignEnd();
  pContig_->complementEndPoints(nStart, nEnd);
  nAlignStart_ = nStart;
  // Traces are complemented only when asked for and a hook is registered.
  if (bTraces && pTraceFile_ && getModelHooks().pfnComplementTraces)
    getModelHooks().pfnComplementTraces(pTraceFile_);
  for (int n = 0; n < aTags_.length(); ++n) aTags_[n]->complementSelf();
  if (bVectorInsertJunctionFound_)
    nVectorInsertJunction_ = pContig_->nGetPaddedSeqLength() + 1 - nVectorInsertJunction_;
}

// ---- qualities ----

void LocatedFragment::setQualityRange(int nConsPos1, int nConsPos2, unsigned char ucQuality) {
  // Both ends are inclusive; nConsPos1 above nConsPos2 changes nothing.
  for (int c = nConsPos1; c <= nConsPos2; ++c) {
    makeCopyOfOmbryCallsIfNecessary();
    ntGetFragFromConsPos(c).setQuality(ucQuality);
  }
}

void LocatedFragment::makeHighQuality(int c1, int c2) { setQualityRange(c1, c2, ucQualityHighEdited); }
void LocatedFragment::makeLowQuality(int c1, int c2) { setQualityRange(c1, c2, ucQualityLowEdited); }
void LocatedFragment::makeLowQualityToRight(int c) { setQualityRange(c, nGetAlignEnd(), ucQualityLowEdited); }
void LocatedFragment::makeLowQualityToLeft(int c) { setQualityRange(nGetAlignStart(), c, ucQualityLowEdited); }

// ---- bases ----

bool LocatedFragment::bOverstrikeOne(int nConsPos, const Ntide& nt, bool bAddEditTag) {
  // The read always takes the new base and quality; the consensus column takes them only when the
  // contig's base segments say this read supplies it.
  makeCopyOfOmbryCallsIfNecessary();
  Ntide& ntRead = ntGetFragFromConsPos(nConsPos);
  const bool bOldWasPad = ntRead.bIsPad();
  ntRead.cBase_ = nt.cBase_;
  ntRead.ucQuality_ = nt.ucQuality_;
  bool bConsensusPadChanged = false;
  if (pContig_ && pContig_->baseSegArray_.bIsInBaseSegment(nConsPos, this)) {
    Ntide& ntCons = pContig_->ntideGet(nConsPos);
    // True only when that consensus column changes between pad and base, which is what decides a
    // rebuild of the position table.
    bConsensusPadChanged = ntCons.bIsPad() != nt.bIsPad();
    ntCons.cBase_ = nt.cBase_;
    ntCons.ucQuality_ = nt.ucQuality_;
  }
  // The edit tag is told whether the read's base was and now is a pad.
  if (bAddEditTag) addEditTag(bOldWasPad, nt.bIsPad(), nConsPos);
  return bConsensusPadChanged;
}

void LocatedFragment::overstrikeNtide(int nConsPos, Ntide nt, bool bAddEditTag) {
  // The consensus position table only changes when a consensus column turns
  // from base to pad or back; otherwise rebuilding it would give the same
  // table.
  if (bOverstrikeOne(nConsPos, nt, bAddEditTag)) pContig_->setUnpaddedPositionsArray();
}

void LocatedFragment::overstrikeNtideButLeaveOldPointPosition(int nConsPos, char cBase,
                                                              unsigned char ucQuality,
                                                              bool bAddEditTag) {
  // Starting from a copy of the read's current ntide keeps its other fields, such as the point
  // position, while base and quality are replaced.
  Ntide nt = ntGetFragFromConsPos(nConsPos);
  nt.cBase_ = cBase;
  nt.setQuality(ucQuality);
  overstrikeNtide(nConsPos, nt, bAddEditTag);
}

void LocatedFragment::changeRange(int nConsPos1, int nConsPos2, char cBase) {
  bool bRebuild = false;
  // Each base in the range gets low edited quality, and no per-base edit tags are added.
  for (int c = nConsPos1; c <= nConsPos2; ++c)
    if (bOverstrikeOne(c, Ntide(cBase, ucQualityLowEdited), false)) bRebuild = true;
  // one rebuild for the whole range
  if (bRebuild) pContig_->setUnpaddedPositionsArray();
  // A single wide edit tag covers the whole range instead.
  addWideEditTag(nConsPos1, nConsPos2);
}

void LocatedFragment::changeToXs(int c1, int c2) { changeRange(c1, c2, 'x'); }
void LocatedFragment::changeToNs(int c1, int c2) { changeRange(c1, c2, 'n'); }
void LocatedFragment::changeToNsToRight(int c) { changeRange(c, nGetAlignEnd(), 'n'); }
void LocatedFragment::changeToNsToLeft(int c) { changeRange(nGetAlignStart(), c, 'n'); }

// ---- other state ----

void LocatedFragment::setChanged() {
  bChanged_ = true;
  if (pContig_) pContig_->setChanged();
}

void LocatedFragment::setBadPHDFile() {
  bReadOnly_ = true;
  const int nLength = length();
  for (int n = 1; n <= nLength; ++n) (*this)[n].ucQuality_ = 0;
}

void LocatedFragment::extendAlignedRegion(int nConsPos) {
  if (bWholeReadUnaligned_) {
    // The first extension of a wholly unaligned read makes a one-position range.
    nAlignClipStart_ = nConsPos;
    nAlignClipEnd_ = nConsPos;
    bWholeReadUnaligned_ = false;
    return;
  }
  if (nConsPos < nAlignClipStart_) nAlignClipStart_ = nConsPos;
  if (nConsPos > nAlignClipEnd_) nAlignClipEnd_ = nConsPos;
}

void LocatedFragment::adjustQualAndAlignClippingWhenInsertColumnOfPads(int c) {
  // Limits at or right of the new column move one place: inserting at 50 moves a limit of 50 to 51
  // and leaves 49.
  for (int* p : {&nQualityClipStart_, &nQualityClipEnd_, &nAlignClipStart_, &nAlignClipEnd_})
    if (*p >= c) ++*p;
}

void LocatedFragment::adjustQualAndAlignClippingWhenRemoveColumnOfPads(int c) {
  // Limits at or right of the removed column move one place left.
  for (int* p : {&nQualityClipStart_, &nQualityClipEnd_, &nAlignClipStart_, &nAlignClipEnd_})
    if (*p >= c) --*p;
}

// ---- tags and moves ----

void LocatedFragment::adjustAllTags(int nConsPos, int nDelta) {
  for (int n = 0; n < aTags_.length(); ++n) aTags_[n]->adjustTagPosition(nConsPos, nDelta);
}

void LocatedFragment::transferTagsToNewContig(Contig* pNewContig, int nOffset) {
  for (int n = 0; n < aTags_.length(); ++n) {
    tag* pTag = aTags_[n];
    pTag->pContig_ = pNewContig;
    pTag->nPaddedConsPosStart_ += nOffset;
    pTag->nPaddedConsPosEnd_ += nOffset;
  }
}

void LocatedFragment::moveReadAndReadTagsToNewContig(Contig* pNewContig, int nOffset) {
  // Positions shift by nOffset before the tags, which take the same offset.
  nAlignStart_ += nOffset;
  nQualityClipStart_ += nOffset;
  nQualityClipEnd_ += nOffset;
  nAlignClipStart_ += nOffset;
  nAlignClipEnd_ += nOffset;
  // the contig it leaves is still there
  if (pContig_) pContig_->takeOutWholeReadItemsOf(this);
  pContig_ = pNewContig;
  transferTagsToNewContig(pNewContig, nOffset);
  pNewContig->addLocatedFragment(this);
  pNewContig->addWholeReadItemsOf(this);
}

// ---- read kinds and texts ----

unsigned char LocatedFragment::ucGetReadType() const {
  // Dye primer reads give 1, or 4 when complemented; others give 2, or 8 when complemented.
  if (bIsDyePrimerNotDyeTerminator()) return bComplemented_ ? 4 : 1;
  return bComplemented_ ? 8 : 2;
}

int LocatedFragment::nGetStrandAndChemistry() const {
  // Adds 2 for complemented and 1 for dye primer, giving 0 through 3.
  return (bComplemented_ ? 2 : 0) + (bIsDyePrimerNotDyeTerminator() ? 1 : 0);
}

RWCString LocatedFragment::soGetPartOfReadUpperOrLower(int c1, int c2) const {
  // The size only reserves room; an empty range gives an empty string.
  RWCString so((size_t)(c2 >= c1 ? c2 - c1 + 1 : 0));
  // The lookup table must be set before cGetBaseUpperOrLowerUnsafe reads it.
  Ntide::setGetBaseUpperOrLowerLookupTableIfNecessary();
  for (int c = c1; c <= c2; ++c) so.append(ntGetFragFromConsPos(c).cGetBaseUpperOrLowerUnsafe());
  return so;
}

RWCString LocatedFragment::soGetPartOfReadLower(int c1, int c2) const {
  RWCString so((size_t)(c2 >= c1 ? c2 - c1 + 1 : 0));
  for (int c = c1; c <= c2; ++c) so.append(ntGetFragFromConsPos(c).cBase_);
  return so;
}

bool LocatedFragment::bIsWithinACompressionOrG_dropoutTag(int nConsPos) const {
  for (int n = 0; n < aTags_.length(); ++n) {
    const tag* pTag = aTags_[n];
    // Both tag ends are inclusive, in padded consensus positions.
    if ((pTag->soType_ == "compression" || pTag->soType_ == "G_dropout") &&
        pTag->nPaddedConsPosStart_ <= nConsPos && nConsPos <= pTag->nPaddedConsPosEnd_)
      return true;
  }
  return false;
}
