// Recomputing consensus bases from the reads' votes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "tag.h"

namespace {

// One read for voteFixture: its bases, the qualities of its first positions, and whether it is
// complemented.
struct voteRead {
  const char* szBases;
  std::vector<int> aQualities;
  bool bComplemented;
};

// A contig whose reads all start at column 1 and are aligned throughout.
struct voteFixture {
  std::unique_ptr<Contig> pContig;
  std::vector<LocatedFragment*> apReads;
  // Each read starts at column 1, with its align clips over the whole read and the unaligned flag
  // cleared, so each of its bases is in the aligned part. Only as many consensus columns as there
  // are given qualities get their letter and quality set by hand.
  voteFixture(const char* szConsensus, const std::vector<int>& aConsensusQualities, const std::vector<voteRead>& aReads) {
    setComplementBaseTable();
    pContig.reset(new Contig((char*)"Contig1", int(aReads.size()), 0, false, nullptr));
    RWCString soConsensus(szConsensus);
    pContig->setSequence(soConsensus);
    for (size_t n = 0; n < aConsensusQualities.size(); ++n) {
      // the letter as given, case included
      (*pContig)[int(n) + 1].cBase_ = szConsensus[n];
      (*pContig)[int(n) + 1].ucQuality_ = (unsigned char)aConsensusQualities[n];
    }
    pContig->setUnpaddedPositionsArray();
    int nRead = 0;
    for (const voteRead& r : aReads) {
      LocatedFragment* p =
          new LocatedFragment(RWCString(("read" + std::to_string(++nRead)).c_str()), r.bComplemented, pContig.get(), 1);
      RWCString soBases(r.szBases);
      p->setSequence(soBases);
      for (size_t n = 0; n < r.aQualities.size(); ++n) (*p)[int(n) + 1].ucQuality_ = (unsigned char)r.aQualities[n];
      p->nAlignClipStart_ = 1;
      p->nAlignClipEnd_ = p->length();
      p->bWholeReadUnaligned_ = false;
      pContig->addLocatedFragment(p);
      apReads.push_back(p);
    }
  }
  ~voteFixture() {
    // the contig leaves its reads and tags to their owner
    for (LocatedFragment* p : apReads) delete p;
    pContig->aConsensusTags_.clearAndDestroy();
  }
  // One column as text, base then quality, e.g. "a 70".
  std::string soColumn(int p) const {
    return std::string(1, (*pContig)[p].cBase_) + " " + std::to_string((*pContig)[p].ucQuality_);
  }
};

TEST(RecalculateConsensusBases, AVoteWeightedByQualities) {
  // The expected qualities fit adding the best quality for the winning base on each strand: 40 +
  // 30 = 70 for the a's, 30 + 20 = 50 for the pads, and 60 + 60 = 120 capped to 90. Among edited
  // read qualities, 98 counts 0 and 99 counts 60, so one c at 99 beats two a's at 98.
  const struct {
    const char* szCase;
    const char* szOld;
    int nOldQuality;
    std::vector<voteRead> aReads;
    bool bAlsoWhereBaseStays;
    const char* szResult;
    const char* szTagComment;  // null: no tag
  } aCases[] = {
      {"three reads of a outvote one of c", "c", 10,
       {{"a", {20}, false}, {"a", {30}, true}, {"a", {40}, false}, {"c", {50}, false}}, false, "a 70",
       "old base: c"},
      {"a tie goes to the lower base", "t", 10, {{"c", {40}, false}, {"g", {40}, false}}, false, "c 40",
       "old base: t"},
      {"an old base in the tie stays as it was", "g", 10, {{"c", {40}, false}, {"g", {40}, false}}, false, "g 10",
       nullptr},
      {"... or keeps its base with a new quality", "g", 10, {{"c", {40}, false}, {"g", {40}, false}}, true, "g 40",
       nullptr},
      {"an upper-case base keeping its letter is no change", "G", 10, {{"c", {40}, false}, {"g", {40}, false}},
       true, "G 40", nullptr},
      {"an upper-case base outvoted is a change", "C", 10, {{"a", {40}, false}}, false, "a 40", "old base: C"},
      {"an edited consensus base is left alone", "c", 99, {{"a", {50}, false}}, true, "c 99", nullptr},
      {"no read: n", "a", 30, {}, true, "n 0", "old base: a"},
      {"no voting quality: the base most reads have, on both strands", "t", 10,
       {{"g", {0}, false}, {"c", {0}, false}, {"g", {0}, true}}, true, "g 0", "old base: t"},
      {"edited read qualities count 0 and 60, x counts 0", "t", 10,
       {{"a", {98}, false}, {"a", {98}, false}, {"c", {99}, false}, {"x", {90}, false}}, false, "c 60",
       "old base: t"},
      {"pads vote too", "a", 10, {{"*", {30}, false}, {"*", {20}, true}}, false, "* 50", "old base: a"},
      {"the highest quality is capped at 90", "t", 10, {{"g", {60}, false}, {"g", {60}, true}}, false, "g 90",
       "old base: t"},
  };
  for (const auto& c : aCases) {
    // A one-column consensus; the range 0..11 overhangs it on both sides. With the third argument
    // true, a changed base leaves one automatedEdit tag naming the old base. The last argument
    // says whether a column whose base stays still takes the new quality.
    voteFixture f(c.szOld, {c.nOldQuality}, c.aReads);
    f.pContig->recalculateConsensusBases(0, 11, true, c.bAlsoWhereBaseStays);
    EXPECT_EQ(f.soColumn(1), c.szResult) << c.szCase;
    if (!c.szTagComment) {
      EXPECT_EQ(f.pContig->aConsensusTags_.length(), 0) << c.szCase;
      continue;
    }
    ASSERT_EQ(f.pContig->aConsensusTags_.length(), 1) << c.szCase;
    tag* pTag = f.pContig->aConsensusTags_[0];
    EXPECT_EQ(std::string(pTag->soType_.data()), "automatedEdit");
    EXPECT_EQ(std::string(pTag->soComment_.data()), c.szTagComment) << c.szCase;
    EXPECT_EQ(pTag->nPaddedConsPosStart_, 1);
    EXPECT_EQ(pTag->nPaddedConsPosEnd_, 1);
  }
}

TEST(RecalculateConsensusBases, TheReferenceReadDoesNotVoteAndOnlyAlignedPartsDo) {
  voteFixture f("ttt", {10, 10, 10}, {{"ggg", {50, 50, 50}, false}, {"ccc", {20, 20, 20}, false}});
  // Read 1, the reference, does not vote, and read 2 votes only from column 2. Column 1 keeps t 10
  // and column 2 takes c 20. With the third argument false, even that change leaves no tag.
  f.pContig->pReferenceRead_ = f.apReads[0];
  f.apReads[1]->nAlignClipStart_ = 2;
  f.pContig->recalculateConsensusBases(1, 3, false, false);
  EXPECT_EQ(f.soColumn(1), "t 10");
  EXPECT_EQ(f.soColumn(2), "c 20");
  EXPECT_EQ(f.pContig->aConsensusTags_.length(), 0);
}

TEST(RecalculateConsensusBases, ARangeOutsideTheConsensusIsClampedToIt) {
  voteFixture f("acgt", {10, 10, 10, 10}, {{"tttt", {30, 30, 30, 30}, false}});
  // The range 0..14 is clamped to 1..4, so all four columns take the single read's t 30. A start
  // after the end changes nothing.
  f.pContig->recalculateConsensusBases(0, 14, false, true);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(f.soColumn(p), "t 30") << p;
  f.pContig->recalculateConsensusBases(5, 3, false, true);  // empty: nothing
  EXPECT_EQ(f.soColumn(4), "t 30");
}

}  // namespace
