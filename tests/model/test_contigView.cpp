// The display view of a contig: which reads a stretch holds and in which
// order, the orders at a position with their descriptions, copies, and the
// protein translation of the stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "contigView.h"
#include "modelSettings.h"
#include "modelTestFixture.h"
#include "sequenceUtilities.h"

namespace {

// Names in the view's current order, the order the tests compare.
std::vector<std::string> aNames(const ContigView& view) {
  std::vector<std::string> a;
  for (int n = 0; n < view.nGetNumberOfFragments(); ++n) a.push_back(view.pLocatedFragmentGet(n)->soGetName().data());
  return a;
}

// pGetContigView returns a raw pointer; wrapping it frees each view when the test's pointer goes
// out of scope.
std::unique_ptr<ContigView> pView(Contig* pContig, int nStart, int nEnd) {
  return std::unique_ptr<ContigView>(pContig->pGetContigView(nStart, nEnd));
}

// The filling the window relies on, done the slow way: every read of the
// very-long list, then the left-end list from the setting's look-back.
std::vector<std::string> aSlowFill(Contig* pContig, int nStart, int nEnd) {
  std::vector<std::string> a;
  for (int n = 0; n < pContig->apVeryLongReads_.length(); ++n) {
    LocatedFragment* p = pContig->apVeryLongReads_[n];
    if (p->nGetAlignStart() <= nEnd && p->nGetAlignEnd() >= nStart) a.push_back(p->soGetName().data());
  }
  // Reads starting before nFrom are skipped, and the loop breaks at the first read starting past
  // nEnd, which relies on the list being ordered by align start. With a look-back of 500 and a
  // stretch of 1000-1050, starts from 500 to 1050 are examined.
  const int nFrom = nStart - nModelMaxLengthOfReadsInapLocatedFragment2();
  for (int n = 0; n < pContig->apLocatedFragment2_.length(); ++n) {
    LocatedFragment* p = pContig->apLocatedFragment2_[n];
    if (p->nGetAlignStart() < nFrom) continue;
    if (p->nGetAlignStart() > nEnd) break;
    if (p->nGetAlignEnd() >= nStart) a.push_back(p->soGetName().data());
  }
  return a;
}

// The destructor puts back default settings even when an ASSERT leaves the test early, so a
// changed setting does not reach later tests.
class resetSettings {
 public:
  ~resetSettings() { getModelSettingDefaults() = modelSettingDefaults(); }
};

TEST(ContigViewFill, SameReadsInTheSameOrderAsTheFullLookBackAtEveryStretch) {
  resetSettings reset;
  getModelSettingDefaults().bShowReadsAlphabetically_ = true;  // keeps the filling order visible
  getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_ = 500;
  std::mt19937 rng(7);
  std::string sCons(3000, 'a');
  for (char& c : sCons) c = "acgt"[rng() % 4];
  modelFixture f(sCons.c_str());
  for (int n = 0; n < 400; ++n) {
    // Every 97th read (five of 400) is 900-1499 long, beyond the 500 look-back, so it can only be
    // found through the very-long list.
    const int nLength = n % 97 == 0 ? 900 + (int)(rng() % 600) : 20 + (int)(rng() % 300);  // some very long
    // Starts run from -50 to 2949, so some reads overhang the contig's left end.
    const int nStart = -50 + (int)(rng() % 3000);
    f.pAddRead(("r" + std::to_string(n)).c_str(), std::string(nLength, 'c').c_str(), nStart, n % 3 == 0);
  }
  // The lists are rebuilt after all reads are added.
  f.pContig->fixReadLists();
  ASSERT_GT(f.pContig->apVeryLongReads_.length(), 0);
  for (int nTry = 0; nTry < 300; ++nTry) {
    const int nStart = -100 + (int)(rng() % 3200);
    const int nEnd = nStart + (int)(rng() % 90);
    auto p = pView(f.pContig.get(), nStart, nEnd);
    std::vector<std::string> aExpected = aSlowFill(f.pContig.get(), nStart, nEnd);
    // The view sorts by name, so the expected list is sorted the same way before comparison.
    std::stable_sort(aExpected.begin(), aExpected.end());
    EXPECT_EQ(aNames(*p), aExpected) << nStart << ".." << nEnd;
    EXPECT_EQ(p->nForFrags_ + p->nRevFrags_, p->nGetNumberOfFragments());
  }
  // A stretch past the contig's end holds no reads.
  EXPECT_EQ(pView(f.pContig.get(), 5000, 5010)->nGetNumberOfFragments(), 0);
}

TEST(ContigViewFill, AReadLengthenedByPadColumnsIsStillFound) {
  modelFixture f("acgtacgtacgtacgtacgtacgtacgtacgtacgtacgt");
  f.pAddRead("long", "acgtacgtacgtacgtacgt", 1);
  f.pAddRead("short", "acg", 30);
  f.pContig->fixReadLists();
  // Five pad columns at 3 lengthen "long" from 20 to 25 columns after the lists were built.
  for (int n = 0; n < 5; ++n) f.pContig->insertColOfPads(3);
  // the long read now spans 1..25: longer than it was when the lists were
  // made, so a look-back of its old length would miss it
  auto p = pView(f.pContig.get(), 24, 40);
  EXPECT_EQ(aNames(*p), (std::vector<std::string>{"long", "short"}));
}

TEST(ContigViewSort, StrandAndLeftEndKeepsEqualReadsInTheirOrder) {
  modelFixture f("acgtacgtacgtacgtacgt");
  f.pAddRead("t5", "acgt", 5);
  f.pAddRead("t1a", "acgt", 1);
  f.pAddRead("b2", "cgta", 2, true);
  f.pAddRead("t1b", "acgt", 1);
  auto p = pView(f.pContig.get(), 1, 10);
  EXPECT_EQ(p->cHowSorted_, 's');
  // Top-strand reads come first by left end, with t1a and t1b kept in the order they were added;
  // the bottom-strand read comes last.
  EXPECT_EQ(aNames(*p), (std::vector<std::string>{"t1a", "t1b", "t5", "b2"}));
  EXPECT_EQ(p->nForFrags_, 3);
  EXPECT_EQ(p->nRevFrags_, 1);
  EXPECT_TRUE(p->bIsSortedByStrandAndLeftEnd());
  // Swapping the first and last reads breaks the order, and the check prints the first pair it
  // finds out of order.
  std::swap(p->dapLocatedFragment_[0], p->dapLocatedFragment_[3]);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(p->bIsSortedByStrandAndLeftEnd());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Reads b2 and t1b are out of order."), std::string::npos);
}

TEST(ContigViewSort, EveryOrderOfAnEmptyStretchLeavesItEmptyWithItsCode) {
  modelFixture f("acgtacgtac");
  auto p = pView(f.pContig.get(), 1, 5);
  const struct {
    void (ContigView::*pfn)(int);
    char c;
  } aCases[] = {{&ContigView::sortReadsByQualityAtConsPos, 'q'},
                {&ContigView::sortReadsByBaseAtConsPos, 'b'},
                {&ContigView::sortReadsByBamThenBaseAtConsPos, 'm'}};
  for (const auto& c : aCases) {
    (p.get()->*c.pfn)(3);
    EXPECT_EQ(p->cHowSorted_, c.c);
    EXPECT_EQ(p->nGetNumberOfFragments(), 0);
  }
}

TEST(ContigViewSort, ByBasePutsPadsFirstAndReadsWithoutABaseLast) {
  modelFixture f("acgtacgtacgtacgtacgt");
  f.pAddRead("ends", "acgt", 1);  // ends before the position
  f.pAddRead("c", "tacgtac", 4);
  f.pAddRead("a", "acgtacgt", 3);
  f.pAddRead("pad", "acgtacgt", 2);
  f.pAddRead("a2", "acgtacgt", 3);
  const int nPos = 8;
  auto setBase = [&](const char* szName, char cBase, int nQuality) {
    LocatedFragment* pRead = f.pContig->pLocFragGetByName(szName);
    pRead->ntGetFragFromConsPos(nPos) = Ntide(cBase, (unsigned char)nQuality);
  };
  setBase("c", 'c', 40);
  setBase("a", 'a', 20);
  setBase("a2", 'a', 99);  // counts 60
  setBase("pad", '*', 10);
  auto p = pView(f.pContig.get(), 1, 20);
  p->sortReadsByBaseAtConsPos(nPos);
  // The pad comes first, then the a bases with the higher quality first (a2 before a), then c. The
  // read that ends before position 8 comes last.
  EXPECT_EQ(aNames(*p), (std::vector<std::string>{"pad", "a2", "a", "c", "ends"}));
  EXPECT_EQ(p->nSortedAtConsPos_, nPos);
}

TEST(ContigViewSort, ByQualityScoresTheNineBaseWindowAndRanksClippedAndAbsentReadsLast) {
  modelFixture f("acgtacgtacgtacgtacgtacgtacgt");
  LocatedFragment* pLow = f.pAddRead("low", "acgtacgtacgtacgtacgt", 1);
  LocatedFragment* pHigh = f.pAddRead("high", "acgtacgtacgtacgtacgt", 1);
  LocatedFragment* pClipped = f.pAddRead("clipped", "acgtacgtacgtacgtacgt", 1);
  f.pAddRead("absent", "acgt", 20);
  for (int n = 1; n <= 20; ++n) {
    (*pLow)[n].ucQuality_ = 98;   // counts 0
    (*pHigh)[n].ucQuality_ = 99;  // counts 60
  }
  // The read still overlaps position 10, but only in its clipped part, so it ranks after both
  // reads that have a base there.
  pClipped->nAlignClipStart_ = 12;  // covers 10 only in its clipped part
  auto p = pView(f.pContig.get(), 1, 28);
  p->sortReadsByQualityAtConsPos(10);
  EXPECT_EQ(aNames(*p), (std::vector<std::string>{"high", "low", "clipped", "absent"}));
  // The window is nine bases centred on 10.
  EXPECT_EQ(p->soGetHowReadsAreSorted(), "reads sorted by quality in 9bp window about 10");
}

TEST(ContigViewSort, ByPrefixThenBaseKeepsReadsThatMissThePositionInTheirOrder) {
  modelFixture f("acgtacgtacgtacgtacgt");
  f.pAddRead("m1", "ac", 1);
  LocatedFragment* pB = f.pAddRead("pB", "acgtacgtac", 3);
  LocatedFragment* pA = f.pAddRead("pA", "acgtacgtac", 3);
  f.pAddRead("m2", "acg", 15);
  LocatedFragment* pA2 = f.pAddRead("pA2", "cgtacgtac", 4, true);
  pB->soReadPrefix_ = "b";
  pA->soReadPrefix_ = "a";
  pA2->soReadPrefix_ = "a";
  auto p = pView(f.pContig.get(), 1, 20);
  // by strand and left end: m1 pB pA pA2(bottom)... m2 before the bottom read
  p->sortReadsByBamThenBaseAtConsPos(6);
  // Reads with prefix a come before b, and within a prefix the order follows the base at 6. m1 and
  // m2 miss 6 and stay at the end in their earlier order.
  EXPECT_EQ(aNames(*p), (std::vector<std::string>{"pA", "pA2", "pB", "m1", "m2"}));
  EXPECT_EQ(p->soGetHowReadsAreSorted(), "reads sorted by bam then base at position 6");
}

TEST(ContigViewSort, DescriptionsOfEveryOrder) {
  modelFixture f("acg*tacgt");
  auto p = pView(f.pContig.get(), 1, 9);
  // The pad at padded 4 makes padded 6 unpadded 5, the number the descriptions show.
  p->nSortedAtConsPos_ = 6;  // unpadded 5
  const struct {
    char c;
    const char* sz;
  } aCases[] = {{'q', "reads sorted by quality in 9bp window about 5"},
                {'b', "reads sorted by base at position 5"},
                {'m', "reads sorted by bam then base at position 5"},
                {'s', "reads sorted by strand and then position"},
                {'a', "reads sorted alphabetically"},
                {'f', "reads are sorted by file readOrder.txt"},
                {'u', "reads are not sorted"}};
  for (const auto& c : aCases) {
    p->cHowSorted_ = c.c;
    EXPECT_EQ(std::string(p->soGetHowReadsAreSorted().data()), c.sz);
  }
}

TEST(ContigViewSort, MaybeSortAtCursorFollowsTheSetting) {
  resetSettings reset;
  modelFixture f("acgtacgtac");
  f.pAddRead("r", "acgt", 1);
  const struct {
    const char* szHow;
    char c;
  } aCases[] = {{"none", 's'}, {"quality", 'q'}, {"base", 'b'}, {"bamThenBase", 'm'}, {"nonsense", 's'}};
  for (const auto& c : aCases) {
    getModelSettingDefaults().soShowReadsAtCursorSortedHow_ = c.szHow;
    auto p = pView(f.pContig.get(), 1, 5);
    p->maybeSortReadsAtCursor(2);
    EXPECT_EQ(p->cHowSorted_, c.c) << c.szHow;
  }
}

// ---- copies and translation ----

struct translated {
  // Index 0 is unused; frames 1-3 are filled.
  std::vector<char> aAminoAcids[4];
  std::vector<int> aPositions[4];  // padded positions of the codons' middle bases
};

// Reads back amino acids and their x offsets for frames 1-3. Offsets are relative to nStart, so
// adding nStart gives padded positions. The settings are restored when the function returns.
translated translate(Contig* pContig, int nStart, int nEnd, int nStrand) {
  resetSettings reset;
  getModelSettingDefaults().nShowProteinTranslation_ = nStrand;
  auto p = pView(pContig, nStart, nEnd);
  translated t;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(p->apProteinTranslationArray_[k]->length(), p->apProteinTranslationScreenCharXArray_[k]->length());
    for (int n = 0; n < p->apProteinTranslationArray_[k]->length(); ++n) {
      t.aAminoAcids[k].push_back((*p->apProteinTranslationArray_[k])[n]);
      t.aPositions[k].push_back((*p->apProteinTranslationScreenCharXArray_[k])[n] + nStart);
    }
  }
  return t;
}

TEST(ContigViewTranslation, FramesAreFixedByTheConsensusSoAStretchShowsPartOfTheWhole) {
  std::mt19937 rng(3);
  std::string sCons(200, 'a');
  // A pad at every seventh column checks that codons skip pads.
  for (size_t n = 0; n < sCons.size(); ++n) sCons[n] = (n % 7 == 3) ? '*' : "acgt"[rng() % 4];
  modelFixture f(sCons.c_str());
  const int nLength = f.pContig->length();
  for (int nStrand : {1, -1}) {
    const translated whole = translate(f.pContig.get(), 1, nLength, nStrand);
    // No codon is centred on the first or on the last base.
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(std::count(whole.aPositions[k].begin(), whole.aPositions[k].end(), 1), 0);
      EXPECT_EQ(std::count(whole.aPositions[k].begin(), whole.aPositions[k].end(), nLength), 0);
    }
    int nAll = 0;
    for (int k = 1; k <= 3; ++k) nAll += (int)whole.aAminoAcids[k].size();
    // Over the three frames, a codon is centred on each unpadded base from 2 to L-1, giving L-2
    // amino acids in all.
    EXPECT_EQ(nAll, f.pContig->nGetUnpaddedEndIndex() - 2);
    const struct {
      int nStart, nEnd;
    } aStretches[] = {{1, 30}, {4, 4}, {17, 60}, {100, 190}, {150, nLength}, {nLength, nLength + 20}, {-10, 3}};
    for (const auto& s : aStretches) {
      const translated part = translate(f.pContig.get(), s.nStart, s.nEnd, nStrand);
      for (int k = 1; k <= 3; ++k)
        for (size_t n = 0; n < part.aPositions[k].size(); ++n) {
          const int nPos = part.aPositions[k][n];
          // A partial stretch may show only codons centred inside it, and each must match the
          // whole contig's codon at that position.
          EXPECT_TRUE(nPos >= s.nStart && nPos <= s.nEnd) << nPos;
          auto it = std::find(whole.aPositions[k].begin(), whole.aPositions[k].end(), nPos);
          ASSERT_NE(it, whole.aPositions[k].end()) << "frame " << k << " at " << nPos;
          EXPECT_EQ(part.aAminoAcids[k][n], whole.aAminoAcids[k][it - whole.aPositions[k].begin()]);
        }
    }
  }
}

TEST(ContigViewTranslation, CodonsOfTheTopAndBottomStrand) {
  // unpadded: a t g a a a t a g -> frame 1 codons atg aaa tag = M K *
  modelFixture f("atg*aaatag");
  const translated top = translate(f.pContig.get(), 1, 10, 1);
  EXPECT_EQ(std::string(top.aAminoAcids[1].begin(), top.aAminoAcids[1].end()), "MK*");
  // The middle bases t, a and a of atg, aaa and tag are at unpadded 2, 5 and 8, which are padded
  // 2, 6 and 9 because of the pad at 4.
  EXPECT_EQ(top.aPositions[1], (std::vector<int>{2, 6, 9}));
  const translated bottom = translate(f.pContig.get(), 1, 10, -1);
  // bottom strand read from the right: cta ttt cat = L F H (frame -1, listed left to right)
  EXPECT_EQ(std::string(bottom.aAminoAcids[1].begin(), bottom.aAminoAcids[1].end()), "HFL");
  EXPECT_EQ(cGetProtein('c', 't', 'a'), 'L');
}

TEST(ContigViewCopy, ACopyListsTheSameReadsAndSharesTheTranslation) {
  resetSettings reset;
  getModelSettingDefaults().nShowProteinTranslation_ = 1;
  modelFixture f("acgtacgtacgtacgt");
  f.pAddRead("r2", "acgt", 2);
  f.pAddRead("r1", "acgt", 1, true);
  auto p = pView(f.pContig.get(), 1, 16);
  p->sortReadsByQualityAtConsPos(3);
  // Copied after a sort, yet the copy's sort code reads 'u'.
  ContigView copy(*p);
  EXPECT_EQ(aNames(copy), aNames(*p));
  // Both views hold the same translation vector, not two copies.
  EXPECT_EQ(copy.apProteinTranslationArray_[2].get(), p->apProteinTranslationArray_[2].get());
  EXPECT_EQ(copy.cHowSorted_, 'u');
  p.reset();  // the copy keeps the shared vectors alive
  EXPECT_GT(copy.apProteinTranslationArray_[1]->length(), 0);
  // Spans columns 1-2 before the assignments.
  ContigView other(f.pContig.get(), 1, 2);
  other = copy;
  other = copy;  // assignment appends
  EXPECT_EQ(other.nGetNumberOfFragments(), 4);
}

}  // namespace
