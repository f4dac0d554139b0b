// Custom tracks in a window without a display: how the tracks area is laid
// out, what a BED gene model and a wig plot draw over the shown columns,
// and the splice sites navigation steps through, checked against bedtools
// on a thousand generated BED12 features.
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "customTrack.h"
#include "sequenceUtilities.h"
#include "baseTables.h"
#include "trackFile.h"
#include "vek_exception.h"
#include "windowTestSupport.h"

namespace {

// Makes a fresh directory from the mkdtemp template and removes it with all its contents when
// destroyed, ignoring errors.
struct tempDir {
  std::string soDir;
  tempDir() {
    char sz[] = "/tmp/sorvelCustomTracksXXXXXX";
    soDir = mkdtemp(sz);
  }
  ~tempDir() { { std::error_code ecRemove; std::filesystem::remove_all(soDir, ecRemove); } }
  // Writes in binary, so the text reaches the file byte for byte, and returns the full path.
  std::string soWrite(const std::string& soName, const std::string& soText) const {
    const std::string so = soDir + "/" + soName;
    std::ofstream(so, std::ios::binary) << soText;
    return so;
  }
};

// A track of the window read from the text, as the Add Track dialog makes
// it (the reference range from the contig's start).
customTrack* pTrack(ContigWin* pWin, const tempDir& dir, const std::string& soText, int nHeight,
                    const char* szSequence = "1") {
  // Shared by every call, so each track gets its own file name t1, t2 and so on.
  static int nFile = 0;
  const std::string soPath = dir.soWrite("t" + std::to_string(++nFile), soText);
  const int nStart = nReferencePositionOfContigStart(pWin->pContig_);
  // The track covers the contig's reference range: from the reference position of the contig's
  // start through start plus unpadded length minus one; e.g. a 300-base contig starting at 1 spans
  // 1..300.
  auto p = std::make_unique<customTrack>(nHeight, pWin->pGuiContigWin_, FileName(soPath.c_str()), szSequence, nStart,
                                         nStart + pWin->pContig_->nGetUnpaddedSeqLength() - 1);
  // Reads the file for the contig's name before ownership passes to the caller, who hands it to
  // addTrack.
  readTrackFile(p.get(), pWin->pContig_->soGetName());
  return p.release();
}

// A window of exactly nColumns columns with its left edge at nLeft.
ContigWin* pWindowAt(windowFixture& f, int nLeft, int nColumns, int nCharHeight = 15) {
  // X0 = names column (20 x 9) + H + 10
  ContigWin* pWin = f.pOpen(nLeft, 180 + nCharHeight + 10 + (nColumns - 1) * 9, 400, 9, nCharHeight);
  pWin->scrollToConsensusPos(nLeft);
  // Checks the window shows exactly nLeft onward for nColumns columns before a test relies on
  // column numbers.
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, nLeft);
  EXPECT_EQ(pWin->nGetDisplayedBasesWide(), nColumns);
  return pWin;
}

// Redraws through the fixture, then filters the fresh log by prefix.
std::vector<std::string> aCallsOf(windowFixture& f, const std::string& soStart) {
  f.aRedraw();
  return f.pDisplay()->aCallsStartingWith(soStart);
}

TEST(CustomTracks, TracksAreaIsLaidOutAddedAndRemovedAboveTheScale) {
  windowFixture f(sBases(300).c_str());
  ContigWin* pWin = pWindowAt(f, 1, 40);
  tempDir dir;
  ContigWinDisplay* pDisplay = pWin->pGuiContigWin_;
  // Baseline with no tracks, to show the tracks push it down by their total height.
  const int nBaselineWithout = pDisplay->nConsensusBaselinePixelY_;
  const std::string soWig = "track x\nfixedStep chrom=1 start=1 step=1\n1\n2\n";
  const std::string soBed = "track x\n1 0 10 a\n";
  pWin->addTrack(pTrack(pWin, dir, soWig, 50));
  pWin->addTrack(pTrack(pWin, dir, soBed, 30));
  customTrack* pFirst = pWin->aCustomTracks_[0];
  customTrack* pSecond = pWin->aCustomTracks_[1];
  // Tracks stack from the top: the 50-pixel track takes rows 0..49, the 30-pixel one 50..79, 80 in
  // all.
  EXPECT_EQ(pFirst->nTopPixelY_, 0);
  EXPECT_EQ(pFirst->nBottomPixelY_, 49);
  EXPECT_EQ(pSecond->nTopPixelY_, 50);
  EXPECT_EQ(pSecond->nBottomPixelY_, 79);
  EXPECT_EQ(pDisplay->nTracksAreaHeight_, 80);
  EXPECT_EQ(pDisplay->nGetTracksAreaHeight(), 80);
  EXPECT_EQ(pDisplay->nConsensusBaselinePixelY_, nBaselineWithout + 80);
  // Rows at each edge: -1 and 80 are outside, 0, 49, 50 and 79 inside; for every inside row the
  // BED lookup expects track 1, the only BED track.
  const struct {
    int y;
    bool bOnTrack;
    int nTrack;
    bool bOnBed;
    int nBed;
  } aHits[] = {{-1, false, -1, false, -1}, {0, true, 0, true, 1}, {49, true, 0, true, 1},
               {50, true, 1, true, 1},     {79, true, 1, true, 1}, {80, false, -1, false, -1}};
  for (const auto& h : aHits) {
    int nTrack = -1, nBed = -1;
    EXPECT_EQ(pDisplay->bIsOnATrack(h.y, nTrack), h.bOnTrack) << h.y;
    EXPECT_EQ(nTrack, h.nTrack) << h.y;
    EXPECT_EQ(pDisplay->bIsOnABedTrack(h.y, nBed), h.bOnBed) << h.y;
    EXPECT_EQ(nBed, h.nBed) << h.y;
  }
  // Shrinking the second track by 10 shrinks the area to 70 once positions are recalculated.
  pWin->aCustomTracks_[1]->nTrackHeight_ = 20;
  pWin->recalculateCustomTrackPositions();
  EXPECT_EQ(pDisplay->nTracksAreaHeight_, 70);
  EXPECT_EQ(pSecond->nBottomPixelY_, 69);
  // Removing the first track moves the second to the top, and the baseline follows.
  pWin->removeTrackReally(0);
  EXPECT_EQ(pWin->aCustomTracks_.length(), 1);
  EXPECT_EQ(pSecond->nTopPixelY_, 0);
  EXPECT_EQ(pSecond->nBottomPixelY_, 19);
  EXPECT_EQ(pDisplay->nConsensusBaselinePixelY_, nBaselineWithout + 20);
  // An index past the end throws RWInternalError.
  EXPECT_THROW(pWin->removeTrackReally(3), RWInternalError);
}

TEST(CustomTracks, BedGeneModelDrawsExonsIntronsAndTheSplicedTranslation) {
  windowFixture f(sBases(300).c_str());
  ContigWin* pWin = pWindowAt(f, 120, 111);  // positions 120..230
  tempDir dir;
  // BED12 with two 50-base blocks at offsets 0 and 100: exons 101..150 and 201..250; from left
  // edge 120 they show in columns 0..30 and 81..110, the intron in 31..80.
  pWin->addTrack(pTrack(pWin, dir, "track x\nchr1 100 250 g 0 + 100 250 0 2 50,50 0,100\n", 50));
  std::vector<std::string> a = aCallsOf(f, "bed");
  // Every bed call except the amino letters.
  auto aParts = [&] {
    std::vector<std::string> aOut;
    for (const std::string& so : a)
      if (so.compare(0, 10, "bed amino ") != 0) aOut.push_back(so);
    return aOut;
  };
  EXPECT_EQ(aParts(), (std::vector<std::string>{"bed name 0 0 g", "bed arrow 0 0 >",
                                                 "bed translated 0 0 0 30 green/red",
                                                 "bed intron 0 0 31 80 green/red",
                                                 "bed translated 0 0 81 110 green/red"}));
  // codons from the thick start, introns spliced out: middle bases at
  // 120, 123 ... 150, then 203 ... 230; the codon 149, 150, 201 spans the
  // intron
  std::vector<int> aColumns;
  char cAcrossTheIntron = 0;
  for (const std::string& so : a) {
    int t, r, c;
    char ch;
    // Lines that are not amino letters fail the parse and are skipped.
    if (sscanf(so.c_str(), "bed amino %d %d %d %c", &t, &r, &c, &ch) != 4) continue;
    aColumns.push_back(c);
    if (c == 30) cAcrossTheIntron = ch;
  }
  std::vector<int> aWanted;
  // Columns 0..30 step 3 are positions 120..150; columns 83..110 step 3 are 203..230.
  for (int c = 0; c <= 30; c += 3) aWanted.push_back(c);
  for (int c = 83; c <= 110; c += 3) aWanted.push_back(c);
  EXPECT_EQ(aColumns, aWanted);
  const Contig& c = *f.model.pContig;
  EXPECT_EQ(cAcrossTheIntron, cGetProtein(c[149].cBase_, c[150].cBase_, c[201].cBase_));

  // minus strand, ten translated bases: the first is dropped and three
  // codons are read from the complements, right to left
  pWin->removeTrackReally(0);
  // From left edge 90, position p shows in column p - 90.
  pWin->scrollToConsensusPos(90);
  pWin->addTrack(pTrack(pWin, dir, "track x\nchr1 100 110 m 0 - 100 110\n", 50));
  std::vector<std::string> aAminos;
  for (const std::string& so : aCallsOf(f, "bed amino")) aAminos.push_back(so);
  std::vector<std::string> aExpected;
  // Ten bases 101..110 give codons 108-110, 105-107 and 102-104, with middles 109, 106 and 103,
  // and base 101 left over; the expected lines run left to right by column.
  for (int nMiddle : {103, 106, 109}) {
    // The right-hand base is complemented first, as the minus strand reads right to left.
    const char cAmino = cGetProtein(cComplementBase(c[nMiddle + 1].cBase_), cComplementBase(c[nMiddle].cBase_),
                                    cComplementBase(c[nMiddle - 1].cBase_));
    aExpected.push_back("bed amino 0 0 " + std::to_string(nMiddle - 90) + " " + std::string(1, cAmino));
  }
  EXPECT_EQ(aAminos, aExpected);
}

TEST(CustomTracks, RowsOfATrackAndTheWarningWhenMoreLinesAreInView) {
  windowFixture f(sBases(300).c_str());
  ContigWin* pWin = pWindowAt(f, 1, 100, 13);
  tempDir dir;
  // H = 13: a track of height 50 shows 2 rows (3 x 15 <= 50 < 4 x 15)
  pWin->addTrack(pTrack(pWin, dir, "track x\n1 0 10 a\n1 5 20 b\n1 8 30 c\n1 200 210 d\n", 50));
  const std::vector<std::string> a = aCallsOf(f, "bed name");
  // Only two rows fit, so only a and b get names, in rows 0 and 1.
  EXPECT_EQ(a, (std::vector<std::string>{"bed name 0 0 a", "bed name 0 1 b"}));
  // The warning is drawn at y 49, the track's last pixel row.
  EXPECT_EQ(f.pDisplay()->aCallsStartingWith("track warning"),
            (std::vector<std::string>{
                "track warning 49 more bed lines...to show, right mouse click and \"change size of track\""}));
}

TEST(CustomTracks, WigPlotOfOneValueLiesOnTheBottomRowAndLargerValuesGoUp) {
  windowFixture f(sBases(300).c_str());
  ContigWin* pWin = pWindowAt(f, 11, 20);  // positions 11..30
  tempDir dir;
  // Seven values of 5, each spanning 5 bases from position 1: 1-5, 6-10 and so on; only those
  // within 11..30 give segments.
  pWin->addTrack(pTrack(pWin, dir, "track name=w\nfixedStep chrom=1 start=1 step=5 span=5\n5\n5\n5\n5\n5\n5\n5\n", 40));
  // the name, labels "5" at t + H and at the bottom row, segments of the
  // points that start at or after 11 and end by 30
  EXPECT_EQ(aCallsOf(f, "track name"), (std::vector<std::string>{"track name 0 w"}));
  EXPECT_EQ(f.pDisplay()->aCallsStartingWith("wig"),
            (std::vector<std::string>{"wig label 15 5", "wig label 39 5", "wig segment 0 4 39", "wig segment 5 9 39",
                                      "wig segment 10 14 39", "wig segment 15 19 39"}));
  pWin->removeTrackReally(0);
  // Values 0, 10 and 5 at 11, 12 and 13 in a 41-pixel track: 0 lies on the bottom row 40, the
  // maximum 10 on row 0, and 5 halfway at 20.
  pWin->addTrack(pTrack(pWin, dir, "track x\nfixedStep chrom=1 start=11 step=1\n0\n10\n5\n", 41));
  EXPECT_EQ(aCallsOf(f, "wig"), (std::vector<std::string>{"wig label 15 10", "wig label 40 0", "wig segment 0 0 40",
                                                          "wig segment 1 1 0", "wig segment 2 2 20"}));
}

TEST(CustomTracks, PositionsFollowTheTrackWhateverTheNumberingSettingSaysLater) {
  windowFixture f(sBases(300).c_str());
  // The tag numbers consensus position 1 as 501.
  f.model.pAddConsensusTag("startNumberingConsensus", 1, 1, "501");
  ContigWin* pWin = pWindowAt(f, 1, 40);
  tempDir dir;
  // made under the default (user-defined numbering on): the contig starts
  // at reference 501
  pWin->addTrack(pTrack(pWin, dir, "track x\n1 504 506 a\n", 50));
  EXPECT_EQ(pWin->aCustomTracks_[0]->nReferenceStart_, 501);
  const std::vector<std::string> aWanted{"bed translated 0 0 4 5 green/red"};
  EXPECT_EQ(aCallsOf(f, "bed translated"), aWanted);
  // Turning numbering off later must not move the track, which kept nReferenceStart_ from when it
  // was made; the setting is restored for later tests.
  sorvelParameters::pGlobalSorvelParameters_->bNumberUnpaddedConsensusAtUserDefined_ = false;
  EXPECT_EQ(aCallsOf(f, "bed translated"), aWanted);
  sorvelParameters::pGlobalSorvelParameters_->bNumberUnpaddedConsensusAtUserDefined_ = true;
}

TEST(CustomTracks, SpliceSitesAreStrictlyAfterOrBeforeThePosition) {
  windowFixture f(sBases(300).c_str());
  ContigWin* pWin = pWindowAt(f, 1, 40);
  tempDir dir;
  customTrack* p = pTrack(pWin, dir, "track x\nchr1 100 250 g 0 + 110 240 0 2 50,50 0,100\n", 50);
  pWin->addTrack(p);
  // sites: 101 (exon start), 111 (thick start), 150, 201, 240 (thick end), 250
  const int aNext[][2] = {{0, 101}, {101, 111}, {111, 150}, {150, 201}, {201, 240}, {240, 250}};
  // Next is always the following site, strictly after; prev of each site gives the one before, and
  // prev of the first site, 101, finds none, returning 0 with bNone set.
  for (const auto& n : aNext) {
    bool bNone = true;
    EXPECT_EQ(p->nGetNextSpliceSite(n[0], bNone), n[1]) << n[0];
    EXPECT_FALSE(bNone);
    EXPECT_EQ(p->nGetPrevSpliceSite(n[1], bNone), n[0] == 0 ? 0 : n[0]) << n[1];
    EXPECT_EQ(bNone, n[0] == 0);
  }
  bool bNone = false;
  // Nothing lies after the last site, 250: 0 with bNone set.
  EXPECT_EQ(p->nGetNextSpliceSite(250, bNone), 0);
  EXPECT_TRUE(bNone);
}

// ---- against bedtools ----

std::string soRun(const std::string& soCommand) {
  std::string so;
  // Runs the command through the shell and returns all its standard output, or an empty string
  // when the pipe cannot be opened.
  FILE* pPipe = popen(soCommand.c_str(), "r");
  if (!pPipe) return so;
  char sz[4096];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), pPipe)) > 0) so.append(sz, n);
  // A nonzero exit status fails the test, but the output read so far is still returned.
  EXPECT_EQ(pclose(pPipe), 0) << soCommand;
  return so;
}

TEST(CustomTracks, ThousandFeaturesKeptAsBedtoolsIntersectsAndSitesAsItsBlocks) {
  // Stops this test at once when bedtools cannot be run.
  ASSERT_EQ(std::system("bedtools --version >/dev/null 2>&1"), 0) << "bedtools is needed (scripts/setup)";
  windowFixture f(sBases(5000).c_str());
  // Contig positions 1..5000 become reference 20001..25000.
  f.model.pAddConsensusTag("startNumberingConsensus", 1, 1, "20001");
  ContigWin* pWin = pWindowAt(f, 1, 40);
  tempDir dir;
  // 1,000 BED12 features of 1 to 6 blocks over reference 1..60,000, so that
  // some lie before, across, within and after the contig (20,001..25,000)
  std::mt19937 random(27);
  // The fixed seed gives the same thousand features on every run.
  std::ostringstream bed;
  for (int n = 0; n < 1000; ++n) {
    const int nStart = static_cast<int>(random() % 60000);
    const int nBlocks = 1 + static_cast<int>(random() % 6);
    std::string soSizes, soStarts;
    int nOffset = 0;
    for (int b = 0; b < nBlocks; ++b) {
      // Each block after the first starts 1 to 300 bases past the previous end, so blocks neither
      // touch nor overlap.
      if (b > 0) nOffset += 1 + static_cast<int>(random() % 300);  // the intron
      const int nSize = 1 + static_cast<int>(random() % 200);
      soSizes += std::to_string(nSize) + ",";
      soStarts += std::to_string(nOffset) + ",";
      nOffset += nSize;
    }
    // Thick start equals thick end at the feature start; odd-numbered features go on the plus
    // strand, even-numbered on the minus.
    bed << "chr1\t" << nStart << "\t" << nStart + nOffset << "\tf" << n << "\t0\t" << (n % 2 ? "+" : "-") << "\t"
        << nStart << "\t" << nStart << "\t0\t" << nBlocks << "\t" << soSizes << "\t" << soStarts << "\n";
  }
  const std::string soBed = dir.soWrite("features.bed", bed.str());
  // The contig as BED: 0-based 20000 to 25000 is reference 20001..25000.
  dir.soWrite("contig.bed", "chr1\t20000\t25000\n");
  // Chrom name "chr1", matching the features' first column.
  pWin->addTrack(pTrack(pWin, dir, "track name=f\n" + bed.str(), 50, "chr1"));
  const customTrack* pT = pWin->aCustomTracks_[0];
  ASSERT_EQ(pT->nReferenceStart_, 20001);
  ASSERT_EQ(pT->nReferenceEnd_, 25000);

  const std::string soKept = dir.soDir + "/kept.bed";
  // -u writes each feature once if it overlaps the contig at all; its names in column 4 are
  // compared, as a multiset, with those the track kept.
  soRun("bedtools intersect -u -a " + soBed + " -b " + dir.soDir + "/contig.bed > " + soKept);
  std::multiset<std::string> setBedtools, setOurs;
  std::istringstream in(soRun("cut -f4 " + soKept));
  for (std::string so; std::getline(in, so);) setBedtools.insert(so);
  for (const auto& p : pT->apBedLines_) setOurs.insert(p->soName_.data());
  // Makes sure the comparison covers more than a handful of features.
  EXPECT_GT(setOurs.size(), 50u);
  EXPECT_EQ(setOurs, setBedtools);

  // every block boundary of the kept features, as bed12tobed6 splits them,
  // is a splice site, and stepping from site to site meets exactly those
  std::set<int> setSites;
  std::istringstream blocks(soRun("bedtools bed12tobed6 -i " + soKept));
  for (std::string soLine; std::getline(blocks, soLine);) {
    std::istringstream fields(soLine);
    std::string soChrom;
    int nStart = 0, nEnd = 0;
    fields >> soChrom >> nStart >> nEnd;
    // BED6 blocks are 0-based half-open: first base start + 1, last base end; e.g. block
    // 20000-20050 gives sites 20001 and 20050.
    setSites.insert(nStart + 1);
    setSites.insert(nEnd);
  }
  std::set<int> setWalked, setWalkedBack;
  std::streambuf* pSaved = std::cerr.rdbuf(nullptr);  // one line per site found
  bool bNone = false;
  // Walks forward from -1, below every site, until bNone; the backward walk starts at 1,000,000,
  // above every site.
  for (int x = pT->nGetNextSpliceSite(-1, bNone); !bNone; x = pT->nGetNextSpliceSite(x, bNone)) setWalked.insert(x);
  for (int x = pT->nGetPrevSpliceSite(1000000, bNone); !bNone; x = pT->nGetPrevSpliceSite(x, bNone))
    setWalkedBack.insert(x);
  // cerr is restored once both walks are done.
  std::cerr.rdbuf(pSaved);
  EXPECT_EQ(setWalked, setSites);
  EXPECT_EQ(setWalkedBack, setSites);
}

}  // namespace
