/*
 * Tests contig edits and lookups, each on a fresh modelFixture: trimming the right end, position
 * texts with pads and user numbering, numbering and clone-end tags, library duplicates, bulk
 * changes to x, names, and the high-quality segment. Two tests install hooks in getToolkitHooks()
 * that send popups or run output into the file-level sPopups and osRun. Each of them sets the hook
 * back to null at its end, and clears the captured text before the calls it checks.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "contigView.h"
#include "modelServices.h"
#include "modelTestFixture.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

namespace {

// The run-output hook returns this stream's address. The test resets it with str("") before use,
// because the stream lives as long as the program.
std::ostringstream osRun;
std::ostream* pRunStream() { return &osRun; }
// Popup texts are appended, so the test clears this just before the call it checks.
std::string sPopups;
void popup(const char* sz) { sPopups += sz; }

}  // namespace

TEST(TrimOnRight, ReadsSegmentsAndTagsEndWithTheConsensus) {
  modelFixture f("acgtacgtac");
  LocatedFragment* pA = f.pAddRead("A", "acgtac", 1);
  LocatedFragment* pB = f.pAddRead("B", "tacgtac", 4);
  LocatedFragment* pLate = f.pAddRead("L", "gtac", 7);
  f.addSegment(pA, 1, 5);
  f.addSegment(pB, 6, 10);
  f.pAddConsensusTag("comment", 3, 7);
  // a tag wholly past the new end is dropped with the columns it named
  f.pContig->addConsensusTag(new tag(nullptr, f.pContig.get(), "comment", 8, 9, false, "", "s", "d", false));

  // The snapshot shows that a rejected trim leaves reads, segments and tags unchanged.
  const std::string sBefore = f.sSnapshot();
  try {
    f.pContig->trimConsensusOnRight(11);
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    // rfind(prefix, 0) == 0 checks only the start, because the message goes on with a file name
    // and line.
    EXPECT_EQ(std::string(e.soMessage_.data()).rfind("you are trying to clip at position 11 but the contig only goes to "
                                                     "(padded) position 10\n(File '", 0),
              0u)
        << e.soMessage_.data();
  }
  EXPECT_EQ(sBefore, f.sSnapshot());

  // Trimming at 6 keeps padded 1-5. Reads reaching past 5 get clip ends of 5, and L, which starts
  // at 7, becomes wholly unaligned.
  f.pContig->trimConsensusOnRight(6);
  EXPECT_EQ(5, f.pContig->length());
  EXPECT_EQ(5, pB->nAlignClipEnd_);
  EXPECT_FALSE(pB->bWholeReadUnaligned_);
  EXPECT_TRUE(pLate->bWholeReadUnaligned_);
  EXPECT_EQ(5, pA->nAlignClipEnd_);
  EXPECT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(true));
  ASSERT_EQ(1, f.pContig->aConsensusTags_.length());
  // The 3-7 tag is cut back to end at 5.
  EXPECT_EQ(5, f.pContig->aConsensusTags_[0]->nPaddedConsPosEnd_);
  EXPECT_EQ(5, f.pContig->nGetUnpaddedEndIndex());
}

TEST(PositionTexts, PadsAndUserNumbering) {
  modelFixture f("a**c");
  // Pads after unpadded 1 are written as 1 plus their offset, e.g. padded 3 is "1 (+2)".
  EXPECT_EQ("1", std::string(f.pContig->soUnpaddedIndexPlusPads(1).data()));
  EXPECT_EQ("1 (+1)", std::string(f.pContig->soUnpaddedIndexPlusPads(2).data()));
  EXPECT_EQ("1 (+2)", std::string(f.pContig->soUnpaddedIndexPlusPads(3).data()));
  f.pAddConsensusTag("startNumberingConsensus", 1, 1, " 1001 ");
  // separators only above 9999
  EXPECT_EQ("1002", std::string(f.pContig->soUnpaddedIndexPlusPadsStartingAtUserDefinedPosition(4).data()));
  // taken once: a later tag changes nothing
  f.pAddConsensusTag("startNumberingConsensus", 1, 1, "5");
  f.pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  EXPECT_EQ(1001, f.pContig->nUserDefinedStartNumber_);
}

TEST(NumberingAndCloneEndTags, ReadTagsAfterConsensusTagsAndBadData) {
  getToolkitHooks().pfnPopupErrorMessage = popup;
  modelFixture f("acgtacgt");
  LocatedFragment* pA = f.pAddRead("A", "acgt", 1);
  tag* pCons = f.pAddConsensusTag("cloneEnd", 2, 2, "->");
  f.pAddConsensusTag("startNumberingConsensus", 1, 1, "100");
  tag* pRead = f.pAddReadTag(pA, "cloneEnd", 1, 1, false);
  // A numeric read tag is expected to outrank the consensus tag's 100.
  f.pAddReadTag(pA, "startNumberingConsensus", 1, 1, false)->soMiscData_ = "200";
  f.pAddReadTag(pA, "startNumberingConsensus", 2, 2, false)->soMiscData_ = "12a";
  EXPECT_TRUE(f.pContig->bIsThereAStartNumberingConsensusTag());
  RWTPtrOrderedVector<tag> aCloneEnds(0, "");
  // The read's clone-end tag is listed ahead of the consensus one.
  f.pContig->lookForCloneEndTags2(&aCloneEnds);
  ASSERT_EQ(2, aCloneEnds.length());
  EXPECT_EQ(pRead, aCloneEnds[0]);
  EXPECT_EQ(pCons, aCloneEnds[1]);
  sPopups.clear();
  f.pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  EXPECT_EQ(200, f.pContig->nUserDefinedStartNumber_);
  // The non-numeric 12a is reported in a popup and is not used as the number.
  EXPECT_NE(std::string::npos, sPopups.find(" has misc data: 12a which should be numeric"));
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
}

TEST(LibraryDuplicates, PairsWithTheSameEndsCountOnce) {
  modelFixture f(std::string(500, 'a').c_str());
  auto pRead = [&](const char* sz, int nStart, int nLength, bool bComp) {
    return f.pAddRead(sz, std::string(nLength, 'a').c_str(), nStart, bComp);
  };
  // f1 and f2 both start at 100. Their mates r1 (431-480) and r2 (421-480) both end at 480, so the
  // two pairs have the same outer ends.
  LocatedFragment* pF1 = pRead("f1", 100, 50, false);
  LocatedFragment* pF2 = pRead("f2", 100, 60, false);
  LocatedFragment* pR1 = pRead("r1", 431, 50, true);
  LocatedFragment* pR2 = pRead("r2", 421, 60, true);
  LocatedFragment* pLone = pRead("f3", 100, 50, false);
  pF1->pMate_ = pR1;
  pR1->pMate_ = pF1;
  pF2->pMate_ = pR2;
  pR2->pMate_ = pF2;
  (*pF1)[21].ucQuality_ = 40;
  (*pF2)[21].ucQuality_ = 30;
  std::unique_ptr<ContigView> pView(f.pContig->pGetContigView(120, 120));
  // Of two pairs with the same ends, the one with the lower quality at 120 is flagged, together
  // with its mate. A read with no mate is left alone.
  f.pContig->eliminateLibraryDuplicates(pView.get(), 120);
  EXPECT_FALSE(pF1->bLibraryDuplicate_);
  EXPECT_TRUE(pF2->bLibraryDuplicate_);
  EXPECT_TRUE(pR2->bLibraryDuplicate_);
  EXPECT_FALSE(pLone->bLibraryDuplicate_);
  // an x counts nothing
  (*pF1)[21].cBase_ = 'x';
  f.pContig->eliminateLibraryDuplicates(pView.get(), 120);
  EXPECT_TRUE(pF1->bLibraryDuplicate_);
  EXPECT_FALSE(pF2->bLibraryDuplicate_);
}

TEST(BulkReads, ChangeToXsOnOneSide) {
  getToolkitHooks().pfnRunOutputStream = pRunStream;
  osRun.str("");
  modelFixture f("acgtacgtac");
  LocatedFragment* pA = f.pAddRead("A", "acgt", 1);
  LocatedFragment* pB = f.pAddRead("B", "cgtac", 6);
  // 'r' changes every base from 6 rightwards to x at quality 98, marks the read changed and logs
  // the range.
  f.pContig->changeToXsInAllReads(5, 'r');
  EXPECT_EQ("acgt", sBases(pA));
  EXPECT_EQ("xxxxx", sBases(pB));
  EXPECT_EQ(98, (*pB)[1].ucQuality_);
  EXPECT_TRUE(pB->bChanged_);
  EXPECT_EQ("read B changed to Xs from 6 to 10\n", osRun.str());
  f.pContig->changeToXsInAllReads(1, 'l');
  EXPECT_EQ("xcgt", sBases(pA));
  // Any side other than 'l' or 'r' is rejected.
  EXPECT_THROW(f.pContig->changeToXsInAllReads(1, 'q'), ProgramLogicError);
  f.pContig->highlightAllReads();
  EXPECT_TRUE(pA->bHighlighted_ && pB->bHighlighted_);
  getToolkitHooks().pfnRunOutputStream = nullptr;
}

TEST(ContigNames, FancyAndAbbreviated) {
  modelFixture f("acgt", "Contig12");
  // The abbreviated name drops the "Contig" prefix.
  EXPECT_EQ("12", std::string(f.pContig->soGetAbbreviatedName().data()));
  EXPECT_EQ("Contig12", std::string(f.pContig->soGetFancyName().data()));
  // The test expects the tag's first letter to set the arrow and the rest to give the clone name.
  f.pAddConsensusTag("contigName", 1, 1, "Uclone7");
  EXPECT_EQ("clone7 -> Contig12", std::string(f.pContig->soGetFancyName().data()));
  modelFixture g("acgt", "Contig");
  g.pAddConsensusTag("contigName", 1, 1, "C");
  EXPECT_EQ("<- Contig", std::string(g.pContig->soGetFancyName().data()));
  EXPECT_EQ("Contig", std::string(g.pContig->soGetAbbreviatedName().data()));
}

TEST(HighQualitySegment, LengthsClippedBasesAndPlaces) {
  std::string s(1000, 'a');
  modelFixture f(s.c_str());
  // Quality 40 on 31-970 only, so 30 low bases lie at each end.
  for (int p = 1; p <= 1000; ++p) (*f.pContig)[p].ucQuality_ = (p > 30 && p <= 970) ? 40 : 0;
  EXPECT_EQ(940, f.pContig->nGetHighQualitySegmentLengthUnpadded());
  EXPECT_EQ(30, f.pContig->nGetUnpaddedClippedLowQualityBases(nLeftGap));
  EXPECT_EQ(30, f.pContig->nGetUnpaddedClippedLowQualityBases(nRightGap));
  // The tag goes on the tenth base inside the segment: 31 + 9 = 40 on the left and 970 - 9 = 961
  // on the right.
  EXPECT_EQ(40, f.pContig->nGetGoodPlaceForContigEndPairTag(nLeftGap));
  EXPECT_EQ(961, f.pContig->nGetGoodPlaceForContigEndPairTag(nRightGap));

  modelFixture g("acgtacgtacgtacg");
  for (int p = 1; p <= 15; ++p) (*g.pContig)[p].ucQuality_ = 0;
  EXPECT_EQ(0, g.pContig->nGetHighQualitySegmentLengthUnpadded());
  EXPECT_EQ(0, g.pContig->nGetUnpaddedClippedLowQualityBases(nLeftGap));
  // With no high-quality segment, the tenth base from each end of the 15-base contig is used: 10
  // and 15 - 9 = 6.
  EXPECT_EQ(10, g.pContig->nGetGoodPlaceForContigEndPairTag(nLeftGap));
  EXPECT_EQ(6, g.pContig->nGetGoodPlaceForContigEndPairTag(nRightGap));
  RWCString so;
  // With no segment, the whole consensus is appended, reverse-complemented when the flag is true:
  // "acgtacgtacgtacg" becomes "cgtacgtacgtacgt".
  g.pContig->appendUnpaddedHighQualitySegment(so, true);
  EXPECT_EQ("cgtacgtacgtacgt", std::string(so.data()));
}
