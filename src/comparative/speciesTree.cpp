/*
 * Maps each branch of the fixed primate tree, given as an internal node and a side, to a name and
 * to a slot 0..8 of mutationCounts' tables, and reads the characters of column and tree strings.
 * For every node 0..3 or -1 and either side, aszBranchNames[nGetIndexForBranch(n, s)] equals
 * soGetBranchNameWithoutTree(n, s), so names and table slots stay in step. pCountFor then picks
 * the table of a branch that a parent-to-child change adds to.
 */
#include "speciesTree.h"

#include <iostream>

#include "vek_exception.h"

const char* const mutationCounts::aszBranchNames[9] = {"PPyg_in", "PPyg_ex", "GGor_in", "GGor_ex", "HSap_in",
                                                         "HSap_ex", "PPan_ex", "PTro_ex", "MMul_ex"};

// Nodes -1 and 3 are answered before the range check. Nodes 0..2 take a species name with _in for
// the backbone side and _ex for the other, e.g. (1, nDownToRight) gives GGor_ex.
RWCString soGetBranchNameWithoutTree(int nInternalNode, int nOnBackboneOrDownToRight) {
  VEK_ASSERT(nOnBackboneOrDownToRight == nOnBackbone || nOnBackboneOrDownToRight == nDownToRight);
  if (nInternalNode == -1) return "MMul_ex";
  if (nInternalNode == 3) return nOnBackboneOrDownToRight == nOnBackbone ? "PPan_ex" : "PTro_ex";
  static const char* aszSpecies[] = {"PPyg", "GGor", "HSap"};
  if (nInternalNode < 0 || nInternalNode > 3) {
    std::cerr << "nInternalNode = " << nInternalNode << std::endl;
    VEK_ASSERT(false);
  }
  return RWCString(aszSpecies[nInternalNode]) + (nOnBackboneOrDownToRight == nOnBackbone ? "_in" : "_ex");
}

// Example: (2, nDownToRight, 5) gives HSap_ex_5.
RWCString soGetBranchNameWithTree(int nInternalNode, int nOnBackboneOrDownToRight, int nTree) {
  return soGetBranchNameWithoutTree(nInternalNode, nOnBackboneOrDownToRight) + "_" + RWCString((long)nTree);
}

// The node is used as given: (2, nDownToRight) gives 5, the place of HSap_ex in aszBranchNames.
int nGetIndexForBranch(int nInternalNode, int nOnBackboneOrDownToRight) {
  if (nInternalNode == -1) return 8;
  return 2 * nInternalNode + (nOnBackboneOrDownToRight == nOnBackbone ? 0 : 1);
}

bool bIsDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, const RWCString& soDeamination) {
  return soDeamination.bContains(soGetBranchNameWithoutTree(nInternalNode, nOnBackboneOrDownToRight), 's');
}

// Returns only 0 or 1: 1 when the list holds the branch's tree-numbered name exactly, and 0 for a
// null list.
float fGetProbabilityOfDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, int nTree,
                                           const RWTValOrderedVector<RWCString>* pList) {
  if (!pList) return 0.0f;
  const RWCString so = soGetBranchNameWithTree(nInternalNode, nOnBackboneOrDownToRight, nTree);
  for (int n = 0; n < pList->length(); ++n)
    if ((*pList)[n] == so) return 1.0f;
  return 0.0f;
}

int nBaseToIndex(char c) {
  switch (c) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    case '*': return 4;
    default: return -1;
  }
}

// Only lowercase a, c, g, t and * count; 'n', capitals and other characters are passed over.
// Example: "aag*n" gives 3.
int nGetNumberOfDistinctBasesNotNs(const RWCString& so) {
  bool a[5] = {false, false, false, false, false};
  for (size_t n = 0; n < so.length(); ++n) {
    const int k = nBaseToIndex(so[n]);
    if (k >= 0) a[k] = true;
  }
  int nCount = 0;
  for (bool b : a) nCount += b;
  return nCount;
}

// Every character other than 'n' counts as a base here, '?' included; "anna" gives true and "ang"
// gives false.
bool bNoMutationThisColumn(const RWCString& so) {
  char cSeen = 0;
  for (size_t n = 0; n < so.length(); ++n) {
    const char c = so[n];
    if (c == 'n') continue;
    if (cSeen && c != cSeen) return false;
    cSeen = c;
  }
  return true;
}

RWCString soStripTree(const RWCString& soTree) {
  RWCString so;
  for (size_t n = 0; n < soTree.length(); ++n) {
    const char c = soTree[n];
    if (c != '?' && c != '(' && c != ')' && c != ',') so += c;
  }
  return so;
}

// The checks run in order, so a pad to a pad never reaches aSame. Any other equal pair goes to
// aSame, a pad child is a deletion, a pad parent an insertion, and only base-to-base changes reach
// aSubstitution.
float* mutationCounts::pCountFor(char cParent, char cChild, int nBranch) {
  const int p = nBaseToIndex(cParent), c = nBaseToIndex(cChild);
  if (p < 0 || c < 0 || (p == 4 && c == 4)) return nullptr;
  if (p == c) return &aSame[nBranch];
  if (c == 4) return &aDeletion[nBranch];
  if (p == 4) return &aInsertion[nBranch];
  return &aSubstitution[p][c][nBranch];
}

// Unknown characters among the first four are skipped, and a stripped string shorter than four
// adds only what it has.
void mutationCounts::countNucleotidesAtInternalNodes(const RWCString& soTree) {
  const RWCString so = soStripTree(soTree);
  for (int k = 0; k < 4 && k < (int)so.length(); ++k) {
    const int n = nBaseToIndex(so[k]);
    if (n >= 0) aInternalNodes[k][n] += 1.0f;
  }
}
