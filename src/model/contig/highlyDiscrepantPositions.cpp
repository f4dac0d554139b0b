// Highly discrepant positions: consensus columns where enough good read
// bases disagree with the consensus base. Listed as navigation entries, or
// kept in two bit vectors of the contig (substitutions, indels) for the
// assembly view, cached while the contig and the criteria stay the same.

#include <cctype>
#include <cstdio>
#include <memory>

#include "consensusBaseClasses.h"
#include "contig.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "rwt2dvalvector.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vekValVectorOfBool.h"
#include "vek_exception.h"

namespace {

// Counts, for each consensus column, the good read bases of each base class, then flags columns
// where enough of them differ from the consensus class while the depth stays within a cap. In
// cache mode the flags go into two bit vectors of the contig, one for indel columns and one for
// the rest, and the criteria are stored so that a later call with the same criteria returns at
// once. In list mode each flagged column becomes a goto item in a temporary list.
// addConsolidatedTempGotoListToGotoList then moves those items to the caller's list, merging runs
// of adjacent indel items when the model parameter asks for it.
const int nRunModeEditor = 1;
// Non-null tag put in a gotoItem's user data to mark an indel entry; the consolidation step
// compares user data only against this exact address.
void* const pIndelMark = (void*)1;

}  // namespace

// Works in two modes. With bMakeGotoList false, results go to the cached bit vectors and pGotoList
// is not used. With it true, the cache is neither read nor changed, and pGotoList must be non-null
// or a failed assertion is thrown.
void Contig::navigateByHighlyDiscrepantPositions(int nMinDiscrepantReads, int nMaxDepthOfCoverage,
                                                 int nIgnoreBasesBelowThisQuality, bool bJustListIndels,
                                                 bool bIgnoreOtherReadsStartingAtSameLocation,
                                                 bool bIgnoreIfListedBasesInConsensus,
                                                 const RWCString& soIgnoreIfTheseBasesInConsensus, bool bMakeGotoList,
                                                 gotoList* pGotoList) {
  const int L = length();
  if (!bMakeGotoList) {
    // the cache is keyed by every criterion that changes the result
    if (bDiscrepanciesAreCached_ && nDiscrepanciesCacheMinDiscrepantReads_ == nMinDiscrepantReads &&
        nDiscrepanciesCacheMaxDepthOfCoverage_ == nMaxDepthOfCoverage &&
        nDiscrepanciesCacheIgnoreBasesBelowThisQuality_ == nIgnoreBasesBelowThisQuality &&
        bDiscrepanciesCacheIgnoreOtherReadsStartingAtSameLocation_ == bIgnoreOtherReadsStartingAtSameLocation &&
        bDiscrepanciesCacheJustListIndels_ == bJustListIndels &&
        bDiscrepanciesCacheIgnoreIfListedBasesInConsensus_ == bIgnoreIfListedBasesInConsensus &&
        (!bIgnoreIfListedBasesInConsensus ||
         soDiscrepanciesCacheIgnoreIfTheseBasesInConsensus_ == soIgnoreIfTheseBasesInConsensus))
      return;
    // The old vectors are freed and the flag cleared before the new allocations, so if an
    // allocation throws, the contig is left uncached with null pointers.
    delete paDiscrepanciesNotIndels_;
    delete paDiscrepanciesJustIndels_;
    paDiscrepanciesNotIndels_ = nullptr;
    paDiscrepanciesJustIndels_ = nullptr;
    bDiscrepanciesAreCached_ = false;
    // Both vectors have L entries starting at index 1, so they are addressed directly by padded
    // consensus position.
    paDiscrepanciesNotIndels_ = new vekValVectorOfBool(L, 1, "Contig::paDiscrepanciesNotIndels_");
    paDiscrepanciesJustIndels_ = new vekValVectorOfBool(L, 1, "Contig::paDiscrepanciesJustIndels_");
  } else if (!pGotoList) {
    throwFailedAssertion("contig.cpp", __LINE__, "pGotoList");
  }

  // Holds L rows of nNumberOfBaseClasses counts, first row 1. Below it is read through the raw
  // array, where consensus position p and class c sit at (p - 1) * nNumberOfBaseClasses + c.
  RWT2DValVector<int> aACGTAtEachConsPos(L, nNumberOfBaseClasses, 1,
                                         "navigateByHighlyDiscrepantPositions::aACGTAtEachConsPos");
  const int nReads = apLocatedFragment_.length();
  const bool bProgress = nReads > 100000;
  if (bProgress) {
    printf("navigateByHighlyDiscrepant positions");
    fflush(stdout);
  }
  std::unique_ptr<vekValVectorOfBool> pStarts;
  // Only the first read in list order at each align start is counted. This test runs before the
  // unaligned and reference-read test, so a later read at the same start is skipped even when the
  // first one is then excluded.
  if (bIgnoreOtherReadsStartingAtSameLocation) {
    const int nFirst = nFirstDisplayableContigPos_;
    const int nCount = nLastDisplayableContigPos_ - nFirst + 1;
    pStarts.reset(new vekValVectorOfBool(nCount > 0 ? nCount : 0, nFirst,
                                         "allHighQualityReadsDisagreeWithConsensus::aNumberOfReadsStartingAtThisPosition"));
  }
  const bool bEditor = pModelParameters()->nWhatIsRunning_ == nRunModeEditor;
  int* pCounts = aACGTAtEachConsPos.pArray_;
  for (int j = 0; j < nReads; ++j) {
    LocatedFragment* pLocFrag = apLocatedFragment_[j];
    if (pStarts) {
      if ((*pStarts)[pLocFrag->nAlignStart_]) continue;
      pStarts->setValue(pLocFrag->nAlignStart_, true);
    }
    if (pLocFrag->bWholeReadUnaligned_ || pLocFrag == pReferenceRead_) continue;
    // The aligned clip range is clamped to 1..L; for example, a clip range of 0..50 in a contig of
    // length 40 counts positions 1..40.
    const int nFrom = pLocFrag->nAlignClipStart_ > 1 ? pLocFrag->nAlignClipStart_ : 1;
    const int nTo = pLocFrag->nAlignClipEnd_ < L ? pLocFrag->nAlignClipEnd_ : L;
    if (nFrom > nTo) continue;
    if (j != 0 && j % 100000 == 0 && bEditor) {
      printf(".");
      fflush(stdout);
    }
    // the first and last positions are checked against the table's range
    aACGTAtEachConsPos.checkIfInRange(nFrom, 0);
    aACGTAtEachConsPos.checkIfInRange(nTo, nNumberOfBaseClasses - 1);
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    for (int p = nFrom; p <= nTo; ++p) {
      // Read bases are stored from nAlignStart_ onward, so consensus position p is read index p -
      // nAlignStart.
      const Ntide& nt = pRead[p - nAlignStart];
      // 'x' bases get quality 0, so they are counted only when the threshold is 0 or below.
      const int nQuality = nt.cBase_ == 'x' ? 0 : nQualityForArithmetic(nt.ucQuality_);
      if (nQuality >= nIgnoreBasesBelowThisQuality)
        ++pCounts[(long long)(p - 1) * nNumberOfBaseClasses + nNumberFromBase3(nt.cBase_)];
    }
  }
  if (bProgress) {
    printf("done\n");
    fflush(stdout);
  }

  // Lookup table by consensus character. Both cases of each listed character are excluded; for
  // example, listing "n" skips columns whose consensus is n or N.
  bool bConsidered[256];
  for (bool& b : bConsidered) b = true;
  if (bIgnoreIfListedBasesInConsensus)
    for (int n = 0; n < (int)soIgnoreIfTheseBasesInConsensus.length(); ++n) {
      const unsigned char c = (unsigned char)soIgnoreIfTheseBasesInConsensus[n];
      bConsidered[(unsigned char)tolower(c)] = false;
      bConsidered[(unsigned char)toupper(c)] = false;
    }

  std::unique_ptr<gotoList> pTempGotoList;
  if (bMakeGotoList) {
    pTempGotoList.reset(new gotoList);
    pTempGotoList->apGotoItem_.increaseButNotDecreaseMaxLength(100);
    pTempGotoList->apGotoItem_.fGrowthFactor_ = 1;
  }
  const Ntide* pCons = pNtides();
  for (int p = 1; p <= L; ++p) {
    const char cCons = pCons[p - 1].cBase_;
    if (!bConsidered[(unsigned char)cCons]) continue;
    const int K = nNumberFromBase3(cCons);
    const int* pC = pCounts + (long long)(p - 1) * nNumberOfBaseClasses;
    int nTotal = 0;
    int nDiscrepant = 0;
    // nTotal sums every class, and nDiscrepant sums the non-consensus classes. With
    // bJustListIndels, only pads count unless the consensus itself is a pad, in which case every
    // other class counts. Example: consensus A with counts A 10, C 3, pad 2 gives 5 discrepant
    // normally and 2 with bJustListIndels.
    for (int k = 0; k < nNumberOfBaseClasses; ++k) {
      nTotal += pC[k];
      if (k == K) continue;
      if (bJustListIndels && K != nClassPad && k != nClassPad) continue;
      nDiscrepant += pC[k];
    }
    // A column is dropped if it has no counted bases, fewer disagreeing bases than the minimum, or
    // more counted bases than nMaxDepthOfCoverage.
    if (!(nTotal > 0 && nDiscrepant >= nMinDiscrepantReads && nTotal <= nMaxDepthOfCoverage)) continue;
    // A column is an indel when the consensus is a pad, or when at least nMinDiscrepantReads bases
    // there are pads. This holds whether or not bJustListIndels is set.
    const bool bIndel = K == nClassPad || pC[nClassPad] >= nMinDiscrepantReads;
    if (!bMakeGotoList) {
      (bIndel ? paDiscrepanciesJustIndels_ : paDiscrepanciesNotIndels_)->setValue(p, true);
      continue;
    }
    // nTotal is above zero here, so the percentages never divide by zero.
    auto pct = [&](int k) { return 100.0 * pC[k] / nTotal; };
    auto mark = [&](int k) { return k == K ? 'r' : ' '; };
    // The text gives count and percent for classes 0 to 3 and the pad class, with 'r' after the
    // consensus class. It ends with the comma-formatted unpadded position in an 11-wide field and
    // the contig name; the consolidation step searches for that "%11s %s" ending.
    const RWCString soText =
        soFormat("%3d %5.1f%%%c %3d %5.1f%%%c %3d %5.1f%%%c %3d %5.1f%%%c %3d %5.1f%%%c %11s %s", pC[0], pct(0),
                 mark(0), pC[1], pct(1), mark(1), pC[2], pct(2), mark(2), pC[3], pct(3), mark(3), pC[nClassPad],
                 pct(nClassPad), mark(nClassPad), soAddCommas(nUnpaddedIndex(p)).data(), soName_.data());
    const int nUnpadded = nUnpaddedIndex(p);
    pTempGotoList->apGotoItem_.append(
        new gotoItem(this, nullptr, p, p, nUnpadded, nUnpadded, soText, false, bIndel ? pIndelMark : nullptr));
  }

  // The criteria are stored only after both vectors are complete, so an exception during the scan
  // leaves the cache flag false.
  if (!bMakeGotoList) {
    bDiscrepanciesAreCached_ = true;
    nDiscrepanciesCacheMinDiscrepantReads_ = nMinDiscrepantReads;
    nDiscrepanciesCacheMaxDepthOfCoverage_ = nMaxDepthOfCoverage;
    nDiscrepanciesCacheIgnoreBasesBelowThisQuality_ = nIgnoreBasesBelowThisQuality;
    bDiscrepanciesCacheIgnoreOtherReadsStartingAtSameLocation_ = bIgnoreOtherReadsStartingAtSameLocation;
    bDiscrepanciesCacheJustListIndels_ = bJustListIndels;
    bDiscrepanciesCacheIgnoreIfListedBasesInConsensus_ = bIgnoreIfListedBasesInConsensus;
    soDiscrepanciesCacheIgnoreIfTheseBasesInConsensus_ = soIgnoreIfTheseBasesInConsensus;
    return;
  }
  addConsolidatedTempGotoListToGotoList(pTempGotoList.release(), pGotoList);
}

// Takes ownership of the temporary list object, which pOwned deletes on return. Each of its items
// is either appended to pGotoList or deleted during a merge.
void Contig::addConsolidatedTempGotoListToGotoList(gotoList* pTempGotoList, gotoList* pGotoList) {
  std::unique_ptr<gotoList> pOwned(pTempGotoList);
  vekPtrOrderedVector<gotoItem>& aTemp = pTempGotoList->apGotoItem_;
  const int nLen = aTemp.length();
  pGotoList->apGotoItem_.increaseButNotDecreaseMaxLength(pGotoList->apGotoItem_.length() + nLen);
  // With merging off, every item is passed through unchanged, indel tags included.
  if (!pModelParameters()->bNavigateByHighlyDiscrepantPositionsStopOnlyOnceAtAnIndel_) {
    for (int n = 0; n < nLen; ++n) pGotoList->apGotoItem_.append(aTemp[n]);
    return;
  }
  int n = 0;
  while (n < nLen) {
    gotoItem* pE = aTemp[n];
    if (pE->pUserData_ != pIndelMark) {
      pGotoList->apGotoItem_.append(pE);
      ++n;
      continue;
    }
    // A run extends over indel items whose padded start is exactly one past the previous item's
    // end. For example, indel items at 100, 101, 102 and 105 give the run 100..102, and 105 starts
    // a new one.
    int nLast = n;
    while (nLast + 1 < nLen && aTemp[nLast + 1]->pUserData_ == pIndelMark &&
           aTemp[nLast + 1]->nPaddedStart_ == aTemp[nLast]->nPaddedEnd_ + 1)
      ++nLast;
    if (nLast > n) {
      Contig* pContig = pE->pContig_;
      const int nPaddedEnd = aTemp[nLast]->nPaddedEnd_;
      const RWCString soStart = soAddCommas(pE->nUnpaddedStart_);
      const RWCString soEnding = soFormat("%11s %s", soStart.data(), pContig->soName_.data());
      RWCString soText = pE->soFullDescription_;
      // The old single-position ending is cut only if the text really ends with it, so other text
      // keeps its layout before the range is added.
      if (soText.length() >= soEnding.length() && soText.bEndsWith(soEnding))
        soText.truncate(soText.length() - soEnding.length());
      const int nUnpaddedEnd = pContig->nUnpaddedIndex(nPaddedEnd);
      // The range is written as start-end followed by '*', for example "1,200-1,203*", in the same
      // 11-wide field.
      const RWCString soRange = soFormat("%s-%s*", soStart.data(), soAddCommas(nUnpaddedEnd).data());
      soText += soFormat("%11s %s", soRange.data(), pContig->soName_.data());
      pE->soFullDescription_ = soText;
      pE->nPaddedEnd_ = nPaddedEnd;
      pE->nUnpaddedEnd_ = nUnpaddedEnd;
      // Merged items lose the indel tag, while a lone indel item keeps it.
      pE->pUserData_ = nullptr;
      // Items absorbed into the first item of the run are deleted here and never appended.
      for (int m = n + 1; m <= nLast; ++m) delete aTemp[m];
    }
    pGotoList->apGotoItem_.append(pE);
    n = nLast + 1;
  }
}
