#ifndef SPECIESTREE_H
#define SPECIESTREE_H

// The fixed rooted tree of the six primates that the mutation analyses count
// on, written from its root:
//
//   node0(node1(node2(node3(PPan, PTro), HSap), GGor), PPyg, MMul)
//
// A tree string gives every node a base: R(A(B(C(PPan,PTro),HSap),GGor),PPyg,MMul),
// a leaf followed by '?' when its species had no base; stripped of '?',
// '(', ')' and ',' it has ten characters: nodes 0..3, then PPan, PTro,
// HSap, GGor, PPyg, MMul. From node k the side-1 branch leads to position
// k + 1, the side-2 branch to position 8 - k; the root's third branch leads
// to MMul (position 9), addressed as node -1.

#include <vector>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

const int nOnBackbone = 1;
const int nDownToRight = 2;

RWCString soGetBranchNameWithoutTree(int nInternalNode, int nOnBackboneOrDownToRight);
RWCString soGetBranchNameWithTree(int nInternalNode, int nOnBackboneOrDownToRight, int nTree);
// 8 for node -1, else 2 x node, plus 1 when the side is not 1
int nGetIndexForBranch(int nInternalNode, int nOnBackboneOrDownToRight);
bool bIsDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, const RWCString& soDeamination);
float fGetProbabilityOfDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, int nTree,
                                           const RWTValOrderedVector<RWCString>* pList);
// how many of a, c, g, t, * occur in the string
int nGetNumberOfDistinctBasesNotNs(const RWCString& so);
// all characters but 'n' equal (also for an empty string)
bool bNoMutationThisColumn(const RWCString& so);
// the ten-character form of a tree string
RWCString soStripTree(const RWCString& soTree);

// The counting tables of one contig's mutation count, indexed by branch
// index 0..8 (PPyg_in, PPyg_ex, GGor_in, GGor_ex, HSap_in, HSap_ex,
// PPan_ex, PTro_ex, MMul_ex).
struct mutationCounts {
  static const char* const aszBranchNames[9];
  float aSame[9] = {0};
  float aDeamination[9] = {0};
  float aInsertion[9] = {0};
  float aDeletion[9] = {0};
  float aSubstitution[4][4][9] = {};  // [parent][child] bases of "acgt"
  float aInternalNodes[4][5] = {};    // [node][a c g t *]
  void clear() { *this = mutationCounts(); }
  // the count that a change from cParent to cChild adds to, or null for
  // two pads (and characters outside a, c, g, t, *)
  float* pCountFor(char cParent, char cChild, int nBranch);
  // adds the internal nodes' bases of a tree string
  void countNucleotidesAtInternalNodes(const RWCString& soTree);
};

// 0..4 for a c g t *, -1 for anything else
int nBaseToIndex(char c);

#endif
