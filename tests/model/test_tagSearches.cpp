// The assembly-wide searches for oligo tags by name and for tags by their
// comment: each entry of the navigator is the tag's own navigation entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "oligoTag.h"
#include "tag.h"

namespace {

struct shownNavigator {
  std::string sTitle;
  int nColumns = 0;
  // per entry: "<padded start>-<padded end> <description>"
  std::vector<std::string> aEntries;
};
std::vector<shownNavigator> aShown;

void* pCaptureNavigator(gotoList* pList, const navigatorRequest& request) {
  shownNavigator shown;
  shown.sTitle = request.soTitle.data();
  shown.nColumns = request.nColumns;
  for (int n = 0; n < pList->nGetNumGotoItems(); ++n) {
    const gotoItem* p = pList->apGotoItem_[n];
    shown.aEntries.push_back(std::to_string(p->nPaddedStart_) + "-" + std::to_string(p->nPaddedEnd_) + " " +
                             p->soDescription_.data());
  }
  aShown.push_back(shown);
  deleteGotoListAndItems(pList);
  return nullptr;
}

// Two contigs with pads, so that unpadded lengths differ from padded ones.
struct searchFixture {
  Assembly assembly{FileName("tags.ace")};
  Contig* pContig1 = pAddContig("Contig1", "acg*tacgtacgta*cgtacgtacgtacgtacgt");
  Contig* pContig2 = pAddContig("Contig2", "ttgacc**atgacgtacgatcgatcga");
  LocatedFragment* pRead = pAddRead(pContig1, "r1.b1", 3, 20);

  searchFixture() {
    aShown.clear();
    getModelWindowHooks().pfnPopupNavigator = pCaptureNavigator;
  }
  ~searchFixture() { getModelWindowHooks().pfnPopupNavigator = nullptr; }

  Contig* pAddContig(const char* szName, const char* szBases) {
    setComplementBaseTable();
    Contig* p = new Contig(RWCString(szName), &assembly);
    RWCString so(szBases);
    p->setSequence(so);
    p->updateFirstAndLastDisplayableContigPos();
    p->setUnpaddedPositionsArray();
    assembly.addContig(p);
    return p;
  }
  LocatedFragment* pAddRead(Contig* pContig, const char* szName, int nStart, int nEnd) {
    LocatedFragment* p = new LocatedFragment(RWCString(szName), false, pContig, nStart);
    RWCString so(std::string(size_t(nEnd - nStart + 1), 'a').c_str());
    p->setSequence(so);
    p->nQualityClipStart_ = p->nAlignClipStart_ = nStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = nEnd;
    pContig->addLocatedFragment(p);
    return p;
  }
  void addOligo(Contig* pContig, int nStart, int nEnd, const char* szName, const char* szTemplates,
                const char* szComment) {
    pContig->addConsensusTag(new oligoTag(pContig, nStart, nEnd, "sorvel", "100101:000000", false, szName, "acgt",
                                          60, false, szTemplates, szComment));
  }
  tag* pAddTag(Contig* pContig, LocatedFragment* pOnRead, int nStart, int nEnd, const char* szComment,
               const char* szMisc) {
    tag* p = new tag(pOnRead, pOnRead ? nullptr : pContig, "comment", nStart, nEnd, false, szComment, "sorvel",
                     "100101:000000", false);
    p->soMiscData_ = szMisc;
    if (pOnRead)
      pOnRead->addTag(p);
    else
      pContig->addConsensusTag(p);
    return p;
  }
};

}  // namespace

TEST(TagSearches, OligoEntriesAreTheOligosOwnNavigatorText) {
  searchFixture f;
  // comment padded to 18, then name and templates each in 15 columns
  f.addOligo(f.pContig2, 9, 14, "prim.2", "t7 t8", "walk to close gap");
  // a comment of 18 or more is cut to 15 and "..."
  f.addOligo(f.pContig1, 6, 12, "prim.1", "clone", "a comment that is too long");
  f.assembly.navigateByCertainOligoTags("prim");
  ASSERT_EQ(aShown.size(), 1u);
  EXPECT_EQ(aShown[0].sTitle, "oligo tags containing prim");
  EXPECT_EQ(aShown[0].nColumns, 75);
  EXPECT_EQ(aShown[0].aEntries, std::vector<std::string>({
                                    "6-12 a comment that ... prim.1          clone",
                                    "9-14 walk to close gap  prim.2          t7 t8",
                                }));
  // with nothing to show, the unpadded length and the word oligo (the pad
  // at 15 is not counted); no search finds such an oligo, as it has no name
  oligoTag bare(f.pContig1, 13, 17, "sorvel", "100101:000000", false, "", "acgt", 60, false, "", "");
  std::unique_ptr<gotoItem> pItem(bare.pGetGotoItemForThisTag());
  EXPECT_EQ(std::string(pItem->soDescription_.data()), "     4 oligo");
  EXPECT_EQ(pItem->pLocFrag_, nullptr);
  EXPECT_EQ(pItem->nUnpaddedStart_, 12);
  EXPECT_EQ(pItem->nUnpaddedEnd_, 15);
}

TEST(TagSearches, CommentEntriesAreTheTagsOwnNavigatorText) {
  searchFixture f;
  const std::string sLong = "check " + std::string(60, 'x');
  f.pAddTag(f.pContig1, f.pRead, 5, 8, sLong.c_str(), "never shown");
  f.pAddTag(f.pContig2, nullptr, 2, 3, "check this", "extra text");
  f.pAddTag(f.pContig2, nullptr, 4, 5, "Check in capitals", "");
  f.assembly.navigateByTagsFindStringInComment("check");
  ASSERT_EQ(aShown.size(), 1u);
  EXPECT_EQ(aShown[0].sTitle, "tags with comments containing check");
  EXPECT_EQ(aShown[0].nColumns, 75);
  // a comment longer than 50 is cut to 47 and "..."; a shorter one is
  // followed by the extra text
  EXPECT_EQ(aShown[0].aEntries, std::vector<std::string>({
                                    "5-8 " + sLong.substr(0, 47) + "...",
                                    "2-3 check thisextra text",
                                }));
}
