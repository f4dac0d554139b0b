// Templates, mates, libraries and pair statistics of the assembly, on small
// hand-made contigs: the mate rule, the bad-templates file, the plausibility
// check of the template count, library insert sizes, the Poisson count of
// confirming pairs, depth regions, and the reports printed without windows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "contigEndPair.h"
#include "fwdRevPair.h"
#include "gotoList.h"
#include "library.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "modelTestFixture.h"
#include "modelWindows.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"

namespace {

// An assembly holding the fixture's contig for the length of a test; the
// contig stays the fixture's.
struct assemblyOfFixture {
  Assembly assembly{FileName("test.ace")};
  Contig* pContig_;
  explicit assemblyOfFixture(modelFixture& f) : pContig_(f.pContig.get()) {
    assembly.addContig(f.pContig.get());
    f.pContig->pAssembly_ = &assembly;
  }
  // the fixtures' contigs outlive the assembly: they no longer name it, or
  // their destructors would remove them from an assembly that is gone
  ~assemblyOfFixture() {
    for (int n = 0; n < assembly.dapContigs_.length(); ++n)
      if (assembly.dapContigs_[n]->pAssembly_ == &assembly) assembly.dapContigs_[n]->pAssembly_ = nullptr;
    if (pContig_->pAssembly_ == &assembly) pContig_->pAssembly_ = nullptr;
    assembly.dapContigs_.nCurrentLength_ = 0;
  }
};

std::string sMatesOf(modelFixture& f) {
  std::string s;
  for (auto& p : f.aReads) s += std::string(p->soGetName().data()) + ">" + (p->pMate_ ? p->pMate_->soGetName().data() : "-") + " ";
  return s;
}

std::string sCaptureStdout(const std::function<void()>& fn) {
  fflush(stdout);
  char szName[] = "/tmp/sorvelStdoutXXXXXX";
  const int fd = mkstemp(szName);
  const int nSaved = dup(1);
  dup2(fd, 1);
  fn();
  fflush(stdout);
  dup2(nSaved, 1);
  close(nSaved);
  std::ifstream is(szName);
  std::string s((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  close(fd);
  unlink(szName);
  return s;
}

}  // namespace

// Within a template, each universal-primer read pairs with the nearest read
// of the other direction before it in name order; walks do not interrupt.
TEST(Mates, NearestEarlierReadOfTheOtherDirection) {
  struct { std::vector<std::pair<const char*, int>> aReads; const char* szMates; } aCases[] = {
      {{{"t.1", 1}, {"t.2", 2}, {"t.3", 1}}, "t.1>t.2 t.2>t.3 t.3>t.2 "},
      {{{"t.1", 1}, {"t.2", 1}, {"t.3", 2}}, "t.1>- t.2>t.3 t.3>t.2 "},
      {{{"t.1", 2}, {"t.2", 1}}, "t.1>t.2 t.2>t.1 "},
      {{{"t.1", 1}, {"t.2", 4}, {"t.3", 2}}, "t.1>t.3 t.2>- t.3>t.1 "},
      {{{"u.1", 1}, {"v.2", 2}}, "u.1>- v.2>- "},
  };
  for (auto& c : aCases) {
    modelFixture f(std::string(60, 'a').c_str());
    for (auto& r : c.aReads) {
      LocatedFragment* p = f.pAddRead(r.first, std::string(20, 'a').c_str(), 5);
      p->soTemplateName_ = std::string(r.first).substr(0, 1).c_str();
      p->bTemplateNameFromWRItem_ = true;
      p->nReadType_ = r.second;
    }
    assemblyOfFixture a(f);
    pModelParameters()->bTemplateArraysNeedResetting_ = true;
    a.assembly.setReadMates();
    EXPECT_EQ(sMatesOf(f), c.szMates);
    // a read whose partner was renamed away loses its mate on the next pass
    f.aReads[0]->soTemplateName_ = "elsewhere";
    a.assembly.setReadMates();
    EXPECT_EQ(f.aReads[0]->pMate_ == nullptr || f.aReads[0]->pMate_->soGetTemplateName() == "elsewhere", true);
  }
}

// A bad-templates line with a '*' is a pattern in which '*' is any run of
// characters and every other character keeps its meaning ('.' any
// character); a line without one is a literal name. A pattern that cannot
// be compiled (or holds a NUL byte) is reported and passed over. Trailing
// blanks go, leading blanks stay.
TEST(BadTemplates, PatternsAndLiteralNames) {
  char szName[] = "/tmp/sorvelBadTemplatesXXXXXX";
  const int fd = mkstemp(szName);
  ASSERT_GE(fd, 0);
  // A NUL byte inside a pattern and a last line without a line end.
  const std::string sLines =
      std::string("abc*\na.c\nx+y*\n trailing  \nnu\0l[*\nbad[*\na.c1*\n", 45) + "last*";
  ASSERT_EQ(write(fd, sLines.data(), sLines.size()), (ssize_t)sLines.size());
  close(fd);
  sorvelParameters* pCP = pModelParameters();
  const FileName filOld = pCP->filPrimersBadTemplatesFile_;
  pCP->filPrimersBadTemplatesFile_ = szName;
  Assembly assembly{FileName("test.ace")};
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  assembly.setBadTemplateArray();
  const std::string soOut = testing::internal::GetCapturedStdout();
  const std::string soErr = testing::internal::GetCapturedStderr();
  pCP->filPrimersBadTemplatesFile_ = filOld;
  unlink(szName);
  EXPECT_NE(soOut.find("found 4 templates with *'s and 2 templates without *'s"), std::string::npos) << soOut;
  EXPECT_NE(soErr.find("line 5 of " + std::string(szName) + " does not give a pattern (it holds a NUL byte)"),
            std::string::npos)
      << soErr;
  EXPECT_NE(soErr.find("line 6 of " + std::string(szName) + " does not give a pattern ("), std::string::npos) << soErr;
  EXPECT_NE(soErr.find("), so it is passed over: bad[*\n"), std::string::npos) << soErr;
  struct { const char* szName; bool bOK; } aCases[] = {
      {"abc", false},      {"abcdef", false},   {"xabc", true},   {"a.c", false}, {"abc.", false},
      {"azc", true},       {"x+y", true},       {"xxy", false},   {"xy1", false}, {" trailing", false},
      {"trailing", true},  {"other", true},     {"nu", true},     {"bad[1", true}, {"aXc1", false},
      {"a.c1.b1", false},  {"ac1", true},       {"lastone", false},
  };
  for (auto& c : aCases) EXPECT_EQ(assembly.bIsThisTemplateOKNotBad(c.szName), c.bOK) << c.szName;
  // a missing file means no template is bad
  pCP->filPrimersBadTemplatesFile_ = "/nonexistent-dir/badTemplates.txt";
  assembly.setBadTemplateArray();
  pCP->filPrimersBadTemplatesFile_ = filOld;
  EXPECT_TRUE(assembly.bIsThisTemplateOKNotBad("abc"));
}

// Insert sizes of a library from its pairs: none, one, too few, enough, all
// equal. No division by zero and no negative variance.
TEST(Libraries, FinalProcessingOfInsertSizes) {
  struct { std::vector<int> aSizes; int nMean, nSd, nAverage, nLess, nMax; bool bUsing; } aCases[] = {
      {{}, -2, 200, 2000, 1800, 2600, false},
      {{2100}, 2100, 0, 2000, 1800, 2600, false},
      {{2000, 2000, 2000, 2000}, 2000, 0, 2000, 1800, 2600, false},
      {{2000, 2000, 2000, 2000, 2100}, 2020, 40, 2020, 2012, 2120, true},
      {{1777, 1777, 1777, 1777, 1777}, 1777, 0, 1777, 1777, 1777, true},
  };
  for (auto& c : aCases) {
    library lib;
    lib.soName_ = "L";
    lib.nInsertSizeFromFile_ = 2000;
    lib.nMaxInsertSize_ = lib.nMaxInsertSizeFromFile_ = 2600;
    for (int n : c.aSizes) {
      lib.nNumberOfFwdRevPairs_ += 1;
      lib.dSumOfInsertSizes_ += n;
      lib.dSumOfSquaresOfInsertSizes_ += (double)n * n;
    }
    lib.finalProcessingOfInsertSize();
    EXPECT_EQ(lib.nMeanInsertSize_, c.nMean);
    EXPECT_EQ(lib.nStdDevInsertSize_, c.nSd);
    EXPECT_EQ(lib.nAverageInsertSize_, c.nAverage);
    EXPECT_EQ(lib.nALittleLessThanAverageInsertSize_, c.nLess);
    EXPECT_EQ(lib.nMaxInsertSize_, c.nMax);
    EXPECT_EQ(lib.bUsingFwdRevPairs_, c.bUsing);
  }
}

// The expected number of chance clusters and the count of pairs that
// confirms one another: the worked example, the small counts that need no
// model, and an empty assembly.
TEST(FwdRevPairs, PoissonConfirmationCount) {
  EXPECT_NEAR(fGetPredictedMeanNumberOfConfirmingClusters(2, 100, 1000000), 0.031, 0.001);
  EXPECT_GT(fGetPredictedMeanNumberOfConfirmingClusters(2, 100, 1000000),
            fGetPredictedMeanNumberOfConfirmingClusters(3, 100, 1000000));
  EXPECT_EQ(fGetPredictedMeanNumberOfConfirmingClusters(0, 100, 1000000), 100.0f);
  // no bases at all: nothing to divide by, every pair in one place
  EXPECT_EQ(fGetPredictedMeanNumberOfConfirmingClusters(2, 5, 0), 5.0f);
  // a huge cluster count stays a number
  EXPECT_TRUE(std::isfinite(fGetPredictedMeanNumberOfConfirmingClusters(50, 10000000, 1000)));

  modelFixture f(std::string(1000, 'a').c_str());
  assemblyOfFixture a(f);
  for (int N : {0, 1, 2}) EXPECT_EQ(a.assembly.nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(N), N);
  EXPECT_GE(a.assembly.nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(100), 2);
  a.assembly.dapContigs_.nCurrentLength_ = 0;
  EXPECT_EQ(a.assembly.nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(100), 100);
}

// Too few templates for the reads, or none, is told and refused; enough is
// accepted.
TEST(Templates, PlausibilityOfTheTemplateCount) {
  struct { int nReads, nTemplates; bool bOK; } aCases[] = {{100, 20, true}, {100, 19, false}, {10, 3, true}};
  for (auto& c : aCases) {
    modelFixture f(std::string(200, 'a').c_str());
    for (int n = 0; n < c.nReads; ++n) {
      LocatedFragment* p = f.pAddRead(("r" + std::to_string(n)).c_str(), "aaaaaaaaaa", 5);
      p->soTemplateName_ = ("t" + std::to_string(n % c.nTemplates)).c_str();
      p->bTemplateNameFromWRItem_ = true;
    }
    assemblyOfFixture a(f);
    a.assembly.nNumberOfReads_ = c.nReads;
    EXPECT_EQ(a.assembly.bDoesTheNumberOfTemplatesMakeSense(), c.bOK) << c.nReads << " " << c.nTemplates;
  }
  modelFixture empty(std::string(20, 'a').c_str());
  assemblyOfFixture a(empty);
  EXPECT_FALSE(a.assembly.bDoesTheNumberOfTemplatesMakeSense());
}

// Regions of high or low depth: runs of qualifying columns, joined across
// at most the coalescing distance, each with the depths of its columns.
TEST(DepthRegions, HighAndLowRegions) {
  modelFixture f(std::string(300, 'a').c_str());
  for (int n = 0; n < 3; ++n) f.pAddRead(("a" + std::to_string(n)).c_str(), std::string(40, 'a').c_str(), 11);
  for (int n = 0; n < 3; ++n) f.pAddRead(("b" + std::to_string(n)).c_str(), std::string(40, 'a').c_str(), 100);
  for (int n = 0; n < 3; ++n) f.pAddRead(("c" + std::to_string(n)).c_str(), std::string(40, 'a').c_str(), 240);
  for (auto& p : f.aReads)
    for (int i = 1; i <= p->length(); ++i) (*p)[i].ucQuality_ = 30;
  // a dip of quality in one read of the first group
  for (int i = 10; i <= 12; ++i) (*f.aReads[0])[i].ucQuality_ = 5;
  assemblyOfFixture a(f);
  gotoList* pList = nullptr;
  a.assembly.getHighOrLowDepthOfCoverageRegions(true, 20, 3, pList);
  std::vector<std::string> aFound;
  for (int n = 0; n < pList->nGetNumGotoItems(); ++n)
    aFound.push_back(std::to_string(pList->apGotoItem_[n]->nPaddedStart_) + "-" +
                     std::to_string(pList->apGotoItem_[n]->nPaddedEnd_) + " " +
                     pList->apGotoItem_[n]->soDescription_.data());
  deleteGotoListAndItems(pList);
  // 11-19 and 23-50 join across the dip (3 apart); 100-139 joins them (49
  // apart); 240-279 stays apart (100 away)
  EXPECT_EQ(aFound, (std::vector<std::string>{"11-139 read depth 3-3", "240-279 read depth 3-3"}));
  a.assembly.getHighOrLowDepthOfCoverageRegions(false, 20, 0, pList);
  EXPECT_EQ(pList->apGotoItem_[0]->nPaddedStart_, 1);
  EXPECT_EQ(pList->apGotoItem_[pList->nGetNumGotoItems() - 1]->nPaddedEnd_, 300);
  deleteGotoListAndItems(pList);
}

// Without windows, reports and navigators are printed on standard output.
TEST(Reports, PrintedWithoutWindows) {
  modelFixture f(std::string(100, 'a').c_str());
  LocatedFragment* p = f.pAddRead("t1.b1", std::string(30, 'a').c_str(), 5);
  p->soChemistry_ = "term";
  f.pAddRead("t1.g1", std::string(30, 'a').c_str(), 50, true);
  assemblyOfFixture a(f);
  const std::string sOut = sCaptureStdout([&] {
    a.assembly.showReadChemistries();
    a.assembly.navigateToUnalignedReads();
  });
  EXPECT_NE(sOut.find("Number of Reads for Each Chemistry\nChemistry Name       # of reads\n\n\n"
                      "term                      1\nNot in phd file           1\n"),
            std::string::npos)
      << sOut;
  EXPECT_NE(sOut.find("Unaligned Reads\n"), std::string::npos);
}

// The microsatellites of all contigs: a planted run of "ca" is listed once,
// with its unpadded range; a contig without bases lists nothing.
TEST(RepeatLists, MicrosatellitesOfEveryContig) {
  unsigned nSeed = 7;
  auto sRandom = [&](int nLength) {
    std::string s;
    for (int n = 0; n < nLength; ++n) {
      nSeed = nSeed * 1103515245u + 12345u;
      s += "acgt"[(nSeed >> 16) % 4];
    }
    return s;
  };
  std::string sRun;
  for (int n = 0; n < 15; ++n) sRun += "ca";
  modelFixture f((sRandom(100) + sRun + sRandom(100)).c_str());
  modelFixture empty("", "Contig2");
  assemblyOfFixture a(f);
  a.assembly.addContig(empty.pContig.get());
  empty.pContig->pAssembly_ = &a.assembly;
  const std::string sOut = sCaptureStdout([&] { a.assembly.showMicrosatellites(); });
  const size_t nList = sOut.find("Microsatellites\n");
  ASSERT_NE(nList, std::string::npos) << sOut;
  EXPECT_EQ(sOut.find("score = "), sOut.rfind("score = ")) << sOut;  // one repeat
  EXPECT_EQ(sOut.find("Contig2"), std::string::npos) << sOut;
  const std::string sList = sOut.substr(nList);
  EXPECT_NE(sList.find("Contig1"), std::string::npos) << sList;
}

// A contig-end pair keeps the contig of the smaller name first with its own
// end, and describes the arrangement it implies.
TEST(ContigEndPairs, OrderAndDescription) {
  modelFixture c12(std::string(50, 'a').c_str(), "Contig12");
  modelFixture c7(std::string(80, 'a').c_str(), "Contig7");
  modelFixture c5(std::string(60, 'a').c_str(), "Contig5");
  modelFixture c8(std::string(60, 'a').c_str(), "Contig8");
  modelFixture bare(std::string(60, 'a').c_str(), "Contig");
  struct { Contig *pA, *pB; int a, b; const char* szDescription; } aCases[] = {
      {c12.pContig.get(), c7.pContig.get(), nRightGap, nLeftGap, "Contig12 right end to Contig7 left end  (12-7)"},
      {c7.pContig.get(), c12.pContig.get(), nLeftGap, nRightGap, "Contig12 right end to Contig7 left end  (12-7)"},
      {c12.pContig.get(), c7.pContig.get(), nLeftGap, nLeftGap, "Contig12 left end to Contig7 left end  (12c-7)"},
      {c5.pContig.get(), c8.pContig.get(), nRightGap, nRightGap, "Contig5 right end to Contig8 right end  (8-5c)"},
      {bare.pContig.get(), c8.pContig.get(), nLeftGap, nRightGap, "Contig left end to Contig8 right end  (8-Contig)"},
  };
  for (auto& c : aCases) {
    contigEndPair pair(c.pA, c.pB, c.a, c.b);
    EXPECT_EQ(pair.soGetDescription(), c.szDescription);
  }
}

// Two inconsistent pairs confirm each other when both their first reads and
// their second reads start close together: 400 and 300 apart with d = 500
// and n = 2; with the second reads exactly 500 apart they do not.
TEST(FwdRevPairs, CloseInconsistentPairsConfirmEachOther) {
  for (int nSecondApart : {300, 500}) {
    modelFixture f(std::string(3000, 'a').c_str());
    library lib;
    lib.nMaxInsertSize_ = 5000;
    auto pTemplate = [&](const std::string& sName, int nFwd, int nRev) {
      subcloneTTemplate* p = new subcloneTTemplate(sName.c_str());
      p->pLibrary_ = &lib;
      LocatedFragment* pF = f.pAddRead((sName + ".b1").c_str(), std::string(50, 'a').c_str(), nFwd);
      LocatedFragment* pR = f.pAddRead((sName + ".g1").c_str(), std::string(50, 'a').c_str(), nRev);
      pF->nReadType_ = 1;
      pR->nReadType_ = 2;  // both uncomplemented: both point right
      p->aReads_.append(pF);
      p->aReads_.append(pR);
      p->bHasForwardReversePair_ = true;
      return p;
    };
    assemblyOfFixture a(f);
    a.assembly.apTemplatesSortedByName_.append(pTemplate("t1", 100, 1000));
    a.assembly.apTemplatesSortedByName_.append(pTemplate("t2", 500, 1000 + nSecondApart));
    sorvelParameters* pCP = pModelParameters();
    const bool bCalculate = pCP->bAssemblyViewCalculateHowManyPairsToConfirmAnInconsistentFwdRevPair_;
    pCP->bAssemblyViewCalculateHowManyPairsToConfirmAnInconsistentFwdRevPair_ = false;
    pCP->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_ = 2;
    a.assembly.filterInconsistentFwdRevPairs();
    pCP->bAssemblyViewCalculateHowManyPairsToConfirmAnInconsistentFwdRevPair_ = bCalculate;
    EXPECT_EQ(a.assembly.nNumberOfInconsistentFwdRevPairs_, 2);
    ASSERT_NE(a.assembly.pFilteredInconsistentFwdRevPairs_, nullptr);
    EXPECT_EQ(a.assembly.pFilteredInconsistentFwdRevPairs_->length(), nSecondApart == 300 ? 2 : 0) << nSecondApart;
    if (nSecondApart == 300) { EXPECT_EQ((*a.assembly.pFilteredInconsistentFwdRevPairs_)[0]->cProblem_, 'r'); }
  }
}
