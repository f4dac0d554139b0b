// Sequence regions, the questions asked about one placed read (fake and
// chimeric reads, high-quality segments, unaligned high-quality parts,
// serious discrepancies, average quality, windows of pads, traces worth
// showing) and padded pieces of contigs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gotoList.h"
#include "modelHooks.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "settingFor.h"
#include "paddedPieceOfRead.h"
#include "regionOfSequenceArray.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// "start..end description" of every entry
std::vector<std::string> aEntries(gotoList& l) {
  std::vector<std::string> a;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) {
    const gotoItem* p = l.apGotoItem_[n];
    a.push_back(std::to_string(p->nPaddedStart_) + ".." + std::to_string(p->nPaddedEnd_) + " " +
                s(p->soDescription_));
  }
  return a;
}

// A fixed pattern whose n / 3 term shifts it, so it repeats every six bases instead of every four.
std::string sBasesOfLength(int nLength) {
  std::string sBases;
  for (int n = 0; n < nLength; ++n) sBases += "acgt"[(n * 7 + n / 3) % 4];
  return sBases;
}

}  // namespace

// ---- sequence regions ----

TEST(RegionOfSequenceArray, OverlappingRegionOfEachQuery) {
  // Regions are appended out of order, and resort puts chr1 100..200 before chr1 300..400.
  regionOfSequenceArray a("addNewReads::pRegionsArray_");
  regionOfSequence r2("chr1", 300, 400), r1("chr1", 100, 200);
  a.append(&r2);
  a.append(&r1);
  a.resort();
  struct {
    const char* szName;
    int nStart, nEnd;
    const regionOfSequence* pExpected;
  } aCases[] = {
      {"chr1", 150, 160, &r1}, {"chr1", 200, 250, &r1},  // ends are inclusive
      {"chr1", 250, 260, nullptr},  // passes the first, stops at the second
      {"chr1", 350, 500, &r2},
      {"chr1", 50, 150, nullptr},   // sorts before every region
      {"chr2", 120, 130, nullptr},  // walks to the end of the list
      {"chr0", 1, 1000, nullptr},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(c.nStart));
    const regionOfSequence query(c.szName, c.nStart, c.nEnd);
    EXPECT_EQ(a.pGetOverlappingRegion(&query), c.pExpected);
  }

  // Here chr0 sorts before chr1, so the lookup walks past it before reaching r3.
  regionOfSequenceArray b;
  regionOfSequence r0("chr0", 1, 10), r3("chr1", 100, 200);
  b.append(&r3);
  b.append(&r0);
  b.resort();
  const regionOfSequence query("chr1", 50, 150);
  EXPECT_EQ(b.pGetOverlappingRegion(&query), &r3);  // the walk starts at chr0 and passes it
  regionOfSequenceArray empty;
  EXPECT_EQ(empty.pGetOverlappingRegion(&query), nullptr);
}

// ---- read regions and checks ----

TEST(ReadChecks, FakeAndChimericReads) {
  modelFixture f("acgtacgtac");
  sorvelParameters* pCP = pModelParameters();
  LocatedFragment* pC1 = f.pAddRead("t1.c1", "acgt", 1);
  LocatedFragment* pA = f.pAddRead("t2.a", "acgt", 1);
  LocatedFragment* pAb = f.pAddRead("t3.ab", "acgt", 1);
  LocatedFragment* pFlagged = f.pAddRead("t4.b1", "acgt", 1);
  pFlagged->bFakeRead_ = true;
  {
    // With the extension rule on, .c1 and .a count as fake and .ab does not. A read with
    // bFakeRead_ set is fake either way.
    settingFor<bool> on(pCP->bFakeReadsSpecifiedByFilenameExtension_, true);
    EXPECT_TRUE(pC1->bIsAFakeRead());
    EXPECT_TRUE(pA->bIsAFakeRead());
    EXPECT_FALSE(pAb->bIsAFakeRead());
    EXPECT_TRUE(pFlagged->bIsAFakeRead());
  }
  {
    settingFor<bool> off(pCP->bFakeReadsSpecifiedByFilenameExtension_, false);
    EXPECT_FALSE(pC1->bIsAFakeRead());
    EXPECT_TRUE(pFlagged->bIsAFakeRead());
  }
  EXPECT_FALSE(pAb->bIsChimeric());
  // A chimera tag over 2..3 makes the read chimeric.
  f.pAddReadTag(pAb, "chimera", 2, 3);
  EXPECT_TRUE(pAb->bIsChimeric());
}

TEST(ReadChecks, HighQualitySegments) {
  modelFixture f("acgt*acgtacgt");
  LocatedFragment* p = f.pAddRead("r", "acgt*acgtacgt", 1);
  // low, then high, then low quality
  const int aQualities[] = {2, 2, 40, 40, 40, 40, 40, 40, 40, 40, 2, 2, 2};
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)aQualities[n - 1];
  // The segment 3..10 spans eight columns, but one is the pad at 5, so the unpadded length is 7.
  p->calculateHighQualitySegmentOfRead();
  EXPECT_FALSE(p->bNoHighQualitySegment_);
  EXPECT_EQ(p->nQualityClipStart_, 3);
  EXPECT_EQ(p->nQualityClipEnd_, 10);
  EXPECT_EQ(p->nGetHighQualitySegmentLengthSortOfUnpadded(), 7);  // a pad inside

  int nStart = 0, nEnd = 0;
  // With 0.05 the user-defined segment is expected to be 3..9.
  EXPECT_TRUE(p->bGetUserDefinedHighQualitySegment(0.05, nStart, nEnd));
  EXPECT_EQ(nStart, 3);
  EXPECT_EQ(nEnd, 9);

  p->nAlignClipStart_ = 10;
  p->nAlignClipEnd_ = 50;
  p->nQualityClipStart_ = 60;
  p->nQualityClipEnd_ = 90;
  // The aligned high-quality segment is the overlap of 10..50 and 60..90: start max(10, 60) = 60
  // and end min(50, 90) = 50. That is empty, so the call returns false but still writes both ends.
  // With the quality start at 20 the result is 20..50.
  EXPECT_FALSE(p->bGetAlignedHighQualitySegment(nStart, nEnd));
  EXPECT_EQ(nStart, 60);
  EXPECT_EQ(nEnd, 50);
  p->nQualityClipStart_ = 20;
  EXPECT_TRUE(p->bGetAlignedHighQualitySegment(nStart, nEnd));
  EXPECT_EQ(nStart, 20);
  EXPECT_EQ(nEnd, 50);

  LocatedFragment* pLow = f.pAddRead("low", "acgt", 1);
  // Every base has quality 1, so no segment is found. bNoHighQualitySegment_ is set, and the old
  // clip start 7 is kept.
  for (int n = 1; n <= 4; ++n) (*pLow)[n].ucQuality_ = 1;
  pLow->nQualityClipStart_ = 7;
  pLow->calculateHighQualitySegmentOfRead();
  EXPECT_TRUE(pLow->bNoHighQualitySegment_);
  EXPECT_EQ(pLow->nQualityClipStart_, 7);  // left as it was
  EXPECT_EQ(pLow->nGetHighQualitySegmentLengthSortOfUnpadded(), 0);
}

TEST(ReadChecks, UnalignedHighQualityRegions) {
  const std::string sBases = sBasesOfLength(350);
  modelFixture f(sBases.c_str());
  sorvelParameters* pCP = pModelParameters();
  settingFor<int> shortest(pCP->nIgnoreUnalignedHighQualitySegmentsShorterThanThis_, 20);
  // Each read spans all 350 bases from 1, so read and consensus positions coincide.
  auto read = [&](const char* szName, int nQs, int nQe, int nAs, int nAe) {
    LocatedFragment* p = f.pAddRead(szName, sBases.c_str(), 1);
    p->nQualityClipStart_ = nQs;
    p->nQualityClipEnd_ = nQe;
    p->nAlignClipStart_ = nAs;
    p->nAlignClipEnd_ = nAe;
    return p;
  };
  struct {
    LocatedFragment* pRead;
    bool bInclude;
    std::vector<std::string> aExpected;
  } aCases[] = {
      {read("both sides", 100, 300, 150, 250), false,
       {"100..149 50 unaligned high quality", "251..300 50 unaligned high quality"}},
      {read("inside", 160, 240, 150, 250), false, {}},
      {read("wholly outside", 10, 40, 150, 250), false, {"10..40 31 unaligned high quality"}},
      {read("short", 100, 260, 110, 250), false, {}},  // 10 and 10 bases
  };
  for (auto& c : aCases) {
    SCOPED_TRACE(s(c.pRead->soName_));
    ownedList l;
    c.pRead->addUnalignedHighQualityRegionsToList(&l, c.bInclude);
    EXPECT_EQ(aEntries(l), c.aExpected);
    // The too-long check is expected to be true exactly when the list got an entry.
    EXPECT_EQ(c.pRead->bUnalignedHighQualityRegionTooLong(c.bInclude), !c.aExpected.empty());
  }

  // 30 bases right of the aligned part, 15 of them under a chimera tag
  LocatedFragment* pChimera = read("chimera", 100, 300, 100, 270);
  // Right of 270 the unaligned part is 271..300, 30 bases. The tag covers 280..294, 15 bases,
  // leaving 15, which is under 20.
  f.pAddReadTag(pChimera, "chimera", 280, 294);
  EXPECT_EQ(pChimera->nUnpaddedBasesNotInChimeraTag(271, 300), 15);
  EXPECT_FALSE(pChimera->bUnalignedHighQualityRegionTooLong(false));

  // a part of pads and x counts nothing
  LocatedFragment* pVector = read("vector", 100, 300, 100, 270);
  // Odd columns become x and even columns become pads, so none of 271..300 counts.
  for (int c = 271; c <= 300; ++c) pVector->ntGetFragFromConsPos(c).setBase(c % 2 ? 'x' : '*');
  EXPECT_EQ(pVector->nUnpaddedBasesNotInChimeraTag(271, 300), 0);
  EXPECT_FALSE(pVector->bUnalignedHighQualityRegionTooLong(false));

  LocatedFragment* pUnaligned = read("unaligned", 100, 300, 150, 250);
  // For a wholly unaligned read the check is false with the flag false. With the flag true, the
  // whole segment 100..300 (201 bases) is listed, and the full description starts with the contig
  // name, then the read name.
  pUnaligned->bWholeReadUnaligned_ = true;
  EXPECT_FALSE(pUnaligned->bUnalignedHighQualityRegionTooLong(false));
  ownedList l;
  pUnaligned->addUnalignedHighQualityRegionsToList(&l, true);
  EXPECT_EQ(aEntries(l), std::vector<std::string>{"100..300 201 unaligned high quality"});
  EXPECT_EQ(s(l.apGotoItem_[0]->soFullDescription_).find("Contig1     unaligned"), 0u);

  LocatedFragment* pNoSegment = read("no segment", 100, 300, 150, 250);
  // A read with no high-quality segment is never too long, even with the flag true.
  pNoSegment->bNoHighQualitySegment_ = true;
  EXPECT_FALSE(pNoSegment->bUnalignedHighQualityRegionTooLong(true));
}

TEST(ReadChecks, SeriousHighQualityDiscrepancies) {
  modelFixture f("acgtacgtac");
  sorvelParameters* pCP = pModelParameters();
  settingFor<int> threshold(pCP->nQualityThresholdForFindingHighQualityDiscrepancies_, 40);
  LocatedFragment* p = f.pAddRead("r", "acgtccgtac", 1);  // differs at 5
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 50;
  (*p)[5].ucQuality_ = 98;  // edited low: counts 0
  // Only position 5 differs, and its quality 98 counts as 0, which is below 40. At threshold 0 it
  // does count.
  EXPECT_FALSE(p->bHasSeriousHighQualityDiscrepancies());
  {
    settingFor<int> zero(pCP->nQualityThresholdForFindingHighQualityDiscrepancies_, 0);
    EXPECT_TRUE(p->bHasSeriousHighQualityDiscrepancies());
  }
  (*p)[5].ucQuality_ = 99;  // edited high: counts 60
  // 99 counts as 60, which reaches 40. The compression tag over 4..6 then covers position 5.
  EXPECT_TRUE(p->bHasSeriousHighQualityDiscrepancies());
  f.pAddReadTag(p, "compression", 4, 6);
  EXPECT_FALSE(p->bHasSeriousHighQualityDiscrepancies());
  p->nAlignClipEnd_ = 4;  // outside the aligned part it does not count either
  p->aTags_.clearAndDestroy();
  EXPECT_FALSE(p->bHasSeriousHighQualityDiscrepancies());
  p->bWholeReadUnaligned_ = true;
  // A wholly unaligned read refuses every position, here 3.
  EXPECT_FALSE(p->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(3));
}

TEST(ReadChecks, AlignedPartMargin) {
  modelFixture f(sBasesOfLength(40).c_str());
  LocatedFragment* p = f.pAddRead("r", sBasesOfLength(40).c_str(), 1);
  p->nAlignClipStart_ = 10;
  p->nAlignClipEnd_ = 30;
  // The aligned part is 10..30 with a margin of 5. 15 and 25 are accepted; 14 and 26 lie within
  // the margin of an end.
  settingFor<int> margin(pModelParameters()->nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_, 5);
  EXPECT_FALSE(p->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(14));
  EXPECT_TRUE(p->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(15));
  EXPECT_TRUE(p->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(25));
  EXPECT_FALSE(p->bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(26));
}

TEST(ReadChecks, AverageQualityInWindow) {
  modelFixture f(sBasesOfLength(25).c_str());
  LocatedFragment* p = f.pAddRead("r", sBasesOfLength(20).c_str(), 3);
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)n;
  // read base k at consensus k + 2: bases 10..15 to the right, 9..6 to the left
  EXPECT_FLOAT_EQ(p->fGetAverageQualityInWindow(12, 10), 105.0f / 10);
  (*p)[12].ucQuality_ = 99;  // counts 60
  EXPECT_FLOAT_EQ(p->fGetAverageQualityInWindow(12, 10), (105.0f - 12 + 60) / 10);
  (*p)[11].setBase('*');  // a pad is passed over: one more base to the right
  EXPECT_FLOAT_EQ(p->fGetAverageQualityInWindow(12, 10), (105.0f - 12 + 60 - 11 + 16) / 10);
  // at the read's end the window takes more from the left
  EXPECT_FLOAT_EQ(p->fGetAverageQualityInWindow(22, 4), (20.0f + 19 + 18 + 17) / 4);
  // A window of width 0 averages to 0.
  EXPECT_FLOAT_EQ(p->fGetAverageQualityInWindow(23, 0), 0.0f);
}

TEST(ReadChecks, WindowsOfPadsAndPositionsInTheDirectionOfSequencing) {
  modelFixture f("acgtacgtacgtacgtac");
  //                                         1234567890123456
  LocatedFragment* p = f.pAddRead("r", "ac**gtac***gtac**", 2);
  int nStart = 0;
  bool bNotFound = true;
  p->findNextWindowOfPads(1, 2, nStart, bNotFound);
  EXPECT_FALSE(bNotFound);
  EXPECT_EQ(nStart, 4);
  p->findNextWindowOfPads(6, 3, nStart, bNotFound);
  EXPECT_EQ(nStart, 10);
  p->findNextWindowOfPads(13, 2, nStart, bNotFound);  // the run at the read's end is out of reach
  EXPECT_TRUE(bNotFound);
  // Searching back from 17 finds 11, the last two columns of 10..12. From 9 it finds 4, and from 3
  // it finds nothing.
  p->findPrevWindowOfPads(17, 2, nStart, bNotFound);
  EXPECT_FALSE(bNotFound);
  EXPECT_EQ(nStart, 11);
  p->findPrevWindowOfPads(9, 2, nStart, bNotFound);
  EXPECT_EQ(nStart, 4);
  p->findPrevWindowOfPads(3, 2, nStart, bNotFound);
  EXPECT_TRUE(bNotFound);

  // a complemented read counts from its right end
  LocatedFragment* pC = f.pAddRead("c", "acg*tac", 3, true);
  // Counting from the right: c at 9 is 1, a is 2, t is 3, the pad at 6 is skipped, and g at 5 is
  // 4.
  EXPECT_EQ(pC->nUnpaddedConsPosFromOrientedUnpaddedFragPos(1), 9);
  EXPECT_EQ(pC->nUnpaddedConsPosFromOrientedUnpaddedFragPos(4), 5);
}

TEST(ReadChecks, TraceWorthShowing) {
  modelFixture f("acgtacgtac");
  // Six bases from 3, so the read covers consensus 3..8.
  LocatedFragment* p = f.pAddRead("r", "acgtac", 3);
  f.addPeaks(p, 10);
  EXPECT_THROW(p->bOKToShowThisTraceInShowAllTraces(5), ProgramLogicError);  // no trace loaded

  static int nTraceHeight = 0;
  static std::vector<int> aSamplesAsked;
  modelHooks saved = getModelHooks();
  // Capture-less, so it uses statics. It records every sample asked for and returns four times the
  // height.
  getModelHooks().pfnGetSumOfTraceChannelsAtPoint = [](TraceFile*, int nPoint) -> long long {
    aSamplesAsked.push_back(nPoint);
    return 4LL * nTraceHeight;
  };
  int nDummy = 0;
  // pTraceFile_ only has to be non-null here; the hook never uses it.
  p->pTraceFile_ = reinterpret_cast<TraceFile*>(&nDummy);

  nTraceHeight = 1;
  // Positions 2 and 9 lie outside the read's 3..8.
  EXPECT_FALSE(p->bOKToShowThisTraceInShowAllTraces(2));
  EXPECT_FALSE(p->bOKToShowThisTraceInShowAllTraces(9));
  EXPECT_TRUE(p->bOKToShowThisTraceInShowAllTraces(5));
  // read base 3 at consensus 5: samples from the peak of base 2 to that of base 4
  EXPECT_EQ(aSamplesAsked, (std::vector<int>{20, 25, 30, 35, 40}));
  nTraceHeight = 0;
  EXPECT_FALSE(p->bOKToShowThisTraceInShowAllTraces(5));  // a flat trace
  nTraceHeight = 1;
  f.pAddReadTag(p, "Needed", 4, 6);
  EXPECT_TRUE(p->bOKToShowThisTraceInShowAllTraces(5));  // a whole tag type must be listed
  // A dataNeeded tag over 4..6 hides position 5, but not 3 outside it.
  f.pAddReadTag(p, "dataNeeded", 4, 6);
  EXPECT_FALSE(p->bOKToShowThisTraceInShowAllTraces(5));
  EXPECT_TRUE(p->bOKToShowThisTraceInShowAllTraces(3));

  // The pointer to the local is cleared and the saved hooks are restored before leaving.
  p->pTraceFile_ = nullptr;
  getModelHooks() = saved;
}

// ---- padded pieces of contigs ----

TEST(PaddedPieceOfRead, PositionsAndQualities) {
  modelFixture f("ttacg*tagg");
  Contig* pC = f.pContig.get();
  // Each consensus column gets a quality of 10 times its index, except column 4, which gets 99.
  for (int n = 1; n <= pC->length(); ++n) (*pC)[n].ucQuality_ = (unsigned char)(10 * n);
  (*pC)[4].ucQuality_ = 99;

  // a c * g t anchored at column 0 to consensus 3 (unpadded 3)
  paddedPieceOfRead piece("top", "ac*gt", 0, 3, pC, 1, 2, 3, 4, false);
  std::vector<int> aPositions;
  for (int c = 0; c < 5; ++c) aPositions.push_back(piece.nUnpaddedContigPosFromZeroBasedPaddedPos(c));
  EXPECT_EQ(aPositions, (std::vector<int>{3, 4, 4, 5, 6}));
  EXPECT_EQ(piece.nGetLeftMostUnpaddedConsPosOfAlignment(), 3);
  EXPECT_EQ(piece.nGetRightMostUnpaddedConsPosOfAlignment(), 6);
  // the pad column gets the quality of its left neighbour; 99 counts 60
  std::vector<int> aQualities;
  for (int c = 0; c < 5; ++c) aQualities.push_back(piece.aBaseAndPadQualities_[c]);
  // a at column 3 has 30. c at column 4 has 99, counted as 60. The pad copies 60. g at column 5
  // has 50, and t at column 7 has 70, since column 6 is the contig pad.
  EXPECT_EQ(aQualities, (std::vector<int>{30, 60, 60, 50, 70}));

  // a row along the reverse complement, anchored at unpadded 6 (a against
  // t): positions decrease
  paddedPieceOfRead back("bottom", "ac*gt", 0, 7, pC, 0, 0, 0, 0, true);
  aPositions.clear();
  for (int c = 0; c < 5; ++c) aPositions.push_back(back.nUnpaddedContigPosFromZeroBasedPaddedPos(c));
  EXPECT_EQ(aPositions, (std::vector<int>{6, 5, 5, 4, 3}));

  // leading blanks get quality 0 and still advance the position
  paddedPieceOfRead blanks("blanks", "  acg", 2, 3, pC, 0, 0, 0, 0, false);
  EXPECT_EQ(blanks.nGetLeftMostUnpaddedConsPosOfAlignment(), 1);
  EXPECT_EQ(blanks.aBaseAndPadQualities_[0], 0);
  EXPECT_EQ(blanks.aBaseAndPadQualities_[2], 30);

  // A pad in the anchor column, a base that disagrees with the consensus there, and x in a reverse
  // piece are each expected to throw.
  EXPECT_THROW(paddedPieceOfRead("pad", "a*c", 1, 3, pC, 0, 0, 0, 0, false), ProgramLogicError);
  EXPECT_THROW(paddedPieceOfRead("wrong", "gc", 0, 3, pC, 0, 0, 0, 0, false), ProgramLogicError);
  EXPECT_THROW(paddedPieceOfRead("bad", "x", 0, 3, pC, 0, 0, 0, 0, true), ProgramLogicError);

  // columns that disagree are each reported, then the piece is refused
  testing::internal::CaptureStderr();
  try {
    // aggtt walks unpadded 3..7, skipping the contig pad. g against c at 4 and t against a at 7
    // disagree, and each is printed as piece base, consensus base and unpadded position before the
    // exception.
    paddedPieceOfRead("mismatched", "aggtt", 0, 3, pC, 0, 0, 0, 0, false);
    FAIL() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()).find("mismatched program bug--see xterm for details\n"), 0u);
  }
  const std::string sErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(sErr.find("mis g c 4\n"), std::string::npos) << sErr;
  EXPECT_NE(sErr.find("mis t a 7\n"), std::string::npos) << sErr;
}
