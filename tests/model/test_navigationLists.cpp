/*
 * Checks the navigation items and lists. These include how a gotoItem formats its display line
 * from contig, read and ranges, and how gotoList sorts by position or length. They also cover
 * sharing items through appendAnotherList, dropping adjacent duplicates and merging nearby entries
 * of one read. The bvGotoItem line and order and the runs of low consensus quality found by
 * LowConsQualGotoList are tested as well. Items built here are either held by an ownedList or
 * destroyed explicitly with clearAndDestroy.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bvGotoItem.h"
#include "gotoList.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "problemGotoLists.h"
#include "vek_exception.h"

namespace {

// The display lines of a list in its current order.
std::vector<std::string> aLines(gotoList& l) {
  std::vector<std::string> a;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) a.push_back(s(l.apGotoItem_[n]->soFullDescription_));
  return a;
}

}  // namespace

// The item's arguments are the contig, the read, the padded start and end, the unpadded start and
// end, the description, whether to format, and user data.
TEST(GotoItem, DisplayLinesOfEveryKind) {
  modelFixture f("acgtacgtac", "Contig12");
  LocatedFragment* pRead = f.pAddRead("read.b1", "acgt", 2);
  Contig* pC = f.pContig.get();
  struct {
    Contig* pContig;
    LocatedFragment* pRead;
    int nPaddedEnd;
    const char* szLine;
  } aCases[] = {
      {nullptr, nullptr, 120, "                       100           edited bases"},
      {nullptr, nullptr, 121, "                       100-104       edited bases"},
      {pC, nullptr, 120, "Contig12    (consensus)             100         edited bases"},
      {pC, nullptr, 121, "Contig12    (consensus)             100-104     edited bases"},
      {pC, pRead, 120, "Contig12    read.b1                 100         edited bases"},
      {pC, pRead, 121, "Contig12    read.b1                 100-104     edited bases"},
  };
  for (auto& c : aCases) {
    // The padded end decides the shape of the line. Where it equals the padded start of 120, only
    // the unpadded start 100 is shown, even though the unpadded end is 104; at 121 the range
    // 100-104 appears.
    gotoItem item(c.pContig, c.pRead, 120, c.nPaddedEnd, 100, 104, "edited bases", true, nullptr);
    EXPECT_EQ(c.szLine, s(item.soFullDescription_));
    EXPECT_EQ("edited bases", s(item.soDescription_));
  }
  // a range of padded positions shows a range even when the unpadded numbers agree
  gotoItem range(pC, nullptr, 120, 121, 100, 100, "pads", true, nullptr);
  // Here the padded span 120-121 shows 100-100 although both unpadded numbers are 100.
  EXPECT_EQ("Contig12    (consensus)             100-100     pads", s(range.soFullDescription_));
  // long names push the line to the right
  gotoItem longName(pC, nullptr, 5, 5, 5, 5, "x", true, nullptr);
  // The name changes after construction, so the line only reflects it once setFullDescription
  // rebuilds it.
  pC->soName_ = "ContigWithAVeryLongName";
  longName.setFullDescription();
  EXPECT_EQ("ContigWithAVeryLongName (consensus)               5         x", s(longName.soFullDescription_));

  // without formatting the description is the line, until setNewEnd formats it
  gotoItem plain(pC, nullptr, 7, 7, 6, 6, "as given", false, (void*)1);
  // With the format flag false, the full description is the given text unchanged.
  EXPECT_EQ("as given", s(plain.soFullDescription_));
  // Padded end 9 and unpadded end 8, which the formatted line shows as 6-8.
  plain.setNewEnd(9, 8);
  EXPECT_EQ("ContigWithAVeryLongName (consensus)               6-8       as given", s(plain.soFullDescription_));
  // The copy takes the line, the user data and the updated padded end from the source.
  gotoItem copy(&plain);
  EXPECT_EQ(s(plain.soFullDescription_), s(copy.soFullDescription_));
  EXPECT_EQ(plain.pUserData_, copy.pUserData_);
  EXPECT_EQ(9, copy.nPaddedEnd_);
}

TEST(GotoList, SortByPositionGroupsContigsInNumberOrder) {
  modelFixture f1("acgt", "Contig1b");
  modelFixture f2("acgt", "Contig2");
  modelFixture f10("acgt", "Contig10");
  modelFixture fAlpha("acgt", "alpha");
  modelFixture fZ("acgt", "Contig");
  ownedList l;
  testing::internal::CaptureStdout();
  // Sorting an empty list must neither fail nor print.
  l.sortByPosition();  // empty: nothing printed
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  auto add = [&](modelFixture& f, int nPos) {
    // Each item's text is its contig name and position, so the sorted order can be read straight
    // from the lines.
    l.apGotoItem_.append(new gotoItem(f.pContig.get(), nullptr, nPos, nPos, nPos, nPos,
                                      RWCString((s(f.pContig->soName_) + ":" + std::to_string(nPos)).c_str()), false,
                                      nullptr));
  };
  add(f10, 3);
  add(f1, 1);
  add(f2, 9);
  add(fAlpha, 2);
  add(f10, 1);
  add(f2, 4);
  add(fZ, 1);
  l.sortByPosition();
  // Contig2 before Contig10 whatever else the list holds; names that are not
  // numbered compare as text, and the numbered block follows "Contig"
  std::vector<std::string> aExpected = {"Contig:1",   "Contig2:4",  "Contig2:9", "Contig10:1",
                                        "Contig10:3", "Contig1b:1", "alpha:2"};
  EXPECT_EQ(aExpected, aLines(l));
  // equal numbers are told apart by their text, so the order stays total
  EXPECT_LT(nCompareContigNamesForNavigation("Contig01", "Contig1"), 0);
  EXPECT_EQ(0, nCompareContigNamesForNavigation("Contig7", "Contig7"));
}

TEST(GotoList, SortByLengthAppendAndDuplicates) {
  modelFixture f("acgtacgtac");
  Contig* pC = f.pContig.get();
  ownedList l;
  int aSpans[][2] = {{10, 12}, {1, 9}, {20, 20}, {5, 9}};
  // Spans of 2, 8, 0 and 4 positions.
  for (auto& a : aSpans) l.apGotoItem_.append(new gotoItem(pC, nullptr, a[0], a[1], a[0], a[1], "", true, nullptr));
  l.sortByLength();
  std::vector<int> aStarts;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) aStarts.push_back(l.apGotoItem_[n]->nUnpaddedStart_);
  // Sorted longest first: 1-9, 5-9, 10-12, 20-20.
  EXPECT_EQ((std::vector<int>{1, 5, 10, 20}), aStarts);  // 8, 4, 2, 0; equal lengths keep their order
  EXPECT_TRUE(l.bIsSortedByLength());

  // appendAnotherList shares the pointers; removeDuplicates drops without destroying
  gotoList other;
  // appendAnotherList copies the pointers, so copy and other share these four items and only other
  // destroys them at the end.
  gotoItem* pA = new gotoItem(pC, nullptr, 3, 3, 3, 3, "dup", true, (void*)1);
  gotoItem* pB = new gotoItem(pC, nullptr, 3, 3, 3, 3, "dup", true, (void*)2);  // differs only in user data
  gotoItem* pC2 = new gotoItem(pC, nullptr, 4, 4, 4, 4, "other", true, nullptr);
  gotoItem* pD = new gotoItem(pC, nullptr, 3, 3, 3, 3, "dup", true, nullptr);  // equal but not adjacent
  for (gotoItem* p : {pA, pB, pC2, pD}) other.apGotoItem_.append(p);
  gotoList copy;
  copy.appendAnotherList(&other);
  EXPECT_EQ(4, other.nGetNumGotoItems());
  ASSERT_EQ(4, copy.nGetNumGotoItems());
  EXPECT_EQ(pD, copy.apGotoItem_[3]);
  // Only the adjacent pair pA and pB counts as a duplicate, and user data plays no part in the
  // comparison. pD equals them but stands apart and stays. pB is dropped without being deleted, so
  // other.clearAndDestroy still frees it exactly once.
  copy.removeDuplicates();
  ASSERT_EQ(3, copy.nGetNumGotoItems());
  EXPECT_EQ(pA, copy.apGotoItem_[0]);
  EXPECT_EQ(pC2, copy.apGotoItem_[1]);
  EXPECT_EQ(pD, copy.apGotoItem_[2]);
  other.apGotoItem_.clearAndDestroy();
}

TEST(GotoList, ConsolidateMergesCloseEntriesOfOneReadOnly) {
  modelFixture f("acgtacgtac");
  Contig* pC = f.pContig.get();
  LocatedFragment* pR1 = f.pAddRead("r1", "acgt", 1);
  LocatedFragment* pR2 = f.pAddRead("r2", "acgt", 1);
  struct {
    // Read number 1 or 2 picks pR1 or pR2, and 0 builds items with no read.
    std::vector<std::array<int, 3>> aIn;  // read number (0 none), start, end
    std::vector<std::array<int, 2>> aOut;
  } aCases[] = {
      {{{1, 100, 110}, {1, 125, 140}}, {{100, 140}}},
      {{{1, 100, 110}, {1, 105, 140}}, {{100, 110}, {105, 140}}},  // overlapping
      {{{1, 100, 110}, {2, 112, 140}}, {{100, 110}, {112, 140}}},  // two reads
      {{{1, 100, 110}, {1, 131, 140}}, {{100, 110}, {131, 140}}},  // gap 21
      {{{0, 1, 2}, {0, 10, 12}, {0, 30, 31}, {0, 80, 90}}, {{1, 31}, {80, 90}}},  // a chain collapses
  };
  for (auto& c : aCases) {
    ownedList l;
    for (auto& a : c.aIn) {
      LocatedFragment* p = a[0] == 0 ? nullptr : (a[0] == 1 ? pR1 : pR2);
      l.apGotoItem_.append(new gotoItem(pC, p, a[1], a[2], a[1], a[2], "", true, nullptr));
    }
    const std::string sFirstLine = s(l.apGotoItem_[0]->soFullDescription_);
    // With 20, gaps of 15 and 18 close up and a gap of 21 does not. Overlapping entries and
    // entries of different reads are left apart.
    l.consolidateGotoItems(20);
    std::vector<std::array<int, 2>> aGot;
    for (int n = 0; n < l.nGetNumGotoItems(); ++n)
      aGot.push_back({l.apGotoItem_[n]->nUnpaddedStart_, l.apGotoItem_[n]->nPaddedEnd_});
    EXPECT_EQ(c.aOut, aGot);
    // A merge changes the first item's span but leaves its line as built before.
    EXPECT_EQ(sFirstLine, s(l.apGotoItem_[0]->soFullDescription_));  // the line is not rebuilt
  }
}

TEST(BvGotoItem, DisplayLineAndOrder) {
  bvGotoItem a("chr1", 1234, 56789, "", true, nullptr);
  // The end is printed with a thousands separator and the start without one.
  EXPECT_EQ("chr1                       1234          56,789", s(a.soFullDescription_));
  bvGotoItem b("chr1", 5, 6, "note", true, nullptr);
  EXPECT_EQ("chr1                          5               6 note", s(b.soFullDescription_));
  bvGotoItem c("chr10", 1, 2, "as is", false, nullptr);
  EXPECT_EQ("as is", s(c.soFullDescription_));
  bvGotoList l;
  l.append(new bvGotoItem(&c));
  l.append(new bvGotoItem(&a));
  l.append(new bvGotoItem(&b));
  // Sorted, the two chr1 items come first in start order, then chr10.
  l.sortByPosition();
  EXPECT_EQ(5, l[0]->nStart_);
  EXPECT_EQ(1234, l[1]->nStart_);
  EXPECT_EQ("chr10", s(l[2]->soReferenceName_));
  l.clearAndDestroy();
}

TEST(LowConsQualGotoList, RunsOfLowQualityAcrossPads) {
  struct {
    const char* szCons;
    std::vector<int> aQualities;
    std::vector<std::array<int, 2>> aRuns;  // padded start and end
  } aCases[] = {
      {"ac*gta", {30, 20, 0, 25, 98, 40}, {{2, 5}}},
      {"acgt", {26, 99, 26, 26}, {}},
      {"acgt", {30, 30, 10, 5}, {{3, 4}}},  // a run at the end is closed there
      {"a*c", {10, 0, 10}, {{1, 3}}},
  };
  for (auto& c : aCases) {
    modelFixture f(c.szCons);
    for (int n = 1; n <= f.pContig->length(); ++n) (*f.pContig)[n].ucQuality_ = (unsigned char)c.aQualities[n - 1];
    ownedList l;
    LowConsQualGotoList low(f.pContig.get());
    // The low-quality items are moved into an ownedList through the list-append path.
    l.appendAnotherList(&low);
    std::vector<std::array<int, 2>> aGot;
    for (int n = 0; n < l.nGetNumGotoItems(); ++n)
      aGot.push_back({l.apGotoItem_[n]->nPaddedStart_, l.apGotoItem_[n]->nPaddedEnd_});
    EXPECT_EQ(c.aRuns, aGot) << c.szCons;
    if (!aGot.empty()) {
      EXPECT_EQ("base quality below threshold", s(l.apGotoItem_[0]->soDescription_));
    }
  }
}
