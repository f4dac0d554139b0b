// What the species analyses share: the choice of a species' reads, their
// single-signal arrays, the removal of the columns no species keeps and the
// columns that lie between two agreeing flanks.

#include "speciesColumns.h"

#include <algorithm>

#include "autoReport.h"
#include "contig.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesMasks.h"
#include "vek_exception.h"

// Any array the failing call left behind is deleted before the assertion. On success the caller
// owns the array.
VEKValOrderedOffsetVector<char>* pSingleSignalArray(LocatedFragment* pRead) {
  VEKValOrderedOffsetVector<char>* pArray = nullptr;
  if (!pRead->bGetSingleSignalBasesConsensusLength(pArray)) {
    delete pArray;
    failAnalysisAssertion(vekBaseName(__FILE__), __LINE__,
                          "pLocFrag->bGetSingleSignalBasesConsensusLength( pSingleSignalArray )",
                          "could not get the single-signal information of read " + pRead->soName_ + " of contig " +
                              pRead->pContig_->soGetName());
  }
  return pArray;
}

VEKValOrderedOffsetVector<char>* pSingleSignalArrayAsItIs(LocatedFragment* pRead) {
  VEKValOrderedOffsetVector<char>* pArray = nullptr;
  // a failure has said why on standard error; the array is whole all the same
  pRead->bGetSingleSignalBasesConsensusLength(pArray);
  return pArray;
}

// The source place and expression come from the caller, so a failure names the caller's place; the
// returned unique_ptr owns the areas.
std::unique_ptr<vekValVector<float>> relativeAreasOf(LocatedFragment* pRead, const char* szSourceFile, int nLine,
                                                     const char* szExpression) {
  vekValVector<float>* p = nullptr;
  if (!pRead->bGetSingleSignalRelativeAreas(p)) {
    delete p;
    failAnalysisAssertion(szSourceFile, nLine, szExpression,
                          "could not get the relative areas of the uncalled bases of read " + pRead->soName_ +
                              " of contig " + pRead->pContig_->soGetName());
  }
  return std::unique_ptr<vekValVector<float>>(p);
}

void getRelativeAreasOfStrands(LocatedFragment* pForwardRead, LocatedFragment* pReverseRead, const char* szSourceFile,
                               int nLine, std::unique_ptr<vekValVector<float>>& areasF,
                               std::unique_ptr<vekValVector<float>>& areasR) {
  // The forward read is asked first, so its failure is the one reported when both reads would
  // fail.
  areasF = relativeAreasOf(pForwardRead, szSourceFile, nLine,
                           "pForwardRead->bGetSingleSignalRelativeAreas( pRelativeAreaOfUncalledBasesForwardRead )");
  areasR = relativeAreasOf(pReverseRead, szSourceFile, nLine,
                           "pReverseRead->bGetSingleSignalRelativeAreas( pRelativeAreaOfUncalledBasesReverseRead )");
}

void chooseGroupReads(Contig* pContig, const RWCString& soSpecies, const goodReadList& good, LocatedFragment*& pHuman,
                      LocatedFragment*& pF, LocatedFragment*& pR) {
  // All three are reset first, so any read that no contig read matches comes back null.
  pHuman = pF = pR = nullptr;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    // The human test comes before the "b." filter, so a human read is chosen even when its name
    // contains "b.". A later match overwrites an earlier one in every branch.
    if (bNameContains(p, "HSap")) {
      pHuman = p;
      continue;
    }
    if (bNameContains(p, "b.")) continue;
    if (!bNameContains(p, soSpecies) || !good.bContains(p->soName_)) continue;
    if (bNameEndsWith(p, ".f"))
      pF = p;
    else
      pR = p;
  }
}

void deleteColumnsNotKept(Contig* pContig, const std::vector<char>& aKeep, readArrays& arrays) {
  const int L = pContig->length();
  // The arrays and the contig are both trimmed by the numbering from before any deletion. aKeep
  // must hold indexes 1..L.
  arrays.keepOnly(aKeep, L);
  std::vector<int> aDropped;
  for (int p = 1; p <= L; ++p)
    if (!aKeep[p]) aDropped.push_back(p);
  pContig->deleteColumns(aDropped, false);
}

bool bGetFlankedColumnSets(Contig* pContig, autoReport* pReport, flankedColumnSets& sets,
                           bool (*pfnAllNeededSpecies)(unsigned char)) {
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const goodReadList& good = getGoodReadList(pModelParameters()->filAutoReportGoodHitReads_);
  const int nSpecies = aSpecies.length();
  int L = pContig->length();
  std::vector<char> aKeep(L + 1, 0);
  readArrays arrays;
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment *pHuman, *pF, *pR;
    chooseGroupReads(pContig, aSpecies[k], good, pHuman, pF, pR);
    if (!pHuman) return false;
    for (LocatedFragment* p : {pF, pR})
      if (p) arrays.add(p);
    // the same human read for every species: checked once, before anything changes
    if (k == 0) assertHumanReadAlignedEverywhere(pContig, pHuman);
    for (int c = 1; c <= L; ++c) {
      if (cReadBase(pHuman, c) != '*') aKeep[c] = 1;
      char cBase = 0;
      int nQuality = -666;
      if (bGetCombinedReadAtBase(pF, pF ? arrays.pOf(pF) : nullptr, pR, pR ? arrays.pOf(pR) : nullptr, c, cBase,
                                 nQuality) &&
          cBase != '*')
        aKeep[c] = 1;
    }
  }
  // With no species the loop never ran and aKeep is all zeros, so this return stops every column
  // from being deleted.
  if (nSpecies == 0) return false;
  deleteColumnsNotKept(pContig, aKeep, arrays);
  const int N = pContig->length();
  sets.N = N;
  // Unused slots hold 'n': index 0, and columns where a species' combined base was refused.
  sets.aBases.assign((size_t)nSpecies, std::vector<char>((size_t)N + 1, 'n'));
  sets.aAcceptable.assign((size_t)N + 2, 0);
  std::vector<unsigned char>& aAcceptable = sets.aAcceptable;
  // aMeeting marks the species with an accepted base at a column. aAgreeing marks those whose base
  // equals the consensus and is not a pad.
  std::vector<unsigned char> aMeeting(N + 2, 0), aAgreeing(N + 2, 0);
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment *pHuman, *pF, *pR;
    // The reads are chosen again after the deletion; their arrays were trimmed to the new
    // numbering.
    chooseGroupReads(pContig, aSpecies[k], good, pHuman, pF, pR);
    const unsigned char m = ucGetMaskForSpecies(aSpecies[k]);
    for (int c = 1; c <= N; ++c) {
      char cBase = 0;
      int nQuality = -666;
      if (!bGetCombinedReadAtBase(pF, pF ? arrays.pOf(pF) : nullptr, pR, pR ? arrays.pOf(pR) : nullptr, c, cBase,
                                  nQuality))
        continue;
      sets.aBases[(size_t)k][(size_t)c] = cBase;
      aMeeting[(size_t)c] |= m;
      const char cCons = pContig->ntGetCons(c).cBase_;
      if (cCons == cBase && cCons != '*') aAgreeing[(size_t)c] |= m;
    }
  }
  for (int j = 1; j <= N; ++j) {
    if (!pfnAllNeededSpecies(aAgreeing[(size_t)j])) continue;
    // The right flank lies two to four columns past j, capped at N. For j = 10, i runs 12..14, and
    // i = 14 tests k = 11..13.
    for (int i = j + 2; i <= std::min(j + 4, N); ++i) {
      const unsigned char both = aAgreeing[(size_t)j] & aAgreeing[(size_t)i];
      if (!pfnAllNeededSpecies(both)) continue;
      for (int k = j + 1; k <= i - 1; ++k) {
        const unsigned char x = both & aMeeting[(size_t)k];
        if (!pfnAllNeededSpecies(x)) continue;
        // A column takes the new set only when it has none yet or the new set contains the old
        // one. With 6 stored, 14 replaces it, since 14 & 6 is 6; 5 does not, since 5 & 6 is 4.
        // Entries 0 and N + 1 stay 0.
        if (aAcceptable[(size_t)k] == 0 || (aAcceptable[(size_t)k] & x) == aAcceptable[(size_t)k])
          aAcceptable[(size_t)k] = x;
      }
    }
  }
  return true;
}
