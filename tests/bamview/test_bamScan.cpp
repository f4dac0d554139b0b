// The scans of the BAM view on small BAM files written here: how each CIGAR
// operation, quality and flag counts, read depth and improper pairs, the
// window's groups of ten positions, mates, and a damaged file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "bamView.h"
#include "bvAlignedReads.h"
#include "bvBamLowLevel.h"
#include "featuresTestSupport.h"
#include "vek_exception.h"

namespace {

// Positions 21 and 22 are N.
const std::string soRef =
    "ACGTACGTAC"
    "GTACGTACGT"
    "NNACGTACGT"
    "ACGTACGTACGTACGTACGTACGTACGTAC";

struct scanRow {
  int nDiscrepancies;
  int nType;
  int nQualityFilteredDepth;
  int nDepth;
  int nImproperDepth;
};

// A BAM view on the project with the windowless model of its first
// reference, as the batch search uses them.
class openProject {
 public:
  bamView bv_;
  bvAlignedReads* pModel_;
  explicit openProject(const bamProject& p) : bv_(p.soBam.c_str(), "", p.soFof.c_str(), "") {
    bv_.readBamFiles();
    bv_.readReferenceFOF();
    bv_.referenceIDsAndReferenceNames();
    pModel_ = new bvAlignedReads(0, bv_.aReferenceSequenceNames_[0],
                                 bv_.aReferenceSequenceFiles_[0], &bv_);
    bv_.aBVAlignedReads_.append(pModel_);
    pModel_->checkBamFilesForThisReferenceSequence();
    pModel_->readReferenceSequence();
  }
};

// The problem-finder scan of [nLeft, nRight]; empty when no read was used.
std::vector<scanRow> aScan(const bamProject& p, int nLeft, int nRight) {
  openProject open(p);
  const size_t n = static_cast<size_t>(nRight - nLeft + 1);
  vekValVector<int> aDiscrepancies(n, -1, 0), aFiltered(n, -1, 0), aDepth(n, -1, 0),
      aImproper(n, -1, 0);
  vekValVector<unsigned char> aType(n, 0, 0);
  bool bFound = false;
  bvBamLowLevel scan;
  scan.addToDiscrepanciesOneBamFileOneSubregion2(0, open.pModel_->soReferenceName_, nLeft, nRight,
                                                 aDiscrepancies, aType, aFiltered, aDepth,
                                                 aImproper, open.pModel_->soReferenceBases_,
                                                 bFound);
  std::vector<scanRow> a;
  if (!bFound) return a;
  for (int q = nLeft; q <= nRight; ++q)
    a.push_back({aDiscrepancies[q], aType[q], aFiltered[q], aDepth[q], aImproper[q]});
  return a;
}

bamProject project(const std::vector<std::string>& aSam) {
  return bamProject({{"chr1", soRef}}, aSam);
}

std::string soReadBases(int nFirst, int nLength) {
  return soRef.substr(static_cast<size_t>(nFirst - 1), static_cast<size_t>(nLength));
}

// One position's discrepancy count, its type and the quality-filtered depth.
struct expectedAt {
  int nPos;
  int nDiscrepancies;
  int nType;
  int nQualityFilteredDepth;
};

struct cigarCase {
  const char* szName;
  std::vector<std::string> aSam;
  std::vector<expectedAt> aExpected;
};

class CigarWalk : public ::testing::TestWithParam<cigarCase> {};

TEST_P(CigarWalk, CountsEachOperationWhereItLies) {
  parameterRestorer restore;
  const cigarCase& c = GetParam();
  const std::vector<scanRow> a = aScan(project(c.aSam), 1, 40);
  ASSERT_EQ(a.size(), 40u);
  for (const expectedAt& e : c.aExpected) {
    const scanRow& r = a[static_cast<size_t>(e.nPos - 1)];
    EXPECT_EQ(r.nDiscrepancies, e.nDiscrepancies) << "position " << e.nPos;
    EXPECT_EQ(r.nType, e.nType) << "position " << e.nPos;
    EXPECT_EQ(r.nQualityFilteredDepth, e.nQualityFilteredDepth) << "position " << e.nPos;
  }
}

const std::string I8 = soQualities(8);

INSTANTIATE_TEST_SUITE_P(
    Table, CigarWalk,
    ::testing::Values(
        // = and X align bases like M: the A at 4 (reference T) is a discrepancy,
        // and every later base sits on its own position.
        cigarCase{"EqualAndXAreAlignedBases",
                  {soSam("r", 0, "chr1", 1, "3=1X4=", "ACGAACGT", I8)},
                  {{4, 1, 0, 1}, {5, 0, 0, 1}, {8, 0, 0, 1}}},
        // N skips reference: no deletion there, the bases after it in place.
        cigarCase{"IntronSkipsReferenceWithoutDeletion",
                  {soSam("r", 0, "chr1", 1, "2M3N3M", "AC" + soReadBases(6, 3), soQualities(5))},
                  {{2, 0, 0, 1}, {3, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 1}, {8, 0, 0, 1}}},
        cigarCase{"PaddingChangesNothing",
                  {soSam("r", 0, "chr1", 1, "2M1P3M", soReadBases(1, 5), soQualities(5))},
                  {{1, 0, 0, 1}, {3, 0, 0, 1}, {5, 0, 0, 1}, {6, 0, 0, 0}}},
        // A deletion counts once, at its first position, judged by the base
        // after it: the second read's base there is of quality 2.
        cigarCase{"DeletionOnceJudgedByTheBaseAfterIt",
                  {soSam("a", 0, "chr1", 1, "4M2D4M", soReadBases(1, 4) + soReadBases(7, 4), I8),
                   soSam("b", 0, "chr1", 1, "4M2D4M", soReadBases(1, 4) + soReadBases(7, 4),
                         "IIII#III")},
                  {{5, 1, 5, 1}, {6, 0, 0, 0}, {7, 0, 0, 1}, {8, 0, 0, 2}}},
        // An insertion counts at the position after it, once, when one of its
        // bases is of high quality.
        cigarCase{"InsertionAtThePositionAfterIt",
                  {soSam("a", 0, "chr1", 1, "3M2I3M", "ACGTTTAC", I8),
                   soSam("b", 0, "chr1", 1, "3M2I3M", "ACGTTTAC", "III##III")},
                  {{3, 0, 0, 2}, {4, 1, 4, 2}}},
        // A leading soft clip counts at the first position of the clipped span
        // that is not N (21 and 22 are N); the read is one of the reads there,
        // so that the discrepant reads never outnumber the reads.
        cigarCase{"LeadingSoftClipAtFirstNonNPositionOfItsSpan",
                  {soSam("r", 0, "chr1", 24, "3S5M", "GGG" + soReadBases(24, 5), I8)},
                  {{21, 0, 0, 0}, {23, 1, 4, 1}, {24, 0, 0, 1}}},
        // A soft clip after a hard clip is not the first operation: it counts
        // like an insertion, at the first aligned position.
        cigarCase{"SoftClipAfterHardClipAtFirstAlignedPosition",
                  {soSam("r", 0, "chr1", 24, "2H3S5M", "GGG" + soReadBases(24, 5), I8)},
                  {{21, 0, 0, 0}, {23, 0, 0, 0}, {24, 1, 4, 1}}},
        cigarCase{"TrailingSoftClipAfterTheLastAlignedPosition",
                  {soSam("r", 0, "chr1", 1, "5M3S", soReadBases(1, 5) + "TTT", I8)},
                  {{5, 0, 0, 1}, {6, 1, 4, 1}, {7, 0, 0, 0}}},
        cigarCase{"HardClipShiftsNothing",
                  {soSam("r", 0, "chr1", 3, "10H6M", soReadBases(3, 6), soQualities(6))},
                  {{3, 0, 0, 1}, {8, 0, 0, 1}}},
        // Stored qualities absent (255) count as high; an N in a read is a
        // discrepancy of the other type, outside the filtered depth.
        cigarCase{"AbsentQualitiesAreHighAndReadNIsOtherType",
                  {soSam("r", 0, "chr1", 1, "8M", "TCGNACGT", "*")},
                  {{1, 1, 3, 1}, {4, 1, 4, 0}, {5, 0, 0, 1}}},
        // At a reference N nothing is counted, whatever the reads say.
        cigarCase{"ReferenceNCountsNothing",
                  {soSam("r", 0, "chr1", 19, "6M", "GTCCAC", soQualities(6)),
                   soSam("s", 0, "chr1", 19, "2M1D3M", "GTCAC", soQualities(5))},
                  {{20, 0, 0, 2}, {21, 0, 0, 0}, {22, 0, 0, 0}, {23, 0, 0, 2}}},
        cigarCase{"QualityBelowTheMinimumIsLeftOut",
                  {soSam("r", 0, "chr1", 1, "4M", "TCGT", "=III")},
                  {{1, 0, 0, 0}, {2, 0, 0, 1}}}),
    [](const ::testing::TestParamInfo<cigarCase>& info) { return std::string(info.param.szName); });

TEST(BamScan, RecordsThatCannotOrMustNotCountAreLeftOut) {
  parameterRestorer restore;
  // No bases, supplementary, secondary, unmapped, a CIGAR of no read base.
  const bamProject p = project({soSam("noSeq", 0, "chr1", 1, "5M", "*", "*"),
                                soSam("supplementary", 2048, "chr1", 1, "5M", "TTTTT", soQualities(5)),
                                soSam("secondary", 256, "chr1", 1, "5M", "TTTTT", soQualities(5)),
                                soSam("unmapped", 4, "chr1", 1, "5M", "TTTTT", soQualities(5)),
                                soSam("zeroBases", 0, "chr1", 1, "5D", "*", "*")});
  EXPECT_TRUE(aScan(p, 1, 20).empty());
}

// htslib itself refuses a record whose bases are fewer than its CIGAR needs;
// the scan reports the file instead of reading past the bases.
TEST(BamScan, RecordWithFewerBasesThanItsCigarIsAnError) {
  parameterRestorer restore;
  const bamProject p = project({soSam("short", 0, "chr1", 1, "5M!3M", "ACG", "III")});
  EXPECT_THROW(aScan(p, 1, 10), InputDataError);
}

TEST(BamScan, ReadDepthRunsToTheLastPositionAndCountsImproperPairs) {
  parameterRestorer restore;
  const bamProject p = project({soSam("single", 0, "chr1", 1, "5M", soReadBases(1, 5), soQualities(5)),
                                soSam("improper", 1, "chr1", 3, "5M", soReadBases(3, 5), soQualities(5)),
                                soSam("proper", 3, "chr1", 3, "2M1D2M", "GTCG", soQualities(4))});
  std::vector<scanRow> a = aScan(p, 1, 8);
  ASSERT_EQ(a.size(), 8u);
  const int aDepth[8] = {1, 1, 3, 3, 3, 2, 2, 0};
  const int aImproper[8] = {0, 0, 1, 1, 1, 1, 1, 0};
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(a[static_cast<size_t>(n)].nDepth, aDepth[n]) << n + 1;
    EXPECT_EQ(a[static_cast<size_t>(n)].nImproperDepth, aImproper[n]) << n + 1;
  }
  // A subregion that ends where reads end still counts them there.
  a = aScan(p, 2, 5);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[3].nDepth, 3);
}

TEST(BamScan, ReadsOfLowAverageQualityAreLeftOutWhenAsked) {
  parameterRestorer restore;
  const bamProject p = project({soSam("poor", 0, "chr1", 1, "5M", "TCGTA", "+++++")});
  EXPECT_TRUE(aScan(p, 1, 10).empty());
  pFeaturesTestParameters()->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_ = false;
  pFeaturesTestParameters()->nBVHighQualityDiscrepancyMinimum_ = 10;
  const std::vector<scanRow> a = aScan(p, 1, 10);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a[0].nDiscrepancies, 1);
  EXPECT_EQ(a[0].nDepth, 1);
}

TEST(BamScan, IgnoringSoftClipsKeepsInsertions) {
  parameterRestorer restore;
  pFeaturesTestParameters()->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_ = true;
  const std::vector<scanRow> a =
      aScan(project({soSam("r", 0, "chr1", 1, "3M2I3M2S", "ACGTTTACGG", soQualities(10))}), 1, 10);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a[3].nType, 4);
  EXPECT_EQ(a[6].nDiscrepancies, 0);
}

TEST(BamScan, WindowGroupsCountAReadOnceOverTwoSubregions) {
  parameterRestorer restore;
  const bamProject p = project({soSam("across", 1, "chr1", 25, "16M", soReadBases(25, 16), soQualities(16)),
                                soSam("second", 0, "chr1", 12, "5M", soReadBases(12, 5), soQualities(5))});
  openProject open(p);
  RWTValVector<int> aDepth(60 / 10 + 2, 0), aImproper(60 / 10 + 2, 0);
  for (int nLeft : {1, 31}) {
    vekValVector<int> aDiscrepancies(30, 0, nLeft), aFiltered(31, 0, nLeft);
    bvBamLowLevel scan;
    scan.addToDiscrepanciesOneBamFileOneSubregion(0, "chr1", nLeft, nLeft + 29, aDiscrepancies,
                                                  aFiltered, open.pModel_->soReferenceBases_, 1,
                                                  60, aDepth, aImproper);
    if (nLeft == 31) {
      EXPECT_EQ(aFiltered[31], 1);
    }
  }
  for (size_t n = 1; n < 8; ++n) {
    aDepth[n] += aDepth[n - 1];
    aImproper[n] += aImproper[n - 1];
  }
  // groups of ten: 1-10, 11-20, 21-30, 31-40, 41-50
  const int aExpectedDepth[5] = {0, 1, 1, 1, 0};
  const int aExpectedImproper[5] = {0, 0, 1, 1, 0};
  for (size_t n = 0; n < 5; ++n) {
    EXPECT_EQ(aDepth[n], aExpectedDepth[n]) << n;
    EXPECT_EQ(aImproper[n], aExpectedImproper[n]) << n;
  }
}

TEST(BamScan, MatesOfImproperPairsWithMappedMates) {
  parameterRestorer restore;
  const bamProject p({{"chr1", soRef}, {"chr2", soRef}},
                     {soSam("improper", 1 + 64, "chr1", 5, "5M", soReadBases(5, 5), soQualities(5),
                            "chr2", 30),
                      soSam("proper", 3 + 64, "chr1", 5, "5M", soReadBases(5, 5), soQualities(5),
                            "=", 40),
                      soSam("mateUnmapped", 1 + 8 + 64, "chr1", 5, "5M", soReadBases(5, 5),
                            soQualities(5), "=", 5)});
  openProject open(p);
  RWTValOrderedVector<referenceAndPosition> aMates;
  bvBamLowLevel scan;
  scan.addInconsistentMatesOneBamFile(0, "chr1", 1, 20, aMates);
  ASSERT_EQ(aMates.length(), 1);
  EXPECT_EQ(aMates[0].nReferenceId, 1);
  EXPECT_EQ(aMates[0].nPosition, 30);
}

TEST(BamScan, DamagedFileIsAnErrorNotTheEndOfTheReads) {
  parameterRestorer restore;
  std::vector<std::string> aSam;
  std::string soLong;
  srand(5);
  for (int n = 0; n < 20000; ++n) soLong += "ACGT"[rand() % 4];
  for (int n = 0; n < 4000; ++n) {
    const int nPos = 1 + (n * 5) % 19900;
    aSam.push_back(soSam("r" + std::to_string(n), 0, "chr1", nPos, "100M",
                         soLong.substr(static_cast<size_t>(nPos - 1), 100), soQualities(100)));
  }
  const bamProject p({{"chr1", soLong}}, aSam);
  struct stat st {};
  ASSERT_EQ(stat(p.soBam.c_str(), &st), 0);
  ASSERT_EQ(truncate(p.soBam.c_str(), st.st_size / 2), 0);
  openProject open(p);
  vekValVector<int> a1(20000, 0, 1), a2(20000, 0, 1), a3(20000, 0, 1), a4(20000, 0, 1);
  vekValVector<unsigned char> aType(20000, 0, 1);
  bool bFound = false;
  bvBamLowLevel scan;
  try {
    scan.addToDiscrepanciesOneBamFileOneSubregion2(0, "chr1", 1, 20000, a1, aType, a2, a3, a4,
                                                   open.pModel_->soReferenceBases_, bFound);
    FAIL() << "a truncated file was read as if it ended there";
  } catch (const InputDataError& e) {
    EXPECT_NE(e.getMessage().index("is damaged or truncated"), -1) << e.szGetMessage();
  }
}

}  // namespace
