/*
 * Exercises the contig's column edits, complementing, consensus tags and base segments through the
 * test fixture, comparing whole-model snapshots before and after each change. Column inserts and
 * deletes are checked by undoing them, by reproducing batch deletes one column at a time, and by
 * checking that refused edits leave the snapshot untouched. Complementing is checked by mirroring
 * positions, segments and tags and by applying it twice. Base-segment tests read segment arrays
 * back as text through sSegments and check lookups, shifts, mirrors, cuts, repairs and undoable
 * replacements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modelTestFixture.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

namespace {

// Renders segments in array order as "name:start..end " with a trailing space after each, so an
// empty array gives "" and expected strings must end in a space.
std::string sSegments(const BaseSegArray& a) {
  std::string s;
  for (int n = 0; n < a.length(); ++n)
    s += std::string(a[n]->pLocFrag_->soName_.data()) + ":" + std::to_string(a[n]->nStartInConsensus_) + ".." +
         std::to_string(a[n]->nEndInConsensus_) + " ";
  return s;
}

// consensus of 10 with reads before, inside and beyond it
struct tenColumns : modelFixture {
  LocatedFragment *pA, *pB, *pC, *pD;
  // Read spans are nAlignStart plus length minus one: A 1..6, B 4..10, C -1..3 (starting left of
  // the consensus) and complemented D 3..12 (ending past column 10). The read tag on D at 11..12
  // also lies beyond the consensus, so edits past the right end have something to move.
  tenColumns() : modelFixture("acgtacgtac") {
    pA = pAddRead("A", "acgtac", 1);
    pB = pAddRead("B", "tacgtac", 4);
    pC = pAddRead("C", "ggacg", -1);
    pD = pAddRead("D", "gtacgtacgg", 3, true);
    addPeaks(pB, 12);
    addSegment(pA, 1, 5);
    addSegment(pB, 6, 10);
    pAddConsensusTag("cloneEnd", 3, 7, "->");
    pAddReadTag(pB, "comment", 5, 6);
    pAddReadTag(pD, "edit", 11, 12);
  }
};

}  // namespace

TEST(ColumnEdits, InsertThenDeleteRestoresEverything) {
  // Positions cover the first column, read starts (4 for B), interior columns, the last column and
  // two columns past the end (11, 12) that only D reaches.
  for (int nPos : {1, 3, 4, 6, 10, 11, 12}) {
    SCOPED_TRACE(nPos);
    tenColumns f;
    const std::string sBefore = f.sSnapshot();
    f.pContig->insertColOfPads(nPos);
    // The snapshot must change, otherwise a no-op insert would pass the restore check trivially.
    EXPECT_NE(sBefore, f.sSnapshot());
    // Checks segment consistency between the two edits, before the undo could hide a broken
    // intermediate state.
    ASSERT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(false));
    f.pContig->undoInsertColOfPads(nPos);
    EXPECT_EQ(sBefore, f.sSnapshot());
  }
}

TEST(ColumnEdits, InsertedPadsAndShifts) {
  tenColumns f;
  // Column 4 falls inside A's segment 1..5, so A grows to 1..6 and B shifts to 7..11. The
  // consensus tag 3..7 spans the column and becomes 3..8.
  f.pContig->insertColOfPads(4);
  EXPECT_EQ(11, f.pContig->length());
  EXPECT_EQ('*', (*f.pContig)[4].cBase_);
  EXPECT_EQ(98, (*f.pContig)[4].ucQuality_);
  // a read starting at the column takes the pad as its first base
  EXPECT_EQ(4, f.pB->nAlignStart_);
  EXPECT_EQ('*', (*f.pB)[1].cBase_);
  EXPECT_EQ(98, (*f.pB)[1].ucQuality_);
  EXPECT_EQ("A:1..6 B:7..11 ", sSegments(f.pContig->baseSegArray_));
  EXPECT_EQ(3, f.pContig->aConsensusTags_[0]->nPaddedConsPosStart_);
  EXPECT_EQ(8, f.pContig->aConsensusTags_[0]->nPaddedConsPosEnd_);

  // past the consensus only the reads that reach there change
  tenColumns g;
  // Column 11 is past the 10-column consensus, so the consensus keeps its length. D covers 3..12,
  // so its pad lands at read index 11 - 3 + 1 = 9.
  g.pContig->insertColOfPads(11);
  EXPECT_EQ(10, g.pContig->length());
  EXPECT_EQ(11, g.pD->length());
  EXPECT_EQ('*', (*g.pD)[9].cBase_);

  // a column left of every read moves them all
  tenColumns h;
  // The pad inserted at 1 is removed again with the pad flag set, which brings positions back.
  // Deleting column -5, left of C's start at -1, then shifts every read one left: C -1 to -2 and A
  // 1 to 0.
  h.pContig->insertColOfPads(1);
  h.pContig->deleteColumn(1, true);
  h.pContig->deleteColumn(-5, false);
  EXPECT_EQ(-2, h.pC->nAlignStart_);
  EXPECT_EQ(0, h.pA->nAlignStart_);
}

TEST(ColumnEdits, RefusedChangesLeaveTheContigAlone) {
  tenColumns f;
  const std::string sBefore = f.sSnapshot();
  // The flag set to true demands a pad column; column 5 holds a base, so the call throws before
  // anything changes.
  EXPECT_THROW(f.pContig->deleteColumn(5, true), ProgramLogicError);
  EXPECT_EQ(sBefore, f.sSnapshot());
  // Static because the lambda must convert to a plain function pointer and so cannot capture; the
  // string is cleared first in case the test runs more than once.
  static std::string sShown;
  sShown.clear();
  getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { sShown += sz; };
  try {
    f.pContig->insertColOfPads(0);
    ADD_FAILURE();
  } catch (InputDataError& e) {
    EXPECT_TRUE(e.bAlreadyShown_);
  }
  // The hook is reset so later tests do not write into this test's string.
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
  EXPECT_EQ(sShown,
            "Currently you can't insert before the beginning of the consensus\n (You may complement the contig and "
            "then insert at the end.)");
  EXPECT_EQ(sBefore, f.sSnapshot());
}

// what a read's state is beyond the snapshot: changed, and calls kept
std::string sReadFlags(const modelFixture& f) {
  // Two digits per read in aReads order: bChanged_, then whether pSeqOmbryCalledBases_ is set.
  // These are state that sSnapshot does not cover.
  std::string s;
  for (auto& p : f.aReads) s += std::to_string(p->bChanged_) + std::to_string(p->pSeqOmbryCalledBases_ != nullptr);
  return s;
}

TEST(ColumnEdits, DeletingManyColumnsAtOnceIsDeletingThemOneByOne) {
  // Sets include the empty set, unsorted and duplicate-free lists, columns left of the consensus
  // (-2, -1, 0), columns past it (11, 12, 13), and one that deletes most columns.
  const std::vector<std::vector<int>> aSets = {
      {},       {5},          {1, 2},       {6, 4, 5},        {-1, 0, 1},           {10, 11, 12},
      {13, 3},  {3, 7, 9, 11}, {-2, 2, 4, 6, 8, 10, 12}, {1, 2, 3, 4, 7, 8, 9, 11}};
  for (const std::vector<int>& aCols : aSets) {
    SCOPED_TRACE(::testing::PrintToString(aCols));
    tenColumns one, all;
    // Both fixtures get the same extra setup, so any difference afterwards comes only from the two
    // deletion paths.
    for (tenColumns* p : {&one, &all}) {
      // a tag reaching past its read's right end
      p->pAddReadTag(p->pA, "comment", 5, 9);
      p->pA->soChromatFilename_ = "A.scf";
    }
    std::vector<int> aDescending = aCols;
    // Sorting through reverse iterators gives descending order, e.g. {6, 4, 5} becomes 6, 5, 4.
    // Deleting the highest column first keeps the lower column numbers valid.
    std::sort(aDescending.rbegin(), aDescending.rend());
    for (int c : aDescending) one.pContig->deleteColumn(c, false);
    all.pContig->deleteColumns(aCols, false);
    EXPECT_EQ(one.sSnapshot(), all.sSnapshot());
    EXPECT_EQ(sReadFlags(one), sReadFlags(all));
    EXPECT_EQ(one.pContig->nGetUnpaddedEndIndex(), all.pContig->nGetUnpaddedEndIndex());
  }
}

TEST(ColumnEdits, DeletingColumnsOfPadsAtOnce) {
  tenColumns f;
  const std::string sBefore = f.sSnapshot();
  for (int c : {9, 6, 2}) f.pContig->insertColOfPads(c);
  const std::string sPadded = f.sSnapshot();
  // a column that is not a pad refuses them all
  EXPECT_THROW(f.pContig->deleteColumns({2, 3}, true), ProgramLogicError);
  EXPECT_EQ(sPadded, f.sSnapshot());
  f.pContig->deleteColumns({11, 2, 7}, true);
  EXPECT_EQ(sBefore, f.sSnapshot());
  // A repeated column is refused even without the pad requirement.
  EXPECT_THROW(f.pContig->deleteColumns({3, 3}, false), ProgramLogicError);

  // many columns of pads in a long contig with many reads: one pass, not a
  // pass over the contig and its reads for each column
  const int nColumns = 100000, nReads = 5000;
  std::string sCons;
  // Odd columns hold 'a' and even columns '*', so deleting every even column leaves 50000 bases
  // and no pads.
  for (int c = 1; c <= nColumns; ++c) sCons += c % 2 ? 'a' : '*';
  modelFixture big(sCons.c_str());
  // Read r spans 1 + 2r to 10 + 2r with its pads on even columns. The last read (r = 4999) covers
  // 9999..10008. After the deletes, odd column c maps to (c + 1) / 2, so it starts at 5000 and
  // ends at 5004 with five bases.
  for (int r = 0; r < nReads; ++r) big.pAddRead(("r" + std::to_string(r)).c_str(), "a*a*a*a*a*", 1 + 2 * r);
  std::vector<int> aPads;
  for (int c = 2; c <= nColumns; c += 2) aPads.push_back(c);
  big.pContig->deleteColumns(aPads, true);
  EXPECT_EQ(nColumns / 2, big.pContig->length());
  EXPECT_EQ(nColumns / 2, big.pContig->nGetUnpaddedEndIndex());
  LocatedFragment* pLast = big.aReads.back().get();
  // szGetCopyOfSeq returns an array the caller owns, released here through unique_ptr<char[]>.
  std::unique_ptr<char[]> szBases(pLast->szGetCopyOfSeq());
  EXPECT_STREQ("aaaaa", szBases.get());
  EXPECT_EQ(nReads, pLast->nAlignStart_);
  EXPECT_EQ(nReads + 4, pLast->nAlignClipEnd_);
}

TEST(Complementing, TwiceRestoresAndOnceMirrors) {
  tenColumns f;
  const std::string sBefore = f.sSnapshot();
  // A padded position p in the 10-column contig maps to 11 - p. Segments A 1..5 and B 6..10 swap
  // to B 1..5 and A 6..10. The tag 3..7 becomes 4..8 with its direction text flipped. D's span
  // 3..12 becomes -1..8, and D's complemented flag clears.
  f.pContig->complementContig();
  EXPECT_TRUE(f.pContig->bComplemented_);
  EXPECT_EQ("gtacgtacgt", sBases(f.pContig.get())) ;
  EXPECT_EQ("B:1..5 A:6..10 ", sSegments(f.pContig->baseSegArray_));
  EXPECT_EQ("<-", std::string(f.pContig->aConsensusTags_[0]->soMiscData_.data()));
  EXPECT_EQ(4, f.pContig->aConsensusTags_[0]->nPaddedConsPosStart_);
  EXPECT_EQ(-1, f.pD->nAlignStart_);
  EXPECT_FALSE(f.pD->bComplemented_);
  f.pContig->complementContig();
  EXPECT_EQ(sBefore, f.sSnapshot());
}

// A pad near one end moves when the contig turns: unpadded positions looked
// up before must not be answered from the old places afterwards.
TEST(Complementing, UnpaddedPositionsFollowThePads) {
  // Padded column 4 holds the third unpadded base 'g' because column 3 is a pad.
  // Reverse-complementing "ac*gtacgtt" moves the pad to column 8.
  modelFixture f("ac*gtacgtt");
  Contig* p = f.pContig.get();
  EXPECT_EQ(4, p->nPaddedIndex(3));
  EXPECT_EQ(3, p->nUnpaddedIndex(4));
  p->complementContig();
  EXPECT_EQ("aacgtac*gt", sBases(p));
  const std::string sUnpadded = "aacgtacgt";
  EXPECT_EQ(9, p->nGetUnpaddedEndIndex());
  // Every unpadded position must land on the matching base and convert back to itself, so stale
  // table entries from before the turn would fail here.
  for (int u = 1; u <= 9; ++u) {
    EXPECT_EQ(sUnpadded[size_t(u - 1)], (*p)[p->nPaddedIndex(u)].cBase_) << "unpadded " << u;
    EXPECT_EQ(u, p->nUnpaddedIndex(p->nPaddedIndex(u))) << "unpadded " << u;
  }
  RWCString so;
  // With the flag false this yields unpadded bases 1..3 as they are. With it true, bases 7..9
  // ("cgt") come back reverse-complemented as "acg".
  p->appendPartOfUnpaddedConsensus(so, false, 1, 3);
  EXPECT_EQ("aac", std::string(so.data()));
  // Reset because the call appends to what is already in the string.
  so = "";
  p->appendPartOfUnpaddedConsensus(so, true, 7, 9);
  EXPECT_EQ("acg", std::string(so.data()));
}

// A high-quality segment found before complementing still names the same
// bases afterwards, as a fresh search finds them.
TEST(Complementing, MirrorsAHighQualitySegmentAlreadyFound) {
  tenColumns f;
  Contig& c = *f.pContig;
  // Columns 1..3 get quality 2 and the rest 40, so the high-quality segment is unpadded 4..10.
  for (int n = 1; n <= c.length(); ++n) c[n].ucQuality_ = n <= 3 ? 2 : 40;
  auto segment = [&c] { return std::make_pair(c.nUnpaddedHighQualitySegmentStart_, c.nUnpaddedHighQualitySegmentEnd_); };
  c.setHighQualitySegment();
  EXPECT_EQ(std::make_pair(4, 10), segment());
  c.complementContig();
  // The segment is mirrored as 11 - 10 .. 11 - 4 = 1..7, without a new search.
  EXPECT_EQ(std::make_pair(1, 7), segment());
  EXPECT_EQ(3, c.nGetUnpaddedClippedLowQualityBases(2));
  // A fresh search must agree with the mirrored values.
  c.setHighQualitySegment();
  EXPECT_EQ(std::make_pair(1, 7), segment());
  c.complementContig();
  EXPECT_EQ(std::make_pair(4, 10), segment());
}

TEST(ConsensusTags, RemoveOnlyWhatIsThere) {
  tenColumns f;
  tag* p = f.pContig->aConsensusTags_[0];
  f.pContig->removeConsensusTag(p);
  EXPECT_EQ(0, f.pContig->aConsensusTags_.length());
  // The tag is already gone from aConsensusTags_, so a second removal throws.
  EXPECT_THROW(f.pContig->removeConsensusTag(p), ProgramLogicError);
}

TEST(BaseSegments, LookupsShiftsMirrorsAndCuts) {
  modelFixture f("aaaaaaaaaaaaaaaaaaaa");
  LocatedFragment* pA = f.pAddRead("A", "aaaaaaaaaaaaaaaaaaaa", 1);
  LocatedFragment* pB = f.pAddRead("B", "aaaaaaaaaaaaaaaaaaaa", 1);
  f.addSegment(pA, 1, 10);
  f.addSegment(pB, 11, 20);
  BaseSegArray& a = f.pContig->baseSegArray_;
  EXPECT_EQ(pB, a.pGetBaseSegmentByConsPos(11)->pLocFrag_);
  EXPECT_TRUE(a.bIsInBaseSegment(10, pA));
  EXPECT_FALSE(a.bIsInBaseSegment(11, pA));
  // Returns an index into the array: 1 for B, which starts at 11. Position 21 is past every
  // segment, giving -1.
  EXPECT_EQ(1, a.nGetBaseSegmentAtOrAfterConsPos(11));
  EXPECT_EQ(-1, a.nGetBaseSegmentAtOrAfterConsPos(21));
  EXPECT_TRUE(a.bGetDataStructureOk(true));

  // An insert at 11, B's first column, grows B rather than A. An insert at 10, A's last column,
  // grows A and shifts B. Each insert is undone by a delete at the same position.
  a.adjustSegsForInsertionAtPos(11);
  EXPECT_EQ("A:1..10 B:11..21 ", sSegments(a));
  a.adjustSegsForDeletionAtPos(11);
  a.adjustSegsForInsertionAtPos(10);
  EXPECT_EQ("A:1..11 B:12..21 ", sSegments(a));
  a.adjustSegsForDeletionAtPos(10);

  a.complementBaseSegArray();
  EXPECT_EQ("B:1..10 A:11..20 ", sSegments(a));
  a.complementBaseSegArray();
  // Cuts A to 1..4 and drops B, leaving columns 5..20 without any segment; the structure check
  // then fails.
  a.removeBaseSegmentsToRight(5);
  EXPECT_EQ("A:1..4 ", sSegments(a));
  EXPECT_FALSE(a.bGetDataStructureOk(true));
}

TEST(BaseSegments, RepairsFillFromMatchingReads) {
  modelFixture f("acgtacgtacgtacgtacgtacgtacgtac");
  LocatedFragment* pShort = f.pAddRead("S", "acgtacgtacgtacgt", 10);
  // The copy makes S match the consensus at each column it covers, columns 10..25; without it S's
  // bases would be out of step with the consensus.
  for (int c = 10; c <= 25; ++c) (*pShort)[c - 9].cBase_ = (*f.pContig)[c].cBase_;
  f.pAddRead("W", "acgtacgtacgtacgtacgtacgtacgtac", 1);
  // a segment reaching beyond its read, and nothing at the start
  f.addSegment(pShort, 5, 30);
  f.pContig->baseSegArray_.fixBaseSegments();
  EXPECT_EQ("W:1..4 W:5..9 S:10..25 W:26..30 ", sSegments(f.pContig->baseSegArray_));
  ASSERT_EQ(3, f.pContig->aConsensusTags_.length());
  EXPECT_EQ("sorvelFixedGoldenPath", std::string(f.pContig->aConsensusTags_[0]->soType_.data()));
  EXPECT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(true));
}

TEST(BaseSegmentChanges, ApplyAndUndo) {
  struct caseRow {
    const char* szWho;
    int a, b;
    const char* szAfter;
  } aCases[] = {
      {"C", 50, 150, "A:1..49 C:50..150 B:151..200 "},
      {"C", 120, 140, "A:1..100 B:101..119 C:120..140 B:141..200 "},
      {"A", 50, 100, "A:1..100 B:101..200 "},
      {"C", 201, 220, "A:1..100 B:101..200 C:201..220 "},
  };
  for (const caseRow& row : aCases) {
    SCOPED_TRACE(row.a);
    modelFixture f("a");
    LocatedFragment* pA = f.pAddRead("A", std::string(220, 'a').c_str(), 1);
    LocatedFragment* pB = f.pAddRead("B", std::string(220, 'a').c_str(), 1);
    LocatedFragment* pC = f.pAddRead("C", std::string(220, 'a').c_str(), 1);
    f.addSegment(pA, 1, 100);
    f.addSegment(pB, 101, 200);
    BaseSegArray& a = f.pContig->baseSegArray_;
    const std::string sBefore = sSegments(a);
    // The record returned is owned by the caller. In the first case C's 50..150 replaces A's
    // 50..100 and B's 101..150. In the second, C splits B in two. In the third, A over its own
    // span changes nothing. In the fourth, C's 201..220 is appended past B.
    std::unique_ptr<BaseSegChanges> pChanges(a.setBaseSegToFragRegion(row.szWho[0] == 'A' ? pA : pC, row.a, row.b));
    EXPECT_EQ(row.szAfter, sSegments(a));
    a.undoBaseSegChanges(pChanges.get());
    EXPECT_EQ(sBefore, sSegments(a));
  }
  // a read that supplies exactly what it supplied: the record is empty
  modelFixture g("a");
  // A starts at 0, so it spans 0..200 and covers the requested region 50..150.
  LocatedFragment* pA = g.pAddRead("A", std::string(201, 'a').c_str(), 0);
  g.addSegment(pA, 1, 200);
  std::unique_ptr<BaseSegChanges> pSame(g.pContig->baseSegArray_.setBaseSegToFragRegion(pA, 50, 150));
  EXPECT_EQ(0, pSame->aInsertedBaseSegments_.length());
  EXPECT_EQ(0, pSame->aDeletedBaseSegments_.length());
  try {
    g.pContig->baseSegArray_.setBaseSegToFragRegion(pA, 0, 10);
    FAIL();
  } catch (InputDataError& e) {
    EXPECT_NE(std::string::npos, std::string(e.soMessage_.data()).find("You cannot extend the consensus on the left end"));
  }
  EXPECT_EQ("A:1..200 ", sSegments(g.pContig->baseSegArray_));
}
