/*
 * Builds two problem lists for one contig. Runs of low-quality consensus are found in a single
 * left-to-right scan of the padded consensus. Unaligned high-quality regions are added to the list
 * by each located fragment itself, in the contig's fragment order.
 */
#include "problemGotoLists.h"

#include "contig.h"
#include "modelSettings.h"

LowConsQualGotoList::LowConsQualGotoList(Contig* pContig) {
  const int nThreshold = nModelQualityThresholdForLowConsensusQuality();
  const int nLength = pContig->length();
  const Ntide* pCons = pContig->pNtides();
  int nRunStart = 0;
  int nRunEnd = 0;
  auto closeRun = [&]() {
    apGotoItem_.append(new gotoItem(pContig, nullptr, nRunStart, nRunEnd, pContig->nUnpaddedIndex(nRunStart),
                                    pContig->nUnpaddedIndex(nRunEnd), "base quality below threshold", true,
                                    nullptr));
    // Consensus positions start at 1, so 0 means no run is open.
    nRunStart = 0;
  };
  for (int nConsPos = 1; nConsPos <= nLength; ++nConsPos) {
    const Ntide& nt = pCons[nConsPos - 1];
    // Pads are skipped without changing the run state, so a run that spans a pad stays one entry.
    if (nt.bIsPad()) continue;
    const int nQuality = nt.ucQuality_;
    // The ucQualityLowEdited value counts as low whatever the threshold; with threshold 25,
    // qualities 10 and 25 extend a run and 26 closes it.
    if (nQuality <= nThreshold || nQuality == ucQualityLowEdited) {
      if (nRunStart == 0) nRunStart = nConsPos;
      nRunEnd = nConsPos;
    } else if (nRunStart != 0) {
      closeRun();
    }
  }
  // A run still open at the contig's end is closed here, since no later high base would close it.
  if (nRunStart != 0) closeRun();
}

unalignedHighQualityRegionsGotoList::unalignedHighQualityRegionsGotoList(Contig* pContig,
                                                                         bool bIncludeWhollyUnalignedReads) {
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n)
    pContig->apLocatedFragment_[n]->addUnalignedHighQualityRegionsToList(this, bIncludeWhollyUnalignedReads);
}
