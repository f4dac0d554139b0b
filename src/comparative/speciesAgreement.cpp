// Agreement between pairs of species and the PTro/PPan error probabilities.

#include <cstdio>
#include <iostream>
#include <vector>

#include "autoReport.h"
#include "baseTables.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesMasks.h"
#include "vek_exception.h"

namespace {

// The tables cover every quality a single base can have, 0..100; a summed
// quality above 100 (two agreeing reads of one species) is counted at 100.
const int nTableQualities = 101;

// Clamps a quality into the table range, so 130 counts as 100 and -3 counts as 0.
int nTableIndex(int q) { return q > 100 ? 100 : (q < 0 ? 0 : q); }

double dError(int q) { return dErrorRateFromQuality[nTableIndex(q)]; }

double dExpectedDiscrepancy(int q1, int q2) {
  const double e1 = dError(q1), e2 = dError(q2);
  return e1 * (1 - e2) + e2 * (1 - e1) + (2.0 / 3.0) * e1 * e2;
}

// The per-species arrays are indexed 1..L; slot 0 is unused. A null read means the column has no
// usable base, either never covered or cleared after a conflict.
struct speciesColumns {
  std::vector<char> aBases;
  std::vector<LocatedFragment*> aReads;
  std::vector<int> aQualities;
  void reset(int L) {
    aBases.assign(L + 1, '?');
    aReads.assign(L + 1, nullptr);
    aQualities.assign(L + 1, 0);
  }
};

// The three tables are flattened 101-by-101 grids with the cell at qA*101+qB.
struct pairTables {
  std::vector<int> aAgree, aDisagree, aCpG;
  bool bSomeColumnCounted = false;
  void clear() {
    aAgree.assign(nTableQualities * nTableQualities, 0);
    aDisagree.assign(nTableQualities * nTableQualities, 0);
    aCpG.assign(nTableQualities * nTableQualities, 0);
    bSomeColumnCounted = false;
  }
  static int index(int qA, int qB) { return nTableIndex(qA) * nTableQualities + nTableIndex(qB); }
};

// Fills the columns of one read's usable range; in version 2 a second read
// of the species at a column ends the run (a failed assertion).
void addRead(LocatedFragment* pRead, speciesColumns& c, int L, bool bVersion2) {
  int s, e;
  if (!bGetUsableRange(pRead, L, s, e)) return;
  for (int p = s; p <= e; ++p) {
    const Ntide nt = ntReadBase(pRead, p);
    if (!c.aReads[p]) {
      c.aReads[p] = pRead;
      c.aQualities[p] = nt.ucQuality_;
      c.aBases[p] = nt.cBase_;
    } else if (bVersion2) {
      std::cerr << "existing read is " << c.aReads[p]->soName_.data() << " and other read is "
                << pRead->soName_.data() << std::endl;
      failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "false",
                            "reads " + c.aReads[p]->soName_ + " and " + pRead->soName_ + " of contig " +
                                pRead->pContig_->soGetName() + " are of one species and overlap on one strand");
    } else if (c.aBases[p] == nt.cBase_) {
      c.aQualities[p] += nt.ucQuality_;
    } else {
      // A disagreement clears the column, and a later read of the species can then fill it again
      // as if it were first.
      c.aReads[p] = nullptr;
      c.aQualities[p] = 0;
      c.aBases[p] = '?';
    }
  }
}

// The flank of N non-pad columns (in A's bases) on one side of k.
bool bFlankAgrees(const speciesColumns& A, const speciesColumns& B, int k, int nStep, int N, int L) {
  // This walks away from k until it has counted N non-pad columns of A. Pads in A are not counted
  // but must still agree. Running past 1..L, or any missing read or differing base, fails the
  // flank.
  int nCounted = 0;
  for (int m = k + nStep; nCounted < N; m += nStep) {
    if (m < 1 || m > L) return false;
    if (!A.aReads[m] || !B.aReads[m] || A.aBases[m] != B.aBases[m]) return false;
    if (A.aBases[m] != '*') ++nCounted;
  }
  return true;
}

struct navCounts {
  double dExpected = 0;
  int nCounted = 0;
};

void countPairColumns(Contig* pContig, const RWCString& soA, const RWCString& soB, const speciesColumns& A,
                      const speciesColumns& B, pairTables& t, navCounts& nav, bool bVersion2) {
  const sorvelParameters* pCP = pModelParameters();
  const int N = pCP->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_;
  const int L = pContig->length();
  const bool bPPanPTro = soA == "PPan" && soB == "PTro";
  // k runs from max(N,1) to L-N+1; the check below drops values outside 1..L.
  for (int k = (N < 1 ? 1 : N); k <= L - N + 1; ++k) {
    if (k < 1 || k > L) continue;
    if (!A.aReads[k] || !B.aReads[k] || A.aBases[k] == '*' || B.aBases[k] == '*') continue;
    if (!bFlankAgrees(A, B, k, -1, N, L) || !bFlankAgrees(A, B, k, 1, N, L)) continue;
    t.bSomeColumnCounted = true;
    const int qA = A.aQualities[k], qB = B.aQualities[k];
    const int i = pairTables::index(qA, qB);
    if (A.aBases[k] == B.aBases[k]) {
      ++t.aAgree[i];
    } else {
      ++t.aDisagree[i];
      if (bIsCpG(A.aBases[k - 1], A.aBases[k], A.aBases[k + 1], B.aBases[k - 1], B.aBases[k], B.aBases[k + 1]))
        ++t.aCpG[i];
    }
    bool bNav;
    if (!bVersion2) {
      // The nav lines apply only when "PPan" comes before "PTro" in the species list. Version 1
      // requires both qualities to be at least 10 and at least one to be at most 14. Version 2
      // uses the window from the parameters and requires at least one quality above 44.
      bNav = bPPanPTro && qA >= 10 && qB >= 10 && (qA <= 14 || qB <= 14);
    } else {
      const int nLow = pCP->nAutoReportQualityWindowLow_, nHigh = pCP->nAutoReportQualityWindowHigh_;
      bNav = bPPanPTro && qA >= nLow && qB >= nLow && (qA < nHigh || qB < nHigh) && (qA > 44 || qB > 44);
    }
    if (bNav) {
      // The nav totals run across every pair and pass of one call, and each printed line shows the
      // running sums.
      nav.dExpected += dExpectedDiscrepancy(qA, qB);
      if (A.aBases[k] != B.aBases[k]) ++nav.nCounted;
      fprintf(pReportOut(), "nav %s %s %d %c %c %d %d %.4g %d %s\n", soA.data(), soB.data(),
              pContig->nUnpaddedIndex(k), A.aBases[k], B.aBases[k], qA, qB, nav.dExpected, nav.nCounted,
              pContig->soGetName().data());
    }
  }
}

void printPairBlock(const RWCString& soA, const RWCString& soB, const pairTables& t) {
  FILE* pOut = pReportOut();
  fprintf(pOut, "Agreeing and Disagreeing Bases %s %s {\n", soA.data(), soB.data());
  for (int qA = 0; qA < nTableQualities; ++qA)
    for (int qB = 0; qB < nTableQualities; ++qB) {
      const int i = qA * nTableQualities + qB;
      // Only cells with at least one agreeing or disagreeing column are printed.
      if (t.aAgree[i] || t.aDisagree[i]) fprintf(pOut, "%d %d %d %d %d\n", qA, qB, t.aAgree[i], t.aDisagree[i], t.aCpG[i]);
    }
  fprintf(pOut, "} Agreeing and Disagreeing Bases %s %s\n", soA.data(), soB.data());
}

void agreeDisagree(Contig* pContig, autoReport* pReport, bool bVersion2) {
  // The error-rate and CpG tables are set before any column is counted.
  setErrorRateFromQuality();
  setCpGMatrix();
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int L = pContig->length();
  navCounts nav;
  speciesColumns A, B;
  pairTables t;
  for (int i = 0; i < aSpecies.length(); ++i)
    for (int j = i + 1; j < aSpecies.length(); ++j) {
      const RWCString& soA = aSpecies[i];
      const RWCString& soB = aSpecies[j];
      t.clear();
      // Version 2 makes two passes, first uncomplemented reads and then complemented ones. The
      // columns are reset on each pass, but the pair's tables add up across both passes.
      const int nPasses = bVersion2 ? 2 : 1;
      for (int nPass = 0; nPass < nPasses; ++nPass) {
        A.reset(L);
        B.reset(L);
        for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
          LocatedFragment* pRead = pContig->apLocatedFragment_[r];
          if (bVersion2 && pRead->bComplemented_ != (nPass == 1)) continue;
          // A read whose name contains both species names goes to A only.
          if (bNameContains(pRead, soA))
            addRead(pRead, A, L, bVersion2);
          else if (bNameContains(pRead, soB))
            addRead(pRead, B, L, bVersion2);
        }
        countPairColumns(pContig, soA, soB, A, B, t, nav, bVersion2);
      }
      // A pair with no counted column prints no block.
      if (t.bSomeColumnCounted) printPairBlock(soA, soB, t);
    }
}

}  // namespace

void printAgreeDisagreeBetweenPairsOfSpecies(Contig* pContig, autoReport* pReport) {
  agreeDisagree(pContig, pReport, false);
}

void printAgreeDisagreeBetweenPairsOfSpecies2(Contig* pContig, autoReport* pReport) {
  agreeDisagree(pContig, pReport, true);
}

void calculateErrorProbabilitiesByComparingPTroPPan(Contig* pContig, autoReport*) {
  setErrorRateFromQuality();
  const int N = pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_;
  const int L = pContig->length();
  std::vector<char> aBase(L + 1, '?');
  std::vector<LocatedFragment*> aRead(L + 1, nullptr);
  std::vector<int> aQuality(L + 1, 0);
  std::vector<char> aAmbiguous(L + 1, 0);
  int nBases = 0, nDiscrepancies = 0;
  double dPredicted = 0;
  std::vector<LocatedFragment*> aReads;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bNameContains(pRead, "PPan") || bNameContains(pRead, "PTro")) aReads.push_back(pRead);
  }
  for (LocatedFragment* pRead : aReads) {
    int s, e;
    if (!bGetUsableRange(pRead, L, s, e)) continue;
    for (int p = s; p <= e; ++p) {
      const Ntide nt = ntReadBase(pRead, p);
      // The first pass keeps, for each column, the first base of quality 45 or more from a PPan or
      // PTro read. Any later high-quality base that differs marks the column ambiguous.
      if (nt.ucQuality_ < 45) continue;
      if (!aRead[p]) {
        aRead[p] = pRead;
        aQuality[p] = nt.ucQuality_;
        aBase[p] = nt.cBase_;
      } else if (nt.cBase_ != aBase[p]) {
        aAmbiguous[p] = 1;
      }
    }
  }
  for (LocatedFragment* pRead : aReads) {
    int s, e;
    if (!bGetUsableRange(pRead, L, s, e)) continue;
    for (int p = s; p <= e; ++p) {
      LocatedFragment* pH = aRead[p];
      if (!pH || pH == pRead || aAmbiguous[p] || aBase[p] == '*') continue;
      const int qR = nReadQuality(pRead, p);
      // Every held quality is at least 45, so this check passes only for read qualities from 10 to
      // 14.
      if (qR < 10 || (qR > 14 && aQuality[p] > 14)) continue;
      int hs, he;
      if (!bGetUsableRange(pH, L, hs, he)) continue;
      // The flanks must stay inside the overlap of both reads' usable ranges. The read must match
      // the held base at each flank column, and a column without a held base fails.
      const int nLeft = s > hs ? s : hs, nRight = e < he ? e : he;
      bool bOK = true;
      for (int nStep = -1; nStep <= 1 && bOK; nStep += 2) {
        int nCounted = 0;
        for (int m = p + nStep; nCounted < N; m += nStep) {
          if (m < nLeft || m > nRight || cReadBase(pRead, m) != aBase[m]) {
            bOK = false;
            break;
          }
          if (aBase[m] != '*') ++nCounted;
        }
      }
      if (!bOK) continue;
      ++nBases;
      if (cReadBase(pRead, p) != aBase[p]) ++nDiscrepancies;
      dPredicted += dExpectedDiscrepancy(qR, nReadQuality(pH, p));
      fprintf(pReportOut(), "nav: %s %d %s %d %s %d %d %d\n", pContig->soGetName().data(), pContig->nUnpaddedIndex(p),
              pH->soName_.data(), nReadQuality(pH, p), pRead->soName_.data(), qR, nDiscrepancies, nBases);
    }
  }
  // These totals cover every PPan and PTro read of the contig.
  fprintf(pReportOut(), "bases: %d discrepancies: %d predicted: %.6f\n", nBases, nDiscrepancies, dPredicted);
}
