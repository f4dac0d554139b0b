// The navigation lists of one contig's problems, edits, tags and coverage,
// and its open reading frames: each rule of the lists on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gotoList.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "openReadingFrames.h"
#include "problemGotoLists.h"
#include "settingFor.h"
#include "sorvelParameters.h"

namespace {

// "<read or cons> <padded start>-<padded end>" per entry; the entries are
// freed.
std::vector<std::string> aProblemEntries(gotoList* pList) {
  std::vector<std::string> a;
  for (int n = 0; n < pList->nGetNumGotoItems(); ++n) {
    const gotoItem* p = pList->apGotoItem_[n];
    a.push_back(std::string(p->pLocFrag_ ? p->pLocFrag_->soGetName().data() : "cons") + " " +
                std::to_string(p->nPaddedStart_) + "-" + std::to_string(p->nPaddedEnd_));
  }
  pList->apGotoItem_.clearAndDestroy();
  return a;
}

typedef std::vector<std::string> lines;

// A contig of 40 columns, its consensus of quality 60, and reads that copy
// it with every base of quality 40.
struct listFixture : modelFixture {
  listFixture() : modelFixture("acgtacgtacgtacgtacgtacgtacgtacgtacgtacgt") {
    for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = 60;
  }
  LocatedFragment* pCopy(const char* szName, int nStart, int nEnd) {
    const std::string s = std::string(sBases(pContig.get())).substr(nStart - 1, nEnd - nStart + 1);
    LocatedFragment* p = pAddRead(szName, s.c_str(), nStart);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 40;
    return p;
  }
  static void change(LocatedFragment* p, int nConsPos, char c, int nQuality = 40) {
    p->ntGetFragFromConsPos(nConsPos).cBase_ = c;
    p->ntGetFragFromConsPos(nConsPos).ucQuality_ = (unsigned char)nQuality;
  }
};

}  // namespace

TEST(HighQualityDiscrepancies, QualityDistanceFromTheAlignedEndsRunsAndReads) {
  listFixture f;
  LocatedFragment* r1 = f.pCopy("r1.b1", 1, 40);
  LocatedFragment* r2 = f.pCopy("r2.b1", 1, 40);
  r1->nAlignClipStart_ = 5;
  r1->nAlignClipEnd_ = 35;
  listFixture::change(r1, 10, 't');  // 5 inside the aligned start: listed
  listFixture::change(r1, 9, 't');   // 4 inside: not
  listFixture::change(r1, 20, 'g', 98);
  listFixture::change(r1, 22, 'g', 99);
  for (int p : {25, 26, 27}) {
    listFixture::change(r1, p, 'n');
    listFixture::change(r2, p, 'n');
  }
  listFixture::change(r2, 36, 'g', 39);  // below 40
  highQualityDiscrepancyGotoList l(f.pContig.get(), false, false);
  EXPECT_EQ(lines({"r1.b1 10-10", "r1.b1 22-22", "r1.b1 25-27", "r2.b1 25-27"}), aProblemEntries(&l));

  // a compression tag over 25-26 hides those positions only when asked
  f.pAddReadTag(r1, "compression", 25, 26);
  highQualityDiscrepancyGotoList lTagged(f.pContig.get(), true, false);
  EXPECT_EQ(lines({"r1.b1 10-10", "r1.b1 22-22", "r2.b1 25-27", "r1.b1 27-27"}), aProblemEntries(&lTagged));
  {
    settingFor<int> q(pModelParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_, 99);
    highQualityDiscrepancyGotoList l99(f.pContig.get(), false, false);
    EXPECT_EQ(lines({"r1.b1 22-22"}), aProblemEntries(&l99));  // 99 counts up to a threshold of 99
  }
  highQualityDiscrepancyGotoList one(f.pContig.get(), false, false);
  ASSERT_GT(one.nGetNumGotoItems(), 0);
  EXPECT_EQ("high quality base disagrees with consensus", std::string(one.apGotoItem_[0]->soDescription_.data()));
  aProblemEntries(&one);
}

TEST(UnalignedHighQualityRegions, PartsOutsideTheAlignedRangeAndWhollyUnalignedReads) {
  modelFixture f(std::string(120, 'a').c_str());
  LocatedFragment* p = f.pAddRead("r1.b1", std::string(100, 'a').c_str(), 11);
  p->nQualityClipStart_ = 11;  // 25 high-quality bases left of the aligned range,
  p->nQualityClipEnd_ = 110;   // 10 right of it
  p->nAlignClipStart_ = 36;
  p->nAlignClipEnd_ = 100;
  LocatedFragment* q = f.pAddRead("r2.b1", std::string(50, 'a').c_str(), 1);
  q->bWholeReadUnaligned_ = true;
  unalignedHighQualityRegionsGotoList without(f.pContig.get(), false);
  EXPECT_EQ(lines({"r1.b1 11-35"}), aProblemEntries(&without));
  unalignedHighQualityRegionsGotoList with(f.pContig.get(), true);
  EXPECT_EQ(lines({"r1.b1 11-35", "r2.b1 1-50"}), aProblemEntries(&with));
}

TEST(MultiProblemGotoList, BitsChooseTheListsAndTheResultIsSorted) {
  listFixture f;
  LocatedFragment* r1 = f.pCopy("r1.b1", 1, 40);
  listFixture::change(r1, 20, 'n');
  (*f.pContig)[30].ucQuality_ = 10;
  multiProblemGotoList none(0, f.pContig.get());
  EXPECT_EQ(0, none.nGetNumGotoItems());
  multiProblemGotoList both(0x02 | 0x04, f.pContig.get());
  EXPECT_EQ(lines({"r1.b1 20-20", "r1.b1 20-20"}), aProblemEntries(&both));
  multiProblemGotoList low(0x01 | 0x02 | 0x40, f.pContig.get());
  EXPECT_EQ(lines({"r1.b1 20-20", "cons 30-30"}), aProblemEntries(&low));
  // entries at the same place keep the order of the lists (the sort is stable)
  (*f.pContig)[20].ucQuality_ = 10;
  multiProblemGotoList same(0x01 | 0x02, f.pContig.get());
  EXPECT_EQ(lines({"cons 20-20", "r1.b1 20-20", "cons 30-30"}), aProblemEntries(&same));
}

TEST(EditedGotoLists, RunsOfEditedBasesEditTagsAndTheConsensus) {
  listFixture f;
  LocatedFragment* r1 = f.pCopy("r1.b1", 1, 40);
  LocatedFragment* r2 = f.pCopy("r2.b1", 1, 40);
  for (int p : {10, 11, 12, 20}) {
    listFixture::change(r1, p, 'a', 99);
    listFixture::change(r2, p, 'a', 98);
  }
  listFixture::change(r2, 11, 'n', 98);
  // an edit tag over 30-35 whose bases at 31 and 34 are not edited
  for (int p = 30; p <= 35; ++p) r1->ntGetFragFromConsPos(p).ucQuality_ = (p == 31 || p == 34) ? 40 : 98;
  f.pAddReadTag(r1, "edit", 30, 35);
  // the same tag with every base edited adds nothing of its own
  for (int p = 30; p <= 35; ++p) r2->ntGetFragFromConsPos(p).ucQuality_ = 99;
  f.pAddReadTag(r2, "edit", 30, 35);
  (*f.pContig)[40].ucQuality_ = 99;

  editedGotoList edited(f.pContig.get());
  EXPECT_EQ(lines({"r1.b1 10-12", "r2.b1 10-12", "r1.b1 20-20", "r2.b1 20-20", "r1.b1 30-30", "r2.b1 30-35",
                   "r1.b1 31-34", "r1.b1 32-33", "r1.b1 35-35", "cons 40-40"}),
            aProblemEntries(&edited));
  editedButNotNsGotoList notNs(f.pContig.get());
  EXPECT_EQ(lines({"r1.b1 10-12", "r2.b1 10-10", "r2.b1 12-12", "r1.b1 20-20", "r2.b1 20-20", "r1.b1 30-30",
                   "r2.b1 30-35", "r1.b1 31-34", "r1.b1 32-33", "r1.b1 35-35"}),
            aProblemEntries(&notNs));

  listFixture clean;
  clean.pCopy("r1.b1", 1, 40);
  editedGotoList nothing(clean.pContig.get());
  EXPECT_EQ(0, nothing.nGetNumGotoItems());
}

TEST(TagsGotoList, DescriptionsOfReadAndConsensusTags) {
  listFixture f;
  LocatedFragment* r1 = f.pCopy("r1.b1", 1, 40);
  tag* pRead = f.pAddReadTag(r1, "polymorphism", 5, 16);
  pRead->soComment_ = "";
  tag* pOne = f.pAddReadTag(r1, "polymorphism", 30, 30);
  pOne->soComment_ = "";
  f.pAddConsensusTag("polymorphism", 20, 22);
  f.pAddReadTag(r1, "comment", 1, 2);
  tagsGotoList l(f.pContig.get(), "polymorphism");
  ASSERT_EQ(3, l.nGetNumGotoItems());
  EXPECT_EQ("    12 polymorphism", std::string(l.apGotoItem_[0]->soDescription_.data()));
  EXPECT_EQ("polymorphism", std::string(l.apGotoItem_[1]->soDescription_.data()));
  EXPECT_EQ("     1 polymorphism", std::string(l.apGotoItem_[2]->soDescription_.data()));
  EXPECT_EQ(l.apGotoItem_[2]->nPaddedStart_, l.apGotoItem_[2]->nPaddedEnd_);
  EXPECT_EQ(lines({"r1.b1 5-16", "cons 20-22", "r1.b1 30-30"}), aProblemEntries(&l));
}

TEST(SingleStrandAndSubcloneRegions, KindsOfReadsPadsAndCoverageSettings) {
  modelFixture f(("aaaaaaaaaa*aaaaaaaaa" + std::string(40, 'c')).c_str());
  // r1 and r2 are uncomplemented dye terminator reads of one template
  f.pAddRead("t1.b1", std::string(60, 'a').c_str(), 1);
  f.pAddRead("t1.b2", std::string(30, 'a').c_str(), 1);
  singleStrandedRegionsGotoList strand(f.pContig.get());
  ASSERT_EQ(1, strand.nGetNumGotoItems());
  EXPECT_EQ("   60 bp single strand/chem", std::string(strand.apGotoItem_[0]->soDescription_.data()));
  EXPECT_EQ(lines({"cons 1-60"}), aProblemEntries(&strand));
  singleSubcloneRegionsGotoList subclone(f.pContig.get());
  EXPECT_EQ(lines({"cons 1-60"}), aProblemEntries(&subclone));

  // a complemented read over 5-14 splits the single-strand region (the pad
  // column 11 lies inside it); a read of another template over 41-50
  // leaves single-subclone 1-40 and 51-60
  f.pAddRead("t2.b1", std::string(10, 'a').c_str(), 5, true);
  f.pAddRead("t3.b1", std::string(10, 'c').c_str(), 41);
  singleStrandedRegionsGotoList split(f.pContig.get());
  EXPECT_EQ(lines({"cons 1-4", "cons 15-60"}), aProblemEntries(&split));
  singleSubcloneRegionsGotoList two(f.pContig.get());
  EXPECT_EQ(lines({"cons 1-4", "cons 15-40", "cons 51-60"}), aProblemEntries(&two));

  // a dye primer read of the same strand as the terminators over 46-55:
  // two kinds there
  f.pAddRead("t4.s1", std::string(10, 'c').c_str(), 46);
  singleStrandedRegionsGotoList primer(f.pContig.get());
  EXPECT_EQ(lines({"cons 1-4", "cons 15-45", "cons 56-60"}), aProblemEntries(&primer));

  // unaligned ends give no coverage unless asked; without low-quality
  // ends a read without a high-quality segment gives none
  f.aReads[0]->nAlignClipEnd_ = 50;
  singleStrandedRegionsGotoList clipped(f.pContig.get());
  EXPECT_EQ(lines({"cons 1-4", "cons 15-45", "cons 51-60"}), aProblemEntries(&clipped));
  {
    settingFor<bool> s(pModelParameters()->bSearchFunctionsUseUnalignedEndsOfReads_, true);
    singleStrandedRegionsGotoList unclipped(f.pContig.get());
    EXPECT_EQ(lines({"cons 1-4", "cons 15-45", "cons 56-60"}), aProblemEntries(&unclipped));
  }
  {
    settingFor<bool> s(pModelParameters()->bSearchFunctionsUseLowQualityEndsOfReads_, false);
    f.aReads[2]->bNoHighQualitySegment_ = true;  // the complemented read
    singleStrandedRegionsGotoList noLowQuality(f.pContig.get());
    EXPECT_EQ(lines({"cons 1-45", "cons 51-60"}), aProblemEntries(&noLowQuality));
    f.aReads[2]->bNoHighQualitySegment_ = false;
  }
}

TEST(OpenReadingFrames, StartsStopsFramesAndStrands) {
  struct {
    const char* szSeq;
    std::vector<std::vector<int>> aFrames;  // frame, start, end
  } aCases[] = {
      {"cccccc", {}},
      {"ATGTAA", {{1, 1, 6}}},
      {"atgaaaatgtga", {{1, 1, 12}}},      // the inner ATG starts nothing
      {"gatgaaa", {}},                     // no stop before the end
      {"ttaCAT", {{-1, 6, 1}}},            // ATGTAA on the reverse strand
      {"cATGtAgX", {{2, 2, 7}}},           // either case; X is no base
      {"atgtaaatgtag", {{1, 1, 6}, {1, 7, 12}}},
  };
  for (auto& c : aCases) {
    std::vector<openReadingFrame> a;
    findOpenReadingFrames(c.szSeq, (int)strlen(c.szSeq), a);
    std::vector<std::vector<int>> aGot;
    for (auto& o : a) aGot.push_back({o.nFrame, o.nStart, o.nEnd});
    EXPECT_EQ(c.aFrames, aGot) << c.szSeq;
  }
  // a pad inside a codon does not break it; the entry's padded ends span it
  modelFixture f("at*gtaa");
  gotoList l;
  appendOpenReadingFrames(f.pContig.get(), &l);
  ASSERT_EQ(1, l.nGetNumGotoItems());
  EXPECT_EQ("    6 bp     1           1   to       6", std::string(l.apGotoItem_[0]->soFullDescription_.data()));
  EXPECT_EQ(1, l.apGotoItem_[0]->nPaddedStart_);
  EXPECT_EQ(7, l.apGotoItem_[0]->nPaddedEnd_);
  l.apGotoItem_.clearAndDestroy();
}
