// Vector and insert junctions of reads, the match of a read's stretch beyond
// the consensus against the ends of the cloning vector, reads near contig
// ends and read pairs, and the libraries file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../toolkit/tempDirectory.h"
#include "library.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "settingFor.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vekValVector.h"
#include "vek_exception.h"

namespace {

std::string sSeededBases(int nLength, int nSeed = 0) {
  std::string sBases;
  for (int n = 0; n < nLength; ++n) sBases += "acgt"[(n * 7 + n / 3 + nSeed) % 4];
  return sBases;
}

// bases with x over the given 1-based inclusive runs
std::string sWithX(int nLength, std::vector<std::pair<int, int>> aRuns) {
  std::string sBases = sSeededBases(nLength);
  for (auto r : aRuns)
    for (int n = r.first; n <= r.second; ++n) sBases[n - 1] = 'x';
  return sBases;
}

// Gives the read its base caller's calls: the bases with one quality.
void setCalls(LocatedFragment* p, const std::string& sBases, unsigned char ucQuality) {
  Sequence* pCalls = new Sequence();
  RWCString so(sBases.c_str());
  pCalls->setSequence(so);
  for (int n = 1; n <= pCalls->length(); ++n) (*pCalls)[n].ucQuality_ = ucQuality;
  delete p->pSeqOmbryCalledBases_;
  p->pSeqOmbryCalledBases_ = pCalls;
}

std::string sReverseComplement(const std::string& sBases) {
  std::string o;
  for (auto it = sBases.rbegin(); it != sBases.rend(); ++it) o += cComplementBase(*it);
  return o;
}

}  // namespace

// ---- vector and insert junctions ----

TEST(VectorInsertJunction, JunctionOfUniversalPrimerReads) {
  modelFixture f(sSeededBases(200).c_str());
  settingFor<int> reach(pModelParameters()->nPrimersLookThisFarForForwardVectorInsertJunction_, 125);
  struct {
    const char* szName;
    std::string sBases;
    bool bComplemented;
    int nJunction;  // padded consensus position
  } aCases[] = {
      {"vector at the start", sWithX(30, {{1, 5}}), false, 6},
      {"a later run beyond the reach", sWithX(160, {{3, 10}, {140, 150}}), false, 11},
      {"a run begun within the reach", sWithX(160, {{3, 10}, {120, 130}}), false, 131},
      // sequenced from its right end: the junction is counted from there
      {"complemented", sReverseComplement(sWithX(30, {{1, 5}})), true, 25},
      {"no vector", sSeededBases(30), false, 1},
      {"no vector, complemented", sSeededBases(30), true, 30},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szName);
    LocatedFragment* p = f.pAddRead(c.szName, c.sBases.c_str(), 1, c.bComplemented);
    int nInsertStart = 0, nInsertEnd = 0;
    bool bInsertEndFound = true;
    p->findVectorInsertJunctionsInUniversalPrimerRead(nInsertStart, nInsertEnd, bInsertEndFound);
    EXPECT_EQ(nInsertStart, c.nJunction);
    EXPECT_TRUE(p->bVectorInsertJunctionSearched_);
    EXPECT_TRUE(p->bVectorInsertJunctionFound_);
    EXPECT_EQ(p->nVectorInsertJunction_, c.nJunction);
    EXPECT_FALSE(bInsertEndFound);
  }

  // a junction beyond the aligned part falls back to its near end
  LocatedFragment* pBeyond = f.pAddRead("beyond", sWithX(40, {{1, 30}}).c_str(), 1);
  pBeyond->nAlignClipStart_ = 3;
  pBeyond->nAlignClipEnd_ = 20;
  int nJunction = 0;
  EXPECT_TRUE(pBeyond->bFoundVectorInsertJunctionForUniversalPrimerRead(nJunction));
  EXPECT_EQ(nJunction, 3);
}

TEST(VectorInsertJunction, InsertEndAndShortInserts) {
  modelFixture f(sSeededBases(100).c_str());
  settingFor<int> reach(pModelParameters()->nPrimersLookThisFarForForwardVectorInsertJunction_, 10);
  // aligned over 1..20; past it bases, a pad, then vector
  std::string sBases = sWithX(40, {{1, 4}, {27, 40}});
  sBases[22] = '*';
  LocatedFragment* p = f.pAddRead("r", sBases.c_str(), 1);
  p->nAlignClipEnd_ = 20;
  int nInsertStart = 0, nInsertEnd = 0;
  bool bInsertEndFound = false;
  p->findVectorInsertJunctionsInUniversalPrimerRead(nInsertStart, nInsertEnd, bInsertEndFound);
  EXPECT_EQ(nInsertStart, 5);
  EXPECT_TRUE(bInsertEndFound);
  EXPECT_EQ(nInsertEnd, 26);

  // a walking read: the insert ends at the last base before the first x
  bool bFound = false;
  int nWalkingJunction = 0;
  p->findVectorInsertJunctionInWalkingRead(bFound, nWalkingJunction);
  EXPECT_TRUE(bFound);
  EXPECT_EQ(nWalkingJunction, 26);
  LocatedFragment* pNoVector = f.pAddRead("plain", sSeededBases(40).c_str(), 1);
  pNoVector->nAlignClipEnd_ = 30;
  pNoVector->findVectorInsertJunctionInWalkingRead(bFound, nWalkingJunction);
  EXPECT_FALSE(bFound);
  EXPECT_EQ(nWalkingJunction, 30);

  // a read that runs to its end in vector: a short insert
  LocatedFragment* pShort = f.pAddRead("short", "xx*xxxx", 11);
  pShort->nAlignClipStart_ = 12;
  pShort->nAlignClipEnd_ = 15;
  testing::internal::CaptureStdout();
  pShort->findVectorInsertJunctionsInUniversalPrimerRead(nInsertStart, nInsertEnd, bInsertEndFound);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: short insert read: short aligned region is 4 long from 12 to 15\n");
  EXPECT_TRUE(pShort->bVectorInsertJunctionFound_);
  EXPECT_EQ(pShort->nVectorInsertJunction_, 12);

  LocatedFragment* pUnaligned = f.pAddRead("unaligned", "xxxx", 11);
  pUnaligned->bWholeReadUnaligned_ = true;
  int nJunction = 0;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(pUnaligned->bFoundVectorInsertJunctionForUniversalPrimerRead(nJunction));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: short insert read: unaligned whole read is unaligned\n");
}

TEST(VectorInsertJunction, FirstBaseOfInsertAndTheRangeToTheContigEnd) {
  modelFixture f(("acg*t" + sSeededBases(60)).c_str());  // a pad at 4
  LocatedFragment* p = f.pAddRead("t.b1", sWithX(30, {{1, 9}}).c_str(), 1);
  EXPECT_EQ(p->nGetFirstBaseOfInsertUnpadded(), 9);  // padded 10
  int nStart = 0, nEnd = 0;
  p->getFromStartOfInsertToEndOfContig(nStart, nEnd);
  EXPECT_EQ(nStart, 9);
  EXPECT_EQ(nEnd, 64);

  LocatedFragment* pC = f.pAddRead("t.g1", sReverseComplement(sWithX(30, {{1, 9}})).c_str(), 11, true);
  pC->getFromStartOfInsertToEndOfContig(nStart, nEnd);
  EXPECT_EQ(nStart, 1);
  EXPECT_EQ(nEnd, 30);  // padded 31, its first insert base

  // the error probabilities from the insert out into the gap the read points to
  Contig* pContig = f.pContig.get();
  std::unique_ptr<vekValVector<double>> pErrors(new vekValVector<double>(64 + 20, 0.5, -9));
  pContig->pUnpaddedErrorProbabilities_ = pErrors.get();
  p->zeroErrorProbabilitiesWhereChoseMinilibrary();
  EXPECT_EQ((*pErrors)[8], 0.5);
  EXPECT_EQ((*pErrors)[9], 0.0);
  EXPECT_EQ((*pErrors)[74], 0.0);
  pC->zeroErrorProbabilitiesWhereChoseMinilibrary();
  EXPECT_EQ((*pErrors)[-9], 0.0);
  EXPECT_EQ((*pErrors)[8], 0.0);
  pContig->pUnpaddedErrorProbabilities_ = nullptr;

  // a wholly unaligned walking read starts its insert where it was sequenced from
  LocatedFragment* pWalk = f.pAddRead("walk", "acgtac", 20, true);
  pWalk->nReadType_ = 4;
  pWalk->bWholeReadUnaligned_ = true;
  EXPECT_EQ(pWalk->nGetFirstBaseOfInsertUnpadded(), 24);
  pWalk->bComplemented_ = false;
  EXPECT_EQ(pWalk->nGetFirstBaseOfInsertUnpadded(), 19);
}

TEST(VectorInsertJunction, VectorTagsBecomeX) {
  modelFixture f(sSeededBases(20).c_str());
  LocatedFragment* p = f.pAddRead("r", "acg*tacgta", 3);
  f.pAddReadTag(p, "sequencingVector", 4, 7, false);
  f.pAddReadTag(p, "polymorphism", 9, 10, false);
  p->convertVectorTagsToXs();
  EXPECT_EQ(sBases(p), "axx*xacgta");
}

// ---- the read's stretch beyond the consensus against the vector ends ----

TEST(VectorEnds, HighQualityStretchOffTheConsensus) {
  modelFixture f(sSeededBases(40).c_str());
  // starts 10 bases before the consensus
  LocatedFragment* pLeft = f.pAddRead("left", sSeededBases(30).c_str(), -9);
  setCalls(pLeft, sSeededBases(30), 40);
  int nLength = 0, nStart = 0, nEnd = 0;
  EXPECT_TRUE(pLeft->bThereIsHighQualitySegmentOffConsensus(1, nLength, nStart, nEnd));
  EXPECT_EQ(nStart, 2);  // the walk stops before call 1
  EXPECT_EQ(nEnd, 10);
  EXPECT_EQ(nLength, 9);
  EXPECT_FALSE(pLeft->bThereIsHighQualitySegmentOffConsensus(2, nLength, nStart, nEnd));
  setCalls(pLeft, sSeededBases(30), 5);  // error rate 0.32: never pays
  EXPECT_FALSE(pLeft->bThereIsHighQualitySegmentOffConsensus(1, nLength, nStart, nEnd));
  // the best sum is kept, the walk goes on through a poor call
  setCalls(pLeft, sSeededBases(30), 40);
  (*pLeft->pSeqOmbryCalledBases_)[6].ucQuality_ = 2;
  EXPECT_TRUE(pLeft->bThereIsHighQualitySegmentOffConsensus(1, nLength, nStart, nEnd));
  EXPECT_EQ(nStart, 7);
  EXPECT_EQ(nEnd, 10);

  for (int nAlignStart : {0, 1}) {
    LocatedFragment* p = f.pAddRead("edge", sSeededBases(10).c_str(), nAlignStart);
    setCalls(p, sSeededBases(10), 40);
    EXPECT_FALSE(p->bThereIsHighQualitySegmentOffConsensus(1, nLength, nStart, nEnd));
  }

  // 6 bases past the right end (consensus 41..46 are read bases 11..16)
  LocatedFragment* pRight = f.pAddRead("right", sSeededBases(16).c_str(), 31);
  setCalls(pRight, sSeededBases(16), 40);
  EXPECT_TRUE(pRight->bThereIsHighQualitySegmentOffConsensus(2, nLength, nStart, nEnd));
  EXPECT_EQ(nStart, 11);
  EXPECT_EQ(nEnd, 15);  // the walk stops before the last call
  EXPECT_THROW(pRight->bThereIsHighQualitySegmentOffConsensus(3, nLength, nStart, nEnd),
               ProgramLogicError);
}

TEST(VectorEnds, WhichEndOfTheVectorMatches) {
  modelFixture f(sSeededBases(40).c_str());
  const std::string sVectorLeft = sSeededBases(60, 1);
  const std::string sVectorRight = sSeededBases(60, 2);
  // 30 bases past the right end that are the vector's left end
  LocatedFragment* p = f.pAddRead("r", (sSeededBases(10) + sVectorLeft.substr(0, 30)).c_str(), 31);
  setCalls(p, sSeededBases(10) + sVectorLeft.substr(0, 30), 40);
  int nWhich = 0;
  // the vector file's case does not matter; the right end is shorter than
  // the piece and is compared as far as it goes
  RWCString soLeft(sVectorLeft.c_str()), soRight(sVectorRight.substr(0, 12).c_str());
  soLeft.toUpper();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(p->bDoesEitherEndOfVectorMatchThisPartOfRead(2, soLeft, soRight, 11, 40, nWhich));
  const std::string sErr = testing::internal::GetCapturedStderr();
  const std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nWhich, 1);
  EXPECT_NE(sErr.find("read r in right end end of Contig1 has score 30 to left end of vector and "), std::string::npos)
      << sErr;
  EXPECT_NE(sOut.find(std::string(30, '|')), std::string::npos) << sOut;  // the printed alignment

  // the left end of a contig: the piece is reverse complemented, reading into the vector
  LocatedFragment* pL = f.pAddRead("l", (sReverseComplement(sVectorRight.substr(0, 25)) + sSeededBases(10)).c_str(), -24);
  setCalls(pL, sReverseComplement(sVectorRight.substr(0, 25)) + sSeededBases(10), 40);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(pL->bDoesEitherEndOfVectorMatchThisPartOfRead(1, RWCString(sVectorLeft.c_str()),
                                                            RWCString(sVectorRight.c_str()), 1, 25, nWhich));
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(nWhich, 2);

  // neither end matches
  LocatedFragment* pNone = f.pAddRead("none", (sSeededBases(10) + std::string(30, 't')).c_str(), 31);
  setCalls(pNone, sSeededBases(10) + std::string(30, 't'), 40);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pNone->bDoesEitherEndOfVectorMatchThisPartOfRead(2, RWCString(sVectorLeft.c_str()),
                                                                RWCString(sVectorRight.c_str()), 11, 40, nWhich));
  testing::internal::GetCapturedStdout();
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Read none was not useful for determining which end of vector the right end end of contig "
                "Contig1 is attached to.  (Score were "),
            std::string::npos);
}

// ---- reads near contig ends and read pairs ----

struct pairFixture {
  modelFixture f{sSeededBases(3000).c_str()};
  library lib;
  subcloneTTemplate templ{"t"};
  pairFixture() {
    lib.nMaxInsertSize_ = 2000;
    templ.pLibrary_ = &lib;
    f.pContig->nUnpaddedHighQualitySegmentStart_ = 100;
    f.pContig->nUnpaddedHighQualitySegmentEnd_ = 2900;
  }
  LocatedFragment* pRead(const char* szName, int nAlignStart, int nLength, bool bComplemented) {
    LocatedFragment* p = f.pAddRead(szName, sSeededBases(nLength).c_str(), nAlignStart, bComplemented);
    p->pSubcloneTemplate_ = &templ;
    p->soTemplateName_ = "t";
    return p;
  }
};

TEST(ReadsNearContigEnds, NearAnEndAndPointingOut) {
  pairFixture p;
  int nEnd = 0;
  // a complemented read whose last base is at 2099 points to the left end, within reach
  EXPECT_TRUE(p.pRead("near", 2000, 100, true)->bIsReadNearEndOfContigAndPointingOut(nEnd));
  EXPECT_EQ(nEnd, 1);
  EXPECT_FALSE(p.pRead("far", 2001, 100, true)->bIsReadNearEndOfContigAndPointingOut(nEnd));
  EXPECT_TRUE(p.pRead("right", 950, 100, false)->bIsReadNearEndOfContigAndPointingOut(nEnd));
  EXPECT_EQ(nEnd, 2);
  EXPECT_FALSE(p.pRead("right far", 900, 100, false)->bIsReadNearEndOfContigAndPointingOut(nEnd));

  bool bOK = false;
  EXPECT_EQ(p.pRead("d", 2000, 100, true)->nHowFarIsReadFromEndOfHighQualitySegment(bOK), 1999);
  EXPECT_TRUE(bOK);
  EXPECT_EQ(p.pRead("e", 2950, 40, false)->nHowFarIsReadFromEndOfHighQualitySegment(bOK), -50);

  // read near both ends of a short contig: the left end is reported
  p.f.pContig->nUnpaddedHighQualitySegmentEnd_ = 500;
  nEnd = 0;
  EXPECT_TRUE(p.pRead("both", 300, 50, false)->bIsReadNearEndOfContig(nEnd));
  EXPECT_EQ(nEnd, 1);
  p.lib.nMaxInsertSize_ = 100;
  nEnd = 0;
  EXPECT_FALSE(p.pRead("middle", 300, 50, false)->bIsReadNearEndOfContig(nEnd));
  EXPECT_EQ(nEnd, 0);

  // a contig without a high-quality segment: every read is near an end
  p.f.pContig->nUnpaddedHighQualitySegmentStart_ = -1;
  EXPECT_TRUE(p.pRead("any", 1500, 50, false)->bIsReadNearEndOfContigAndPointingOut(nEnd));
  EXPECT_EQ(nEnd, 2);
  EXPECT_EQ(p.pRead("any2", 1500, 50, false)->nHowFarIsReadFromEndOfHighQualitySegment(bOK), 0);
  EXPECT_FALSE(bOK);

  // a read without a library is refused, not followed into null
  LocatedFragment* pOrphan = p.f.pAddRead("orphan", "acgt", 10);
  p.f.pContig->nUnpaddedHighQualitySegmentStart_ = 100;
  EXPECT_THROW(pOrphan->bIsReadNearEndOfContig(nEnd), ProgramLogicError);
}

TEST(ReadsNearContigEnds, ForwardReversePairs) {
  pairFixture p;
  settingFor<int> maxInsert(pModelParameters()->nPrimersMaxInsertSizeOfASubclone_, 3000);
  LocatedFragment* pFwd = p.pRead("t.b1", 100, 50, false);
  LocatedFragment* pRev = p.pRead("t.g1", 651, 50, true);  // starts at 700
  LocatedFragment* pSame = p.pRead("t.b2", 300, 50, false);
  LocatedFragment* pAway = p.pRead("t.g2", 1, 50, true);  // starts at 50, left of 100
  LocatedFragment* pFar = p.pRead("t.g3", 3901 - 50, 50, true);
  LocatedFragment* pAtSameStart = p.pRead("t.g4", 51, 50, true);  // starts at 100
  struct {
    LocatedFragment* p1;
    LocatedFragment* p2;
    bool bExpected;
    const char* szLog;
  } aCases[] = {
      {pFwd, pRev, true, ""},
      {pRev, pFwd, true, ""},
      {pFwd, pSame, false, "inconsistent reads for template t--both reads pointing same way in same contig\n"},
      {pFwd, pAway, false, "inconsistent reads for template t--reads pointing away from each other\n\n"},
      {pFwd, pFar, false, "inconsistent read for template t since reads 3800 apart\n\n"},
      {pFwd, pAtSameStart, false, "inconsistent reads for template t--reads pointing away from each other\n\n"},
      {pAtSameStart, pFwd, false, "inconsistent reads for template t--reads pointing away from each other\n\n"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(s(c.p1->soName_) + " " + s(c.p2->soName_));
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.p1->bIsFwdRevPairInSameEndOfSameContig(c.p2), c.bExpected);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.szLog);
  }
  modelFixture other("acgtacgt", "Contig2");
  LocatedFragment* pElsewhere = other.pAddRead("t.g9", "acgt", 1, true);
  EXPECT_FALSE(pFwd->bIsFwdRevPairInSameEndOfSameContig(pElsewhere));

  EXPECT_TRUE(pFwd->bIsThisReadFromTheSameTemplate(pRev));
  pRev->soTemplateName_ = "u";
  EXPECT_FALSE(pFwd->bIsThisReadFromTheSameTemplate(pRev));
  pRev->soTemplateName_ = "t";
  pRev->soTemplateType_ = "bac";
  EXPECT_FALSE(pFwd->bIsThisReadFromTheSameTemplate(pRev));
  EXPECT_FALSE(pRev->bIsThisReadFromTheSameTemplate(pFwd));
}

// ---- the libraries file ----

TEST(LibrariesFile, BlocksFieldsAndFaults) {
  tempDirectory dir;
  sorvelParameters* pCP = pModelParameters();
  settingFor<FileName> file(pCP->filPrimersLibrariesInfoFile_, FileName((dir / "libs.txt").c_str()));
  settingFor<int> maxInsert(pCP->nPrimersMaxInsertSizeOfASubclone_, 3000);
  const std::string sBlock = "LIB{\nname: B\navgInsertSize: -5\nmaxInsertSize: 4000\nstranded: single\ncost: 5.0e+2\n}\n";
  dir.writeFile("libs.txt",
                "free text\n" + sBlock +
                    "between blocks\nLIB{\t \nname: A extra\navgInsertSize: 2000\nmaxInsertSize: 2500\n"
                    "stranded: double\ncost: 600.0\n}  ");  // the last line without its line end
  listOfLibraries list("pCP->pListOfLibraries_->aLibraries_ in test");
  testing::internal::CaptureStderr();
  list.parseLibraryFile();
  const std::string sErr = testing::internal::GetCapturedStderr();
  ASSERT_EQ(list.aLibraries_.length(), 2);
  EXPECT_EQ(s(list.aLibraries_[0]->soName_), "A");
  EXPECT_EQ(list.aLibraries_[0]->nInsertSizeFromFile_, 2000);
  EXPECT_FALSE(list.aLibraries_[0]->bSingleStranded_);
  library* pB = list.pFindLibraryByName("B");
  ASSERT_NE(pB, nullptr);
  EXPECT_EQ(pB->nInsertSizeFromFile_, -5);
  EXPECT_EQ(pB->nMaxInsertSize_, 4000);
  EXPECT_EQ(pB->nMaxInsertSizeFromFile_, 4000);
  EXPECT_TRUE(pB->bSingleStranded_);
  EXPECT_DOUBLE_EQ(pB->dCost_, 500.0);
  EXPECT_EQ(pB->nMeanInsertSize_, -2);
  EXPECT_EQ(list.pFindLibraryByName("C"), nullptr);
  // a maximum above the subclone limit raises the limit, with a note
  EXPECT_EQ(pCP->nPrimersMaxInsertSizeOfASubclone_, 4000);
  EXPECT_NE(sErr.find("sorvel.primersMaxInsertSizeOfASubclone is set at 3000 but library B has a "
                      "maximum insert size of 4000\nThese are inconsistent."),
            std::string::npos)
      << sErr;

  struct {
    const char* szWhat;
    std::string sContent;
    const char* szReason;
  } aBad[] = {
      {"indented brace", "LIB{\nname: A\n  }\n", "while expecting \"}\" to close LIB{ block"},
      {"no cost", "LIB{\nname: A\navgInsertSize: 1\nmaxInsertSize: 1\nstranded: double\n}\n",
       "LIB block just read has no cost: 600.0"},
      {"empty name", "LIB{\nname:\navgInsertSize: 1\nmaxInsertSize: 1\nstranded: double\ncost: 1\n}\n",
       "In LIB block just read, name: line must be of form name: (name)"},
      {"letter in a size", "LIB{\nname: A\navgInsertSize: 12a\n}\n",
       "could not convert insert size--is this a number?"},
      {"strandedness in capitals", "LIB{\nname: A\nstranded: Single\n}\n",
       "stranded: must be followed by \"single\" or \"double\""},
  };
  for (const auto& c : aBad) {
    SCOPED_TRACE(c.szWhat);
    dir.writeFile("libs.txt", c.sContent);
    listOfLibraries bad("bad");
    try {
      bad.parseLibraryFile();
      ADD_FAILURE() << "no exception";
    } catch (const InputDataError& e) {
      const std::string sMessage = e.szGetMessage();
      EXPECT_EQ(sMessage.find("error in library file " + dir / "libs.txt" + " at line "), 0u) << sMessage;
      EXPECT_NE(sMessage.find(std::string("\n") + c.szReason + "\nError detected from source file "),
                std::string::npos)
          << sMessage;
    }
  }

  // a missing file is accepted, with a note outside the editor
  dir.writeFile("libs.txt", "");
  std::remove((dir / "libs.txt").c_str());
  listOfLibraries none("none");
  settingFor<int> mode(pCP->nWhatIsRunning_, 10);
  testing::internal::CaptureStdout();
  none.parseLibraryFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "There is no file " + dir / "libs.txt" + "\n--that's ok\n");
  EXPECT_EQ(none.aLibraries_.length(), 0);
}
