// The maximum-likelihood mutation count (tree weights, deamination records,
// fractional branch counts and the section), the mutations with context and
// the five listings of the filtered columns.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cladeColumns.h"
#include "mutationCounting.h"
#include "mutationCountingML.h"
#include "mutationsWithContext.h"
#include "reportFixture.h"
#include "vek_exception.h"

namespace {

// Builds a tree list from string literals so a case can give its trees inline.
RWTValOrderedVector<RWCString> treesOf(std::initializer_list<const char*> a) {
  RWTValOrderedVector<RWCString> v(0, "trees");
  for (const char* sz : a) v.append(sz);
  return v;
}

// calculateTreeProbabilities refuses a vector that already holds values (see EqualTreeWeights), so
// each call starts from a fresh one.
std::vector<float> weightsOf(const RWTValOrderedVector<RWCString>& aTrees) {
  std::vector<float> a;
  calculateTreeProbabilities(aTrees, a);
  return a;
}

// Identical trees share the weight equally, 1/n each: 3 trees give 0.33333334f and 7 give
// 0.14285715f. These are the float values compared exactly.
TEST(MaximumLikelihoodCount, EqualTreeWeights) {
  struct weightCase {
    int nTrees;
    float fWeight;
  } aCases[] = {{1, 1.0f}, {2, 0.5f}, {3, 0.33333334f}, {7, 0.14285715f}};
  for (const weightCase& c : aCases) {
    RWTValOrderedVector<RWCString> aTrees(0, "trees");
    for (int n = 0; n < c.nTrees; ++n) aTrees.append("a(a(a(a(a,a),a),a),a,a)");
    const std::vector<float> a = weightsOf(aTrees);
    ASSERT_EQ((int)a.size(), c.nTrees);
    for (float f : a) EXPECT_EQ(f, c.fWeight) << c.nTrees;
  }
  std::vector<float> aNotEmpty = {1.0f};
  // The output vector must be empty on entry; a non-empty one raises ProgramLogicError.
  EXPECT_THROW(calculateTreeProbabilities(treesOf({"a(a(a(a(a,a),a),a),a,a)"}), aNotEmpty), ProgramLogicError);
}

// Deamination records of two neighbouring columns: each case gives the
// trees of both and the entries expected in each record.
TEST(MaximumLikelihoodCount, DeaminationRecordsAreConditionalShares) {
  // szWhat names the case in failure output. The record vectors list, in order, each entry's
  // branch-and-tree name and its probability.
  struct recordCase {
    const char* szWhat;
    RWTValOrderedVector<RWCString> aLeft, aRight;
    std::vector<std::pair<std::string, float>> aLeftRecord, aRightRecord;
  } aCases[] = {
      {"node 2 cg, HSap tg in both left trees: each left tree's entry holds the right trees' whole weight",
       treesOf({"a(a(c(c(a,a),t),a),a,a)", "a(c(c(c(a,a),t),a),a,a)"}),
       treesOf({"a(a(g(g(a,a),g),a),a,a)", "a(g(g(g(a,a),g),a),a,a)"}),
       {{"HSap_ex_0", 1.0f}, {"HSap_ex_1", 1.0f}},
       {}},
      {"two left trees and one right tree all show ca on HSap_ex: one right entry of 1",
       treesOf({"a(a(c(c(a,a),c),a),a,a)", "a(c(c(c(a,a),c),a),a,a)"}), treesOf({"a(a(g(g(a,a),a),a),a,a)"}),
       {},
       {{"HSap_ex_0", 1.0f}}},
      {"only one of two right trees carries the CpG: half",
       treesOf({"a(a(c(c(a,a),t),a),a,a)"}), treesOf({"a(a(g(g(a,a),g),a),a,a)", "a(a(a(g(a,a),g),a),a,a)"}),
       {{"HSap_ex_0", 0.5f}},
       {}},
      {"root cg, MMul ca and PPyg tg",
       treesOf({"c(a(a(a(a,a),a),a),t,c)"}), treesOf({"g(a(a(a(a,a),a),a),g,a)"}),
       {{"PPyg_ex_0", 1.0f}},
       {{"MMul_ex_0", 1.0f}}},
      {"no CpG at any node", treesOf({"a(a(a(a(a,a),a),a),t,c)"}), treesOf({"g(a(a(a(a,a),a),a),g,a)"}), {}, {}},
  };
  for (recordCase& c : aCases) {
    std::unique_ptr<deaminationRecord> pLeft, pRight;
    // The two records are output parameters and stay null when a column gets no entry; entries()
    // turns null into an empty list.
    checkTreesAndRecordDeaminationMutationsML(c.aLeft, c.aRight, weightsOf(c.aLeft), weightsOf(c.aRight), pLeft,
                                              pRight);
    auto entries = [](const std::unique_ptr<deaminationRecord>& p) {
      std::vector<std::pair<std::string, float>> a;
      if (p)
        for (size_t n = 0; n < p->aNames.size(); ++n) a.emplace_back(p->aNames[n].data(), p->aProbabilities[n]);
      return a;
    };
    EXPECT_EQ(entries(pLeft), c.aLeftRecord) << c.szWhat;
    EXPECT_EQ(entries(pRight), c.aRightRecord) << c.szWhat;
  }
  // reading a record
  std::unique_ptr<deaminationRecord> p;
  // A null record is read as probability 0, not an error.
  EXPECT_EQ(fGetProbabilityOfDeaminationMutation(2, 2, 0, (const deaminationRecord*)nullptr), 0.0f);
  addDeaminationMutation(2, 2, 1, 0.25f, p);
  // A second add under the same arguments adds to the existing entry instead of making a new one:
  // 0.25 + 0.5 = 0.75, with a single name.
  addDeaminationMutation(2, 2, 1, 0.5f, p);
  EXPECT_EQ(p->aNames.size(), 1u);
  EXPECT_EQ(fGetProbabilityOfDeaminationMutation(2, 2, 1, p.get()), 0.75f);
  // A different third argument finds no entry and reads as 0.
  EXPECT_EQ(fGetProbabilityOfDeaminationMutation(2, 2, 0, p.get()), 0.0f);
}

TEST(MaximumLikelihoodCount, FractionalBranchCountsOfOneColumn) {
  reportFixture f;
  setTransitionsTransversionsTableIfNecessary();
  Contig* pContig = f.pAddContig("C1", "aaaaaaa");
  f.report.parseSpecies();
  f.report.runSections(f.pAssembly.get());
  // two trees of aagaaa: PTro changed, or the PPan-PTro ancestor and PPan
  const RWTValOrderedVector<RWCString> aTrees = treesOf({"a(a(a(a(a,g),a),a),a,a)", "a(a(a(g(a,g),a),a),a,a)"});
  mutationCounts counts;
  countNucleotidesAtInternalNodes(counts, aTrees);
  // One line is written per changed branch with that tree's weight. The rough total is 1.5: the
  // first tree has one change at weight 0.5, the second has two changes at 0.5 each (0.5 + 1.0).
  // That differs from the 2 distinct bases, which gives the sanity-check line.
  countMutationsAtConsPosML(pContig, &f.report, counts, aTrees, "aagaaa", weightsOf(aTrees), 5, nullptr);
  EXPECT_EQ(f.sWritten(), "PTro          hs7-22    5 aagaaa i 0.50\n"
                          "PPan          hs7-22    5 aagaaa i 0.50\n"
                          "sanity check failed: 2 distinct bases 1.500000 rough mutations aagaaa C1 5\n");
  // aSubstitution is indexed [from base][to base][branch], with a as 0 and g as 2. Each change
  // holds only its own tree's weight of 0.5.
  EXPECT_EQ(counts.aSubstitution[0][2][7], 0.5f);  // a -> g on PTro_ex
  EXPECT_EQ(counts.aSubstitution[0][2][4], 0.5f);  // a -> g on HSap_in
  EXPECT_EQ(counts.aSubstitution[2][0][6], 0.5f);  // g -> a on PPan_ex
  // PTro_ex is unchanged in the second tree only, giving 0.5. Branch 0 is unchanged in both trees,
  // giving 1.0.
  EXPECT_EQ(counts.aSame[7], 0.5f);
  EXPECT_EQ(counts.aSame[0], 1.0f);
  // Internal node 3 is a in one tree and g in the other, so each base gets half.
  EXPECT_EQ(counts.aInternalNodes[3][0], 0.5f);
  EXPECT_EQ(counts.aInternalNodes[3][2], 0.5f);

  // a recorded deamination of probability 1 takes the tree's whole weight;
  // a node pad with a pad child counts nothing, with a base an insertion
  mutationCounts deam;
  std::unique_ptr<deaminationRecord> pRecord;
  // The record gives branch index 7 a deamination at probability 1, matching the c -> t from node
  // 3 to PTro in the tree below.
  addDeaminationMutation(3, 2, 0, 1.0f, pRecord);
  const RWTValOrderedVector<RWCString> aOne = treesOf({"*(*(c(c(c,t),c),*),*,*)"});
  countMutationsAtConsPosML(pContig, &f.report, deam, aOne, "cct***", weightsOf(aOne), 3, pRecord.get());
  EXPECT_EQ(deam.aDeamination[7], 1.0f);
  // A change counted as a deamination is not also counted as a c -> t substitution on the same
  // branch.
  EXPECT_EQ(deam.aSubstitution[1][3][7], 0.0f);
  EXPECT_EQ(deam.aInsertion[2], 1.0f);  // GGor_in: * -> c
  // The root and its pad children are pads in this tree, so these branches count no sameness.
  EXPECT_EQ(deam.aSame[0] + deam.aSame[1] + deam.aSame[3] + deam.aSame[8], 0.0f);
}

// Five species reads over columns 1..12 that agree with the consensus at 5
// to 9; PPan and PTro differ at 7 (three trees there).
void makeFlankedContig(reportFixture& f, const char* szName, std::string& sGood) {
  // HSap matches the consensus everywhere. The other reads differ at 1..4 and 10..12, agree at 5,
  // 6, 8 and 9, and carry c (PPan) or g (PTro) at 7.
  Contig* p = f.pAddContig(szName, "aaaaaaaaaaaa");
  f.pAddRead(p, (std::string(szName) + ".HSap").c_str(), "aaaaaaaaaaaa", 1);
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const std::string sRead = std::string(szName) + "." + sz + ".f";
    f.pAddRead(p, sRead.c_str(), std::string(sz) == "PPan" ? "ccccaacaaccc" : (std::string(sz) == "PTro" ? "ccccaagaaccc" : "ccccaaaaaccc"), 1);
    // Only the non-human reads are listed. The list becomes the good-hit reads file that decides
    // which species reads a run uses.
    sGood += sRead + "\n";
  }
}

// A column without its one tree is a caller's fault, stopped before any line.
TEST(MutationCount, AColumnWithoutATreeIsRefused) {
  reportFixture f;
  setTransitionsTransversionsTableIfNecessary();
  Contig* pContig = f.pAddContig("C1", "aaaaaaa");
  f.report.parseSpecies();
  mutationCounts counts;
  try {
    // An empty tree argument must trip the check on soOneTree before anything is counted or
    // written.
    countMutationsAtConsPos(pContig, &f.report, counts, "", "aaaaaa", 3, "");
    ADD_FAILURE() << "no assertion";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string(e.getMessage().data()).find("!soOneTree.isNull()"), std::string::npos) << e.getMessage();
  }
  // Nothing reaches the report output when the call is refused.
  EXPECT_EQ(f.sWritten(), "");
}

TEST(MaximumLikelihoodCount, SectionOverTwoContigs) {
  reportFixture f;
  // Registered through f.set, so the setting returns to its old value when the fixture ends.
  f.set(pModelParameters()->bAutoReportCountAllMutationsML_, true);
  std::string sGood;
  makeFlankedContig(f, "C1", sGood);
  makeFlankedContig(f, "C2", sGood);
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
  const std::string s = f.sRun();
  // columns 6..8 are counted; 7 has three trees, the PPan-PTro ancestor
  // holding a, c or g
  const std::string sColumn =
      "tree frequencies: 3 : 1\n"
      "PPan          hs7-22    7 acgaaa v 0.33\n"
      "PTro          hs7-22    7 acgaaa i 0.33\n"
      "PTro          hs7-22    7 acgaaa v 0.33\n"
      "PPan          hs7-22    7 acgaaa v 0.33\n";
  // Columns 6..8 are counted. At column 7 each of the three trees has two changes at weight 1/3,
  // giving 2 mutations out of 3 positions for the first contig. The second contig's estimate, 4
  // out of 6, is twice that.
  EXPECT_EQ(s.find(sColumn + "estimate: 2 mutations out of 3 positions\nallMutations {\n"), 0u) << s;
  EXPECT_NE(s.find(sColumn + "estimate: 4 mutations out of 6 positions\nallMutations {\n"), std::string::npos) << s;
  // each contig's block holds its own counts
  char sz[512];
  // The lines are templates whose %s is the contig name, so both contigs must print the same
  // counts.
  for (const char* szContig : {"C1", "C2"}) {
    for (const char* szLine :
         {"PTro_ex: same: 2.33 subst: 0.67 deam: 0.00 ins: 0.00 del: 0.00 deam rate 0.00 nondeam subst rate: 22.22 %s "
          "3.0\n"
          "nucleotides at source node: a: 2.333 c: 0.333 g: 0.333 t: 0.000 *: 0.000\n"
          "   subst a -> c 0.00 a: 2.3\n   subst a -> g 0.33 a: 2.3\n",
          "PPyg_in: same: 3.00 subst: 0.00 deam: 0.00 ins: 0.00 del: 0.00 deam rate 0.00 nondeam subst rate: 0.00 %s "
          "3.0\n",
          "HSap_in: same: 2.33 subst: 0.67 deam: 0.00 ins: 0.00 del: 0.00 deam rate 0.00 nondeam subst rate: 22.22 %s "
          "3.0\n"}) {
      // As a worked case, PTro_ex has 0.67 substitutions over 3 columns (2.33 same), and 0.67 / 3
      // gives the 22.22 rate. Its source node holds a in columns 6 and 8 plus 1/3 at column 7,
      // which is 2.333.
      snprintf(sz, sizeof(sz), szLine, szContig);
      EXPECT_NE(s.find(sz), std::string::npos) << sz << s;
    }
  }
}

TEST(MaximumLikelihoodCount, AContigOfPadsOnlyLosesAllItsColumns) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportCountAllMutationsML_, true);
  Contig* p = f.pAddContig("C1", "***");
  f.pAddRead(p, "C1.HSap", "***", 1);
  f.pAddRead(p, "C1.PPan.f", "***", 1);
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", "C1.PPan.f\n").c_str());
  const std::string s = f.sRun();
  // Every pad column is removed, leaving a contig of length 0 and an empty tree list with 0 out of
  // 0 positions.
  EXPECT_EQ(p->length(), 0);
  EXPECT_EQ(s.find("tree frequencies:\nestimate: 0 mutations out of 0 positions\nallMutations {\n"
                   "PPyg_in: same: 0.00 subst: 0.00 deam: 0.00 ins: 0.00 del: 0.00 deam rate 0.00 nondeam subst rate: "
                   "0.00 C1 0.1\n"),
            0u)
      << s;
}

TEST(MutationsWithContext, NeighboursBasesCodesAndDeaminations) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintMutationsWithContext_, true);
  // columns 1..11, column 6 a pad in every read (it goes); PTro has g at 5,
  // GGor a low quality at 3, PPyg no read, MMul starts at 2 and has t at 7
  // (the C of the CpG at 7-8 deaminated on MMul_ex)
  Contig* p = f.pAddContig("C1", "acgta*ccgta");
  f.pAddRead(p, "C1.HSap", "acgta*ccgta", 1);
  f.pAddRead(p, "C1.PPan.f", "acgta*ccgta", 1);
  f.pAddRead(p, "C1.PTro.f", "acgtg*ccgta", 1);
  f.pAddRead(p, "C1.GGor.f", "acgta*ccgta", 1, false, "55255555555");
  f.pAddRead(p, "C1.MMul.f", "cgta*ctgta", 2);
  // a contig without a human read gives nothing and keeps its columns
  Contig* p2 = f.pAddContig("C2", "ac*gt");
  f.pAddRead(p2, "C2.PPan.f", "ac*gt", 1);
  f.set(pModelParameters()->filAutoReportGoodHitReads_,
        f.sWriteFile("good.txt", "C1.PPan.f\nC1.PTro.f\nC1.GGor.f\nC1.MMul.f\n\nC2.PPan.f\n").c_str());
  // Each row gives the consensus neighbours, the species bases, the per-species codes and the
  // unpadded position. Position 7 is padded column 8: its neighbours c and g form the "cg", and
  // MMul's t there makes it the one "deam" row. No rows are printed for positions 1 and 10.
  EXPECT_EQ(f.sRun(), "printMutationsWithContext {\n"
                      "ag ccccnc eeeeoh    2 nodeam\n"
                      "ct ggggng eeeqoe    3 nodeam\n"
                      "ga ttttnt eefeoe    4 nodeam\n"
                      "tc aagana eeeeoe    5 nodeam\n"
                      "ac ccccnc eefeof    6 nodeam\n"
                      "cg ccccnt eeeeoe    7 deam  \n"
                      "ct ggggng eeeeof    8 nodeam\n"
                      "ga ttttnt eeeeoe    9 nodeam\n"
                      "} printMutationsWithContext\n");
  // C1 loses its pad column (11 to 10); C2 has no human read and keeps all 5 columns.
  EXPECT_EQ(p->length(), 10);
  EXPECT_EQ(p2->length(), 5);
}

TEST(MutationsWithContext, DeaminationSharesBetweenNeighbours) {
  struct shareCase {
    bool bMoreAccurate;
    RWTValOrderedVector<RWCString> aA, aB;
    std::vector<std::pair<std::string, float>> aAList, aBList;
  } aCases[] = {
      // HSap tg under a CpG at node 2, seen with one of two right trees
      {true, treesOf({"a(a(c(c(a,a),t),a),a,a)"}),
       treesOf({"a(a(g(g(a,a),g),a),a,a)", "a(a(a(g(a,a),g),a),a,a)"}), {{"HSap_ex_0", 0.5f}}, {}},
      // the older rule looks at PTro, HSap and MMul only: CpG and CpA
      // among them is an event on MMul_ex at the right column
      {false, treesOf({"a(a(a(a(a,c),c),a),a,c)"}), treesOf({"a(a(a(a(a,g),a),a),a,a)"}), {}, {{"MMul_ex_0", 1.0f}}},
      {false, treesOf({"a(a(c(c(a,a),t),a),a,a)"}), treesOf({"a(a(g(g(a,a),g),a),a,a)"}), {}, {}},
  };
  for (shareCase& c : aCases) {
    reportFixture f;
    // A fresh fixture per case, so each case's method setting is restored before the next one.
    f.set(pModelParameters()->bAutoReportDeaminationMutationsDeterminedByMoreAccurateMethod_, c.bMoreAccurate);
    std::unique_ptr<contextDeaminations> pA, pB;
    // Records for column A and its right neighbour B; either stays null when it gets no entry.
    checkTreesAndRecordDeaminationMutations(c.aA, c.aB, pA, pB);
    auto entries = [](const std::unique_ptr<contextDeaminations>& p) {
      std::vector<std::pair<std::string, float>> a;
      if (p)
        for (size_t n = 0; n < p->aNames.size(); ++n) a.emplace_back(p->aNames[n].data(), p->aFractions[n]);
      return a;
    };
    EXPECT_EQ(entries(pA), c.aAList) << c.aA[0].data();
    EXPECT_EQ(entries(pB), c.aBList) << c.aA[0].data();
  }
}

TEST(CladeColumns, CladesAgreeingBasesAndChromosomes) {
  struct cladeCase {
    const char* szBases;
    const char* szClade;
    char cOther;
  } aCases[] = {
      {"tttccc", "hc", 'c'}, {"tccctt", "cg", 'c'}, {"ccccaa", nullptr, 0},  {"cacaaa", nullptr, 0},
      {"aaacgg", nullptr, 0}, {"tngccc", nullptr, 0}, {"cnggcc", "cg", 'g'}, {"tccaat", nullptr, 0},
      {"tnnccc", nullptr, 0}, {"ttt*nn", nullptr, 0}, {"a**aaa", nullptr, 0}, {"tcctcc", "hg", 'c'},
  };
  for (const cladeCase& c : aCases) {
    char cOther = 0;
    // A null return means the column is not clade-informative. cOther is compared only when a
    // clade is named.
    const char* sz = szCladeOfColumn(c.szBases, cOther);
    EXPECT_EQ(std::string(sz ? sz : "none"), std::string(c.szClade ? c.szClade : "none")) << c.szBases;
    if (sz) EXPECT_EQ(cOther, c.cOther) << c.szBases;
  }
  EXPECT_EQ(cGetAgreeingBasesNoNs('a', 'a'), 'a');
  // An n yields the other base, conflicting bases give 0, and two n's are refused.
  EXPECT_EQ(cGetAgreeingBasesNoNs('n', 'g'), 'g');
  EXPECT_EQ(cGetAgreeingBasesNoNs('c', 'n'), 'c');
  EXPECT_EQ(cGetAgreeingBasesNoNs('c', 'g'), 0);
  EXPECT_THROW(cGetAgreeingBasesNoNs('n', 'n'), ProgramLogicError);
  // An empty column counts as all pads or n's, but an upper-case N does not.
  EXPECT_TRUE(bIsAllPadsOrNs(""));
  EXPECT_TRUE(bIsAllPadsOrNs("n**n"));
  EXPECT_FALSE(bIsAllPadsOrNs("n*N"));
  // The number or X after "hs" becomes the chromosome and any suffix is dropped; a name not of
  // that form raises InputDataError.
  EXPECT_EQ(std::string(soChromosomeNameOfProject("hs7-x").data()), "chr7");
  EXPECT_EQ(std::string(soChromosomeNameOfProject("hs21-batch2").data()), "chr21");
  EXPECT_EQ(std::string(soChromosomeNameOfProject("hsX").data()), "chrX");
  EXPECT_THROW(soChromosomeNameOfProject("chimp5"), InputDataError);
}

// The species agree at 5 and 9; columns 6 and 8 show the human's own
// change, column 7 groups human and chimpanzees against the rest.
void makeCladeContig(reportFixture& f) {
  // Non-human reads carry c except at 5 and 9 (a) and at 7, where the chimpanzees have t like the
  // human. Column 7 therefore reads tttccc, while at 6 and 8 only the human has a.
  Contig* p = f.pAddContig("C1", "aaaaaataaaaa");
  f.pAddRead(p, "C1.HSap", "aaaaaataaaaa", 1);
  std::string sGood;
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const std::string sName = std::string("C1.") + sz + ".f";
    const bool bChimp = sName.find("PPan") != std::string::npos || sName.find("PTro") != std::string::npos;
    f.pAddRead(p, sName.c_str(), bChimp ? "ccccactcaccc" : "ccccacccaccc", 1);
    sGood += sName + "\n";
  }
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
}

TEST(CladeColumns, TheFirstBlockSettingChoosesTheListing) {
  std::string sAncestral;
  // The Ancestral CpGs listing has one "n C1" line for each column, 1 through 12.
  for (int c = 1; c <= 12; ++c) sAncestral += std::to_string(c) + " n C1\n";
  struct blockCase {
    // Pointers to bool members, each turned on through the fixture so it is restored afterwards.
    std::vector<bool sorvelParameters::*> aOn;
    std::string sOutput;
  } aCases[] = {
      {{},
       "printTrees {\n"
       "  6 accccc      c(c(c(c(c,c),a),c),c,c)  C1\n"
       "  7 tttccc      c(c(t(t(t,t),t),c),c,c)  C1\n"
       "  8 accccc      c(c(c(c(c,c),a),c),c,c)  C1\n"
       "} printTrees\n"},
      {{&sorvelParameters::bAutoReportUseAnnotationFormat_, &sorvelParameters::bAutoReportPrintAncestralCpGs_},
       "printCladeInformativeColumns {\n"
       "clade: hc hum: t other: c nodeam chr:           7  chr7 unpad:    7 C1 cpg: n\n"
       "} printCladeInformativeColumns\n"},
      {{&sorvelParameters::bAutoReportPrintAncestralCpGs_, &sorvelParameters::bAutoReportPrintPositionsForOskel_},
       "Ancestral CpGs {\n" + sAncestral + "} Ancestral CpGs\n"},
      {{&sorvelParameters::bAutoReportPrintPositionsForOskel_},
       "forPobrin {\n  6 accccc\n  7 tttccc\n  8 accccc\n} forPobrin\n"},
  };
  for (blockCase& c : aCases) {
    reportFixture f;
    // Every case turns on the flanked-columns listing. The other settings then decide which single
    // block is printed: annotation format wins over ancestral CpGs, ancestral CpGs over the
    // positions list, and with none of them the trees are printed.
    f.set(pModelParameters()->bAutoReportPrintFlankedColumns4_, true);
    for (auto pm : c.aOn) f.set(pModelParameters()->*pm, true);
    makeCladeContig(f);
    EXPECT_EQ(f.sRun(), c.sOutput);
  }
}

}  // namespace
