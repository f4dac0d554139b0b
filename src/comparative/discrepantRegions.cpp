// Discrepant regions between species with their potential sites, and the
// bases of each species in small discrepant regions.

#include <cstdio>
#include <iostream>
#include <vector>

#include "assembly.h"
#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesMasks.h"

namespace {

const sorvelParameters* pParameters() { return pModelParameters(); }

// Tests the bits that markDiscrepancies ORs together from cCpGMatrix for a column and the one
// after it; only these four combined values count as a CpG pair.
bool bIsCpGPair(unsigned char c) { return c == 3 || c == 5 || c == 6 || c == 7; }

// Per-column flags of one contig, indexed 1..L + N (+ a little room for the
// flank tests of the potential sites; columns past L are never set).
struct columnFlags {
  int L, N;
  std::vector<char> aAligned, aDiscrepant, aDiscrepantHQ, aPad, aDiscrepantNotNearEnds, aStretches;
  std::vector<unsigned char> aBestQuality, aLeftSideOfCpG;
  // A negative flank length is taken as 0. Indices run 0..L + N + 7, and column 0 and every column
  // past L stay unset, so flank lookups past L stay inside the vectors.
  columnFlags(int nL, int nN) : L(nL), N(nN < 0 ? 0 : nN) {
    const size_t n = (size_t)L + (size_t)N + 8;
    aAligned.assign(n, 0);
    aDiscrepant.assign(n, 0);
    aDiscrepantHQ.assign(n, 0);
    aPad.assign(n, 0);
    aDiscrepantNotNearEnds.assign(n, 0);
    aStretches.assign(n, 0);
    aBestQuality.assign(n, 0);
    aLeftSideOfCpG.assign(n, 0);
  }
  bool bIn(int p) const { return p >= 1 && p < (int)aAligned.size(); }
  // Out-of-range columns read as unset, so flank tests near the contig's ends fail instead of
  // indexing outside.
  bool at(const std::vector<char>& a, int p) const { return bIn(p) && a[p]; }

  // Marks column p when it ends a run of at least N aligned, non-discrepant columns. With N = 3
  // and columns 1..4 agreeing, columns 3 and 4 are marked; with N = 0 every agreeing column is.
  // Columns past L are never aligned, so the loop up to L + N only resets the run.
  void setStretches() {
    int nRun = 0;
    for (int p = 1; p <= L + N; ++p) {
      if (!aAligned[p] || aDiscrepant[p]) {
        nRun = 0;
        continue;
      }
      ++nRun;
      if (nRun >= N) aStretches[p] = 1;
    }
  }
};

// First pass: aligned columns and their best adjusted quality, over the
// reads that are neither ignored nor backbone reads.
void markAlignedColumns(Contig* pContig, columnFlags& f) {
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bIsIgnoredRead(pRead) || bIsBackboneRead(pRead)) continue;
    int s, e;
    if (!bGetUsableRange(pRead, f.L, s, e)) continue;
    for (int p = s; p <= e; ++p) {
      f.aAligned[p] = 1;
      const int q = nEffectiveQuality(nReadQuality(pRead, p));
      if (q > f.aBestQuality[p]) f.aBestQuality[p] = (unsigned char)q;
    }
  }
}

// Second pass, over the reads that are not ignored (backbone reads
// included): pad disagreements, CpG pairs and discrepancies.
void markDiscrepancies(Contig* pContig, columnFlags& f, bool bNotNearEnds) {
  const int T = pParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bIsIgnoredRead(pRead)) continue;
    int s, e;
    if (!bGetUsableRange(pRead, f.L, s, e)) continue;
    for (int p = s; p <= e; ++p) {
      const Ntide nt = ntReadBase(pRead, p);
      const char cCons = pContig->ntGetCons(p).cBase_;
      // A pad counts only when exactly one of read and consensus has it.
      if ((nt.cBase_ == '*' || cCons == '*') && nt.cBase_ != cCons) f.aPad[p] = 1;
      // p < e keeps p + 1 inside the read's usable range; a column collects its pair bits from
      // every read.
      if (p < e) f.aLeftSideOfCpG[p] |= cCpGMatrix[(unsigned char)nt.cBase_][(unsigned char)cReadBase(pRead, p + 1)];
      if (nt.cBase_ != cCons) {
        f.aDiscrepant[p] = 1;
        if (nEffectiveQuality(nt.ucQuality_) >= T) f.aDiscrepantHQ[p] = 1;
        // Set only for discrepancies at least N columns inside both ends of this read's usable
        // range.
        if (bNotNearEnds && s + f.N <= p && p <= e - f.N) f.aDiscrepantNotNearEnds[p] = 1;
      }
    }
  }
}

// A window w .. w + s - 1 is flanked when the N columns on either side lie
// in 1..L, are aligned and agree. The tests are linear in L: the agreeing
// run ending at each column.
std::vector<int> aAgreeingRunEndingAt(const columnFlags& f) {
  // a[p] is the length of the aligned agreeing run ending at p, with a[0] = 0. For columns 1..4
  // agreeing and column 5 discrepant, it is 1 2 3 4 0.
  std::vector<int> a(f.L + 2, 0);
  for (int p = 1; p <= f.L; ++p) a[p] = (f.aAligned[p] && !f.aDiscrepant[p]) ? a[p - 1] + 1 : 0;
  return a;
}

bool bFlankedFast(const columnFlags& f, const std::vector<int>& aRun, int w, int s) {
  // The flanks w - N .. w - 1 and w + s .. w + s + N - 1 agree exactly when the runs ending at
  // their last columns reach N. With N = 2, w = 5 and s = 1, the runs at 4 and 7 must be at least
  // 2, covering columns 3, 4 and 6, 7.
  if (w - f.N < 1 || w + s + f.N - 1 > f.L) return false;
  if (f.N == 0) return true;
  return aRun[w - 1] >= f.N && aRun[w + s + f.N - 1] >= f.N;
}

}  // namespace

int nGetNumberOfBasesInContigNotBackbone(Contig* pContig, const RWCString& soNotThis) {
  const int L = pContig->length();
  std::vector<char> aBase(L + 1, 0);
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    // Counts each column once when any read that is neither ignored nor named with soNotThis has a
    // non-pad base there in its usable range.
    if (bIsIgnoredRead(pRead) || bNameContains(pRead, soNotThis)) continue;
    int s, e;
    if (!bGetUsableRange(pRead, L, s, e)) continue;
    for (int p = s; p <= e; ++p)
      if (cReadBase(pRead, p) != '*') aBase[p] = 1;
  }
  int n = 0;
  for (int p = 1; p <= L; ++p) n += aBase[p];
  return n;
}

namespace {

// The four counts of potential sites of one size.
void countPotentialSites(Contig* pContig, const columnFlags& f, int s, int aCounts[5]) {
  const sorvelParameters* pCP = pParameters();
  const int T = pCP->nQualityThresholdForFindingHighQualityDiscrepancies_;
  for (int k = 0; k < 5; ++k) aCounts[k] = 0;
  // count 1: the flags of the report itself
  const std::vector<int> aRun = aAgreeingRunEndingAt(f);
  for (int w = 1; w + s - 1 <= f.L; ++w) {
    if (!bFlankedFast(f, aRun, w, s)) continue;
    bool bOK = true, bNoPads = true;
    for (int p = w; p <= w + s - 1; ++p) {
      if (pCP->bAutoReportPrintDiscrepantRegionsButOnlyIfAboveQualityThreshold_ && f.aBestQuality[p] < T) bOK = false;
      if (f.aPad[p]) bNoPads = false;
    }
    if (!bOK) continue;
    ++aCounts[0];
    if (bNoPads) ++aCounts[1];
  }
  // counts 2 to 4: aligned and discrepancy flags of the non-backbone reads
  columnFlags g(f.L, f.N);
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bIsIgnoredRead(pRead) || bIsBackboneRead(pRead)) continue;
    int a, b;
    if (!bGetUsableRange(pRead, f.L, a, b)) continue;
    for (int p = a; p <= b; ++p) {
      g.aAligned[p] = 1;
      if (cReadBase(pRead, p) != pContig->ntGetCons(p).cBase_) g.aDiscrepant[p] = 1;
    }
  }
  const std::vector<int> aRun2 = aAgreeingRunEndingAt(g);
  for (int w = 1; w + s - 1 <= f.L; ++w) {
    if (!bFlankedFast(g, aRun2, w, s)) continue;
    ++aCounts[2];
    bool bNoPads = true, bHQ = true;
    for (int p = w; p <= w + s - 1; ++p) {
      if (f.aPad[p]) bNoPads = false;
      if (f.aBestQuality[p] < T) bHQ = false;
    }
    if (!bNoPads) continue;
    ++aCounts[3];
    if (bHQ) ++aCounts[4];
  }
}

}  // namespace

void printDiscrepantRegions(Contig* pContig, autoReport*) {
  const sorvelParameters* pCP = pParameters();
  FILE* pOut = pReportOut();
  // Fills cCpGMatrix before markDiscrepancies reads it.
  setCpGMatrix();
  const int L = pContig->length();
  columnFlags f(L, pCP->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_);
  const int N = f.N;
  fprintf(pOut, "\n\nAutoReportPrintAmbiguouslyAlignedRegions {\n");
  fprintf(pOut, "CONTIG: %s %d\n\n", pContig->soGetName().data(), nGetNumberOfBasesInContigNotBackbone(pContig, "HSap"));
  markAlignedColumns(pContig, f);
  markDiscrepancies(pContig, f, false);
  f.setStretches();
  for (int c = 1; c <= L; ++c) {
    // A region starts after a column c that ends a stretch and is followed by a high-quality
    // discrepancy. c2 is the first later column without one, and c2 + N - 1 must also end a
    // stretch. With N = 3, c = 10, discrepancies at 11 and 12 and columns 13..15 agreeing, c2 = 13
    // and the size printed is 2.
    if (!f.aStretches[c] || !f.at(f.aDiscrepantHQ, c + 1)) continue;
    int c2 = 0;
    for (int x = c + 2; x <= L; ++x)
      if (!f.aDiscrepantHQ[x]) {
        c2 = x;
        break;
      }
    if (!c2) continue;
    if (!f.at(f.aStretches, c2 + N - 1)) continue;
    bool bPad = false, bCpG = false;
    for (int x = c + 1; x <= c2 - 1; ++x) bPad = bPad || f.aPad[x];
    // The search for CpG starts at c, since the bits at c cover the pair c, c + 1 that reaches
    // into the region.
    for (int x = c; x <= c2 - 1; ++x) bCpG = bCpG || bIsCpGPair(f.aLeftSideOfCpG[x]);
    int nStart = pContig->nUnpaddedIndex(c + 1);
    int nEnd = pContig->nUnpaddedIndex(c2 - 1);
    // Positions move to the user's numbering: with a start of 1001, unpadded 5 prints as 1005.
    if (pCP->bNumberUnpaddedConsensusAtUserDefined_) {
      pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
      nStart += pContig->nUserDefinedStartNumber_ - 1;
      nEnd += pContig->nUserDefinedStartNumber_ - 1;
    }
    fprintf(pOut, "%s %d to %d (%d) %c %s 1 1\n", pContig->soGetName().data(), nStart, nEnd, c2 - c - 1,
            bPad ? '*' : 'b', bCpG ? "cpg" : "no-");
  }
  fprintf(pOut, "} AutoReportPrintAmbiguouslyAlignedRegions\n");
  fprintf(pOut, "\nPOTENTIAL SITES (size of site, number of sites) {\n");
  // One row per site size 1..5: the size, then the five counts.
  for (int s = 1; s <= 5; ++s) {
    int a[5];
    countPotentialSites(pContig, f, s, a);
    fprintf(pOut, "%d %d %d %d %d %d\n", s, a[0], a[1], a[2], a[3], a[4]);
  }
  fprintf(pOut, "} POTENTIAL SITES\n\n");
}

// ---- bases in discrepant regions ----

namespace {

// True only when both the high-quality and the aligned ranges of the read cover all of a..b.
bool bSpansWindow(const LocatedFragment* p, int a, int b) {
  return !p->bNoHighQualitySegment_ && !p->bWholeReadUnaligned_ && p->nQualityClipStart_ <= a &&
         b <= p->nQualityClipEnd_ && p->nAlignClipStart_ <= a && b <= p->nAlignClipEnd_;
}

// True when the string equals itself shifted by one or by two bases (operator() takes a start and
// a length). AAAA and ACACA are repeats and ACGT is not; fewer than three bases never are.
bool bIsRepeat(const RWCString& so) {
  const size_t n = so.length();
  if (n < 3) return false;
  if (so(0, n - 1) == so(1, n - 1)) return true;
  return so(0, n - 2) == so(2, n - 2);
}

// The species of a read: the first of the list whose code its name
// contains; -1 for none.
int nSpeciesOfRead(const LocatedFragment* p, const vekValOrderedVectorOfRWCString& aSpecies) {
  // The order of the list decides the species when a name contains several codes.
  for (int k = 0; k < aSpecies.length(); ++k)
    if (bNameContains(p, aSpecies[k])) return k;
  return -1;
}

}  // namespace

void printBasesInDiscrepantRegions(Contig* pContig, autoReport* pReport) {
  const sorvelParameters* pCP = pParameters();
  FILE* pOut = pReportOut();
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int nSpecies = aSpecies.length();
  setCpGMatrix();
  const int L = pContig->length();
  columnFlags f(L, pCP->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_);
  const int N = f.N;
  const int R = pCP->nAutoReportMaxSizeOfDiscrepantRegion_;
  const char* szAce = pReport->pGetAssembly() ? pReport->pGetAssembly()->soAceFileName_.data() : "";
  const RWCString& soName = pContig->soGetName();
  fprintf(pOut, "\n\nAutoReportPrintDiscrepantRegionsAndBases {\n");
  fprintf(pOut, "CONTIG: %s %d\n\n", soName.data(), nGetNumberOfBasesInContigNotBackbone(pContig, "HSap"));
  markAlignedColumns(pContig, f);
  markDiscrepancies(pContig, f, true);
  f.setStretches();
  // the reads of the contig that belong to no species of the list are
  // reported once per contig and left out
  std::vector<int> aSpeciesOfRead(pContig->apLocatedFragment_.length());
  bool bReported = false;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r)
    aSpeciesOfRead[r] = nSpeciesOfRead(pContig->apLocatedFragment_[r], aSpecies);

  for (int c = 1; c <= L; ++c) {
    // c ends a stretch and c + 1 holds a discrepancy away from read ends. j is the first stretch
    // end in c + N + 1 .. c + R + N, and the region is c + 1 .. d with k = j - c - N columns. With
    // N = 3, R = 5, c = 10 and j = 15, k = 2, d = 12 and columns 13..15 agree.
    if (!f.aStretches[c] || !f.at(f.aDiscrepantNotNearEnds, c + 1)) continue;
    int j = 0;
    for (int x = c + N + 1; x <= L && x <= c + R + N; ++x)
      if (f.aStretches[x]) {
        j = x;
        break;
      }
    if (!j) continue;
    const int k = j - c - N;
    const int d = c + k;
    bool bCpG = false;
    for (int x = c; x <= d; ++x) bCpG = bCpG || bIsCpGPair(f.aLeftSideOfCpG[x]);
    // Regions touching a CpG pair anywhere in c..d are not reported.
    if (bCpG) continue;
    // the window: N consensus bases (not pads) on each side
    int a = 0, nSeen = 0;
    // a and b are the N-th non-pad consensus columns counting outward from c and from d + 1. Too
    // few non-pad columns on either side drops the region.
    for (int x = c; x >= 1; --x)
      if (pContig->ntGetCons(x).cBase_ != '*' && ++nSeen == N) {
        a = x;
        break;
      }
    int b = 0;
    nSeen = 0;
    for (int x = d + 1; x <= L; ++x)
      if (pContig->ntGetCons(x).cBase_ != '*' && ++nSeen == N) {
        b = x;
        break;
      }
    if (!a || !b) continue;
    bool bAgree = true;
    // Every column from a + N - 1 through c, and from d + N through b, must end a stretch, so all
    // of a..c and d + 1..b agree, pads included.
    for (int x = a + N - 1; x <= c && bAgree; ++x) bAgree = f.at(f.aStretches, x);
    for (int x = d + N; x <= b && bAgree; ++x) bAgree = f.at(f.aStretches, x);
    if (!bAgree) continue;

    for (int x = c + 1; x <= d; ++x) {
      if (!f.aDiscrepant[x]) continue;
      // For each species, the spanning read with the highest fGetAverageQualityInWindow(x, 11)
      // supplies the base. A tie keeps the earlier read, and a species with no spanning read
      // prints ?.
      std::vector<LocatedFragment*> aKept(nSpecies, nullptr);
      std::vector<char> aBase(nSpecies, '?');
      for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
        LocatedFragment* pRead = pContig->apLocatedFragment_[r];
        if (!bSpansWindow(pRead, a, b)) continue;
        const int s = aSpeciesOfRead[r];
        if (s < 0) {
          if (!bReported) std::cerr << "couldn't find species for: " << pRead->soName_.data() << std::endl;
          bReported = true;
          continue;
        }
        if (!aKept[s] || pRead->fGetAverageQualityInWindow(x, 11) > aKept[s]->fGetAverageQualityInWindow(x, 11)) {
          aKept[s] = pRead;
          aBase[s] = cReadBase(pRead, x);
        }
      }
      for (int s = 0; s < nSpecies; ++s) fprintf(pOut, "%c ", aBase[s]);
      const int nUnpadded = pContig->nUnpaddedIndex(x);
      fprintf(pOut, "%s %d %s\n", soName.data(), nUnpadded, szAce);
      // tree pattern
      for (int q0 = 70; q0 >= 5; q0 -= 5) {
        int aCount[256] = {0};
        bool bMMul = false, bPPyg = false;
        char cMMul = '?', cPPyg = '!';
        for (int s = 0; s < nSpecies; ++s) {
          if (!aKept[s]) continue;
          const int q = aSpecies[s] == "HSap" ? 50 : nReadQuality(aKept[s], x);
          if (q < q0) continue;
          ++aCount[(unsigned char)aBase[s]];
          if (aSpecies[s] == "MMul") {
            bMMul = true;
            cMMul = aBase[s];
          } else if (aSpecies[s] == "PPyg") {
            bPPyg = true;
            cPPyg = aBase[s];
          }
        }
        int nFrequent = 0;
        for (int ch = 0; ch < 256; ++ch)
          if (aCount[ch] > 1) ++nFrequent;
        if (bMMul && bPPyg && nFrequent >= 2) {
          const bool bImpossible = cMMul != cPPyg && aCount[(unsigned char)cMMul] > 1 && aCount[(unsigned char)cPPyg] > 1;
          fprintf(pOut, "not necessarily problem tree: %s %d %s %d %s\n", soName.data(), nUnpadded, szAce, q0,
                  bImpossible ? "impossible" : "possible");
          break;
        }
      }
    }
    // The three quality fields are printed as fixed numbers. k and the range c + 1 .. d give the
    // size and the unpadded span of the region.
    fprintf(pOut, "qual difference: %d high: %d low: %d size: %d %d to %d %s\n", -201, -1, 200, k,
            pContig->nUnpaddedIndex(c + 1), pContig->nUnpaddedIndex(d), soName.data());
    // The flanks of each spanning read are tested without pads. A left repeat in one read and a
    // right repeat in another still count together.
    bool bLeftRepeat = false, bRightRepeat = false;
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* pRead = pContig->apLocatedFragment_[r];
      if (!bSpansWindow(pRead, a, b)) continue;
      RWCString soLeft, soRight;
      for (int x = a; x <= c; ++x)
        if (cReadBase(pRead, x) != '*') soLeft += cReadBase(pRead, x);
      for (int x = d + 1; x <= b; ++x)
        if (cReadBase(pRead, x) != '*') soRight += cReadBase(pRead, x);
      bLeftRepeat = bLeftRepeat || bIsRepeat(soLeft);
      bRightRepeat = bRightRepeat || bIsRepeat(soRight);
    }
    if (bLeftRepeat && bRightRepeat)
      fprintf(pOut, "ambiguous alignment left/right unpadded %d to %d %s\n", pContig->nUnpaddedIndex(a),
              pContig->nUnpaddedIndex(b), soName.data());
  }
  fprintf(pOut, "} AutoReportPrintDiscrepantRegionsAndBases\n");
}
