/*
 * Checks the contig's search for highly discrepant columns: which padded columns it lists, the
 * line of per-base counts and percentages it writes for each, and how it treats pads, ignored
 * consensus bases, runs of pad columns and its cached bit vectors. Reads come from the model
 * fixture with one quality for every base, and all but the cache test search through a single
 * helper whose numeric criteria never change, so each test varies only the indel, ignore and
 * listing arguments. One test changes a global model parameter and sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gotoList.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "sorvelParameters.h"
#include "vekValVectorOfBool.h"

namespace {

// Names each read r followed by the number of reads already added, so names stay unique, and gives
// every base the same quality so that only a test's own overrides single a base out.
LocatedFragment* pDiscrepancyRead(modelFixture& f, const std::string& sBases, int nStart = 1, int nQuality = 30) {
  LocatedFragment* p = f.pAddRead(("r" + std::to_string(f.aReads.size())).c_str(), sBases.c_str(), nStart);
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
  return p;
}

struct listedPositions {
  std::vector<std::string> aLines;
  std::vector<int> aStarts;
  std::vector<int> aEnds;
};

// The three numeric criteria are the same in every call here, and szIgnore both turns ignoring on
// and supplies the bases to ignore; each listed item's description and padded start and end are
// copied out before the local list's items are destroyed.
listedPositions search(Contig* pContig, bool bJustIndels = false, const char* szIgnore = nullptr) {
  gotoList l;
  pContig->navigateByHighlyDiscrepantPositions(2, 100000, 20, bJustIndels, false, szIgnore != nullptr,
                                               szIgnore ? szIgnore : "", true, &l);
  listedPositions r;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) {
    r.aLines.push_back(s(l.apGotoItem_[n]->soFullDescription_));
    r.aStarts.push_back(l.apGotoItem_[n]->nPaddedStart_);
    r.aEnds.push_back(l.apGotoItem_[n]->nPaddedEnd_);
  }
  l.apGotoItem_.clearAndDestroy();
  return r;
}

}  // namespace

TEST(HighlyDiscrepantPositions, CountsPercentagesAndTheConsensusMark) {
  modelFixture f("acgtacgtac");
  for (const char* sz : {"acgtacgtac", "acgtacgtac", "acgtgcgtac", "acgtgcgtac"}) pDiscrepancyRead(f, sz);
  // neither an x nor an edited-low base counts
  LocatedFragment* pX = pDiscrepancyRead(f, "acgtxcgtac");
  (*pDiscrepancyRead(f, "acgtgcgtac"))[5].ucQuality_ = 98;
  (void)pX;
  listedPositions r = search(f.pContig.get());
  ASSERT_EQ(1u, r.aLines.size());
  // The counts run a, c, g, t, pad, each with its percentage; 50.0% is 2 of 4 counted reads, so
  // the x read and the quality 98 read are left out, and the r follows the a count, the consensus
  // base at column 5.
  EXPECT_EQ("  2  50.0%r   0   0.0%    2  50.0%    0   0.0%    0   0.0%            5 Contig1", r.aLines[0]);
  EXPECT_EQ(5, r.aStarts[0]);
}

TEST(HighlyDiscrepantPositions, IndelsOnlyAndIgnoredConsensusBases) {
  modelFixture f("acgtccgtnc");
  for (const char* sz : {"acgtccgtnc", "acgttcgtac", "acgttcgtac", "acgt*cgtac", "acgtc*gtac", "acgtc*gtac"})
    pDiscrepancyRead(f, sz);
  // column 5 (consensus c): two t and one pad; column 6: two pads; column 9 (consensus n): five a
  EXPECT_EQ((std::vector<int>{5, 6, 9}), search(f.pContig.get()).aStarts);
  // Searching just indels lists only column 6; column 5, with one pad beside its two t's, is not
  // listed then.
  EXPECT_EQ((std::vector<int>{6}), search(f.pContig.get(), true).aStarts);
  EXPECT_EQ((std::vector<int>{5, 6}), search(f.pContig.get(), false, "xn").aStarts);
  (*f.pContig)[9].cBase_ = 'X';
  // The ignore list matches regardless of case: the uppercase X consensus base is still dropped by
  // the lowercase list.
  EXPECT_EQ((std::vector<int>{5, 6}), search(f.pContig.get(), false, "x").aStarts);
}

TEST(HighlyDiscrepantPositions, IndelRunsStopOnce) {
  std::string sCons;
  const char* szBases = "acgt";
  for (int n = 0; n < 12350; ++n) sCons += szBases[(n * 7 + n / 5) % 4];
  modelFixture f(sCons.c_str());
  // The 11 bases from index 12339 cover columns 12340 to 12350, so read indices 5 to 7 fall on
  // columns 12345 to 12347, and column numbers this large make the description show thousands
  // separators.
  std::string sRead = sCons.substr(12339, 11);  // columns 12340..12350
  for (int n = 5; n <= 7; ++n) sRead[n] = '*';  // columns 12345..12347
  pDiscrepancyRead(f, sRead, 12340);
  pDiscrepancyRead(f, sRead, 12340);
  listedPositions r = search(f.pContig.get());
  ASSERT_EQ(1u, r.aLines.size());
  EXPECT_EQ("  0   0.0%r   0   0.0%    0   0.0%    0   0.0%    2 100.0%  12,345-12,347* Contig1",
            r.aLines[0]);
  EXPECT_EQ(12345, r.aStarts[0]);
  EXPECT_EQ(12347, r.aEnds[0]);
  sorvelParameters* pCP = pModelParameters();
  pCP->bNavigateByHighlyDiscrepantPositionsStopOnlyOnceAtAnIndel_ = false;
  // With the setting off each of the three pad columns is listed on its own; the setting is
  // global, so the next line sets it back.
  EXPECT_EQ(3u, search(f.pContig.get()).aLines.size());
  pCP->bNavigateByHighlyDiscrepantPositionsStopOnlyOnceAtAnIndel_ = true;
}

// The bit vectors are reused while the contig and every criterion stay the
// same; an edit, or any other criterion, searches again.
TEST(HighlyDiscrepantPositions, CachedBitVectorsFollowTheCriteria) {
  modelFixture f("acgtacgtac");
  for (const char* sz : {"acgtgcgtac", "acgtgcgtac", "acg*acgtac", "acg*acgtac"}) pDiscrepancyRead(f, sz);
  Contig* c = f.pContig.get();
  auto run = [&](bool bJustIndels) {
    c->navigateByHighlyDiscrepantPositions(2, 100000, 20, bJustIndels, false, false, "xn", false, nullptr);
  };
  // The first run fills both bit vectors: column 5 holds the g discrepancy, column 4 the pads.
  run(false);
  EXPECT_TRUE((*c->paDiscrepanciesNotIndels_)[5]);
  EXPECT_TRUE((*c->paDiscrepanciesJustIndels_)[4]);
  EXPECT_FALSE((*c->paDiscrepanciesJustIndels_)[5]);
  // changed behind the contig's back: the cache still answers
  for (auto& p : f.aReads) (*p)[5].cBase_ = 'a';
  run(false);
  EXPECT_TRUE((*c->paDiscrepanciesNotIndels_)[5]);
  // another criterion searches again
  run(true);
  EXPECT_FALSE((*c->paDiscrepanciesNotIndels_)[5]);
  EXPECT_TRUE((*c->paDiscrepanciesJustIndels_)[4]);
  for (auto& p : f.aReads) (*p)[5].cBase_ = 'g';
  // The same criterion again keeps the cache, so column 5 stays clear though the reads show g once
  // more.
  run(true);
  EXPECT_FALSE((*c->paDiscrepanciesNotIndels_)[5]);
  c->setChanged();
  // setChanged drops the cache, so this run sees the reads' g again.
  run(false);
  EXPECT_TRUE((*c->paDiscrepanciesNotIndels_)[5]);
}
