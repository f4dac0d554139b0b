/*
 * Checks the contig's padded/unpadded position tables, consensus access and conversions, read
 * lists and lookups, contig views and consensus extraction, using a local fixture that builds a
 * contig from a consensus string and attaches reads spanning their full length. Tests that change
 * the global model setting for very long reads put back 10000 at the end. Views and returned
 * character arrays are owned by the test and deleted after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "contigView.h"
#include "modelSettings.h"
#include "modelTestHelpers.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// A contig with its consensus and reads, all deleted together.
struct contigFixture {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;

  explicit contigFixture(const char* szConsensus, const char* szName = "Contig1") {
    // The complement base table is set before any contig is built, so complementing calls find it
    // ready.
    setComplementBaseTable();
    pContig.reset(new Contig((char*)szName, 4, 1, false, nullptr));
    RWCString so(szConsensus);
    pContig->setSequence(so);
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
  }
  LocatedFragment* pAddRead(const char* szName, const char* szBases, int nAlignStart,
                            bool bComplemented = false) {
    auto* p = new LocatedFragment(RWCString(szName), bComplemented, pContig.get(), nAlignStart);
    RWCString so(szBases);
    p->setSequence(so);
    // Both clip pairs cover the whole read, from nAlignStart to the read's align end.
    p->nQualityClipStart_ = p->nAlignClipStart_ = nAlignStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    aReads.emplace_back(p);
    pContig->addLocatedFragment(p);
    return p;
  }
  // Resets the contig explicitly, so it is destroyed while the reads in aReads still exist; by
  // default aReads, declared later, would go first.
  ~contigFixture() { pContig.reset(); }
};

std::vector<std::string> aNamesInView(ContigView* pView) {
  std::vector<std::string> a;
  // The view is deleted after its names are copied, so callers pass ownership of a freshly made
  // view.
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) a.push_back(pView->pLocatedFragmentGet(n)->soGetName().data());
  delete pView;
  return a;
}

}  // namespace

TEST(PositionTables, BothDirectionsInsideAndOutside) {
  contigFixture f("a*c**g");
  unpaddedFromPadded& u = f.pContig->unpaddedFromPadded_;
  std::vector<int> a;
  for (int p = 1; p <= 6; ++p) a.push_back(u.nUnpaddedFromPadded(p));
  // A pad takes the unpadded number of the base to its left: the pads at 2, 4 and 5 read as 1, 2
  // and 2.
  EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 2, 3}), a);
  EXPECT_THROW(u.nUnpaddedFromPadded(0), ProgramLogicError);
  EXPECT_THROW(u.nUnpaddedFromPadded(7), ProgramLogicError);

  paddedFromUnpadded t(f.pContig.get());
  t.setPaddedPositionsArray();
  struct {
    int nUnpadded, nPadded;
  } aCases[] = {{1, 1}, {2, 3}, {3, 6}, {0, 0}, {-2, -2}, {4, 7}, {10, 13}};
  for (const auto& c : aCases) EXPECT_EQ(c.nPadded, t.nPaddedFromUnpadded(c.nUnpadded)) << c.nUnpadded;

  contigFixture fLead("**a");
  // Pads before the first base read as unpadded 0.
  EXPECT_EQ(0, fLead.pContig->unpaddedFromPadded_.nUnpaddedFromPadded(1));
  EXPECT_EQ(1, fLead.pContig->unpaddedFromPadded_.nUnpaddedFromPadded(3));

  contigFixture fPads("***");
  paddedFromUnpadded tPads(fPads.pContig.get());
  tPads.setPaddedPositionsArray();
  // With no bases at all, unpadded 1 lands one past the three padded columns.
  EXPECT_EQ(4, tPads.nPaddedFromUnpadded(1));
}

TEST(PositionTables, RebuildReusesArrayWhenLengthKept) {
  contigFixture f("acgt");
  int* pOld = f.pContig->unpaddedFromPadded_.pUnpaddedPositions_;
  f.pContig->ntideGet(2).cBase_ = '*';
  f.pContig->setUnpaddedPositionsArray();
  EXPECT_EQ(pOld, f.pContig->unpaddedFromPadded_.pUnpaddedPositions_);
  EXPECT_EQ(1, f.pContig->unpaddedFromPadded_.nUnpaddedFromPadded(2));
  // Adding a column changes the length, so the rebuilt table's maximum index becomes 5.
  f.pContig->insertNtideAtPos(Ntide('*', 0), 1);
  f.pContig->setUnpaddedPositionsArray();
  EXPECT_EQ(5, f.pContig->unpaddedFromPadded_.nUnpaddedPositionsMaxIndex_);
}

TEST(Contig, ConsensusAndConversionsFromFixture) {
  contigFixture f("AC*GT", "Ctg7");
  // This read spans -4..3 and the next 2..9, which widens the displayable range to -4..9 while the
  // consensus stays 1..5.
  f.pAddRead("left", "nnnnnnnn", -4);   // -4 .. 3
  f.pAddRead("right", "acgtacgt", 2);   // 2 .. 9
  Contig& c = *f.pContig;
  EXPECT_EQ(-4, c.nGetFirstDisplayableContigPos());
  EXPECT_EQ(9, c.nGetLastDisplayableContigPos());
  // Displayable columns outside the consensus read as a blank with quality 0, while 4 holds the
  // 'g' from "AC*GT" in lower case.
  EXPECT_EQ(' ', c.ntGetCons(-4).cGetBase());
  EXPECT_EQ(0, c.ntGetCons(-4).ucGetQuality());
  EXPECT_EQ(' ', c.ntGetCons(0).cGetBase());
  EXPECT_EQ('g', c.ntGetCons(4).cGetBase());
  EXPECT_EQ(' ', c.ntGetCons(9).cGetBase());
  try {
    c.ntGetCons(-5);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(0u, sMessageOf(e).find("nConsPos = -5 < nFirstDisplayableContigPos_ = -4 in contig Ctg7\n(File 'contig.h', line "));
  }
  try {
    c.ntGetCons(10);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(0u, sMessageOf(e).find("nConsPos = 10 > nLastDisplayableContigPos_ = 9 in contig Ctg7\n"));
  }

  EXPECT_EQ(4, c.nGetUnpaddedSeqLength());
  struct {
    int nPadded, nUnpadded;
  } aToUnpadded[] = {{1, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 6}, {0, 0}, {-2, -2}};
  // Padded 3 is a pad and reads as unpadded 2. Past the end, padded 7 gives 6 because the one pad
  // is subtracted.
  for (const auto& t : aToUnpadded) EXPECT_EQ(t.nUnpadded, c.nUnpaddedIndex(t.nPadded)) << t.nPadded;
  struct {
    int nUnpadded, nPadded;
  } aToPadded[] = {{1, 1}, {3, 4}, {4, 5}, {6, 7}, {8, 9}, {0, 0}, {-4, -4}};
  for (const auto& t : aToPadded) EXPECT_EQ(t.nPadded, c.nPaddedIndex(t.nUnpadded)) << t.nUnpadded;
  try {
    // Unpadded 9 would be padded 10, past the last displayable column 9.
    c.nPaddedIndex(9);
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string::npos, sMessageOf(e).find("contig.cpp:"));
    EXPECT_NE(std::string::npos, sMessageOf(e).find("'nPaddedIndex <= nGetLastDisplayableContigPos()'"));
  }
  EXPECT_THROW(c.nPaddedIndex(-5), ProgramLogicError);

  // after a consensus change the caller's setChanged makes the table rebuild
  c.ntideGet(2).cBase_ = '*';
  c.setUnpaddedPositionsArray();
  c.setChanged();
  // Column 2 as a pad leaves "a**gt", so unpadded 2 is 'g' at padded 4.
  EXPECT_EQ(3, c.nGetUnpaddedSeqLength());
  EXPECT_EQ(4, c.nPaddedIndex(2));

  int nStart = 2, nEnd = 4;
  contigFixture f10("acgtacgtac");
  // In a 10-column contig the range 2..4 mirrors to 11 - 4 .. 11 - 2, i.e. 7..9, with start and
  // end swapped so start stays lower.
  f10.pContig->complementEndPoints(nStart, nEnd);
  EXPECT_EQ(7, nStart);
  EXPECT_EQ(9, nEnd);

  contigFixture fNoReads("acgt");
  fNoReads.pContig->updateFirstAndLastDisplayableContigPos();
  EXPECT_EQ(1, fNoReads.pContig->nGetFirstDisplayableContigPos());
  EXPECT_EQ(4, fNoReads.pContig->nGetLastDisplayableContigPos());
}

TEST(Contig, ReadListsAndLookups) {
  getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_ = 5;
  contigFixture f("acgtacgtacgtacgtacgt");
  f.pAddRead("d", "acgta", 3);
  // Length 6 exceeds the setting of 5, so "b" goes to apVeryLongReads_ and the other three to
  // apLocatedFragment2_.
  f.pAddRead("b", "acgtac", 1);  // one longer than the setting
  f.pAddRead("a", "acg", 3);
  f.pAddRead("c", "ac", 8);
  Contig& c = *f.pContig;
  c.fixReadLists();
  ASSERT_EQ(1, c.apVeryLongReads_.length());
  EXPECT_EQ("b", std::string(c.apVeryLongReads_[0]->soGetName().data()));
  ASSERT_EQ(3, c.apLocatedFragment2_.length());
  // The list holds d and a at start 3 and c at 8. A search for 4 finds c at index 2, and 9 is past
  // every start, giving -1.
  EXPECT_EQ(0, c.apLocatedFragment2_.nFindIndexOfMatchOrSuccessor(3));  // first of equal starts
  EXPECT_EQ(2, c.apLocatedFragment2_.nFindIndexOfMatchOrSuccessor(4));
  EXPECT_EQ(-1, c.apLocatedFragment2_.nFindIndexOfMatchOrSuccessor(9));
  readsSortedByLeftEndPosition empty(0, (char*)"");
  EXPECT_EQ(-1, empty.nFindIndexOfMatchOrSuccessor(1));

  c.sortReadsByPosition();
  EXPECT_EQ(1, c.pLocatedFragmentGet(0)->nGetAlignStart());
  ASSERT_NE(nullptr, c.pLocFragGetByName(RWCString("c")));
  EXPECT_EQ(8, c.pLocFragGetByName(RWCString("c"))->nGetAlignStart());
  EXPECT_EQ(nullptr, c.pLocFragGetByName(RWCString("zz")));
  // Only four reads exist, indices 0..3.
  EXPECT_THROW(c.pLocatedFragmentGet(4), ProgramLogicError);
  getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_ = 10000;
}

TEST(Contig, ViewIncludesOverlappingReadsOnly) {
  getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_ = 10;
  contigFixture f("acgtacgtacgtacgtacgtacgtacgtacgtacgtacgt");  // 40 columns
  f.pAddRead("r1", "acgtacgtac", 1);                            // 1..10
  // The four reads lie at 1..10, 11..14 and 20..27, with r5 at 10..11. Their length of at most 10
  // keeps them off the very-long list, while "long" at 40 goes onto it.
  f.pAddRead("r2", "acgt", 11, true);                           // 11..14
  f.pAddRead("r3", "acgtacgt", 20);                             // 20..27
  f.pAddRead("long", "acgtacgtacgtacgtacgtacgtacgtacgtacgtacgt", 1);  // very long
  LocatedFragment* pR5 = f.pAddRead("r5", "ac", 10, false);
  pR5->soReadPrefix_ = "a-very-long-prefix";
  Contig& c = *f.pContig;

  // The very long read is listed first, then the rest by start column.
  EXPECT_EQ((std::vector<std::string>{"long", "r1", "r5", "r2"}), aNamesInView(c.pGetContigView(10, 11)));
  // touching at a single column counts
  EXPECT_EQ((std::vector<std::string>{"long", "r3", "r2"}), aNamesInView(c.pGetContigView(14, 20)));
  EXPECT_EQ((std::vector<std::string>{"long"}), aNamesInView(c.pGetContigView(30, 40)));
  EXPECT_EQ((std::vector<std::string>{}), aNamesInView(c.pGetContigView(50, 60)));

  ContigView* pView = c.pGetContigView(1, 40);
  // Four forward reads and one complemented read (r2) across the whole contig.
  EXPECT_EQ(4, pView->nForFrags_);
  EXPECT_EQ(1, pView->nRevFrags_);
  EXPECT_EQ(12, pView->nMaxCharsOfReadPrefix_);
  EXPECT_EQ('s', pView->cHowSorted_);
  delete pView;
  try {
    c.pGetContigView(10, 9);
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string::npos, sMessageOf(e).find("contig.cpp:"));
    EXPECT_NE(std::string::npos, sMessageOf(e).find("'nStartConsPos <= nEndConsPos'"));
  }

  contigFixture fEmpty("acgt");
  // Without reads, the view of the consensus columns is empty.
  EXPECT_TRUE(aNamesInView(fEmpty.pContig->pGetContigView(1, 4)).empty());
  getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_ = 10000;
}

TEST(Contig, ConsensusExtraction) {
  contigFixture f("AC*GT");
  Contig& c = *f.pContig;
  RWCString so;
  // The second number is a length, so three columns from column 2 give "c*g" with the pad kept.
  c.getPartOfConsensus(2, 3, so);
  EXPECT_STREQ("c*g", so.data());
  c.getPartOfComplementedConsensus(4, 3, so);
  EXPECT_STREQ("c*g", so.data());
  // The flags are complement and rightwards. From unpadded 2, two bases rightwards give "cg";
  // leftwards and complemented give 'c', 'a' as "gt".
  c.getPartOfUnpaddedConsensus(2, 2, so, false, true);
  EXPECT_STREQ("cg", so.data());
  c.getPartOfUnpaddedConsensus(2, 2, so, true, false);
  EXPECT_STREQ("gt", so.data());
  // Extraction stops at the consensus end: from 4 only "t" remains, from 5 nothing, and leftwards
  // from 3 only three bases exist.
  c.getPartOfUnpaddedConsensus(4, 5, so, false, true);
  EXPECT_STREQ("t", so.data());
  c.getPartOfUnpaddedConsensus(5, 5, so, false, true);
  EXPECT_STREQ("", so.data());
  c.getPartOfUnpaddedConsensus(3, 5, so, false, false);
  EXPECT_STREQ("gca", so.data());
  c.getPartOfUnpaddedConsensus(3, 2, so, true, true);  // rightwards, complemented
  EXPECT_STREQ("ca", so.data());
  EXPECT_THROW(c.getPartOfConsensus(2, 0, so), ProgramLogicError);
  EXPECT_THROW(c.getPartOfConsensus(4, 3, so), ProgramLogicError);
  EXPECT_STREQ("acgt", c.soGetUnpaddedConsensus().data());

  int nLength = -1;
  // The unpadded length comes back through nLength, and the returned array is the caller's to free
  // with delete[].
  char* sz = c.szGetUnpaddedConsensus(nLength, 3);
  EXPECT_EQ(4, nLength);
  EXPECT_STREQ("acgt", sz);
  delete[] sz;
  // Column 3 is the pad; rightwards gives "gt" and leftwards reads 'c' then 'a' as "ca".
  sz = c.szGetUnpaddedConsensusToRightEnd(3);
  EXPECT_STREQ("gt", sz);
  delete[] sz;
  sz = c.szGetUnpaddedConsensusToLeftEnd(3);
  EXPECT_STREQ("ca", sz);
  delete[] sz;
  // Counts are of unpadded bases, so the pad between 'c' and 'g' is skipped, and leftwards from 5
  // two bases give "tg".
  sz = c.szGetPartUnpaddedConsensusToRight(1, 3);
  EXPECT_STREQ("acg", sz);
  delete[] sz;
  sz = c.szGetPartUnpaddedConsensusToLeft(5, 2);
  EXPECT_STREQ("tg", sz);
  delete[] sz;

  c.ntideGet(1).setQuality(40);
  f.pAddRead("r", "acgtacg", -1);
  // The read widens the range to -1..5. Columns -1 and 0 are blank, and column 1 with quality 40
  // shows in upper case while 'c' and the pad stay lower case.
  EXPECT_STREQ("  Ac*", c.soGetPartOfConsensusUpperOrLower(-1, 3).data());
  sz = c.szGetPartOfConsensus(4, 10);
  EXPECT_STREQ("gt", sz);  // stops at the last displayable column
  delete[] sz;

  contigFixture fPads("**");
  // A consensus of only pads gives length 0 and an empty, still allocated string.
  sz = fPads.pContig->szGetUnpaddedConsensus(nLength, 0);
  EXPECT_EQ(0, nLength);
  EXPECT_STREQ("", sz);
  delete[] sz;
}
