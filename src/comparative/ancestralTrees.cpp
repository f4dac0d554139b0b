/*
 * Finds every most-parsimonious assignment of bases (a, c, g, t and '*') to the ancestors of one
 * six-character alignment column. The fixed tree is ((((PPan,PTro),HSap),GGor),PPyg,MMul) and each
 * change costs 1. reconstruct fills each internal node's least cost per state from the leaves
 * upward, keeping every tied best child state. traceback then walks those ties from each cheapest
 * root state and writes one bracketed tree string per combination, each node's base before its
 * bracket. findAncestralTrees caches the strings per distinct column.
 */
#include "ancestralTrees.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

const char cIntegerToBase[] = "acgt*";

int nBaseToInteger(char c) {
  switch (c) {
    case 'a': case 'A': return 0;
    case 'c': case 'C': return 1;
    case 'g': case 'G': return 2;
    case 't': case 'T': return 3;
    case '*': return 4;
    default: return -1;
  }
}

struct nodeClass {
  int aMinCost[5] = {0, 0, 0, 0, 0};
  // per state, per child: the child states of least cost, increasing
  std::vector<int> aBestChildStates[5][3];
  bool bBaseMissing = false;
  std::vector<nodeClass*> aChildren;
};

struct reconstruction {
  nodeClass aLeaves[6];  // PPan, PTro, HSap, GGor, PPyg, MMul
  nodeClass aInternal[4];
  RWTValOrderedVector<RWCString>* pTrees = nullptr;

  // A missing leaf takes the state the traceback chose and is marked with '?'.
  RWCString soLeaf(const nodeClass& leaf, int nState) const {
    RWCString so(cIntegerToBase[nState]);
    if (leaf.bBaseMissing) so += '?';
    return so;
  }

  // soPrefix and soSuffix grow as the walk goes down through slots 3, 2, 1 and 0. At slot 0 the
  // two deepest leaves complete one string, so each combination of tied states appends exactly one
  // tree.
  void traceback(const RWCString& soPrefix, const RWCString& soSuffix, int nSlot, int nState) {
    const nodeClass& n = aInternal[nSlot];
    if (nSlot == 3) {
      // children: slot 2, PPyg, MMul
      for (int m : n.aBestChildStates[nState][2])
        for (int a : n.aBestChildStates[nState][0])
          for (int p : n.aBestChildStates[nState][1])
            traceback(soPrefix + "(" + cIntegerToBase[a], "," + soLeaf(aLeaves[4], p) + "," + soLeaf(aLeaves[5], m) + ")" +
                                                              soSuffix,
                      2, a);
      return;
    }
    if (nSlot == 2 || nSlot == 1) {
      const nodeClass& leaf = aLeaves[nSlot == 2 ? 3 : 2];
      for (int a : n.aBestChildStates[nState][0])
        for (int x : n.aBestChildStates[nState][1])
          traceback(soPrefix + "(" + cIntegerToBase[a], "," + soLeaf(leaf, x) + ")" + soSuffix, nSlot - 1, a);
      return;
    }
    for (int p : n.aBestChildStates[nState][0])
      for (int q : n.aBestChildStates[nState][1])
        pTrees->append(soPrefix + "(" + soLeaf(aLeaves[0], p) + "," + soLeaf(aLeaves[1], q) + ")" + soSuffix);
  }
};

}  // namespace

namespace {

void reconstruct(const RWCString& soColumn, RWTValOrderedVector<RWCString>& aTrees) {
  reconstruction r;
  r.pTrees = &aTrees;
  // column order HSap PPan PTro GGor PPyg MMul into leaf order
  const char acLeaf[6] = {soColumn[1], soColumn[2], soColumn[0], soColumn[3], soColumn[4], soColumn[5]};
  for (int l = 0; l < 6; ++l) {
    nodeClass& leaf = r.aLeaves[l];
    const char c = acLeaf[l];
    // A missing base ('n' or '?') costs 0 in every state, so it simply takes its parent's state.
    // Any other base costs 100 in each state but its own, which effectively forbids a mismatch at
    // a leaf.
    leaf.bBaseMissing = c == 'n' || c == '?';
    const int nState = nBaseToInteger(c);
    for (int s = 0; s < 5; ++s) leaf.aMinCost[s] = (leaf.bBaseMissing || s == nState) ? 0 : 100;
  }
  r.aInternal[0].aChildren = {&r.aLeaves[0], &r.aLeaves[1]};
  r.aInternal[1].aChildren = {&r.aInternal[0], &r.aLeaves[2]};
  r.aInternal[2].aChildren = {&r.aInternal[1], &r.aLeaves[3]};
  r.aInternal[3].aChildren = {&r.aInternal[2], &r.aLeaves[4], &r.aLeaves[5]};
  for (int nSlot = 0; nSlot < 4; ++nSlot) {
    nodeClass& n = r.aInternal[nSlot];
    for (int k = 0; k < 5; ++k) {
      int nSum = 0;
      for (size_t ch = 0; ch < n.aChildren.size(); ++ch) {
        int nLeast = 10000;
        std::vector<int>& aBest = n.aBestChildStates[k][ch];
        for (int s = 0; s < 5; ++s) {
          // The cost of a child state is its own least cost plus 1 if it differs from the parent
          // state k. For example, for MMul 'c' under state a, s=c gives 0+1 and s=a gives 100.
          const int nValue = n.aChildren[ch]->aMinCost[s] + (s == k ? 0 : 1);
          if (nValue < nLeast) {
            nLeast = nValue;
            aBest.clear();
          }
          if (nValue == nLeast) aBest.push_back(s);
        }
        nSum += nLeast;
      }
      n.aMinCost[k] = nSum;
    }
  }
  std::vector<int> aRootStates;
  // The root picks the states of least total cost, keeping ties. For "aaaaac", root a costs 1 and
  // root c costs 2, giving "a(a(a(a(a,a),a),a),a,c)".
  int nLeast = 1000;
  for (int k = 0; k < 5; ++k) {
    const int nCost = r.aInternal[3].aMinCost[k];
    if (nCost < nLeast) {
      nLeast = nCost;
      aRootStates.clear();
    }
    if (nCost == nLeast) aRootStates.push_back(k);
  }
  for (int k : aRootStates) r.traceback(RWCString(cIntegerToBase[k]), "", 3, k);
}

}  // namespace

void findAncestralTrees(const RWCString& soColumn, RWTValOrderedVector<RWCString>& aTrees) {
  while (aTrees.length() > 0) aTrees.removeLast();
  // The columns of a contig repeat a few patterns over and over: each
  // pattern's trees are worked out once. The patterns of real columns are
  // few; the cache starts again should odd characters make it large.
  static std::unordered_map<std::string, std::vector<RWCString>> mapTreesOfColumn;
  // The key is the six characters that reconstruct reads, so equal keys always give equal trees.
  const std::string sKey(soColumn.data(), soColumn.length() < 6 ? (size_t)soColumn.length() : 6);
  auto it = mapTreesOfColumn.find(sKey);
  if (it == mapTreesOfColumn.end()) {
    // The cache is cleared once it passes 100000 entries, so its size stays bounded.
    if (mapTreesOfColumn.size() > 100000) mapTreesOfColumn.clear();
    RWTValOrderedVector<RWCString> aNew(0, "aTrees");
    reconstruct(soColumn, aNew);
    std::vector<RWCString> v;
    for (int n = 0; n < aNew.length(); ++n) v.push_back(aNew[n]);
    it = mapTreesOfColumn.emplace(sKey, std::move(v)).first;
  }
  for (const RWCString& so : it->second) aTrees.append(so);
}
