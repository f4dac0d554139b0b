// Mutation counting on the fixed species tree: for every column with one
// tree, the change on each of its nine branches.

#include <cmath>
#include <cstdio>

#include "autoReport.h"
#include "baseTables.h"
#include "columnFilters.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "flankedDiscrepancyRates.h"
#include "modelParameters.h"
#include "mutationCounting.h"
#include "sorvelParameters.h"
#include "speciesTree.h"
#include "vek_exception.h"

namespace {

// The file name quoted in the failed-assertion messages.
const char szSource[] = "mutationCounting.cpp";

// the running totals of the "estimate" lines, over the contigs of a run
int nEstimatedTotalMutations = 0;
int nConsPosConsidered = 0;

// Upper-cases ASCII letters only. Pads and other characters pass through unchanged.
char cUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

}  // namespace

// Only this clears the totals. countAllMutations prints them cumulatively, across contigs.
void resetMutationEstimates() {
  nEstimatedTotalMutations = 0;
  nConsPosConsidered = 0;
}

// The stripped tree gives, for internal nodes K=0 to 3, a backbone branch to K+1 and a down-right
// branch to 8-K, plus node 0's branch to position 9 under node -1. Each branch adds 1 to the
// deamination bucket or to its pCountFor bucket, and each changed branch adds 1 to fRough and may
// print a mutation line.
void countMutationsAtConsPos(Contig* pContig, autoReport* pReport, mutationCounts& counts, const RWCString& soOneTree,
                             const RWCString& soBases, int nConsPos, const RWCString& soDeamination) {
  if (soOneTree.isNull()) throwFailedAssertion(szSource, __LINE__, "!soOneTree.isNull()");
  FILE* pOut = pReportOut();
  const RWCString so = soStripTree(soOneTree);
  const int nUnpadded = pContig->nUnpaddedIndex(nConsPos);
  const char cConsUpper = cUpper(pContig->ntGetCons(nConsPos).cBase_);
  float fRough = 0.0f;
  RWCString soProject;
  // The project name is looked up only when a mutation line is first printed, and at most once per
  // call.
  auto project = [&]() -> const RWCString& {
    if (soProject.isNull()) soProject = soProjectNameOfAssembly(pReport->pGetAssembly());
    return soProject;
  };
  auto countBranch = [&](int nNode, int nSide, char P, char C, bool bLineAlsoForPads) {
    // A pad-to-pad branch is counted nowhere.
    if (P == '*' && C == '*') return;
    const int b = nGetIndexForBranch(nNode, nSide);
    const bool bDeam = bIsDeaminationMutation(nNode, nSide, soDeamination);
    // A deamination branch is counted only as deamination. When pCountFor returns null, the branch
    // adds to no bucket.
    if (bDeam) {
      counts.aDeamination[b] += 1.0f;
    } else if (float* pCount = counts.pCountFor(P, C, b)) {
      *pCount += 1.0f;
    }
    if (P == C) return;
    fRough += 1.0f;
    // Branches with a pad are still counted in fRough. They get a line only on node 0's branch to
    // position 9.
    if (!bLineAlsoForPads && (P == '*' || C == '*')) return;
    const char cCode = cTransitionsTransversions[(unsigned char)P][(unsigned char)C];
    if (nNode == -1)
      fprintf(pOut, "mutation MMul_ex %15s %4d %s %c %s %c\n", project().data(), nUnpadded, soBases.data(), cCode,
              bDeam ? "yes_deam" : "no_deam", cConsUpper);
    else
      fprintf(pOut, "mutation %s %15s %4d %s %c %s %c\n", soGetBranchNameWithoutTree(nNode, nSide).data(),
              project().data(), nUnpadded, soBases.data(), cCode, bDeam ? "yes_deam" : "no_deam", cConsUpper);
  };
  for (int K = 0; K <= 3; ++K) {
    const char P = so[(size_t)K];
    // The branch's name must equal mutationCounts::aszBranchNames at its index, or a failed
    // assertion is thrown.
    if (soGetBranchNameWithoutTree(K, nOnBackbone) != mutationCounts::aszBranchNames[nGetIndexForBranch(K, nOnBackbone)])
      throwFailedAssertion(szSource, __LINE__,
                           "soBackboneBranchName == aArrayOfNamesOfBranches[ nIndexOfBackboneBranch ]");
    countBranch(K, nOnBackbone, P, so[(size_t)K + 1], false);
    const char R = so[(size_t)(8 - K)];
    if (soGetBranchNameWithoutTree(K, nDownToRight) !=
        mutationCounts::aszBranchNames[nGetIndexForBranch(K, nDownToRight)])
      throwFailedAssertion(szSource, __LINE__,
                           "soBranchNameDownAndToRight == aArrayOfNamesOfBranches[ nIndexForBranchDownAndToRight ]");
    // A branch line is printed for every down-right branch, whether or not its bases differ.
    fprintf(pOut, "branch: %s %d %c %c 1\n", soGetBranchNameWithoutTree(K, nDownToRight).data(), nUnpadded, P, R);
    countBranch(K, nDownToRight, P, R, false);
    // Node 0's extra branch is indexed with node -1 and nOnBackbone.
    if (K == 0) countBranch(-1, nOnBackbone, P, so[9], true);
  }
  const int d = nGetNumberOfDistinctBasesNotNs(soBases);
  // The changes on the nine branches should number d-1. For example, two distinct bases expect
  // fRough 1. A mismatch only prints a line.
  if (std::fabs((d - 1) - fRough) > 0.001)
    fprintf(pOut, "sanity check failed: %d distinct bases %.6f rough mutations %s %s %d\n", d, fRough, soBases.data(),
            pContig->soGetName().data(), nUnpadded);
  // The estimate adds d-1, not fRough.
  nEstimatedTotalMutations += d - 1;
  ++nConsPosConsidered;
}

void printAllMutationsBlock(Contig* pContig, const mutationCounts& counts) {
  FILE* pOut = pReportOut();
  fprintf(pOut, "allMutations {\n");
  static const char acBases[] = "acgt";
  for (int b = 0; b < 9; ++b) {
    // Branch b<8 is node b/2, backbone when even and down-right when odd; for example, b=5 is node
    // 2, down-right. b=8 is MMul_ex, from node 0.
    const int nUpperNode = b == 8 ? 0 : b / 2;
    const RWCString soBranchName =
        b == 8 ? RWCString("MMul_ex") : soGetBranchNameWithoutTree(b / 2, b % 2 == 0 ? nOnBackbone : nDownToRight);
    if (soBranchName != mutationCounts::aszBranchNames[b])
      throwFailedAssertion(szSource, __LINE__, "aArrayOfNamesOfBranches[ nIndexOfBranch ] == soBranchName");
    float fSubst = 0;
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        if (x != y) fSubst += counts.aSubstitution[x][y][b];
    float fTotal = counts.aSame[b] + counts.aDeamination[b] + counts.aDeletion[b] + counts.aInsertion[b] + fSubst;
    // A branch with no counts gets a total of 0.1, so its rates print as 0 instead of dividing by
    // zero.
    if (fTotal == 0) fTotal = 0.1f;
    fprintf(pOut,
            "%s: same: %.2f subst: %.2f deam: %.2f ins: %.2f del: %.2f deam rate %.2f nondeam subst rate: %.2f %s %.1f\n",
            mutationCounts::aszBranchNames[b], counts.aSame[b], fSubst, counts.aDeamination[b], counts.aInsertion[b],
            counts.aDeletion[b], 100.0 * counts.aDeamination[b] / fTotal, 100.0 * fSubst / fTotal,
            pContig->soGetName().data(), fTotal);
    fprintf(pOut, "nucleotides at source node:");
    for (int s = 0; s < 5; ++s) fprintf(pOut, " %c: %.3f", "acgt*"[s], counts.aInternalNodes[nUpperNode][s]);
    fprintf(pOut, "\n");
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        if (x != y)
          fprintf(pOut, "   subst %c -> %c %.2f %c: %.1f\n", acBases[x], acBases[y], counts.aSubstitution[x][y][b],
                  acBases[x], counts.aInternalNodes[nUpperNode][x]);
  }
  fprintf(pOut, "} allMutations\n");
}

void countAllMutations(Contig* pContig, autoReport* pReport) {
  setTransitionsTransversionsTableIfNecessary();
  // every count is this contig's own
  mutationCounts counts;
  filteredColumns f;
  applyFilters(pContig, pReport, f);
  const int L = pContig->length();
  // Internal-node counts take every one-tree column, even those the site filter below skips.
  for (int i = 1; i <= L; ++i)
    if (!f.aArrayOfOneTreeAtEachConsPos[(size_t)i].isNull())
      counts.countNucleotidesAtInternalNodes(f.aArrayOfOneTreeAtEachConsPos[(size_t)i]);
  FILE* pOut = pReportOut();
  const bool bPobrin = pModelParameters()->bAutoReportPrintPositionsForOskel_;
  for (int i = 1; i <= L; ++i) {
    const RWCString& soTree = f.aArrayOfOneTreeAtEachConsPos[(size_t)i];
    if (soTree.isNull()) continue;
    // With the flag set, only columns with mask bits 2 and 16 and an ancestral CpG value of 'n'
    // are used.
    if (bPobrin && !((f.aSpeciesInAcceptableColumns[(size_t)i] & 2) && (f.aSpeciesInAcceptableColumns[(size_t)i] & 16) &&
                     f.aAncestralCpGAtEachConsPos[(size_t)i] == 'n'))
      continue;
    fprintf(pOut, "using site %d %s\n", pContig->nUnpaddedIndex(i), f.aArrayOfBasesAtEachConsPos[(size_t)i].data());
    countMutationsAtConsPos(pContig, pReport, counts, soTree, f.aArrayOfBasesAtEachConsPos[(size_t)i], i,
                            f.aDeaminationMutationsAtEachConsPos[(size_t)i]);
  }
  // The totals span every contig of the run, while the block below holds this contig's counts
  // only.
  fprintf(pOut, "estimate: %d mutations out of %d positions\n", nEstimatedTotalMutations, nConsPosConsidered);
  printAllMutationsBlock(pContig, counts);
}

const char* szCrudeChimpHumanLabel(char h, char t, char m) {
  // For example, h 'a', t 'g' and m 'g' give "HSap_ex". If h equals t but m differs, or all three
  // differ, the result is "o".
  if (t == h && h == m) return "o";
  if (t == m) return "HSap_ex";
  if (h == m) return "PTro_ex";
  return "o";
}

void printCrudeChimpHumanMutations(Contig* pContig, autoReport* pReport) {
  setTransitionsTransversionsTableIfNecessary();
  filteredColumns f;
  applyFilters(pContig, pReport, f);
  const RWCString soProject = soProjectNameOfAssembly(pReport->pGetAssembly());
  const int L = pContig->length();
  FILE* pOut = pReportOut();
  for (int c = 1; c <= L; ++c) {
    const unsigned char ucMask = f.aSpeciesInAcceptableColumns[(size_t)c];
    if (f.aArrayOfOneTreeAtEachConsPos[(size_t)c].isNull() || !(ucMask & 2) || !(ucMask & 16) ||
        f.aAncestralCpGAtEachConsPos[(size_t)c] != 'n')
      continue;
    const RWCString& S = f.aArrayOfBasesAtEachConsPos[(size_t)c];
    // The bases string must have at least six characters. Positions 0, 2 and 5 give the human,
    // PTro and MMul bases.
    const char h = S[0], t = S[2], m = S[5];
    RWCString soShown = S;
    soShown.translate("*", "-");
    // The code compares the human base with the PTro base.
    fprintf(pOut, "mutation %s %15s %4d %s %c\n", szCrudeChimpHumanLabel(h, t, m), soProject.data(),
            pContig->nUnpaddedIndex(c), soShown.data(), cTransitionsTransversions[(unsigned char)h][(unsigned char)t]);
  }
}
