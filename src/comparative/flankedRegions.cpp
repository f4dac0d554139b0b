// Discrepancy rates in flanked regions (both variants) and flanked columns.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "flankedRegions.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesColumns.h"
#include "speciesMasks.h"
#include "vek_exception.h"

namespace {

// Every call reads the current model parameters; nothing here caches them.
const sorvelParameters* pParameters() { return pModelParameters(); }

// Set by discrepancyRate once it has deleted columns, and read and cleared by
// bFlankedRegionsWorkFileNeeded. It is set even when no column was dropped.
bool bWorkFileNeeded = false;

// The combined base of Part "discrepancy rate": aligned reads (and
// single-signal ones when asked), two agreeing bases summed up to 90, the
// higher quality on a disagreement, none on a tie.
bool bCombinedBase(LocatedFragment* pF, VEKValOrderedOffsetVector<char>* pFArray, LocatedFragment* pR,
                   VEKValOrderedOffsetVector<char>* pRArray, int c, bool bSingleSignal, char& cBase, int& nQuality) {
  // A read counts at column c only if it exists and c lies in its aligned part. With
  // bSingleSignal, its array must also cover c (1-based) and hold 's' there, so a null array makes
  // the read unusable.
  auto bUsable = [&](LocatedFragment* p, VEKValOrderedOffsetVector<char>* pArray) {
    if (!p || !bIsInAlignedPartOfRead(p, c)) return false;
    return !bSingleSignal || (pArray && c >= 1 && c <= pArray->length() && (*pArray)[c] == 's');
  };
  // Worked cases: F 'a' q30 and R 'a' q70 give 'a' q90, because the sum of 100 is capped. F 'a'
  // q30 and R 'g' q40 give 'g' q40. F 'a' q30 and R 'g' q30 give no base, and the species is
  // skipped at that column.
  const bool bF = bUsable(pF, pFArray), bR = bUsable(pR, pRArray);
  if (bF && bR) {
    const Ntide ntF = ntReadBase(pF, c), ntR = ntReadBase(pR, c);
    if (ntF.cBase_ == ntR.cBase_) {
      cBase = ntF.cBase_;
      nQuality = std::min(90, ntF.ucQuality_ + ntR.ucQuality_);
      return true;
    }
    if (ntF.ucQuality_ == ntR.ucQuality_) return false;
    const Ntide& nt = ntF.ucQuality_ > ntR.ucQuality_ ? ntF : ntR;
    cBase = nt.cBase_;
    nQuality = nt.ucQuality_;
    return true;
  }
  if (!bF && !bR) return false;
  // Exactly one read is usable here, and its base and quality are taken unchanged.
  const Ntide nt = ntReadBase(bF ? pF : pR, c);
  cBase = nt.cBase_;
  nQuality = nt.ucQuality_;
  return true;
}

// The mask must have all of bits 4, 8 and 16, plus bit 1 or bit 2. For example, 29 and 30 pass,
// while 28 and 31&~28 (that is, 3) fail.
bool bHasNeededSpecies(unsigned char m) { return (m & 28) == 28 && (m & 3) != 0; }

// Both variants pick one human read and one forward and one reverse read per species. They then
// delete the columns that are pads in all of them and mark W-column windows flanked by P agreeing
// columns on each side. Finally they count each species' combined bases against the consensus in
// those windows, by quality.
void discrepancyRate(Contig* pContig, autoReport* pReport, bool bVariant2) {
  const sorvelParameters* pCP = pParameters();
  // Variant 2 takes its good reads from the fixed file, and variant 1 from the parameter's file.
  const goodReadList& good =
      getGoodReadList(bVariant2 ? soFixedGoodReadFile() : RWCString(pCP->filAutoReportGoodHitReads_));
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int nSpecies = aSpecies.length();
  LocatedFragment* pHuman = nullptr;
  std::vector<LocatedFragment*> aF(nSpecies, nullptr), aR(nSpecies, nullptr);
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    // The human read needs no good-list entry. If several names contain "HSap", the last one in
    // the contig is used.
    if (bNameContains(p, "HSap")) {
      pHuman = p;
      continue;
    }
    // A read ending in ".f" fills the forward slot of every species whose name it contains; any
    // other read fills the reverse slot. A later read replaces an earlier one in the same slot.
    if (bNameContains(p, "b.") || !good.bContains(p->soName_)) continue;
    for (int k = 0; k < nSpecies; ++k)
      if (bNameContains(p, aSpecies[k])) (bNameEndsWith(p, ".f") ? aF : aR)[k] = p;
  }
  // Without a human read the contig is left untouched: no column is deleted and nothing is
  // printed.
  if (!pHuman) return;
  // before any column goes
  assertHumanReadAlignedEverywhere(pContig, pHuman);
  // The arrays are indexed by padded consensus column. They are therefore cut down below with
  // exactly the columns the contig loses, so that index c still means column c afterwards.
  std::vector<std::unique_ptr<VEKValOrderedOffsetVector<char>>> aFArray(nSpecies), aRArray(nSpecies);
  for (int k = 0; k < nSpecies; ++k)
    for (int nRole = 0; nRole < 2; ++nRole) {
      LocatedFragment* p = nRole == 0 ? aF[k] : aR[k];
      if (!p) continue;
      VEKValOrderedOffsetVector<char>* pArray = nullptr;
      // The call may leave pArray null. The unique_ptr takes ownership either way.
      p->bGetSingleSignalBasesConsensusLength(pArray);
      (nRole == 0 ? aFArray : aRArray)[k].reset(pArray);
    }

  // pass 1: columns of pads only go
  int L = pContig->length();
  // A column is kept when the human read, or any species' combined base (here without the
  // single-signal test), is not a pad.
  std::vector<char> aKeep(L + 1, 0);
  for (int k = 0; k < nSpecies; ++k)
    for (int c = 1; c <= L; ++c) {
      if (cReadBase(pHuman, c) != '*') aKeep[c] = 1;
      char cBase;
      int nQuality;
      if (bCombinedBase(aF[k], nullptr, aR[k], nullptr, c, false, cBase, nQuality) && cBase != '*') aKeep[c] = 1;
    }
  // Each array is rebuilt from the entries of kept columns, and entries past L are kept as they
  // are. For example, with L=5, columns 2 and 4 dropped and array length 6, entries 1, 3, 5 and 6
  // remain, giving length 4.
  for (auto* pArrays : {&aFArray, &aRArray})
    for (auto& pArray : *pArrays) {
      if (!pArray) continue;
      VEKValOrderedOffsetVector<char> aKept((size_t)pArray->length(), "pSingleSignalConsensusLength");
      for (int c = 1; c <= pArray->length(); ++c)
        if (c > L || aKeep[c]) aKept.append((*pArray)[c]);
      *pArray = aKept;
    }
  std::vector<int> aDropped;
  for (int c = 1; c <= L; ++c)
    if (!aKeep[c]) aDropped.push_back(c);
  pContig->deleteColumns(aDropped, false);
  bWorkFileNeeded = true;
  // From here on, every column index refers to the shortened contig.
  L = pContig->length();

  // pass 2: species and agreement at each column
  std::vector<unsigned char> aSpeciesInColumn(L + 1, 0);
  std::vector<char> aDiscrepant(L + 1, 0), aAgree(L + 1, 0), aNeeded(L + 1, 0), aFlanked(L + 1, 0);
  for (int k = 0; k < nSpecies; ++k) {
    const unsigned char b = ucGetMaskForSpecies(aSpecies[k]);
    for (int c = 1; c <= L; ++c) {
      char cBase;
      int nQuality;
      if (!bCombinedBase(aF[k], aFArray[k].get(), aR[k], aRArray[k].get(), c, true, cBase, nQuality)) continue;
      aSpeciesInColumn[c] |= b;
      // The discrepancy test here is against the human read's base, not the consensus.
      if (cBase != cReadBase(pHuman, c)) aDiscrepant[c] = 1;
    }
  }
  for (int c = 1; c <= L; ++c) {
    aNeeded[c] = bHasNeededSpecies(aSpeciesInColumn[c]);
    // A column agrees when the needed species are all present and none differs from the human
    // base.
    aAgree[c] = aNeeded[c] && !aDiscrepant[c];
  }
  const int P = pCP->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_;
  const int W = pCP->nAutoReportSizeOfDiscrepantRegion_;
  // the agreeing run ending at each column makes the flank tests linear
  std::vector<int> aRun(L + 2, 0);
  // For example, aAgree 1,1,0,1,1,1 gives aRun 1,2,0,1,2,3.
  for (int c = 1; c <= L; ++c) aRun[c] = aAgree[c] ? aRun[c - 1] + 1 : 0;
  std::vector<int> aNeededRun(L + 2, 0);
  for (int c = 1; c <= L; ++c) aNeededRun[c] = aNeeded[c] ? aNeededRun[c - 1] + 1 : 0;
  FILE* pOut = pReportOut();
  // The window is [s, s+W-1], and its P flanks must fit inside 1..L. aRun[s-1]>=P means the P
  // columns before it all agree, and aRun[s+W+P-1]>=P means the P after it do. For example, with
  // P=2, W=1 and s=3, columns 1, 2, 4 and 5 must agree. Columns inside the window may disagree,
  // and a column in overlapping windows is printed once per window.
  for (int s = P + 1; s >= 1 && s <= L - P - W + 1; ++s) {
    if (P > 0 && (aRun[s - 1] < P || aRun[s + W + P - 1] < P)) continue;
    // Variant 2 further requires every window column to have the needed species, via the run of
    // aNeeded ending at the window's last column.
    if (bVariant2 && W > 0 && aNeededRun[s + W - 1] < W) continue;
    for (int d = s; d <= s + W - 1; ++d) {
      aFlanked[d] = 1;
      fprintf(pOut, "flanked column (unpadded/padded): %d %d\n", pContig->nUnpaddedIndex(d), d);
    }
  }
  // pass 3: every quality a base can have, 0..100, is counted; the rows of
  // the block are those of 0..90
  std::vector<int> aComparisons(101, 0), aDiscrepancies(101, 0);
  // Each species' single-signal combined base at a flanked column is compared with the consensus
  // base, not the human read's. A read's own quality can exceed 100 and is capped, so the index
  // stays in range. Bins 91 to 100 are counted but never printed.
  for (int c = 1; c <= L; ++c) {
    if (!aFlanked[c]) continue;
    const char cCons = pContig->ntGetCons(c).cBase_;
    for (int k = 0; k < nSpecies; ++k) {
      char cBase;
      int nQuality;
      if (!bCombinedBase(aF[k], aFArray[k].get(), aR[k], aRArray[k].get(), c, true, cBase, nQuality)) continue;
      const int q = std::min(100, nQuality);
      ++aComparisons[q];
      if (cBase != cCons) ++aDiscrepancies[q];
    }
  }
  fprintf(pOut, "flanked bases {\n");
  // Each row gives the quality, then the discrepancies, then the comparisons.
  for (int q = 0; q <= 90; ++q) fprintf(pOut, "%d %d %d\n", q, aDiscrepancies[q], aComparisons[q]);
  fprintf(pOut, "} flanked bases\n");
}

}  // namespace

// This reports true at most once per deletion, because the flag is cleared on read.
bool bFlankedRegionsWorkFileNeeded() {
  const bool b = bWorkFileNeeded;
  bWorkFileNeeded = false;
  return b;
}

void discrepancyRateInFlankedRegions(Contig* pContig, autoReport* pReport) { discrepancyRate(pContig, pReport, false); }

void discrepancyRateInFlankedRegions2(Contig* pContig, autoReport* pReport) { discrepancyRate(pContig, pReport, true); }

// For each species, every good read with a usable range marks the columns where its single-signal
// array holds 's', and a later read of the same strand overrides an earlier one. The marked reads
// give a combined base per column, written into a combined read. Columns where each of bits 1 to
// 16 agrees with the consensus at high quality anchor the search for printed columns.
void printFlankedColumns(Contig* pContig, autoReport* pReport) {
  const sorvelParameters* pCP = pParameters();
  const goodReadList& good = getGoodReadList(pCP->filAutoReportGoodHitReads_);
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int nSpecies = aSpecies.length();
  const int T = pCP->nQualityThresholdForFindingHighQualityDiscrepancies_;
  const int L = pContig->length();
  // aHQ holds, per column, the species whose combined quality reaches T. aAgree is the subset
  // whose base also equals a non-pad consensus base.
  std::vector<unsigned char> aHQ(L + 1, 0), aAgree(L + 1, 0);
  std::vector<std::unique_ptr<LocatedFragment>> aCombined(nSpecies);
  for (int k = 0; k < nSpecies; ++k) {
    const unsigned char b = ucGetMaskForSpecies(aSpecies[k]);
    // per column, the forward and the reverse read that set their marks
    // there: each column's base comes from the read that marked it
    std::vector<LocatedFragment*> aMarkF(L + 1, nullptr), aMarkR(L + 1, nullptr);
    bool bAnyRead = false;
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      int s, e;
      if (!bNameContains(p, aSpecies[k]) || !good.bContains(p->soName_) || !bGetUsableRange(p, L, s, e)) continue;
      bAnyRead = true;
      // the array as the base caller gave it, whether it could or not
      std::unique_ptr<VEKValOrderedOffsetVector<char>> array(pSingleSignalArrayAsItIs(p));
      std::vector<LocatedFragment*>& aMark = bNameEndsWith(p, ".f") ? aMarkF : aMarkR;
      for (int c = s; c <= e; ++c)
        if (c <= array->length() && (*array)[c] == 's') aMark[c] = p;
    }
    // A species without usable reads gets no combined read and shows '?' on every line.
    if (!bAnyRead) continue;
    // The combined read is owned by aCombined, and its columns are filled below.
    aCombined[k].reset(pMakeCombinedRead(pContig, aSpecies[k]));
    LocatedFragment* pComb = aCombined[k].get();
    for (int c = 1; c <= L; ++c) {
      LocatedFragment* pF = aMarkF[c];
      LocatedFragment* pR = aMarkR[c];
      if (!pF && !pR) continue;
      Ntide nt;
      if (pF && pR) {
        const Ntide ntF = ntReadBase(pF, c), ntR = ntReadBase(pR, c);
        if (ntF.cBase_ == ntR.cBase_)
          nt = Ntide(ntF.cBase_, (unsigned char)std::min(90, ntF.ucQuality_ + ntR.ucQuality_));
        else
          nt = ntF.ucQuality_ > ntR.ucQuality_ ? ntF : ntR;
      } else {
        nt = ntReadBase(pF ? pF : pR, c);
      }
      // Writes the combined base into the combined read's slot for consensus column c.
      pComb->ntGetFragFromConsPos(c) = nt;
      if (nt.ucQuality_ >= T) aHQ[c] |= b;
      const char cCons = pContig->ntGetCons(c).cBase_;
      if ((aHQ[c] & b) && nt.cBase_ == cCons && cCons != '*') aAgree[c] |= b;
    }
  }
  FILE* pOut = pReportOut();
  fprintf(pOut, "printFlankedColumns {\n");
  fprintf(pOut, "order of species: HSap");
  for (int k = 0; k < nSpecies; ++k) fprintf(pOut, " %s", aSpecies[k].data());
  fprintf(pOut, "\n");
  std::vector<char> aUsed(L + 1, 0);
  // From an anchor column o, every column j from o+2 to o+4 at which all five bits are high
  // quality (they need not agree) frames the columns strictly between them. For example, anchor 10
  // with 13 high quality prints 11 and 12. aUsed keeps a column from being printed twice.
  for (int o = 1; o <= L; ++o) {
    if ((aAgree[o] & 31) != 31) continue;
    for (int j = o + 2; j <= std::min(o + 4, L); ++j) {
      if ((aHQ[j] & 31) != 31) continue;
      for (int k = o + 1; k <= j - 1; ++k) {
        if (aUsed[k]) continue;
        aUsed[k] = 1;
        // Each line holds the unpadded and padded index, the consensus base under the header's
        // HSap, one base or '?' per species in header order, and the contig name.
        fprintf(pOut, "%d %d %c", pContig->nUnpaddedIndex(k), k, pContig->ntGetCons(k).cBase_);
        for (int s = 0; s < nSpecies; ++s) {
          const unsigned char b = ucGetMaskForSpecies(aSpecies[s]);
          if (aCombined[s] && (aHQ[k] & b))
            fprintf(pOut, " %c", cReadBase(aCombined[s].get(), k));
          else
            fprintf(pOut, " ?");
        }
        fprintf(pOut, " %s\n", pContig->soGetName().data());
      }
    }
  }
  fprintf(pOut, "} printFlankedColumns\n");
}
