// Mutations with context: every column where some species has a trustworthy
// base and agrees with the consensus on both neighbouring columns, with its
// neighbours, the species' bases, why each species could or could not be
// used, and whether the ancestral trees show a CpG deamination there.

#include "mutationsWithContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ancestralTrees.h"
#include "autoReport.h"
#include "baseTables.h"
#include "columnFilters.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesColumns.h"
#include "speciesMasks.h"
#include "speciesTree.h"
#include "vek_exception.h"

namespace {

// Appends each distinct name of the sorted events with its count divided
// by nOtherTrees.
void recordFractions(std::vector<RWCString>& aEvents, int nOtherTrees, std::unique_ptr<contextDeaminations>& pList) {
  std::sort(aEvents.begin(), aEvents.end(), [](const RWCString& a, const RWCString& b) {
    return strcmp(a.data(), b.data()) < 0;
  });
  for (size_t n = 0; n < aEvents.size();) {
    size_t m = n;
    while (m < aEvents.size() && aEvents[m] == aEvents[n]) ++m;
    if (!pList) pList.reset(new contextDeaminations);
    pList->aNames.push_back(aEvents[n]);
    pList->aFractions.push_back((float)(m - n) / (float)nOtherTrees);
    n = m;
  }
}

}  // namespace

void checkTreesAndRecordDeaminationMutations(const RWTValOrderedVector<RWCString>& aTreesA,
                                             const RWTValOrderedVector<RWCString>& aTreesB,
                                             std::unique_ptr<contextDeaminations>& pDeaminationsA,
                                             std::unique_ptr<contextDeaminations>& pDeaminationsB) {
  const bool bMoreAccurate = pModelParameters()->bAutoReportDeaminationMutationsDeterminedByMoreAccurateMethod_;
  std::vector<RWCString> aEA, aEB;
  for (int j = 0; j < aTreesA.length(); ++j) {
    const RWCString soA = soStripTree(aTreesA[j]);
    for (int k = 0; k < aTreesB.length(); ++k) {
      const RWCString soB = soStripTree(aTreesB[k]);
      if (bMoreAccurate) {
        std::vector<RWCString> aTG, aCA;
        bFindDeaminationEvents(soA, soB, aTG, aCA);
        for (const RWCString& so : aTG) aEA.push_back(so + "_" + RWCString((long)j));
        for (const RWCString& so : aCA) aEB.push_back(so + "_" + RWCString((long)k));
        continue;
      }
      // the PTro, HSap and MMul leaves alone: two of the kinds CpG, TpG and
      // CpA among them make an event on the MMul branch
      const size_t n = soA.length();
      bool bCG = false, bTG = false, bCA = false;
      for (size_t nPos : {n - 5, n - 4, n - 1}) {
        const char a = soA[nPos], b = soB[nPos];
        bCG |= a == 'c' && b == 'g';
        bTG |= a == 't' && b == 'g';
        bCA |= a == 'c' && b == 'a';
      }
      if ((int)bCG + (int)bTG + (int)bCA < 2) continue;
      if (bTG) aEA.push_back(soGetBranchNameWithTree(-1, nDownToRight, j));
      if (bCA) aEB.push_back(soGetBranchNameWithTree(-1, nDownToRight, k));
    }
  }
  recordFractions(aEA, aTreesB.length(), pDeaminationsA);
  recordFractions(aEB, aTreesA.length(), pDeaminationsB);
}

void printMutationsWithContext(Contig* pContig, autoReport* pReport) {
  setTransitionsTransversionsTableIfNecessary();
  const goodReadList& good = getGoodReadList(pModelParameters()->filAutoReportGoodHitReads_);
  // the five primates of the list, in list order
  const vekValOrderedVectorOfRWCString& aList = pReport->aArrayOfSpecies_;
  std::vector<RWCString> aSpecies;
  for (int k = 0; k < aList.length(); ++k)
    if (ucGetMaskForSpecies(aList[k])) aSpecies.push_back(aList[k]);
  const int nSpecies = (int)aSpecies.size();

  // pass 1: the columns where the human read or some species has a base
  int L = pContig->length();
  std::vector<char> aSomeCombinedReadHasNoPad((size_t)L + 1, 0);
  readArrays arrays;
  for (int s = 0; s < nSpecies; ++s) {
    LocatedFragment *pHuman, *pF, *pR;
    chooseGroupReads(pContig, aSpecies[(size_t)s], good, pHuman, pF, pR);
    if (!pHuman) return;
    for (LocatedFragment* p : {pF, pR})
      if (p) arrays.add(p);
    // the same human read for every species: checked once, before anything changes
    if (s == 0) assertHumanReadAlignedEverywhere(pContig, pHuman);
    for (int c = 1; c <= L; ++c) {
      if (cReadBase(pHuman, c) != '*') aSomeCombinedReadHasNoPad[(size_t)c] = 1;
      char cBase = 0;
      int nQuality = -666;
      if (bGetCombinedReadAtBase(pF, pF ? arrays.pOf(pF) : nullptr, pR, pR ? arrays.pOf(pR) : nullptr, c, cBase,
                                 nQuality) &&
          cBase != '*')
        aSomeCombinedReadHasNoPad[(size_t)c] = 1;
    }
  }
  if (nSpecies == 0) return;
  deleteColumnsNotKept(pContig, aSomeCombinedReadHasNoPad, arrays);
  L = pContig->length();

  // pass 2: each species' combined base and its codes as the column under
  // test and as a flank
  std::vector<std::vector<char>> aCombined((size_t)nSpecies, std::vector<char>((size_t)L + 1, 'n'));
  std::vector<std::string> aProblems((size_t)L + 1, std::string((size_t)nSpecies, 'i'));
  std::vector<std::string> aFlankingProblems((size_t)L + 1, std::string((size_t)nSpecies, 'i'));
  std::vector<unsigned char> aMeeting((size_t)L + 1, 0), aAgreeing((size_t)L + 1, 0);
  for (int s = 0; s < nSpecies; ++s) {
    LocatedFragment *pHuman, *pF, *pR;
    chooseGroupReads(pContig, aSpecies[(size_t)s], good, pHuman, pF, pR);
    if (!pF && !pR) {
      for (int c = 1; c <= L; ++c) aProblems[(size_t)c][(size_t)s] = 'o';
      continue;
    }
    VEKValOrderedOffsetVector<char>* pFArray = pF ? arrays.pOf(pF) : nullptr;
    VEKValOrderedOffsetVector<char>* pRArray = pR ? arrays.pOf(pR) : nullptr;
    VEK_ASSERT(!pF || pFArray);
    VEK_ASSERT(!pR || pRArray);
    const unsigned char m = ucGetMaskForSpecies(aSpecies[(size_t)s]);
    for (int c = 1; c <= L; ++c) {
      char cBase = 0, cCode = ' ';
      int nQuality = -666;
      bGetCombinedReadAtBaseAndReportProblem('n', pF, pFArray, pR, pRArray, c, cBase, nQuality, cCode);
      aProblems[(size_t)c][(size_t)s] = cCode;
      aCombined[(size_t)s][(size_t)c] = cBase;
      if (cCode == 'e') aMeeting[(size_t)c] |= m;
      bGetCombinedReadAtBaseAndReportProblem('f', pF, pFArray, pR, pRArray, c, cBase, nQuality, cCode);
      if (cCode == 'e') {
        const char cCons = pContig->ntGetCons(c).cBase_;
        if (cCons == cBase && cCons != '*')
          aAgreeing[(size_t)c] |= m;
        else
          cCode = 'f';
      }
      aFlankingProblems[(size_t)c][(size_t)s] = cCode;
    }
  }

  // the species usable at a column in its context, and the codes printed
  std::vector<unsigned char> aAcceptable((size_t)L + 1, 0);
  std::vector<std::string> aPrinted((size_t)L + 1, std::string((size_t)nSpecies, 'i'));
  for (int j = 1; j <= L - 2; ++j) {
    const int k = j + 1;
    const unsigned char F = aAgreeing[(size_t)j] & aAgreeing[(size_t)j + 2];
    if (!F || !(F & aMeeting[(size_t)k])) continue;
    aAcceptable[(size_t)k] = F & aMeeting[(size_t)k];
    for (int s = 0; s < nSpecies; ++s) {
      const unsigned char m = ucGetMaskForSpecies(aSpecies[(size_t)s]);
      char& cPrinted = aPrinted[(size_t)k][(size_t)s];
      if (aAcceptable[(size_t)k] & m) {
        cPrinted = 'e';
      } else if (aMeeting[(size_t)k] & m) {
        char cFlank = aFlankingProblems[(size_t)j][(size_t)s];
        if (cFlank == 'e') cFlank = aFlankingProblems[(size_t)j + 2][(size_t)s];
        // agreeing on both sides puts the species into F
        VEK_ASSERT(cFlank != 'e');
        cPrinted = cFlank == 'f' ? 'f' : 'h';
      } else {
        cPrinted = aProblems[(size_t)k][(size_t)s];
      }
    }
  }

  // the ancestral trees of the usable columns and the CpG losses between
  // neighbours
  std::vector<RWTValOrderedVector<RWCString>> aTrees((size_t)L + 1);
  std::vector<std::unique_ptr<contextDeaminations>> aDeaminations((size_t)L + 1);
  for (int c = 1; c <= L; ++c) {
    if (!aAcceptable[(size_t)c]) continue;
    RWCString so(pContig->ntGetCons(c).cBase_);
    for (int s = 0; s < nSpecies; ++s)
      so += (aAcceptable[(size_t)c] & ucGetMaskForSpecies(aSpecies[(size_t)s])) ? aCombined[(size_t)s][(size_t)c]
                                                                                 : 'n';
    findAncestralTrees(so, aTrees[(size_t)c]);
  }
  for (int c = 2; c <= L; ++c)
    if (aAcceptable[(size_t)c - 1] && aAcceptable[(size_t)c])
      checkTreesAndRecordDeaminationMutations(aTrees[(size_t)c - 1], aTrees[(size_t)c], aDeaminations[(size_t)c - 1],
                                              aDeaminations[(size_t)c]);

  FILE* pOut = pReportOut();
  for (int c = 2; c <= L - 1; ++c) {
    if (!aAcceptable[(size_t)c]) continue;
    bool bDeam = false;
    if (const contextDeaminations* p = aDeaminations[(size_t)c].get())
      for (float f : p->aFractions) bDeam |= (double)f >= 0.5;
    RWCString soBases(pContig->ntGetCons(c).cBase_);
    for (int s = 0; s < nSpecies; ++s) soBases += aCombined[(size_t)s][(size_t)c];
    fprintf(pOut, "%c%c %s e%s %4d %s\n", pContig->ntGetCons(c - 1).cBase_, pContig->ntGetCons(c + 1).cBase_,
            soBases.data(), aPrinted[(size_t)c].c_str(), pContig->nUnpaddedIndex(c), bDeam ? "deam  " : "nodeam");
  }
}
