// A contig's settled orientation, kept as a "contigOrientation" whole-read
// item in one of its reads and applied again after loading.

#include <cstdlib>
#include <iostream>

#include "contig.h"
#include "soGetDateTime.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

// Keeps a contig's orientation as whole-read items of type contigOrientation, each saying whether
// the contig runs the same way as its read or opposite to it. fixOrientation removes any old items
// and adds one to a long read near the middle of the high-quality segment. addWholeReadItemsOf and
// takeOutWholeReadItemsOf keep aContigWholeReadItems_ in step with the contig's reads.
// complementContigIfNecessary reads the items back and complements the contig when they all agree
// it should be flipped.
static const char* szCONTIG_ORIENTATION = "contigOrientation";
static const char* szSAME_AS_READ = "same as read";
static const char* szOPPOSITE_READ = "opposite read";

void Contig::complementContigIfNecessary(RWCString& soErrorMessage) {
  soErrorMessage = "";
  const int nItems = aContigWholeReadItems_.length();
  if (nItems == 0) return;
  bool bAnswer = false;
  bool bInconsistent = false;
  for (int n = 0; n < nItems; ++n) {
    const wholeReadItem* pItem = aContigWholeReadItems_[n];
    const bool bReadComplemented = pItem->pLocFrag_->bComplemented_;
    bool bOpposite = false;
    if (pItem->soData_.bStartsWith(szSAME_AS_READ)) {
      bOpposite = false;
    } else if (pItem->soData_.bStartsWith(szOPPOSITE_READ)) {
      bOpposite = true;
    } else {
      throw InputDataError(RWCString("Error in whole read item in read ") + pItem->pLocFrag_->soGetName() +
                           " whole read item contains " + pItem->soData_ + " but should start with either " +
                           szSAME_AS_READ + " or " + szOPPOSITE_READ + "\n");
    }
    // A flip is needed when the read's current complementation differs from what its item
    // recorded. For example, an item saying "same as read" on a read that is now complemented asks
    // for a flip.
    const bool bComplement = bReadComplemented != bOpposite;
    if (n == 0)
      bAnswer = bComplement;
    else if (bComplement != bAnswer)
      bInconsistent = true;
  }
  // When the items disagree, the message lists every item's read and the contig is left as it is.
  if (bInconsistent) {
    soErrorMessage = "contigOrientation whole read items are inconsistent in reads ";
    for (int n = 0; n < nItems; ++n) soErrorMessage += RWCString(" ") + aContigWholeReadItems_[n]->pLocFrag_->soGetName();
    return;
  }
  if (bAnswer) complementContig();
}

void Contig::takeOutWholeReadItemsOf(const LocatedFragment* pLocFrag) {
  // The scan runs backwards so that removeAt never shifts an entry that has not been visited yet.
  // Items are matched by pointer, not by content.
  for (int n = aContigWholeReadItems_.length() - 1; n >= 0; --n)
    if (pLocFrag->aWholeReadItems_.indexByPointers(aContigWholeReadItems_[n]) >= 0) aContigWholeReadItems_.removeAt(n);
}

void Contig::addWholeReadItemsOf(const LocatedFragment* pLocFrag) {
  for (int n = 0; n < pLocFrag->aWholeReadItems_.length(); ++n) {
    wholeReadItem* pItem = pLocFrag->aWholeReadItems_[n];
    // Only contigOrientation items are added, and an item already listed is not added a second
    // time.
    if (pItem->soType_ == szCONTIG_ORIENTATION && aContigWholeReadItems_.indexByPointers(pItem) < 0)
      aContigWholeReadItems_.append(pItem);
  }
}

void Contig::unfixOrientation() {
  // Each item is removed from both the contig's list and its read's list before it is deleted, so
  // no list keeps a dangling pointer.
  for (int n = aContigWholeReadItems_.length() - 1; n >= 0; --n) {
    wholeReadItem* pItem = aContigWholeReadItems_.removeAt(n);
    LocatedFragment* pLocFrag = pItem->pLocFrag_;
    const int nIndex = pLocFrag->aWholeReadItems_.indexByPointers(pItem);
    if (nIndex >= 0) pLocFrag->aWholeReadItems_.removeAt(nIndex);
    delete pItem;
    pLocFrag->setChanged();
  }
}

void Contig::fixOrientation(RWCString& soErrorMessage) {
  soErrorMessage = "";
  unfixOrientation();
  const int nMean = nGetMeanAlignedRegionOfReads();
  if (nUnpaddedHighQualitySegmentStart_ == -2) setHighQualitySegment();
  // A segment bound that is not positive falls back to the contig's ends. For example, a segment
  // from 101 to 500 gives a middle of 300.
  const int nStart = nUnpaddedHighQualitySegmentStart_ > 0 ? nUnpaddedHighQualitySegmentStart_ : 1;
  const int nEnd = nUnpaddedHighQualitySegmentEnd_ > 0 ? nUnpaddedHighQualitySegmentEnd_ : nGetUnpaddedEndIndex();
  const int nMiddle = (nStart + nEnd) / 2;
  LocatedFragment* pChosen = nullptr;
  // The limit starts at twice the unpadded end, so any long-enough read whose centre is within
  // that distance can be chosen. Only a strictly closer read replaces the current choice, so ties
  // keep the earlier read.
  long lLimit = 2L * nGetUnpaddedEndIndex();
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->nGetAlignedLengthUnpadded() < nMean) continue;
    const long lDistance = labs((long)pLocFrag->nGetCenterOfAlignedRegionUnpadded() - nMiddle);
    if (lDistance < lLimit) {
      pChosen = pLocFrag;
      lLimit = lDistance;
    }
  }
  if (!pChosen) {
    soErrorMessage += RWCString("could not fix the orientation of contig ") + soName_ +
                      " (mean aligned length = " + RWCString((long)nMean) + ")";
    return;
  }
  // The text is chosen so that, while the read keeps its current strand,
  // complementContigIfNecessary finds no flip. For example, a complemented read gets "opposite
  // read", and true != true gives false.
  wholeReadItem* pItem = new wholeReadItem(pChosen, szCONTIG_ORIENTATION, "sorvel", soGetDateTime(2),
                                           pChosen->bComplemented_ ? szOPPOSITE_READ : szSAME_AS_READ);
  pItem->appendThyself();
  std::cerr << "contigOrientation wholeReadItem added to " << pChosen->soGetName() << std::endl;
  pChosen->setChanged();
}
