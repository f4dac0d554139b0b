/*
 * Exercises the read model: name parsing, chemistry and average quality on Fragment, copies of the
 * called bases, and trace loading. On LocatedFragment it covers position conversions,
 * complementing, clip shifts, trace-point lookup, overstrikes and the edit tags they leave. Most
 * tests build a readFixture, which puts one read at a chosen column of a consensus of n's. They
 * then call read methods and compare the read's tags, clips or the consensus columns with expected
 * values. The trace test swaps the model hooks for fakes that report a 1001-point trace and
 * assigns a default-constructed modelHooks at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "modelHooks.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// One read placed in a contig whose consensus it supplies nowhere.
struct readFixture {
  std::unique_ptr<Contig> pContig;
  LocatedFragment* pRead;
  // szBases fills consensus columns nAlignStart onward from left to right, pads written as '*',
  // also for a complemented read, as the oriented-position test relies on.
  readFixture(const char* szBases, int nAlignStart, bool bComplemented = false, int nConsensusLength = 100) {
    // Prepares the complement base table before any read is made or complemented.
    setComplementBaseTable();
    pContig.reset(new Contig((char*)"Contig1", 1, 0, false, nullptr));
    pContig->makeASequenceOfNs(nConsensusLength);
    // Built from the all-n consensus just made, so it must follow makeASequenceOfNs; unpadded
    // lengths and indexes checked in the tests come from this array.
    pContig->setUnpaddedPositionsArray();
    pRead = new LocatedFragment(RWCString("read1"), bComplemented, pContig.get(), nAlignStart);
    RWCString so(szBases);
    pRead->setSequence(so);
    pContig->addLocatedFragment(pRead);
  }
  // The fixture frees the read itself. The destructor body runs before pContig is destroyed, so
  // the read goes while its contig still exists.
  ~readFixture() { delete pRead; }
  // the read's tags as (type, start, end), sorted
  std::vector<std::tuple<std::string, int, int>> aTags() {
    std::vector<std::tuple<std::string, int, int>> a;
    for (int n = 0; n < pRead->aTags_.length(); ++n) {
      tag* p = pRead->aTags_[n];
      a.emplace_back(p->soType_.data(), p->nPaddedConsPosStart_, p->nPaddedConsPosEnd_);
    }
    // Sorted by type, then start, then end, so expected lists need not follow the order in which
    // the read holds its tags.
    std::sort(a.begin(), a.end());
    return a;
  }
  // Adds a tag of the given type over columns nStart to nEnd, for tests that only care where tags
  // move.
  void addTag(const char* szType, int nStart, int nEnd) {
    pRead->addTag(new tag(pRead, nullptr, szType, nStart, nEnd, false, "", "test", "", false));
  }
};

using tagList = std::vector<std::tuple<std::string, int, int>>;

}  // namespace

TEST(Fragment, KindsTemplatesAndAverageQuality) {
  struct {
    const char* szName;
    const char* szTemplate;
  } aTemplates[] = {{"abc", "abc"}, {"abc.s1", "abc"}, {".x", ""}};
  for (const auto& c : aTemplates) {
    Fragment frag(RWCString(c.szName), false);
    EXPECT_STREQ(c.szTemplate, frag.soGetTemplateName().data()) << c.szName;
  }
  struct {
    const char* szName;
    const char* szChemistry;
    bool bDyePrimer;
  } aChemistry[] = {{"r1.x1", "prim", true}, {"r1.x1", "", false}, {"r1", "", true}, {"r1.s1", "", true},
                    {"r1.s1", "term", false}};
  for (const auto& c : aChemistry) {
    Fragment frag(RWCString(c.szName), false);
    frag.soChemistry_ = c.szChemistry;
    EXPECT_EQ(c.bDyePrimer, frag.bIsDyePrimerNotDyeTerminator()) << c.szName << c.szChemistry;
  }
  // The type bac is taken from the name a_bac.s1; bac and cos count as whole-clone templates, puc
  // does not.
  Fragment bac(RWCString("a_bac.s1"), false);
  EXPECT_TRUE(bac.bIsWholeCloneTemplateNotSubcloneTemplate());
  EXPECT_STREQ("bac", bac.soTemplateType_.data());
  Fragment cos(RWCString("a.s1"), false);
  cos.soTemplateType_ = "cos";
  EXPECT_TRUE(cos.bIsWholeCloneTemplateNotSubcloneTemplate());
  cos.soTemplateType_ = "puc";
  EXPECT_FALSE(cos.bIsWholeCloneTemplateNotSubcloneTemplate());

  Fragment frag(RWCString("q"), false);
  RWCString so("ac*g");
  frag.setSequence(so);
  // All four positions get 99, the pad included. The expected average of 60, not 99, shows the
  // stored 99 is not averaged as it stands.
  for (int n = 1; n <= 4; ++n) frag.ntideGet(n).setQuality(99);
  frag.setAverageBaseQuality();
  EXPECT_FLOAT_EQ(60.0f, frag.fAverageBaseQuality_);

  // With the chromat name no_chromat no copy of the called bases is made. With q.ab1 a copy
  // appears holding 3 bases: the 4 positions of ac*g less the pad.
  frag.soChromatFilename_ = "no_chromat";
  frag.makeCopyOfOmbryCallsIfNecessary();
  EXPECT_EQ(nullptr, frag.pSeqOmbryCalledBases_);
  frag.soChromatFilename_ = "q.ab1";
  frag.makeCopyOfOmbryCallsIfNecessary();
  ASSERT_NE(nullptr, frag.pSeqOmbryCalledBases_);
  EXPECT_EQ(3, frag.nGetNumberOfOmbryCalledBases());

  // Copying a Fragment throws ProgramLogicError, and a read-only fragment refuses readTraces with
  // InputDataError.
  EXPECT_THROW(Fragment copy(frag), ProgramLogicError);
  frag.bReadOnly_ = true;
  EXPECT_THROW(frag.readTraces(false), InputDataError);
}

TEST(LocatedFragment, PositionsComplementingAndClips) {
  // a*cg at 10 fills columns 10 to 13, and its unpadded bases a, c, g are 1, 2, 3, so column 12
  // (c) is 2.
  readFixture f("a*cg", 10);
  EXPECT_EQ(2, f.pRead->nOrientedUnpaddedFragPosFromConsPos(12));
  // Complemented, the count starts from the right: g is 1, c is still 2, and the a at column 10 is
  // 3.
  readFixture fComp("a*cg", 10, true);
  EXPECT_EQ(2, fComp.pRead->nOrientedUnpaddedFragPosFromConsPos(12));
  EXPECT_EQ(3, fComp.pRead->nOrientedUnpaddedFragPosFromConsPos(10));

  // Eleven bases at 10 fill columns 10..20 of the 100-column consensus, and complementing maps
  // column p to 101 - p. The read then starts at 101 - 20 = 81, align clips 12..15 become 86..89,
  // quality clip 11..20 starts at 81, and the tag at 12..13 starts at 88. The first base becomes
  // c, the complement of the last g, and a second complement restores every value.
  readFixture f11("acgtacgtacg", 10);
  LocatedFragment& r = *f11.pRead;
  r.nAlignClipStart_ = 12;
  r.nAlignClipEnd_ = 15;
  r.nQualityClipStart_ = 11;
  r.nQualityClipEnd_ = 20;
  r.addTag(new tag(&r, nullptr, "comment", 12, 13, false, "", "t", "", false));
  r.complementLocatedFragment();
  EXPECT_EQ(81, r.nGetAlignStart());
  EXPECT_EQ(86, r.nAlignClipStart_);
  EXPECT_EQ(89, r.nAlignClipEnd_);
  EXPECT_EQ(81, r.nQualityClipStart_);
  EXPECT_TRUE(r.bComplemented_);
  EXPECT_EQ('c', r.ntideGet(1).cGetBase());
  EXPECT_EQ(88, r.aTags_[0]->nPaddedConsPosStart_);
  r.complementLocatedFragment();
  EXPECT_EQ(10, r.nGetAlignStart());
  EXPECT_EQ(12, r.aTags_[0]->nPaddedConsPosStart_);
  EXPECT_EQ('a', r.ntideGet(1).cGetBase());

  // A pad column at the quality-clip start moves both quality clips right by one, from 11..20 to
  // 12..21. One at 30, past every clip, moves none.
  r.adjustQualAndAlignClippingWhenInsertColumnOfPads(11);  // at the quality-clip start
  EXPECT_EQ(12, r.nQualityClipStart_);
  EXPECT_EQ(21, r.nQualityClipEnd_);
  r.adjustQualAndAlignClippingWhenInsertColumnOfPads(30);  // right of every clip
  EXPECT_EQ(21, r.nQualityClipEnd_);

  // For a read marked wholly unaligned, extending to 50 sets both align clips to 50 and clears the
  // flag.
  r.bWholeReadUnaligned_ = true;
  r.extendAlignedRegion(50);
  EXPECT_FALSE(r.bWholeReadUnaligned_);
  EXPECT_EQ(50, r.nAlignClipStart_);
  EXPECT_EQ(50, r.nAlignClipEnd_);
}

TEST(LocatedFragment, TracePointsToConsensusPositions) {
  readFixture f("acg", 10);
  // Bases at columns 10..12 get trace peaks 100, 110, 120. A base's left boundary lies halfway
  // between its peak and the previous one, (100 + 110) / 2 = 105 for column 11, so point 104 maps
  // to 10 and 106 to 11. Points past either end map to the last or first base.
  f.pRead->createPointPosArray(true, 120, 3, false);
  for (int p : {100, 110, 120}) f.pRead->appendPointPos(p);
  EXPECT_EQ(105, f.pRead->nGetLeftPointBoundaryForBase(11));
  EXPECT_EQ(10, f.pRead->nConsensusPositionFromPoint(104));
  EXPECT_EQ(11, f.pRead->nConsensusPositionFromPoint(106));
  EXPECT_EQ(12, f.pRead->nConsensusPositionFromPoint(500));
  EXPECT_EQ(10, f.pRead->nConsensusPositionFromPoint(3));
  int nLeft = 0, nRight = 0;
  // The last base runs from its left boundary 115 to its own peak 120. Column 9 lies before the
  // read and throws.
  f.pRead->getPointRangeForBase(12, nLeft, nRight);
  EXPECT_EQ(115, nLeft);
  EXPECT_EQ(120, nRight);
  EXPECT_THROW(f.pRead->nGetLeftPointBoundaryForBase(9), ProgramLogicError);
}

TEST(LocatedFragment, OverstrikeFollowsConsensusOnlyInItsBaseSegment) {
  // Eight bases over an eight-column consensus of n's; only columns 1..4 are given to the read's
  // base segment.
  readFixture f("acgtacgt", 1, false, 8);
  Contig& c = *f.pContig;
  f.pRead->soChromatFilename_ = "read1.ab1";
  c.baseSegArray_.insert(new BaseSegment(f.pRead, 1, 4));
  // A pad at 2 with true reaches the consensus, which drops to 7 unpadded bases, so column 3
  // becomes unpadded 2. The overstrike at 6, outside the segment and with false, leaves the
  // consensus n.
  f.pRead->overstrikeNtide(2, Ntide('*', 0), true);
  EXPECT_EQ('*', c.ntideGet(2).cGetBase());
  EXPECT_EQ(7, c.nGetUnpaddedSeqLength());
  EXPECT_EQ(2, c.nUnpaddedIndex(3));
  f.pRead->overstrikeNtide(6, Ntide('*', 0), false);
  EXPECT_EQ('n', c.ntideGet(6).cGetBase());
  // The overstrike of a read with a chromat name left a copy of the called bases, which still
  // holds c at 2.
  ASSERT_NE(nullptr, f.pRead->pSeqOmbryCalledBases_);
  EXPECT_EQ('c', f.pRead->pSeqOmbryCalledBases_->ntideGet(2).cGetBase());

  // changeToXs puts x into the consensus at 3, inside the segment, and gives the bases quality 98;
  // makeHighQuality gives 99.
  f.pRead->changeToXs(3, 4);
  EXPECT_EQ('x', c.ntideGet(3).cGetBase());
  EXPECT_EQ(98, f.pRead->ntGetFragFromConsPos(4).ucGetQuality());
  f.pRead->makeHighQuality(7, 8);
  EXPECT_EQ(99, f.pRead->ntGetFragFromConsPos(8).ucGetQuality());
  // Columns 4..8 read x, a and pad, then G and T in upper case: the two bases just given quality
  // 99.
  EXPECT_STREQ("xa*GT", f.pRead->soGetPartOfReadUpperOrLower(4, 8).data());
}

TEST(EditTags, BaseForBaseEdits) {
  readFixture f("acgtacgtacgt", 1);
  // Two overstrikes of the same base leave one edit tag over that column alone.
  f.pRead->overstrikeNtide(5, Ntide('g', 20), true);
  f.pRead->overstrikeNtide(5, Ntide('t', 20), true);
  EXPECT_EQ((tagList{{"edit", 5, 5}}), f.aTags());

  // An edit tag over 5..9 already covers column 7, so no new tag is added.
  readFixture f2("acgtacgtacgt", 1);
  f2.pRead->addTag(new tag(f2.pRead, nullptr, "edit", 5, 9, true, "", "sorvel", "", false));
  f2.pRead->overstrikeNtide(7, Ntide('g', 20), true);
  EXPECT_EQ((tagList{{"edit", 5, 9}}), f2.aTags());
}

TEST(EditTags, NewPadsMoveAndMergeTags) {
  readFixture f("acgtacgtacgt", 1);
  // A new pad at 7 gets an edit tag reaching the neighbouring bases, 6..8. A second pad at 8
  // widens that tag to 6..9 instead of adding one.
  f.pRead->overstrikeNtide(7, Ntide('*', 0), true);
  EXPECT_EQ((tagList{{"edit", 6, 8}}), f.aTags());
  f.pRead->overstrikeNtide(8, Ntide('*', 0), true);
  EXPECT_EQ((tagList{{"edit", 6, 9}}), f.aTags());

  // Around a new pad at 7, the tag lying only on 7 is gone. The tag ending there is cut to 3..6,
  // and the one starting there moves to 8..10.
  readFixture f2("acgtacgtacgt", 1);
  f2.addTag("comment", 7, 7);
  f2.addTag("comment", 3, 7);
  f2.addTag("oligo", 7, 10);
  f2.pRead->overstrikeNtide(7, Ntide('*', 0), true);
  EXPECT_EQ((tagList{{"comment", 3, 6}, {"edit", 6, 8}, {"oligo", 8, 10}}), f2.aTags());
}

TEST(EditTags, TagMovedOffANewPadNeverEndsBeforeItStarts) {
  // Columns read a c * g t.
  readFixture f("ac*gt", 1);
  f.addTag("comment", 2, 3);  // its only base is at 2: it moves onto the next base
  f.addTag("repeat", 3, 4);
  // Padding column 2 leaves the comment no base, so it moves to 4, the next non-pad. The edit tag
  // runs from the prior non-pad 1 to that next non-pad 4.
  f.pRead->overstrikeNtide(2, Ntide('*', 0), true);
  for (const auto& t : f.aTags()) EXPECT_LE(std::get<1>(t), std::get<2>(t)) << std::get<0>(t);
  EXPECT_EQ((tagList{{"comment", 4, 4}, {"edit", 1, 4}, {"repeat", 3, 4}}), f.aTags());
}

TEST(EditTags, WideEditsAndMerging) {
  readFixture f("acgtacgtacgtacgt", 1);
  // changeToNs tags its whole range with one edit tag.
  f.pRead->changeToNs(10, 12);
  EXPECT_EQ((tagList{{"edit", 10, 12}}), f.aTags());

  // A wide edit over the pads 3..5 of ac***gt grows to the non-pad bases 2 and 6 on either side.
  readFixture fPads("ac***gt", 1);
  fPads.pRead->addWideEditTag(3, 5);
  EXPECT_EQ((tagList{{"edit", 2, 6}}), fPads.aTags());

  // Edits 5..6 and 7..8 only touch, and consolidating keeps them apart. Once 6..7 overlaps both,
  // all three merge into 5..8.
  readFixture fMerge("acgtacgtacgt", 1);
  fMerge.pRead->addTag(new tag(fMerge.pRead, nullptr, "edit", 5, 6, true, "", "sorvel", "", false));
  fMerge.pRead->addTag(new tag(fMerge.pRead, nullptr, "edit", 7, 8, true, "", "sorvel", "", false));
  fMerge.pRead->consolidateEditTags();
  EXPECT_EQ((tagList{{"edit", 5, 6}, {"edit", 7, 8}}), fMerge.aTags());
  fMerge.pRead->addTag(new tag(fMerge.pRead, nullptr, "edit", 6, 7, true, "", "sorvel", "", false));
  fMerge.pRead->consolidateEditTags();
  EXPECT_EQ((tagList{{"edit", 5, 8}}), fMerge.aTags());

  // A read of only pads has no non-pad base before column 2, which throws.
  readFixture fAllPads("***", 1);
  EXPECT_THROW(fAllPads.pRead->nGetConsPosOfPriorBaseNotAPad(2), ProgramLogicError);
}

namespace {
// The fake trace is this counter's address. None of the fake hooks reads through the pointer, and
// the point count they report is the counter's value, 1001.
int nPointsOfFakeTrace = 1001;
TraceFile* pMakeFakeTrace(Fragment*, bool) { return reinterpret_cast<TraceFile*>(&nPointsOfFakeTrace); }
void deleteFakeTrace(TraceFile*) {}
int nFakePoints(TraceFile*) { return nPointsOfFakeTrace; }
}  // namespace

TEST(Fragment, TracesFitPeakPositionsOrRefuseMismatches) {
  // Swaps in fakes for making, deleting and measuring traces, so readTraces uses the 1001-point
  // fake.
  getModelHooks().pfnMakeTraceFile = pMakeFakeTrace;
  getModelHooks().pfnDeleteTraceFile = deleteFakeTrace;
  getModelHooks().pfnGetNumberOfPoints = nFakePoints;

  // complemented without trace-array indexes: peaks 10, 20 were stored as
  // -20, -10 and are shifted into the trace
  Fragment comp(RWCString("c1"), true);
  RWCString so("ac");
  comp.setSequence(so);
  comp.createPointPosArray(true, 20, 2, false);
  comp.appendPointPos(10);
  comp.appendPointPos(20);
  comp.complementSequenceAfterReadingPHDFile(false);
  comp.readTraces(false);
  // A 1001-point trace has maximum index 1000, so the stored -20 and -10 become 980 and 990.
  EXPECT_EQ(980, comp.nGetPointPos(1));
  EXPECT_EQ(990, comp.nGetPointPos(2));
  EXPECT_EQ(1000, comp.nTraceArrayMaxIndex_);

  // This phd has trace indexes and claims a maximum of 2000, while the fake trace ends at 1000.
  // readTraces throws with a message naming the read, the phd file and both maxima, and keeps no
  // trace file.
  Fragment phd(RWCString("p1"), false);
  phd.setSequence(so);
  phd.createPointPosArray(true, 20, 2, false);
  phd.appendPointPos(10);
  phd.appendPointPos(20);
  phd.bPHDHasTraceArrayIndexes_ = true;
  phd.nTraceArrayMaxIndex_ = 2000;
  phd.soPHDFilename_ = "p1.phd.1";
  try {
    phd.readTraces(false);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(0u, std::string(e.soMessage_.data())
                      .find("There is an inconsistency between the phd file and the chromatogram file for read p1 "
                            "(phd file p1.phd.1 ).  The phd says the maximum point position is 2000 while the "
                            "tracefile says it is 1000."));
  }
  EXPECT_EQ(nullptr, phd.pTraceFile_);
  // Assigns a default-constructed modelHooks, so the fakes are not left in place after this test.
  getModelHooks() = modelHooks();
}
