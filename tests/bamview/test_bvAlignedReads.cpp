// The model of the Reads vs Reference window with a recording window layer:
// the first view, the typed range, moving and zooming, the per cent of
// discrepant reads per pixel column, the scale's ticks, mate clusters and
// swiped regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "bamView.h"
#include "bvAlignedReads.h"
#include "bvGotoItem.h"
#include "featuresTestSupport.h"
#include "threadSetting.h"
#include "vek_exception.h"

namespace {

class recordingView : public bvAlignedReadsView {
 public:
  int nWidth_ = 100;
  int nPointerX_ = 0;
  RWCString soPositionBox_;
  std::vector<std::pair<int, char>> aTicks_;
  std::vector<int> aPerCent_;
  std::vector<int> aDepth_;
  void erase() override { aTicks_.clear(); }
  void drawReadDepth(const RWTValVector<int>& a, bool, int, int) override {
    aDepth_.assign(a.nCurrentLength_, 0);
    for (int n = 0; n < a.nCurrentLength_; ++n) aDepth_[static_cast<size_t>(n)] = a[static_cast<size_t>(n)];
  }
  void drawInconsistentReadPairDepth(const RWTValVector<int>&, bool, int, int) override {}
  void drawVerticalScale() override {}
  void drawHorizontalScaleLine() override {}
  void drawScaleTick(int nRefPos, char cKind, int&) override { aTicks_.push_back({nRefPos, cKind}); }
  void drawDiscrepanciesScale() override {}
  void drawDiscrepancies(const RWTValVector<unsigned char>& a) override {
    aPerCent_.assign(a.nCurrentLength_, 0);
    for (int n = 0; n < a.nCurrentLength_; ++n) aPerCent_[static_cast<size_t>(n)] = a[static_cast<size_t>(n)];
  }
  void drawKeys() override {}
  void drawPositionBox(const RWCString& so) override { soPositionBox_ = so; }
  RWCString soGetPositionBox() override { return soPositionBox_; }
  void drawCursorAtRefPos(int) override {}
  int nGetPixelWidth() override { return nWidth_; }
  int nGetPointerX() override { return nPointerX_; }
  int nGetCharWidth() override { return 9; }
  Widget widGetShell() override { return nullptr; }
};

recordingView* pLastView = nullptr;
int nNextViewWidth = 100;

bvAlignedReadsView* pMakeRecordingView(bvAlignedReads* pModel) {
  pLastView = new recordingView;
  pLastView->nWidth_ = nNextViewWidth;
  pModel->pGuiBVAlignedReads_ = pLastView;
  return pLastView;
}

std::string soRandomBases(size_t n, unsigned nSeed) {
  srand(nSeed);
  std::string so;
  for (size_t i = 0; i < n; ++i) so += "ACGT"[rand() % 4];
  return so;
}

// A BAM view with one open window on the project's first reference.
class openWindow {
 public:
  bamView bv_;
  bvAlignedReads* pModel_;
  recordingView* pView_;
  // soBamFof: a file of BAM files read instead of the project's one
  explicit openWindow(const bamProject& p, int nWidth = 100, const std::string& soBamFof = "")
      : bv_(soBamFof.empty() ? p.soBam.c_str() : "", soBamFof.c_str(), p.soFof.c_str(), "") {
    bvAlignedReads::pfnMakeWindowLayer_ = [](bvAlignedReads* pModel) -> bvAlignedReadsView* {
      return pMakeRecordingView(pModel);
    };
    nNextViewWidth = nWidth;
    bv_.readBamFiles();
    bv_.readReferenceFOF();
    bv_.referenceIDsAndReferenceNames();
    bv_.userDoubleClickedReferenceSequence(0);
    pModel_ = bv_.aBVAlignedReads_[0];
    pView_ = pLastView;
  }
  std::pair<int, int> range() const {
    return {pModel_->nLeftEdgeReferencePosition_, pModel_->nGetRightEdgeReferencePosition()};
  }
};

TEST(ReferenceWindow, FirstViewTypedRangeMovesAndZooms) {
  parameterRestorer restore;
  messageCatcher messages;
  const bamProject small({{"chr1", soRandomBases(30000, 1)}}, {});
  {
    openWindow w(small);  // 30,000 bases fit 100 columns at 1,000 a column
    EXPECT_EQ(w.range(), std::make_pair(1, 30000));
    EXPECT_EQ(std::string(w.pView_->soPositionBox_.data()), "1-30,000");

    const struct {
      const char* szTyped;
      const char* szMessage;  // empty: accepted
      int nLeft, nRight;
    } aTyped[] = {
        {"1,000-2,000", "", 1000, 2000},
        {"2000-1000", "2000-1000 must have left number <= right number", 1000, 2000},
        {"abc", "range must be in the form 9999-9999 (where the numbers can have commas in them)",
         1000, 2000},
        {"0-50", "0-50 must have left number >= 1", 1000, 2000},
        {"5-30001",
         "5-30001 must have right number <= 30000 which is the largest index in the reference "
         "sequence",
         1000, 2000},
        {"99999999999-99999999999", "99999999999-99999999999 must have right number <= 30000 which "
                                    "is the largest index in the reference sequence",
         1000, 2000},
    };
    for (const auto& c : aTyped) {
      messageCatcher::aMessages().clear();
      w.pView_->soPositionBox_ = c.szTyped;
      w.pModel_->gotoPositionInBox();
      if (*c.szMessage) {
        ASSERT_EQ(messageCatcher::aMessages().size(), 1u) << c.szTyped;
        EXPECT_EQ(messageCatcher::aMessages()[0], c.szMessage);
      } else {
        EXPECT_TRUE(messageCatcher::aMessages().empty()) << c.szTyped;
      }
      EXPECT_EQ(w.range(), std::make_pair(c.nLeft, c.nRight)) << c.szTyped;
    }
    w.pModel_->userPushedMove(0.475f);  // 1,001 positions wide
    EXPECT_EQ(w.range(), std::make_pair(1475, 2475));
    w.pModel_->userPushedMove(-0.95f);
    EXPECT_EQ(w.range(), std::make_pair(525, 1525));
    w.pModel_->userPushedMove(-0.95f);
    EXPECT_EQ(w.range(), std::make_pair(1, 1001));
    w.pModel_->zoom(3.0f);
    EXPECT_EQ(w.range(), std::make_pair(1, 3003));
    // Zooming in about the pointer centres the position under it.
    w.pView_->nPointerX_ = 50;
    w.pModel_->zoomInAboutPointer();
    EXPECT_EQ(w.range(), std::make_pair(1002, 2002));
    // Zooming out never shows more than the whole reference, and a view past
    // the end is pulled back.
    w.pModel_->nLeftEdgeReferencePosition_ = 29000;
    w.pModel_->zoom(10.0f);
    EXPECT_EQ(w.range(), std::make_pair(19991, 30000));
    w.pModel_->zoom(100.0f);
    EXPECT_EQ(w.range(), std::make_pair(1, 30000));
    w.pModel_->zoomOutAboutPointer();
    EXPECT_EQ(w.range(), std::make_pair(1, 30000));
  }
  const bamProject large({{"chr1", soRandomBases(250000, 2)}}, {});
  openWindow w(large);
  EXPECT_EQ(w.range(), std::make_pair(1, 100000));
  // Ticks every 10,000 positions (a tenth of a column's bases would be too
  // close); every tenth is big, every fifth middle.
  ASSERT_FALSE(w.pView_->aTicks_.empty());
  EXPECT_EQ(w.pView_->aTicks_[0], std::make_pair(10000, 'l'));
  EXPECT_EQ(w.pView_->aTicks_[4], std::make_pair(50000, 'm'));
  EXPECT_EQ(w.pView_->aTicks_[9], std::make_pair(100000, 'b'));
}

TEST(ReferenceWindow, PerCentOfDiscrepantReadsPerColumn) {
  parameterRestorer restore;
  const std::string soRef = soRandomBases(400, 3);
  auto mismatch = [&](int nPos) {  // the read's bases at 1..20 with one wrong base
    std::string so = soRef.substr(0, 20);
    so[static_cast<size_t>(nPos - 1)] = so[static_cast<size_t>(nPos - 1)] == 'A' ? 'C' : 'A';
    return so;
  };
  // Position 5: one of two reads disagrees (shown as 0); position 12: two
  // of four disagree (50 per cent).
  const std::string soQ = soQualities(20);
  std::vector<std::string> aSam = {soSam("a", 0, "chr1", 1, "20M", mismatch(5), soQ),
                                   soSam("b", 0, "chr1", 1, "20M", mismatch(12), soQ),
                                   soSam("c", 0, "chr1", 1, "20M", mismatch(12), soQ),
                                   soSam("d", 0, "chr1", 1, "20M", soRef.substr(0, 20), soQ)};
  // Around the subregion boundary at 101: 3 of 3 disagree at 100, 1 at 102.
  for (int n = 0; n < 3; ++n) {
    std::string so = soRef.substr(89, 20);
    so[10] = so[10] == 'A' ? 'C' : 'A';
    if (n < 2) so[12] = so[12] == 'A' ? 'C' : 'A';
    aSam.push_back(soSam("e" + std::to_string(n), 0, "chr1", 90, "20M", so, soQ));
  }
  const bamProject p({{"chr1", soRef}}, aSam);
  pFeaturesTestParameters()->nBVSubregionSizeForDiscrepancies_ = 100;
  // On one thread and with the subregions scanned on several: the same
  // columns and depths.
  const char* szThreadsBefore = std::getenv("SORVEL_THREADS");
  const std::string sThreadsBefore = szThreadsBefore ? szThreadsBefore : "";
  std::vector<std::vector<int>> aSeen;
  for (const char* szThreads : {"1", "4"}) {
    SCOPED_TRACE(std::string("threads ") + szThreads);
    setenv("SORVEL_THREADS", szThreads, 1);
    openWindow w(p, 400);  // one position a column
    const std::vector<int>& a = w.pView_->aPerCent_;
    ASSERT_EQ(a.size(), 400u);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a[11], 50);
    EXPECT_EQ(a[99], 100);
    EXPECT_EQ(a[101], 66);
    EXPECT_EQ(w.pView_->aDepth_[0], 4);
    EXPECT_EQ(w.pView_->aDepth_[95], 3);
    aSeen.push_back(a);
    aSeen.push_back(w.pView_->aDepth_);
    // Four columns a pixel: the column takes the largest per cent of its
    // positions, across the subregion boundary too.
    w.pView_->nWidth_ = 100;
    w.pView_->soPositionBox_ = "1-400";
    w.pModel_->gotoPositionInBox();
    EXPECT_EQ(w.pView_->aPerCent_[24], 100);
    EXPECT_EQ(w.pView_->aPerCent_[25], 66);
    EXPECT_EQ(w.pView_->aPerCent_[2], 50);
    aSeen.push_back(w.pView_->aPerCent_);
    aSeen.push_back(w.pView_->aDepth_);
  }
  if (szThreadsBefore)
    setenv("SORVEL_THREADS", sThreadsBefore.c_str(), 1);
  else
    unsetenv("SORVEL_THREADS");
  for (size_t n = 0; n < 4; ++n) EXPECT_EQ(aSeen[n], aSeen[n + 4]) << "view " << n;
}

TEST(ReferenceWindow, MateClustersAndSwipedRegions) {
  parameterRestorer restore;
  messageCatcher messages;
  const std::string soRef = soRandomBases(3000, 4);
  std::vector<std::string> aSam;
  int n = 0;
  for (int nMate : {100, 500, 1200, 1300})
    aSam.push_back(soSam("m" + std::to_string(n++), 1 + 64, "chr1", 10, "10M", soRef.substr(9, 10),
                         soQualities(10), "chr2", nMate));
  const bamProject p({{"chr1", soRef}, {"chr2", soRef}}, aSam);
  openWindow w(p);
  bvGotoList list;
  w.pModel_->clusterInconsistentMates(1, 1001, &list);
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list[0]->nStart_, 1200);
  EXPECT_EQ(list[0]->nEnd_, 2199);
  EXPECT_EQ(std::string(list[0]->soFullDescription_.data()),
            "chr2                       1200            2199       2");
  EXPECT_EQ(list[1]->nStart_, 100);
  list.clearAndDestroy();

  w.pModel_->addRegion(0, 50);
  w.pModel_->addRegion(3100, 4000);
  ASSERT_EQ(w.bv_.aSwipedRegion_.length(), 1);
  EXPECT_EQ(w.bv_.aSwipedRegion_[0]->n1RefPosLeft_, 1);
  EXPECT_EQ(w.bv_.aSwipedRegion_[0]->n1RefPosRight_, 50);
  EXPECT_EQ(std::string(w.bv_.aSwipedRegion_[0]->soBases_.data()), soRef.substr(0, 50));
  ASSERT_EQ(messageCatcher::aMessages().size(), 1u);
  EXPECT_EQ(messageCatcher::aMessages()[0],
            "You have swiped 3100 to 4000 but these are not within the reference sequence");

  // A navigation entry for a reference the FOF lacks opens nothing.
  bvGotoItem item("chr9", 1, 5, "", true, nullptr);
  try {
    w.bv_.gotoGotoItem(&item);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(e.getMessage().index("reference sequence chr9 is not in the referenceFOF file that "
                                   "you started lumrak with"),
              0);
  }
  EXPECT_EQ(w.bv_.aBVAlignedReads_.length(), 1);
  bvGotoItem mate("chr2", 1200, 2199, "", true, nullptr);
  w.bv_.gotoGotoItem(&mate);
  ASSERT_EQ(w.bv_.aBVAlignedReads_.length(), 2);
  EXPECT_EQ(w.bv_.aBVAlignedReads_[1]->nLeftEdgeReferencePosition_, 1200);
  EXPECT_EQ(w.bv_.aBVAlignedReads_[1]->nGetRightEdgeReferencePosition(), 2199);
}

// The swiped region's mates scan on one thread and in subregions on
// several: reads start every 7 bases and are 50 long, so each border
// between subregions has reads reaching across it, and each read's mate
// must be counted once.
TEST(ReferenceWindow, MatesOfASwipedRegionOnEveryThreadCount) {
  parameterRestorer restore;
  messageCatcher messages;
  const std::string soRef = soRandomBases(3000, 5);
  std::vector<std::string> aSam;
  struct planted {
    int nPos;
    bool bCounted;
  };
  std::vector<planted> aPlanted;
  for (int i = 0, nPos = 1; nPos + 49 <= 3000; ++i, nPos += 7) {
    // proper pair, mate unmapped, unpaired: no mate to show
    const int aFlags[] = {1 + 2 + 64, 1 + 8 + 64, 0, 1 + 64, 1 + 128};
    const int nFlag = aFlags[i % 5];
    const bool bCounted = i % 5 >= 3;
    aSam.push_back(soSam("r" + std::to_string(i), nFlag, "chr1", nPos, "50M",
                         soRef.substr(static_cast<size_t>(nPos - 1), 50), soQualities(50),
                         i % 2 ? "chr2" : "chr3", (i * 37) % 2900 + 1));
    aPlanted.push_back({nPos, bCounted});
  }
  const bamProject p({{"chr1", soRef}, {"chr2", soRef}, {"chr3", soRef}}, aSam);
  openWindow w(p);
  struct region {
    int nLeft, nRight;
  };
  for (const region& r : {region{1, 3000}, region{137, 2861}, region{990, 1010}}) {
    int nExpected = 0;
    for (const planted& m : aPlanted)
      if (m.bCounted && m.nPos <= r.nRight && m.nPos + 49 >= r.nLeft) ++nExpected;
    std::string soOneThread;
    for (const char* szThreads : {"1", "3", "8"}) {
      SCOPED_TRACE(std::to_string(r.nLeft) + "-" + std::to_string(r.nRight) + " on " + szThreads +
                   " threads");
      threadSetting threads(szThreads, 40);
      bvGotoList list;
      w.pModel_->clusterInconsistentMates(r.nLeft, r.nRight, &list);
      std::string soList;
      int nMates = 0;
      for (int n = 0; n < list.length(); ++n) {
        const std::string so = list[static_cast<size_t>(n)]->soFullDescription_.data();
        soList += so + "\n";
        nMates += atoi(so.c_str() + so.find_last_of(' '));
      }
      list.clearAndDestroy();
      EXPECT_EQ(nMates, nExpected);
      if (soOneThread.empty())
        soOneThread = soList;
      else
        EXPECT_EQ(soList, soOneThread);
    }
  }
  EXPECT_TRUE(messageCatcher::aMessages().empty());
}

// The overview on one thread and in subregions on several, of one BAM file
// and of two: reads every 5 bases, 30 long, in the first file some
// disagreeing and some improperly paired, so that every thread's
// subregions add to the depths; the second file's agree and are paired.
TEST(ReferenceWindow, OverviewOnEveryThreadCount) {
  parameterRestorer restore;
  const std::string soRef = soRandomBases(4000, 6);
  auto reads = [&](const std::string& soPrefix, bool bMarked) {
    std::vector<std::string> aSam;
    for (int i = 0, nPos = 1; nPos + 29 <= 4000; ++i, nPos += 5) {
      std::string so = soRef.substr(static_cast<size_t>(nPos - 1), 30);
      if (bMarked && i % 3 == 0) so[7] = so[7] == 'A' ? 'C' : 'A';
      const int nFlag = bMarked && i % 4 == 0 ? 1 + 64 : 1 + 2 + 64;
      aSam.push_back(soSam(soPrefix + std::to_string(i), nFlag, "chr1", nPos, "30M", so,
                           soQualities(30), "=", nPos + 200));
    }
    return aSam;
  };
  const bamProject p({{"chr1", soRef}}, reads("r", true));
  bamProject::writeBam(p.soDir + "/b.bam", "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:4000\n",
                       reads("s", false));
  writeTextFile(p.soDir + "/bams.fof", p.soBam + "\n" + p.soDir + "/b.bam\n");
  for (int nFiles : {1, 2})
    for (int nSubregion : {37, 100, 1000}) {
      pFeaturesTestParameters()->nBVSubregionSizeForDiscrepancies_ = nSubregion;
      std::vector<std::vector<int>> aOneThread;
      for (const char* szThreads : {"1", "3", "8"}) {
        SCOPED_TRACE(std::to_string(nFiles) + " files, subregions of " + std::to_string(nSubregion) +
                     " on " + szThreads + " threads");
        threadSetting threads(szThreads, 0);
        openWindow w(p, 4000, nFiles == 2 ? p.soDir + "/bams.fof" : "");  // a position a column
        ASSERT_EQ(w.pModel_->aBamFilesForThisReference_.length(), nFiles);
        const std::vector<int> aInconsistent(&w.pModel_->aInconsistentReadPairDepthAtPixel_[0],
                                             &w.pModel_->aInconsistentReadPairDepthAtPixel_[0] + 4000);
        const std::vector<std::vector<int>> aSeen = {w.pView_->aPerCent_, w.pView_->aDepth_,
                                                     aInconsistent};
        // a group of ten positions is touched by up to 7 reads of a file
        EXPECT_EQ(*std::max_element(aSeen[1].begin(), aSeen[1].end()), 7 * nFiles);
        EXPECT_EQ(*std::max_element(aSeen[2].begin(), aSeen[2].end()), 2);
        if (aOneThread.empty())
          aOneThread = aSeen;
        else
          for (size_t n = 0; n < aSeen.size(); ++n)
            EXPECT_EQ(aSeen[n], aOneThread[n]) << "graph " << n;
      }
    }
}

}  // namespace
