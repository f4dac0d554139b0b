/*
 * Represents the gap between two contig ends. Both the contigs and the tags are stored in
 * contig-name order, so a pair reads the same whichever order its ends are given in. It also
 * builds a text description, adds clipped low-quality bases to the gap size, and clears template
 * conflicts. Printing potential joins goes through a global hook and throws when the hook is
 * unset. contigEndReadList checks its end code and orders lists by contig name, then end.
 */
#include "contigEndPair.h"

#include "contig.h"
#include "subcloneTTemplate.h"
#include "tag.h"
#include "vek_exception.h"

// Starts null; while it is null, printPotentialJoinsThisContigEndPair throws.
void (*pfnPrintPotentialJoinsThisContigEndPair)(contigEndPair* pPair) = nullptr;

const char* szEndName(int nWhichEnd) {
  if (nWhichEnd == nLeftGap) return "left end";
  if (nWhichEnd == nRightGap) return "right end";
  return "unknown end";
}

contigEndPair::contigEndPair(Contig* pContigA, Contig* pContigB, int nWhichEndA, int nWhichEndB)
    : bUserDefined_(false),
      nNumberOfLinks_(0),
      bGapSizeFromTag_(false),
      nGapSize_(0),
      nHighQualityGapSize_(0),
      bMinilibrarySuggested_(false),
      pMinilibraryTemplates_(nullptr),
      pTemplates_(nullptr) {
  // On equal names, B is stored first.
  const bool bAFirst = pContigA->soGetName() < pContigB->soGetName();
  pContig_[0] = bAFirst ? pContigA : pContigB;
  nWhichEnd_[0] = bAFirst ? nWhichEndA : nWhichEndB;
  pContig_[1] = bAFirst ? pContigB : pContigA;
  nWhichEnd_[1] = bAFirst ? nWhichEndB : nWhichEndA;
  pTag_[0] = pTag_[1] = nullptr;
  nUnpaddedStartOfEnd_[0] = nUnpaddedStartOfEnd_[1] = 0;
}

contigEndPair::contigEndPair()
    : bUserDefined_(false),
      nNumberOfLinks_(0),
      bGapSizeFromTag_(false),
      nGapSize_(0),
      nHighQualityGapSize_(0),
      bMinilibrarySuggested_(false),
      pMinilibraryTemplates_(nullptr),
      pTemplates_(nullptr) {
  pContig_[0] = pContig_[1] = nullptr;
  // -666 is neither end, so szEndName gives "unknown end".
  nWhichEnd_[0] = nWhichEnd_[1] = -666;
  pTag_[0] = pTag_[1] = nullptr;
  nUnpaddedStartOfEnd_[0] = nUnpaddedStartOfEnd_[1] = 0;
}

void contigEndPair::recordTags(tag* pTagA, tag* pTagB) {
  // Orders the tags by their contigs' names, the same rule the constructor applies to the contigs.
  const bool bAFirst = pTagA->pContig_->soGetName() < pTagB->pContig_->soGetName();
  pTag_[0] = bAFirst ? pTagA : pTagB;
  pTag_[1] = bAFirst ? pTagB : pTagA;
}

RWCString contigEndPair::soGetDescription() const {
  Contig* pA = pContig_[0];
  Contig* pB = pContig_[1];
  RWCString so = pA->soGetName() + " " + szEndName(nWhichEnd_[0]) + " to " + pB->soGetName() + " " +
                 szEndName(nWhichEnd_[1]) + "  (";
  const RWCString soA = pA->soGetAbbreviatedName();
  const RWCString soB = pB->soGetAbbreviatedName();
  if (nWhichEnd_[0] != nWhichEnd_[1]) {
    // For example, A's left end facing B's right end gives "B-A".
    so += nWhichEnd_[0] == nLeftGap ? soB + "-" + soA : soA + "-" + soB;
  } else if (nWhichEnd_[0] == nLeftGap) {
    // the shorter contig complemented first
    const bool bAShorter = pA->length() <= pB->length();
    so += bAShorter ? soA + "c-" + soB : soB + "c-" + soA;
  } else {
    // the longer contig first, the shorter complemented after it
    const bool bALonger = pA->length() > pB->length();
    so += bALonger ? soA + "-" + soB + "c" : soB + "-" + soA + "c";
  }
  so += ")";
  return so;
}

void contigEndPair::calculateHighQualityGapSize() {
  // For example, a gap of 100 with 20 and 30 clipped bases gives 150.
  nHighQualityGapSize_ = nGapSize_ + pContig_[0]->nGetUnpaddedClippedLowQualityBases(nWhichEnd_[0]) +
                         pContig_[1]->nGetUnpaddedClippedLowQualityBases(nWhichEnd_[1]);
  VEK_ASSERT(nHighQualityGapSize_ >= nGapSize_);
}

void contigEndPair::makeAllTemplatesConsistent() {
  if (!pTemplates_) return;
  for (int n = 0; n < pTemplates_->length(); ++n) {
    subcloneTTemplate* pSub = (*pTemplates_)[n];
    // The conflict flag is cleared before usability is decided again.
    pSub->bConflictsWithGapNeighbor_ = false;
    pSub->determineIfOKToUseTemplate();
  }
}

void contigEndPair::printPotentialJoinsThisContigEndPair() {
  if (!pfnPrintPotentialJoinsThisContigEndPair)
    throw InputDataError("the comparison of contig ends is not available in this version: " + soGetDescription());
  pfnPrintPotentialJoinsThisContigEndPair(this);
}

contigEndReadList::contigEndReadList(Contig* pContig, int nWhichEnd)
    : pContig_(pContig), nWhichEnd_(nWhichEnd), aTrindleInfoForReads_(0, "") {
  // Any end code other than left or right fails here.
  if (!(nWhichEnd == nLeftGap || nWhichEnd == nRightGap))
    throwFailedAssertion("contigEndPair.cpp", __LINE__, "( nWhichEnd == nLeftGap ) || ( nWhichEnd == nRightGap )");
}

bool contigEndReadList::operator<(const contigEndReadList& other) const {
  if (pContig_ != other.pContig_) {
    const RWCString soThis = pContig_->soGetName();
    const RWCString soOther = other.pContig_->soGetName();
    // Different contig objects with the same name compare not less in either direction.
    return soThis < soOther;
  }
  // Within one contig, the right end sorts before the left end.
  return nWhichEnd_ == nRightGap && other.nWhichEnd_ == nLeftGap;
}
