// The maximum-likelihood mutation count of the comparative report.

#include "mutationCountingML.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ancestralTrees.h"
#include "autoReport.h"
#include "baseTables.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "flankedDiscrepancyRates.h"
#include "mutationCounting.h"
#include "speciesColumns.h"
#include "vek_exception.h"

namespace {

// the running totals of this count's "estimate" lines, over the contigs of
// a run
int nEstimatedTotalMutations = 0;
// These totals are kept apart from those of mutationCounting.cpp and cleared only by
// resetMutationEstimatesML.
int nConsPosConsidered = 0;

}  // namespace

void resetMutationEstimatesML() {
  nEstimatedTotalMutations = 0;
  nConsPosConsidered = 0;
}

// Every tree gets the same weight: 4 trees give 0.25 each, and no trees give an empty vector. The
// output vector must start empty.
void calculateTreeProbabilities(const RWTValOrderedVector<RWCString>& aTrees, std::vector<float>& aProbabilities) {
  VEK_ASSERT(aProbabilities.empty());
  std::vector<float> aRaw;
  float fTotal = 0.0f;
  for (int n = 0; n < aTrees.length(); ++n) {
    aRaw.push_back(1.0f);
    fTotal += 1.0f;
  }
  for (float f : aRaw) aProbabilities.push_back(f / fTotal);
}

// The record is created on first use. Entries are keyed by branch name together with the tree
// index, and a repeated name sums its probabilities.
void addDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, int nTree, float fProbability,
                            std::unique_ptr<deaminationRecord>& pRecord) {
  if (!pRecord) pRecord.reset(new deaminationRecord);
  const RWCString soName = soGetBranchNameWithTree(nInternalNode, nOnBackboneOrDownToRight, nTree);
  auto it = std::find(pRecord->aNames.begin(), pRecord->aNames.end(), soName);
  if (it == pRecord->aNames.end()) {
    pRecord->aNames.push_back(soName);
    pRecord->aProbabilities.push_back(fProbability);
  } else {
    pRecord->aProbabilities[(size_t)(it - pRecord->aNames.begin())] += fProbability;
  }
}

// A null record or an unknown name gives 0.
float fGetProbabilityOfDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, int nTree,
                                           const deaminationRecord* pRecord) {
  if (!pRecord) return 0.0f;
  const RWCString soName = soGetBranchNameWithTree(nInternalNode, nOnBackboneOrDownToRight, nTree);
  auto it = std::find(pRecord->aNames.begin(), pRecord->aNames.end(), soName);
  if (it == pRecord->aNames.end()) return 0.0f;
  return pRecord->aProbabilities.at((size_t)(it - pRecord->aNames.begin()));
}

// Compares each tree of column c-1 with each tree of column c. Where internal node j is 'c' on the
// left and 'g' on the right, each child of j is checked. A left 'c' over a right 'a' records the
// branch in tree k of the right column, weighted by the left tree's pL. A left 't' over a right
// 'g' records it in tree i of the left column, weighted by pR.
void checkTreesAndRecordDeaminationMutationsML(const RWTValOrderedVector<RWCString>& aTreesLeft,
                                               const RWTValOrderedVector<RWCString>& aTreesRight,
                                               const std::vector<float>& aProbabilitiesLeft,
                                               const std::vector<float>& aProbabilitiesRight,
                                               std::unique_ptr<deaminationRecord>& pDeaminationsLeft,
                                               std::unique_ptr<deaminationRecord>& pDeaminationsRight) {
  std::vector<RWCString> aRight;
  // The right trees are stripped once, outside the pair loop.
  for (int k = 0; k < aTreesRight.length(); ++k) aRight.push_back(soStripTree(aTreesRight[k]));
  for (int i = 0; i < aTreesLeft.length(); ++i) {
    const RWCString soLeft = soStripTree(aTreesLeft[i]);
    const float pL = aProbabilitiesLeft.at((size_t)i);
    for (int k = 0; k < aTreesRight.length(); ++k) {
      const RWCString& soRight = aRight[(size_t)k];
      const float pR = aProbabilitiesRight.at((size_t)k);
      auto bIs = [&](int nPos, char cLeft, char cRight) {
        return soLeft[(size_t)nPos] == cLeft && soRight[(size_t)nPos] == cRight;
      };
      auto child = [&](int nPos, int nNode, int nSide) {
        if (bIs(nPos, 'c', 'a'))
          addDeaminationMutation(nNode, nSide, k, pL, pDeaminationsRight);
        else if (bIs(nPos, 't', 'g'))
          addDeaminationMutation(nNode, nSide, i, pR, pDeaminationsLeft);
      };
      for (int j = 0; j <= 3; ++j) {
        if (!bIs(j, 'c', 'g')) continue;
        // Node j's children are the down-right one at 8-j and the backbone one at j+1, and node 0
        // also has one at 9, filed under node -1.
        child(8 - j, j, nDownToRight);
        if (j == 0) child(9, -1, nDownToRight);
        child(j + 1, j, nOnBackbone);
      }
    }
  }
}

// Each tree adds 1/n to its base at nodes 0 to 3, so a node gains at most 1 per column. Bases
// without an index are skipped.
void countNucleotidesAtInternalNodes(mutationCounts& counts, const RWTValOrderedVector<RWCString>& aTrees) {
  const int n = aTrees.length();
  for (int t = 0; t < n; ++t) {
    const RWCString so = soStripTree(aTrees[t]);
    for (int k = 0; k < 4 && k < (int)so.length(); ++k) {
      const int nIndex = nBaseToIndex(so[(size_t)k]);
      if (nIndex >= 0) counts.aInternalNodes[k][nIndex] += (float)(1.0 / n);
    }
  }
}

// Each tree i has weight w. Each of its branches adds (1-d)·w to its substitution or same bucket
// and d·w to deamination, where d is branch i's recorded deamination probability. fRough adds 1/n
// per changed branch, whatever the weights.
void countMutationsAtConsPosML(Contig* pContig, autoReport* pReport, mutationCounts& counts,
                               const RWTValOrderedVector<RWCString>& aTrees, const RWCString& soBases,
                               const std::vector<float>& aProbabilitiesOfTrees, int nConsPos,
                               const deaminationRecord* pDeaminations) {
  VEK_ASSERT(aTrees.length() == (int)aProbabilitiesOfTrees.size());
  FILE* pOut = pReportOut();
  const int n = aTrees.length();
  float fRough = 0.0f;
  RWCString soProject;
  auto project = [&]() -> const RWCString& {
    if (soProject.isNull()) soProject = soProjectNameOfAssembly(pReport->pGetAssembly());
    return soProject;
  };
  for (int i = 0; i < n; ++i) {
    const float w = aProbabilitiesOfTrees[(size_t)i];
    const RWCString so = soStripTree(aTrees[i]);
    auto countBranch = [&](int nNode, int nSide, char P, char C, const char* szLine) {
      if (P == '*' && C == '*') return;
      const int b = nGetIndexForBranch(nNode, nSide);
      const float d = fGetProbabilityOfDeaminationMutation(nNode, nSide, i, pDeaminations);
      if (float* pCount = counts.pCountFor(P, C, b)) *pCount += (float)((1.0 - d) * w);
      counts.aDeamination[b] += d * w;
      if (P == C) return;
      fRough += (float)(1.0 / n);
      // Lines are printed only for node 3's branches, labelled PPan and PTro, and only without
      // pads. Their value is (1-d)/n, not (1-d)·w.
      if (szLine && P != '*' && C != '*')
        fprintf(pOut, "%s %15s %4d %s %c %.2f\n", szLine, project().data(), pContig->nUnpaddedIndex(nConsPos),
                soBases.data(), cTransitionsTransversions[(unsigned char)P][(unsigned char)C], (1.0 - d) / n);
    };
    for (int k = 0; k <= 3; ++k) {
      const char P = so[(size_t)k];
      countBranch(k, nOnBackbone, P, so[(size_t)k + 1], k == 3 ? "PPan" : nullptr);
      countBranch(k, nDownToRight, P, so[(size_t)(8 - k)], k == 3 ? "PTro" : nullptr);
      if (k == 0) countBranch(-1, nDownToRight, P, so[9], nullptr);
    }
  }
  const int N = nGetNumberOfDistinctBasesNotNs(soBases);
  // If the trees of a column disagree in their number of changes, fRough is their average, and the
  // check reports any departure from N-1.
  if (std::fabs((float)(N - 1) - fRough) > 0.001f)
    fprintf(pOut, "sanity check failed: %d distinct bases %.6f rough mutations %s %s %d\n", N, fRough, soBases.data(),
            pContig->soGetName().data(), pContig->nUnpaddedIndex(nConsPos));
  nEstimatedTotalMutations += N - 1;
  ++nConsPosConsidered;
}

// For each acceptable flanked column, builds the consensus base followed by one character per
// masked species, with 'n' where the species is not acceptable. It then finds that string's trees
// with equal weights, records deaminations between neighbouring columns, and counts every column.
void countAllMutationsML(Contig* pContig, autoReport* pReport) {
  setTransitionsTransversionsTableIfNecessary();
  // every count is this contig's own
  mutationCounts counts;
  flankedColumnSets sets;
  // Without flanked column sets, nothing is counted or printed.
  if (!bGetFlankedColumnSets(pContig, pReport, sets, bAllNeededSpeciesFixedRule)) return;
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int L = sets.N;
  std::vector<RWCString> aBases((size_t)L + 1);
  std::vector<RWTValOrderedVector<RWCString>> aTrees((size_t)L + 1);
  std::vector<std::vector<float>> aWeights((size_t)L + 1);
  std::vector<std::unique_ptr<deaminationRecord>> aDeaminations((size_t)L + 1);
  std::vector<char> aHasTrees((size_t)L + 1, 0);
  for (int c = 1; c <= L; ++c) {
    const unsigned char ucAcceptable = sets.aAcceptable[(size_t)c];
    if (!ucAcceptable) continue;
    RWCString so(pContig->ntGetCons(c).cBase_);
    for (int k = 0; k < aSpecies.length(); ++k) {
      const unsigned char m = ucGetMaskForSpecies(aSpecies[k]);
      // Species whose mask is zero are left out of the string.
      if (m) so += (ucAcceptable & m) ? sets.aBases[(size_t)k][(size_t)c] : 'n';
    }
    aBases[(size_t)c] = so;
    findAncestralTrees(so, aTrees[(size_t)c]);
    calculateTreeProbabilities(aTrees[(size_t)c], aWeights[(size_t)c]);
    aHasTrees[(size_t)c] = 1;
  }
  // Only neighbours that both have trees are compared. A column's record can gain entries as the
  // right of c-1 and as the left of c+1.
  for (int c = 2; c <= L; ++c)
    if (aHasTrees[(size_t)c - 1] && aHasTrees[(size_t)c])
      checkTreesAndRecordDeaminationMutationsML(aTrees[(size_t)c - 1], aTrees[(size_t)c], aWeights[(size_t)c - 1],
                                                aWeights[(size_t)c], aDeaminations[(size_t)c - 1],
                                                aDeaminations[(size_t)c]);
  int aHistogram[51] = {0};
  for (int c = 1; c <= L; ++c) {
    if (!aHasTrees[(size_t)c]) continue;
    countNucleotidesAtInternalNodes(counts, aTrees[(size_t)c]);
    // Only columns with more than one distinct base enter the histogram, and 50 or more trees
    // share bin 50.
    if (nGetNumberOfDistinctBasesNotNs(aBases[(size_t)c]) > 1) ++aHistogram[std::min(aTrees[(size_t)c].length(), 50)];
  }
  FILE* pOut = pReportOut();
  fprintf(pOut, "tree frequencies:");
  for (int n = 0; n <= 50; ++n)
    if (aHistogram[n] > 0) fprintf(pOut, " %d : %d", n, aHistogram[n]);
  fprintf(pOut, "\n");
  for (int c = 1; c <= L; ++c)
    if (aHasTrees[(size_t)c])
      countMutationsAtConsPosML(pContig, pReport, counts, aTrees[(size_t)c], aBases[(size_t)c], aWeights[(size_t)c], c,
                                aDeaminations[(size_t)c].get());
  fprintf(pOut, "estimate: %d mutations out of %d positions\n", nEstimatedTotalMutations, nConsPosConsidered);
  printAllMutationsBlock(pContig, counts);
}
