#ifndef KIMURABRANCHPROB_H
#define KIMURABRANCHPROB_H

#include "rwcstring.h"

// Kimura two-parameter probabilities of no change, a transition and a
// transversion along each of the nine branches of the fixed species tree,
// with one fixed length per branch.
class kimuraBranchProb {
 public:
  kimuraBranchProb();
  float fGetKimuraProb(int nKindOfChange, float fBranchLength);
  float fGetKimuraTransitionProb(float fBranchLength);
  float fGetKimuraTransversionProb(float fBranchLength);
  // cParentBase at internal node nParentNode becoming cChildBase at the
  // child at position nChildPosition of the stripped tree
  float fGetBranchProbability(int nParentNode, int nChildPosition, char cParentBase, char cChildBase);

 private:
  float aProbabilities_[9][3];
  int aKindOfChange_[256];
};

// The probability of a tree string: the product of its nine branches'.
float fGetProbabilityOfTree(const RWCString& soTree);

#endif
