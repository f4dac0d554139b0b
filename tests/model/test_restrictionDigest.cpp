// The restriction digest's model: the two-strand site search, fragment
// descriptions, pairing with the gel, the cutting of scaffolds and of the
// vector, the joining across vector/insert junctions (also where a site
// spans a junction), and the two input files.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "contig.h"
#include "digestForOneEnzyme.h"
#include "digestInputFiles.h"
#include "digestTestSupport.h"
#include "displayDigest.h"
#include "gelScale.h"
#include "modelParameters.h"
#include "restrictionFragment.h"
#include "settingFor.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Builds the lookup tables for szSite, collects the zero-based starts of its matches on either
// strand of szBases, and frees the tables. Every makeSiteTables here is paired with
// deleteSiteTables.
std::vector<int> aStarts(const char* szSite, const char* szBases) {
  RWTPtrOrderedVector<unsigned char> aTables(8, "tables");
  makeSiteTables(szSite, aTables);
  std::vector<int> a;
  restrictionSiteFinder(aTables).findStarts(szBases, (int)strlen(szBases), a);
  deleteSiteTables(aTables);
  return a;
}

TEST(RestrictionSites, SitesAreFoundOnBothStrandsWithIupacLetters) {
  struct testCase {
    const char* szSite;
    const char* szBases;
    std::vector<int> aExpected;
  };
  // Starts name the leftmost base of a match on either strand: gaatgc's complement gcattc begins
  // at index 10 of the fifth case's bases.
  const testCase aCases[] = {
      {"gaattc", "ttgaattcaa", {2}},
      {"gcgc", "gcgcgc", {0, 2}},                     // overlapping occurrences each count
      {"gtyrac", "gttaacgtcgacgtcatc", {0, 6}},      // y and r; gtcatc is not a site
      {"ccannnnnntgg", "ccaxx*xxxtggcca", {0}},       // n takes any character
      {"gaatgc", "aagaatgcaagcattcaa", {2, 10}},      // the second is on the other strand
      {"gaattc", "GAATTC", {}},                      // only lower case is a base
      {"an", "at", {0}},                             // both strands at one start: once
      {"gaattc", "gaatt", {}},                       // shorter than the site
  };
  for (const testCase& c : aCases) EXPECT_EQ(aStarts(c.szSite, c.szBases), c.aExpected) << c.szSite << " " << c.szBases;
}

// ---- fragments ----

restrictionFragment fragment(int nSize, int nLeft, int nRight, Contig* pL, int nPosL, Contig* pR, int nPosR) {
  // Only size, end codes, contigs and end positions are set; every other field keeps what the
  // default constructor gave it.
  restrictionFragment f;
  f.nSize_ = nSize;
  f.fragLeft_ = nLeft;
  f.fragRight_ = nRight;
  f.pContigLeft_ = pL;
  f.pContigRight_ = pR;
  f.nPosLeft_ = nPosL;
  f.nPosRight_ = nPosR;
  return f;
}

TEST(RestrictionFragments, DescriptionLines) {
  digestProject project;
  Contig* p3 = project.pAddContig("Contig3", std::string(1200, 'a'));
  Contig* p4 = project.pAddContig("Contig4", std::string(800, 'a'));
  enum { I = 1, V = 2, E = 4, J = 8 };
  struct testCase {
    restrictionFragment f;
    const char* szExpected;
  };
  // The size is right-aligned in eight columns and followed by + when an end code is E, else a
  // space. So 700 prints as five spaces, 700 and +. An end piece of a contig is shown running from
  // its position to that contig's end, e.g. 500-1200.
  std::vector<testCase> aCases = {
      {fragment(1000, I, I, p3, 500, p4, 300), "    1000  Contig3 (500-1200)   Contig4 (1-300)"},
      {fragment(100, I, I, p3, 500, p3, 600), "     100  Contig3 (500-600)"},
      {fragment(700, I, E, p3, 500, p3, 1200), "     700+ Contig3 (500-1200) (extends beyond end at 1200)"},
      {fragment(500, E, I, p3, 1, p3, 500), "     500+ Contig3 (1-500) (extends beyond end at 1)"},
      {fragment(40, V, V, nullptr, 10, nullptr, 50), "      40  vector "},
      {fragment(2000, E, E, p3, 1, p4, 800), "    2000+ Contig3   Contig4 both ends are unknown--no cut sites"},
      {fragment(300, J, I, p4, 1, p4, 300), "     300   vector/insert junction of Contig4-> at 1 to 300 of Contig4->"},
      {fragment(300, I, J, p3, 900, p3, 1200), "     300  900 of Contig3-> to vector/insert junction of Contig3-> at 1200"},
      {fragment(9, V, J, nullptr, 10, nullptr, 19), "       9  in vector to right vector/insert junction"},
      {fragment(9, J, V, nullptr, 1, nullptr, 9), "       9  in vector to left vector/insert junction"},
      {fragment(1200, J, J, p3, 1, p3, 1200),
       "    1200   insert fragment from vector/insert junction to vector/insert junction (no cut sites)"},
      {fragment(20, E, J, p3, 1, p3, 20), "      20  off left end of Contig3 to vector/insert junction"},
  };
  // With both ends on one complemented contig, the name gains a c but the range stays 500-600.
  aCases[1].f.bContigLeftComplemented_ = aCases[1].f.bContigRightComplemented_ = true;
  aCases[1].szExpected = "     100  Contig3c (500-600)";
  restrictionFragment combined = fragment(5000, J, I, p4, 1, p4, 300);
  combined.bCombinedFragment_ = combined.bAllOfVector_ = true;
  aCases.push_back({combined, "    5000  all of vector/part insert Contig4 (1-300)"});
  // Complemented ends on two contigs count toward 1 on the left and down from the contig's length
  // on the right. So Contig3c runs from 500 to 1, and the 800-base Contig4c from 800 to 300.
  restrictionFragment twoContigs = fragment(900, I, I, p3, 500, p4, 300);
  twoContigs.bContigLeftComplemented_ = twoContigs.bContigRightComplemented_ = true;
  twoContigs.bCombinedFragment_ = true;
  aCases.push_back({twoContigs, "     900  part vector/part insert Contig3c (500-1)   Contig4c (800-300)"});
  for (const testCase& c : aCases) {
    RWCString so;
    c.f.getDescriptionLine(so);
    EXPECT_EQ(std::string(so.data()), c.szExpected);
  }
  RWCString so;
  try {
    fragment(1, I, V, p3, 1, nullptr, 1).getDescriptionLine(so);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()), "unknown type of fragment: fragLeft_ = 1 fragRight_ = 2\n");
    EXPECT_TRUE(so.bEndsWith("  ?????"));
  }
}

// ---- pairing with the gel ----

struct pairingCase {
  const char* szName;
  std::vector<int> aPredicted;
  std::vector<int> aActual;
  std::vector<int> aPairedPredicted;  // indexes (by size) of predicted fragments with a partner
};

TEST(RestrictionFragments, PredictedAndActualFragmentsArePairedWithinTheTolerance) {
  // sizes 5000 and 5160 lie just over 20 gel positions apart, 5000 and 5159 just under
  ASSERT_GT(fGetPositionOnGelFromRestrictionFragmentSize(5000) - fGetPositionOnGelFromRestrictionFragmentSize(5160), 20.0f);
  ASSERT_LT(fGetPositionOnGelFromRestrictionFragmentSize(5000) - fGetPositionOnGelFromRestrictionFragmentSize(5159), 20.0f);
  // Paired indexes are positions in the by-size list, largest first. In the last case 9000 and 800
  // both pair, and the 2000 gel band is left over.
  const pairingCase aCases[] = {
      {"close enough", {5000}, {5159}, {0}},
      {"too far", {5000}, {5160}, {}},
      {"two equal predicted, one actual", {3000, 3000}, {3000}, {0}},
      {"no actual fragments", {9000, 800}, {}, {}},
      {"unpaired actual between", {9000, 800}, {9000, 2000, 800}, {0, 1}},
  };
  for (const pairingCase& c : aCases) {
    digestForOneEnzyme d;
    for (int nSize : c.aPredicted) {
      restrictionFragment* p = new restrictionFragment;
      p->nSize_ = nSize;
      p->fragLeft_ = p->fragRight_ = restrictionFragment::CUT_SITE_IN_INSERT;
      d.aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.append(p);
    }
    d.setActualFragmentSizes(c.aActual);
    // This pass orders the predicted fragments by size, links each to the digest and pairs them
    // with the gel sizes. Each pair must point both ways, and a predicted fragment counts as a
    // problem exactly when it has no partner.
    d.processingAfterFindingAllPartialFragments(false);
    std::vector<int> aPaired;
    for (int n = 0; n < d.aPredictedResFragsBySize_.length(); ++n) {
      restrictionFragment* p = d.aPredictedResFragsBySize_[n];
      EXPECT_EQ(p->pDigestForOneEnzyme_, &d);
      if (p->pCorrespondingFrag_) {
        aPaired.push_back(n);
        EXPECT_EQ(p->pCorrespondingFrag_->pCorrespondingFrag_, p);
      }
      EXPECT_EQ(p->bIsProblemFragment(), p->pCorrespondingFrag_ == nullptr) << c.szName;
    }
    EXPECT_EQ(aPaired, c.aPairedPredicted) << c.szName;
    // the greatest gel position of any fragment, from the smallest size
    int nSmallest = c.aPredicted.empty() ? 0 : *std::min_element(c.aPredicted.begin(), c.aPredicted.end());
    for (int n : c.aActual) nSmallest = std::min(nSmallest, n);
    EXPECT_EQ(d.nMaxGelPosition_, (int)fGetPositionOnGelFromRestrictionFragmentSize(nSmallest)) << c.szName;
  }
}

TEST(RestrictionFragments, ExactlyTheToleranceApartIsNoPairButNoProblemForAPair) {
  digestForOneEnzyme d;
  // Gel positions are set directly and only relatePredictedAndActualFragments is run. 1000 and
  // 1020 differ by exactly the tolerance of 20, which gives no pair.
  restrictionFragment* pP = new restrictionFragment;
  pP->fPositionOnGel_ = 1000.0f;
  d.aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.append(pP);
  d.aPredictedResFragsBySize_.append(pP);
  restrictionFragment* pA = new restrictionFragment;
  pA->cActualOrPredictedFragment_ = restrictionFragment::ACTUAL_FRAGMENT;
  pA->fPositionOnGel_ = 1020.0f;
  d.aActualRestrictionFragments_.append(pA);
  d.relatePredictedAndActualFragments();
  EXPECT_EQ(pP->pCorrespondingFrag_, nullptr);
  EXPECT_TRUE(pP->bIsProblemFragment());
  // Linking the two by hand clears the problem mark on both.
  pP->pCorrespondingFrag_ = pA;
  pA->pCorrespondingFrag_ = pP;
  EXPECT_FALSE(pP->bIsProblemFragment());
  EXPECT_FALSE(pA->bIsProblemFragment());
}

TEST(RestrictionFragments, ProblemListIsLargestFirstAndWithinToleranceIsNoProblem) {
  digestProject project;
  displayDigest d;
  d.aDigest_.append(new digestForOneEnzyme);
  digestForOneEnzyme* pDigest = d.aDigest_[0];
  for (int nSize : {700, 5000, 3000}) {
    restrictionFragment* p = new restrictionFragment;
    p->nSize_ = nSize;
    p->fragLeft_ = p->fragRight_ = restrictionFragment::CUT_SITE_IN_INSERT;
    pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.append(p);
  }
  // 5159 pairs with 5000 as in the pairing test. That leaves the 4000 gel band and the predicted
  // 3000 and 700 without partners.
  pDigest->setActualFragmentSizes({5159, 4000});
  pDigest->processingAfterFindingAllPartialFragments(false);
  d.changeCurrentlyDisplayedDigest(pDigest);
  RWTPtrOrderedVector<restrictionFragment> aProblems(4, "");
  // The expected list is ordered by size, largest first, whatever the kind; 1 marks the gel band
  // and 2 the predicted fragments.
  d.createProblemList(&aProblems);
  std::vector<std::pair<int, int>> a;
  for (int n = 0; n < aProblems.length(); ++n) a.push_back({aProblems[n]->nSize_, aProblems[n]->cActualOrPredictedFragment_});
  const std::vector<std::pair<int, int>> aExpected = {{4000, 1}, {3000, 2}, {700, 2}};
  EXPECT_EQ(a, aExpected);
  // A problem description prints the size in six columns, then real or in-silico right-aligned in
  // twelve.
  EXPECT_EQ(std::string(aProblems[0]->soGetProblemDescription().data()), "  4000        real");
  EXPECT_EQ(std::string(aProblems[1]->soGetProblemDescription().data()), "  3000   in-silico");
}

// ---- cutting a scaffold ----

struct cutPiece {
  int nSize;
  int nLeft;
  int nRight;
  // True for a piece that came back in the junction list instead of the fragment list.
  bool bJunctionList;
};

// Cuts the scaffold at every site and merges both returned lists into one ordered by
// nPositionOrder_. It deletes the fragments, the tables and the scaffold, so each call needs a
// fresh scaffold. When pNextNumber is given, numbering starts from it and the next free number is
// written back.
std::vector<cutPiece> aCutScaffold(digestProject& project, const char* szSite, clScaffold* pScaffold,
                                   int* pNextNumber = nullptr) {
  RWTPtrOrderedVector<unsigned char> aTables(8, "tables");
  makeSiteTables(szSite, aTables);
  RWTPtrOrderedVector<restrictionFragment> aFragments(4, "f"), aJunction(4, "j");
  int nNumber = pNextNumber ? *pNextNumber : 0;
  project.pAssembly->getRestrictionFragmentsForOneScaffold(aTables, aFragments, aJunction, pScaffold, nNumber);
  if (pNextNumber) *pNextNumber = nNumber;
  deleteSiteTables(aTables);
  std::vector<std::pair<int, cutPiece>> a;
  for (int n = 0; n < aFragments.length(); ++n)
    a.push_back({aFragments[n]->nPositionOrder_, {aFragments[n]->nSize_, aFragments[n]->fragLeft_, aFragments[n]->fragRight_, false}});
  for (int n = 0; n < aJunction.length(); ++n)
    a.push_back({aJunction[n]->nPositionOrder_, {aJunction[n]->nSize_, aJunction[n]->fragLeft_, aJunction[n]->fragRight_, true}});
  // Ordering by nPositionOrder_ puts the pieces of both lists back in scaffold order.
  std::sort(a.begin(), a.end(), [](auto& x, auto& y) { return x.first < y.first; });
  aFragments.clearAndDestroy();
  aJunction.clearAndDestroy();
  delete pScaffold;
  std::vector<cutPiece> aResult;
  for (auto& x : a) aResult.push_back(x.second);
  return aResult;
}

bool operator==(const cutPiece& a, const cutPiece& b) {
  return a.nSize == b.nSize && a.nLeft == b.nLeft && a.nRight == b.nRight && a.bJunctionList == b.bJunctionList;
}
std::ostream& operator<<(std::ostream& os, const cutPiece& p) {
  return os << "{" << p.nSize << "," << p.nLeft << "," << p.nRight << "," << p.bJunctionList << "}";
}

TEST(ScaffoldCutting, PiecesAndTheirEnds) {
  digestProject project;
  // upper-case consensus bases are cut like lower-case ones
  Contig* pA = project.pAddContig("Contig1", "GAATTCAAAAGAATTCAAAA");
  Contig* pB = project.pAddContig("Contig2", "aaaaaaaaaagaattc");
  Contig* pNone = project.pAddContig("Contig3", "aaaaaaaaaaaaaaa");
  // The same end codes as in the description test.
  enum { I = 1, E = 4, J = 8 };
  // site at 0: no first piece; the last piece runs off the end
  EXPECT_EQ(aCutScaffold(project, "gaattc", digestProject::pScaffold({pA}, {}, true, true)),
            (std::vector<cutPiece>{{10, I, I, false}, {10, I, J, true}}));
  // a site ending with the last base leaves no last piece
  EXPECT_EQ(aCutScaffold(project, "gaattc", digestProject::pScaffold({pB}, {}, false, false)),
            (std::vector<cutPiece>{{10, E, I, false}}));
  // no site: one piece of the whole scaffold, on the junction list only at a clone end
  EXPECT_EQ(aCutScaffold(project, "gaattc", digestProject::pScaffold({pNone}, {}, false, false)),
            (std::vector<cutPiece>{{15, E, E, false}}));
  // With only the last flag set, the right end becomes J and the piece moves to the junction list.
  EXPECT_EQ(aCutScaffold(project, "gaattc", digestProject::pScaffold({pNone}, {}, false, true)),
            (std::vector<cutPiece>{{15, E, J, true}}));
  // overlapping occurrences, and numbers running on from the caller's counter
  Contig* pRepeat = project.pAddContig("Contig4", "ttgcgcgctt");
  // gcgc starts at 2 and 4 in ttgcgcgctt, so pieces run 0..2, 2..4 and 4..10, sized 2, 2 and 6.
  // The three pieces take numbers 7, 8 and 9, leaving 10.
  int nNext = 7;
  EXPECT_EQ(aCutScaffold(project, "gcgc", digestProject::pScaffold({pRepeat}, {}, false, false), &nNext),
            (std::vector<cutPiece>{{2, E, I, false}, {2, I, I, false}, {6, I, E, false}}));
  EXPECT_EQ(nNext, 10);
}

TEST(ScaffoldCutting, EndsKnowTheirContigsAlsoComplemented) {
  digestProject project;
  Contig* pA = project.pAddContig("Contig1", "aaaaaaaaaa");
  Contig* pB = project.pAddContig("Contig2", "ccccggatccaaaa");  // reversed in the scaffold: ttttggatccgggg
  RWTPtrOrderedVector<unsigned char> aTables(8, "tables");
  makeSiteTables("ggatcc", aTables);
  RWTPtrOrderedVector<restrictionFragment> aFragments(4, "f"), aJunction(4, "j");
  int nNumber = 0;
  // Contig2 enters reversed, so ggatcc begins at scaffold index 14, after Contig1's 10 bases and
  // tttt; that gives two pieces.
  clScaffold* pScaffold = digestProject::pScaffold({pA, pB}, {false, true}, false, false);
  project.pAssembly->getRestrictionFragmentsForOneScaffold(aTables, aFragments, aJunction, pScaffold, nNumber);
  ASSERT_EQ(aFragments.length(), 2);
  restrictionFragment* p = aFragments[0];
  EXPECT_EQ(p->nSize_, 14);  // 10 bases of Contig1 and 4 of Contig2
  EXPECT_EQ(p->pContigLeft_, pA);
  EXPECT_EQ(p->nPosLeft_, 1);
  // Scaffold base 15 is the fifth base of the reversed 14-base contig, which is base 14 - 5 + 1 =
  // 10 in the contig's own order.
  EXPECT_EQ(p->pContigRight_, pB);
  EXPECT_EQ(p->nPosRight_, 10);  // the site's first base in the scaffold is base 10 of Contig2
  EXPECT_TRUE(p->bContigRightComplemented_);
  RWCString so;
  p->getDescriptionLine(so);
  EXPECT_EQ(std::string(so.data()), "      14+ Contig1 (1-10) (extends beyond end at 1)");
  // the contig map: every contig its own scaffold here (none left out
  // for having few bases or reads)
  sorvelParameters* pCP = pModelParameters();
  settingFor<int> keepBases(pCP->nPelorunExcludeContigIfThisManyBasesOrLess_, 0);
  settingFor<int> keepReads(pCP->nPelorunExcludeContigIfOnlyThisManyReadsOrLess_, -1);
  int nStart = 0, nEnd = 0;
  // nStart and nEnd index the first and last characters of this fragment's part of soContigMap_,
  // both included.
  project.pAssembly->findRestrictionFragmentInContigMap(p, nStart, nEnd);
  EXPECT_EQ(std::string(project.pAssembly->soContigMap_.data()).substr(nStart, nEnd - nStart + 1), "1,2");
  restrictionFragment actual;
  actual.cActualOrPredictedFragment_ = restrictionFragment::ACTUAL_FRAGMENT;
  // A gel fragment has no place in the contig map and throws.
  EXPECT_THROW(project.pAssembly->findRestrictionFragmentInContigMap(&actual, nStart, nEnd), ProgramLogicError);
  // Without the helper, the test frees the fragments, the tables and the scaffold itself.
  aFragments.clearAndDestroy();
  aJunction.clearAndDestroy();
  deleteSiteTables(aTables);
  delete pScaffold;
}

// ---- the vector and the joining ----

std::vector<int> aSizes(const arrayOfRestrictionFragments& a) {
  // Sizes in the list's own order.
  std::vector<int> v;
  for (int n = 0; n < a.length(); ++n) v.push_back(a[n]->nSize_);
  return v;
}

TEST(VectorCutting, CutIndexesOnBothStrands) {
  displayDigest d;
  d.soVector_ = "aagaatgcaaaagcattcaa";  // one site on each strand
  struct testCase {
    const char* szSite;
    std::vector<int> aComplete;
    std::vector<int> aPartial;
    bool bDoesNotCut;
  };
  // gaatgc at 2 and its complement gcattc at 12 give one complete piece of 12 - 2 = 10 and end
  // pieces of 2 and 20 - 12 = 8. For aa, cuts at 0, 3, 8, 9, 10, 18 plus tt at 15 give pieces 3,
  // 5, 1, 1, 5, 3 and ends 0 and 20 - 18 = 2. Ten n's cut at each start from 0 to 10, leaving ends
  // 0 and 10.
  const testCase aCases[] = {
      {"gaatgc", {10}, {2, 8}, false},
      {"ccccccccccccccccccccccccc", {}, {20}, true},          // longer than the vector
      {"aa", {3, 5, 1, 1, 5, 3}, {0, 2}, false},              // overlapping; "aa" is not its own complement
      {"nnnnnnnnnn", std::vector<int>(10, 1), {0, 10}, false},  // a cut at every start
  };
  for (const testCase& c : aCases) {
    RWTPtrOrderedVector<unsigned char> aTables(8, "tables");
    makeSiteTables(c.szSite, aTables);
    RWTPtrOrderedVector<restrictionFragment> aComplete(4, "c"), aPartial(4, "p");
    int nOrder = 3;
    bool bDoesNotCut = false;
    d.getVectorFragments(aTables, aComplete, aPartial, nOrder, bDoesNotCut);
    std::vector<int> aC, aP;
    for (int n = 0; n < aComplete.length(); ++n) aC.push_back(aComplete[n]->nSize_);
    for (int n = 0; n < aPartial.length(); ++n) aP.push_back(aPartial[n]->nSize_);
    EXPECT_EQ(aC, c.aComplete) << c.szSite;
    EXPECT_EQ(aP, c.aPartial) << c.szSite;
    EXPECT_EQ(bDoesNotCut, c.bDoesNotCut) << c.szSite;
    // Each piece, complete or partial, takes one order number from the counter that starts at 3.
    EXPECT_EQ(nOrder, 3 + aComplete.length() + aPartial.length());
    aComplete.clearAndDestroy();
    aPartial.clearAndDestroy();
    deleteSiteTables(aTables);
  }
}

// The final fragments of one enzyme digesting one contig (both of its ends
// clone ends) with the vector.
std::vector<int> aFinalSizes(const std::string& sInsert, const std::string& sVector, const char* szSite,
                             bool bComplement, std::vector<std::string>* pLines = nullptr) {
  digestProject project;
  Contig* p = project.pAddContig("Contig1", sInsert);
  displayDigest d;
  // One enzyme, E, cutting szSite, with sVector as the vector.
  setUpSingleContigDigest(d, p, {{"E", szSite}}, sVector);
  d.bComplementVector_ = bComplement;
  d.searchAllEnzymes(project.pAssembly.get());
  digestForOneEnzyme* pDigest = d.aDigest_[0];
  // Description lines come from the list ordered by consensus position; the returned sizes come
  // from the by-size list, largest first.
  if (pLines)
    for (int n = 0; n < pDigest->aPredictedResFragsByConsPos_.length(); ++n) {
      RWCString so;
      pDigest->aPredictedResFragsByConsPos_[n]->getDescriptionLine(so);
      pLines->push_back(so.data());
    }
  return aSizes(pDigest->aPredictedResFragsBySize_);
}

TEST(DigestJoining, WholeCloneWithAnUncutVector) {
  // two insert partials and the whole vector: one fragment of all three
  std::vector<std::string> aLines;
  // 1000 insert bases cut at 300. With the 2000-base vector uncut, 300 + 2000 + 700 make a single
  // fragment of 3000.
  const std::string sInsert = std::string(300, 'a') + "gaattc" + std::string(694, 'a');
  EXPECT_EQ(aFinalSizes(sInsert, std::string(2000, 'c'), "gaattc", false, &aLines), (std::vector<int>{3000}));
  ASSERT_EQ(aLines.size(), 1u);
  EXPECT_EQ(aLines[0].substr(0, 36), "    3000  all of vector/part insert ");
  // an insert that no site cuts, with an uncut vector: the whole circle
  EXPECT_EQ(aFinalSizes(std::string(1000, 'a'), std::string(2000, 'c'), "gaattc", false), (std::vector<int>{3000}));
}

TEST(DigestJoining, PartialFragmentsJoinAcrossTheJunctions) {
  const std::string sInsert = std::string(300, 'a') + "gaattc" + std::string(694, 'a');   // cut at 300
  // Insert partials are 300 and 700, vector partials 100 and 1900. Uncomplemented, left meets
  // left: 300 + 100 = 400 and 700 + 1900 = 2600. Complemented: 700 + 100 = 800 and 300 + 1900 =
  // 2200. A site-free insert joins both vector partials: 100 + 1000 + 1900 = 3000.
  const std::string sVector = std::string(100, 'c') + "gaattc" + std::string(1894, 'c');  // cut at 100
  // not complemented: the insert's left end meets the vector's left end
  EXPECT_EQ(aFinalSizes(sInsert, sVector, "gaattc", false), (std::vector<int>{2600, 400}));
  // complemented: the insert's right end meets the vector's left end
  EXPECT_EQ(aFinalSizes(sInsert, sVector, "gaattc", true), (std::vector<int>{2200, 800}));
  // an insert without a site between two vector pieces: one fragment
  EXPECT_EQ(aFinalSizes(std::string(1000, 'a'), sVector, "gaattc", true), (std::vector<int>{3000}));
}

TEST(DigestJoining, SitesAcrossAJunctionAreFoundOnce) {
  // insert ...gaa | ttc... vector (complemented: the insert's right end
  // meets the vector's left end) and vector ...gga | tcc... insert
  const std::string sInsert = "tcc" + std::string(400, 'a') + "gaattc" + std::string(591, 'a') + "gaa";
  // The insert is 1003 bases and the vector 2000. The insert's own gaattc begins 403 bases in and
  // the trailing gaa 1000 bases in, so 597 bases lie between the EcoRI cuts. The rest of the
  // 3003-base circle is 2406.
  const std::string sVector = "ttc" + std::string(1994, 'c') + "gga";
  // EcoRI: the insert's own site at 403 and the one across the right junction at 997
  EXPECT_EQ(aFinalSizes(sInsert, sVector, "gaattc", true), (std::vector<int>{2406, 597}));
  // BamHI: only the site across the left junction, which starts 3 bases
  // before the insert in the vector: one fragment of the whole circle
  EXPECT_EQ(aFinalSizes(sInsert, sVector, "ggatcc", true), (std::vector<int>{3003}));
  // both enzymes together would cut twice; as one site the junction gives one cut
  std::vector<std::string> aLines;
  aFinalSizes(sInsert, sVector, "gaattc", true, &aLines);
  for (const std::string& s : aLines) EXPECT_EQ(s.find("?????"), std::string::npos) << s;
}

TEST(DigestJoining, TogglingTheVectorTwiceGivesTheFirstResult) {
  digestProject project;
  Contig* p = project.pAddContig("Contig1", std::string(300, 'a') + "gaattc" + std::string(694, 'a'));
  displayDigest d;
  setUpSingleContigDigest(d, p, {{"EcoRI", "gaattc"}}, std::string(100, 'c') + "gaattc" + std::string(1894, 'c'));
  d.searchAllEnzymes(project.pAssembly.get());
  const std::vector<int> aFirst = aSizes(d.aDigest_[0]->aPredictedResFragsBySize_);
  // Each push flips the vector and runs the processing again: the sizes change, then come back on
  // the second push. One search and two pushes make three processing runs.
  d.userPushedComplVector();
  EXPECT_NE(aSizes(d.aDigest_[0]->aPredictedResFragsBySize_), aFirst);
  d.userPushedComplVector();
  EXPECT_EQ(aSizes(d.aDigest_[0]->aPredictedResFragsBySize_), aFirst);
  EXPECT_FALSE(d.bComplementVector_);
  EXPECT_EQ(d.aDigest_[0]->nProcessingRun_, 3);
}

TEST(DigestJoining, LeftOverVectorPartialStaysWhole) {
  digestForOneEnzyme d;
  auto pNew = [](int nSize, int nLeft, int nRight, bool bVector) {
    restrictionFragment* p = new restrictionFragment;
    p->nSize_ = nSize;
    p->fragLeft_ = nLeft;
    p->fragRight_ = nRight;
    p->bVectorFragment_ = bVector;
    return p;
  };
  // Two vector pieces end at junctions, with codes 8 and 2 as J and V in the tests above. With no
  // insert piece to join, each stays a fragment of its own, listed largest first.
  d.aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_.append(pNew(30, 8, 2, true));
  d.aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_.append(pNew(70, 2, 8, true));
  d.processingAfterFindingAllPartialFragments(false);
  EXPECT_EQ(aSizes(d.aPredictedResFragsBySize_), (std::vector<int>{70, 30}));
}

// ---- the input files ----

struct tempFile {
  std::string sPath;
  // mkstemp replaces XXXXXX with a unique name and creates the file. The text is written and the
  // file closed at once; the destructor removes it.
  explicit tempFile(const std::string& sText) {
    char sz[] = "/tmp/sorvelDigestFileXXXXXX";
    const int fd = mkstemp(sz);
    sPath = sz;
    FILE* p = fdopen(fd, "w");
    fputs(sText.c_str(), p);
    fclose(p);
  }
  ~tempFile() { remove(sPath.c_str()); }
};

// Returns the message of an InputDataError thrown by f, or an empty string when f returns; any
// other exception passes through.
std::string sErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const InputDataError& e) {
    return e.szGetMessage();
  }
  return "";
}

TEST(DigestFiles, VectorFile) {
  // A successful read stores the file's path in this parameter, as checked below, so the test puts
  // it under settingFor.
  settingFor<FileName> keep(pModelParameters()->filDefaultVectorPathnameForRestrictionFragments_, FileName("old"));
  RWCString soVector, soComplemented;
  {
    // The header is dropped, blanks, blank lines and the carriage return are skipped, and bases
    // are lower-cased: acgtggcctt. Its reverse complement is aaggccacgt.
    tempFile f(">pUC\nAC GT\n\nggcc\r\nTT");
    readVectorSequenceFile(f.sPath.c_str(), soVector, soComplemented);
    EXPECT_EQ(std::string(soVector.data()), "acgtggcctt");
    EXPECT_EQ(std::string(soComplemented.data()), "aaggccacgt");
    EXPECT_EQ(std::string(pModelParameters()->filDefaultVectorPathnameForRestrictionFragments_.data()), f.sPath);
  }
  struct testCase {
    const char* szText;
    const char* szExpected;  // the message after the path
  };
  // Each message is the file path followed by the expected text.
  const testCase aCases[] = {
      {"", " is empty"},
      {"acgt\n", " must be in fasta format which means the first line must be of the form >(name of vector\nand "
                 "subsequent lines must just contain acgt"},
      {">v1\nacgt\n>v2\nacgt\n", " must just be acgt's, but instead contains >v2\nCould there be more than one vector "
                                 "in this file?  There shouldn't be."},
      {">v\nacgt\nacgu\n", " must just be acgt's, but instead contains acgu"},
  };
  for (const testCase& c : aCases) {
    tempFile f(c.szText);
    soVector = "unchanged";
    const std::string s = sErrorOf([&] { readVectorSequenceFile(f.sPath.c_str(), soVector, soComplemented); });
    ASSERT_NE(s.find(f.sPath), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.find(f.sPath) + f.sPath.size()), c.szExpected);
  }
  // the header line alone, or with blank lines after it, is an empty vector
  for (const char* szText : {">pUC19", ">pUC19\n", ">pUC19\n\n \n"}) {
    tempFile f(szText);
    // Both outputs are first set to "unchanged", so the empty results show the read wrote them.
    soVector = soComplemented = "unchanged";
    EXPECT_EQ(sErrorOf([&] { readVectorSequenceFile(f.sPath.c_str(), soVector, soComplemented); }), "") << szText;
    EXPECT_EQ(std::string(soVector.data()), "") << szText;
    EXPECT_EQ(std::string(soComplemented.data()), "") << szText;
  }
  // An empty path and a missing file each fail with their own message.
  EXPECT_EQ(sErrorOf([&] { readVectorSequenceFile("", soVector, soComplemented); }),
            "you must specify a vector sequence file");
  EXPECT_EQ(sErrorOf([&] { readVectorSequenceFile("/nonexistent/v.fa", soVector, soComplemented); }),
            "there is no file /nonexistent/v.fa");
}

TEST(DigestFiles, GelSizesFile) {
  settingFor<FileName> keep(pModelParameters()->filRestrictionEnzymesActualFragmentsFile_, FileName("old"));
  RWTValOrderedVector<RWCString> aNames(4, "names");
  aNames.append("EcoRI");
  aNames.append("HindIII");
  {
    // lines are read whole: a size after 3000 blanks is one line
    tempFile f("notes\n>ecori first block\n5300\n 2100 \n" + std::string(3000, ' ') + "870\n-1\n>BamHI\n10\n-1\n" +
               ">HindIII\n9000\n400\n-1\n>EcoRI\n1\n-1\n");
    // One digest per selected name, in the order given: EcoRI first, HindIII second. The notes
    // line before the first header is skipped, and ecori matches EcoRI with the rest of its header
    // ignored. Blanks around a size are allowed and -1 closes a block. The unselected BamHI block
    // and the second EcoRI block add nothing.
    displayDigest d;
    d.aSelectedEnzymeNames_ = aNames;
    d.aSelectedEnzymeBases_ = aNames;
    d.createListOfDigestForOneEnzyme();
    readActualGelSizesFile(f.sPath.c_str(), aNames, d.aDigest_);
    std::vector<int> aEco, aHind;
    for (int n = 0; n < d.aDigest_[0]->aActualRestrictionFragments_.length(); ++n)
      aEco.push_back(d.aDigest_[0]->aActualRestrictionFragments_[n]->nSize_);
    for (int n = 0; n < d.aDigest_[1]->aActualRestrictionFragments_.length(); ++n)
      aHind.push_back(d.aDigest_[1]->aActualRestrictionFragments_[n]->nSize_);
    EXPECT_EQ(aEco, (std::vector<int>{5300, 2100, 870}));
    EXPECT_EQ(aHind, (std::vector<int>{9000, 400}));
    // Each gel fragment gets its gel position from its size.
    EXPECT_FLOAT_EQ(d.aDigest_[1]->aActualRestrictionFragments_[1]->fPositionOnGel_,
                    fGetPositionOnGelFromRestrictionFragmentSize(400));
  }
  struct testCase {
    std::string sText;
    const char* szExpected;
  };
  // %s is filled with the file path by snprintf below. The failing cases are a header where a size
  // or -1 is due, a blank line, and sizes outside 1..1000000000, including one too long for an
  // int. So are a letter O among digits and a selected enzyme with no block.
  const testCase aCases[] = {
      {">EcoRI\n5300\n>HindIII\n9000\n-1\n", ">HindIII is not numeric but should be the fragment size in file %s"},
      {">EcoRI\n5300\n\n-1\n", " is not numeric but should be the fragment size in file %s"},
      {">EcoRI\n0\n-1\n", "fragment size 0 in file %s at line 2 must be from 1 to 1000000000"},
      {">EcoRI\n-5\n-1\n", "fragment size -5 in file %s at line 2 must be from 1 to 1000000000"},
      {">EcoRI\n99999999999999999999\n-1\n",
       "fragment size 99999999999999999999 in file %s at line 2 must be from 1 to 1000000000"},
      {">EcoRI\n5300\n-1\n", "problem: the actual fragment sizes file %s did not contain data for the following "
                            "enzymes: hindiii "},
      // a long line counts as one line
      {">EcoRI\n" + std::string(3000, ' ') + "5300\n53OO\n-1\n",
       "53OO is not numeric but should be the fragment size in file %s"},
  };
  for (const testCase& c : aCases) {
    tempFile f(c.sText);
    displayDigest d;
    d.aSelectedEnzymeNames_ = aNames;
    d.aSelectedEnzymeBases_ = aNames;
    d.createListOfDigestForOneEnzyme();
    // A size set before reading lets the test see that a failed read leaves the digest as it was.
    d.aDigest_[0]->setActualFragmentSizes({777});
    char szExpected[1000];
    snprintf(szExpected, sizeof szExpected, c.szExpected, f.sPath.c_str());
    EXPECT_EQ(sErrorOf([&] { readActualGelSizesFile(f.sPath.c_str(), aNames, d.aDigest_); }), szExpected);
    // nothing of a bad file is taken
    ASSERT_EQ(d.aDigest_[0]->aActualRestrictionFragments_.length(), 1);
    EXPECT_EQ(d.aDigest_[0]->aActualRestrictionFragments_[0]->nSize_, 777);
  }
  // an empty path reads nothing and is no error
  displayDigest d;
  // No digests exist here; the call must only return without throwing.
  readActualGelSizesFile("", aNames, d.aDigest_);
}

// An enzyme selected twice (from both lists) has two digests: the first
// block of its name fills the first, the second block the second, and a
// third block is passed over.
TEST(DigestFiles, AnEnzymeSelectedTwiceTakesABlockForEachDigest) {
  settingFor<FileName> keep(pModelParameters()->filRestrictionEnzymesActualFragmentsFile_, FileName("old"));
  RWTValOrderedVector<RWCString> aNames(4, "names");
  for (const char* sz : {"EcoRI", "HindIII", "EcoRI"}) aNames.append(sz);
  // ecori gives 5300 and 870 to the first EcoRI digest, HindIII gives 400 to the second digest,
  // and EcoRI gives 6000 to the third. The last EcoRI block, with 7, finds no digest left.
  tempFile f(">ecori\n5300\n870\n-1\n>HindIII\n400\n-1\n>EcoRI\n6000\n-1\n>EcoRI\n7\n-1\n");
  displayDigest d;
  d.aSelectedEnzymeNames_ = aNames;
  d.aSelectedEnzymeBases_ = aNames;
  d.createListOfDigestForOneEnzyme();
  for (int n = 0; n < 3; ++n) d.aDigest_[n]->setActualFragmentSizes({777});
  // Stderr is captured to check that one found line is printed for each block taken and none for
  // the block passed over.
  testing::internal::CaptureStderr();
  readActualGelSizesFile(f.sPath.c_str(), aNames, d.aDigest_);
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soErr, "found ecori in aTempSelectedEnzymeNames \nfound hindiii in aTempSelectedEnzymeNames \n"
                   "found ecori in aTempSelectedEnzymeNames \n");
  std::vector<std::vector<int>> aActual(3);
  for (int n = 0; n < 3; ++n)
    for (int k = 0; k < d.aDigest_[n]->aActualRestrictionFragments_.length(); ++k)
      aActual[size_t(n)].push_back(d.aDigest_[n]->aActualRestrictionFragments_[k]->nSize_);
  EXPECT_EQ(aActual, (std::vector<std::vector<int>>{{5300, 870}, {400}, {6000}}));
}

}  // namespace
