/*
 * Tests for the contig-level finders that look across placed reads: the per-base problems array
 * and its reasons, PCR-primer ranges, recalculated consensus qualities, editable low-quality
 * sites, high-quality discrepancies, read and pair depth, and which vector end joins a contig end.
 * Most tests build a modelFixture contig, add reads through pNamedRead so every base has a chosen
 * quality, run one contig method and check the arrays it fills or the gotoList it appends to.
 * Parameters and hooks are process-wide, so tests that change them reset them before ending, and
 * later tests start from that reset state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contigView.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "primerType.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"
#include "library.h"
#include "subcloneTTemplate.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

namespace {

LocatedFragment* pNamedRead(modelFixture& f, const std::string& sBases, int nStart, int nQuality, const std::string& sName,
                       bool bComplemented = false) {
  LocatedFragment* p = f.pAddRead(sName.c_str(), sBases.c_str(), nStart, bComplemented);
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
  p->soChemistry_ = "term";
  p->bNoHighQualitySegment_ = false;
  return p;
}

// Collects each item's full description and then destroys the items. The list is then empty again,
// so the same gotoList can be passed to a later finder call, as the recalculated-qualities test
// does.
std::vector<std::string> aLinesOf(gotoList& l) {
  std::vector<std::string> a;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) a.push_back(s(l.apGotoItem_[n]->soFullDescription_));
  l.apGotoItem_.clearAndDestroy();
  return a;
}

// Runs the recalculation that leaves the consensus untouched. It returns one value per position of
// nFrom..nTo, with index 0 holding nFrom.
std::vector<int> recalculated(Contig* c, int nFrom, int nTo) {
  RWTValOrderedVector<unsigned char> a(0, "qualities");
  c->recalculateConsensusQualitiesNoChange(nFrom, nTo, a);
  std::vector<int> v;
  for (int n = 0; n < a.length(); ++n) v.push_back(a[n]);
  return v;
}

}  // namespace

// ---- problems array and PCR ranges ----

TEST(ProblemsArray, SingleSubcloneBasesDiscrepanciesAndTheReason) {
  // Every read below is placed by its 1-based consensus start.
  const std::string sCons = "acgtacgtacgtacgtacgtacgtacgtac";  // 30
  modelFixture f(sCons.c_str());
  // Three tA reads cover 1..20, tB.g1 covers 10..30 and tC.b1 covers the whole contig, so every
  // position is covered by at least two templates.
  for (int n = 0; n < 3; ++n) pNamedRead(f, sCons.substr(0, 20), 1, 30, "tA.b" + std::to_string(n));
  pNamedRead(f, sCons.substr(9, 21), 10, 30, "tB.g1");  // 10..30
  LocatedFragment* pHigh = pNamedRead(f, sCons, 1, 30, "tC.b1");
  (*pHigh)[12].cBase_ = 'g';  // consensus a at 12
  (*pHigh)[12].ucQuality_ = 99;  // edited high: counts as 60
  (*pHigh)[16].cBase_ = 'g';  // consensus a at 16
  (*pHigh)[16].ucQuality_ = 98;  // edited low: counts as 0
  // The checks read bit 1 of pProblemsArray_ as a single-subclone base and bit 2 as a high-quality
  // discrepancy, the way this test uses them.
  f.pContig->findProblemsInContig(true, true, false);
  const RWTValVector<unsigned char>& a = *f.pContig->pProblemsArray_;
  EXPECT_EQ(0, a[5] & 1);   // templates tA and tC
  EXPECT_EQ(0, a[12] & 1);  // tA, tB, tC
  EXPECT_EQ(2, a[12] & 2);
  EXPECT_EQ(0, a[16] & 2);
  int nReason = 0;
  // The window 11..14 holds only the discrepancy at 12, and that is expected to give reason 10.
  // The window 13..15 holds nothing: it is covered by three templates and has no counted
  // discrepancy.
  EXPECT_TRUE(f.pContig->bIsThereAProblemHere(11, 14, nReason));
  EXPECT_EQ(10, nReason);
  EXPECT_FALSE(f.pContig->bIsThereAProblemHere(13, 15, nReason));

  // one template only (and no read at all) is a single-subclone base; all kinds at once give reason 9
  modelFixture g(sCons.c_str());
  // All four reads belong to template tA, so positions 1..20 have one template and positions
  // 21..30 have no read at all.
  for (int n = 0; n < 3; ++n) pNamedRead(g, sCons.substr(0, 20), 1, 30, "tA.b" + std::to_string(n));
  // tA.g9 is the only read at quality 45, and it carries an a against the consensus c at 10.
  // Position 10 therefore gets bits 1 and 2 together, value 3.
  LocatedFragment* p = pNamedRead(g, sCons.substr(0, 20), 1, 45, "tA.g9");
  (*p)[10].cBase_ = 'a';
  g.pContig->findProblemsInContig(true, true, false);
  EXPECT_EQ(3, (*g.pContig->pProblemsArray_)[10]);
  // Position 25 has no read, so only bit 1 is set.
  EXPECT_EQ(1, (*g.pContig->pProblemsArray_)[25]);
  EXPECT_TRUE(g.pContig->bIsThereAProblemHere(10, 10, nReason));
  EXPECT_EQ(9, nReason);
}

TEST(ProblemsArray, UnalignedHighQualityRegionsAndPrimerRanges) {
  const std::string sCons(150, 'c');
  modelFixture f(sCons.c_str());
  LocatedFragment* p = pNamedRead(f, std::string(100, 'c'), 1, 40, "r.b1");
  p->nAlignClipStart_ = 31;  // high quality 1..100 sticks out 30 bases left of the aligned part
  // Only the third flag is on. Position 30 is the last column of the unaligned high-quality part
  // 1..30 and is expected to hold 4 alone.
  f.pContig->findProblemsInContig(false, false, true);
  EXPECT_EQ(4, (*f.pContig->pProblemsArray_)[30]);
  EXPECT_EQ(0, (*f.pContig->pProblemsArray_)[31]);

  // The call below switches the shared parameters to PCR-primer ranges, and the last line of the
  // test switches them back.
  sorvelParameters* pCP = pModelParameters();
  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  // With the high-quality segment at 20..140 on a 150-base contig, the left-gap range is expected
  // to be 120..150 and the right-gap range 1..40. Each range lies at one contig end. bEmpty is
  // compared as an int.
  f.pContig->nUnpaddedHighQualitySegmentStart_ = 20;
  f.pContig->nUnpaddedHighQualitySegmentEnd_ = 140;
  int nStart, nEnd;
  bool bEmpty;
  f.pContig->getUnpaddedRangeForMakingPCRPrimers(nLeftGap, nStart, nEnd, bEmpty);
  EXPECT_EQ((std::vector<int>{120, 150, 0}), (std::vector<int>{nStart, nEnd, bEmpty}));
  f.pContig->getUnpaddedRangeForMakingPCRPrimers(nRightGap, nStart, nEnd, bEmpty);
  EXPECT_EQ((std::vector<int>{1, 40, 0}), (std::vector<int>{nStart, nEnd, bEmpty}));
  // This contig has no pads, so the padded position equals the unpadded start 120.
  EXPECT_EQ(120, f.pContig->nGetPaddedConsPosForMakingPCRPrimers(nLeftGap));
  // On a 100-base contig whose segment runs to the end at 100, the left-gap range is expected to
  // be empty.
  modelFixture g(std::string(100, 'c').c_str());
  g.pContig->nUnpaddedHighQualitySegmentStart_ = 60;
  g.pContig->nUnpaddedHighQualitySegmentEnd_ = 100;
  g.pContig->getUnpaddedRangeForMakingPCRPrimers(nLeftGap, nStart, nEnd, bEmpty);
  EXPECT_TRUE(bEmpty);
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
}

// ---- recalculated qualities and editable sites ----

TEST(RecalculatedQualities, ConfirmingReadsPairsAndWeakSupport) {
  const std::string sCons = "acgtacgtacgtacgtacgt";
  // Each case adds its reads over the whole consensus, the first at quality 60 and each later one
  // at 50, and reads the recalculated quality at position 10.
  struct {
    const char* szCase;
    std::vector<std::pair<std::string, bool>> aReads;  // name, complemented
    int nExpected;  // at position 10
  } aCases[] = {
      {"one read", {{"t1.b1", false}}, 60},
      {"same class", {{"t1.b1", false}, {"t2.b1", false}}, 65},  // N = 2, no pair: bonus
      {"two classes", {{"t1.b1", false}, {"t2.g1", true}}, 90},  // 60 + 50, capped
      {"one template", {{"t1.b1", false}, {"t1.g1", true}}, 60},
      {"whole clone", {{"c1_BAC.b1", false}, {"c2_BAC.g1", true}}, 90},
      {"three templates", {{"t1.b1", false}, {"t2.g1", true}, {"t3.b1", false}}, 90},
  };
  for (auto& c : aCases) {
    // A fresh fixture per case keeps one case's reads out of the next.
    modelFixture f(sCons.c_str());
    int nQuality = 60;
    for (auto& r : c.aReads) {
      pNamedRead(f, sCons, 1, nQuality, r.first, r.second);
      nQuality = 50;
    }
    EXPECT_EQ(c.nExpected, recalculated(f.pContig.get(), 10, 10)[0]) << c.szCase;
  }

  modelFixture f(sCons.c_str());
  // With no reads, each of the five positions 3..7 recalculates to 0.
  EXPECT_EQ(std::vector<int>(5, 0), recalculated(f.pContig.get(), 3, 7));  // no reads
  LocatedFragment* p = pNamedRead(f, sCons, 1, 30, "t1.b1");
  p->nQualityClipStart_ = 12;  // position 10 outside its high-quality part
  EXPECT_EQ(0, recalculated(f.pContig.get(), 10, 10)[0]);
  // a read covering 10 but not the whole window still counts for the weak support
  LocatedFragment* pShort = pNamedRead(f, sCons.substr(0, 10), 1, 30, "t2.b1");
  (void)pShort;
  // one template confirms, but a second template's read in the segment keeps the quality
  EXPECT_EQ(30, recalculated(f.pContig.get(), 10, 10)[0]);
  // near the left end the window starts at position 1
  EXPECT_EQ(2u, recalculated(f.pContig.get(), 1, 2).size());
  // This writes the recalculated qualities into the consensus. A later recalculation then agrees
  // with it, so the difference list stays empty.
  f.pContig->recalculateConsensusQualitiesAndChange(1, f.pContig->length());
  gotoList l;
  f.pContig->appendListOfDifferencesBetweenRecalculatedAndOriginalConsensus(&l);
  EXPECT_TRUE(aLinesOf(l).empty());
  (*f.pContig)[4].ucQuality_ = 7;
  // After one consensus quality is changed to 7, exactly one line is expected, and it shows 7 next
  // to the quelp label.
  f.pContig->appendListOfDifferencesBetweenRecalculatedAndOriginalConsensus(&l);
  std::vector<std::string> a = aLinesOf(l);
  ASSERT_EQ(1u, a.size());
  EXPECT_NE(std::string::npos, a[0].find("quality difference.  quelp: 7 sorvel: "));
}

TEST(EditableSites, IsolatedRunsAwayFromTheEnds) {
  std::string sCons;
  // 300 bases of repeating acgt.
  for (int n = 0; n < 300; ++n) sCons += "acgt"[n % 4];
  modelFixture f(sCons.c_str());
  // Three reads from three different templates, the middle one complemented, all at quality 40.
  for (int n = 0; n < 3; ++n) pNamedRead(f, sCons, 1, 40, "t" + std::to_string(n) + ".b1", n == 1);
  for (int p = 1; p <= 300; ++p) (*f.pContig)[p].ucQuality_ = 40;
  (*f.pContig)[100].ucQuality_ = 10;  // an isolated pair of low bases
  (*f.pContig)[101].ucQuality_ = 10;
  for (int p = 200; p < 220; ++p) (*f.pContig)[p].ucQuality_ = 10;  // 20 within 50: peppered
  (*f.pContig)[5].ucQuality_ = 10;  // too near the end
  // Lowering this shared parameter to 10 makes position 5 too near the end. It is set to 300 right
  // after the call.
  pModelParameters()->nPelorunDoNotIgnoreLCQIfThisManyBasesFromEndOfContigForLCQTagger_ = 10;
  gotoList l;
  f.pContig->addEditableSites(&l);
  pModelParameters()->nPelorunDoNotIgnoreLCQIfThisManyBasesFromEndOfContigForLCQTagger_ = 300;
  // Only the pair at 100..101 is expected. The 20 low bases at 200..219 are too dense, and
  // position 5 is too near the end.
  ASSERT_EQ(1, l.nGetNumGotoItems());
  EXPECT_EQ(100, l.apGotoItem_[0]->nPaddedStart_);
  EXPECT_EQ(101, l.apGotoItem_[0]->nPaddedEnd_);
  EXPECT_EQ("isolated lcq", s(l.apGotoItem_[0]->soDescription_));
  l.apGotoItem_.clearAndDestroy();
}

// ---- high-quality discrepancies ----

TEST(HighQualityDiscrepancies, ConfirmedByAnotherTemplate) {
  const std::string sCons = "acgtacgtacgtacgtacgtacgtacgtac";
  std::string sAlt = sCons;
  sAlt[14] = 'a';  // consensus g at 15
  // Each case sets only position 15 of each listed read to the case quality. One template gives no
  // line, even with two reads. A read from a second template gives one line for tA.b1 naming
  // tC.b1. At quality 99 the pair is reported; at 98 it is not.
  struct {
    std::vector<std::string> aNames;  // reads showing the discrepancy
    int nQuality;
    std::vector<std::string> aLines;
  } aCases[] = {
      {{"tA.b1"}, 40, {}},
      {{"tA.b1", "tA.g1"}, 40, {}},
      {{"tA.b1", "tA.g1", "tC.b1"}, 40,
       {"Contig1     tA.b1                    15         confirmed by: tC.b1"}},
      {{"tA.b1", "tC.b1"}, 99, {"Contig1     tA.b1                    15         confirmed by: tC.b1"}},
      {{"tA.b1", "tC.b1"}, 98, {}},
  };
  for (auto& c : aCases) {
    modelFixture f(sCons.c_str());
    // tZ.b1 matches the consensus everywhere, so only the listed reads disagree.
    pNamedRead(f, sCons, 1, 40, "tZ.b1");
    for (auto& sName : c.aNames) {
      LocatedFragment* p = pNamedRead(f, sAlt, 1, 40, sName);
      (*p)[15].ucQuality_ = (unsigned char)c.nQuality;
    }
    gotoList l;
    f.pContig->findMultipleHighQualityDiscrepancies(&l);
    EXPECT_EQ(c.aLines, aLinesOf(l)) << c.aNames.size() << " " << c.nQuality;
  }
  // inside a compression tag it is never recorded
  modelFixture f(sCons.c_str());
  LocatedFragment* pA = pNamedRead(f, sAlt, 1, 40, "tA.b1");
  pNamedRead(f, sAlt, 1, 40, "tC.b1");
  // Both reads get a compression tag over 14..16, which covers the discrepancy at 15.
  f.pAddReadTag(pA, "compression", 14, 16);
  f.pAddReadTag(f.aReads[1].get(), "compression", 14, 16);
  gotoList l;
  f.pContig->findMultipleHighQualityDiscrepancies(&l);
  EXPECT_TRUE(aLinesOf(l).empty());
}

TEST(HighQualityDiscrepancies, AgainstAReferenceRead) {
  modelFixture f("acgtacgtac");
  // Only the difference at 5, where the reference has x, is expected. The other read's own x at 9
  // is not listed, and the low read's g at 1, at quality 20, is not listed either.
  LocatedFragment* pRef = pNamedRead(f, "acgtxcgtac", 1, 40, "ref");
  pNamedRead(f, "acgtacgtxc", 1, 40, "other");  // differs at 5 (the reference's x) and 9 (its own x)
  pNamedRead(f, "gcgt", 1, 20, "low");          // too low
  gotoList l;
  f.pContig->searchForHighQualityDiscrepanciesWithReference(pRef, &l);
  ASSERT_EQ(1, l.nGetNumGotoItems());
  EXPECT_EQ("other", s(l.apGotoItem_[0]->pLocFrag_->soName_));
  EXPECT_EQ(5, l.apGotoItem_[0]->nPaddedStart_);
  l.apGotoItem_.clearAndDestroy();
}

TEST(HighQualityDiscrepancies, TellingTheAssemblerGoesThroughTheWindowsEdits) {
  modelFixture f("acgtacgtacgtacgtacgt");
  // With no callback installed the call throws.
  EXPECT_THROW(f.pContig->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(10), ProgramLogicError);
  // The callback is a capture-less lambda, so it stores into function statics. It records the
  // view's range and negates the position when the flag is true.
  static int nStart = 0, nEnd = 0, nPos = 0;
  getModelServices().pfnTellQuelpNotToOverlapReadsDiscrepantAtThisLocation = [](ContigView* pView, int n, bool b,
                                                                                 ContigWin*) {
    nStart = pView->nStartConsPos_;
    nEnd = pView->nEndConsPos_;
    nPos = b ? -n : n;
  };
  // Expected: a view from 5 to 15 around 10, with the flag false. The callback is cleared right
  // after the call so later tests run without it.
  f.pContig->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(10);
  getModelServices().pfnTellQuelpNotToOverlapReadsDiscrepantAtThisLocation = nullptr;
  EXPECT_EQ((std::vector<int>{5, 15, 10}), (std::vector<int>{nStart, nEnd, nPos}));
}

// ---- read depth and pair depth ----

TEST(ReadDepth, HighQualitySegmentsAndRecomputation) {
  setErrorRateFromQuality();
  modelFixture f("acgtacgtacgtacgtacgt");
  // Quality 30 over 30 bases from -4, so the read overhangs both ends of the 20-base contig.
  LocatedFragment* p = pNamedRead(f, std::string(30, 'a'), -4, 30, "r1.b1");  // -4..25, beyond both ends
  (void)p;
  pNamedRead(f, "acgt", 3, 10, "low.b1");  // no segment at quality 20
  // The array has slot 0, which stays 0, plus one slot per unpadded base: 21 slots for 20 bases.
  // The long read gives depth 1 at both ends.
  f.pContig->calculateReadDepthIfNecessary();
  RWTValVector<int>* pArray = f.pContig->pReadDepthArray_;
  ASSERT_EQ(21, pArray->length());
  EXPECT_EQ(0, (*pArray)[0]);
  EXPECT_EQ(1, (*pArray)[1]);
  EXPECT_EQ(1, (*pArray)[20]);
  // With the parameter unchanged, a second call keeps the same array object.
  f.pContig->calculateReadDepthIfNecessary();
  EXPECT_EQ(pArray, f.pContig->pReadDepthArray_);
  // A changed read-depth quality is recorded in nReadDepthParameterUsed_ on the next call. The
  // parameter goes back to 20 at once.
  pModelParameters()->nAssemblyViewReadDepthQuality_ = 30;
  f.pContig->calculateReadDepthIfNecessary();
  pModelParameters()->nAssemblyViewReadDepthQuality_ = 20;
  EXPECT_EQ(30, f.pContig->nReadDepthParameterUsed_);
  // A padded column at 5, then given the base c, makes 21 unpadded bases once the unpadded
  // positions are rebuilt. The array therefore grows to 22.
  f.pContig->insertColOfPads(5);
  (*f.pContig)[5].cBase_ = 'c';
  f.pContig->setUnpaddedPositionsArray();
  f.pContig->calculateReadDepthIfNecessary();
  EXPECT_EQ(22, f.pContig->pReadDepthArray_->length());
}

TEST(ReadDepth, ConsistentPairsSpanTheirTemplate) {
  modelFixture f(std::string(100, 'a').c_str());
  LocatedFragment* pFwd = pNamedRead(f, std::string(30, 'a'), 61, 30, "t1.b1", true);  // 61..90, complemented
  LocatedFragment* pRev = pNamedRead(f, std::string(30, 'a'), 11, 30, "t1.g1");       // 11..40
  // Clip positions are consensus positions: pRev's aligned part starts at 15 and pFwd's ends at
  // 85.
  pFwd->nAlignClipEnd_ = 85;
  pRev->nAlignClipStart_ = 15;
  // a consistent pair: forward read complemented on the right, reverse
  // read uncomplemented on the left, 71 bases apart within the library
  library lib;
  lib.nMaxInsertSize_ = 3000;
  subcloneTTemplate t("t1");
  t.pLibrary_ = &lib;
  pFwd->nReadType_ = 1;
  pRev->nReadType_ = 2;
  t.aReads_.append(pFwd);
  t.aReads_.append(pRev);
  // aTemplates is empty and not yet installed, so the first computation sees no templates and
  // gives zeros over all 100 positions.
  RWTPtrOrderedVector<subcloneTTemplate> aTemplates(0, "templates");
  f.pContig->figureOutConsistentForwardReversePairDepth();
  EXPECT_EQ(100, f.pContig->aConsistentFwdRevPairDepth_.length());
  EXPECT_EQ(0, f.pContig->aConsistentFwdRevPairDepth_[50]);
  aTemplates.append(&t);
  f.pContig->pSubcloneTemplatesForFwdRevPairDepth_ = &aTemplates;
  // With the template installed, depth 1 is expected from the left read's aligned start 15 to the
  // right read's aligned end 85. Indices are zero-based, so index 14 is unpadded 15. The pointer
  // is cleared at once because aTemplates is local to this test.
  f.pContig->figureOutConsistentForwardReversePairDepth();
  f.pContig->pSubcloneTemplatesForFwdRevPairDepth_ = nullptr;
  EXPECT_EQ(0, f.pContig->aConsistentFwdRevPairDepth_[13]);  // unpadded 14
  EXPECT_EQ(1, f.pContig->aConsistentFwdRevPairDepth_[14]);  // unpadded 15
  EXPECT_EQ(1, f.pContig->aConsistentFwdRevPairDepth_[84]);
  EXPECT_EQ(0, f.pContig->aConsistentFwdRevPairDepth_[85]);
}

// ---- vector end at a contig end ----

namespace {

// A function static, so that capture-less hook lambdas can append popup text to it.
std::vector<std::string>& aPopups() {
  static std::vector<std::string> a;
  return a;
}

// A read placed over the last 30 columns of a 60-column contig and 30
// columns beyond, shown as x there; its base caller's calls hold the real
// bases, which continue into the vector.
LocatedFragment* pReadIntoVector(modelFixture& f, const std::string& sVector, int nXs, const std::string& sName) {
  // The last 30 consensus bases, then 30 x. Of the first 15 columns past the contig end, the
  // columns from nXs on take vector bases, so nXs of those 15 stay x.
  std::string sBases = std::string(f.pContig->soGetUnpaddedConsensus().data()).substr(30) + std::string(30, 'x');
  for (int n = nXs; n < 15; ++n) sBases[30 + n] = sVector[n];
  LocatedFragment* p = pNamedRead(f, sBases, 31, 40, sName);
  // The aligned and high-quality parts stop at 60, the contig end.
  p->nAlignClipEnd_ = p->nQualityClipEnd_ = 60;
  // In a copy of the calls, read positions 31..60 are the 30 columns past the contig end. They get
  // the first 30 vector bases, so the calls show vector where the read shows x.
  p->pSeqOmbryCalledBases_ = p->pSeqMakeCopyOfOmbryCalls();
  for (int n = 0; n < 30; ++n) (*p->pSeqOmbryCalledBases_)[31 + n].cBase_ = sVector[n];
  return p;
}

}  // namespace

TEST(VectorEnd, ReadsRunningIntoTheVector) {
  setErrorRateFromQuality();
  std::string sContig, sLeftVector, sRightVector;
  unsigned nSeed = 3;
  // A fixed-seed linear congruential generator, so the contig and both vectors are the same on
  // every run.
  auto base = [&] {
    nSeed = nSeed * 1103515245 + 12345;
    return "acgt"[(nSeed >> 16) % 4];
  };
  for (int n = 0; n < 60; ++n) sContig += base();
  for (int n = 0; n < 60; ++n) sLeftVector += base();
  for (int n = 0; n < 60; ++n) sRightVector += base();
  // Popups are recorded instead of shown.
  getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { aPopups().push_back(sz); };
  int nWhich = 0;
  const RWCString soLeft(sLeftVector.c_str()), soRight(sRightVector.c_str());

  // only 12 of the 15 bases past the end are x: no candidate
  modelFixture f(sContig.c_str());
  pReadIntoVector(f, sLeftVector, 12, "near.b1");
  aPopups().clear();
  // With only one read, which keeps 12 x, no end can be chosen and the message below is expected.
  EXPECT_FALSE(f.pContig->bFindWhichEndOfVectorIsConnectedToContigEnd(nRightGap, nWhich, soLeft, soRight));
  EXPECT_EQ(std::vector<std::string>{"can't determine which end of vector is connected to the right end of contig "
                                     "Contig1 so you might need to complement the vector"},
            aPopups());
  // answered once: no second message
  EXPECT_FALSE(f.pContig->bFindWhichEndOfVectorIsConnectedToContigEnd(nRightGap, nWhich, soLeft, soRight));
  EXPECT_EQ(1u, aPopups().size());

  // with 13 it is a candidate, and its calls match the left end of the vector
  modelFixture g(sContig.c_str());
  pReadIntoVector(g, sLeftVector, 12, "near.b1");
  pReadIntoVector(g, sLeftVector, 13, "into.b1");
  aPopups().clear();
  // Stderr is captured and dropped around the call that finds a candidate.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(g.pContig->bFindWhichEndOfVectorIsConnectedToContigEnd(nRightGap, nWhich, soLeft, soRight));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, nWhich);
  EXPECT_TRUE(aPopups().empty());
  // nWhich is cleared first, so the check shows that the second call sets it again.
  nWhich = 0;
  EXPECT_TRUE(g.pContig->bFindWhichEndOfVectorIsConnectedToContigEnd(nRightGap, nWhich, soLeft, soRight));
  EXPECT_EQ(1, nWhich);
  // the left end is answered on its own
  EXPECT_FALSE(g.pContig->bFindWhichEndOfVectorIsConnectedToContigEnd(nLeftGap, nWhich, soLeft, soRight));
  EXPECT_EQ(1u, aPopups().size());
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
}
