// The minimum-quality histogram and the isolated pads of the comparative
// report.

#include <cstdio>
#include <vector>

#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "modelParameters.h"
#include "sorvelParameters.h"

// For each column, finds the lowest quality of a non-pad base among the reads that are neither
// ignored nor backbone reads, within each read's usable range. Each column at least one such read
// covers adds one to the histogram bin of that quality. Columns no such read covers add nothing.
void addToMinimumQualityHistogram(Contig* pContig, RWTValVector<int>& aHistogram) {
  const int L = pContig->length();
  // Marks the columns some counted read covers, so that the 101 left at pad-only columns is told
  // apart from uncovered columns.
  std::vector<char> aAlignedReadsBesidesHuman(L + 1, 0);
  // 101: only pads of those reads (counted, never printed)
  std::vector<unsigned char> aWorstQuality(L + 1, 101);
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bIsIgnoredRead(pRead) || bIsBackboneRead(pRead)) continue;
    int s, e;
    if (!bGetUsableRange(pRead, L, s, e)) continue;
    for (int p = s; p <= e; ++p) {
      aAlignedReadsBesidesHuman[p] = 1;
      const Ntide nt = ntReadBase(pRead, p);
      if (!nt.bIsPad() && nt.ucQuality_ < aWorstQuality[p]) aWorstQuality[p] = nt.ucQuality_;
    }
  }
  // Bins run from 0 to 101, so the histogram needs at least 102 entries.
  for (int p = 1; p <= L; ++p)
    if (aAlignedReadsBesidesHuman[p]) ++aHistogram[aWorstQuality[p]];
}

namespace {

// One column of the pattern-matching reads: whether any of them has a pad there, whether the
// consensus does, whether any covers it, and the highest quality any of them shows there, pads
// included.
struct humanPrimatePad {
  int nConsPos = -666;
  bool bReadPad = false;
  bool bConsensusPad = false;
  bool bCovered = false;
  unsigned char ucHighestQuality = 0;
};

}  // namespace

// Builds one record per column from the reads whose names contain the configured pattern. It drops
// the columns that are pads in both those reads and the consensus. It then counts isolated pads at
// the highest quality of their column, each histogram indexed by that quality, and prints the ones
// at or above the threshold.
void addNumberOfIsolatedPads(Contig* pContig, RWTValVector<int>& aPrimateHistogram,
                             RWTValVector<int>& aHumanHistogram) {
  const sorvelParameters* pCP = pModelParameters();
  const int T = pCP->nQualityThresholdForFindingHighQualityDiscrepancies_;
  FILE* pOut = pReportOut();
  const int L = pContig->length();
  std::vector<humanPrimatePad> aRecords(L + 1);
  // Kept so the report can give the unpadded position after columns are dropped from the list.
  for (int p = 1; p <= L; ++p) aRecords[p].nConsPos = p;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (!bNameContains(pRead, pCP->soAutoReportIsolatedPadsOfReadsWithThisPattern_)) continue;
    int s, e;
    if (!bGetUsableRange(pRead, L, s, e)) continue;
    for (int p = s; p <= e; ++p) {
      const Ntide nt = ntReadBase(pRead, p);
      humanPrimatePad& rec = aRecords[p];
      rec.bCovered = true;
      if (nt.ucQuality_ > rec.ucHighestQuality) rec.ucHighestQuality = nt.ucQuality_;
      if (nt.bIsPad()) rec.bReadPad = true;
    }
  }
  for (int p = 1; p <= L; ++p)
    if (pContig->ntGetCons(p).bIsPad()) aRecords[p].bConsensusPad = true;
  std::vector<humanPrimatePad> a;
  a.reserve(L);
  for (int p = 1; p <= L; ++p)
    if (!(aRecords[p].bReadPad && aRecords[p].bConsensusPad)) a.push_back(aRecords[p]);
  // The first and last records have only one neighbour and are never tested.
  for (size_t i = 1; i + 1 < a.size(); ++i) {
    const humanPrimatePad& prev = a[i - 1];
    const humanPrimatePad& rec = a[i];
    const humanPrimatePad& next = a[i + 1];
    // A consensus pad counts only with bases in the consensus on both sides and a read covering
    // it.
    if (!prev.bConsensusPad && !next.bConsensusPad && rec.bConsensusPad && rec.bCovered) {
      ++aHumanHistogram[rec.ucHighestQuality];
      if (rec.ucHighestQuality >= T)
        fprintf(pOut, "human pad %s %d %d\n", pContig->soGetName().data(), pContig->nUnpaddedIndex(rec.nConsPos),
                (int)rec.ucHighestQuality);
    }
    // A read pad counts only when the reads cover all three columns and show no pad beside it.
    if (!prev.bReadPad && !next.bReadPad && rec.bReadPad && prev.bCovered && rec.bCovered && next.bCovered) {
      ++aPrimateHistogram[rec.ucHighestQuality];
      if (rec.ucHighestQuality >= T)
        fprintf(pOut, "primate pad %s %d %d\n", pContig->soGetName().data(), pContig->nUnpaddedIndex(rec.nConsPos),
                (int)rec.ucHighestQuality);
    }
  }
}

// Sorts reads into species by the first species name their read name contains, skipping reads that
// match none. Counts, at well-covered columns, each species' pads against a human base and its
// bases against a human pad. aPads and aBasesAgainstHumanPad are indexed by species and need
// nSpecies entries. nPossibleSites is added to, not reset.
void countPadsForEachSpecies(Contig* pContig, const vekValOrderedVectorOfRWCString& aSpecies,
                             RWTValOrderedVector<int>& aPads, RWTValOrderedVector<int>& aBasesAgainstHumanPad,
                             int& nPossibleSites) {
  const sorvelParameters* pCP = pModelParameters();
  const int T = pCP->nQualityThresholdForFindingHighQualityDiscrepancies_;
  FILE* pOut = pReportOut();
  const int L = pContig->length();
  const int nSpecies = aSpecies.length();
  int nHuman = -1;
  // The first species whose name contains HSap is the human one.
  for (int k = 0; k < nSpecies && nHuman < 0; ++k)
    if (aSpecies[k].bContains("HSap")) nHuman = k;
  if (nHuman < 0)
    throw contigSkipped("sorvel.autoReportSpecies names no human species (HSap), whose pads the pads of the "
                        "other species are compared with");
  std::vector<std::vector<char>> aAligned(nSpecies, std::vector<char>(L + 1, 0));
  std::vector<std::vector<unsigned char>> aBest(nSpecies, std::vector<unsigned char>(L + 1, 0));
  std::vector<std::vector<char>> aPad(nSpecies, std::vector<char>(L + 1, 0));
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    int s, e;
    if (!bGetUsableRange(pRead, L, s, e)) continue;
    int k = 0;
    while (k < nSpecies && !bNameContains(pRead, aSpecies[k])) ++k;
    if (k == nSpecies) continue;
    for (int p = s; p <= e; ++p) {
      aAligned[k][p] = 1;
      const Ntide nt = ntReadBase(pRead, p);
      // A species' pad flag at a column comes from its highest-quality read there. The strict
      // comparison keeps the first read on ties.
      if (nt.ucQuality_ > aBest[k][p]) {
        aBest[k][p] = nt.ucQuality_;
        aPad[k][p] = nt.bIsPad();
      }
    }
  }
  std::vector<char> aAllAligned(L + 1, 1), aAnyPad(L + 1, 0), aAnyBase(L + 1, 0);
  std::vector<unsigned char> aLowestBest(L + 1, 100);
  for (int k = 0; k < nSpecies; ++k)
    for (int p = 1; p <= L; ++p) {
      // Columns a species does not cover keep aPad at 0 and so count as a base, but such columns
      // fail bWellCovered.
      if (!aAligned[k][p]) aAllAligned[p] = 0;
      if (aPad[k][p])
        aAnyPad[p] = 1;
      else
        aAnyBase[p] = 1;
      if (aSpecies[k] != "HSap" && aBest[k][p] < aLowestBest[p]) aLowestBest[p] = aBest[k][p];
    }
  const std::vector<char>& aHumanPad = aPad[nHuman];
  // Well covered: every species aligned at p and both neighbours, no species padded at either
  // neighbour, and every non-human species' best quality at p at least T. Starting aLowestBest at
  // 100 means that with no other species only T above 100 rejects a column.
  auto bWellCovered = [&](int p) {
    return aAllAligned[p - 1] && aAllAligned[p] && aAllAligned[p + 1] && !aAnyPad[p - 1] && !aAnyPad[p + 1] &&
           aLowestBest[p] >= T;
  };
  // Starting at 2 and stopping at L-1 keeps p-1 and p+1 within 1..L.
  for (int p = 2; p <= L - 1; ++p) {
    if (!bWellCovered(p)) continue;
    ++nPossibleSites;
    if (aAnyPad[p] && !aHumanPad[p])
      for (int k = 0; k < nSpecies; ++k)
        if (aPad[k][p]) {
          ++aPads[k];
          if (aSpecies[k] == "PTro") fprintf(pOut, "pad %s %d\n", pContig->soGetName().data(), pContig->nUnpaddedIndex(p));
        }
  }
  // Each species with a base where the human pad is counts once per column.
  for (int p = 2; p <= L - 1; ++p) {
    if (!bWellCovered(p) || !aHumanPad[p] || !aAnyBase[p]) continue;
    for (int k = 0; k < nSpecies; ++k)
      if (!aPad[k][p]) {
        ++aBasesAgainstHumanPad[k];
        if (aSpecies[k] == "PTro") fprintf(pOut, "pad %s %d\n", pContig->soGetName().data(), pContig->nUnpaddedIndex(p));
      }
  }
}
