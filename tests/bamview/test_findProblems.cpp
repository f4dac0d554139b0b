// The problem and variant finder: the position test at its limits, the
// descriptions, discrepancy windows at the end of a range, the interactive
// search and the batch search of whole references.
#include <gtest/gtest.h>

#include <functional>

#include "bamView.h"
#include "bvAlignedReads.h"
#include "bvFindProblems.h"
#include "featuresTestSupport.h"
#include "threadSetting.h"
#include "safeOutputFile.h"
#include "vek_exception.h"

namespace {

// Per-position values of positions 1 to 10 (zero where not given).
struct positions {
  std::map<int, int> depth, inconsistent, discrepant, filtered;
  std::map<int, int> type;
};

void load(bvFindProblems& f, const positions& v) {
  for (vekValVector<int>* p : {&f.aReadDepthAtRefPos_, &f.aInconsistentReadDepthAtRefPos_,
                               &f.aNumberOfDiscrepanciesAtRefPos_,
                               &f.aQualityFilteredReadDepthAtRefPos_}) {
    p->reshape(static_cast<size_t>(p->nCurrentLength_), 0);
    p->nOffset_ = 1;
  }
  f.aTypeOfDiscrepancyAtRefPos_.nOffset_ = 1;
  for (const auto& e : v.depth) f.aReadDepthAtRefPos_[e.first] = e.second;
  for (const auto& e : v.inconsistent) f.aInconsistentReadDepthAtRefPos_[e.first] = e.second;
  for (const auto& e : v.discrepant) f.aNumberOfDiscrepanciesAtRefPos_[e.first] = e.second;
  for (const auto& e : v.filtered) f.aQualityFilteredReadDepthAtRefPos_[e.first] = e.second;
  for (const auto& e : v.type)
    f.aTypeOfDiscrepancyAtRefPos_[e.first] = static_cast<unsigned char>(e.second);
}

// Values at position 1, and a second qualifying discrepancy site.
struct positionCase {
  const char* szName;
  std::function<void(bvFindProblemsSettings&)> change;
  int nDepth, nInconsistent, nDiscrepant, nFiltered;
  int nSecondSite;  // 0: none
  char cExpected;   // ' ': position 1 is no problem
};

class PositionTest : public ::testing::TestWithParam<positionCase> {};

TEST_P(PositionTest, AtPositionOne) {
  parameterRestorer restore;
  pFeaturesTestParameters()->nBVSubregionSizeForDiscrepancies_ = 20;
  const positionCase& c = GetParam();
  bvFindProblems f;
  if (c.change) c.change(f.settings_);
  positions v;
  v.depth = {{1, c.nDepth}};
  v.inconsistent = {{1, c.nInconsistent}};
  v.discrepant = {{1, c.nDiscrepant}};
  v.filtered = {{1, c.nFiltered}};
  if (c.nSecondSite) {
    v.discrepant[c.nSecondSite] = 4;
    v.filtered[c.nSecondSite] = 4;
  }
  load(f, v);
  char cKind = ' ';
  const bool bProblem = f.bIsAProblem(1, 10, cKind);
  EXPECT_EQ(bProblem, c.cExpected != ' ');
  if (bProblem) {
    EXPECT_EQ(cKind, c.cExpected);
  }
}

auto tooLowOn = [](bvFindProblemsSettings& s) { s.bTooLow = true; };
auto twoSitesInThree = [](bvFindProblemsSettings& s) {
  s.nSitesInAWindow = 2;
  s.nWindowSize = 3;
};

INSTANTIATE_TEST_SUITE_P(
    Limits, PositionTest,
    ::testing::Values(
        positionCase{"DepthAtTheHighLimit", nullptr, 100, 0, 0, 0, 0, ' '},
        positionCase{"DepthAboveTheHighLimit", nullptr, 101, 0, 0, 0, 0, 'h'},
        positionCase{"DepthAtTheLowLimit", tooLowOn, 5, 0, 0, 0, 0, ' '},
        positionCase{"DepthBelowTheLowLimit", tooLowOn, 4, 0, 0, 0, 0, 'l'},
        positionCase{"SixInconsistentNeverEnough", nullptr, 10, 6, 0, 0, 0, ' '},
        positionCase{"SevenInconsistentAboveTwentyPerCent", nullptr, 10, 7, 0, 0, 0, 'i'},
        positionCase{"SevenInconsistentOfMany", nullptr, 40, 7, 0, 0, 0, ' '},
        positionCase{"FourDiscrepantAboveThirtyPerCent", nullptr, 10, 0, 4, 10, 0, 'd'},
        positionCase{"ThreeDiscrepantNotEnough", nullptr, 10, 0, 3, 3, 0, ' '},
        positionCase{"FourDiscrepantAtThirtyPerCentOrLess", nullptr, 14, 0, 4, 14, 0, ' '},
        positionCase{"FourDiscrepantOfNoFilteredDepth", nullptr, 10, 0, 4, 0, 0, 'd'},
        positionCase{"NoneOfNoFilteredDepth", nullptr, 10, 0, 0, 0, 0, ' '},
        positionCase{"TwoSitesInTheWindow", twoSitesInThree, 10, 0, 4, 4, 3, 'd'},
        positionCase{"SecondSitePastTheWindow", twoSitesInThree, 10, 0, 4, 4, 4, ' '}),
    [](const ::testing::TestParamInfo<positionCase>& info) { return std::string(info.param.szName); });

TEST(Finder, DescriptionsOfTheFirstProblemAndWindowsAtTheRangeEnd) {
  parameterRestorer restore;
  pFeaturesTestParameters()->nBVSubregionSizeForDiscrepancies_ = 20;
  bvFindProblems f;
  // Two kinds at one position: too high first.
  positions v;
  v.depth = {{3, 110}, {9, 10}};
  v.inconsistent = {{3, 30}};
  v.discrepant = {{9, 5}};
  v.filtered = {{9, 5}};
  v.type = {{9, 5}};
  load(f, v);
  bool bFound = false;
  int nPos = 0;
  RWCString soDescription;
  f.checkForProblems(1, 10, 10, bFound, nPos, soDescription);
  ASSERT_TRUE(bFound);
  EXPECT_EQ(nPos, 3);
  EXPECT_EQ(std::string(soDescription.data()),
            "read depth 110 too high and 30 reads with inconsistent mates out of 110 or 27.2727 %");
  f.checkForProblems(4, 10, 10, bFound, nPos, soDescription);
  ASSERT_TRUE(bFound);
  EXPECT_EQ(nPos, 9);
  EXPECT_EQ(std::string(soDescription.data()),
            "100 % of reads are discrepant (5 discrepant out of 5 read base = deletion all above "
            "or at quality 30) There are 1 discrepant positions in a window of size 25");
  // Position 9 lies in the last window - 1 positions of the range 4..10 and
  // is found all the same; the region it opens ends before 10.
  bool bFoundStart = false, bFoundEnd = false;
  int nStart = 0, nEnd = 0;
  f.lookForBeginningOfProblemRegion(4, 10, 10, bFoundStart, bFoundEnd, nStart, nEnd, soDescription);
  EXPECT_TRUE(bFoundStart && bFoundEnd);
  EXPECT_EQ(nStart, 9);
  EXPECT_EQ(nEnd, 9);
}

std::string soSeededBases(size_t n, unsigned nSeed) {
  srand(nSeed);
  std::string so;
  for (size_t i = 0; i < n; ++i) so += "ACGT"[rand() % 4];
  return so;
}

// Reads of the reference at [nFirst, nFirst + nLength), with the base at
// nChanged (when given) replaced.
std::string soRead(const std::string& soRef, const std::string& soName, int nFirst, int nLength,
                   int nChanged = 0) {
  std::string so = soRef.substr(static_cast<size_t>(nFirst - 1), static_cast<size_t>(nLength));
  if (nChanged) {
    char& c = so[static_cast<size_t>(nChanged - nFirst)];
    c = c == 'A' ? 'C' : 'A';
  }
  return soSam(soName, 0, "chr1", nFirst, std::to_string(nLength) + "M", so,
               soQualities(static_cast<size_t>(nLength)));
}

// Runs the batch search of every reference and returns the data lines.
std::string soBatchLines(const bamProject& p) {
  bamView bv(p.soBam.c_str(), "", p.soFof.c_str(), "");
  bv.readBamFiles();
  bv.readReferenceFOF();
  bv.referenceIDsAndReferenceNames();
  bvFindProblems finder;
  const std::string soOut = p.soDir + "/problems.txt";
  {
    safeOutputFile out(soOut.c_str(), "could not write");
    for (int n = 0; n < bv.aReferenceSequenceNames_.length(); ++n)
      finder.batchFindAllProblemsInOneReferenceSequence(n, out);
    out.commit();
  }
  EXPECT_TRUE(bv.aBVAlignedReads_.isEmpty());
  return soReadTextFile(soOut);
}

TEST(Finder, BatchSearchWritesEveryRegionOnce) {
  parameterRestorer restore;
  sorvelParameters* pCP = pFeaturesTestParameters();
  pCP->nBVSubregionSizeForDiscrepancies_ = 100;
  pCP->nBVFindProblemsDepthOfCoverageAboveThisNumber_ = 4;
  const std::string soRef = soSeededBases(400, 9);
  std::vector<std::string> aSam;
  // Depth 5 over 90..130 across the subregion boundary at 101, depth 5 over
  // 132..150 after one position of depth 4, and four reads with a SNP at 199
  // (the second-last position of the second subregion).
  for (int n = 0; n < 5; ++n) aSam.push_back(soRead(soRef, "x" + std::to_string(n), 90, 41));
  for (int n = 0; n < 4; ++n) aSam.push_back(soRead(soRef, "y" + std::to_string(n), 131, 20));
  aSam.push_back(soRead(soRef, "z", 132, 19));
  for (int n = 0; n < 4; ++n) aSam.push_back(soRead(soRef, "s" + std::to_string(n), 190, 10, 199));
  const bamProject p({{"chr1", soRef}, {"chr2", soSeededBases(150, 10)}}, aSam);
  EXPECT_EQ(soBatchLines(p),
            "chr1\t90\t130\t+\tread depth 5 too high\n"
            "chr1\t132\t150\t+\tread depth 5 too high\n"
            "chr1\t199\t199\t+\t100 % of reads are discrepant (4 discrepant out of 4 read base = "
            "a all above or at quality 30) There are 1 discrepant positions in a window of size "
            "25\n");
  // With the too-low test on, a reference without reads is one region, and
  // empty subregions join.
  pCP->bBVFindProblemsTooLowDepthOfCoverage_ = true;
  pCP->bBVFindProblemsTooHighDepthOfCoverage_ = false;
  pCP->bBVFindProblemsDiscrepancyRate_ = false;
  // The region from 151 runs over reads of depth 4 and on through two empty
  // subregions to the reference's end.
  EXPECT_EQ(soBatchLines(p),
            "chr1\t1\t89\t+\tread depth 0 too low\n"
            "chr1\t131\t131\t+\tread depth 4 too low\n"
            "chr1\t151\t400\t+\tread depth 0 too low\n"
            "chr2\t1\t150\t+\tread depth 0 too low\n");
}

TEST(Finder, InteractiveSearchFromAPosition) {
  parameterRestorer restore;
  sorvelParameters* pCP = pFeaturesTestParameters();
  pCP->nBVSubregionSizeForDiscrepancies_ = 100;
  const std::string soRef = soSeededBases(300, 11);
  std::vector<std::string> aSam;
  for (int n = 0; n < 5; ++n) aSam.push_back(soRead(soRef, "a" + std::to_string(n), 40, 30, 50));
  for (int n = 0; n < 5; ++n) aSam.push_back(soRead(soRef, "b" + std::to_string(n), 150, 30, 160));
  const bamProject p({{"chr1", soRef}}, aSam);
  bamView bv(p.soBam.c_str(), "", p.soFof.c_str(), "");
  bv.readBamFiles();
  bv.readReferenceFOF();
  bv.referenceIDsAndReferenceNames();
  bvAlignedReads* pModel = new bvAlignedReads(0, "chr1", bv.aReferenceSequenceFiles_[0], &bv);
  bv.aBVAlignedReads_.append(pModel);
  pModel->checkBamFilesForThisReferenceSequence();
  pModel->readReferenceSequence();
  bvFindProblems f;
  bvProblemRegion r = f.findNextProblemRegion(pModel, 1);
  ASSERT_TRUE(r.bFound);
  EXPECT_EQ(std::make_pair(r.nStart, r.nEnd), std::make_pair(50, 50));
  r = f.findNextProblemRegion(pModel, 51);
  ASSERT_TRUE(r.bFound);
  EXPECT_EQ(std::make_pair(r.nStart, r.nEnd), std::make_pair(160, 160));
  EXPECT_FALSE(f.findNextProblemRegion(pModel, 161).bFound);
  EXPECT_FALSE(f.findNextProblemRegion(pModel, 301).bFound);
  // A too-low region still open at the reference's end ends there.
  pCP->bBVFindProblemsTooLowDepthOfCoverage_ = true;
  bvFindProblems low;
  r = low.findNextProblemRegion(pModel, 161);
  ASSERT_TRUE(r.bFound);
  EXPECT_EQ(std::make_pair(r.nStart, r.nEnd), std::make_pair(180, 300));
  EXPECT_EQ(std::string(r.soDescription.data()), "read depth 0 too low");
}

// The interactive search scans subregions ahead on several threads and
// stops at the region's end: the same region as on one thread, from starts
// before, inside and after a region that spans three subregions.
TEST(Finder, InteractiveSearchOnEveryThreadCount) {
  parameterRestorer restore;
  sorvelParameters* pCP = pFeaturesTestParameters();
  pCP->nBVSubregionSizeForDiscrepancies_ = 100;
  pCP->nBVFindProblemsDepthOfCoverageAboveThisNumber_ = 4;
  pCP->nBVFindProblemsDepthOfCoverageBelowThisNumber_ = 3;
  const std::string soRef = soSeededBases(1000, 12);
  std::vector<std::string> aSam;
  for (int n = 0; n < 5; ++n) aSam.push_back(soRead(soRef, "h" + std::to_string(n), 90, 241));
  for (int n = 0; n < 4; ++n) aSam.push_back(soRead(soRef, "d" + std::to_string(n), 600, 30, 610));
  const bamProject p({{"chr1", soRef}}, aSam);
  bamView bv(p.soBam.c_str(), "", p.soFof.c_str(), "");
  bv.readBamFiles();
  bv.readReferenceFOF();
  bv.referenceIDsAndReferenceNames();
  bvAlignedReads* pModel = new bvAlignedReads(0, "chr1", bv.aReferenceSequenceFiles_[0], &bv);
  bv.aBVAlignedReads_.append(pModel);
  pModel->checkBamFilesForThisReferenceSequence();
  pModel->readReferenceSequence();
  struct expected {
    int nFrom;
    bool bFound;
    int nStart, nEnd;
  };
  for (bool bTooLow : {false, true}) {
    pCP->bBVFindProblemsTooLowDepthOfCoverage_ = bTooLow;
    // with depths below 3 too low, one region runs from 1 over the too high
    // one to the discrepant reads at 600
    for (const expected& x :
         {expected{1, true, bTooLow ? 1 : 90, bTooLow ? 599 : 330},
          expected{95, true, 95, bTooLow ? 599 : 330},
          expected{331, true, bTooLow ? 331 : 610, bTooLow ? 599 : 610},
          expected{611, bTooLow, 630, 1000}, expected{1001, false, 0, 0}})
      for (const char* szThreads : {"1", "3", "8"}) {
        SCOPED_TRACE("from " + std::to_string(x.nFrom) + (bTooLow ? " too low too" : "") + " on " +
                     szThreads + " threads");
        threadSetting threads(szThreads, 0);
        bvFindProblems f;
        const bvProblemRegion r = f.findNextProblemRegion(pModel, x.nFrom);
        EXPECT_EQ(r.bFound, x.bFound);
        if (r.bFound && x.bFound) {
          EXPECT_EQ(std::make_pair(r.nStart, r.nEnd), std::make_pair(x.nStart, x.nEnd));
        }
      }
  }
}

}  // namespace
