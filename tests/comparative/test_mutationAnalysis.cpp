// The fixed species tree, the ancestral reconstruction (against a brute-force
// enumeration of every assignment), the Kimura probabilities, the tree
// choice and the deamination marks.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ancestralTrees.h"
#include "columnFilters.h"
#include "kimuraBranchProb.h"
#include "mutationCounting.h"
#include "reportFixture.h"
#include "speciesTree.h"
#include "vek_exception.h"

namespace {

std::vector<std::string> aTreesOf(const char* szColumn) {
  RWTValOrderedVector<RWCString> a(0, "trees");
  findAncestralTrees(szColumn, a);
  std::vector<std::string> v;
  for (int n = 0; n < a.length(); ++n) v.push_back(a[n].data());
  return v;
}

TEST(SpeciesTree, BranchNamesIndexesAndColumnHelpers) {
  EXPECT_EQ(std::string(soGetBranchNameWithoutTree(-1, 1).data()), "MMul_ex");
  EXPECT_EQ(std::string(soGetBranchNameWithoutTree(-1, 2).data()), "MMul_ex");
  EXPECT_EQ(nGetIndexForBranch(-1, 0), 8);
  EXPECT_EQ(nGetIndexForBranch(3, 2), 7);
  EXPECT_EQ(nGetIndexForBranch(2, 5), 5);
  EXPECT_EQ(std::string(soGetBranchNameWithTree(2, 2, 2).data()), "HSap_ex_2");
  EXPECT_EQ(std::string(soGetBranchNameWithTree(3, 1, 0).data()), "PPan_ex_0");
  EXPECT_TRUE(bIsDeaminationMutation(2, 1, "GGor_ex HSap_in_3"));
  EXPECT_THROW(soGetBranchNameWithoutTree(4, 1), ProgramLogicError);
  EXPECT_THROW(soGetBranchNameWithoutTree(1, 3), ProgramLogicError);
  EXPECT_EQ(nGetNumberOfDistinctBasesNotNs("acnnA*"), 3);
  EXPECT_TRUE(bNoMutationThisColumn("nnannn"));
  EXPECT_TRUE(bNoMutationThisColumn(""));
  EXPECT_FALSE(bNoMutationThisColumn("a*aaaa"));
  mutationCounts counts;
  counts.countNucleotidesAtInternalNodes("a(c(c(g(g,g),c),c?),a,a)");
  EXPECT_EQ(counts.aInternalNodes[0][0], 1.0f);
  EXPECT_EQ(counts.aInternalNodes[1][1], 1.0f);
  EXPECT_EQ(counts.aInternalNodes[2][1], 1.0f);
  EXPECT_EQ(counts.aInternalNodes[3][2], 1.0f);
  EXPECT_EQ(counts.pCountFor('*', '*', 0), nullptr);
}

TEST(AncestralTrees, TheWorkedColumnsInOrder) {
  struct treeCase {
    const char* szColumn;
    std::vector<std::string> aTrees;
  } aCases[] = {
      {"aaaaaa", {"a(a(a(a(a,a),a),a),a,a)"}},
      {"AAAAAA", {"a(a(a(a(a,a),a),a),a,a)"}},
      {"annnnn", {"a(a(a(a(a?,a?),a),a?),a?,a?)"}},
      {"acgtac",
       {"a(a(a(a(c,g),a),t),a,c)", "a(a(a(c(c,g),a),t),a,c)", "a(a(a(g(c,g),a),t),a,c)", "c(c(c(c(c,g),a),t),a,c)"}},
      {"a*aaaa", {"a(a(a(a(*,a),a),a),a,a)"}},
      {"**aaaa", {"a(a(a(a(*,a),*),a),a,a)", "a(a(*(*(*,a),*),a),a,a)"}},
      {"nnnnnn",
       {"a(a(a(a(a?,a?),a?),a?),a?,a?)", "c(c(c(c(c?,c?),c?),c?),c?,c?)", "g(g(g(g(g?,g?),g?),g?),g?,g?)",
        "t(t(t(t(t?,t?),t?),t?),t?,t?)", "*(*(*(*(*?,*?),*?),*?),*?,*?)"}},
  };
  for (const treeCase& c : aCases) EXPECT_EQ(aTreesOf(c.szColumn), c.aTrees) << c.szColumn;
  aTreesOf("acgtac");
  EXPECT_EQ(aTreesOf("aaaaag").size(), 1u);
}

// Every assignment of the four internal nodes, by brute force: the least
// number of changes over the nine branches, and the assignments reaching it.
std::vector<std::string> aBruteForceTrees(const std::string& sColumn) {
  const char* szStates = "acgt*";
  // leaves in stripped order: PPan PTro HSap GGor PPyg MMul
  const char acLeaf[6] = {sColumn[1], sColumn[2], sColumn[0], sColumn[3], sColumn[4], sColumn[5]};
  int nBest = 1 << 30;
  std::vector<std::string> aBest;
  // enumerate in the order root, node 1, node 2, node 3 (root outermost)
  for (int r = 0; r < 5; ++r)
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b)
        for (int c = 0; c < 5; ++c) {
          const char n0 = szStates[r], n1 = szStates[a], n2 = szStates[b], n3 = szStates[c];
          // a missing leaf takes its parent's state and costs nothing
          auto leaf = [&](int l, char cParent) { return acLeaf[l] == 'n' ? cParent : acLeaf[l]; };
          const char lPPan = leaf(0, n3), lPTro = leaf(1, n3), lHSap = leaf(2, n2), lGGor = leaf(3, n1),
                     lPPyg = leaf(4, n0), lMMul = leaf(5, n0);
          const int nCost = (n0 != n1) + (n0 != lPPyg) + (n0 != lMMul) + (n1 != n2) + (n1 != lGGor) + (n2 != n3) +
                            (n2 != lHSap) + (n3 != lPPan) + (n3 != lPTro);
          auto mark = [&](int l, char ch) { return std::string(1, ch) + (acLeaf[l] == 'n' ? "?" : ""); };
          const std::string sTree = std::string(1, n0) + "(" + n1 + "(" + n2 + "(" + n3 + "(" + mark(0, lPPan) + "," +
                                    mark(1, lPTro) + ")," + mark(2, lHSap) + ")," + mark(3, lGGor) + ")," +
                                    mark(4, lPPyg) + "," + mark(5, lMMul) + ")";
          if (nCost < nBest) {
            nBest = nCost;
            aBest.clear();
          }
          if (nCost == nBest) aBest.push_back(sTree);
        }
  return aBest;
}

TEST(AncestralTrees, EqualsABruteForceEnumerationOnRandomColumns) {
  std::mt19937 rng(17);
  const char* szSymbols = "acgt*n";
  for (int nCase = 0; nCase < 3000; ++nCase) {
    std::string s(6, 'a');
    // mostly few distinct symbols, as real columns have
    const int nAlphabet = 2 + (int)(rng() % 5);
    for (char& c : s) c = szSymbols[rng() % nAlphabet];
    EXPECT_EQ(aTreesOf(s.c_str()), aBruteForceTrees(s)) << s;
  }
}

TEST(Kimura, BranchTableAndTreeProbabilities) {
  kimuraBranchProb k;
  EXPECT_NEAR(k.fGetBranchProbability(0, 9, 'a', 'a'), 0.963571, 1e-6);
  EXPECT_NEAR(k.fGetBranchProbability(0, 9, 'a', 'g'), 0.0166367, 1e-7);
  EXPECT_NEAR(k.fGetBranchProbability(0, 9, 'a', 'c'), 0.0197922, 1e-7);
  EXPECT_NEAR(k.fGetBranchProbability(2, 6, 'a', 'a'), 0.995385, 1e-6);
  EXPECT_NEAR(k.fGetBranchProbability(2, 6, 'c', 't'), 0.00211903, 1e-8);
  EXPECT_NEAR(k.fGetBranchProbability(3, 5, 'g', 'c'), 0.000702209, 1e-9);
  EXPECT_NEAR(k.fGetBranchProbability(3, 4, 'c', 'a'), 0.000713005, 1e-9);
  // pads, n and mixed case count as no change
  EXPECT_EQ(k.fGetBranchProbability(0, 9, 'a', '*'), k.fGetBranchProbability(0, 9, 'a', 'a'));
  EXPECT_EQ(k.fGetBranchProbability(0, 9, 'a', 'G'), k.fGetBranchProbability(0, 9, 'a', 'a'));
  try {
    k.fGetBranchProbability(0, 2, 'a', 'a');
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()).find("program error in fGetBranchProbability 0 2\n"), 0u);
  }
  EXPECT_NEAR(fGetProbabilityOfTree("a(a(a(a(a,a),a),a),a,a)"), 0.929542, 1e-6);
  EXPECT_THROW(k.fGetKimuraProb(3, 0.1f), ProgramLogicError);
}

TEST(TreeChoice, SetAsideBasesAndDeaminationEvents) {
  reportFixture f;
  RWTValOrderedVector<RWCString> aTrees(0, "trees");
  aTrees.append("a(a(a(a(a,c),a),g),t,c)");  // leaves a c a g t c
  aTrees.append("a(a(a(a(a,c),a),g),a,c)");  // leaves a c a g a c
  std::vector<char> aChosen = {1, 1};
  chooseTreesUsingBadData("aacgtn", aTrees, aChosen);
  EXPECT_EQ(aChosen, (std::vector<char>{1, 0}));
  std::vector<char> aNone = {1, 1};
  chooseTreesUsingBadData("aggggg", aTrees, aNone);
  EXPECT_EQ(aNone, (std::vector<char>{1, 1}));

  struct eventCase {
    const char* szLeft;
    const char* szRight;
    std::vector<std::string> aTG, aCA;
  } aCases[] = {
      // node 2 "cg", HSap "ca": a ca event on HSap_ex at the right column
      {"aaccaaaaaa", "aagggaaaaa", {}, {}},
      {"aaccaacaaa", "aaggaaaaaa", {}, {"HSap_ex"}},
      // root "tg" with MMul "cg"; root "cg" with MMul "ca"
      {"taaaaaaaac", "gaaaaaaaag", {"MMul_ex"}, {}},
      {"caaaaaaaac", "gaaaaaaaaa", {}, {"MMul_ex"}},
  };
  for (const eventCase& c : aCases) {
    std::vector<RWCString> aTG, aCA;
    bFindDeaminationEvents(c.szLeft, c.szRight, aTG, aCA);
    std::vector<std::string> vTG, vCA;
    for (auto& s : aTG) vTG.push_back(s.data());
    for (auto& s : aCA) vCA.push_back(s.data());
    EXPECT_EQ(vTG, c.aTG) << c.szLeft << " " << c.szRight;
    EXPECT_EQ(vCA, c.aCA) << c.szLeft << " " << c.szRight;
  }
  // two columns with one tree each: the text goes to the column of the
  // changed base, both columns are marked
  std::vector<RWCString> aOne = {"", "a(a(c(c(a,a),c),a),a,a)", "a(a(g(g(a,a),a),a),a,a)"};
  std::vector<RWCString> aText(3);
  std::vector<char> aCpG(3, 'n');
  checkForDeaminationMutationsAmongUniqueTrees(aOne, aText, aCpG);
  EXPECT_EQ(std::string(aText[2].data()), "HSap_ex");
  EXPECT_EQ(aCpG, (std::vector<char>{'n', 'y', 'y'}));
}

}  // namespace

namespace {

TEST(CrudeChimpHuman, LineageLabels) {
  struct labelCase {
    char h, t, m;
    const char* szLabel;
  } aCases[] = {{'c', 'c', 't', "o"}, {'a', 'g', 'g', "HSap_ex"}, {'a', 'c', 'a', "PTro_ex"},
                {'a', 'c', 'g', "o"}, {'a', 'a', 'a', "o"}};
  for (const labelCase& c : aCases)
    EXPECT_EQ(std::string(szCrudeChimpHumanLabel(c.h, c.t, c.m)), c.szLabel) << c.h << c.t << c.m;
}

}  // namespace
