// Species masks, the rule of needed species, the CpG table, the combined
// base of a forward and reverse read, and the removal of pad columns.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comparativeReads.h"
#include "reportFixture.h"
#include "speciesMasks.h"
#include "vek_exception.h"

namespace {

std::string sBasesOf(const Sequence* p) {
  std::unique_ptr<char[]> sz(p->szGetCopyOfSeq());
  return sz.get();
}

TEST(SpeciesMasks, MaskOfEachCode) {
  struct maskCase {
    const char* szCode;
    int nMask;
  } aCases[] = {{"PPan", 1}, {"PTro", 2}, {"GGor", 4}, {"PPyg", 8}, {"MMul", 16},
                {"HSap", 0}, {"ptro", 0}, {"PTro ", 0}, {"", 0}};
  for (const maskCase& c : aCases) EXPECT_EQ((int)ucGetMaskForSpecies(c.szCode), c.nMask) << c.szCode;
}

TEST(SpeciesMasks, NeededSpeciesUnderEachRule) {
  struct ruleCase {
    int nCode;
    int nMask;
    bool bEnough;
  } aCases[] = {
      {1, 0, false}, {1, 21, true}, {1, 3, false}, {1, 31, true}, {1, 6 | 16, true}, {1, 1 | 4, false},
      {2, 0, false}, {2, 30, true}, {2, 31, true}, {2, 29, false},
      {3, 0, false}, {3, 14, true}, {3, 13, false}, {3, 6 | 16, true},
  };
  for (const ruleCase& c : aCases) {
    reportFixture f;
    f.set(pModelParameters()->nAutoReportAllNeededSpeciesCode_, c.nCode);
    EXPECT_EQ(bAllNeededSpecies((unsigned char)c.nMask), c.bEnough) << c.nCode << " " << c.nMask;
  }
  reportFixture f;
  f.set(pModelParameters()->nAutoReportAllNeededSpeciesCode_, 4);
  EXPECT_THROW(checkAllNeededSpeciesCode(), InputDataError);
  EXPECT_THROW(bAllNeededSpecies(31), InputDataError);
}

TEST(SpeciesMasks, CpGTableAndTest) {
  setCpGMatrix();
  EXPECT_EQ(cCpGMatrix[(unsigned char)'c'][(unsigned char)'g'], 1);
  EXPECT_EQ(cCpGMatrix[(unsigned char)'t'][(unsigned char)'g'], 2);
  EXPECT_EQ(cCpGMatrix[(unsigned char)'c'][(unsigned char)'a'], 4);
  int nNonZero = 0;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) nNonZero += cCpGMatrix[a][b] != 0;
  EXPECT_EQ(nNonZero, 3);
  struct cpgCase {
    const char* szA;
    const char* szB;
    bool bCpG;
  } aCases[] = {
      {"acg", "atg", true},   // cg against tg at the right pair
      {"acg", "aca", true},   // cg against ca
      {"tga", "caa", true},   // tg against ca at the left pair
      {"cga", "cga", false},  // the same
      {"acg", "a*g", false},  // a pad is no CpG pair
      {"CGa", "TGa", false},  // upper case has no entries
      {"aag", "acg", false},  // only one side is CpG-family
  };
  for (const cpgCase& c : aCases)
    EXPECT_EQ(bIsCpG(c.szA[0], c.szA[1], c.szA[2], c.szB[0], c.szB[1], c.szB[2]), c.bCpG) << c.szA << " " << c.szB;
}

TEST(SpeciesMasks, CombinedBaseOfTwoReads) {
  // one column, forward and reverse read bases and qualities; the reads
  // are single-signal everywhere and in their high-quality segments unless
  // the case says otherwise
  struct combinedCase {
    const char* szWhat;
    char cF, cR;      // 0: the read is missing
    int qF, qR;
    bool bAdd;
    bool bFOutOfHQS;  // the forward read's high-quality segment misses the column
    bool bStrict;
    char cBase;
    int nQuality;
    bool bFlanking;
  } aCases[] = {
      {"agree, higher quality", 'a', 'a', 30, 45, false, false, true, 'a', 45, true},
      {"agree, qualities added", 'a', 'a', 30, 25, true, false, true, 'a', 55, true},
      {"agree, added and uncapped", 'a', 'a', 60, 60, true, false, true, 'a', 120, true},
      {"disagree, higher wins", 'a', 'c', 50, 41, false, false, true, 'a', 50, true},
      {"disagree, equal: lenient takes forward", 'a', 'c', 45, 45, false, false, false, 'a', 45, true},
      {"one read only (either read)", 0, 'g', 0, 42, false, false, true, 'g', 42, true},
      {"too low for strict, flanking", 'a', 0, 30, 0, false, false, false, 'a', 30, true},
      {"forward out of its segment", 'a', 'c', 60, 41, false, true, true, 'c', 41, true},
      {"no read at all", 0, 0, 0, 0, false, false, false, ' ', 0, false},
  };
  for (const combinedCase& c : aCases) {
    reportFixture f;
    Contig* p = f.pAddContig("C1", "aaa");
    LocatedFragment* pF = nullptr;
    LocatedFragment* pR = nullptr;
    if (c.cF) {
      pF = f.pAddRead(p, "S.f", std::string({'a', c.cF, 'a'}).c_str(), 1);
      pF->ntGetFragFromConsPos(2).ucQuality_ = (unsigned char)c.qF;
      if (c.bFOutOfHQS) pF->nQualityClipEnd_ = 1;
    }
    if (c.cR) {
      pR = f.pAddRead(p, "S.r", std::string({'a', c.cR, 'a'}).c_str(), 1, true);
      pR->ntGetFragFromConsPos(2).ucQuality_ = (unsigned char)c.qR;
    }
    VEKValOrderedOffsetVector<char> aSingle(3, "single");
    for (int n = 0; n < 3; ++n) aSingle.append('s');
    char cBase = ' ';
    int nQuality = 0;
    bool bFlanking = false;
    const bool bStrict = bGetCombinedReadAtBase3(c.bAdd, pF, pF ? &aSingle : nullptr, pR, pR ? &aSingle : nullptr, 2,
                                                 cBase, nQuality, bFlanking);
    EXPECT_EQ(bStrict, c.bStrict) << c.szWhat;
    EXPECT_EQ(bFlanking, c.bFlanking) << c.szWhat;
    if (c.cBase != ' ') {
      EXPECT_EQ(cBase, c.cBase) << c.szWhat;
      EXPECT_EQ(nQuality, c.nQuality) << c.szWhat;
    }
  }
}

TEST(SpeciesMasks, ColumnsOfPadsAreDeletedFromContigAndArrays) {
  reportFixture f;
  f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro");
  f.report.parseSpecies();
  // column 3: the human has a pad and so does every species aligned there;
  // column 5: the human has a pad but PTro a base
  Contig* p = f.pAddContig("C1", "ac*g*t");
  LocatedFragment* pH = f.pAddRead(p, "C1.HSap", "ac*g*t", 1);
  LocatedFragment* pPF = f.pAddRead(p, "C1.PPan.f", "ac*g*t", 1);
  LocatedFragment* pTR = f.pAddRead(p, "C1.PTro.r", "ac*gat", 1, true);
  RWTPtrOrderedVector<LocatedFragment> aCandidates(0, "c"), aWithArrays(0, "w");
  RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>> aArrays(0, "a");
  aCandidates.append(pPF);
  aCandidates.append(pTR);
  VEKValOrderedOffsetVector<char> aF(6, "f"), aR(6, "r");
  for (const char c : std::string("s1s2s3")) aF.append(c);
  for (const char c : std::string("s1s2s3")) aR.append(c);
  aWithArrays.append(pPF);
  aArrays.append(&aF);
  aWithArrays.append(pTR);
  aArrays.append(&aR);
  // strict tier needs 's': make every column single-signal
  for (int n = 1; n <= 6; ++n) aF[n] = aR[n] = 's';
  aF[4] = 'x';
  deleteColumnsOfPads(p, true, &f.report, pH, aCandidates, aWithArrays, aArrays);
  EXPECT_EQ(sBasesOf(p), "acg*t");
  EXPECT_EQ(aF.length(), 5);
  EXPECT_EQ(aF[3], 'x');
  EXPECT_EQ(sBasesOf(pTR), "acgat");

  // a human read that is not aligned everywhere: refused before any change
  pH->nAlignClipEnd_ = 4;
  EXPECT_THROW(deleteColumnsOfPads(p, true, &f.report, pH, aCandidates, aWithArrays, aArrays), contigSkipped);
  EXPECT_EQ(p->length(), 5);
}

}  // namespace
