// Top and bottom strand comparisons of the comparative report.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "assembly.h"
#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "rwtvalorderedvector.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesColumns.h"
#include "speciesMasks.h"
#include "strandComparisons.h"
#include "vekValVector.h"
#include "vek_exception.h"

namespace {

const sorvelParameters* pParameters() { return pModelParameters(); }

// The swapped masks of the first strand comparison: PTro 1, PPan 2.
unsigned char ucStrandMask(const RWCString& so) {
  // Any other name gives 0, so such a species never sets a bit in compareTopAndBottomStrands'
  // aSpeciesInColumn.
  if (so == "PTro") return 1;
  if (so == "PPan") return 2;
  if (so == "GGor") return 4;
  if (so == "PPyg") return 8;
  if (so == "MMul") return 16;
  return 0;
}

// The human read (the last named HSap) and the species' forward and reverse
// reads (the last of each), passing over reads whose names contain "b.".
void findReadRoles(Contig* pContig, const RWCString& soSpecies, LocatedFragment*& pHuman, LocatedFragment*& pF,
                   LocatedFragment*& pR) {
  // Every species read not ending ".f" is taken as the reverse read. The human read found does not
  // depend on soSpecies.
  pHuman = pF = pR = nullptr;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameContains(p, "b.")) continue;
    if (bNameContains(p, "HSap")) pHuman = p;
    if (!bNameContains(p, soSpecies)) continue;
    if (bNameEndsWith(p, ".f"))
      pF = p;
    else
      pR = p;
  }
}

// A null array, or a column outside 1..length, gives false.
bool bSingleAt(VEKValOrderedOffsetVector<char>* pArray, int p) {
  return pArray && p >= 1 && p <= pArray->length() && (*pArray)[p] == 's';
}

}  // namespace

int nAreaBin(float a) {
  if (a == -1.0f) return 0;
  for (int k = 1; k <= 11; ++k)
    if ((float)((k - 1) / 10.0) <= a && a < (float)(k / 10.0)) return k;
  return 12;
}

// Differs from nAreaBin only because the loop starts at k = 0, so values in [-0.1, 0) land in bin
// 0 here instead of bin 12.
int nAreaBinOfSingleSignalInfo(float a) {
  for (int k = 0; k <= 11; ++k) {
    if (a == -1.0f) return 0;
    if ((float)((k - 1) / 10.0) <= a && a < (float)(k / 10.0)) return k;
  }
  return 12;
}

// Works in three stages. A pad pass over every species marks the columns where the human read or a
// picked species read has a base. The unmarked columns are then deleted from the contig and from
// each read's single-signal array. Finally a column pass classifies each column per species and
// writes totals of quality, species coverage and flanking. Only the first stage can return before
// the contig is changed.
void compareTopAndBottomStrands(Contig* pContig, autoReport* pReport) {
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  int L = pContig->length();
  std::vector<char> aSomeCombinedReadHasNoPad(L + 1, 0);
  std::vector<LocatedFragment*> aReadsWithArrays;
  std::vector<std::unique_ptr<VEKValOrderedOffsetVector<char>>> aArrays;
  // Arrays are found by the read they were made for, and the first one made for a read is
  // returned.
  auto pArrayOf = [&](LocatedFragment* p) -> VEKValOrderedOffsetVector<char>* {
    for (size_t n = 0; n < aReadsWithArrays.size(); ++n)
      if (aReadsWithArrays[n] == p) return aArrays[n].get();
    return nullptr;
  };

  // pad pass (checked before anything changes)
  for (int k = 0; k < aSpecies.length(); ++k) {
    LocatedFragment *pHuman, *pF, *pR;
    findReadRoles(pContig, aSpecies[k], pHuman, pF, pR);
    if (!pHuman) return;
    // the same human read for every species: checked once, before anything changes
    if (k == 0) assertHumanReadAlignedEverywhere(pContig, pHuman);
    // an array the base caller could not give is taken as it is
    for (LocatedFragment* p : {pF, pR})
      if (p) {
        aReadsWithArrays.push_back(p);
        aArrays.emplace_back(pSingleSignalArrayAsItIs(p));
      }
    for (int p = 1; p <= L; ++p) {
      if (cReadBase(pHuman, p) != '*') aSomeCombinedReadHasNoPad[p] = 1;
      const bool bF = pF && bIsInAlignedPartOfRead(pF, p), bR = pR && bIsInAlignedPartOfRead(pR, p);
      // The pick mirrors the column pass. When both reads are aligned, equal bases take the
      // forward read, unequal bases the higher-quality read, and a quality tie none. A read
      // aligned alone is picked.
      LocatedFragment* pPicked = nullptr;
      if (bF && bR) {
        const Ntide ntF = ntReadBase(pF, p), ntR = ntReadBase(pR, p);
        if (ntF.cBase_ == ntR.cBase_)
          pPicked = pF;
        else if (ntF.ucQuality_ != ntR.ucQuality_)
          pPicked = ntF.ucQuality_ > ntR.ucQuality_ ? pF : pR;
      } else if (bF) {
        pPicked = pF;
      } else if (bR) {
        pPicked = pR;
      }
      if (pPicked && cReadBase(pPicked, p) != '*') aSomeCombinedReadHasNoPad[p] = 1;
    }
  }
  // With no species nothing was marked, so returning here avoids deleting every column.
  if (aSpecies.length() == 0) return;

  // column removal
  for (auto& pArray : aArrays) {
    // Each array keeps its entries at kept columns, plus any past the old length L, in order, so
    // it stays indexed like the shortened contig. Example: L = 5 with column 3 dropped turns
    // entries 1..6 into 1, 2, 4, 5, 6 at new places 1..5.
    VEKValOrderedOffsetVector<char> aKept((size_t)pArray->length(), "pSingleSignalConsensusLength");
    for (int p = 1; p <= pArray->length(); ++p)
      if (p > L || aSomeCombinedReadHasNoPad[p]) aKept.append((*pArray)[p]);
    *pArray = aKept;
  }
  std::vector<int> aDropped;
  for (int p = 1; p <= L; ++p)
    if (!aSomeCombinedReadHasNoPad[p]) aDropped.push_back(p);
  pContig->deleteColumns(aDropped, false);
  // Records that the contig was changed, for bStrandWorkFileIsNeeded.
  markStrandWorkFileNeeded();

  // column pass
  L = pContig->length();
  std::vector<int> aMinQualityInColumn(L + 1, 666);
  std::vector<unsigned char> aSpeciesInColumn(L + 1, 0);
  std::vector<char> aDiscrepant(L + 1, 0), aMultipleSignal(L + 1, 0);
  FILE* pOut = pReportOut();
  for (int k = 0; k < aSpecies.length(); ++k) {
    const unsigned char ucMask = ucStrandMask(aSpecies[k]);
    LocatedFragment *pHuman, *pF, *pR;
    findReadRoles(pContig, aSpecies[k], pHuman, pF, pR);
    // The reads are found again on the shortened contig, and the assertions below require each of
    // them to have an array from the pad pass.
    VEKValOrderedOffsetVector<char>* pFArray = pF ? pArrayOf(pF) : nullptr;
    VEKValOrderedOffsetVector<char>* pRArray = pR ? pArrayOf(pR) : nullptr;
    VEK_ASSERT(!pF || pFArray);
    VEK_ASSERT(!pR || pRArray);
    for (int p = 1; p <= L; ++p) {
      const bool f = bSingleAt(pFArray, p), r = bSingleAt(pRArray, p);
      const bool bF = pF && bIsInAlignedPartOfRead(pF, p), bR = pR && bIsInAlignedPartOfRead(pR, p);
      char cCase = 'n';
      LocatedFragment* pSupplier = nullptr;
      bool bSingle = false;
      const int qF = pF ? nReadQuality(pF, p) : 0, qR = pR ? nReadQuality(pR, p) : 0;
      // Both aligned with equal bases ('b'): the higher-quality read supplies, the reverse on a
      // tie, single if either is. Different bases with equal flags: the higher-quality read, or
      // none on equal quality. Differing flags: the single-signal read if its quality is higher
      // (forward also on a tie) or within 5. Otherwise a conflict line is written and the
      // higher-quality read supplies, counted as multiple. Example: forward 40 not single, reverse
      // 33 single gives d = 7, a conflict.
      if (bF && bR) {
        if (cReadBase(pF, p) == cReadBase(pR, p)) {
          cCase = 'b';
          pSupplier = qF > qR ? pF : pR;
          bSingle = f || r;
        } else if (f == r) {
          bSingle = f;
          if (qF != qR) {
            cCase = 'o';
            pSupplier = qF > qR ? pF : pR;
          }
        } else {
          const int d = qF - qR;
          cCase = 'o';
          if (d >= 0 && f) {
            pSupplier = pF;
            bSingle = true;
          } else if (d < 0 && r) {
            pSupplier = pR;
            bSingle = true;
          } else if (d >= -5 && d <= 5) {
            pSupplier = f ? pF : pR;
            bSingle = true;
          } else {
            fprintf(pOut, "conflict: %s %s and %s %s at conspos %d\n", pF->soName_.data(), f ? "true" : "false",
                    pR->soName_.data(), r ? "true" : "false", pContig->nUnpaddedIndex(p));
            pSupplier = qF > qR ? pF : pR;
            bSingle = false;
          }
        }
      } else if (bF) {
        cCase = 'o';
        pSupplier = pF;
        bSingle = f;
      } else if (bR) {
        cCase = 'o';
        pSupplier = pR;
        bSingle = r;
      }
      if (cCase == 'n') continue;
      if (cReadBase(pSupplier, p) != cReadBase(pHuman, p)) aDiscrepant[p] = 1;
      aSpeciesInColumn[p] |= ucMask;
      if (!bSingle) aMultipleSignal[p] = 1;
      // Case 'o' uses the supplier's quality, and case 'b' the sum of both capped at 90: 30 + 40
      // gives 70, 50 + 45 gives 90. The column keeps the lowest value over species, and 666 means
      // no species supplied one.
      const int q = cCase == 'o' ? nReadQuality(pSupplier, p) : (qF + qR < 90 ? qF + qR : 90);
      if (q < aMinQualityInColumn[p]) aMinQualityInColumn[p] = q;
    }
  }
  // column classes
  std::vector<char> aAgree(L + 1, 0), aHQ(L + 1, 0), aFlanked(L + 1, 0);
  int nAboveQuality = 0, nWithSpecies = 0, nWithBoth = 0, nAlsoSingle = 0;
  for (int p = 1; p <= L; ++p) {
    // The threshold 20 is fixed here and is written out as such in the totals.
    const bool bAbove = aMinQualityInColumn[p] != 666 && aMinQualityInColumn[p] >= 20;
    // 28 is GGor, PPyg and MMul together, and 3 is PTro or PPan. So a column needs all three of
    // the former and at least one of the latter.
    const bool bSpecies = (aSpeciesInColumn[p] & 28) == 28 && (aSpeciesInColumn[p] & 3) != 0;
    if (bAbove) ++nAboveQuality;
    if (bSpecies) {
      ++nWithSpecies;
      if (!aDiscrepant[p]) aAgree[p] = 1;
    }
    if (bAbove && bSpecies) {
      ++nWithBoth;
      aHQ[p] = 1;
      if (!aMultipleSignal[p]) ++nAlsoSingle;
    }
  }
  const int N = pParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_;
  std::vector<int> aRun(L + 2, 0);
  // aRun[p] is the length of the run of agreeing columns that ends at p.
  for (int p = 1; p <= L; ++p) aRun[p] = aAgree[p] ? aRun[p - 1] + 1 : 0;
  // Marks windows of 1 to 3 columns with N agreeing columns on each side: the runs ending at b - 1
  // and at b + s + N - 1 must both reach N. Example: N = 2, s = 1, b = 5 needs columns 3, 4, 6 and
  // 7 to agree, while column 5 itself need not. With N = 0 every column is marked.
  for (int s = 1; s <= 3; ++s)
    for (int b = (N < 1 ? 1 : N); b <= L - N - s + 1; ++b) {
      if (b - N < 1 || b + s + N - 1 > L) continue;
      if (N > 0 && (aRun[b - 1] < N || aRun[b + s + N - 1] < N)) continue;
      for (int x = b; x <= b + s - 1; ++x) aFlanked[x] = 1;
    }
  int nFlanked = 0, nFlankedHQ = 0, nFlankedHQSingle = 0;
  for (int p = 1; p <= L; ++p) {
    if (!aFlanked[p]) continue;
    ++nFlanked;
    if (!aHQ[p]) continue;
    ++nFlankedHQ;
    if (!aMultipleSignal[p]) ++nFlankedHQSingle;
  }
  fprintf(pOut,
          "totals: quality threshold: %d columns above quality: %d columns with species: %d columns with both: %d "
          "also single: %d flanked: %d flanked and hq: %d flanked_hq_single: %d\n",
          20, nAboveQuality, nWithSpecies, nWithBoth, nAlsoSingle, nFlanked, nFlankedHQ, nFlankedHQSingle);
}

namespace {

// Set when compareTopAndBottomStrands deletes columns, and cleared each time it is read.
bool bStrandWorkFileNeeded = false;

// The relative-area tables of one contig: a row of 13 bins for every
// quality 0..100; the row of quality 100 is printed when it counted a base.
struct areaTables {
  std::vector<int> aAgree = std::vector<int>(101 * 13, 0);
  std::vector<int> aDisagree = std::vector<int>(101 * 13, 0);
  void add(bool bAgree, int q, int nBin) {
    // Bins run 0..12, the range of both binning functions, and qualities over 100 share row 100.
    // Example: quality 45 in bin 3 is cell 45 * 13 + 3 = 588.
    const int i = (q > 100 ? 100 : q) * 13 + nBin;
    (bAgree ? aAgree : aDisagree)[i]++;
  }
  bool bRowUsed(int q) const {
    for (int k = 0; k <= 12; ++k)
      if (aAgree[q * 13 + k] || aDisagree[q * 13 + k]) return true;
    return false;
  }
  void print(FILE* pOut) const {
    fprintf(pOut, "Relative Areas {\n");
    for (int q = 0; q <= 100; ++q) {
      if (q == 100 && !bRowUsed(q)) break;
      fprintf(pOut, "%2d", q);
      // Each bin is written as its agree count followed by its disagree count.
      for (int k = 0; k <= 12; ++k) fprintf(pOut, "   %d %d", aAgree[q * 13 + k], aDisagree[q * 13 + k]);
      fprintf(pOut, "\n");
    }
    fprintf(pOut, "} Relative Areas\n");
  }
};

// Serves both the WithHuman and the 2 forms. With bList it uses the fixed good-read file and
// writes one line per kept discordance; otherwise it uses the parameter's file and fills the area
// tables. Per species it takes the last HSap read and the last forward and reverse reads. A
// species is skipped when one of its reads other than b.r reads is not good. It then compares
// columns in both reads' aligned ranges where they call different bases.
void compareWithHumanOrList(Contig* pContig, autoReport* pReport, bool bList) {
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const goodReadList& good =
      getGoodReadList(bList ? soFixedGoodReadFile() : RWCString(pParameters()->filAutoReportGoodHitReads_));
  FILE* pOut = pReportOut();
  areaTables tables;
  if (bList) fprintf(pOut, "Relative Areas {\n");
  for (int k = 0; k < aSpecies.length(); ++k) {
    const RWCString& soS = aSpecies[k];
    LocatedFragment *pHuman = nullptr, *pF = nullptr, *pR = nullptr;
    bool bSkip = false;
    for (int r = 0; r < pContig->apLocatedFragment_.length() && !bSkip; ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      if (bNameContains(p, "HSap")) pHuman = p;
      if (!bNameContains(p, soS)) continue;
      if (bNameEndsWith(p, "b.r")) {
        std::cerr << "ignoring read " << p->soName_.data() << std::endl;
        continue;
      }
      if (!good.bContains(p->soName_)) {
        bSkip = true;
        break;
      }
      if (bNameEndsWith(p, ".f")) {
        pF = p;
      } else {
        if (!bNameEndsWith(p, ".r"))
          failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "false",
                                "the name of read " + p->soName_ + " of contig " + pContig->soGetName() +
                                    " ends in neither .f nor .r");
        pR = p;
      }
    }
    if (bSkip || !pF || !pR || !pHuman) continue;
    std::unique_ptr<vekValVector<float>> areasF, areasR;
    getRelativeAreasOfStrands(pF, pR, vekBaseName(__FILE__), __LINE__, areasF, areasR);
    if (pF->bWholeReadUnaligned_ || pR->bWholeReadUnaligned_) continue;
    const int nLeft = pF->nAlignClipStart_ > pR->nAlignClipStart_ ? pF->nAlignClipStart_ : pR->nAlignClipStart_;
    const int nRight = pF->nAlignClipEnd_ < pR->nAlignClipEnd_ ? pF->nAlignClipEnd_ : pR->nAlignClipEnd_;
    for (int p = nLeft; p <= nRight; ++p) {
      const Ntide ntF = ntReadBase(pF, p), ntR = ntReadBase(pR, p);
      if (ntF.cBase_ == ntR.cBase_) continue;
      const int qF = ntF.ucQuality_, qR = ntR.ucQuality_;
      const float aF = (*areasF)[pF->nOrientedUnpaddedFragPosFromConsPos(p)];
      const float aR = (*areasR)[pR->nOrientedUnpaddedFragPosFromConsPos(p)];
      // Keeps only discordances where the lower-quality read's area is no larger than the other's,
      // or where equal qualities come with equal areas. Example: forward 20 at 0.3 with reverse 35
      // at 0.5 is kept, but not with a forward area of 0.6.
      if (!((qF < qR && aF <= aR) || (qF > qR && aR <= aF) || (qF == qR && aF == aR))) continue;
      const char cCons = pContig->ntGetCons(p).cBase_;
      if (!bList) {
        // Both reads enter the tables, each under its own quality and area bin, and each marked as
        // agreeing or not with the consensus.
        tables.add(ntF.cBase_ == cCons, qF, nAreaBin(aF));
        tables.add(ntR.cBase_ == cCons, qR, nAreaBin(aR));
      } else {
        // On equal qualities the forward read is taken as the higher.
        const bool bForwardHigher = qF >= qR;
        const Ntide& ntHigh = bForwardHigher ? ntF : ntR;
        const Ntide& ntLow = bForwardHigher ? ntR : ntF;
        fprintf(pOut, "%d %d %.1f %.1f %d %d %d %s %s\n", (int)ntHigh.ucQuality_, (int)ntLow.ucQuality_,
                bForwardHigher ? aF : aR, bForwardHigher ? aR : aF, ntHigh.cBase_ == cCons ? 1 : 0,
                ntLow.cBase_ == cCons ? 1 : 0, pContig->nUnpaddedIndex(p), soS.data(), pContig->soGetName().data());
      }
    }
  }
  // The list's lines sit between the same opening and closing lines that tables.print writes.
  if (bList)
    fprintf(pOut, "} Relative Areas\n");
  else
    tables.print(pOut);
}

}  // namespace

void markStrandWorkFileNeeded() { bStrandWorkFileNeeded = true; }
bool bStrandWorkFileIsNeeded() {
  // Returns the flag and clears it, so a second call with no deletion in between gives false.
  const bool b = bStrandWorkFileNeeded;
  bStrandWorkFileNeeded = false;
  return b;
}

void compareTopAndBottomStrandsWithHuman(Contig* pContig, autoReport* pReport) {
  compareWithHumanOrList(pContig, pReport, false);
}

void compareTopAndBottomStrands2(Contig* pContig, autoReport* pReport) { compareWithHumanOrList(pContig, pReport, true); }

// Good reads are collected in the good-read list's order, once per list entry that names them, and
// a good read with "b." in its name ends the run. For each species whose two reads are aligned and
// overlap, the middle column of the overlap is written with each read's oriented unpadded position
// there. Example: an overlap of 100..151 gives column 125.
void compareTopAndBottomStrands3(Contig* pContig, autoReport* pReport) {
  const goodReadList& good = getGoodReadList(pParameters()->filAutoReportGoodHitReads_);
  RWTPtrOrderedVector<LocatedFragment> aGood(0, "aGoodReads");
  for (int n = 0; n < good.aNames_.length(); ++n)
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      if (p->soName_ != good.aNames_[n]) continue;
      if (bNameContains(p, "b."))
        failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "!pLocFrag->soGetName().bContains( \"b.\" )",
                              "good read " + p->soName_ + " of contig " + pContig->soGetName() +
                                  " has \"b.\" in its name");
      aGood.append(p);
    }
  for (int k = 0; k < pReport->aArrayOfSpecies_.length(); ++k) {
    LocatedFragment *pF, *pR;
    findForwardAndReverseReads(pReport->aArrayOfSpecies_[k], aGood, pF, pR);
    if (!pF || !pR || pF->bWholeReadUnaligned_ || pR->bWholeReadUnaligned_) continue;
    const int nLeft = pF->nAlignClipStart_ > pR->nAlignClipStart_ ? pF->nAlignClipStart_ : pR->nAlignClipStart_;
    const int nRight = pF->nAlignClipEnd_ < pR->nAlignClipEnd_ ? pF->nAlignClipEnd_ : pR->nAlignClipEnd_;
    if (nLeft > nRight) continue;
    const int m = (nLeft + nRight) / 2;
    fprintf(pReportOut(), "FORWARD_REVERSE_ALIGNMENT %s .f: %s %d .r: %s %d\n", pReport->aArrayOfSpecies_[k].data(),
            pF->soName_.data(), pF->nOrientedUnpaddedFragPosFromConsPos(m), pR->soName_.data(),
            pR->nOrientedUnpaddedFragPosFromConsPos(m));
  }
}

namespace {

// The padded read position of a pinned position, counted in the read's
// direction of sequencing. A position that is no base of the read (the
// default 0 among them) is the failed assertion of the position's
// conversion, which ends the run.
int nPaddedOfPinnedPosition(LocatedFragment* pRead, int nPinned, const char* szSetting) {
  // Positions 1..nBases convert directly. Any other, such as 0 or a position past the read's end,
  // fails with an expression text chosen by the read's orientation and by which end was passed.
  const int nBases = pRead->nGetUnpaddedSeqLength();
  if (nPinned >= 1 && nPinned <= nBases) return pRead->nUnorientedPaddedFromOrientedUnpadded(nPinned);
  const char* szExpression;
  if (pRead->bComplemented_)
    szExpression = nPinned < 1 ? "nGetStartIndex() <= nUnpadded" : "nUnpadded <= nGetUnpaddedSeqLength()";
  else
    szExpression = nPinned < 1 ? "nGetStartIndex() <= nUnpaddedPos" : "nPadded <= nGetEndIndex()";
  failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, szExpression,
                        RWCString("the pinned position ") + RWCString((long)nPinned) + " (" + szSetting +
                            ") is not a base of read " + pRead->soName_ + " of contig " +
                            pRead->pContig_->soGetName() + ", which has " + RWCString((long)nBases) + " bases");
}

}  // namespace

// The last read ending ".f" is the forward read and the last other read is the reverse. The pinned
// positions of both, turned into consensus columns, are written with their distance. Then the
// bases and qualities of every column in the aligned overlap where both single-signal arrays hold
// 's' are written.
void compareTopAndBottomStrands4(Contig* pContig, autoReport*) {
  FILE* pOut = pReportOut();
  fprintf(pOut, "compareTopAndBottomStrands4 {\n");
  LocatedFragment *pF = nullptr, *pR = nullptr;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameEndsWith(p, ".f"))
      pF = p;
    else
      pR = p;
  }
  if (!pF || !pR)
    failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "pForwardRead && pReverseRead",
                          "contig " + pContig->soGetName() + " has no read named .f or no other read");
  // Adding nAlignStart_ - 1 moves a padded read position onto the consensus: padded 10 with
  // nAlignStart_ 101 gives column 110.
  const int nTop = nPaddedOfPinnedPosition(pF, pParameters()->nAutoReportTopStrandPinnedPosition_,
                                           "sorvel.autoReportTopStrandPinnedPosition") +
                   pF->nAlignStart_ - 1;
  const int nBottom = nPaddedOfPinnedPosition(pR, pParameters()->nAutoReportBottomStrandPinnedPosition_,
                                              "sorvel.autoReportBottomStrandPinnedPosition") +
                      pR->nAlignStart_ - 1;
  fprintf(pOut, "pinned positions: %d %d %d\n", nTop, nBottom, std::abs(nTop - nBottom));
  // the arrays as the base caller gave them, whether it could or not
  std::unique_ptr<VEKValOrderedOffsetVector<char>> aF(pSingleSignalArrayAsItIs(pF));
  std::unique_ptr<VEKValOrderedOffsetVector<char>> aR(pSingleSignalArrayAsItIs(pR));
  const int nLeft = pF->nAlignClipStart_ > pR->nAlignClipStart_ ? pF->nAlignClipStart_ : pR->nAlignClipStart_;
  const int nRight = pF->nAlignClipEnd_ < pR->nAlignClipEnd_ ? pF->nAlignClipEnd_ : pR->nAlignClipEnd_;
  for (int p = nLeft; p <= nRight; ++p)
    if (bSingleAt(aF.get(), p) && bSingleAt(aR.get(), p))
      fprintf(pOut, "%d %d %c %c %d %s\n", nReadQuality(pF, p), nReadQuality(pR, p), cReadBase(pF, p), cReadBase(pR, p),
              pContig->nUnpaddedIndex(p), pContig->soGetName().data());
  fprintf(pOut, "} compareTopAndBottomStrands4\n");
}

// ---- single-signal information ----

void singleSignalInfo(Contig* pContig, autoReport*) {
  // Fills the area tables from every base, pads left out, in the quality-clipped range of good,
  // aligned, non-human reads that are not b.r reads. Each base is binned by the read's relative
  // area at its oriented position and by agreement with the consensus.
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  areaTables tables;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameContains(p, "HSap") || bNameEndsWith(p, "b.r") || p->bWholeReadUnaligned_ || !good.bContains(p->soName_))
      continue;
    // a read without a high-quality segment has no range to look at
    if (p->bNoHighQualitySegment_) continue;
    auto areas = relativeAreasOf(
        p, vekBaseName(__FILE__), __LINE__,
        "pLocFrag->bGetSingleSignalRelativeAreas( pArrayOfRelativeAreaOfUncalledBases )");
    // u starts one step before the position of nQualityClipStart_ and moves one step per base,
    // down for a complemented read. It thus follows the read's own position while pads are passed
    // over.
    const int t = p->bComplemented_ ? -1 : 1;
    int u = p->nOrientedUnpaddedFragPosFromConsPos(p->nQualityClipStart_) - t;
    for (int c = p->nQualityClipStart_; c <= p->nQualityClipEnd_; ++c) {
      const Ntide nt = ntReadBase(p, c);
      if (nt.bIsPad()) continue;
      u += t;
      tables.add(nt.cBase_ == pContig->ntGetCons(c).cBase_, nt.ucQuality_, nAreaBinOfSingleSignalInfo((*areas)[u]));
    }
  }
  tables.print(pReportOut());
}

// Counts, per quality, the bases within both the quality-clipped and aligned ranges that the
// read's single-signal array marks 's' and those it does not. The reads are chosen as in
// singleSignalInfo, but from the parameter's good-read file.
void singleSignalInfo2(Contig* pContig, autoReport*) {
  const goodReadList& good = getGoodReadList(pParameters()->filAutoReportGoodHitReads_);
  std::vector<int> aSingle(101, 0), aMultiple(101, 0);
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameContains(p, "HSap") || bNameEndsWith(p, "b.r") || p->bWholeReadUnaligned_ ||
        !good.bContains(p->soName_) || p->bNoHighQualitySegment_)
      continue;
    std::unique_ptr<VEKValOrderedOffsetVector<char>> aCodes(pSingleSignalArray(p));
    const int nFrom = p->nQualityClipStart_ > p->nAlignClipStart_ ? p->nQualityClipStart_ : p->nAlignClipStart_;
    const int nTo = p->nQualityClipEnd_ < p->nAlignClipEnd_ ? p->nQualityClipEnd_ : p->nAlignClipEnd_;
    for (int c = nFrom; c <= nTo; ++c) {
      const Ntide nt = ntReadBase(p, c);
      if (nt.bIsPad()) continue;
      (bSingleAt(aCodes.get(), c) ? aSingle : aMultiple)[nt.ucQuality_ > 100 ? 100 : nt.ucQuality_]++;
    }
  }
  FILE* pOut = pReportOut();
  fprintf(pOut, "SingleSignalInfo2 {\n");
  // the counts of quality 100 are kept but not written
  for (int q = 0; q <= 99; ++q) fprintf(pOut, "%2d %d %d\n", q, aSingle[q], aMultiple[q]);
  fprintf(pOut, "} SingleSignalInfo2\n");
}
