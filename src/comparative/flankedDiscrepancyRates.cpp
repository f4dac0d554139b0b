// Discrepancy rates in flanked regions: how often a species' combined base
// disagrees with the consensus at columns flanked on both sides by columns
// where enough species agree with it, by the quality of the combined base.

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "assembly.h"
#include "autoReport.h"
#include "columnFilters.h"
#include "soAddCommas.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "flankedDiscrepancyRates.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesMasks.h"

// With the ace file in /data/hs7-123/edit_dir/, the edit_dir part is removed and the last
// directory name, hs7-123, is the project. Any other directory gives its own last name, with a
// warning printed once per process. Without an assembly the path ./x is used.
RWCString soProjectNameOfAssembly(Assembly* pAssembly) {
  const FileName filAce = pAssembly ? pAssembly->filGetAceFileFullPathname() : FileName("./x");
  RWCString soDirectory = filAce.soGetDirectory();
  if (soDirectory.bEndsWithAndRemove("/edit_dir/")) {
    const int n = soDirectory.rindex("/", 1, soDirectory.length());
    return n < 0 ? soDirectory : RWCString(soDirectory.data() + n + 1);
  }
  // not in a project's edit_dir: the name of the ace file's own directory
  static bool bWarned = false;
  if (!bWarned) {
    std::cerr << "warning: " << filAce.data()
              << " is not in a directory named edit_dir; the project is named after its directory" << std::endl;
    bWarned = true;
  }
  if (soDirectory.bEndsWith("/")) soDirectory = RWCString(soDirectory.data(), soDirectory.length() - 1);
  const int n = soDirectory.rindex("/", 1, soDirectory.length());
  return n < 0 ? soDirectory : RWCString(soDirectory.data() + n + 1);
}

// Only columns whose mask has all needed species are compared, and the human read must be aligned
// at each of them or the contig is refused with contigSkipped. Each species in the mask compares
// its combined read (aCombinedReads is in aSpecies order) with the consensus, counting by quality
// capped at 100. A __discrep line is printed per disagreement and a __passed line per compared
// column, all before the table.
void printDiscrepancyRateTables(Contig* pContig, autoReport* pReport, int nVariant,
                                const RWTPtrOrderedVector<LocatedFragment>& aCombinedReads,
                                const std::vector<unsigned char>& aSpeciesInAcceptableColumns,
                                LocatedFragment* pHumanRead) {
  FILE* pOut = pReportOut();
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const RWCString soProject = soProjectNameOfAssembly(pReport->pGetAssembly());
  const int L = pContig->length();
  // every quality a base can have, 0..100, is counted; the rows and the
  // totals are those of 0..90
  std::vector<int> aComparisons(101, 0), aDiscrepancies(101, 0);
  int nNonpadComparisons = 0, nNonpadDiscrepancies = 0;
  for (int p = 1; p <= L; ++p) {
    const unsigned char ucMask = aSpeciesInAcceptableColumns[p];
    if (!bAllNeededSpecies(ucMask)) continue;
    if (!bIsInAlignedPartOfRead(pHumanRead, p))
      throw contigSkipped("human read " + pHumanRead->soName_ + " is not aligned at padded position " +
                          RWCString((long)p));
    bool bCompared = false;
    const char cCons = pContig->ntGetCons(p).cBase_;
    for (int k = 0; k < aSpecies.length(); ++k) {
      if (!(ucMask & ucGetMaskForSpecies(aSpecies[k]))) continue;
      LocatedFragment* pComb = aCombinedReads[k];
      const Ntide nt = ntReadBase(pComb, p);
      const int q = nt.ucQuality_ > 100 ? 100 : nt.ucQuality_;
      ++aComparisons[q];
      bCompared = true;
      if (nt.cBase_ != cCons) {
        fprintf(pOut, "__discrep %d %s %c %c\n", pContig->nUnpaddedIndex(p), aSpecies[k].data(), nt.cBase_, cCons);
        ++aDiscrepancies[q];
      }
      // Variant 5 also counts the comparisons where neither base is a pad.
      if (nVariant == 5 && nt.cBase_ != '*' && cCons != '*') {
        ++nNonpadComparisons;
        if (nt.cBase_ != cCons) ++nNonpadDiscrepancies;
      }
    }
    if (bCompared) fprintf(pOut, "__passed %s %d\n", soProject.data(), pContig->nUnpaddedIndex(p));
  }
  fprintf(pOut, "discrepancyRateInFlankedRegions%d {\n", nVariant);
  int nTotalDiscrepancies = 0, nTotalComparisons = 0;
  // Qualities 91..100 are counted but left out of the rows and the totals.
  for (int q = 0; q <= 90; ++q) {
    fprintf(pOut, "%d %d %d\n", q, aDiscrepancies[q], aComparisons[q]);
    nTotalDiscrepancies += aDiscrepancies[q];
    nTotalComparisons += aComparisons[q];
  }
  fprintf(pOut, "} discrepancyRateInFlankedRegions%d\n", nVariant);
  if (nVariant == 5)
    fprintf(pOut, "total discrep: %d comparisons: %d nonpad discrep: %d nonpad comp: %d\n", nTotalDiscrepancies,
            nTotalComparisons, nNonpadDiscrepancies, nNonpadComparisons);
  else
    fprintf(pOut, "total discrep: %d comparisons: %d\n", nTotalDiscrepancies, nTotalComparisons);
}

void discrepancyRateInFlankedRegions4(Contig* pContig, autoReport* pReport) {
  const sorvelParameters* pCP = pModelParameters();
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int nSpecies = aSpecies.length();

  // good-hit reads, in the order of the file's lines
  const goodReadList& good = getGoodReadList(pCP->filAutoReportGoodHitReads_);
  RWTPtrOrderedVector<LocatedFragment> aGoodHitReads(0, "aGoodHitReads");
  for (int n = 0; n < good.aNames_.length(); ++n)
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      if (p->soName_ != good.aNames_[n]) continue;
      if (bNameContains(p, "b.")) throw contigSkipped("good-hit read " + p->soName_ + " has \"b.\" in its name");
      aGoodHitReads.append(p);
    }
  LocatedFragment* pHuman = nullptr;
  // The first read whose name contains HSap is the human read.
  for (int r = 0; r < pContig->apLocatedFragment_.length() && !pHuman; ++r)
    if (bNameContains(pContig->apLocatedFragment_[r], "HSap")) pHuman = pContig->apLocatedFragment_[r];
  if (!pHuman) throw contigSkipped("it has no human read (no read name contains HSap)");
  requireHumanReadAlignedEverywhere(pContig, pHuman);

  RWTPtrOrderedVector<LocatedFragment> aReadsWithArrays(0, "aReadsWithSingleSignalArrays");
  RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>> aArrays(0, "aSingleSignalArrays");
  // Frees the single-signal arrays on every exit, including the contigSkipped throws below.
  struct arraysOwner {
    RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>>& a;
    ~arraysOwner() { a.clearAndDestroy(); }
  } owner{aArrays};
  std::vector<LocatedFragment*> aForward(nSpecies), aReverse(nSpecies);
  for (int k = 0; k < nSpecies; ++k) {
    findForwardAndReverseReads(aSpecies[k], aGoodHitReads, aForward[k], aReverse[k]);
    for (LocatedFragment* p : {aForward[k], aReverse[k]}) {
      if (!p) continue;
      VEKValOrderedOffsetVector<char>* pArray = nullptr;
      if (!p->bGetSingleSignalBasesConsensusLength(pArray)) {
        // The array is not in aArrays yet, so it is freed here.
        delete pArray;
        throw contigSkipped("could not get the single-signal information of read " + p->soName_);
      }
      aReadsWithArrays.append(p);
      aArrays.append(pArray);
    }
  }
  // Deleting pad columns can change the contig's length, so L is read only afterwards.
  deleteColumnsOfPads(pContig, true, pReport, pHuman, aGoodHitReads, aReadsWithArrays, aArrays);
  const int L = pContig->length();

  // qualities of agreeing forward and reverse reads are added, up to 90
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment *pF = aForward[k], *pR = aReverse[k];
    if (pF && pR) combineQualitiesOfAgreeingPair(pF, pR);
  }

  RWTPtrOrderedVector<LocatedFragment> aCombinedReads(0, "aCombinedReads");
  struct combinedOwner {
    RWTPtrOrderedVector<LocatedFragment>& a;
    ~combinedOwner() { a.clearAndDestroy(); }
  } combined{aCombinedReads};
  // aMeeting gets a species' bit where bGetCombinedReadAtBase3 gives a strict base. That base is
  // also written into the species' combined read, with quality capped at 255. aAgreeing gets the
  // bit where the strict or flanking base equals a non-pad consensus base.
  std::vector<unsigned char> aMeeting(L + 1, 0), aAgreeing(L + 1, 0);
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment* pComb = pMakeCombinedRead(pContig, aSpecies[k]);
    aCombinedReads.append(pComb);
    const unsigned char b = ucGetMaskForSpecies(aSpecies[k]);
    LocatedFragment *pF = aForward[k], *pR = aReverse[k];
    VEKValOrderedOffsetVector<char>* pFArray = pF ? aArrays[aReadsWithArrays.indexByPointers(pF)] : nullptr;
    VEKValOrderedOffsetVector<char>* pRArray = pR ? aArrays[aReadsWithArrays.indexByPointers(pR)] : nullptr;
    for (int p = 1; p <= L; ++p) {
      char cBase = ' ';
      int nQuality = 0;
      bool bFlanking = false;
      const bool bStrict = bGetCombinedReadAtBase3(false, pF, pFArray, pR, pRArray, p, cBase, nQuality, bFlanking);
      if (bStrict) {
        Ntide& nt = pComb->ntGetFragFromConsPos(p);
        nt.cBase_ = cBase;
        nt.ucQuality_ = (unsigned char)(nQuality > 255 ? 255 : nQuality);
        aMeeting[p] |= b;
      }
      if (bStrict || bFlanking) {
        const char cCons = pContig->ntGetCons(p).cBase_;
        if (cCons == cBase && cCons != '*') aAgreeing[p] |= b;
      }
    }
  }

  // acceptable columns
  const int N = pCP->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_;
  const int S = pCP->nAutoReportSizeOfDiscrepantRegion_;
  std::vector<unsigned char> aAcceptable(L + 1, 0);
  // For each size s up to S, the window c..c + s - 1 needs N flank columns on each side inside
  // 1..L. F starts with its five low bits set and keeps the species that agree at every flank
  // column; with N = 2, s = 1 and c = 5 the flanks are 3, 4 and 6, 7. A window column takes F &
  // aMeeting when that has all needed species, replacing an earlier mask only by a superset of it.
  for (int s = 1; s <= S; ++s)
    for (int c = N + 1; c <= L - N - s + 1; ++c) {
      unsigned char F = 31;
      for (int x = c - N; x <= c - 1; ++x) F &= aAgreeing[x];
      for (int x = c + s; x <= c + s + N - 1; ++x) F &= aAgreeing[x];
      if (!bAllNeededSpecies(F)) continue;
      for (int x = c; x <= c + s - 1; ++x) {
        const unsigned char m = F & aMeeting[x];
        if (bAllNeededSpecies(m) && (aAcceptable[x] == 0 || (m & aAcceptable[x]) == aAcceptable[x])) aAcceptable[x] = m;
      }
    }
  printDiscrepancyRateTables(pContig, pReport, 4, aCombinedReads, aAcceptable, pHuman);
}

void discrepancyRateInFlankedRegions5(Contig* pContig, autoReport* pReport) {
  filteredColumns f;
  // a contig the filters cannot take is refused, as variant 4 refuses it
  applyFilters(pContig, pReport, f, eBadContigIsRefused);
  RWTPtrOrderedVector<LocatedFragment> aCombined(0, "aCombinedReads");
  // The vector only borrows the pointers; f keeps them and outlives the call below.
  for (auto& p : f.aCombinedReads) aCombined.append(p.get());
  printDiscrepancyRateTables(pContig, pReport, 5, aCombined, f.aSpeciesInAcceptableColumns, f.pHumanRead);
}

namespace {

// The chromosome of a project named like hs7-123: chr7.
RWCString soChromosomeName(const RWCString& soProject) {
  // hs7-123 becomes hs7 and then chr7. A name without a dash is used whole, and one not starting
  // with hs is left as it is.
  const int nDash = soProject.first('-');
  RWCString so = nDash < 0 ? soProject : RWCString(soProject.data(), (size_t)nDash);
  if (so.bStartsWith("hs")) so = "chr" + RWCString(so.data() + 2);
  return so;
}

}  // namespace

void printToCompareToTovik(Contig* pContig, autoReport* pReport) {
  const sorvelParameters* pCP = pModelParameters();
  filteredColumns f;
  // Uses the default filter mode, while variant 5 passes eBadContigIsRefused.
  applyFilters(pContig, pReport, f);
  const RWCString soProject = soProjectNameOfAssembly(pReport->pGetAssembly());
  const RWCString soChromosome = soChromosomeName(soProject);
  pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  const int L = pContig->length();
  FILE* pOut = pReportOut();
  // Runs over columns 2..L - 1 so both neighbours exist. A column is printed only if its mask is
  // nonzero and passes the checks and neither neighbour's first lenient base is n or *. It also
  // needs at least six bases, of which those at 0 and 2..5 are printed.
  for (int p = 2; p <= L - 1; ++p) {
    const unsigned char ucMask = f.aSpeciesInAcceptableColumns[(size_t)p];
    if (ucMask == 0) continue;
    const RWCString& soColumn = f.aArrayOfBasesAtEachConsPos[(size_t)p];
    const RWCString& soPrev = f.aArrayOfLenientlyFilteredBasesAtEachConsPos[(size_t)p - 1];
    const RWCString& soNext = f.aArrayOfLenientlyFilteredBasesAtEachConsPos[(size_t)p + 1];
    // the filters never make a column that breaks these; one that did is
    // reported and left out
    bool bOK = bAllNeededSpecies(ucMask);
    if (bOK && !bCheckThatFlankingBasesAgree(soPrev, ucMask)) {
      std::cerr << "bad prev column " << p << " " << pContig->nUnpaddedIndex(p) << "\n" << (int)ucMask << "\n\n\n";
      bOK = false;
    }
    if (bOK && !bCheckThatFlankingBasesAgree(soNext, ucMask)) {
      std::cerr << "bad next column " << p << " " << pContig->nUnpaddedIndex(p) << "\n" << (int)ucMask << "\n\n\n";
      bOK = false;
    }
    const char cPrev = soPrev[0], cNext = soNext[0];
    if (bOK && (cPrev == 'n' || cPrev == '*' || cNext == 'n' || cNext == '*')) bOK = false;
    if (!bOK || soColumn.length() < 6) continue;
    // User numbering is unpadded + start - 1, with commas when the parameter asks for them.
    const long lUser = (long)pContig->nUnpaddedIndex(p) + pContig->nUserDefinedStartNumber_ - 1;
    const RWCString soUser = pCP->bAutoReportUseCommasInBigNumbers_ ? soAddCommas(lUser) : RWCString(lUser);
    const char acBases[6] = {soColumn[0], soColumn[2], soColumn[3], soColumn[4], soColumn[5], 0};
    fprintf(pOut, "%s %s UW %s %d %s %c %c\n", soChromosome.data(), soUser.data(), soProject.data(),
            pContig->nUnpaddedIndex(p), acBases, cPrev, cNext);
  }
}
