/*
 * Drives the contig's questionable-consensus search by setting the global rule name in the model
 * parameters, collecting the goto list it fills, and comparing positions and description texts.
 * Reads are built with one quality across every base so that summed and per-strand qualities
 * follow from simple counts. Separate tests cover how edited qualities count, counts too large for
 * 16 bits, and the one-column review printed to a redirected output stream.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gotoList.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

LocatedFragment* pRuleRead(modelFixture& f, const std::string& sBases, int nStart, int nQuality, bool bComp = false) {
  // Names are "r" plus the current read count, so they stay distinct as reads are added. Every
  // base of the read gets the same quality.
  LocatedFragment* p = f.pAddRead(("r" + std::to_string(f.aReads.size())).c_str(), sBases.c_str(), nStart, bComp);
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
  return p;
}

// padded position -> shown text, for one rule
std::vector<std::pair<int, std::string>> listed(Contig* pContig, const char* szRule) {
  // The rule name stays set in the global parameters after return. Goto items are freed with
  // clearAndDestroy once their start and description are copied out.
  pModelParameters()->soQuestionableConsensusMethod_ = szRule;
  gotoList l;
  pContig->appendListOfQuestionableConsensusBases(&l);
  std::vector<std::pair<int, std::string>> a;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n)
    a.push_back({l.apGotoItem_[n]->nPaddedStart_, s(l.apGotoItem_[n]->soFullDescription_)});
  l.apGotoItem_.clearAndDestroy();
  return a;
}

std::vector<int> positions(Contig* pContig, const char* szRule) {
  std::vector<int> a;
  for (auto& p : listed(pContig, szRule)) a.push_back(p.first);
  return a;
}

}  // namespace

// Column 2: two reads of g under a; column 4: a, a, g, g under g (one of
// each on each strand); column 6: a pad column where three of four reads
// show c. The reference read is never counted.
TEST(QuestionableConsensus, EachRuleFindsItsColumns) {
  // Column 6 holds a pad in the consensus.
  modelFixture f("aagga*cgtac");
  pRuleRead(f, "agg", 1, 30);
  pRuleRead(f, "agg", 1, 30, true);
  // The strand flag comes from the read count before each add (2, 3, 4, 5), so these four reads
  // alternate forward, complemented, forward, complemented.
  for (const char* sz : {"gaaccg", "gaaccg", "ggaccg", "gga*cg"}) pRuleRead(f, sz, 3, 30, f.aReads.size() % 2);
  // The reference read is added like any other, with high quality and a differing base in every
  // column, yet no column is listed because of it.
  f.pContig->pReferenceRead_ = pRuleRead(f, "tttttttttt", 1, 60);

  auto major = listed(f.pContig.get(), "majorityRule");
  ASSERT_EQ(2u, major.size());
  EXPECT_EQ(4, major[0].first);
  EXPECT_EQ("        Contig1          4 best base vs cons: a g (same # of reads as cons) ", major[0].second);
  EXPECT_EQ(6, major[1].first);
  EXPECT_EQ((std::vector<int>{2, 4, 6}), positions(f.pContig.get(), "SumQualities"));
  EXPECT_EQ((std::vector<int>{2, 4, 6}), positions(f.pContig.get(), "sumbestqualityeachstrand"));
  // Without pads, column 6 drops out of both rules. The flag is restored so later calls see the
  // default.
  pModelParameters()->bNavigateByQuestionableConsensusBasesIncludePads_ = false;
  EXPECT_EQ((std::vector<int>{4}), positions(f.pContig.get(), "majorityRule"));
  EXPECT_EQ((std::vector<int>{2, 4}), positions(f.pContig.get(), "sumQualities"));
  pModelParameters()->bNavigateByQuestionableConsensusBasesIncludePads_ = true;

  auto all = listed(f.pContig.get(), "all");
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ("        Contig1          2 best base vs cons: g a sumqual  strandql missing ", all[0].second);
  EXPECT_EQ("        Contig1          4 best base vs cons: a g sumqual  strandql majority (same # of reads as cons) ",
            all[1].second);
  EXPECT_EQ("        Contig1          5 best base vs cons: c * sumqual  strandql majority", all[2].second);

  // "all" is accepted but "All" is refused, while the other rule names pass in mixed case.
  EXPECT_THROW(listed(f.pContig.get(), "All"), ProgramLogicError);
}

TEST(QuestionableConsensus, CountingQualities) {
  // edited qualities: 99 counts as 60, 98 as 0; x counts 0
  modelFixture f("aaa");
  pRuleRead(f, "a", 1, 50);
  pRuleRead(f, "g", 1, 99);  // 60 beats 50
  pRuleRead(f, "a", 2, 50);
  pRuleRead(f, "g", 2, 98);
  pRuleRead(f, "x", 2, 60);
  // Column 1: the 'g' read at 99 counts 60 against the 'a' read's 50, so it is listed. Column 2:
  // 'g' at 98 and 'x' count 0, leaving 'a' at 50, which agrees with the consensus.
  EXPECT_EQ((std::vector<int>{1}), positions(f.pContig.get(), "sumQualities"));
  // below the minimum quality nothing sums: the best quality on each strand decides
  pModelParameters()->nNavigateByQuestionableConsensusBasesMinQuality_ = 70;
  EXPECT_EQ((std::vector<int>{1}), positions(f.pContig.get(), "sumQualities"));
  pModelParameters()->nNavigateByQuestionableConsensusBasesMinQuality_ = 0;
}

// Counts of one class at one column are not limited to 16 bits.
TEST(QuestionableConsensus, MajorityCountsAboveThirtyTwoThousand) {
  // 33000 reads show 'g' and 3 show 'a' under consensus 'a'. The 'g' count passes 32767, so a
  // 16-bit signed count would wrap and hide the column.
  modelFixture f("a");
  for (int n = 0; n < 33003; ++n) {
    auto* p = new LocatedFragment(RWCString(("r" + std::to_string(n)).c_str()), false, f.pContig.get(), 1);
    RWCString so(n < 3 ? "a" : "g");
    p->setSequence(so);
    // Each read is a single base at column 1, so every clip start and end is column 1.
    p->nAlignClipStart_ = p->nQualityClipStart_ = p->nAlignClipEnd_ = p->nQualityClipEnd_ = 1;
    f.aReads.emplace_back(p);
    f.pContig->addLocatedFragment(p);
  }
  EXPECT_EQ((std::vector<int>{1}), positions(f.pContig.get(), "majorityRule"));
}

TEST(QuestionableConsensus, ReviewOfOneColumn) {
  modelFixture f("acgt");
  // Column 1 gets 'a' at 30 once and 'g' at 20 twice, so 'g' sums to 40 against the consensus 'a'.
  pRuleRead(f, "acgt", 1, 30);
  pRuleRead(f, "gcgt", 1, 20);
  pRuleRead(f, "gcgt", 1, 20);
  char* pBuffer = nullptr;
  size_t nSize = 0;
  // open_memstream collects the printed line in memory. The old stream pointer is put back before
  // fclose, and the buffer is released with free.
  FILE* pFile = open_memstream(&pBuffer, &nSize);
  FILE* pOld = pModelParameters()->pOutput_;
  pModelParameters()->pOutput_ = pFile;
  f.pContig->quibReviewsRecalculateConsensusAlgorithms("Contig1 1   \t", 1);
  pModelParameters()->pOutput_ = pOld;
  fclose(pFile);
  // The spaces and tab at the end of the given prefix do not appear in the printed line.
  EXPECT_EQ("Contig1 1 g (    40 notie) a (     0   tie) strands diff\n", std::string(pBuffer, nSize));
  free(pBuffer);
}
