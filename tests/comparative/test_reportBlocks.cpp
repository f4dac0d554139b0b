// The blocks the report makes from navigation lists and the review of
// consensus algorithms at the positions of a list.

#include <gtest/gtest.h>

#include <string>

#include "reportFixture.h"
#include "vek_exception.h"

namespace {

// Counts every place sWhat starts in s; each search resumes one character past the last hit, so
// hits may overlap, as "aa" found twice in "aaa".
int nCount(const std::string& s, const std::string& sWhat) {
  int n = 0;
  for (size_t i = s.find(sWhat); i != std::string::npos; i = s.find(sWhat, i + 1)) ++n;
  return n;
}

// With no read in either contig the block holds only its header. The third header line gains "
// just indels" when indels alone are listed, and the fifth line is expected only in the case that
// turns both settings on.
TEST(NavigationBlocks, HighlyDiscrepantHeaderFollowsTheSettings) {
  // szThird is the expected third header line; bFifth says whether the line on bases to ignore in
  // the consensus is expected after the fourth.
  struct headerCase {
    bool bIndels, bListed;
    const char* szThird;
    bool bFifth;
  } aCases[] = {
      {false, false, "# max depth of coverage: 100000\n", false},
      {true, true, "# max depth of coverage: 100000 just indels\n", true},
  };
  // Each case gets a fresh fixture, so the settings of one case cannot carry into the next.
  for (const headerCase& c : aCases) {
    reportFixture f;
    f.set(pModelParameters()->bAutoReportPrintHighlyDiscrepantRegions_, true);
    f.set(pModelParameters()->bNavigateByHighlyDiscrepantPositionsJustListIndels_, c.bIndels);
    f.set(pModelParameters()->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_, c.bListed);
    f.pAddContig("C1", "acgtacgtac");
    f.pAddContig("C2", "acgtacgtac");
    std::string s = "printHighlyDiscrepantRegions {\n"
                    "# Highly Discrepant Positions\n"
                    "# min # of discrepant reads: 2 min quality: 20 \"r\": base of reference seq\n";
    s += c.szThird;
    // The fourth line always echoes the listed-bases setting, as true or false.
    s += std::string("# sorvel.navigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus: ") +
         (c.bListed ? "true" : "false") + "\n";
    if (c.bFifth) s += "# sorvel.navigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus: xn\n";
    s += "#   A           C           G           T           *              pos     contig\n"
         "} printHighlyDiscrepantRegions\n";
    EXPECT_EQ(f.sRun(), s);
  }
}

TEST(NavigationBlocks, EntriesOfAllContigsInOneBlock) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintHighQualityDiscrepancies_, true);
  f.set(pModelParameters()->bAutoReportPrintLowConsensusQualityRegions_, true);
  // Zero keeps discrepancies near the ends of the aligned region, which a 20-base read would
  // otherwise have trimmed.
  f.set(pModelParameters()->nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_, 0);
  for (const char* szName : {"C1", "C2"}) {
    // The consensus of each contig gets one low-quality base (index 5), which is what the low
    // consensus quality block reports.
    Contig* p = f.pAddContig(szName, "acgtacgtacgtacgtacgt");
    (*p)[5].ucQuality_ = 5;
    // The read disagrees with the consensus only at its eleventh base (c against g), giving one
    // high quality discrepancy per contig.
    f.pAddRead(p, (std::string(szName) + ".PTro.f").c_str(), "acgtacgtacctacgtacgt", 1, false, "55555555555555555555");
  }
  const std::string s = f.sRun();
  // each block opens and closes once, in the table's order
  EXPECT_EQ(nCount(s, "highQualityDiscrepancies {\n"), 1);
  EXPECT_EQ(nCount(s, "} highQualityDiscrepancies\n"), 1);
  EXPECT_EQ(nCount(s, "lowConsensusQualityRegions {\n"), 1);
  EXPECT_LT(s.find("} highQualityDiscrepancies"), s.find("lowConsensusQualityRegions {"));
  // Everything before the first block's closing line: three newlines mean the opening line and one
  // entry for each of the two contigs.
  const std::string sHQ = s.substr(0, s.find("} highQualityDiscrepancies"));
  const std::string sLow = s.substr(s.find("lowConsensusQualityRegions {"));
  EXPECT_EQ(nCount(sHQ, "\n"), 3) << sHQ;  // the opening line and one entry per contig
  // From the second block's opening to the end of the report, so any line after that block would
  // also be counted.
  EXPECT_EQ(nCount(sLow, "\n"), 4) << sLow;
}

// Of the five review rows only three reach the output: the row with eleven fields and the row
// holding "missing" are dropped, and trailing blanks on a row are accepted.
TEST(ConsensusReview, ListedPositionsAreReviewed) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportMisc_, true);
  Contig* p = f.pAddContig("C1", "acgtacgtacgtacgtacgt");
  f.pAddRead(p, "C1.PTro.f", "acgtacgtacgtacgtacgt", 1);
  // C2 has no read, yet its row is still reviewed.
  f.pAddContig("C2", "acgtacgtacgtacgtacgt");
  f.set(pModelParameters()->filQuibReviewsRecalculateConsensusAlgorithms_,
        f.sWriteFile("review.txt",
                     "C1 1,5 3 4 5 6 7 8 9 10 11\n"            // 11 fields: skipped
                     "Nowhere 3 3 4 5 6 7 8 9 missing 11 12\n"  // missing: skipped unread
                     "C1 1,5 3 4 5 6 7 8 9 10 11 12   \n"
                     "C2 4 3 4 5 6 7 8 9 10 11 12 13\n"
                     "C1 2 3 4 5 6 7 8 9 10 11 12\n")
            .c_str());
  const std::string s = f.sRun();
  // One output line for each accepted row.
  EXPECT_EQ(nCount(s, "\n"), 3) << s;
  // Output keeps the file's order: the first accepted row starts the report, its fields followed
  // by a space.
  EXPECT_EQ(s.find("C1 1,5 3 4 5 6 7 8 9 10 11 12 "), 0u) << s;
  EXPECT_NE(s.find("\nC2 4 3 4 5 6 7 8 9 10 11 12 13 "), std::string::npos) << s;

  // Unlike the "Nowhere" row, a well-formed row naming contig C9, absent from the assembly, ends
  // the run with InputDataError.
  reportFixture g;
  g.set(pModelParameters()->bAutoReportMisc_, true);
  g.pAddContig("C1", "acgt");
  g.set(pModelParameters()->filQuibReviewsRecalculateConsensusAlgorithms_,
        g.sWriteFile("review.txt", "C9 2 3 4 5 6 7 8 9 10 11 12\n").c_str());
  EXPECT_THROW(g.sRun(), InputDataError);
  // The same fixture is reused after the throw; an unreadable review path also ends the run with
  // InputDataError.
  g.set(pModelParameters()->filQuibReviewsRecalculateConsensusAlgorithms_, "/nonexistent/review.txt");
  EXPECT_THROW(g.sRun(), InputDataError);
}

}  // namespace
