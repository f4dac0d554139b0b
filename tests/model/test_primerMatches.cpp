#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelParameters.h"
#include "modelTestFixture.h"
#include "primerType.h"
#include "sorvelParameters.h"

namespace {

std::string revcomp(const std::string& s) {
  std::string r;
  for (auto it = s.rbegin(); it != s.rend(); ++it) r += cComplementBase(*it);
  return r;
}

}  // namespace

// One primer against a contig holding: its own site, an exact copy (serious),
// a copy whose 3' end matches only as far as the limit (a near miss), its
// reverse complement (serious on the bottom strand) and its 3' 4-mer at the
// contig's start, where no whole primer fits.
TEST(PrimerMatches, SeriousFalseMatchesOnBothStrands) {
  setComplementBaseTable();
  setNumberFromBaseTable();
  const std::string sPrimer = "ggggggcatcaca";  // the last 7 bases score 17, the last 8 score 20
  const std::string sNearMiss = "aaaaaacatcaca";
  const std::string sFiller = "gatcgatcga*tcg";
  const std::string aPieces[] = {"caca", sFiller, sPrimer, sFiller, sPrimer, sFiller, sNearMiss, sFiller,
                                 revcomp(sPrimer), sFiller};
  std::string sCons;
  std::vector<int> aUnpaddedStarts;
  int nUnpadded = 0;
  for (auto& sPiece : aPieces) {
    aUnpaddedStarts.push_back(nUnpadded + 1);
    sCons += sPiece;
    for (char c : sPiece) nUnpadded += c != '*';
  }
  modelFixture f(sCons.c_str());
  Contig* c = f.pContig.get();
  c->setContigMatchTables();
  c->setContigMatchTables();  // the old tables are freed first
  contigMatchTablesStruct* pTop = c->pContigMatchTablesTopStrand_;
  contigMatchTablesStruct* pBot = c->pContigMatchTablesBottomStrand_;
  ASSERT_EQ(nUnpadded, pTop->nLength_);
  std::string sUnpadded;
  for (char ch : sCons)
    if (ch != '*') sUnpadded += ch;
  EXPECT_EQ(sUnpadded, std::string(pTop->pBases_, pTop->nLength_));
  EXPECT_EQ(revcomp(sUnpadded), std::string(pBot->pBases_, pBot->nLength_));
  EXPECT_EQ(pTop->pQualities_[0], pBot->pQualities_[nUnpadded - 1]);

  primerType primer;
  primer.pContig_ = c;
  primer.nUnpaddedStart_ = aUnpaddedStarts[2];
  primer.nPrimerLength_ = (int)sPrimer.size();
  primer.nUnpaddedEnd_ = primer.nUnpaddedStart_ + primer.nPrimerLength_ - 1;
  primer.pBases_ = pTop->pBases_ + primer.nUnpaddedStart_ - 1;
  primer.n3Prime4MerCode_ = n4MerCode(primer.pBases_ + primer.nPrimerLength_ - 4);
  setPrimerFalseMatchScoreArray(&primer);
  int nBestPos = 0;
  EXPECT_EQ(17, nFindScoreOfMatch(primer.nPrimerLength_, pTop->pBases_ + aUnpaddedStarts[6] - 1, nBestPos));

  sorvelParameters* pCP = pModelParameters();
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  RWTValOrderedVector<int> aPositions(0, "positions");
  RWTValOrderedVector<Contig*> aContigs(0, "contigs");
  RWTValOrderedVector<bool> aTopStrand(0, "strands");
  c->addAllSeriousFalseMatchesInOneContig(&primer, aPositions, aContigs, aTopStrand);
  ASSERT_EQ(2, aPositions.length());
  EXPECT_EQ(aUnpaddedStarts[4] + primer.nPrimerLength_ - 1, aPositions[0]);  // the copy's 3' end
  EXPECT_TRUE(aTopStrand[0]);
  EXPECT_EQ(aUnpaddedStarts[8], aPositions[1]);  // the reverse complement's 3' end, in top-strand numbering
  EXPECT_FALSE(aTopStrand[1]);
  EXPECT_EQ(c, aContigs[1]);

  // one point more than the limit makes the near miss serious
  pCP->nPrimersMaxMatchElsewhereScoreToUse_ = 16;
  RWTValOrderedVector<int> aMore(0, "positions");
  c->addAllSeriousFalseMatchesInOneContig(&primer, aMore, aContigs, aTopStrand);
  EXPECT_EQ(3, aMore.length());
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);

  // the same primer on the bottom strand: its own site is the reverse complement
  primerType bottom = primer;
  bottom.bTopStrandNotBottomStrand_ = false;
  bottom.nUnpaddedStart_ = aUnpaddedStarts[8];
  bottom.nUnpaddedEnd_ = bottom.nUnpaddedStart_ + bottom.nPrimerLength_ - 1;
  RWTValOrderedVector<int> aBottom(0, "positions");
  c->addAllSeriousFalseMatchesInOneContig(&bottom, aBottom, aContigs, aTopStrand);
  EXPECT_EQ(2, aBottom.length());  // both top-strand copies

  c->freeContigMatchTables(c->pContigMatchTablesTopStrand_);
  EXPECT_EQ(nullptr, c->pContigMatchTablesTopStrand_);
}

TEST(PrimerMatches, LongChainsAndEmptyConsensus) {
  setNumberFromBaseTable();
  setComplementBaseTable();
  modelFixture f(std::string(30, 'a').c_str());
  f.pContig->setContigMatchTables();
  const blockOfLocationsOfA4Mer& first = f.pContig->pContigMatchTablesTopStrand_->aFirstBlocks_[0];
  ASSERT_EQ(10, first.nCount_);
  ASSERT_TRUE(first.pNext_ && first.pNext_->pNext_);
  EXPECT_EQ(11, first.pNext_->nLocations_[0]);
  EXPECT_EQ(27, first.pNext_->pNext_->nLocations_[6]);  // 27 occurrences of aaaa in 30 bases

  modelFixture pads("****");
  pads.pContig->setContigMatchTables();
  EXPECT_EQ(0, pads.pContig->pContigMatchTablesTopStrand_->nLength_);
  EXPECT_EQ(0, pads.pContig->pContigMatchTablesBottomStrand_->aFirstBlocks_[0].nCount_);
}

// Jumping into a chain by position finds what walking the chain finds, for
// every 4-mer and every starting position: long chains of several 4-mers
// (their further blocks laid out side by side), chains of one block, empty
// chains, positions before the first and after the last occurrence, and a
// table whose further blocks were freed.
TEST(PrimerMatches, FirstOccurrenceAtOrAfterAPosition) {
  setComplementBaseTable();
  setNumberFromBaseTable();
  std::string sBases = std::string(45, 'a') + std::string(33, 'c');
  unsigned nSeed = 7;
  for (int n = 0; n < 400; ++n) {
    nSeed = nSeed * 1103515245u + 12345u;
    sBases += "acgt"[(nSeed >> 16) % 4];
  }
  sBases += std::string(25, 'a');
  contigMatchTablesStruct table = {};
  table.nLength_ = (int)sBases.size();
  table.pBases_ = &sBases[0];
  setMatchLookupTable(&table);
  auto check = [&](const char* szWhen) {
    for (int nCode = 0; nCode < 256; ++nCode) {
      std::vector<int> aWalked;
      for (const blockOfLocationsOfA4Mer* p = &table.aFirstBlocks_[nCode]; p; p = p->pNext_)
        for (int k = 0; k < p->nCount_; ++k) aWalked.push_back(p->nLocations_[k]);
      for (int nFrom = -1; nFrom <= table.nLength_ + 2; ++nFrom) {
        int nExpected = 0;
        for (int nLocation : aWalked)
          if (nLocation >= nFrom) {
            nExpected = nLocation;
            break;
          }
        int nIndex = -1;
        const blockOfLocationsOfA4Mer* pBlock = pFirstBlockAtOrAfter(&table, nCode, nFrom, nIndex);
        const int nFound = pBlock ? pBlock->nLocations_[nIndex] : 0;
        ASSERT_EQ(nExpected, nFound) << szWhen << " code " << nCode << " from " << nFrom;
        // and the chain goes on from there in order
        if (pBlock && nIndex + 1 < pBlock->nCount_) ASSERT_LT(nFound, pBlock->nLocations_[nIndex + 1]);
      }
    }
  };
  ASSERT_GT(table.nChainLength_[0], 30);   // aaaa
  ASSERT_GT(table.nChainLength_[85], 30);  // cccc
  check("built");
  freeMatchLookupTable(&table);
  check("freed");
}
