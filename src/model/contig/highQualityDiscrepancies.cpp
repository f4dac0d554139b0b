// High-quality discrepancies: positions where a good read base disagrees
// with the consensus and a read of another template shows the same base;
// the edits that keep the assembler from overlapping such reads; and the
// good disagreements of every read with a chosen reference read.

#include <memory>
#include <vector>

#include "contig.h"
#include "contigView.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "sorvelParameters.h"
#include "vekValVectorOfBool.h"
#include "vek_exception.h"

namespace {

// The padded position of an unpadded one, extending the numbering beyond
// both ends of the consensus.
int nPaddedExtended(Contig* pContig, int nUnpadded) {
  // Positions below 1 are returned unchanged. Past the last real base, each further step adds one
  // column. For example, U = 100 and L = 110 map 103 to 113.
  if (nUnpadded < 1) return nUnpadded;
  const int U = pContig->nGetUnpaddedEndIndex();
  if (nUnpadded > U) return pContig->length() + (nUnpadded - U);
  return pContig->nPaddedIndex(nUnpadded);
}

// Reads of one template: the same template record, or, for reads without
// one, the same template name.
bool bSameTemplate(LocatedFragment* p1, LocatedFragment* p2) {
  // If either read has a template record, the records must be the same one; names are compared
  // only when neither read has a record.
  if (p1->pSubcloneTemplate_ || p2->pSubcloneTemplate_) return p1->pSubcloneTemplate_ == p2->pSubcloneTemplate_;
  return p1->soGetTemplateName() == p2->soGetTemplateName();
}

}  // namespace

// Two passes over the reads. The first records, for each column, the first read whose good base
// disagrees with the consensus. The second reports each such column once, the first time a read of
// another template shows the same base there. That second read's quality is not checked.
void Contig::findMultipleHighQualityDiscrepancies(gotoList* pGotoList) {
  const int L = length();
  if (L == 0) return;
  const int nThreshold = pModelParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
  // The padded table from unpadded positions must be current before nPaddedExtended uses
  // nPaddedIndex.
  makePaddedFromUnpaddedCurrent();
  // Indexed by padded position 1..L; entry 0 is unused.
  std::vector<LocatedFragment*> aDiscrepantRead((size_t)L + 1, nullptr);
  vekValVectorOfBool aAlreadyRecorded(L, 1, "Contig::findMultipleHighQualityDiscrepancies2 aAlreadyRecorded");
  const Ntide* pCons = pNtides();

  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    const int nFrom = std::max(pLocFrag->nAlignClipStart_, 1);
    const int nTo = std::min(pLocFrag->nAlignClipEnd_, L);
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    for (int P = nFrom; P <= nTo; ++P) {
      // The read's bases are indexed from its align start, and the consensus from 0, hence the two
      // different offsets.
      const Ntide& nt = pRead[P - nAlignStart];
      const char cCons = pCons[P - 1].cBase_;
      if (nt.cBase_ == cCons) continue;
      if (nQualityForArithmetic(nt.ucQuality_) < nThreshold) continue;
      if (cCons == '*' || nt.cBase_ == '*') continue;
      if (!pLocFrag->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(P)) continue;
      if (pLocFrag->bIsWithinACompressionOrG_dropoutTag(P)) continue;
      if (aDiscrepantRead[P]) continue;
      // the read must be good over four real bases on each side
      const int U = nUnpaddedIndex(P);
      // The window runs four unpadded positions each side, clipped to the read's aligned span and
      // to the consensus. Every column in it, pads included, must reach the threshold.
      int nWindowFrom = std::max(std::max(nPaddedExtended(this, U - 4), nAlignStart), 1);
      int nWindowTo = std::min(std::min(nPaddedExtended(this, U + 4), pLocFrag->nGetAlignEnd()), L);
      if (nWindowFrom > nWindowTo) continue;
      bool bGood = true;
      for (int p = nWindowFrom; p <= nWindowTo && bGood; ++p)
        bGood = nQualityForArithmetic(pRead[p - nAlignStart].ucQuality_) >= nThreshold;
      if (bGood) aDiscrepantRead[P] = pLocFrag;
    }
  }

  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    const int nFrom = std::max(pLocFrag->nAlignClipStart_, 1);
    const int nTo = std::min(pLocFrag->nAlignClipEnd_, L);
    for (int P = nFrom; P <= nTo; ++P) {
      LocatedFragment* pD = aDiscrepantRead[P];
      if (!pD || pD == pLocFrag || aAlreadyRecorded[P]) continue;
      if (pLocFrag->ntGetFragFromConsPos(P).cBase_ != pD->ntGetFragFromConsPos(P).cBase_) continue;
      if (bSameTemplate(pLocFrag, pD)) continue;
      aAlreadyRecorded.setValue(P, true);
      const int U = nUnpaddedIndex(P);
      pGotoList->apGotoItem_.append(
          new gotoItem(this, pD, P, P, U, U, RWCString("confirmed by: ") + pLocFrag->soName_, true, nullptr));
    }
  }
}

// Sends a view of five columns on each side, and throws if no handler is installed.
void Contig::tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(int nConsPos) {
  auto pfn = getModelServices().pfnTellQuelpNotToOverlapReadsDiscrepantAtThisLocation;
  if (!pfn) throw ProgramLogicError("the edits that keep the assembler from overlapping reads are not installed\n");
  std::unique_ptr<ContigView> pView(pGetContigView(nConsPos - 5, nConsPos + 5));
  pfn(pView.get(), nConsPos, false, nullptr);
}

// Reports every column in the overlap where the read differs from the reference, is not 'x', and
// reaches the threshold. Pads are not excluded. The items are sorted by position at the end.
void Contig::searchForHighQualityDiscrepanciesWithReference(LocatedFragment* pReferenceRead, gotoList* pGotoList) {
  const int nThreshold = pModelParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
  const int nRefStart = pReferenceRead->nGetAlignStart();
  const int nRefEnd = pReferenceRead->nGetAlignEnd();
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag == pReferenceRead) continue;
    const int nFrom = std::max(pLocFrag->nGetAlignStart(), nRefStart);
    const int nTo = std::min(pLocFrag->nGetAlignEnd(), nRefEnd);
    for (int P = nFrom; P <= nTo; ++P) {
      const Ntide nt = pLocFrag->ntGetFragFromConsPos(P);
      if (nt.cBase_ == pReferenceRead->ntGetFragFromConsPos(P).cBase_ || nt.cBase_ == 'x') continue;
      if (nQualityForArithmetic(nt.ucQuality_) < nThreshold) continue;
      const int U = nUnpaddedIndex(P);
      pGotoList->apGotoItem_.append(new gotoItem(this, pLocFrag, P, P, U, U, "", true, nullptr));
    }
  }
  pGotoList->sortByPosition();
}
