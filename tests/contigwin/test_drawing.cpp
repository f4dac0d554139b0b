// What an aligned reads window draws, read from the calls its screen layer
// receives: scale, consensus, names, colour words in each colour mode, tag
// bars, the translation, the cursor and the highlighted bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "locatedFragment.h"
#include "selection.h"
#include "sorvel.h"
#include "tagTypes.h"
#include "windowTestSupport.h"

namespace {

// Sets the quality of bases 1 through length(), so indexing is 1-based, giving every base the same
// quality band; values above 255 would wrap in the unsigned char cast.
void setEveryQuality(Sequence* p, int nQuality) {
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = static_cast<unsigned char>(nQuality);
}

// The sequence has a pad at padded position 5, so unpadded u maps to padded u up to 4 and to u+1
// after it. With the window at 1, column = padded - 1: u=4 is column 3, the pad is column 4 with
// no tick, u=5 is column 5, and u=10 sits at padded 11, column 10.
TEST(WindowScale, UnpaddedNumbersSkipPadsUseCommasAndThinOutAboveAMillion) {
  windowFixture f(("acgt*" + sBases(200)).c_str());
  ContigWin* pWin = f.pOpen(1);  // 44 columns from position 1
  std::vector<std::string> a = f.aRedraw();
  EXPECT_TRUE(bHas(a, "tick 0"));             // u = 1
  EXPECT_TRUE(bHas(a, "tick 3"));             // u = 4
  EXPECT_FALSE(bHas(a, "tick 4"));            // the pad column has no tick
  EXPECT_FALSE(bHas(a, "big tick 4"));
  EXPECT_TRUE(bHas(a, "big tick 5"));         // u = 5
  EXPECT_TRUE(bHas(a, "number 10 10"));       // u = 10 at padded 11
  EXPECT_TRUE(bHas(a, "bigbig tick 10"));
  EXPECT_FALSE(bHas(a, "number 5 5"));

  // With user-defined numbering, the label at column c is nUserDefinedStartNumber_ + u - 1. For
  // 9991, column 10 gives 10,000 and column 20 gives 10,010. For 999981, column 20 gives 1,000,000
  // and column 40 gives 1,000,020, while column 30 (1,000,010) gets no number because labels above
  // a million come every 20.
  Contig* pContig = f.model.pContig.get();
  pContig->bUserDefinedNumberingSet_ = true;
  const struct {
    int nStart;
    std::vector<std::string> aWanted, aNot;
  } aCases[] = {
      {9991, {"number 10 10,000", "number 20 10,010"}, {"number 10 10000"}},
      {999981, {"number 20 1,000,000", "number 40 1,000,020"}, {"number 30 1,000,010"}},
  };
  // Each start number is set on the contig before a full redraw, so both cases use the same
  // window.
  for (const auto& c : aCases) {
    pContig->nUserDefinedStartNumber_ = c.nStart;
    a = f.aRedraw();
    for (const std::string& so : c.aWanted) EXPECT_TRUE(bHas(a, so)) << so;
    for (const std::string& so : c.aNot) EXPECT_FALSE(bHas(a, so)) << so;
  }
  // Counting pads switches the scale to padded numbers: column 9 is padded 10, and the big tick
  // moves to column 4 even though that column is the pad. This is a global parameter.
  sorvelParameters::pGlobalSorvelParameters_->bCountPads_ = true;
  a = f.aRedraw();
  EXPECT_TRUE(bHas(a, "number 9 10"));  // padded position 10
  EXPECT_TRUE(bHas(a, "big tick 4"));   // padded 5, a pad
  (void)pWin;
}

TEST(WindowConsensus, ColourWordsByQualityOfAnyLengthAndLowerCaseAt98) {
  windowFixture f(sBases(2000).c_str());
  Contig* pContig = f.model.pContig.get();
  setEveryQuality(pContig, 50);
  (*pContig)[5].ucQuality_ = 98;
  // The second argument makes the window wide enough to hold the whole 2,000-base contig, so a run
  // of one colour longer than 1,000 columns must still come out as a single word.
  f.pOpen(1, 20000);  // wider than 1,000 columns of one colour
  const std::vector<std::string> a = f.pDisplay()->aCallsStartingWith("cons ");
  ASSERT_GE(a.size(), 3u);
  // Builds the uppercase copy of the consensus that the words are compared against.
  const std::string sUpper = [&] {
    std::string s = sBases(2000);
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
  }();
  EXPECT_EQ(a[0], "cons 0 " + sUpper.substr(0, 4) + " Purple4/white");
  EXPECT_EQ(a[1], std::string("cons 4 ") + sBases(5)[4] + " Purple4/grey39");
  // one word for the rest of the window: all 1,995 bases of the contig
  EXPECT_EQ(a[2], "cons 5 " + sUpper.substr(5) + " Purple4/white");
}

// Checks the name column: the prefix is cut to its first 12 characters, the highlighted flag adds
// "highlighted", and the arrow is > or < by strand.
TEST(WindowReads, NamesPrefixesArrowsAndTheStrandSeparator) {
  windowFixture f(sBases(300).c_str());
  LocatedFragment* pLong = f.model.pAddRead("abcdefghij0123456789ABCDEFGHIJ", sBases(100).c_str(), 1);
  pLong->soReadPrefix_ = "PREFIX-OF-15-CH";
  // The fourth argument puts this read on the other strand, which the "<" arrow and the strand
  // separator below depend on.
  LocatedFragment* pBottom = f.model.pAddRead("bottom", sBases(100).c_str(), 5, true);
  pBottom->bHighlighted_ = true;
  f.pOpen(40);
  const std::vector<std::string> a = f.pDisplay()->aCalls_;
  EXPECT_TRUE(bHas(a, "prefix 0 PREFIX-OF-15"));  // the first 12 characters
  // 30 characters with room for 30 (the column grows to the longest name)
  EXPECT_TRUE(bHas(a, "name 0 abcdefghij0123456789ABCDEFGHIJ"));
  EXPECT_TRUE(bHas(a, "name 1 bottom highlighted"));
  EXPECT_TRUE(bHas(a, "arrow 0 >"));
  EXPECT_TRUE(bHas(a, "arrow 1 <"));
  EXPECT_TRUE(bHas(a, "separator"));
  // with the names column held at 20, a long name keeps its last 20
  sorvelParameters::pGlobalSorvelParameters_->bAlignedReadsWindowAutomaticallyExpandRoomForReadNames_ = false;
  // Recomputes the width of the names column after the parameter changes. Without this call the
  // earlier, wider column would still apply.
  f.pWin->resetRoomForReadNames();
  EXPECT_TRUE(bHas(f.aRedraw(), "name 0 0123456789ABCDEFGHIJ"));
}

// After scrolling to 50, column = position - 50. "gone" ends at 5, so the view holds only two
// fragments. The "left" read covers 1..60, and its last 11 bases start at column 0.
TEST(WindowReads, ColourWordsSplitAtEveryRecordAndStopAtTheReadAndContigEnds) {
  windowFixture f(sBases(300).c_str());
  Contig* pContig = f.model.pContig.get();
  setEveryQuality(pContig, 50);
  // a read left of the window (1..60), one inside, one past the consensus end
  LocatedFragment* pLeft = f.model.pAddRead("left", sBases(60).c_str(), 1);
  // Takes bases 55..74 of the consensus, so the read "in" starts out agreeing everywhere.
  const std::string sIn = sBases(74).substr(54, 20);  // agrees with the consensus
  LocatedFragment* pIn = f.model.pAddRead("in", sIn.c_str(), 55);
  f.model.pAddRead("gone", "acgt", 2);  // ends before the window
  setEveryQuality(pLeft, 40);
  setEveryQuality(pIn, 40);
  // Positions 55..59 fall before the align clip. They form a dimmed word starting at column 5, and
  // the aligned bases start at column 10.
  pIn->nAlignClipStart_ = 60;                 // 55..59 unaligned: dimmed
  pIn->ntGetFragFromConsPos(64).cBase_ = 'x'; // x counts quality 0
  // sIn[11] is the base at 55 + 11 = 66. Choosing the other letter makes that one position
  // disagree.
  pIn->ntGetFragFromConsPos(66).cBase_ = sIn[11] == 'a' ? 'c' : 'a';  // disagrees
  ContigWin* pWin = f.pOpen(1);
  pWin->scrollToConsensusPos(50);  // columns 0..43 = positions 50..93
  std::vector<std::string> a = f.aRedraw();
  const int nInLine = pWin->pContigView_->nWhatLineIsReadOn(pIn);
  const int nLeftLine = pWin->pContigView_->nWhatLineIsReadOn(pLeft);
  // Only "left" and "in" overlap columns 50..93, so the read that ends at 5 is not counted.
  EXPECT_EQ(pWin->pContigView_->nGetNumberOfFragments(), 2);
  auto aWords = [&](int nLine) { return f.pDisplay()->aCallsStartingWith("word " + std::to_string(nLine) + " "); };
  std::string sLeftUpper = sBases(60).substr(49);
  std::transform(sLeftUpper.begin(), sLeftUpper.end(), sLeftUpper.begin(), ::toupper);
  EXPECT_EQ(aWords(nLeftLine), std::vector<std::string>{"word " + std::to_string(nLeftLine) + " 0 " + sLeftUpper +
                                                         " Black/white"});
  const std::vector<std::string> aIn = aWords(nInLine);
  // Expected words: 55-59 dimmed, 60-63, 64 (x, grey39 for quality 0), 65, 66 (disagreeing, red on
  // white), then 67-74. That makes six.
  ASSERT_EQ(aIn.size(), 6u);
  EXPECT_NE(aIn[0].find(" 5 "), std::string::npos);              // starts at position 55
  EXPECT_NE(aIn[0].find(" Grey50/Black"), std::string::npos);    // the dimmed end
  EXPECT_NE(aIn[1].find(" 10 "), std::string::npos);             // aligned from 60
  EXPECT_NE(aIn[2].find(" 14 x red2/grey39"), std::string::npos);  // x disagrees, band 0-4
  EXPECT_NE(aIn[4].find(" red2/white"), std::string::npos);
  // dimming off: the unaligned end joins the aligned bases
  sorvelParameters::pGlobalSorvelParameters_->bDimUnalignedEndsOfReads_ = false;
  a = f.aRedraw();
  // Without dimming, 55..63 becomes one word, so the count drops to five.
  EXPECT_EQ(aWords(nInLine).size(), 5u);
}

// Each case builds a fresh window with read "ttttt" at 20..24 and consensus 'a' at 22. The read's
// third base therefore disagrees, and its quality is set per case. In these cases only quality 98
// yields a lower-case letter.
TEST(WindowColours, EachModeColoursADisagreeingBase) {
  const struct {
    void (ContigWin::*pfnMode)();
    int nQuality;
    bool bSuppliesConsensus;
    const char* szColor;
  } aCases[] = {
      {&ContigWin::colorMeansQuality, 30, false, "red2/grey86"},
      {&ContigWin::colorMeansQualityAndTags, 99, false, "red2/white"},
      {&ContigWin::colorMeansEdited, 30, false, "red2/Black"},
      {&ContigWin::colorMeansEditedAndTags, 98, false, "red2/grey66"},
      {&ContigWin::colorMeansMatch, 30, false, "Orange/Black"},
      {&ContigWin::colorMeansMatch, 30, true, "Yellow/Black"},
  };
  for (const auto& c : aCases) {
    windowFixture f(sBases(100).c_str());
    const std::string sRead = "ttttt";
    LocatedFragment* pRead = f.model.pAddRead("r", sRead.c_str(), 20);
    (*f.model.pContig)[22].cBase_ = 'a';
    (*pRead)[3].ucQuality_ = static_cast<unsigned char>(c.nQuality);
    // The segment makes the read supply the consensus over 20..24, which turns the match-mode
    // colour from Orange to Yellow.
    if (c.bSuppliesConsensus) f.model.addSegment(pRead, 20, 24);
    ContigWin* pWin = f.pOpen(20);
    (pWin->*c.pfnMode)();
    GuiColorText* pColor = nullptr;
    char cBase = 0;
    // The colour and base come back through the two reference arguments.
    pWin->GetColorAndBaseForRead(pRead, 22, pColor, cBase);
    EXPECT_EQ(soColorName(pColor), c.szColor) << c.nQuality;
    EXPECT_EQ(cBase, c.nQuality > 25 && c.nQuality != 98 ? 'T' : 't');
  }
}

TEST(WindowTags, BarsOverlapsHiddenTypesAndLettersOverTheBars) {
  windowFixture f(sBases(200).c_str());
  Contig* pContig = f.model.pContig.get();
  setEveryQuality(pContig, 50);
  LocatedFragment* pRead = f.model.pAddRead("r", sBases(100).c_str(), 1);
  setEveryQuality(pRead, 50);
  pRead->ntGetFragFromConsPos(12).cBase_ = pContig->ntGetCons(12).cBase_ == 'a' ? 'c' : 'a';
  f.model.pAddReadTag(pRead, "comment", 10, 14);
  f.model.pAddReadTag(pRead, "comment", 13, 16);
  f.model.pAddReadTag(pRead, "chimera", 30, 31);
  ContigWin* pWin = f.pOpen(1);  // quality and tags: columns = positions - 1
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  const std::string soComment = soColorName(pTypes->pGetGuiColorTextForTagType("comment"));
  const std::string soOverlap = soColorName(pTypes->pGetGuiColorTextForTagsOverlap());
  std::vector<std::string> aBars = f.pDisplay()->aCallsStartingWith("tag 0 ");
  ASSERT_GE(aBars.size(), 3u);
  EXPECT_EQ(aBars[0], "tag 0 9 3 " + soComment);
  EXPECT_EQ(aBars[1], "tag 0 12 2 " + soOverlap);
  EXPECT_EQ(aBars[2], "tag 0 14 2 " + soComment);
  // the tagged letters again without background, the disagreeing one red
  const std::vector<std::string> aLetters = f.pDisplay()->aCallsStartingWith("letters 0 ");
  // The letters split at the disagreeing base at 12 but not at the overlap. That gives 10-11, 12
  // in red at column 11, 13-16, and the chimera tag.
  ASSERT_EQ(aLetters.size(), 4u);  // 10-11, 12, 13-16 and the chimera tag
  EXPECT_NE(aLetters[1].find(" 11 "), std::string::npos);
  EXPECT_NE(aLetters[1].find("red2/"), std::string::npos);

  // a hidden type shows only while all tags are shown
  pTypes->setTagTypesToHide("chimera");
  pTypes->bShowAllTags_ = false;
  aBars.clear();
  for (const std::string& so : f.aRedraw())
    if (so.compare(0, 6, "tag 0 ") == 0) aBars.push_back(so);
  EXPECT_EQ(aBars.size(), 3u);
  pTypes->bShowAllTags_ = true;
  // Restores the tag settings so the later modes see every tag type.
  pTypes->setTagTypesToHide("");

  // plain quality mode: no read tags and no consensus tags
  f.model.pAddConsensusTag("comment", 3, 4);
  pWin->colorMeansQuality();
  const std::vector<std::string> a = f.aRedraw();
  // In plain quality mode no "tag " call appears, neither for the read tags nor for the new
  // consensus tag.
  EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const std::string& so) { return so.compare(0, 4, "tag ") == 0; }), 0);
  pWin->colorMeansMatch();
  EXPECT_TRUE(bHas(f.aRedraw(), "tag cons 2 2 " + soComment));
}

// The sequence reads atg aaa tag in frame 1. Amino letters are drawn at the codon's middle column,
// 1, 4 and 7, with the start and stop codons in deep pink. A negative setting labels the frames
// -1..-3.
TEST(WindowTranslation, FrameLabelsAndCodonColours) {
  for (int nStrand : {1, -1}) {
    windowFixture f("atgaaatagcatgtaa");
    sorvelParameters::pGlobalSorvelParameters_->nShowProteinTranslation_ = nStrand;
    f.pOpen(1);
    const std::vector<std::string>& a = f.pDisplay()->aCalls_;
    const std::string soSign = nStrand == 1 ? "" : "-";
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(bHas(a, "frame label " + std::to_string(k) + " Reading Frame " + soSign +
                                                     std::to_string(k)));
    if (nStrand == 1) {
      EXPECT_TRUE(bHas(a, "amino 1 1 M deep pink/Black"));
      EXPECT_TRUE(bHas(a, "amino 1 4 K Yellow/Black"));
      EXPECT_TRUE(bHas(a, "amino 1 7 * deep pink/Black"));
    }
    // the consensus sits three lines lower
    EXPECT_EQ(f.pDisplay()->nConsensusBaselinePixelY_, 22 + 7 + 4 * 15);
  }
}

// The window's left edge is 1, so consensus position 20 is column 19 and read position 15 is
// column 14. All bases have quality 50, so with the blink hidden the cursor base shows its normal
// Purple4/white.
TEST(WindowCursor, CursorColoursFollowTheBlinkAndTheMode) {
  windowFixture f(sBases(100).c_str());
  setEveryQuality(f.model.pContig.get(), 50);
  LocatedFragment* pRead = f.model.pAddRead("r", sBases(50).c_str(), 10);
  setEveryQuality(pRead, 50);
  ContigWin* pWin = f.pOpen(20);  // left edge 1
  headlessDisplay* p = f.pDisplay();
  pWin->moveCursorToConsPos(20);
  // Clearing the recorded calls leaves only what drawCursor itself draws.
  p->aCalls_.clear();
  p->bBlinkShown_ = true;
  pWin->drawCursor(true);
  EXPECT_EQ(p->aCalls_, std::vector<std::string>{std::string("cons char 19 ") + (char)toupper(sBases(20)[19]) +
                                                  " White/Red"});
  p->aCalls_.clear();
  p->bBlinkShown_ = false;
  pWin->drawCursor(true);
  EXPECT_EQ(p->aCalls_, std::vector<std::string>{std::string("cons char 19 ") + (char)toupper(sBases(20)[19]) +
                                                  " Purple4/white"});
  pWin->moveCursorToFragPos(15, pRead);
  p->aCalls_.clear();
  p->bBlinkShown_ = true;
  pWin->drawCursor(true);
  ASSERT_EQ(p->aCalls_.size(), 1u);
  EXPECT_NE(p->aCalls_[0].find(" 14 "), std::string::npos);
  EXPECT_NE(p->aCalls_[0].find("White/Red"), std::string::npos);
}

// The read covers 10..39 and the window 1..44. A selection started at 45 is clipped to the read,
// and extending it to 30 highlights 30..39, drawn last at column 29 on yellow. The test pins both
// return values of nExtendSelection.
TEST(WindowSelection, HighlightedBasesOnAReadAndOnTheConsensus) {
  windowFixture f(sBases(100).c_str());
  LocatedFragment* pRead = f.model.pAddRead("r", sBases(30).c_str(), 10);  // 10..39
  ContigWin* pWin = f.pOpen(20);  // 1..44
  selection* pSelection = SorVel::pGlobalSorVel_->pSelection_;
  ASSERT_NE(pSelection, nullptr);
  pSelection->startSelection(pRead, nullptr, 45);  // past the read: clipped to it
  EXPECT_EQ(pSelection->nExtendSelection(30), 1);
  EXPECT_EQ(pSelection->nExtendSelection(30), 8);
  std::vector<std::string> a = f.aRedraw();
  EXPECT_EQ(a.back(), "word 0 29 " + std::string(pRead->soGetPartOfReadUpperOrLower(30, 39).data()) + " Black/Yellow");
  // A consensus selection from 3 extended to 1 covers 1..3 and is drawn at column 0.
  pSelection->startSelection(nullptr, f.model.pContig.get(), 3);
  pSelection->nExtendSelection(1);
  a = f.aRedraw();
  EXPECT_TRUE(
      bHas(a, "cons 0 " + std::string(f.model.pContig->soGetPartOfConsensusUpperOrLower(1, 3).data()) + " Black/Yellow"));
  // Deactivates the selection on the global selection object.
  pSelection->bSelectionActive_ = false;
  (void)pWin;
}

}  // namespace
