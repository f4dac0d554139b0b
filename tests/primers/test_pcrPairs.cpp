// PCR primer pairs: the primer-dimer score, the pair's compatibility, its
// checks against false products, the PRIMER_PAIR block, and the region
// searches (the batch best pair, checked with EMBOSS primersearch, and the
// gap search).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "createPrimerCandidates.h"
#include "dGetPrimerMeltingTemperature.h"
#include "pcrPrimer.h"
#include "primerTestSupport.h"
#include "regionToAmplify.h"
#include "runProgramAndWait.h"
#include "vek_exception.h"

namespace {

primerType primerOver(std::string& s) {
  primerType p;
  p.pBases_ = &s[0];
  p.nPrimerLength_ = (int)s.size();
  return p;
}

// The run's output file, captured for the length of a test.
struct runOutput {
  FILE* pFile = tmpfile();
  settingFor<FILE*> output{pModelParameters()->pOutput_, pFile};
  ~runOutput() { fclose(pFile); }
  std::string sText() {
    fflush(pFile);
    std::string s;
    rewind(pFile);
    char sz[4096];
    size_t n;
    while ((n = fread(sz, 1, sizeof(sz), pFile)) > 0) s.append(sz, n);
    return s;
  }
};

pcrPrimer* pMakePCRPrimer(Contig* c, int nStart, int nLength, bool bTop) {
  primerType p;
  createPrimerCandidate(&p, nStart, nLength, bTop, c, 0);
  p.dMeltingTemperature_ = 56.0;
  auto* pPCR = new pcrPrimer(p);
  pPCR->bSeriousFalseMatchesFound_ = true;
  return pPCR;
}

void addMatch(pcrPrimer* p, int nPos, Contig* c, bool bTop) {
  p->aSeriousFalseMatchPositions_.append(nPos);
  p->aSeriousFalseMatchContigs_.append(c);
  p->aSeriousFalseMatchTopStrand_.append(bTop);
}

}  // namespace

TEST(PCRPrimerPairs, DimerScoreAndCompatibility) {
  setPrimerBaseTables();
  primerLimitsFor limits(false);
  struct row {
    const char* sz1;
    const char* sz2;
    int nScore;
  };
  const row aRows[] = {
      {"acgt", "acgt", 10},                  // each the other's reverse complement
      {"aaaaaaa", "ttttttt", 14},            // exactly the limit: no dimer
      {"aaaaaac", "gtttttt", 15},            // one more
      {"aaanaaa", "ttttttt", 12},            // an n counts nothing
      {"AAAAAAA", "ttttttt", 14},            // letters are paired whatever their case
      {"aaa*aaa", "ttt\xfftta", 10},          // anything but a letter pairs with nothing
  };
  for (const row& r : aRows) {
    std::string s1 = r.sz1, s2 = r.sz2;
    primerType p1 = primerOver(s1), p2 = primerOver(s2);
    EXPECT_EQ(r.nScore, nGetPrimerDimerScore(&p1, &p2)) << r.sz1 << " " << r.sz2;
    EXPECT_EQ(r.nScore > 14, bDoPCRPrimersStickToEachOther(&p1, &p2)) << r.sz1 << " " << r.sz2;
  }

  std::string s1 = "aaaaaac", s2 = "gtttttt";
  primerType p1 = primerOver(s1), p2 = primerOver(s2);
  bool bTm = true, bStick = true;
  p1.dMeltingTemperature_ = 60.0;
  p2.dMeltingTemperature_ = 63.0;
  EXPECT_FALSE(bIsPCRPrimerPairOK(&p1, &p2, bTm, bStick));  // they stick
  EXPECT_FALSE(bTm);
  EXPECT_TRUE(bStick);
  p2.dMeltingTemperature_ = 63.1;
  EXPECT_FALSE(bIsPCRPrimerPairOK(&p1, &p2, bTm, bStick));
  EXPECT_TRUE(bTm);
  EXPECT_FALSE(bStick);  // the dimer test is not run
  std::string s3 = "acgt";
  primerType p3 = primerOver(s3);
  p3.dMeltingTemperature_ = 57.0;
  EXPECT_TRUE(bIsPCRPrimerPairOK(&p1, &p3, bTm, bStick));
}

TEST(PCRPrimerPairs, ChecksAgainstFalseProductsAndTheBlock) {
  primerTestAssembly a;
  primerLimitsFor limits(false);
  std::mt19937 rng(7);
  Contig* c = a.pAddContig(sRandomBases(rng, 20000), "Contig1");
  Contig* c2 = a.pAddContig(sRandomBases(rng, 5000), "Contig2");
  runOutput out;

  // a pair with no false matches passes; its block
  std::unique_ptr<pcrPrimer> pTop(pMakePCRPrimer(c, 10101, 20, true));
  std::unique_ptr<pcrPrimer> pBottom(pMakePCRPrimer(c, 10601, 20, false));
  pcrPrimerrPair pair;
  pair.pPCR1_ = pTop.get();
  pair.pPCR2_ = pBottom.get();
  EXPECT_FALSE(pair.bDoesThisFormProductWithinWithoutDesiredProduct());
  EXPECT_FALSE(pair.bDoesThisFormFalseProductSomewhereElse());
  pair.printThyself("tr1");
  const std::string sTop(pTop->primer_.pBases_, 20), sBottom(pBottom->primer_.pBases_, 20);
  EXPECT_EQ("\nPRIMER_PAIR {\nid: tr1 product_size: 520\n" + sTop + " temp: 56 10101-10120 in Contig1\n" + sBottom +
                " temp: 56 10601-10620 in Contig1\n}\n\n",
            out.sText());

  // a top-strand false match of the first primer 10 bases left of the
  // product: the primer is eliminated with letter e; 5001 bases left: nothing
  addMatch(pTop.get(), 10101 - 5001, c, true);
  EXPECT_FALSE(pair.bDoesThisFormProductWithinWithoutDesiredProduct());
  addMatch(pTop.get(), 10091, c, true);
  EXPECT_TRUE(pair.bDoesThisFormProductWithinWithoutDesiredProduct());
  EXPECT_TRUE(pTop->bEliminated_);
  EXPECT_EQ('e', pTop->cEliminationReason_);
  EXPECT_NE(std::string::npos,
            out.sText().find("eliminating pcr primer top strand from 10101 to 10120 reason e false match top strand "
                             "at 10091\n"));
  EXPECT_FALSE(pair.bDoesThisPassChecks());
  EXPECT_EQ(15, pair.ucWhyNotAcceptable_);

  // a false product: a top-strand match at T and a bottom-strand one at
  // T + 2964 form one (2964 + 2 x 18 = 3000); at T + 2965 they do not
  std::unique_ptr<pcrPrimer> pA(pMakePCRPrimer(c, 101, 20, true));
  std::unique_ptr<pcrPrimer> pB(pMakePCRPrimer(c, 601, 20, false));
  addMatch(pA.get(), 2000, c2, true);
  addMatch(pB.get(), 2000 + 2965, c2, false);
  pcrPrimerrPair pair2;
  pair2.pPCR1_ = pA.get();
  pair2.pPCR2_ = pB.get();
  EXPECT_FALSE(pair2.bDoesThisFormFalseProductSomewhereElse());
  pB->aSeriousFalseMatchPositions_[0] = 2000 + 2964;
  EXPECT_TRUE(pair2.bDoesThisFormFalseProductSomewhereElse());
  EXPECT_NE(std::string::npos,
            out.sText().find("primer pair 101-120 (top strand) and 601-620 (bottom strand) has false match at top "
                             "strand 2000 of Contig2 and bottom strand 4964 of Contig2 product size 2964\n"));
  EXPECT_FALSE(pair2.bDoesThisPassChecks());
  EXPECT_EQ(14, pair2.ucWhyNotAcceptable_);
  EXPECT_FALSE(pA->bEliminated_);  // a false product marks no primer

  // primers on one strand in one contig are a logic error
  pcrPrimerrPair same;
  same.pPCR1_ = pA.get();
  same.pPCR2_ = pTop.get();
  EXPECT_THROW(same.bDoesThisFormProductWithinWithoutDesiredProductSameContig(), ProgramLogicError);
}

// A product over two contigs is counted as the bases it has inside them,
// never as a difference of positions in two different contigs.
TEST(PCRPrimerPairs, ProductOverTwoContigsCountsItsBasesInBoth) {
  primerTestAssembly a;
  std::mt19937 rng(11);
  Contig* c1 = a.pAddContig(sRandomBases(rng, 3000), "Contig1");
  Contig* c2 = a.pAddContig(sRandomBases(rng, 800), "Contig2");
  struct productCase {
    Contig* pTopContig;
    int nTopStart;
    Contig* pBottomContig;
    int nBottomStart;
    const char* szSize;
  };
  const productCase aCases[] = {
      {c1, 2701, c2, 101, "420 plus the gap"},  // 300 bases of Contig1, 120 of Contig2
      {c2, 701, c1, 2001, "2120 plus the gap"},  // 100 of Contig2, 2020 of Contig1
      {c1, 2981, c2, 1, "40 plus the gap"},      // both primers at the very ends
      {c1, 1001, c1, 2001, "1020"},              // one contig: the plain size
  };
  for (const productCase& t : aCases) {
    std::unique_ptr<pcrPrimer> pTop(pMakePCRPrimer(t.pTopContig, t.nTopStart, 20, true));
    std::unique_ptr<pcrPrimer> pBottom(pMakePCRPrimer(t.pBottomContig, t.nBottomStart, 20, false));
    pcrPrimerrPair pair;
    // the block does not depend on which primer comes first
    pair.pPCR1_ = pBottom.get();
    pair.pPCR2_ = pTop.get();
    const std::string sBlock = pair.soGetPrimerPairBlock("g").data();
    EXPECT_EQ(0u, sBlock.find(std::string("id: g product_size: ") + t.szSize + "\n")) << sBlock;
  }
}

TEST(PCRPrimerPairs, SeriousFalseMatchesOfAPlantedCopy) {
  primerTestAssembly a;
  primerLimitsFor limits(false);
  std::mt19937 rng(8);
  std::string s1 = sRandomBases(rng, 3000);
  const std::string sPrimer = s1.substr(500, 22);
  std::string s2 = sRandomBases(rng, 3000);
  s2.replace(1000, 22, sReverseComplement(sPrimer));
  Contig* c1 = a.pAddContig(s1, "Contig1");
  Contig* c2 = a.pAddContig(s2, "Contig2");
  std::unique_ptr<pcrPrimer> p(pMakePCRPrimer(c1, 501, 22, true));
  p->bSeriousFalseMatchesFound_ = false;
  p->findAllSeriousFalseMatchesInAssembly();
  ASSERT_TRUE(p->bSeriousFalseMatchesFound_);
  ASSERT_EQ(1, p->nNumberOfSeriousFalseMatches());
  EXPECT_EQ(c2, p->aSeriousFalseMatchContigs_[0]);
  EXPECT_FALSE(p->aSeriousFalseMatchTopStrand_[0]);
  EXPECT_EQ(1001, p->aSeriousFalseMatchPositions_[0]);  // the site's 3' end in top-strand numbering
}

namespace {

// The amplimer lengths EMBOSS primersearch finds for one primer pair in a
// FASTA file, with up to nMismatchPercent mismatches.
std::vector<int> aAmplimerLengths(const std::string& sFasta, const std::string& sForward, const std::string& sReverse,
                                  int nMismatchPercent) {
  char szDir[] = "/tmp/primersearchXXXXXX";
  if (!mkdtemp(szDir)) return {-1};
  const std::string sDir = szDir;
  std::ofstream(sDir + "/primers") << "pair " << sForward << " " << sReverse << "\n";
  const int nStatus = nRunProgramAndWaitWithOutputTo(
      {"primersearch", "-seqall", sFasta, "-infile", sDir + "/primers", "-mismatchpercent",
       std::to_string(nMismatchPercent), "-outfile", sDir + "/out", "-auto"},
      sDir + "/stdout");
  std::vector<int> aLengths;
  if (nStatus != 0) aLengths.push_back(-1000 - nStatus);
  std::ifstream in(sDir + "/out");
  std::string sLine;
  while (std::getline(in, sLine)) {
    const size_t n = sLine.find("Amplimer length: ");
    if (n != std::string::npos) aLengths.push_back(std::stoi(sLine.substr(n + 17)));
  }
  for (const char* sz : {"/primers", "/out", "/stdout"}) unlink((sDir + sz).c_str());
  rmdir(szDir);
  return aLengths;
}

// the primer pair of a PRIMER_PAIR block: id, size, and each line's bases
struct primerPairBlock {
  std::string sId, sTop, sBottom;
  int nSize = 0;
};

std::vector<primerPairBlock> aBlocks(const std::string& sText) {
  std::vector<primerPairBlock> a;
  std::istringstream in(sText);
  std::string sLine;
  while (std::getline(in, sLine)) {
    if (sLine != "PRIMER_PAIR {") continue;
    primerPairBlock b;
    std::string sWord;
    std::getline(in, sLine);
    std::istringstream(sLine) >> sWord >> b.sId >> sWord >> b.nSize;
    std::getline(in, sLine);
    std::istringstream(sLine) >> b.sTop;
    std::getline(in, sLine);
    std::istringstream(sLine) >> b.sBottom;
    a.push_back(b);
  }
  return a;
}

}  // namespace

TEST(PCRRegionSearch, BatchBestPairAgreesWithPrimersearch) {
  primerTestAssembly a;
  primerLimitsFor limits(false);
  std::mt19937 rng(11);
  const std::string sConsensus = sRandomBases(rng, 4000);
  Contig* c = a.pAddContig(sConsensus, "Contig1");
  char szFasta[] = "/tmp/consensusXXXXXX";
  const int nFd = mkstemp(szFasta);
  ASSERT_GE(nFd, 0);
  close(nFd);
  std::ofstream(szFasta) << ">Contig1\n" << sConsensus << "\n";

  for (bool bBiggest : {false, true}) {
    runOutput out;
    regionToAmplify region;
    region.soName_ = bBiggest ? "big" : "small";
    region.region1_ = {c, 200, 500, true, false};
    region.region2_ = {c, 2500, 2800, false, bBiggest};
    testing::internal::CaptureStderr();
    region.findPCRPrimerPair();
    const std::string sErr = testing::internal::GetCapturedStderr();
    const std::string sText = out.sText();
    EXPECT_EQ(0u, sText.find("looking for pcr primer pair for transcript " + region.soName_ +
                             " from regions 200 to 500 of Contig1 (->) and 2500 to 2800 of Contig1 (<-)\n"));
    EXPECT_NE(std::string::npos, sText.find(" acceptable primers for region 1\n"));
    EXPECT_NE(std::string::npos, sText.find("total primers tried: 284 by category: 284\n")) << sText;
    EXPECT_NE(std::string::npos, sErr.find("primer pairs.  Now try to find one that is acceptable..."));
    const std::vector<primerPairBlock> aFound = aBlocks(sText);
    ASSERT_EQ(1u, aFound.size()) << sText;
    const primerPairBlock& b = aFound[0];
    // the top-strand primer lies in the first region, the bottom-strand one in the second
    const size_t nTop = sConsensus.find(b.sTop);
    const size_t nBottom = sConsensus.find(sReverseComplement(b.sBottom));
    ASSERT_NE(std::string::npos, nTop);
    ASSERT_NE(std::string::npos, nBottom);
    EXPECT_GE((int)nTop + 1, 200);
    EXPECT_LE((int)(nTop + b.sTop.size()), 500);
    EXPECT_GE((int)nBottom + 1, 2500);
    EXPECT_LE((int)(nBottom + b.sBottom.size()), 2800);
    EXPECT_EQ((int)(nBottom + b.sBottom.size() - nTop), b.nSize);
    // EMBOSS finds that product and no other, even allowing mismatches
    const std::vector<int> aLengths = aAmplimerLengths(szFasta, b.sTop, b.sBottom, 10);
    ASSERT_EQ(1u, aLengths.size()) << "primersearch (Debian package emboss) must be installed";
    EXPECT_EQ(b.nSize, aLengths[0]);
    // the biggest product is no smaller than the smallest
    static int nSmallest = 0;
    if (!bBiggest) nSmallest = b.nSize;
    else EXPECT_GT(b.nSize, nSmallest);
  }
  unlink(szFasta);
}

TEST(PCRRegionSearch, OneFixedPrimerAndTooLongRegions) {
  primerTestAssembly a;
  primerLimitsFor limits(false);
  std::mt19937 rng(12);
  Contig* c = a.pAddContig(sRandomBases(rng, 4000), "Contig1");
  runOutput out;
  settingFor<bool> fixed(pModelParameters()->bAutoPCRAmplifyMakePrimerOutOfFirstRegion_, true);
  {
    // the whole first stretch is the primer, whatever its Tm
    regionToAmplify region;
    region.region1_ = {c, 2501, 2512, false, false};  // 12 bases: far too cool for a test
    region.region2_ = {c, 100, 400, true, false};
    testing::internal::CaptureStderr();
    region.findPCRPrimerPair();
    const std::string sErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, sErr.find("melting temp = ")) << sErr;
    ASSERT_EQ(1, region.aPCRPrimersRegion1_.length());
    EXPECT_EQ(2501, region.aPCRPrimersRegion1_[0]->primer_.nUnpaddedStart_);
    EXPECT_EQ(12, region.aPCRPrimersRegion1_[0]->primer_.nPrimerLength_);
    // the fixed primer's false matches are not collected, the other's are
    // (though the fixed primer lies on the bottom strand, so it is the
    // pair's second primer)
    EXPECT_FALSE(region.aPCRPrimersRegion1_[0]->bSeriousFalseMatchesFound_);
    ASSERT_GT(region.aPCRPrimersRegion2_.length(), 0);
    bool bSomeCollected = false;
    for (int n = 0; n < region.aPCRPrimersRegion2_.length(); ++n)
      bSomeCollected = bSomeCollected || region.aPCRPrimersRegion2_[n]->bSeriousFalseMatchesFound_;
    EXPECT_TRUE(bSomeCollected);
  }
  {
    // a stretch longer than any primer cannot be one primer
    regionToAmplify region;
    region.region1_ = {c, 1001, 1301, true, false};
    region.region2_ = {c, 2500, 2800, false, false};
    testing::internal::CaptureStderr();
    region.findPCRPrimerPair();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, region.aPCRPrimersRegion1_.length());
    EXPECT_NE(std::string::npos, out.sText().find("region 1001-1301 of Contig1 is 301 bases long, but a primer must have "
                                                  "from 4 to 300 bases, so it cannot be made into one primer\n"));
    EXPECT_NE(std::string::npos, out.sText().find("could not find an acceptable primer pair\nfound no acceptable pcr "
                                                  "primer pair\n"));
  }
  {
    // a stretch shorter than the shortest primer tries nothing
    settingFor<bool> notFixed(pModelParameters()->bAutoPCRAmplifyMakePrimerOutOfFirstRegion_, false);
    runOutput out2;
    regionToAmplify region;
    region.checkRegionForAcceptablePrimersWithNotTooManyFalseMatches({c, 100, 110, true, false}, true, true);
    EXPECT_EQ("0 acceptable primers for region 1\ntotal primers tried: 0 by category: 0\n", out2.sText());
  }
}

TEST(PCRRegionSearch, GapSearchFindsThePairNearestTheGap) {
  primerTestAssembly a;
  primerLimitsFor limits(false);
  std::mt19937 rng(13);
  Contig* c1 = a.pAddContig(sRandomBases(rng, 3000), "Contig1");
  Contig* c2 = a.pAddContig(sRandomBases(rng, 3000), "Contig2");
  runOutput out;
  regionToAmplify region;
  testing::internal::CaptureStderr();
  region.pelorunPCRToCloseAGap(c1, nRightGap, c2, nLeftGap);
  const std::string sErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, sErr.find("picking pcr primer pairs to span gap from right end of Contig1 to left end of Contig2"));
  const std::string sText = out.sText();
  ASSERT_TRUE(region.bFoundPair_) << sText;
  // the best pair: no acceptable pair of the lists is smaller
  const pcrPrimer* pA = region.aPCRPrimersRegion1_[region.nBestAIndex_];
  const pcrPrimer* pB = region.aPCRPrimersRegion2_[region.nBestBIndex_];
  EXPECT_TRUE(pA->primer_.bTopStrandNotBottomStrand_);
  EXPECT_FALSE(pB->primer_.bTopStrandNotBottomStrand_);
  EXPECT_EQ(pA->nDistanceToGap_ + pB->nDistanceToGap_, region.nSmallestProductSize_);
  for (int i = 1; i < region.aPCRPrimersRegion1_.length(); ++i)
    EXPECT_LE(region.aPCRPrimersRegion1_[i - 1]->nDistanceToGap_, region.aPCRPrimersRegion1_[i]->nDistanceToGap_);
  // the order list
  const size_t nOrder = sText.find("Please make the following PCR primers:\n   primerTest.1: ");
  ASSERT_NE(std::string::npos, nOrder) << sText;
  EXPECT_NE(std::string::npos, sText.find("(top strand) for right end of Contig1 melt: ", nOrder));
  EXPECT_NE(std::string::npos, sText.find("   primerTest.2: ", nOrder));
  EXPECT_NE(std::string::npos, sText.find("(bottom strand) for left end of Contig2 melt: ", nOrder));
  EXPECT_NE(std::string::npos, sText.find("est. product size: " + std::to_string(region.nSmallestProductSize_) + "\n"));

  // a contig too short for a region
  Contig* c3 = a.pAddContig(sRandomBases(rng, 90), "Contig3");
  regionToAmplify tiny;
  testing::internal::CaptureStderr();
  tiny.pelorunPCRToCloseAGap(c1, nRightGap, c3, nLeftGap);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, out.sText().find("cannot get range in Contig3 sufficiently back from end of contig "
                                                "probably since the contig is too small\n"));
}

// The batch search takes the pairs by product size without making them
// all: it must choose what a search of every pair in list order chooses.
TEST(PCRRegionSearch, BestPairAgreesWithSearchingEveryPair) {
  primerTestAssembly a;
  primerLimitsFor limits(false);
  std::mt19937 rng(14);
  Contig* c = a.pAddContig(sRandomBases(rng, 3000), "Contig1");
  runOutput out;
  for (int nTrial = 0; nTrial < 20; ++nTrial) {
    regionToAmplify region;
    region.region2_.bBiggestProduct_ = nTrial % 2 == 1;
    const bool bFirstOnTop = nTrial % 4 < 2;
    for (int i = 0; i < 12; ++i) {
      pcrPrimer* p1 = pMakePCRPrimer(c, 1 + (int)(rng() % 400), 18 + (int)(rng() % 3), bFirstOnTop);
      pcrPrimer* p2 = pMakePCRPrimer(c, 2000 + (int)(rng() % 400), 18 + (int)(rng() % 3), !bFirstOnTop);
      p1->primer_.dMeltingTemperature_ = 55 + (int)(rng() % 5);
      p2->primer_.dMeltingTemperature_ = 55 + (int)(rng() % 5);
      region.aPCRPrimersRegion1_.append(p1);
      region.aPCRPrimersRegion2_.append(p2);
    }
    // every pair in list order, the first of the best size that passes
    int nBestA = -1, nBestB = -1, nBestSize = 0;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        const primerType& x = region.aPCRPrimersRegion1_[i]->primer_;
        const primerType& y = region.aPCRPrimersRegion2_[j]->primer_;
        const primerType& top = x.bTopStrandNotBottomStrand_ ? x : y;
        const primerType& bottom = x.bTopStrandNotBottomStrand_ ? y : x;
        const int nSize = bottom.nUnpaddedEnd_ - top.nUnpaddedStart_ + 1;
        bool bTm = false, bStick = false;
        if (!bIsPCRPrimerPairOK(&x, &y, bTm, bStick)) continue;
        const bool bBetter = region.region2_.bBiggestProduct_ ? nSize > nBestSize : nSize < nBestSize;
        if (nBestA == -1 || bBetter) {
          nBestA = i;
          nBestB = j;
          nBestSize = nSize;
        }
      }
    pcrPrimerrPair* pBest = nullptr;
    testing::internal::CaptureStderr();
    region.findBestAcceptablePCRPrimerPair(pBest);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(nBestA == -1, pBest == nullptr);
    if (!pBest) continue;
    const pcrPrimer* pA = region.aPCRPrimersRegion1_[nBestA];
    const pcrPrimer* pB = region.aPCRPrimersRegion2_[nBestB];
    EXPECT_EQ(nBestSize, pBest->nProductSize_) << nTrial;
    EXPECT_TRUE((pBest->pPCR1_ == pA && pBest->pPCR2_ == pB) || (pBest->pPCR1_ == pB && pBest->pPCR2_ == pA)) << nTrial;
    delete pBest;
  }
}
