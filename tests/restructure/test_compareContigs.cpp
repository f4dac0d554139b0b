// The comparison of two contigs without a window: known-region alignments
// (their score checked against EMBOSS needle), the refusal of an alignment
// that starts with a gap, the contig segments a join cuts the alignment
// into, and the choice of the better contig of a segment.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseTables.h"
#include "compareContigs.h"
#include "contig.h"
#include "fixContigEnd.h"
#include "joinsTestSupport.h"
#include "modelParameters.h"
#include "paddedPieceOfRead.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

using namespace joinsTest;

// A contig of the given consensus (quality q everywhere unless given),
// without reads, outside any assembly.
std::unique_ptr<Contig> pMakeContig(const char* szName, const std::string& soBases,
                                    const std::vector<int>& aQualities = {}) {
  setComplementBaseTable();
  std::unique_ptr<Contig> p(new Contig(RWCString(szName), nullptr));
  for (size_t n = 0; n < soBases.size(); ++n)
    p->appendNtide(Ntide(soBases[n], static_cast<unsigned char>(n < aQualities.size() ? aQualities[n] : 30)));
  p->nFirstDisplayableContigPos_ = 1;
  p->nLastDisplayableContigPos_ = p->length();
  p->setUnpaddedPositionsArray();
  p->setPaddedPositionsArray();
  return p;
}

class comparison : public ::testing::Test {
 protected:
  void SetUp() override {
    bSavedBanded_ = pModelParameters()->bCompareContigsUseBandedRatherThanFullSmithWaterman_;
  }
  void TearDown() override {
    pModelParameters()->bCompareContigsUseBandedRatherThanFullSmithWaterman_ = bSavedBanded_;
  }
  // an alignment of the two whole contigs
  std::unique_ptr<compareContigs> pAlign(Contig* p1, Contig* p2, bool bBanded) {
    pModelParameters()->bCompareContigsUseBandedRatherThanFullSmithWaterman_ = bBanded;
    std::unique_ptr<compareContigs> p(new compareContigs());
    p->bNoGui_ = true;
    p->pContig1_ = p1;
    p->pContig2_ = p2;
    p->alignKnownRegions(1, p1->nGetUnpaddedEndIndex(), 1, p2->nGetUnpaddedEndIndex(), false);
    return p;
  }
  bool bSavedBanded_ = true;
};

// The score of the aligned columns: match +1, mismatch -2, gap -4.
int nScoreOfRows(const compareContigs& cc) {
  const RWCString& soTop = cc.pPaddedPieceOfReadTop_->soBasesAndPads_;
  const RWCString& soBot = cc.pPaddedPieceOfReadBot_->soBasesAndPads_;
  int nScore = 0;
  for (int c = cc.pPaddedPieceOfReadTop_->nUserValue3_; c <= cc.pPaddedPieceOfReadTop_->nUserValue4_; ++c) {
    if (soTop[c] == '*' || soBot[c] == '*')
      nScore -= 4;
    else
      nScore += soTop[c] == soBot[c] ? 1 : -2;
  }
  return nScore;
}

// The score EMBOSS needle gives the same two sequences with a +1/-2 matrix
// and every gap base costing 4, ends included; INT_MIN when needle is
// missing.
int nNeedleScore(const std::string& soA, const std::string& soB) {
  scratchDirectory dir;
  writeTextFile(dir.soPath_ + "/a.fa", ">a\n" + soA + "\n");
  writeTextFile(dir.soPath_ + "/b.fa", ">b\n" + soB + "\n");
  std::string soMatrix = "   A  C  G  T  N\n";
  const char* szBases = "ACGTN";
  for (int i = 0; i < 5; ++i) {
    soMatrix += szBases[i];
    for (int j = 0; j < 5; ++j) soMatrix += i == j && i < 4 ? "  1" : " -2";
    soMatrix += "\n";
  }
  writeTextFile(dir.soPath_ + "/EPLUS1MINUS2", soMatrix);
  int nStatus = 0;
  const std::string soOut = soRunCommand(
      "cd " + soQuote(dir.soPath_) +
          " && needle -asequence a.fa -bsequence b.fa -datafile EPLUS1MINUS2 -gapopen 4 -gapextend 4 -endweight "
          "-endopen 4 -endextend 4 -outfile stdout -auto 2>&1",
      nStatus);
  const size_t n = soOut.find("# Score:");
  if (nStatus != 0 || n == std::string::npos) return INT32_MIN;
  return static_cast<int>(std::lround(std::atof(soOut.c_str() + n + 8)));
}

TEST_F(comparison, scoreOfAKnownRegionAlignmentEqualsNeedle) {
  // substitutions, a two-base insertion and a one-base deletion
  const std::string soA = "ACGTTGCAAGGCTTACCGATCGATTGACCAGTACGGATCCATGCAAGTCCGTAGGCTAGCTTACGGA";
  const std::string soB = "ACGTTGCTAGGCTTACCGATCGAGGTTGACCAGTACGATCCATGCAAGTCAGTAGGCTAGCTTACGGA";
  std::unique_ptr<Contig> p1 = pMakeContig("ContigA", soA), p2 = pMakeContig("ContigB", soB);
  const int nNeedle = nNeedleScore(soA, soB);
  if (nNeedle == INT32_MIN) GTEST_SKIP() << "EMBOSS needle is not installed";
  for (bool bBanded : {false, true}) {
    std::unique_ptr<compareContigs> cc = pAlign(p1.get(), p2.get(), bBanded);
    EXPECT_EQ(nScoreOfRows(*cc), nNeedle) << (bBanded ? "banded" : "full");
    // 30 columns of context on each side, marked '?' in the middle line
    EXPECT_EQ(std::string(cc->soAlignmentMiddleLine_.data(), 30), std::string(30, '?'));
  }
}

TEST_F(comparison, alignmentThatStartsWithAGapIsRefusedBeforeAnythingChanges) {
  std::unique_ptr<Contig> p1 = pMakeContig("ContigA", "GACGTACGTTTGACCA");
  std::unique_ptr<Contig> p2 = pMakeContig("ContigB", "ACGTACGTTTGACCA");
  compareContigs cc;
  cc.bNoGui_ = true;
  cc.pContig1_ = p1.get();
  cc.pContig2_ = p2.get();
  pModelParameters()->bCompareContigsUseBandedRatherThanFullSmithWaterman_ = false;
  EXPECT_THROW(cc.alignKnownRegions(1, 16, 1, 15, false), InputDataError);
  EXPECT_FALSE(cc.bAlignmentExists_);
  EXPECT_EQ(cc.pPaddedPieceOfReadTop_, nullptr);
}

struct segmentCase {
  const char* szName;
  const char* szTop;
  const char* szBottom;
  // the segments as "start1-end1/start2-end2" joined by blanks; "" when the
  // alignment is not good enough for a join
  const char* szSegments;
};

TEST_F(comparison, contigSegmentsOfAnAlignment) {
  const segmentCase aCases[] = {
      {"no run of five matching columns", "ACGTACGTACGT", "ACGAACGAACGA", ""},
      {"exactly five: no matching segment", "TTTTACGTATTTT", "GGGGACGTAGGGG", "1-6/1-6 7-13/7-13"},
      {"six: a matching segment of one column", "TTTTACGTACTTTT", "GGGGACGTACGGGG",
       "1-6/1-6 7-7/7-7 8-14/8-14"},
      {"identical: the match runs to three before the end", "ACGTTGCAAGGC", "ACGTTGCAAGGC",
       "1-2/1-2 3-9/3-9 10-12/10-12"},
  };
  for (const segmentCase& c : aCases) {
    std::unique_ptr<Contig> p1 = pMakeContig("ContigA", c.szTop), p2 = pMakeContig("ContigB", c.szBottom);
    std::unique_ptr<compareContigs> cc = pAlign(p1.get(), p2.get(), false);
    std::string soSegments;
    if (cc->bFindContigSegments()) {
      for (int n = 0; n < cc->contigSegments_.length(); ++n) {
        const contigSegment& s = cc->contigSegments_[n];
        if (n) soSegments += " ";
        soSegments += std::to_string(s.nUnpaddedStart1_) + "-" + std::to_string(s.nUnpaddedEnd1_) + "/" +
                      std::to_string(s.nUnpaddedStart2_) + "-" + std::to_string(s.nUnpaddedEnd2_);
      }
    }
    EXPECT_EQ(soSegments, c.szSegments) << c.szName;
  }
}

// A segment that does not follow on from the one before is reported with
// its two ends and where they are padded in their own contigs.
TEST_F(comparison, segmentsNotContiguousAreReportedWithTheirPaddedEnds) {
  std::unique_ptr<Contig> p1 = pMakeContig("ContigA", "ACGTTGCA*AGGCTTACCGATCGATTGACCA");
  std::unique_ptr<Contig> p2 = pMakeContig("ContigB", "ACGTTGCAAGGCTTACCG**ATCGATTGACCA");
  std::unique_ptr<compareContigs> cc = pAlign(p1.get(), p2.get(), false);
  ASSERT_TRUE(cc->bFindContigSegments());
  ASSERT_GE(cc->contigSegments_.length(), 2);
  contigSegment& cs = cc->contigSegments_[1];
  cs.nUnpaddedStart1_ += 1;
  const int nPadded1 = p1->nPaddedIndex(cs.nUnpaddedEnd1_);
  const int nPadded2 = p2->nPaddedIndex(cs.nUnpaddedEnd2_);
  ASSERT_NE(nPadded1, nPadded2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(cc->bContigSegmentsOK());
  const std::string soErr = testing::internal::GetCapturedStderr();
  const std::string soExpected = "boink not contiguous nContigSeg = 1 cs.nUnpaddedEnd1_ = " +
                                 std::to_string(cs.nUnpaddedEnd1_) + " cs.nUnpaddedEnd2_ = " +
                                 std::to_string(cs.nUnpaddedEnd2_) + " nConsPosEnd1 = " + std::to_string(nPadded1) +
                                 " nConsPosEnd2 = " + std::to_string(nPadded2) + " nConsPos1FromConsPos2 = ";
  EXPECT_NE(soErr.find(soExpected), std::string::npos) << soErr;
}

TEST_F(comparison, betterContigOfASegmentByCountedQuality) {
  struct qualityCase {
    const char* szName;
    std::string soBases1;
    std::vector<int> aQualities1;
    std::vector<int> aQualities2;
    bool bContig1;
  } aCases[] = {
      {"a tie goes to contig 2", "ACGT", {10, 10, 10, 10}, {20, 18, 1, 1}, false},
      {"99 counts 60", "ACGT", {99, 0, 0, 0}, {50, 5, 0, 0}, true},
      {"98 and 0 count 1", "ACGT", {98, 98, 0, 0}, {1, 1, 1, 0}, false},
      {"x counts nothing", "xxGT", {90, 90, 1, 1}, {1, 1, 1, 0}, false},
  };
  for (const qualityCase& c : aCases) {
    std::unique_ptr<Contig> p1 = pMakeContig("ContigA", c.soBases1, c.aQualities1);
    std::unique_ptr<Contig> p2 = pMakeContig("ContigB", "ACGT", c.aQualities2);
    compareContigs cc;
    cc.bNoGui_ = true;
    cc.pContig1_ = p1.get();
    cc.pContig2_ = p2.get();
    contigSegment seg;
    seg.nUnpaddedStart1_ = seg.nUnpaddedStart2_ = 1;
    seg.nUnpaddedEnd1_ = seg.nUnpaddedEnd2_ = 4;
    cc.calculateTotalQualitiesOfContigSegment(seg);
    EXPECT_EQ(seg.bBestIsContig1_, c.bContig1) << c.szName;
  }
}

TEST(contigEndFiles, contigNamesAreMadeSafeForFileNames) {
  // the repair's working files are named after the contig, in the current
  // directory: no name may reach another directory or hold blanks
  EXPECT_EQ(soFileNameSafe("Contig12"), RWCString("Contig12"));
  EXPECT_EQ(soFileNameSafe("../x/Contig 1;rm"), RWCString(".._x_Contig_1_rm"));
  EXPECT_EQ(soFileNameSafe("c.1-a_b"), RWCString("c.1-a_b"));
}

}  // namespace

// "Scroll Both Aligned Reads Windows" says a reason that stops both
// scrolls once, not once per contig.
TEST(scrollBoth, aReasonThatStopsBothIsShownOnce) {
  struct Case {
    bool bCursorSet;
    bool bContigsReplaced;
    const char* szMessage;
  };
  const Case aCases[] = {
      {false, false, "You must first click to set the cursor"},
      {true, true, "These contigs have been replaced by the new joined one--you cannot scroll them"},
  };
  std::unique_ptr<Contig> p1 = pMakeContig("c1", "ACGTACGTAC");
  std::unique_ptr<Contig> p2 = pMakeContig("c2", "ACGTACGTAC");
  for (const Case& c : aCases) {
    compareContigs cc;
    cc.bNoGui_ = true;
    cc.bAlignmentCursorSet_ = c.bCursorSet;
    cc.pContig1_ = c.bContigsReplaced ? nullptr : p1.get();
    cc.pContig2_ = c.bContigsReplaced ? nullptr : p2.get();
    testing::internal::CaptureStderr();
    cc.scrollBothContigWins();
    const std::string soErr = testing::internal::GetCapturedStderr();
    size_t nShown = 0;
    for (size_t n = soErr.find(c.szMessage); n != std::string::npos; n = soErr.find(c.szMessage, n + 1)) ++nShown;
    EXPECT_EQ(nShown, 1u) << c.szMessage << "\n" << soErr;
  }
}
