// The spilling line sorter of -compareTarvex: with a budget small enough to
// write many runs, the merged lines come out in std::string order, and the
// cursor finds what std::lower_bound finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "genomeTestSupport.h"
#include "sortedLines.h"

namespace {

// Lines that stress the order: shared starts longer than the 8-byte key,
// lines that begin others, equal lines, NUL and high bytes, empty lines and
// lines without a line end.
std::vector<std::string> aAwkwardLines(size_t nLines) {
  std::mt19937 rnd(17);
  const std::string aStarts[] = {"chr1_1041869_", "chr1_104", "chr1_1041869_1", "", "~~~~~", "\x80\xff", "p1",
                                 "p10", "p1 ", "p1\t"};
  std::vector<std::string> a;
  for (size_t n = 0; n < nLines; ++n) {
    std::string so = aStarts[rnd() % 10];
    const size_t nMore = rnd() % 12;
    for (size_t k = 0; k < nMore; ++k) so += "\tAC\0\x90z9"[rnd() % 7];
    if (rnd() % 5) so += '\n';
    a.push_back(so);
    if (rnd() % 7 == 0) a.push_back(so);  // ties
  }
  return a;
}

// The cursor, just sought to so, stands where lower_bound puts so among the
// sorted lines, with that line and the next.
template <class Cursor>
void expectAtLowerBound(Cursor& cursor, const std::vector<std::string>& aSorted, const std::string& so) {
  const size_t n = std::lower_bound(aSorted.begin(), aSorted.end(), so) - aSorted.begin();
  ASSERT_EQ(cursor.nIndex(), (long)n) << so;
  ASSERT_EQ(cursor.bHas(0), n < aSorted.size());
  ASSERT_EQ(cursor.bHas(1), n + 1 < aSorted.size());
  if (n < aSorted.size()) {
    ASSERT_EQ(cursor.line(0), aSorted[n]);
  }
  if (n + 1 < aSorted.size()) {
    ASSERT_EQ(cursor.line(1), aSorted[n + 1]);
  }
}

std::vector<std::string> aReadAll(const sortedLines& lines) {
  std::vector<std::string> a;
  std::unique_ptr<sortedLines::reader> p = lines.pRead();
  std::string so;
  while (p->bNext(so)) a.push_back(so);
  return a;
}

TEST(SortedLines, SpilledRunsMergeInStringOrder) {
  genomeTree tree;
  tree.write("d/.keep", "");
  const std::vector<std::string> aLines = aAwkwardLines(20000);
  std::vector<std::string> aSorted = aLines;
  std::sort(aSorted.begin(), aSorted.end());
  // all held; one run written and the rest held; runs enough to be merged
  // into longer ones before reading, and the rest held
  for (size_t nBudget : {size_t(1) << 30, size_t(512) << 10, size_t(4096)}) {
    sortedLines lines(tree.path("d"), nBudget);
    for (int nRound = 0; nRound < 2; ++nRound) {  // a second round after clear
      lines.clear();
      for (const std::string& so : aLines) lines.add(so);
      lines.finish();
      EXPECT_EQ(lines.bSpilled(), nBudget < (size_t(1) << 30));
      EXPECT_EQ(lines.size(), aLines.size());
      EXPECT_TRUE(aReadAll(lines) == aSorted);
      // two passes at once
      std::unique_ptr<sortedLines::reader> p1 = lines.pRead(), p2 = lines.pRead();
      std::string so1, so2;
      for (size_t n = 0; n < 100; ++n) {
        ASSERT_TRUE(p1->bNext(so1));
        ASSERT_TRUE(p2->bNext(so2));
        EXPECT_EQ(so1, aSorted[n]);
        EXPECT_EQ(so2, aSorted[n]);
      }
    }
    // the temporary file is never seen in the directory
    size_t nFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(tree.path("d"))) {
      (void)e;
      ++nFiles;
    }
    EXPECT_EQ(nFiles, 1u);
  }
}

TEST(SortedLines, CursorFindsTheFirstLineNotLessAndTheLineAfterIt) {
  genomeTree tree;
  tree.write("d/.keep", "");
  std::vector<std::string> aSorted = aAwkwardLines(3000);
  sortedLines lines(tree.path("d"), 4096);
  for (const std::string& so : aSorted) lines.add(so);
  lines.finish();
  ASSERT_TRUE(lines.bSpilled());
  std::sort(aSorted.begin(), aSorted.end());
  aSorted.push_back("\xff\xff last");  // the line after them all
  sortedLinesCursor cursor(lines, "\xff\xff last");
  // rising texts, then a few falling ones that start the pass again
  std::vector<std::string> aTexts = aAwkwardLines(300);
  std::sort(aTexts.begin(), aTexts.end());
  for (const char* sz : {"p1", "chr1", "", "\xff\xff\xff"}) aTexts.push_back(sz);
  for (const std::string& so : aTexts) {
    cursor.seek(so);
    ASSERT_NO_FATAL_FAILURE(expectAtLowerBound(cursor, aSorted, so));
  }
  // texts that step back a little, as names with a control character can:
  // found among the lines kept, without starting again
  sortedLinesCursor back(lines, nullptr);
  for (size_t n = 0; n + 1 < aSorted.size(); n += 3) {
    for (size_t k : {n + 1, n}) {
      back.seek(aSorted[k]);
      ASSERT_EQ(back.nIndex(), (long)(std::lower_bound(aSorted.begin(), aSorted.end(), aSorted[k]) - aSorted.begin()));
    }
  }
  EXPECT_EQ(back.nRestarts(), 0);
  EXPECT_GT(cursor.nRestarts(), 0);
  // walking the whole
  sortedLinesCursor walk(lines, nullptr);
  for (size_t n = 0; n + 1 < aSorted.size(); ++n, walk.advance()) {
    ASSERT_TRUE(walk.bHas(0));
    EXPECT_EQ(walk.line(0), aSorted[n]);
  }
  EXPECT_FALSE(walk.bHas(0));
}

// Cursors sharing one pass find what lower_bound finds and walk every
// line, whether the pass holds what lies between them (a large budget) or
// a cursor far ahead, or one looking back past the lines held, goes on
// with a pass of its own (a budget of a few lines); a pinned line stays
// where it is, however far the cursors go.
TEST(SortedLines, SharedPassCursorsAgreeWithLowerBound) {
  genomeTree tree;
  tree.write("d/.keep", "");
  std::vector<std::string> aSorted = aAwkwardLines(3000);
  sortedLines lines(tree.path("d"), 4096);
  for (const std::string& so : aSorted) lines.add(so);
  lines.finish();
  ASSERT_TRUE(lines.bSpilled());
  std::sort(aSorted.begin(), aSorted.end());
  const char szLast[] = "\xff\xff last";
  std::vector<std::string> aWithLast = aSorted;
  aWithLast.push_back(szLast);
  std::vector<std::string> aTexts = aAwkwardLines(300);
  std::sort(aTexts.begin(), aTexts.end());
  // a few that step back a little, and far back to the start
  for (size_t n = 20; n < aTexts.size(); n += 40) aTexts.insert(aTexts.begin() + (long)n, aTexts[n - 3]);
  for (const char* sz : {"p1", "chr1", "", "\xff\xff\xff"}) aTexts.push_back(sz);
  for (size_t nBudget : {size_t(1) << 24, size_t(256)}) {
    for (const char* szEnd : {(const char*)nullptr, szLast}) {
      SCOPED_TRACE(std::to_string(nBudget) + (szEnd ? " with a last line" : ""));
      const std::vector<std::string>& aAll = szEnd ? aWithLast : aSorted;
      sharedSortedLines shared(lines, szEnd, nBudget);
      sharedSortedLines::cursor walk(shared), seek(shared);
      // the seeking cursor moves between the walker's steps, now ahead of
      // it and now behind
      size_t nWalked = 0;
      const std::string* pPinned = nullptr;
      for (size_t t = 0; t < aTexts.size(); ++t) {
        const std::string& so = aTexts[t];
        seek.seek(so);
        ASSERT_NO_FATAL_FAILURE(expectAtLowerBound(seek, aAll, so));
        for (size_t k = 0; k < 9 && walk.bHas(0); ++k, ++nWalked, walk.advance()) {
          ASSERT_EQ(walk.line(0), aAll[nWalked]);
          if (nWalked == 100 && !walk.bOnItsOwn()) {
            pPinned = &walk.line(0);
            shared.pin(100);
          }
        }
        if (pPinned) {
          ASSERT_EQ(*pPinned, aAll[100]);
        }
      }
      for (; walk.bHas(0); ++nWalked, walk.advance()) ASSERT_EQ(walk.line(0), aAll[nWalked]);
      EXPECT_EQ(nWalked, aAll.size());
      if (pPinned) {
        EXPECT_EQ(*pPinned, aAll[100]);
      }
      if (nBudget < 4096) {
        EXPECT_TRUE(walk.bOnItsOwn() || seek.bOnItsOwn());
      } else {
        EXPECT_FALSE(seek.bOnItsOwn() && walk.bOnItsOwn());
      }
    }
  }
}

}  // namespace
