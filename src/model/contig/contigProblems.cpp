// The problems array of a contig (bases under a single subclone, under a
// high-quality discrepancy, under an unaligned high-quality region) that
// primer picking checks candidates against, and the ranges where PCR
// primers are sought at the contig's ends.

#include <string>
#include <unordered_map>
#include <vector>

#include "contig.h"
#include "modelParameters.h"
#include "primerType.h"
#include "problemGotoLists.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"

namespace {

// Flag bits OR-ed into each byte of the problems array, so one unpadded position can carry several
// kinds at once; bIsThereAProblemHere reports them in this order of priority when more than one is
// set.
const unsigned char ucSingleSubclone = 1;
const unsigned char ucHighQualityDiscrepancy = 2;
const unsigned char ucUnalignedHighQualityRegion = 4;

}  // namespace

// Rebuilds the array from scratch: entry u holds the flags of unpadded position u, entry 0 is
// unused, and every entry starts at zero. Each kind is added only when its bool is set, so a kind
// left out reads as no problem everywhere.
void Contig::findProblemsInContig(bool bSingleSubcloneBases, bool bHighQualityDiscrepancies,
                                  bool bUnalignedHighQualityRegions) {
  delete pProblemsArray_;
  // Nulling before the allocation means that if it throws, the pointer is null rather than
  // dangling, and bIsThereAProblemHere will try to rebuild on its next call.
  pProblemsArray_ = nullptr;
  pProblemsArray_ = new RWTValVector<unsigned char>((size_t)nGetUnpaddedSeqLength() + 1, 0, "Contig::pProblemsArray_");
  if (bSingleSubcloneBases) addSingleSubcloneBasesToProblemsArray();
  if (bHighQualityDiscrepancies) addHighQualityDiscrepanciesToProblemsArray();
  if (bUnalignedHighQualityRegions) addUnalignedHighQualityRegionsToProblemsArray();
}

// Flags unpadded positions whose covering aligned reads share a single template. A position no
// aligned read covers keeps nNoRead, which is not nSeveralTemplates, so it is flagged as well.
void Contig::addSingleSubcloneBasesToProblemsArray() {
  const int L = length();
  const int U = nGetUnpaddedSeqLength();
  // per padded position: the template seen there (-1 none, -2 several);
  // templates are numbered by name once rather than compared per base
  const int nNoRead = -1;
  const int nSeveralTemplates = -2;
  // Indexed by padded position 1..L; entry 0 is never read.
  std::vector<int> aPaddedContigOfReadPtrs((size_t)L + 1, nNoRead);
  std::unordered_map<std::string, int> aTemplateNumbers;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    const std::string sTemplate(pLocFrag->soGetTemplateName().data());
    // emplace leaves an existing entry alone, so the first read of a template fixes its number:
    // reads of templates a, b, a get 0, 1, 0.
    const int nTemplate = aTemplateNumbers.emplace(sTemplate, (int)aTemplateNumbers.size()).first->second;
    // The clip range is clamped to 1..L so it can index the per-position vector.
    const int nFrom = pLocFrag->nAlignClipStart_ > 1 ? pLocFrag->nAlignClipStart_ : 1;
    const int nTo = pLocFrag->nAlignClipEnd_ < L ? pLocFrag->nAlignClipEnd_ : L;
    for (int p = nFrom; p <= nTo; ++p) {
      int& nSlot = aPaddedContigOfReadPtrs[p];
      // Each slot moves from nNoRead to the first template number, keeps that number for reads of
      // the same template, and becomes nSeveralTemplates, for good, once a second template
      // appears.
      if (nSlot == nNoRead)
        nSlot = nTemplate;
      else if (nSlot != nSeveralTemplates && nSlot != nTemplate)
        nSlot = nSeveralTemplates;
    }
  }
  for (int p = 1; p <= L; ++p) {
    if (aPaddedContigOfReadPtrs[p] == nSeveralTemplates) continue;
    // The bounds check keeps any unpadded index outside 1..U out of the array.
    const int u = nUnpaddedIndex(p);
    if (u >= 1 && u <= U) (*pProblemsArray_)[u] |= ucSingleSubclone;
  }
}

// Flags positions where an aligned read has a base of at least the threshold quality that differs
// from the consensus base, unless the read is unaligned or too near its unaligned part there, or a
// compression or G dropout tag covers it. This pass walks the align range, whereas the
// single-subclone pass walks the align clip range.
void Contig::addHighQualityDiscrepanciesToProblemsArray() {
  const int L = length();
  const int U = nGetUnpaddedSeqLength();
  const int nThreshold = pModelParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    const int nFrom = pLocFrag->nGetAlignStart() > 1 ? pLocFrag->nGetAlignStart() : 1;
    const int nTo = pLocFrag->nGetAlignEnd() < L ? pLocFrag->nGetAlignEnd() : L;
    for (int p = nFrom; p <= nTo; ++p) {
      const Ntide nt = pLocFrag->ntGetFragFromConsPos(p);
      // The comparison is at-or-above: with a threshold of 40, quality 40 counts and 39 does not.
      if (nQualityForArithmetic(nt.ucQuality_) < nThreshold) continue;
      if (nt.cBase_ == (*this)[p].cBase_) continue;
      if (!pLocFrag->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(p)) continue;
      if (pLocFrag->bIsWithinACompressionOrG_dropoutTag(p)) continue;
      const int u = nUnpaddedIndex(p);
      if (u >= 1 && u <= U) (*pProblemsArray_)[u] |= ucHighQualityDiscrepancy;
    }
  }
}

// The goto list already gives unpadded ranges, so each is only clamped to 1..U and flagged, with
// no padded conversion.
void Contig::addUnalignedHighQualityRegionsToProblemsArray() {
  const int U = nGetUnpaddedSeqLength();
  unalignedHighQualityRegionsGotoList regions(this, false);
  for (int n = 0; n < regions.nGetNumGotoItems(); ++n) {
    const gotoItem* pItem = regions.apGotoItem_[n];
    const int nFrom = pItem->nUnpaddedStart_ > 1 ? pItem->nUnpaddedStart_ : 1;
    const int nTo = pItem->nUnpaddedEnd_ < U ? pItem->nUnpaddedEnd_ : U;
    for (int u = nFrom; u <= nTo; ++u) (*pProblemsArray_)[u] |= ucUnalignedHighQualityRegion;
  }
  // clearAndDestroy deletes the items the local list holds before the list goes out of scope.
  regions.apGotoItem_.clearAndDestroy();
}

// Builds the array on first use, marking only the kinds the parameters say primers must avoid. It
// then scans the range clamped to 1..U and returns true at the first nonzero entry, setting
// nReason by priority: single subclone, then high-quality discrepancy, then unaligned region. When
// it returns false, nReason is left untouched. Once built, the array is not rebuilt here when the
// parameters change.
bool Contig::bIsThereAProblemHere(int nUnpaddedStart, int nUnpaddedEnd, int& nReason) {
  if (!pProblemsArray_) {
    sorvelParameters* pCP = pModelParameters();
    findProblemsInContig(!pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_,
                         !pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_,
                         !pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_);
  }
  // The bound comes from the array itself, so it matches the length it was built for even if the
  // contig has changed since.
  const int U = pProblemsArray_->length() - 1;
  for (int u = nUnpaddedStart > 1 ? nUnpaddedStart : 1; u <= nUnpaddedEnd && u <= U; ++u) {
    const unsigned char uc = (*pProblemsArray_)[u];
    if (uc == 0) continue;
    if (uc & ucSingleSubclone)
      nReason = nPrimerInSingleSubcloneRegion;
    else if (uc & ucHighQualityDiscrepancy)
      nReason = nPrimerAtHighQualityDiscrepancy;
    else
      nReason = nPrimerAtUnalignedHighQualityRegion;
    return true;
  }
  return false;
}

// Sets the window [start, start+W] inside the high-quality segment, B bases in from its end. For
// example, with a segment start of 50, B 20 and W 100, the left window is 70..170; with a segment
// end of 900 it is 780..880. A value of -2 means the segment has not been computed yet, and -1
// means there is none, in which case the contig end is used. After clamping to 1..U, bEmpty marks
// a window left empty; for example, U 60 with start 70 clamps the end to 60.
void Contig::getUnpaddedRangeForMakingPCRPrimers(int nWhichEnd, int& nUnpaddedStart, int& nUnpaddedEnd,
                                                 bool& bEmpty) {
  sorvelParameters* pCP = pModelParameters();
  const int B = pCP->nPrimersMakePCRPrimersThisManyBasesBackFromEndOfHighQualitySegment_;
  const int W = pCP->nPrimersWindowSizeInLookingToUse_;
  const int U = nGetUnpaddedSeqLength();
  if (nUnpaddedHighQualitySegmentStart_ == -2 || nUnpaddedHighQualitySegmentEnd_ == -2) setHighQualitySegment();
  if (nWhichEnd == nLeftGap) {
    nUnpaddedStart = (nUnpaddedHighQualitySegmentStart_ == -1 ? 1 : nUnpaddedHighQualitySegmentStart_) + B;
    nUnpaddedEnd = nUnpaddedStart + W;
  } else {
    nUnpaddedEnd = (nUnpaddedHighQualitySegmentEnd_ == -1 ? U : nUnpaddedHighQualitySegmentEnd_) - B;
    nUnpaddedStart = nUnpaddedEnd - W;
  }
  if (nUnpaddedStart < 1) nUnpaddedStart = 1;
  if (nUnpaddedEnd > U) nUnpaddedEnd = U;
  bEmpty = nUnpaddedEnd < nUnpaddedStart;
}

// Gives the padded position of the window's anchor point: B bases in from the segment's start or
// end, clamped only on the side that can overflow.
int Contig::nGetPaddedConsPosForMakingPCRPrimers(int nWhichEnd) {
  const int B = pModelParameters()->nPrimersMakePCRPrimersThisManyBasesBackFromEndOfHighQualitySegment_;
  const int U = nGetUnpaddedSeqLength();
  if (nUnpaddedHighQualitySegmentStart_ == -2 || nUnpaddedHighQualitySegmentEnd_ == -2) setHighQualitySegment();
  int nUnpadded;
  if (nWhichEnd == nLeftGap) {
    nUnpadded = (nUnpaddedHighQualitySegmentStart_ == -1 ? 1 : nUnpaddedHighQualitySegmentStart_) + B;
    if (nUnpadded > U) nUnpadded = U;
  } else {
    nUnpadded = (nUnpaddedHighQualitySegmentEnd_ == -1 ? U : nUnpaddedHighQualitySegmentEnd_) - B;
    if (nUnpadded < 1) nUnpadded = 1;
  }
  return nPaddedIndex(nUnpadded);
}
