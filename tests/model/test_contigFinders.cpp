/*
 * Tests the contig's statistics and finishing queries, each on its own modelFixture: depth of
 * coverage, checks that reads lie on the consensus, error sums, single-subclone counts, scaffold
 * coordinate mapping, and the finders that put causes of low consensus quality into a gotoList.
 * The helpers in the anonymous namespace add reads that have one quality throughout, set the
 * consensus quality, move a gotoList's items into plain vectors and capture what the model writes
 * to its output stream. sRunOutput points pModelParameters()->pOutput_ at a memory stream while
 * its callable runs and then restores the previous stream, so the test sees exactly the text that
 * call printed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gotoList.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Adds a read through the fixture and gives every base, 1 to length() inclusive, the same quality.
// It marks the chemistry "term"; the stop test changes that to "prim" for its long reads.
LocatedFragment* pFinderRead(modelFixture& f, const std::string& sBases, int nStart, int nQuality,
                       const char* szName = nullptr) {
  // The name is built before the read is added, so it counts the earlier reads: with two reads
  // already in the fixture, the new read is "r2.b1".
  const std::string sName = szName ? szName : "r" + std::to_string(f.aReads.size()) + ".b1";
  LocatedFragment* p = f.pAddRead(sName.c_str(), sBases.c_str(), nStart);
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
  p->soChemistry_ = "term";
  return p;
}

// Consensus positions are 1-based and padded, so this loop covers every column, pads included.
void setConsensusQuality(modelFixture& f, int nQuality) {
  for (int n = 1; n <= f.pContig->length(); ++n) (*f.pContig)[n].ucQuality_ = (unsigned char)nQuality;
}

// Two parallel vectors: index n in each belongs to the same goto item.
struct entries {
  std::vector<std::string> aDescriptions;
  std::vector<std::pair<int, int>> aUnpadded;
};

// Copies each item's description and unpadded range, then destroys the items. The list is left
// empty, so the stop test can hand the same list to a second finder call.
entries collect(gotoList& l) {
  entries e;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) {
    e.aDescriptions.push_back(s(l.apGotoItem_[n]->soDescription_));
    e.aUnpadded.push_back({l.apGotoItem_[n]->nUnpaddedStart_, l.apGotoItem_[n]->nUnpaddedEnd_});
  }
  l.apGotoItem_.clearAndDestroy();
  return e;
}

// open_memstream is POSIX. It allocates pBuffer itself, so the buffer is freed here after it has
// been copied into the string.
std::string sRunOutput(std::function<void()> f) {
  char* pBuffer = nullptr;
  size_t nSize = 0;
  FILE* pFile = open_memstream(&pBuffer, &nSize);
  FILE* pOld = pModelParameters()->pOutput_;
  pModelParameters()->pOutput_ = pFile;
  f();
  // The previous stream is put back before fclose, so no later model output goes to a closed FILE.
  pModelParameters()->pOutput_ = pOld;
  // fclose flushes the stream and sets pBuffer and nSize to their final values. Reading them
  // before this call could miss text still in the buffer.
  fclose(pFile);
  std::string so(pBuffer, nSize);
  free(pBuffer);
  return so;
}

}  // namespace

// With one read over every base, each depth is 1, so min, max, median, mean and the double mean
// are all 1.
TEST(DepthStatistics, GoodRunsAndTheirEnds) {
  modelFixture f("acgtacgtac");
  pFinderRead(f, "acgtacgtac", 1, 20);
  int nMin, nMax, nMedian, nMean;
  f.pContig->getDepthOfCoverage(nMin, nMax, nMedian, nMean);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), (std::vector<int>{nMin, nMax, nMedian, nMean}));
  EXPECT_DOUBLE_EQ(1.0, f.pContig->dGetDepthOfCoverage());
  // an edited-low base breaks a run, an edited-high one continues it; a
  // run reaching the end of a read's aligned range ends there
  LocatedFragment* p = pFinderRead(f, "acgtacgtac", 1, 20);
  (*p)[3].ucQuality_ = 98;
  (*p)[6].ucQuality_ = 99;
  // Positions 9 and 10 now hold only the first read. Position 3 also drops to 1 because quality 98
  // breaks the second read's run. Mean 1 comes from 17/10 truncated.
  p->nAlignClipEnd_ = 8;
  f.pContig->getDepthOfCoverage(nMin, nMax, nMedian, nMean);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 1}), (std::vector<int>{nMin, nMax, nMedian, nMean}));  // 2,2,1,2,2,2,2,2,1,1

  // An empty consensus gives all zeros, and the double form gives 0.0, with no division by the
  // length.
  modelFixture empty("");
  empty.pContig->getDepthOfCoverage(nMin, nMax, nMedian, nMean);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), (std::vector<int>{nMin, nMax, nMedian, nMean}));
  EXPECT_EQ(0.0, empty.pContig->dGetDepthOfCoverage());
}

TEST(DepthStatistics, ReadsOffTheConsensusAndTheTableCheck) {
  modelFixture f("acgtacgtac");
  pFinderRead(f, "acgtacgtac", 1, 20);
  // Sixteen bases from 15 give padded 15-30, outside the contig's 1-10, so this read is reported.
  // The read flagged whole-read unaligned just after it is not.
  LocatedFragment* pOff = pFinderRead(f, "acgtacgtacgtacgt", 15, 20, "off");
  LocatedFragment* pUnaligned = pFinderRead(f, "acgt", 15, 20, "unaligned");
  pUnaligned->bWholeReadUnaligned_ = true;
  RWCString soErrors;
  EXPECT_TRUE(f.pContig->bIsSomeReadNotOnConsensus(soErrors));
  // The report ends in a space after each read.
  EXPECT_EQ("off padded positions 15-30 but contig Contig1 is in range 1-10 ", s(soErrors));
  // Once the off read is excluded too, the throwing check reaches the empty read. That read is
  // reported for having no bases even though it is flagged unaligned.
  pOff->bWholeReadUnaligned_ = true;
  LocatedFragment* pEmpty = pFinderRead(f, "", 3, 20, "empty");
  pEmpty->bWholeReadUnaligned_ = true;
  try {
    f.pContig->throwErrorIfReadsAreNotOnConsensus();
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    // find(...) == 0 checks only the prefix, because the message goes on with a source line
    // number.
    EXPECT_EQ(0u, s(e.soMessage_).find("empty has no bases \n(File 'contig.cpp', line ")) << s(e.soMessage_);
  }

  // The table of the padded "ac*gt" is right as built, so the first check passes.
  modelFixture g("ac*gt");
  g.pContig->throwErrorIfUnpaddedPositionsArrayIsWrong();
  // Corrupting the entry at the pad column makes the check throw. The message names padded 4 and
  // unpadded 3 as the place where it starts to differ.
  g.pContig->unpaddedFromPadded_.pUnpaddedPositions_[3] = 4;
  try {
    g.pContig->throwErrorIfUnpaddedPositionsArrayIsWrong();
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    EXPECT_EQ(0u, s(e.soMessage_).find("Contig1 nUnpaddedIndex table is wrong starting at padded 4 or unpadded 3\n"));
  }
}

TEST(FinishingQueries, ErrorsSingleSubcloneBasesAndRealContigs) {
  // Errors are expected as 10^(-q/10): quality 20 gives 0.01.
  setErrorRateFromQuality();
  modelFixture f("ac*gtac");
  const int aQualities[] = {20, 30, 0, 40, 98, 99, 10};
  for (int n = 1; n <= 7; ++n) (*f.pContig)[n].ucQuality_ = (unsigned char)aQualities[n - 1];
  double dSum, dMean;
  int nBases;
  // Unpadded 1-3 are padded 1, 2 and 4, with qualities 20, 30 and 40. That gives 0.01 + 0.001 +
  // 0.0001 = 0.0111 and a mean of 0.0037.
  f.pContig->getErrorInfo(1, 3, dSum, nBases, dMean);
  EXPECT_NEAR(0.0111, dSum, 1e-12);
  EXPECT_EQ(3, nBases);
  EXPECT_NEAR(0.0037, dMean, 1e-12);
  // Unpadded 4-5 are padded 5-6, with qualities 98 and 99, so no base counts and the mean is the
  // -1 sentinel.
  f.pContig->getErrorInfo(4, 5, dSum, nBases, dMean);  // edited bases only
  EXPECT_EQ(0, nBases);
  EXPECT_EQ(0.0, dSum);
  EXPECT_EQ(-1.0, dMean);

  // three reads of one template cover 1-4; one of another template covers 4-6
  for (int n = 0; n < 3; ++n) pFinderRead(f, "ac*g", 1, 30, ("t1.b" + std::to_string(n)).c_str());
  pFinderRead(f, "gta", 4, 30, "t2.g1");
  int nSingle = 0;
  f.pContig->getSingleSubcloneInfo(1, 6, nSingle);
  // Of unpadded 1-6, positions 1, 2, 4 and 5 have one template and 6 has none. So an uncovered
  // base counts as single too, giving 5.
  EXPECT_EQ(5, nSingle);  // only unpadded 3 has two templates
  // The saved array is indexed by unpadded position and holds each position's template count.
  EXPECT_EQ(1, (*f.pContig->pSavedSingleSubcloneArray_)[1]);
  EXPECT_EQ(2, (*f.pContig->pSavedSingleSubcloneArray_)[3]);
  EXPECT_EQ(0, (*f.pContig->pSavedSingleSubcloneArray_)[6]);
  EXPECT_EQ(4 + 2, f.pContig->nGetCurrentSingleSubcloneBases(-3, 2));  // 4 before the contig, 2 single
  // All of 8-10 lie past the unpadded end 6, and each of them counts as single.
  EXPECT_EQ(3, f.pContig->nGetCurrentSingleSubcloneBases(8, 10));

  // A contig of exactly the limit, 1000 bases, is excluded, and the message quotes the parameter.
  std::string sCons(1000, 'a');
  modelFixture small(sCons.c_str());
  EXPECT_FALSE(small.pContig->bIAmARealContig());
  EXPECT_EQ("Contig1 has only 1000 bases \n( sorvel.pelorunExcludeContigIfThisManyBasesOrLess = 1000 ) \nso not "
            "processing it\n\n",
            sRunOutput([&] { small.pContig->bIAmARealContig(); }));
  // At 1001 bases the length passes, but the test expects ten reads to be too few and eleven to be
  // enough, with nothing printed.
  sCons += 'c';
  modelFixture big(sCons.c_str());
  for (int n = 0; n < 10; ++n) pFinderRead(big, "aaaa", 1, 30);
  EXPECT_EQ("contig Contig1 has only 10 reads so not processing it\n",
            sRunOutput([&] { EXPECT_FALSE(big.pContig->bIAmARealContig()); }));
  pFinderRead(big, "aaaa", 1, 30);
  EXPECT_EQ("", sRunOutput([&] { EXPECT_TRUE(big.pContig->bIAmARealContig()); }));
}

TEST(ScaffoldPositions, BothOrientationsAndTheWalk) {
  std::string sCons = std::string(10, 'a') + std::string(1000, 'c') + std::string(5, 'g');
  modelFixture f(sCons.c_str());
  Contig* c = f.pContig.get();
  // Unpadded 11-1010 and scaffold 5001-6000 both span 1000 positions, so the mapping is a plain
  // shift, or a reversal when complemented.
  c->nUnpaddedHighQualitySegmentStart_ = 11;
  c->nUnpaddedHighQualitySegmentEnd_ = 1010;
  c->nScaffoldStart_ = 5001;
  c->nScaffoldEnd_ = 6000;
  struct {
    bool bComplemented;
    int nUnpadded, nScaffold;
  } aCases[] = {{false, 11, 5001}, {false, 1010, 6000}, {true, 1010, 5001}, {true, 11, 6000}};
  for (auto& k : aCases) {
    c->bComplementedInScaffold_ = k.bComplemented;
    EXPECT_EQ(k.nScaffold, c->nGetScaffoldPosFromUnpaddedConsPos(k.nUnpadded));
    EXPECT_EQ(k.nUnpadded, c->nGetUnpaddedConsPosFromScaffoldPos(k.nScaffold));
  }
  c->bComplementedInScaffold_ = false;
  // The unchecked form extrapolates one past the scaffold end, 6001 to 1011, while the checked
  // form throws.
  EXPECT_EQ(1011, c->nGetUnpaddedConsPosFromScaffoldPosUnsafe(6001));
  EXPECT_THROW(c->nGetUnpaddedConsPosFromScaffoldPos(6001), InputDataError);
  // With no high-quality segment (-1), the whole contig maps instead. Forward, unpadded 1 is 5001;
  // complemented, the last unpadded base, 1015, is 5001.
  c->nUnpaddedHighQualitySegmentStart_ = c->nUnpaddedHighQualitySegmentEnd_ = -1;
  EXPECT_EQ(5001, c->nGetScaffoldPosFromUnpaddedConsPos(1));
  c->bComplementedInScaffold_ = true;
  EXPECT_EQ(5001, c->nGetScaffoldPosFromUnpaddedConsPos(1015));

  modelFixture right("acgt", "Contig2");
  // Only a right neighbour is set, and the end recorded for it is nRightGap.
  c->pContig_[nRightGap] = right.pContig.get();
  c->nEndOfNeighbourContig_[nRightGap] = nRightGap;
  bool bComplemented = true;
  int nEnd = 0;
  // Going on from the left-gap end, the walk returns the right neighbour. It clears the
  // orientation flag and reports the neighbour's recorded end.
  EXPECT_EQ(right.pContig.get(), c->pGetNextContigInScaffold(nLeftGap, bComplemented, nEnd));
  EXPECT_FALSE(bComplemented);
  EXPECT_EQ(nRightGap, nEnd);
  // The neighbour has no links of its own, so the walk ends with nullptr.
  EXPECT_EQ(nullptr, right.pContig->pGetNextContigInScaffold(nLeftGap, bComplemented, nEnd));
  try {
    // With end 0 and both neighbour pointers null, the walk throws instead of returning null.
    c->pGetNextContigInScaffold(0, bComplemented, nEnd);
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    EXPECT_EQ(0u, s(e.soMessage_).find("Contig::pGetNextContigInScaffold  pContig_[0] which is  null  and "
                                       "pContig_[1] is  null  in this contig = Contig1\n(File 'contig.cpp', line "));
  }
}

namespace {

// flanks of c and t only
std::string sFlank(int n) {
  // Alternating c and t, e.g. sFlank(3) is "ctc", so a flank never lengthens a run of a or g.
  std::string so;
  for (int k = 0; k < n; ++k) so += "ct"[k % 2];
  return so;
}

// Runs one finder over the whole unpadded contig. It then checks that the found flag agrees with
// whether any entry was listed.
entries composition(modelFixture& f, bool bTwoBases) {
  gotoList l;
  bool bFound = false;
  const int U = f.pContig->nGetUnpaddedEndIndex();
  if (bTwoBases)
    f.pContig->addDinucleotideRichRegionsToList(&l, 1, U, true, bFound);
  else
    f.pContig->addMononucleotideRichRegionsToList(&l, 1, U, true, bFound);
  entries e = collect(l);
  EXPECT_EQ(bFound, !e.aDescriptions.empty());
  return e;
}

}  // namespace

TEST(LowConsensusQualityCauses, BaseRichStretches) {
  struct {
    std::string sCons;
    bool bTwoBases;
    std::vector<std::pair<int, int>> aUnpadded;
    const char* szFirst;
  } aCases[] = {
      // twenty a at 101-120: every window from 97-116 to 105-124 is rich
      {sFlank(100) + std::string(20, 'a') + sFlank(100), false, {{97, 124}}, "28 mononucleotide-rich region"},
      // sixteen a among twenty are enough, fifteen are not
      {sFlank(100) + "aaaaaaaacaaaaaaaacgt" + sFlank(50), false, {{98, 120}}, "23 mononucleotide-rich region"},
      {sFlank(100) + "aaaaaaacaaaaaaaaccgt" + sFlank(50), false, {}, nullptr},
      // n never counts (upper case is set below); a run reaching the end stops there
      {sFlank(50) + std::string(20, 'a') + std::string(20, 'n'), false, {}, nullptr},
      {sFlank(50) + std::string(20, 'g'), false, {{47, 70}}, "24 mononucleotide-rich region"},
      {std::string(19, 'a'), false, {}, nullptr},
      {std::string(59, 'a'), true, {}, nullptr},
      // 29 a and 28 c in sixty bases are rich (57); 56 are not
      {std::string(29, 'a') + std::string(28, 'c') + "gtg", true, {{1, 60}}, "60 dinucleotide-rich region"},
      {std::string(28, 'a') + std::string(28, 'c') + "gtgt", true, {}, nullptr},
  };
  // Only the case that contains n gets its a bases changed to upper case A; the other cases keep
  // lower case.
  for (auto& c : aCases) {
    modelFixture f(c.sCons.c_str());
    for (int p = 1; p <= f.pContig->length(); ++p)
      if (c.sCons[p - 1] == 'a' && c.sCons.find('n') != std::string::npos) (*f.pContig)[p].cBase_ = 'A';
    entries e = composition(f, c.bTwoBases);
    EXPECT_EQ(c.aUnpadded, e.aUnpadded) << c.sCons;
    // The description starts with the region's length, e.g. 97-124 gives 28. It is compared only
    // when a region is expected.
    if (c.szFirst && !e.aDescriptions.empty()) { EXPECT_EQ(c.szFirst, e.aDescriptions[0]); }
  }
}

// Stops: a forward read whose high quality ends ten bases before the
// contig's end, and a complemented read whose high quality ends in low
// consensus quality. Near misses: a read with twenty good bases after its
// high-quality part, one with vector in its window, and four low-quality
// consensus positions instead of five.
TEST(LowConsensusQualityCauses, StopsNearTheEndAndInLowQuality) {
  std::string sCons = sFlank(400);
  modelFixture f(sCons.c_str());
  // Quality 50 everywhere, so the only low-consensus spots are the ones set below.
  setConsensusQuality(f, 50);
  // long dye-primer reads set the read length statistics and are never stops
  for (int n = 0; n < 10; ++n) pFinderRead(f, sCons.substr(0, 300 + n), 1, 40, ("long" + std::to_string(n)).c_str())
                                   ->soChemistry_ = "prim";
  // Covers padded 300-400, the contig's last 101 bases.
  LocatedFragment* pStop = pFinderRead(f, sCons.substr(299, 101), 300, 40);  // 300..400
  pStop->nQualityClipEnd_ = 390;
  // ntGetFragFromConsPos is indexed by consensus position, so these are the read's last ten bases.
  for (int p = 391; p <= 400; ++p) pStop->ntGetFragFromConsPos(p).ucQuality_ = 10;
  LocatedFragment* pGoesOn = pFinderRead(f, sCons.substr(299, 101), 300, 40);
  pGoesOn->nQualityClipEnd_ = 380;  // twenty good bases follow
  // A complemented read, so its high quality ends on the left, at clip start 60, and the low bases
  // are 50-59.
  LocatedFragment* pComp = pFinderRead(f, sCons.substr(49, 100), 50, 40);  // 50..149, stops at 60
  pComp->bComplemented_ = true;
  pComp->nQualityClipStart_ = 60;
  for (int p = 50; p < 60; ++p) pComp->ntGetFragFromConsPos(p).ucQuality_ = 10;
  // Five consensus positions at quality 24 inside the read's window make its stop count.
  for (int p = 40; p <= 44; ++p) (*f.pContig)[p].ucQuality_ = 24;  // in its window 36..64
  LocatedFragment* pVector = pFinderRead(f, sCons.substr(49, 100), 50, 40);
  pVector->bComplemented_ = true;
  pVector->nQualityClipStart_ = 60;
  for (int p = 50; p < 60; ++p) pVector->ntGetFragFromConsPos(p).ucQuality_ = 10;
  // A single x in the window rules this otherwise identical read out.
  pVector->ntGetFragFromConsPos(55).cBase_ = 'x';
  gotoList l;
  f.pContig->addStopsCausingLCQs(&l, true);
  entries e = collect(l);
  ASSERT_EQ(2u, e.aDescriptions.size());
  EXPECT_EQ(" stop right of here", e.aDescriptions[0]);
  EXPECT_EQ(std::make_pair(390, 390), e.aUnpadded[0]);
  EXPECT_EQ(" stop left of here", e.aDescriptions[1]);
  EXPECT_EQ(std::make_pair(60, 60), e.aUnpadded[1]);

  (*f.pContig)[44].ucQuality_ = 25;
  f.pContig->addStopsCausingLCQs(&l, true);
  EXPECT_EQ(1u, collect(l).aDescriptions.size());
}

// A microsatellite inside a low-quality stretch is listed with its score;
// the same stretch without a repeat lists nothing.
TEST(LowConsensusQualityCauses, RunsAndMicrosatellites) {
  std::string sRandom;
  // A fixed seed gives the same random background on every run; only the planted repeat is relied
  // on.
  unsigned nSeed = 7;
  for (int n = 0; n < 300; ++n) {
    nSeed = nSeed * 1103515245 + 12345;
    sRandom += "acgt"[(nSeed >> 16) % 4];
  }
  for (bool bRepeat : {true, false}) {
    std::string sCons = sRandom;
    // The 24 bases replaced at index 150 are unpadded 151-174, since the consensus has no pads.
    if (bRepeat) sCons.replace(150, 24, "acgacgacgacgacgacgacgacg");
    modelFixture f(sCons.c_str());
    setConsensusQuality(f, 50);
    // The low-quality stretch lies inside the planted repeat.
    for (int p = 155; p <= 165; ++p) (*f.pContig)[p].ucQuality_ = 10;
    gotoList l;
    f.pContig->addRunsAndMicrosatellitesCausingLCQs(&l, true);
    entries e = collect(l);
    if (!bRepeat) {
      EXPECT_TRUE(e.aDescriptions.empty());
      continue;
    }
    ASSERT_EQ(1u, e.aDescriptions.size());
    EXPECT_EQ(0u, e.aDescriptions[0].find("repeat with score "));
    // Offset 18 skips "repeat with score " to reach the number.
    EXPECT_GE(std::stoi(e.aDescriptions[0].substr(18)), 20);
    // the entry covers the planted repeat (151-174), perhaps a base more of a matching flank
    EXPECT_LE(e.aUnpadded[0].first, 151);
    EXPECT_GE(e.aUnpadded[0].first, 148);
    EXPECT_GE(e.aUnpadded[0].second, 174);
    EXPECT_LE(e.aUnpadded[0].second, 177);
  }
}

TEST(LowConsensusQualityCauses, PadsThatMayPointToAMisassembly) {
  modelFixture f("ctaaaagc");
  setConsensusQuality(f, 40);
  // The pad at padded 4 falls in the run of four a, against a consensus a.
  LocatedFragment* pWithPad = pFinderRead(f, "cta*aagc", 1, 40);
  pFinderRead(f, "ctaaaagc", 1, 40);
  // At consensus quality 40 the pad is not flagged, but at 39 it is. It is flagged again at 40
  // once a second read is padded at 6, in the same run.
  EXPECT_FALSE(f.pContig->bDoesPadIndicateAPossibleMisassemblyHere(pWithPad, 4));
  (*f.pContig)[4].ucQuality_ = 39;
  EXPECT_TRUE(f.pContig->bDoesPadIndicateAPossibleMisassemblyHere(pWithPad, 4));
  (*f.pContig)[4].ucQuality_ = 40;
  pFinderRead(f, "ctaaa*gc", 1, 40);  // another read padded elsewhere in the run of a
  EXPECT_TRUE(f.pContig->bDoesPadIndicateAPossibleMisassemblyHere(pWithPad, 4));
}
