/*
 * Computes Kimura two-parameter probabilities for nine fixed branch lengths and multiplies them
 * into the probability of a tree string. The constructor fills a 9×3 table (no change, transition,
 * transversion) and maps the codes 'n', 'i' and 'v' to those three columns. fGetBranchProbability
 * looks up the code of a parent/child base pair, finds the row of the (parent node, child
 * position) pair, and returns that table entry. fGetProbabilityOfTree strips the tree and
 * multiplies nine such lookups, using one static table for all calls.
 */
#include "kimuraBranchProb.h"

#include <cmath>

#include "baseTables.h"
#include "speciesTree.h"
#include "vek_exception.h"

namespace {

// There is one length per row of aPairs in fGetBranchProbability, in the same order. Row 0 is node
// 0 to position 9.
const float afBranchLengths[9] = {0.03736f, 0.01183f, 0.00638f, 0.00592f, 0.00132f,
                                  0.00463f, 0.0033f,  0.0013f,  0.00132f};
// The literal passes through float first, so dC is the float nearest 1.85.
const double dC = (double)1.85f;
const double dK = 2.0 - 1.0 / dC;

}  // namespace

kimuraBranchProb::kimuraBranchProb() {
  setTransitionsTransversionsTableIfNecessary();
  for (int nKind = 0; nKind < 3; ++nKind)
    for (int nRow = 0; nRow < 9; ++nRow) aProbabilities_[nRow][nKind] = fGetKimuraProb(nKind, afBranchLengths[nRow]);
  // The value -666 marks every code other than n, i and v. It is caught by the assert before
  // indexing.
  for (int& n : aKindOfChange_) n = -666;
  aKindOfChange_[(unsigned char)'n'] = 0;
  aKindOfChange_[(unsigned char)'i'] = 1;
  aKindOfChange_[(unsigned char)'v'] = 2;
}

float kimuraBranchProb::fGetKimuraTransitionProb(float fBranchLength) {
  const double t = fBranchLength;
  // At t=0 this gives 0.25+0.25-0.5=0, and the transversion gives 0, so no change has probability
  // 1.
  return (float)(0.25 * std::exp(-2.0 * t / dC) + (0.25 - 0.5 * std::exp(-dK * t)));
}

float kimuraBranchProb::fGetKimuraTransversionProb(float fBranchLength) {
  const double t = fBranchLength;
  return (float)(0.5 - 0.5 * std::exp(-2.0 * t / dC));
}

float kimuraBranchProb::fGetKimuraProb(int nKindOfChange, float fBranchLength) {
  switch (nKindOfChange) {
    case 0: {
      const float fTransition = fGetKimuraTransitionProb(fBranchLength);
      const float fTransversion = fGetKimuraTransversionProb(fBranchLength);
      return (float)(((double)1.0f - fTransition) - fTransversion);
    }
    case 1:
      return fGetKimuraTransitionProb(fBranchLength);
    case 2:
      return fGetKimuraTransversionProb(fBranchLength);
    default:
      VEK_ASSERT(false);
      return 0.0f;
  }
}

float kimuraBranchProb::fGetBranchProbability(int nParentNode, int nChildPosition, char cParentBase, char cChildBase) {
  const int nKind = aKindOfChange_[(unsigned char)cTransitionsTransversions[(unsigned char)cParentBase][(unsigned char)cChildBase]];
  // Each row is a (parent node, child position) pair. Internal nodes 0 to 3 sit at positions 0 to
  // 3 of the stripped tree.
  static const int aPairs[9][2] = {{0, 9}, {0, 8}, {0, 1}, {1, 7}, {1, 2}, {2, 6}, {2, 3}, {3, 5}, {3, 4}};
  for (int nRow = 0; nRow < 9; ++nRow)
    if (aPairs[nRow][0] == nParentNode && aPairs[nRow][1] == nChildPosition) {
      VEK_ASSERT(nKind >= 0);
      return aProbabilities_[nRow][nKind];
    }
  throw InputDataError("program error in fGetBranchProbability " + RWCString((long)nParentNode) + " " +
                       RWCString((long)nChildPosition) + "\n");
}

float fGetProbabilityOfTree(const RWCString& soTree) {
  // the table is the same for every contig: one serves them all
  static kimuraBranchProb table;
  // Node K at so[K] has its backbone child at K+1 and its down-right child at 8-K, and node 0 also
  // has a child at 9. K=0 gives (0,9), (0,8) and (0,1); K=3 gives (3,5) and (3,4). That makes nine
  // factors, one per row, so the string needs at least ten characters.
  const RWCString so = soStripTree(soTree);
  float p = 1.0f;
  for (int K = 0; K <= 3; ++K) {
    const char b = so[(size_t)K];
    if (K == 0) p *= table.fGetBranchProbability(0, 9, b, so[9]);
    p *= table.fGetBranchProbability(K, 8 - K, b, so[(size_t)(8 - K)]);
    p *= table.fGetBranchProbability(K, K + 1, b, so[(size_t)(K + 1)]);
  }
  return p;
}
