// One read on its own: a contig made of it alone, its aligned part cut
// back, qualities copied from another copy of it, a base inserted, and its
// tag positions turned from read positions into consensus positions.

#include <iostream>
#include <new>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "tag.h"
#include "vek_exception.h"

// Handles one read apart from the rest of its contig. pMakeAContigOutOfThisRead builds a new
// contig in the same assembly from the read's bases and shifts the read to start at position 1. It
// also moves the read's whole-read items, a base segment and its tags to the new contig.
// trimBackAlignedRegion narrows the aligned clip range, and transferQualityValues copies qualities
// base by base onto another read with the same unpadded length. The insert methods add a base with
// or without a peak, and fixTagCoordinates turns tags held in unpadded read positions into padded
// consensus positions. LF_ASSERT throws a failed-assertion error naming the line and the
// condition's text.
#define LF_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion("locatedFragment.cpp", __LINE__, text); \
  } while (0)

Contig* LocatedFragment::pMakeAContigOutOfThisRead() {
  Assembly* pAssembly = pContig_ ? pContig_->pAssembly_ : nullptr;
  if (!pAssembly)
    throw InputDataError(RWCString("read ") + soName_ + " cannot become a contig of its own: its contig belongs to no assembly");
  const RWCString soNewName = pAssembly->soGetNewContigName();
  // The new contig gets a name fresh from the assembly and is sized for the read's padded length
  // before the bases are appended in order.
  Contig* pNewContig = new Contig((char*)soNewName.data(), 1, 1, false, pAssembly);
  if (getModelServices().pfnNoteNewContigName) getModelServices().pfnNoteNewContigName(soNewName);
  const int nLength = length();
  pNewContig->resize(nLength);
  for (int n = 1; n <= nLength; ++n) pNewContig->append((*this)[n]);
  pAssembly->addContig(pNewContig);

  // nOffset shifts every read-based position into the new contig. For example, a read aligned at
  // 250 gets nOffset -249, so a quality clip of 260–700 becomes 11–451.
  const int nOffset = 1 - nAlignStart_;
  nAlignStart_ = 1;
  // Whole-read items are taken out of the old contig while pContig_ still points to it, before the
  // pointer moves.
  pContig_->takeOutWholeReadItemsOf(this);
  pContig_ = pNewContig;
  nQualityClipStart_ += nOffset;
  nQualityClipEnd_ += nOffset;
  // In a contig of its own the whole read is aligned, so the align clip covers positions 1 to
  // nLength.
  nAlignClipStart_ = 1;
  nAlignClipEnd_ = nLength;
  bWholeReadUnaligned_ = false;
  pNewContig->addLocatedFragment(this);
  pNewContig->addWholeReadItemsOf(this);
  // A single base segment from 1 to nLength ties every position of the new contig to this read,
  // and the structure check throws if the segment array is not consistent.
  pNewContig->baseSegArray_.insert(new BaseSegment(this, 1, nLength));
  LF_ASSERT(pNewContig->baseSegArray_.bGetDataStructureOk(true), "pNewContig->baseSegArray_.bGetDataStructureOk( true )");
  pNewContig->updateFirstAndLastDisplayableContigPos();
  // The position tables are rebuilt once the bases and segment are in place. The tags move last,
  // shifted by the same nOffset.
  pNewContig->setUnpaddedPositionsArray();
  pNewContig->setPaddedPositionsArray();
  transferTagsToNewContig(pNewContig, nOffset);
  return pNewContig;
}

void LocatedFragment::trimBackAlignedRegion(int nConsPosLeft, int nConsPosRight) {
  // A wholly unaligned read has no aligned range left to trim.
  if (bWholeReadUnaligned_) return;
  const int nOldStart = nAlignClipStart_;
  const int nOldEnd = nAlignClipEnd_;
  // The clip range only shrinks. For example, a clip of 100–400 trimmed with 150 and 500 becomes
  // 150–400. If the ends cross, the whole read is marked unaligned.
  if (nConsPosLeft > nAlignClipStart_) nAlignClipStart_ = nConsPosLeft;
  if (nConsPosRight < nAlignClipEnd_) nAlignClipEnd_ = nConsPosRight;
  if (nAlignClipEnd_ < nAlignClipStart_) bWholeReadUnaligned_ = true;
  // Any change is written to standard error. The old state is printed as not wholly unaligned,
  // which holds because a wholly unaligned read returned at the top.
  if (nOldStart != nAlignClipStart_ || nOldEnd != nAlignClipEnd_ || bWholeReadUnaligned_) {
    std::cerr << "read " << soName_ << " alignment changed from " << nOldStart << "-" << nOldEnd << " "
              << "not whole read is unaligned" << " to " << nAlignClipStart_ << "-" << nAlignClipEnd_ << " "
              << (bWholeReadUnaligned_ ? "whole read is unaligned" : "not whole read is unaligned")
              << " (in padded consensus coordinates)" << std::endl;
  }
}

static bool bIsACGT(char c) {
  switch (c) {
    case 'a': case 'c': case 'g': case 't': case 'A': case 'C': case 'G': case 'T':
      return true;
  }
  return false;
}

void LocatedFragment::transferQualityValues(LocatedFragment* pTargetRead) {
  // When the two reads face different ways, the target is complemented for the copy and
  // complemented back at the end, so its bases line up with this read's; its traces are left as
  // they are.
  const bool bComplementTarget = bComplemented_ != pTargetRead->bComplemented_;
  if (bComplementTarget) pTargetRead->complementLocatedFragmentButNotTraces();
  LF_ASSERT(Sequence::nGetUnpaddedSeqLength() == pTargetRead->Sequence::nGetUnpaddedSeqLength(),
            "Sequence::nGetUnpaddedSeqLength() == pTargetRead->Sequence::nGetUnpaddedSeqLength()");
  const int nSource = length();
  const int nTarget = pTargetRead->length();
  int t = 1;
  // Pads are skipped on both sides, so the n-th base of one read meets the n-th base of the other.
  // Where both are A, C, G or T they must agree ignoring case; other calls such as N may differ.
  for (int s = 1; s <= nSource; ++s) {
    const Ntide& ntSource = (*this)[s];
    if (ntSource.bIsPad()) continue;
    while (t <= nTarget && (*pTargetRead)[t].bIsPad()) ++t;
    Ntide& ntTarget = (*pTargetRead)[t];
    const char cSourceBase = ntSource.cBase_;
    const char cTargetBase = ntTarget.cBase_;
    if (bIsACGT(cSourceBase) && bIsACGT(cTargetBase))
      LF_ASSERT(tolower(cSourceBase) == tolower(cTargetBase), "cSourceBase == cTargetBase");
    ntTarget.setQuality(ntSource.ucQuality_);
    ++t;
  }
  // Pads received no quality in the loop, so the target's pads are assigned qualities and peaks
  // afterwards.
  pTargetRead->assignQualityAndPeakPositionsToPads(false);
  if (bComplementTarget) pTargetRead->complementLocatedFragmentButNotTraces();
}

void LocatedFragment::insertNtideAtConsPos(int nConsPos, const Ntide& nt) {
  // A read whose peak-position kind is 'n' gets the base without a peak.
  if (cWhichPeakPositionsAreUsed_ == 'n') {
    insertNtideWithoutPeakAtConsPos(nConsPos, nt);
    return;
  }
  // The base caller's calls are copied if needed before the bases change. The consensus position
  // becomes a read index; for example, 105 with an align start of 101 is index 5.
  makeCopyOfOmbryCallsIfNecessary();
  insertNtideWithPeakAtPos(nt, nConsPos - nAlignStart_ + 1);
}

void LocatedFragment::insertNtideWithoutPeakAtConsPos(int nConsPos, const Ntide& nt) {
  makeCopyOfOmbryCallsIfNecessary();
  insertNtideAtPos(nt, nConsPos - nAlignStart_ + 1);
}

void LocatedFragment::fixTagCoordinates() {
  // A read with no tags needs no table.
  if (aTags_.length() == 0) return;
  std::vector<int> aPaddedFromUnpadded;
  try {
    const int nLength = length();
    aPaddedFromUnpadded.reserve(nLength);
    // aPaddedFromUnpadded[k] holds the padded read index of the (k+1)-th base. For example, bases
    // "a*cg" give 1, 3, 4.
    for (int n = 1; n <= nLength; ++n)
      if (!(*this)[n].bIsPad()) aPaddedFromUnpadded.push_back(n);
  } catch (std::bad_alloc&) {
    // Running out of memory for the table becomes an input error naming the read and its count of
    // called bases.
    RWCString soError = RWCString("could not get enough memory ") + RWCString((long)nGetNumberOfOmbryCalledBases()) +
                        " " + soName_;
    throw InputDataError(soError.data());
  }
  const int nUnpadded = (int)aPaddedFromUnpadded.size();
  // On a complemented read the table is reversed, so unpadded position 1 maps to the read's last
  // base as held.
  if (bComplemented_) {
    for (int i = 0, j = nUnpadded - 1; i < j; ++i, --j) std::swap(aPaddedFromUnpadded[i], aPaddedFromUnpadded[j]);
  }
  for (int n = 0; n < aTags_.length(); ++n) {
    tag* pTag = aTags_[n];
    LF_ASSERT(pTag->bCoordinatesAreUnpaddedRead_, "pTag->bCoordinatesAreUnpaddedRead_");
    const int nStart = pTag->nPaddedConsPosStart_;
    const int nEnd = pTag->nPaddedConsPosEnd_;
    // Positions outside 1 to the unpadded base count throw before they can index the table.
    if (nStart < 1 || nEnd < 1 || nStart > nUnpadded || nEnd > nUnpadded) {
      RWCString soError = RWCString("tag of type ") + pTag->soType_ + " on read " + soName_ +
                          " lies at unpadded read positions " + RWCString((long)nStart) + " to " +
                          RWCString((long)nEnd) + " but the read has " + RWCString((long)nUnpadded) + " bases";
      throw InputDataError(soError.data());
    }
    // Read index i sits at consensus position nAlignStart_ + i - 1; for example, an align start of
    // 101 and padded index 3 give 103. With the reversed table, a complemented read's start lands
    // above its end, so the two are swapped.
    int nNewStart = nAlignStart_ + aPaddedFromUnpadded[nStart - 1] - 1;
    int nNewEnd = nAlignStart_ + aPaddedFromUnpadded[nEnd - 1] - 1;
    if (bComplemented_) std::swap(nNewStart, nNewEnd);
    pTag->nPaddedConsPosStart_ = nNewStart;
    pTag->nPaddedConsPosEnd_ = nNewEnd;
    // Clearing the flag marks the tag as converted; a second call would fail the assertion above.
    pTag->bCoordinatesAreUnpaddedRead_ = false;
  }
}
