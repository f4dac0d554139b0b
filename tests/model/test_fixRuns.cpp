#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modelParameters.h"
#include "modelTestFixture.h"
#include "sorvelParameters.h"

namespace {

LocatedFragment* pRead(modelFixture& f, const std::string& sBases, int nStart, int nQuality = 30) {
  LocatedFragment* p = f.pAddRead(("r" + std::to_string(f.aReads.size())).c_str(), sBases.c_str(), nStart);
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
  return p;
}

// Runs the fix with a navigation file in memory; returns what was written.
std::string fixRuns(modelFixture& f) {
  char* pBuffer = nullptr;
  size_t nSize = 0;
  FILE* pFile = open_memstream(&pBuffer, &nSize);
  pModelParameters()->pNavigation_ = pFile;
  f.pContig->fixRunsInConsensus();
  pModelParameters()->pNavigation_ = nullptr;
  fclose(pFile);
  std::string s(pBuffer, nSize);
  free(pBuffer);
  f.adoptNewConsensusTags();
  return s;
}

}  // namespace

TEST(FixRuns, PadsMoveToTheRightEndOfTheRun) {
  modelFixture f("caaagt");
  LocatedFragment* p = pRead(f, "ca*agt", 1);
  (*p)[2].ucQuality_ = 11;
  (*p)[4].ucQuality_ = 40;
  (*p)[5].ucQuality_ = 99;  // the g counts as 60
  pRead(f, "caa*gt", 1);
  LocatedFragment* pOther = pRead(f, "cata", 1);  // another base in the run: left alone
  const std::string sNav = fixRuns(f);
  EXPECT_EQ("caa*gt", sBases(p));
  EXPECT_EQ(11, (*p)[2].ucQuality_);
  EXPECT_EQ(40, (*p)[3].ucQuality_);
  EXPECT_EQ(50, (*p)[4].ucQuality_);  // half of 40 + 60
  ASSERT_EQ(1, p->aTags_.length());
  EXPECT_EQ("shifted pads", std::string(p->aTags_[0]->soComment_.data()));
  EXPECT_EQ(2, p->aTags_[0]->nPaddedConsPosStart_);
  EXPECT_EQ(4, p->aTags_[0]->nPaddedConsPosEnd_);
  EXPECT_EQ("cata", sBases(pOther));
  // the read and the contig are marked changed, so that a save writes them
  EXPECT_TRUE(p->bChanged_);
  EXPECT_FALSE(pOther->bChanged_);
  EXPECT_TRUE(f.pContig->bChanged_);

  // every read shows a pad at column 4 now: the consensus follows
  EXPECT_EQ("caa*gt", sBases(f.pContig.get()));
  ASSERT_EQ(1, f.pContig->aConsensusTags_.length());
  EXPECT_EQ("changed from a to *", std::string(f.pContig->aConsensusTags_[0]->soComment_.data()));
  EXPECT_EQ(4, f.pContig->aConsensusTags_[0]->nPaddedConsPosStart_);
  EXPECT_EQ("BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 2 3\nCOMMENT: padded 2 4 old: aaa\n"
            "END_REGION\n\n",
            sNav);
  EXPECT_EQ(4, f.pContig->nUnpaddedIndex(5));
  EXPECT_EQ(4, f.pContig->nGetUnpaddedEndIndex() - 1);
}

TEST(FixRuns, RunsLeftAlone) {
  struct {
    const char* szCons;
    const char* szRead;
  } aCases[] = {
      {"caaaa*g", "caa*a*g"},  // the run is followed by a pad column
      {"caaaag", "caa**g"},    // already shifted
      {"caaaag", "caagag"},    // another base
  };
  for (auto& c : aCases) {
    modelFixture f(c.szCons);
    LocatedFragment* p = pRead(f, c.szRead, 1);
    EXPECT_EQ("", fixRuns(f)) << c.szCons;
    EXPECT_EQ(c.szRead, sBases(p));
    EXPECT_EQ(c.szCons, sBases(f.pContig.get()));
    EXPECT_EQ(0, p->aTags_.length());
  }
}

// Two forward reads of one class starting at different columns add 5 to the
// column's combined quality; starting at the same column they do not.
TEST(FixRuns, BonusForReadsStartingApart) {
  for (int nSecondStart : {1, 2}) {
    modelFixture f("taaagc");
    pRead(f, "ta*agc", 1);
    pRead(f, nSecondStart == 1 ? "ta*agc" : "a*agc", nSecondStart);
    fixRuns(f);
    EXPECT_EQ("taa*gc", sBases(f.pContig.get()));
    EXPECT_EQ(nSecondStart == 1 ? 30 : 35, (*f.pContig)[4].ucQuality_);
  }
}

// A base keeps its own trace peak when its pad moves: the peaks go with the
// bases, and the pad's lies between those of the bases beside it.
TEST(FixRuns, EachBaseKeepsItsPeakWhenItsPadMoves) {
  struct {
    const char* szCons;
    const char* szRead;
    std::vector<int> aPeaks;     // of the read's columns, as read
    const char* szShifted;
    std::vector<int> aShifted;   // after the shift
  } aCases[] = {
      {"caaag", "ca*ag", {6, 18, 24, 30, 42}, "caa*g", {6, 18, 30, 36, 42}},
      // two pads between a base and the next: evenly spaced
      {"caaaag", "c*a*ag", {10, 15, 20, 25, 30, 49}, "caa**g", {10, 20, 30, 36, 42, 49}},
      // at the read's end the pads take the peak of the last base
      {"caaag", "ca*a", {6, 18, 24, 30}, "caa*", {6, 18, 30, 30}},
  };
  for (auto& c : aCases) {
    SCOPED_TRACE(c.szRead);
    modelFixture f(c.szCons);
    LocatedFragment* p = pRead(f, c.szRead, 1);
    p->createPointPosArray(true, 1000, p->length(), true);
    for (int n = 1; n <= p->length(); ++n) p->setPointPos(n, c.aPeaks[size_t(n - 1)]);
    fixRuns(f);
    ASSERT_EQ(c.szShifted, sBases(p));
    for (int n = 1; n <= p->length(); ++n) EXPECT_EQ(c.aShifted[size_t(n - 1)], p->nGetPointPos(n)) << n;
  }
}
