// The errors-fixed formula, the model read learned from the reads, the pair
// codes of a template's forward and reverse reads, the sorted lists of
// earlier experiment tags, the reads that flank a gap, the order of chosen
// experiments, the choice of weak-region reads and the primer of a
// custom-primer site.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contigFinishing.h"
#include "createPrimerCandidates.h"
#include "experiment.h"
#include "library.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "pelorunAssembly.h"
#include "pelorunExpTag.h"
#include "pelorunModelRead.h"
#include "pelorunPrimerServices.h"
#include "primerType.h"
#include "settingFor.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "weakRegionChoice.h"

namespace {

std::string sBasesOfLength(int n) {
  static const char ac[] = "acgt";
  std::string s;
  for (int i = 0; i < n; ++i) s += ac[(i * 7 + i / 3) % 4];
  return s;
}

// An assembly holding fixture contigs for the length of a test.
struct assemblyOf {
  Assembly assembly{FileName("test.ace")};
  std::vector<modelFixture*> aFixtures_;
  explicit assemblyOf(std::initializer_list<modelFixture*> aFixtures) : aFixtures_(aFixtures) {
    for (modelFixture* f : aFixtures) {
      assembly.addContig(f->pContig.get());
      f->pContig->pAssembly_ = &assembly;
    }
  }
  ~assemblyOf() {
    assembly.dapContigs_.nCurrentLength_ = 0;
    for (modelFixture* f : aFixtures_) f->pContig->pAssembly_ = nullptr;
  }
};

void setQualities(LocatedFragment* p, int nQuality) {
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
}

}  // namespace

TEST(ErrorsFixedAtBase, WorkedExampleAndTheEdges) {
  setErrorRateFromQuality();
  // quality 20 on both sides, a read of a kind not yet there: about 0.00988
  const double d = dGetErrorsFixedAtBase(0.01, 0.01, 2, 8);
  EXPECT_NEAR(d, 0.01 - 1.21e-4, 2e-6);
  EXPECT_NEAR(d, 0.00988, 5e-6);
  struct {
    double c, r;
    unsigned char ucNew, ucPresent;
    double dExpected;
  } aCases[] = {
      {0.0, 0.01, 2, 8, 0.0},     // nothing to fix
      {1.0, 0.01, 2, 8, 0.99},    // quality 0 consensus: the read's own quality
      {1.0, 1.0, 2, 8, 0.0},      // a quality 0 read fixes nothing
      {0.01, 1.0, 2, 8, 0.0},     // nor over a good consensus
      {0.001, 0.001, 8, 8, -1.0}, // same kind already there: checked below
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::to_string(c.c) + " " + std::to_string(c.r));
    const double dFixed = dGetErrorsFixedAtBase(c.c, c.r, c.ucNew, c.ucPresent);
    EXPECT_GE(dFixed, 0.0);
    EXPECT_LE(dFixed, c.c);
    if (c.dExpected >= 0) {
      EXPECT_NEAR(dFixed, c.dExpected, 1e-12);
    }
  }
  // a read of a strand and chemistry already present counts for less
  EXPECT_LT(dGetErrorsFixedAtBase(0.01, 0.01, 2, 2), dGetErrorsFixedAtBase(0.01, 0.01, 2, 8));
}

TEST(ErrorsFixedAtBase, FormulaWindowRowsOfZeroQuality) {
  setErrorRateFromQuality();
  modelFixture f(sBasesOfLength(900).c_str());
  for (int n = 0; n < 20; ++n) setQualities(f.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(600).c_str(), 1 + n * 10), 40);
  assemblyOf a{&f};
  pelorunModelRead model;
  const std::string s = model.soErrorsFixedFormulaReport(&a.assembly).data();
  EXPECT_NE(s.find("quality  new cons qual ----errors fixed----      ---error probability\n"), std::string::npos);
  // consensus quality 0: the new consensus quality is the read's
  EXPECT_NE(s.find("\n 0  20  20.0 "), std::string::npos) << s.substr(0, 600);
  // read quality 0: the consensus keeps its quality
  EXPECT_NE(s.find("\n30   0  30.0 30.0 "), std::string::npos);
  // no model position reaches quality 50
  EXPECT_NE(s.find("\n30  50 "), std::string::npos);
  EXPECT_NE(s.find(" no model read position this good\n"), std::string::npos);
}

TEST(ModelRead, CountsReadsInTheirDirectionAndTrimsRareEnds) {
  setErrorRateFromQuality();
  modelFixture f(sBasesOfLength(2000).c_str());
  // 24 uncomplemented reads of 400 bases, quality 30, and one of 600 bases
  for (int n = 0; n < 24; ++n) setQualities(f.pAddRead(("u" + std::to_string(n)).c_str(), sBasesOfLength(400).c_str(), 1 + n * 20), 30);
  LocatedFragment* pLong = f.pAddRead("long", sBasesOfLength(600).c_str(), 1000);
  setQualities(pLong, 30);
  // a complemented read counted from its right end: its first sequenced
  // base (the contig's position 1499) has quality 95, counted at 90
  LocatedFragment* pComp = f.pAddRead("comp", sBasesOfLength(400).c_str(), 1100, true);
  setQualities(pComp, 20);
  (*pComp)[pComp->length()].ucQuality_ = 95;
  // a fake read is left out
  LocatedFragment* pFake = f.pAddRead("fake", sBasesOfLength(800).c_str(), 1);
  pFake->bFakeRead_ = true;
  assemblyOf a{&f};

  pelorunModelRead model;
  model.createModelRead(&a.assembly);
  EXPECT_EQ(model.nNumberOfReadsInModelRead_, 26);
  // T = 26 / 10 = 2: positions 401..600 are reached by one read only
  EXPECT_EQ(model.nLength(), 400);
  EXPECT_EQ(model.paNumberOfReadsAtModelReadPos_[0], 26);
  // at position 1: 25 reads of 30 and one of 90
  EXPECT_NEAR(model.paQualityDistributions_[0][29], 0.0, 1e-7);
  EXPECT_NEAR(model.paQualityDistributions_[0][30], 25.0 / 26, 1e-6);
  EXPECT_NEAR(model.paQualityDistributions_[0][89], 25.0 / 26, 1e-6);
  EXPECT_EQ(model.paQualityDistributions_[0][90], 1.0f);
  EXPECT_EQ(model.pModelRead()[0], 30);
  EXPECT_EQ(model.nModelReadHighQualitySegmentStart_, 1);
  // the default confidence of 90 %: 23 aligned reads, reached at every position
  EXPECT_EQ(model.nModelReadAlignedSegmentStart_, 1);
  EXPECT_EQ(model.nModelReadAlignedSegmentEnd_, 400);
  // the best of 2 and 3 reads of quality 30 and 20 mixed
  EXPECT_EQ(model.pModelReads_.size(), 3u);
}

TEST(ModelRead, NoReadsFallsBackToTheSettings) {
  modelFixture f(sBasesOfLength(100).c_str());
  LocatedFragment* p = f.pAddRead("unaligned", sBasesOfLength(50).c_str(), 1);
  p->bWholeReadUnaligned_ = true;
  assemblyOf a{&f};
  pelorunModelRead model;
  model.createModelRead(&a.assembly);
  EXPECT_EQ(model.nNumberOfReadsInModelRead_, 0);
  EXPECT_EQ(model.nLength(), 0);
  EXPECT_EQ(model.nModelReadHighQualitySegmentStart_, 1);
  EXPECT_EQ(model.nModelReadAlignedSegmentStart_, 80);
  EXPECT_EQ(model.nModelReadAlignedSegmentEnd_, 300);
  const std::string s = model.soModelReadReport(&a.assembly).data();
  EXPECT_NE(s.find("total reads used: 0\n"), std::string::npos);
}

TEST(ModelRead, ShortAndLongModelOfAPositionFewReadsReach) {
  // 100 reads, 10 of which reach position 150, all at quality 40
  modelFixture f(sBasesOfLength(3000).c_str());
  for (int n = 0; n < 100; ++n) {
    const int nLength = n < 10 ? 200 : 100;
    setQualities(f.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(nLength).c_str(), 1 + n * 20), 40);
  }
  assemblyOf a{&f};
  pelorunModelRead model;
  model.createModelRead(&a.assembly);
  EXPECT_EQ(model.pModelRead()[149], 0);
  EXPECT_NEAR(model.paQualityDistributions_[149][39], 0.9, 1e-6);
  settingFor<bool> bLong(pModelParameters()->bPelorunUseLongModelReadRatherThanShort_, true);
  model.createModelRead(&a.assembly);
  EXPECT_EQ(model.pModelRead()[149], 40);
}

// ---- forward/reverse pair codes ----

TEST(PairCodes, EveryCodeOfTheForwardReversePairTest) {
  modelFixture f1(sBasesOfLength(4000).c_str(), "Contig1");
  modelFixture f2(sBasesOfLength(4000).c_str(), "Contig2");
  modelFixture f3(sBasesOfLength(4000).c_str(), "Contig3");
  for (modelFixture* f : {&f1, &f2}) {
    f->pContig->nUnpaddedHighQualitySegmentStart_ = 1;
    f->pContig->nUnpaddedHighQualitySegmentEnd_ = 4000;
  }
  f3.pContig->nUnpaddedHighQualitySegmentStart_ = f3.pContig->nUnpaddedHighQualitySegmentEnd_ = -1;
  library lib;
  lib.soName_ = "lib";
  lib.nMaxInsertSize_ = 3000;
  subcloneTTemplate templ("t");
  templ.pLibrary_ = &lib;
  auto read = [&](modelFixture& f, const char* sz, int nStart, bool bComplemented) {
    LocatedFragment* p = f.pAddRead(sz, sBasesOfLength(600).c_str(), nStart, bComplemented);
    p->pSubcloneTemplate_ = &templ;
    p->soTemplateName_ = "t";
    return p;
  };
  struct {
    LocatedFragment* pFwd;
    LocatedFragment* pRev;
    char cExpected;
  } aCases[] = {
      {read(f1, "a.b1", 1000, false), read(f1, "a.g1", 2500, true), 'n'},   // facing, 2100 apart
      {read(f1, "l.b1", 1000, true), read(f1, "l.g1", 2500, true), 'l'},    // both point left
      {read(f1, "r.b1", 1000, false), read(f1, "r.g1", 2500, false), 'r'},  // both point right
      {read(f1, "w.b1", 2500, false), read(f1, "w.g1", 1000, true), 'a'},   // away from each other
      {read(f1, "t.b1", 100, false), read(f1, "t.g1", 3300, true), 't'},    // 3800 apart
      {read(f1, "n.b1", 3000, false), read(f2, "n.g1", 100, true), 'n'},   // across a gap, near both ends
      {read(f1, "c.b1", 1000, false), read(f2, "c.g1", 3000, true), 'c'},  // across a gap, far from the ends
      {read(f1, "d.b1", 3000, false), read(f3, "d.g1", 100, true), 'd'},   // no high-quality segment
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pFwd->soGetName().data());
    char cProblem = '?';
    EXPECT_EQ(templ.bIsForwardReversePairConsistent(c.pFwd, c.pRev, cProblem), c.cExpected == 'n');
    EXPECT_EQ(cProblem, c.cExpected);
  }
}

// ---- earlier experiment tags and chosen experiments ----

TEST(PelorunExpTags, SortedByTemplateAndSearched) {
  modelFixture f(sBasesOfLength(500).c_str());
  assemblyOf a{&f};
  std::vector<std::unique_ptr<pelorunExpTag>> aTags;
  auto add = [&](const char* szTemplate, int nKind) {
    pelorunExpTag* p = new pelorunExpTag(f.pContig.get(), 10, 20, "sorvel", "100101:000000");
    p->nPrimerKind_ = nKind;
    p->aTemplateNames_.append(szTemplate);
    p->aExpID_.append(int(aTags.size()) + 1);
    f.pContig->addConsensusTag(p);
    f.aConsensusTags.emplace_back(p);
    return p;
  };
  add("b", 2);
  add("a", 2);
  add("b", 2);
  add("a", 1);
  add("z", 4);
  EXPECT_EQ(nGetNumberOfForwardUniversalPrimerPelorunExpTags(&a.assembly), 1);
  EXPECT_EQ(nGetNumberOfReverseUniversalPrimerPelorunExpTags(&a.assembly), 3);
  makeUniversalPrimerPelorunExpTagLists(&a.assembly);
  auto* pReverse = pReverseUniversalPrimerPelorunExpTags(&a.assembly);
  ASSERT_EQ(pReverse->length(), 3);
  EXPECT_EQ(std::string(soPelorunExpTagTemplate((*pReverse)[0]).data()), "a");
  EXPECT_EQ(pReverse->nFindFirstOccurrenceOfMatch("b"), 1);
  EXPECT_EQ(pReverse->nFindIndexOfMatchOrSuccessor2("c"), -1);
  EXPECT_EQ(pReverse->nFindIndexOfMatchOrSuccessor2("0"), 0);
  EXPECT_EQ(pReverse->nFindIndexOfMatchOrSuccessor2("ab"), 1);
  subcloneTTemplate templA("a"), templZ("z");
  EXPECT_TRUE(bHasUniversalPrimerReadBeenTriedBeforeByPelorun(&a.assembly, &templA, 1));
  EXPECT_FALSE(bHasUniversalPrimerReadBeenTriedBeforeByPelorun(&a.assembly, &templZ, 2));
  pelorunExpTag* pTag = nullptr;
  EXPECT_FALSE(bIsThereAnPelorunExpTagForThisReverse(&a.assembly, "ab", pTag));
  ASSERT_NE(pTag, nullptr);  // the following tag is handed back
  EXPECT_EQ(std::string(soPelorunExpTagTemplate(pTag).data()), "b");
  pTag = nullptr;
  EXPECT_FALSE(bIsThereAnPelorunExpTagForThisReverse(&a.assembly, "c", pTag));
  EXPECT_EQ(pTag, nullptr);
  delete pForwardUniversalPrimerPelorunExpTags(&a.assembly);
  delete pReverse;
  a.assembly.pForwardUniversalPrimerPelorunExpTags_ = a.assembly.pReverseUniversalPrimerPelorunExpTags_ = nullptr;
}

// The tags of earlier custom-primer reads near a place: the same first tag
// as a walk over every consensus tag in its order, with tags of other
// types and kinds, both strand flags, ranges written end first, and tags
// added after the first question.
TEST(EarlierCustomPrimerReads, SameFirstTagAsWalkingEveryTag) {
  modelFixture f(sBasesOfLength(600).c_str());
  std::vector<tag*> aAll;
  unsigned nSeed = 7;
  auto nNext = [&](unsigned n) {
    nSeed = nSeed * 1103515245u + 12345u;
    return int((nSeed >> 8) % n);
  };
  auto addSome = [&](int nCount) {
    for (int n = 0; n < nCount; ++n) {
      const int nStart = 1 + nNext(580);
      const int nEnd = nNext(10) == 0 ? nStart - 1 - nNext(5) : nStart + nNext(20);
      tag* p = nullptr;
      if (nNext(6) == 0) {
        p = new tag(nullptr, f.pContig.get(), "comment", nStart, std::max(nStart, nEnd), false, "", "sorvel", "", false);
      } else {
        pelorunExpTag* q = new pelorunExpTag(f.pContig.get(), nStart, nEnd, "sorvel", "100101:000000");
        q->nPrimerKind_ = 1 + nNext(4);
        q->bComplementedWithRespectToWayQuelpCreatedContig_ = nNext(2) == 1;
        p = q;
      }
      f.pContig->addConsensusTag(p);
      f.aConsensusTags.emplace_back(p);
      aAll.push_back(p);
    }
  };
  auto pWalk = [&](bool bComplemented, int nLow, int nHigh) -> pelorunExpTag* {
    for (tag* p : aAll) {
      pelorunExpTag* q = dynamic_cast<pelorunExpTag*>(p);
      if (!q || q->nPaddedConsPosStart_ < nLow || q->nPaddedConsPosEnd_ > nHigh) continue;
      if (q->bComplementedWithRespectToWayQuelpCreatedContig_ != bComplemented) continue;
      if (q->nPrimerKind_ != nCustomPrimerPCREnd && q->nPrimerKind_ != nCustomPrimerWalk) continue;
      return q;
    }
    return nullptr;
  };
  earlierCustomPrimerReads earlier;
  int nFound = 0;
  for (int nRound = 0; nRound < 3; ++nRound) {
    addSome(nRound == 0 ? 300 : 40);
    for (int P = -60; P <= 660; P += 3) {
      for (int D : {0, 5, 50}) {
        for (bool bComplemented : {false, true}) {
          pelorunExpTag* pExpected = pWalk(bComplemented, P - D, P + D);
          ASSERT_EQ(earlier.pFirstWithin(f.pContig.get(), bComplemented, P - D, P + D), pExpected)
              << "round " << nRound << " at " << P << " within " << D;
          nFound += pExpected != nullptr;
        }
      }
    }
  }
  EXPECT_GT(nFound, 100);  // the table asks questions that find tags
}

// Reads to flank a gap, at each end of a contig: every template that sticks
// out far enough and that an earlier run tried gets the two lines that
// reject it, also one that sticks out less than the best so far; the read
// goes on the template that sticks out furthest of the others, and the
// second call, that template being used, finds none.
TEST(FlankingReads, EveryTemplateAnEarlierRunTriedIsRejectedAloudAndTheChoiceStays) {
  modelFixture f(sBasesOfLength(600).c_str());
  assemblyOf a{&f};
  sorvelParameters* pCP = pModelParameters();
  FILE* pFile = tmpfile();
  ASSERT_NE(pFile, nullptr);
  settingFor<FILE*> output(pCP->pOutput_, pFile);
  settingFor<int> nProtrude(pCP->nPelorunReversesForFlankingGapsTemplateMustProtrudeFromContigThisMuch_, 100);
  settingFor<int> nMaxInsert(pCP->nPrimersMaxInsertSizeOfASubclone_, 3000);
  settingFor<int> nHighestID(pCP->nHighestExperimentID_, 100);
  // in left-end order; a forward read complemented in the contig flanks the
  // left gap, one not complemented the right gap
  const struct {
    const char* szName;
    int nStart, nEnd;
    bool bComplemented;
    int nEarlierExpID;  // 0: not tried before
  } aTemplates[] = {
      {"tA", -500, 300, true, 7},    // tried, the first of its end
      {"tB", -400, 400, true, 0},    // the left end's choice
      {"tC", -300, 500, true, 8},    // tried, sticks out less than tB
      {"tD", -50, 550, true, 9},     // tried, but does not stick out enough
      {"tE", 100, 900, false, 10},   // tried, the first of its end
      {"tF", 150, 1000, false, 0},   // the right end's choice
      {"tG", 200, 800, false, 11},   // tried, sticks out less than tF
  };
  std::vector<std::unique_ptr<subcloneTTemplate>> apTemplates;
  for (const auto& t : aTemplates) {
    apTemplates.emplace_back(new subcloneTTemplate(RWCString(t.szName)));
    subcloneTTemplate* p = apTemplates.back().get();
    p->pContig_ = f.pContig.get();
    p->nUnpaddedStart_ = t.nStart;
    p->nUnpaddedEnd_ = t.nEnd;
    LocatedFragment* pRead =
        f.pAddRead((std::string(t.szName) + ".s1").c_str(), sBasesOfLength(20).c_str(), 1 + int(apTemplates.size()) * 20,
                   t.bComplemented);
    pRead->nReadType_ = nUniversalForward;
    p->aReads_.append(pRead);
    f.pContig->aSubcloneTemplates_.append(p);
    if (t.nEarlierExpID) {
      pelorunExpTag* pTag = new pelorunExpTag(f.pContig.get(), 10, 20, "sorvel", "100101:000000");
      pTag->nPrimerKind_ = nUniversalReverse;
      pTag->aTemplateNames_.append(t.szName);
      pTag->aExpID_.append(t.nEarlierExpID);
      f.pContig->addConsensusTag(pTag);
      f.aConsensusTags.emplace_back(pTag);
    }
  }
  makeUniversalPrimerPelorunExpTagLists(&a.assembly);
  auto rejected = [](const char* szTemplate, int nExpID) {
    return std::string("rejecting experiment: reverse universal primer read with template ") + szTemplate +
           "\nbecause an earlier round of pelorun called this with expid: " + std::to_string(nExpID) + "\n";
  };
  const std::string sNoMore = "need more reverses for this end, but there are no more suitable\n";
  const struct {
    int nWhichGap;
    std::string sLines;
    const char* szChosen;
  } aEnds[] = {
      {nLeftGap, rejected("tA", 7) + rejected("tC", 8) + "chose tB\n" + rejected("tA", 7) + rejected("tC", 8) + sNoMore,
       "tB"},
      {nRightGap,
       rejected("tE", 10) + rejected("tG", 11) + "chose tF\n" + rejected("tE", 10) + rejected("tG", 11) + sNoMore, "tF"},
  };
  for (const auto& e : aEnds) {
    SCOPED_TRACE(e.nWhichGap == nLeftGap ? "left end" : "right end");
    contigFinishing cf(f.pContig.get());
    rewind(pFile);
    ASSERT_EQ(0, ftruncate(fileno(pFile), 0));
    cf.pelorunCallReversesToFlankGapsOnOneEnd2(e.nWhichGap, 2);
    fflush(pFile);
    rewind(pFile);
    // the lines of rejections, of chosen reads and of the end of the search
    std::string sLines;
    char sz[512];
    while (fgets(sz, sizeof sz, pFile)) {
      const std::string sLine = sz;
      if (sLine.rfind("rejecting ", 0) == 0 || sLine.rfind("because ", 0) == 0 || sLine == sNoMore)
        sLines += sLine;
      else if (sLine.rfind("expID_and_template: ", 0) == 0)
        sLines += "chose " + sLine.substr(sLine.find(' ', 20) + 1);
    }
    EXPECT_EQ(sLines, e.sLines);
    ASSERT_EQ(cf.aChosenExperiments_.length(), 1);
    EXPECT_EQ(std::string(cf.aChosenExperiments_[0]->pSubcloneTemplate_->soTemplateName_.data()), e.szChosen);
    delete cf.aChosenExperiments_[0];
  }
  contigFinishing::forgetAll();
  delete pForwardUniversalPrimerPelorunExpTags(&a.assembly);
  delete pReverseUniversalPrimerPelorunExpTags(&a.assembly);
  a.assembly.pForwardUniversalPrimerPelorunExpTags_ = a.assembly.pReverseUniversalPrimerPelorunExpTags_ = nullptr;
  f.pContig->aSubcloneTemplates_.clear();
  fclose(pFile);
}

TEST(ChosenExperiments, OrderedByContigNamePositionAndId) {
  modelFixture f2(sBasesOfLength(100).c_str(), "Contig2");
  modelFixture f10(sBasesOfLength(100).c_str(), "Contig10");
  assemblyOf a{&f2, &f10};
  std::vector<std::unique_ptr<experiment>> aExps;
  auto add = [&](modelFixture& f, int nLeft, int nId) {
    aExps.emplace_back(new experiment);
    experiment* p = aExps.back().get();
    p->pContig_ = f.pContig.get();
    p->nUnpaddedLeft_ = nLeft;
    p->aExpID_.append(nId);
    return p;
  };
  RWTPtrOrderedVector<experiment> aChosen(0, "chosen");
  aChosen.append(add(f2, 5, 1));
  aChosen.append(add(f10, 50, 3));
  aChosen.append(add(f2, 5, 0));
  aChosen.append(add(f10, 7, 2));
  a.assembly.pChosenExperiments_ = &aChosen;
  sortChosenExperiments(&a.assembly);
  std::string s;
  for (int n = 0; n < aChosen.length(); ++n)
    s += std::string(aChosen[n]->pContig_->soGetName().data()) + ":" + std::to_string(aChosen[n]->aExpID_[0]) + " ";
  EXPECT_EQ(s, "Contig10:2 Contig10:3 Contig2:0 Contig2:1 ");
  a.assembly.pChosenExperiments_ = nullptr;
}

TEST(TemplateStrands, WorkedOutInEachContigOfItsOwn) {
  modelFixture f1(sBasesOfLength(2000).c_str(), "Contig1");
  modelFixture f2(sBasesOfLength(2000).c_str(), "Contig2");
  library single;
  single.bSingleStranded_ = true;
  subcloneTTemplate templ("t");
  templ.pLibrary_ = &single;
  templ.aReads_.append(f1.pAddRead("t.b1", sBasesOfLength(500).c_str(), 100, false));
  templ.aReads_.append(f2.pAddRead("t.g1", sBasesOfLength(500).c_str(), 900, true));
  templ.figureOutWhichStrandsTheTemplateHas(f1.pContig.get());
  EXPECT_TRUE(templ.bTopStrand_);
  EXPECT_FALSE(templ.bBottomStrand_);
  // the second contig's record starts as a copy of the first's
  subcloneTTemplate copy(templ);
  copy.figureOutWhichStrandsTheTemplateHas(f2.pContig.get());
  EXPECT_FALSE(copy.bTopStrand_);
  EXPECT_TRUE(copy.bBottomStrand_);
  // a double-stranded library gives both strands whatever the reads
  library both;
  copy.pLibrary_ = &both;
  copy.figureOutWhichStrandsTheTemplateHas(f2.pContig.get());
  EXPECT_TRUE(copy.bTopStrand_ && copy.bBottomStrand_);
  templ.aReads_.clear();
  copy.aReads_.clear();
}

TEST(PelorunExpTagText, OffsetsGapAnchorAndAOneBaseRange) {
  modelFixture f(sBasesOfLength(400).c_str());
  assemblyOf a{&f};
  f.pContig->nUnpaddedHighQualitySegmentStart_ = 12;
  f.pContig->nUnpaddedHighQualitySegmentEnd_ = 390;
  f.pContig->pelorunSetSingleSubcloneArrays(true);
  subcloneTTemplate templ("t1");
  struct {
    int nStart, nLeft, nRight, nPurpose;
    const char* szOffsets;
    int nTagPosition;
  } aCases[] = {
      {100, 100, 854, 1, "0 754 0\n", 100},    // a read inside the contig
      {-30, 10, 724, 1, "40 754 42\n", 12},    // starting in the left gap: anchored at the segment start
      {50, 50, 50, 1, "0 1 0\n", 50},          // one base: the reader needs the second offset larger
      {500, -254, 460, 4, "40 754 110\n", 390},  // in the right gap, anchored at the segment end
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.nStart);
    experiment exp;
    exp.pContig_ = f.pContig.get();
    exp.pSubcloneTemplate_ = &templ;
    exp.nReadType_ = nUniversalForward;
    exp.nUnpaddedStartOfRead_ = c.nStart;
    exp.nUnpaddedLeft_ = c.nLeft;
    exp.nUnpaddedRight_ = c.nRight;
    exp.nPurpose_ = c.nPurpose;
    exp.aExpID_.append(7);
    int nPosition = 0;
    const std::string s = exp.soPelorunExpTagText(nPosition).data();
    EXPECT_EQ(nPosition, c.nTagPosition);
    EXPECT_EQ(s.substr(0, 2), "U\n");
    EXPECT_NE(s.find("\n" + std::string(c.szOffsets)), std::string::npos) << s;
    EXPECT_NE(s.find("dyeTerm univ fwd\n"), std::string::npos) << s;
    EXPECT_NE(s.find("expID_and_template: 7 t1\n"), std::string::npos) << s;
  }
  contigFinishing::forgetAll();
}

// ---- errors fixed by many candidate reads at once ----

// Reads scored together in one walk over the bases get the very numbers a
// read gets scored alone and afresh: over bases with no chosen read, with
// chosen reads of other templates and of the read's own templates, on both
// strands, into the gaps and with templates that reach only part of a read.
TEST(ErrorsFixedOfManyReads, EachTheSameAsAlone) {
  setErrorRateFromQuality();
  modelFixture f(sBasesOfLength(1400).c_str());
  // reads of qualities that differ from read to read, so that the best of
  // k reads differs from one read's
  for (int n = 0; n < 24; ++n) {
    LocatedFragment* p = f.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(300).c_str(), 1 + n * 45);
    for (int i = 1; i <= p->length(); ++i) (*p)[i].ucQuality_ = (unsigned char)(5 + (i * 7 + n * 23) % 55);
  }
  assemblyOf a{&f};
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  pModel->createModelRead(&a.assembly);
  ASSERT_GT(pModel->nLength(), 100);
  ASSERT_GE(pModel->pModelReads_.size(), 2u);
  ASSERT_NE(pModel->pModelReads_[0], pModel->pModelReads_[1]);

  contigFinishing cf(f.pContig.get());
  cf.L_ = 1400;
  cf.N_ = 150;
  cf.pUnpaddedErrorProbabilities_.create(1 - cf.N_, cf.L_ + cf.N_, 1.0);
  cf.pUnpaddedReadsThatCouldImproveQualities_.create(1 - cf.N_, cf.L_ + cf.N_, 0);
  for (int x = 1; x <= cf.L_; ++x) {
    cf.pUnpaddedErrorProbabilities_[x] = dErrorRateFromQuality[(x * 13) % 45];
    cf.pUnpaddedReadsThatCouldImproveQualities_[x] = (unsigned char)((x / 97) % 3 == 0 ? 0 : 2 << ((x / 97) % 3));
  }
  cf.pOriginalUnpaddedErrorProbabilities_ = cf.pUnpaddedErrorProbabilities_;
  cf.pOriginalUnpaddedReadsThatCouldImproveQualities_ = cf.pUnpaddedReadsThatCouldImproveQualities_;

  std::vector<std::unique_ptr<subcloneTTemplate>> aTemplates;
  for (int n = 0; n < 12; ++n) {
    aTemplates.emplace_back(new subcloneTTemplate(RWCString(("t" + std::to_string(n)).c_str())));
    aTemplates.back()->nUnpaddedStart_ = -100 + n * 110;
    aTemplates.back()->nUnpaddedEnd_ = aTemplates.back()->nUnpaddedStart_ + 500 + (n % 3) * 150;
  }
  // chosen reads already applied: on both strands, some on templates the
  // candidates use, two on one template over the same bases
  struct chosen {
    int nTemplate, nStart;
    bool bTop;
  } aChosen[] = {{2, 230, true}, {2, 300, true}, {5, 900, false}, {7, 700, true}, {9, 1300, false}, {4, 420, false}};
  for (const chosen& c : aChosen) {
    subcloneTTemplate* ap[1] = {aTemplates[size_t(c.nTemplate)].get()};
    cf.dGetErrorsFixedForSubcloneRead(ap, 1, c.bTop, c.nStart, false, true, false, false);
  }
  // some bases whose distributions are not known to be ordered take the
  // way quality by quality
  for (int x = cf.pDistributionsOfChosenReads_.nFirst(); x <= cf.pDistributionsOfChosenReads_.nLast(); x += 3)
    for (distribution& d : cf.pDistributionsOfChosenReads_[x]) d.bOrdered_ = false;

  for (bool bTop : {true, false}) {
    SCOPED_TRACE(bTop ? "top strand" : "bottom strand");
    std::vector<contigFinishing::readToScore> aReads;
    for (int j = bTop ? -120 : 60; j <= cf.L_ + 120; j += 37) {
      contigFinishing::readToScore r;
      r.nStart = j;
      // up to five templates, those near the site first
      for (int n = 0; n < 12 && r.nTemplates < 1 + (j / 37) % 5; ++n) {
        subcloneTTemplate* p = aTemplates[size_t((j / 110 + n) % 12)].get();
        if (p->nUnpaddedStart_ <= j + 200 && p->nUnpaddedEnd_ >= j - 200) r.apTemplates[r.nTemplates++] = p;
      }
      if (r.nTemplates > 0) aReads.push_back(r);
    }
    ASSERT_GT(aReads.size(), 30u);
    std::vector<double> aAlone;
    for (contigFinishing::readToScore& r : aReads)
      aAlone.push_back(cf.dGetErrorsFixedForSubcloneRead(r.apTemplates, r.nTemplates, bTop, r.nStart, false, false,
                                                         false, false));
    {
      errorsFixedReuse reuse(&cf);
      cf.scoreReadsOnOneStrand(bTop, aReads);
    }
    int nSome = 0;
    for (size_t n = 0; n < aReads.size(); ++n) {
      SCOPED_TRACE(aReads[n].nStart);
      EXPECT_EQ(aReads[n].dErrorsFixed, aAlone[n]);
      nSome += aAlone[n] > 0.0;
    }
    EXPECT_GT(nSome, 20);
  }
  contigFinishing::forgetAll();
}

// ---- saving and restoring the chosen reads ----

// A saved state keeps the chosen reads' distributions of when it was saved
// while later reads are applied (added at bases, lowered on their own
// templates, lists growing past their first room), and a restore brings
// them back, again and again.
TEST(ChosenReadDistributions, SavedStateKeptWhileLaterReadsApplied) {
  setErrorRateFromQuality();
  modelFixture f(sBasesOfLength(900).c_str());
  for (int n = 0; n < 12; ++n) {
    LocatedFragment* p = f.pAddRead(("r" + std::to_string(n)).c_str(), sBasesOfLength(300).c_str(), 1 + n * 50);
    for (int i = 1; i <= p->length(); ++i) (*p)[i].ucQuality_ = (unsigned char)(5 + (i * 7 + n * 23) % 55);
  }
  assemblyOf a{&f};
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  pModel->createModelRead(&a.assembly);
  ASSERT_GT(pModel->nLength(), 100);

  contigFinishing cf(f.pContig.get());
  cf.L_ = 900;
  cf.N_ = 100;
  cf.pUnpaddedErrorProbabilities_.create(1 - cf.N_, cf.L_ + cf.N_, 1.0);
  cf.pUnpaddedReadsThatCouldImproveQualities_.create(1 - cf.N_, cf.L_ + cf.N_, 0);
  for (int x = 1; x <= cf.L_; ++x) cf.pUnpaddedErrorProbabilities_[x] = dErrorRateFromQuality[(x * 13) % 45];
  cf.pOriginalUnpaddedErrorProbabilities_ = cf.pUnpaddedErrorProbabilities_;
  cf.pOriginalUnpaddedReadsThatCouldImproveQualities_ = cf.pUnpaddedReadsThatCouldImproveQualities_;
  cf.pSavedUnpaddedErrorProbabilities_.create(1 - cf.N_, cf.L_ + cf.N_, 0.0);
  cf.pSavedUnpaddedReadsThatCouldImproveQualities_.create(1 - cf.N_, cf.L_ + cf.N_, 0);
  cf.pDistributionsOfChosenReads_.create(1 - cf.N_, cf.L_ + cf.N_, {});
  cf.pSavedDistributionsOfChosenReads_.create(1 - cf.N_, cf.L_ + cf.N_, {});

  std::vector<std::unique_ptr<subcloneTTemplate>> aTemplates;
  for (int n = 0; n < 10; ++n) {
    aTemplates.emplace_back(new subcloneTTemplate(RWCString(("t" + std::to_string(n)).c_str())));
    aTemplates.back()->nUnpaddedStart_ = -50;
    aTemplates.back()->nUnpaddedEnd_ = 950;
  }
  auto apply = [&](int nTemplate, int nStart, bool bTop) {
    subcloneTTemplate* ap[1] = {aTemplates[size_t(nTemplate)].get()};
    cf.dGetErrorsFixedForSubcloneRead(ap, 1, bTop, nStart, false, true, false, false);
  };
  using entry = std::tuple<std::vector<float>, const subcloneTTemplate*, bool, bool>;
  auto snapshot = [&](const bigArrayOfLittleArraysOfDistributions& a) {
    std::vector<std::vector<entry>> s;
    for (int x = a.nFirst(); x <= a.nLast(); ++x) {
      s.emplace_back();
      for (const distribution& d : a[x])
        s.back().emplace_back(std::vector<float>(d.fQualities_, d.fQualities_ + 91), d.pSubcloneTemplate_,
                              d.bTopStrandNotBottomStrand_, d.bOrdered_);
    }
    return s;
  };

  apply(0, 200, true);
  apply(1, 260, true);
  apply(2, 700, false);
  cf.saveStateOfConsensus();
  const auto saved = snapshot(cf.pDistributionsOfChosenReads_);
  for (int nRound = 0; nRound < 2; ++nRound) {
    SCOPED_TRACE(nRound);
    // the same templates lowered over the saved ones, and new ones on both
    // strands, some bases reaching more reads than their first room holds
    apply(0, 230 + nRound * 11, true);
    apply(2, 650, false);
    for (int n = 3; n < 10; ++n) apply(n, 150 + n * 17 + nRound * 5, n % 3 != 0);
    EXPECT_NE(snapshot(cf.pDistributionsOfChosenReads_), saved);
    EXPECT_EQ(snapshot(cf.pSavedDistributionsOfChosenReads_), saved);
    cf.restoreStateOfConsensus();
    EXPECT_EQ(snapshot(cf.pDistributionsOfChosenReads_), saved);
  }
  contigFinishing::forgetAll();
}

// ---- single-subclone counts ----

// A candidate's single-subclone bases per template, counted from the counts
// kept up to date as chosen reads mark bases, equal those counted base by
// base: after marks by universal-primer, custom-primer and whole-clone
// reads, with positions of code 1 without a template and templates that
// reach only part of a read.
TEST(SingleSubcloneCounts, KeptUpToDateEqualCountedBaseByBase) {
  modelFixture f(sBasesOfLength(1200).c_str());
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  pModel->nModelReadAlignedSegmentStart_ = 20;
  pModel->nModelReadAlignedSegmentEnd_ = 320;
  std::vector<std::unique_ptr<subcloneTTemplate>> aTemplates;
  for (int n = 0; n < 8; ++n) {
    aTemplates.emplace_back(new subcloneTTemplate(RWCString(("t" + std::to_string(n)).c_str())));
    aTemplates.back()->nUnpaddedStart_ = 1 + n * 130;
    aTemplates.back()->nUnpaddedEnd_ = aTemplates.back()->nUnpaddedStart_ + 250 + (n % 3) * 120;
  }
  // two engines on the same codes: one keeps its counts, one counts base
  // by base
  contigFinishing kept(f.pContig.get()), counted(f.pContig.get());
  for (contigFinishing* p : {&kept, &counted}) {
    p->L_ = 1200;
    p->aSingleSubcloneCodes_.assign(1201, 0);
    p->aTemplateOfSingleSubcloneBase_.assign(1201, nullptr);
    p->aTemplateNumberOfSingleSubcloneBase_.assign(1201, 0);
    for (int u = 1; u <= 1200; ++u) {
      const int nCode = (u / 40) % 4 == 3 ? 2 : (u / 40) % 4 == 2 ? 1 : 0;
      p->aSingleSubcloneCodes_[size_t(u)] = nCode;
      // code 1 with a template, but every fifth stretch without
      if (nCode == 1 && (u / 40) % 5 != 0) {
        const RWCString* pName = &aTemplates[size_t((u / 90) % 8)]->soTemplateName_;
        p->aTemplateOfSingleSubcloneBase_[size_t(u)] = pName;
        p->aTemplateNumberOfSingleSubcloneBase_[size_t(u)] = p->nSingleSubcloneTemplateNumber(*pName);
      }
    }
  }
  kept.setSingleSubcloneCounts();

  struct read {
    int nStart;
    bool bTop;
    int anTemplates[3];
    int nKind;  // 0 custom primer, 1 universal primer, 2 whole clone
  };
  auto makeRead = [&](const read& r, experiment& exp, primerType& primer) {
    exp.pContig_ = f.pContig.get();
    exp.nUnpaddedStartOfRead_ = r.nStart;
    exp.bTopStrandNotBottomStrand_ = r.bTop;
    exp.nUnpaddedLeft_ = r.bTop ? r.nStart : r.nStart - 399;
    exp.nUnpaddedRight_ = r.bTop ? r.nStart + 399 : r.nStart;
    exp.fCost_ = 1.0f;
    exp.nReadType_ = r.nKind == 1 ? nUniversalForward : nCustomPrimerWalk;
    exp.bCloneNotSubcloneTemplate_ = r.nKind == 2;
    exp.pSubcloneTemplate_ = aTemplates[size_t(r.anTemplates[0])].get();
    for (int n = 0; n < 3; ++n)
      primer.pSubcloneTemplates_[n] = r.anTemplates[n] < 0 ? nullptr : aTemplates[size_t(r.anTemplates[n])].get();
    exp.pCustomPrimer_ = r.nKind == 1 ? nullptr : &primer;
  };
  const read aCandidates[] = {{100, true, {0, 1, 2}, 0},  {300, true, {2, 3, -1}, 0}, {700, false, {4, 5, 3}, 0},
                              {1150, false, {7, 6, 5}, 0}, {500, true, {3, -1, -1}, 0}, {900, false, {6, 7, -1}, 0}};
  const read aChosen[] = {{120, true, {1, 2, -1}, 0}, {650, false, {4, -1, -1}, 1}, {400, true, {3, -1, -1}, 2},
                          {1000, false, {6, 7, 5}, 0}, {200, true, {0, -1, -1}, 1}};
  auto checkCandidates = [&]() {
    for (const read& r : aCandidates) {
      SCOPED_TRACE(r.nStart);
      experiment a, b;
      primerType pa, pb;
      makeRead(r, a, pa);
      makeRead(r, b, pb);
      kept.orderTemplatesAndSetSingleSubcloneValues(&a);
      counted.orderTemplatesAndSetSingleSubcloneValues(&b);
      EXPECT_EQ(a.nSingleSubcloneBasesFixed_, b.nSingleSubcloneBasesFixed_);
      for (int n = 0; n < 5; ++n) EXPECT_EQ(pa.pSubcloneTemplates_[n], pb.pSubcloneTemplates_[n]);
    }
  };
  checkCandidates();
  for (const read& r : aChosen) {
    SCOPED_TRACE("after the read at " + std::to_string(r.nStart));
    for (contigFinishing* p : {&kept, &counted}) {
      experiment exp;
      primerType primer;
      makeRead(r, exp, primer);
      p->pelorunAdjustSingleSubcloneArrays(&exp);
    }
    checkCandidates();
  }
  EXPECT_TRUE(kept.bSingleSubcloneCountsReady_);
  EXPECT_FALSE(counted.bSingleSubcloneCountsReady_);
  contigFinishing::forgetAll();
}

// ---- the weak-region choice ----

namespace {

// the walk over every candidate that the weak-region choice stands for
bool bStartsWithin(contigFinishing& cf, const experiment* pExp, bool bWholeClone, int nLimit) {
  for (int n = 0; n < cf.aChosenExperiments_.length(); ++n) {
    const experiment* p = cf.aChosenExperiments_[n];
    if (p->nReadType_ == nCustomPrimerWalk && p->bCloneNotSubcloneTemplate_ == bWholeClone &&
        p->bTopStrandNotBottomStrand_ == pExp->bTopStrandNotBottomStrand_ &&
        std::abs(p->nUnpaddedStartOfRead_ - pExp->nUnpaddedStartOfRead_) < nLimit)
      return true;
  }
  return false;
}

int nBestByWalkingEveryCandidate(contigFinishing& cf) {
  const sorvelParameters* pCP = pModelParameters();
  int nBest = -1;
  double dBest = 0.0;
  for (int n = 0; n < cf.aExperimentCandidates_.length(); ++n) {
    experiment* pExp = cf.aExperimentCandidates_[n];
    if (pExp->nState_ != nAvailableExperiment) continue;
    if (pExp->dErrorsFixed_ < pCP->dPelorunMinNumberOfErrorsFixedByAnExpToUse_ ||
        !(pExp->dErrorsFixedPerDollar_ > dBest))
      continue;
    if (pExp->nReadType_ == nCustomPrimerWalk) {
      const bool bClone = pExp->bCloneNotSubcloneTemplate_;
      if (bClone ? pCP->bPelorunDoNotAllowWholeCloneCustomPrimerReadsCloseTogether_
                 : pCP->bPelorunDoNotAllowSubcloneCustomPrimerReadsCloseTogether_) {
        if (bStartsWithin(cf, pExp, bClone,
                          bClone ? pCP->nPelorunDoNotAllowWholeCloneCustomPrimerReadsCloserThanThisManyBases_
                                 : pCP->nPelorunDoNotAllowSubcloneCustomPrimerReadsCloserThanThisManyBases_)) {
          pExp->nState_ = nRejectedExperiment;
          continue;
        }
      }
    }
    if (pExp->nUnpaddedLeft_ < cf.nWorkingHighQualitySegmentStart_ || pExp->nUnpaddedRight_ > cf.nHighQualitySegmentEnd_) {
      const int l = std::max(pExp->nUnpaddedLeft_, cf.nHighQualitySegmentStart_);
      const int r = std::min(pExp->nUnpaddedRight_, cf.nHighQualitySegmentEnd_);
      if (std::max(0, r - l + 1) < pCP->nPelorunMinBaseOverlapBetweenAReadAndHighQualitySegmentOfConsensus_) {
        fprintf(pCP->pOutput_, "\nrejecting experiment from %d to %d because\n", pExp->nUnpaddedLeft_, pExp->nUnpaddedRight_);
        continue;
      }
    }
    nBest = n;
    dBest = pExp->dErrorsFixedPerDollar_;
  }
  return nBest;
}

// what was written to the file since it was emptied, the lines of rejected
// experiments cut to their positions; the file is emptied again
std::string sRejectionsWritten(FILE* p) {
  fflush(p);
  rewind(p);
  std::string s, sLine;
  char a[512];
  while (fgets(a, sizeof a, p)) {
    sLine = a;
    if (sLine.compare(0, 10, "rejecting ") == 0) s += sLine.substr(0, sLine.find(" because")) + "\n";
  }
  rewind(p);
  EXPECT_EQ(0, ftruncate(fileno(p), 0));
  return s;
}

}  // namespace

// Round after round of choices, the choice picks the candidate, rejects the
// custom-primer reads too close to chosen ones and reports the reads off the
// high-quality segment as walking every candidate does: with many equal
// scores, candidates below the minimum or no longer available, chosen reads
// of both kinds on both strands and a working segment that grows; and the
// candidates a choice overlaps are those walking every candidate finds.
TEST(WeakRegionChoice, SameAsWalkingEveryCandidate) {
  sorvelParameters* pCP = pModelParameters();
  settingFor<double> dMin(pCP->dPelorunMinNumberOfErrorsFixedByAnExpToUse_, 0.5);
  settingFor<int> nOverlap(pCP->nPelorunMinBaseOverlapBetweenAReadAndHighQualitySegmentOfConsensus_, 60);
  settingFor<bool> bSubclone(pCP->bPelorunDoNotAllowSubcloneCustomPrimerReadsCloseTogether_, true);
  settingFor<int> nSubclone(pCP->nPelorunDoNotAllowSubcloneCustomPrimerReadsCloserThanThisManyBases_, 120);
  settingFor<bool> bClone(pCP->bPelorunDoNotAllowWholeCloneCustomPrimerReadsCloseTogether_, true);
  settingFor<int> nClone(pCP->nPelorunDoNotAllowWholeCloneCustomPrimerReadsCloserThanThisManyBases_, 300);
  FILE* pFile = tmpfile();
  ASSERT_NE(pFile, nullptr);
  settingFor<FILE*> output(pCP->pOutput_, pFile);

  modelFixture f(sBasesOfLength(400).c_str());
  contigFinishing walked(f.pContig.get()), chosen(f.pContig.get());
  unsigned int nRandom = 12345;
  auto nNext = [&](int nBelow) {
    nRandom = nRandom * 1103515245u + 12345u;
    return int((nRandom >> 8) % unsigned(nBelow));
  };
  for (int n = 0; n < 600; ++n) {
    const int nLeft = -300 + nNext(2400);
    const int nKind = nNext(4);
    const bool bTop = nNext(2) == 0;
    const double dFixed = 0.25 * nNext(12);
    const double dCost = 1.0 + nNext(3);
    const int nState = nNext(10) == 0 ? nRejectedExperiment : nAvailableExperiment;
    const int nWidth = 50 + nNext(550);
    for (contigFinishing* pCf : {&walked, &chosen}) {
      experiment* p = new experiment;
      p->nReadType_ = nKind < 2 ? nCustomPrimerWalk : nUniversalForward;
      p->bCloneNotSubcloneTemplate_ = nKind == 1;
      p->bTopStrandNotBottomStrand_ = bTop;
      p->nUnpaddedLeft_ = nLeft;
      p->nUnpaddedRight_ = nLeft + nWidth;
      p->nUnpaddedStartOfRead_ = bTop ? nLeft : nLeft + nWidth;
      p->dErrorsFixed_ = dFixed;
      p->fCost_ = float(dCost);
      p->dErrorsFixedPerDollar_ = dFixed / dCost;
      p->nState_ = nState;
      pCf->aExperimentCandidates_.append(p);
    }
  }
  for (contigFinishing* pCf : {&walked, &chosen}) {
    pCf->nHighQualitySegmentStart_ = 400;
    pCf->nHighQualitySegmentEnd_ = 1700;
    pCf->nWorkingHighQualitySegmentStart_ = 400;
  }
  weakRegionChoice choice(chosen.aExperimentCandidates_, pCP->dPelorunMinNumberOfErrorsFixedByAnExpToUse_);
  int nRounds = 0, nRejectedOnTheWay = 0, nReported = 0;
  for (;; ++nRounds) {
    ASSERT_LT(nRounds, 600);
    SCOPED_TRACE(nRounds);
    const int nWalked = nBestByWalkingEveryCandidate(walked);
    const std::string sWalked = sRejectionsWritten(pFile);
    int nChosen = -1;
    experiment* pBest = chosen.pGetBestExperimentCandidateButMightHaveBeenTriedBefore(choice, nChosen);
    const std::string sChosen = sRejectionsWritten(pFile);
    ASSERT_EQ(nWalked, nChosen);
    ASSERT_EQ(sWalked, sChosen);
    nReported += !sWalked.empty();
    for (int n = 0; n < walked.aExperimentCandidates_.length(); ++n) {
      ASSERT_EQ(walked.aExperimentCandidates_[n]->nState_, chosen.aExperimentCandidates_[n]->nState_) << n;
      nRejectedOnTheWay += n % 97 == 0 && walked.aExperimentCandidates_[n]->nState_ == nRejectedExperiment;
    }
    if (nWalked == -1) {
      ASSERT_EQ(pBest, nullptr);
      break;
    }
    ASSERT_EQ(pBest, chosen.aExperimentCandidates_[nChosen]);
    // choose it, and rescore the candidates it overlaps
    std::vector<int> aOverlapping;
    for (int n = 0; n < walked.aExperimentCandidates_.length(); ++n)
      if (walked.aExperimentCandidates_[n]->bOverlaps(walked.aExperimentCandidates_[nWalked]))
        aOverlapping.push_back(n);
    ASSERT_EQ(aOverlapping, choice.aOverlapping(pBest));
    for (contigFinishing* pCf : {&walked, &chosen}) {
      experiment* p = pCf->aExperimentCandidates_[nWalked];
      p->nState_ = nChosenExperiment;
      pCf->aChosenExperiments_.append(p);
      pCf->nWorkingHighQualitySegmentStart_ = std::min(pCf->nWorkingHighQualitySegmentStart_, p->nUnpaddedLeft_);
      for (int n : aOverlapping) {
        experiment* q = pCf->aExperimentCandidates_[n];
        if (q == p || q->nState_ != nAvailableExperiment) continue;
        q->dErrorsFixed_ = std::max(0.0, q->dErrorsFixed_ - 0.25 * ((n + nRounds) % 3));
        q->dErrorsFixedPerDollar_ = q->dErrorsFixed_ / q->fCost_;
        if (n % 11 == 0) q->nState_ = nRejectedExperiment;
      }
    }
    choice.update(nChosen);
    for (int n : aOverlapping) choice.update(n);
  }
  EXPECT_GT(nRounds, 20);
  EXPECT_GT(nReported, 3);
  EXPECT_GT(nRejectedOnTheWay, 0);
  for (contigFinishing* pCf : {&walked, &chosen}) {
    for (int n = 0; n < pCf->aExperimentCandidates_.length(); ++n) delete pCf->aExperimentCandidates_[n];
    pCf->aExperimentCandidates_.clear();
    pCf->aChosenExperiments_.clear();
  }
  fclose(pFile);
}

// A chosen custom-primer read is too close when it starts less than the
// limit away on the same strand and is of the same kind; chosen reads are
// seen however late they were added.
TEST(WeakRegionChoice, ChosenCustomPrimerReadsTooClose) {
  modelFixture f(sBasesOfLength(400).c_str());
  contigFinishing cf(f.pContig.get());
  auto add = [&](int nType, bool bClone, bool bTop, int nStart) {
    experiment* p = new experiment;
    p->nReadType_ = nType;
    p->bCloneNotSubcloneTemplate_ = bClone;
    p->bTopStrandNotBottomStrand_ = bTop;
    p->nUnpaddedStartOfRead_ = nStart;
    cf.aChosenExperiments_.append(p);
  };
  add(nCustomPrimerWalk, false, true, 1000);
  EXPECT_TRUE(cf.bChosenCustomPrimerReadStartsWithin(false, true, 1000, 1));
  add(nCustomPrimerWalk, true, false, 2000);
  add(nUniversalForward, false, true, 5000);
  struct {
    bool bClone, bTop;
    int nStart, nLimit;
    bool bTooClose;
  } aCases[] = {
      {false, true, 1099, 100, true},  {false, true, 1100, 100, false}, {false, true, 901, 100, true},
      {false, true, 900, 100, false},  {false, false, 1000, 100, false}, {true, true, 1000, 100, false},
      {true, false, 2000, 1, true},    {true, false, 2000, 0, false},   {true, false, 1999, -5, false},
      {false, true, 5000, 100, false}, {false, true, -2147483000, 2147483000, false},
      {false, true, 2147483000, 2147483000, true},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::to_string(c.nStart) + " " + std::to_string(c.nLimit));
    EXPECT_EQ(c.bTooClose, cf.bChosenCustomPrimerReadStartsWithin(c.bClone, c.bTop, c.nStart, c.nLimit));
  }
  // one added after the first look
  add(nCustomPrimerWalk, false, false, 3000);
  EXPECT_TRUE(cf.bChosenCustomPrimerReadStartsWithin(false, false, 3050, 100));
  for (int n = 0; n < cf.aChosenExperiments_.length(); ++n) delete cf.aChosenExperiments_[n];
  cf.aChosenExperiments_.clear();
}

// ---- the primer of a custom-primer site ----

namespace {

// candidates of lengths 4 to 9 with one 3' end, longest first, and the test
// (1 melting temperature, 2 repeat, 3 letters, 4 self match; 0 none) that
// rejects each length
std::vector<primerType> aSiteCandidates;
int anRejectedBy[10];
int nSelfMatchesTested = 0;
char szSiteBases[] = "acgtacgtac";

void fakeCandidates(Contig*, int nPos, bool, primerType*& p, int& n, bool& bSome) {
  aSiteCandidates.assign(6, primerType());
  for (int i = 0; i < 6; ++i) {
    primerType& q = aSiteCandidates[size_t(i)];
    q.nPrimerLength_ = 9 - i;
    q.nUnpaddedEnd_ = nPos;
    q.nUnpaddedStart_ = nPos - q.nPrimerLength_ + 1;
    q.pBases_ = szSiteBases;
  }
  p = aSiteCandidates.data();
  n = 6;
  bSome = true;
}
bool bNoMatch(primerType*, bool, bool) { return false; }
bool bNoScreenMatch(primerType*, bool) { return false; }
void rejectIf(int nTest, primerType* p, int n, int& nLeft) {
  nLeft = 0;
  for (int i = 0; i < n; ++i) {
    if (!p[i].bAcceptable_) continue;
    if (anRejectedBy[p[i].nPrimerLength_] == nTest) {
      p[i].bAcceptable_ = false;
      p[i].nWhyNotAcceptable_ = unsigned(nTest);
    } else {
      ++nLeft;
    }
  }
}
void fakeMelting(primerType* p, int n, bool& b) {
  int nLeft;
  rejectIf(1, p, n, nLeft);
  b = nLeft > 0;
}
void fakeRepeats(primerType* p, int n, int& nLeft) { rejectIf(2, p, n, nLeft); }
void fakeLetters(primerType* p, int n, int& nLeft) { rejectIf(3, p, n, nLeft); }
void fakeSelfMatch(primerType* p, int n, bool& b) {
  for (int i = 0; i < n; ++i) nSelfMatchesTested += p[i].bAcceptable_;
  int nLeft;
  rejectIf(4, p, n, nLeft);
  b = nLeft > 0;
}

}  // namespace

// A site's primer is the shortest candidate that passes every test, the
// candidates being tested until the first does; a site whose shortest
// candidate is unacceptable from the start has none.
TEST(PrimerOfSite, ShortestCandidatePassingEveryTest) {
  pelorunPrimerServices& services = getPelorunPrimerServices();
  const pelorunPrimerServices saved = services;
  services.pfnCreatePrimerCandidatesWith3PrimeEnd = fakeCandidates;
  services.pfnFindShortestAcceptablePrimer = pFindShortestAcceptablePrimer;
  services.pfnPrimerHasMatchesElsewhere = bNoMatch;
  services.pfnPrimerHasMatchesAgainstSequencesInFile = bNoScreenMatch;
  services.pfnCopyPrimerMatchesFromShorterToLongerPrimers = nullptr;
  services.pfnWhichPrimersHaveAcceptableMeltingTemp = fakeMelting;
  services.pfnCheckPrimersForMononucleotideRepeats = fakeRepeats;
  services.pfnCheckPrimersForACGT = fakeLetters;
  services.pfnWhichPrimersHaveAcceptableSelfMatch = fakeSelfMatch;
  settingFor<int> nShortest(pModelParameters()->nPrimersMinimumLengthOfAPrimer_, 4);
  modelFixture f(sBasesOfLength(400).c_str());
  struct {
    int anRejectedBy[6];  // of lengths 4 .. 9
    int nLength;          // 0 for none
    int nSelfMatches;
  } aCases[] = {
      {{0, 0, 0, 0, 0, 0}, 4, 1}, {{4, 0, 4, 0, 0, 0}, 5, 2}, {{1, 2, 3, 4, 0, 4}, 8, 2},
      {{4, 4, 4, 4, 4, 4}, 0, 6}, {{1, 1, 2, 2, 3, 3}, 0, 0}, {{3, 1, 4, 2, 4, 0}, 9, 3},
  };
  int nSite = 100;
  for (const auto& c : aCases) {
    SCOPED_TRACE(nSite);
    for (int L = 4; L <= 9; ++L) anRejectedBy[L] = c.anRejectedBy[L - 4];
    nSelfMatchesTested = 0;
    contigFinishing cf(f.pContig.get());
    cf.L_ = 400;
    bool bDebug = true;
    primerType* p = cf.pFindPrimerForSite(0, true, nSite++, true, bDebug);
    EXPECT_FALSE(bDebug);
    EXPECT_EQ(c.nSelfMatches, nSelfMatchesTested);
    if (c.nLength == 0) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(c.nLength, p->nPrimerLength_);
    EXPECT_TRUE(p->bAcceptable_);
  }
  // a shortest candidate unacceptable from the start: no primer, no test
  for (int L = 4; L <= 9; ++L) anRejectedBy[L] = 0;
  services.pfnCreatePrimerCandidatesWith3PrimeEnd = [](Contig* pContig, int nPos, bool bTop, primerType*& p, int& n,
                                                       bool& bSome) {
    fakeCandidates(pContig, nPos, bTop, p, n, bSome);
    p[5].bAcceptable_ = false;
  };
  nSelfMatchesTested = 0;
  contigFinishing cf(f.pContig.get());
  cf.L_ = 400;
  bool bDebug = false;
  EXPECT_EQ(cf.pFindPrimerForSite(0, true, 200, true, bDebug), nullptr);
  EXPECT_EQ(0, nSelfMatchesTested);
  services = saved;
}

// Every chosen experiment, whichever pass chose it (a missing mate, a read
// flanking a gap, a single-subclone region, a weak region), lets its contig
// decide whether it needs special chemistry: a run or a stop of the contig
// within its range marks it; with the setting off nothing does.
TEST(SpecialChemistry, DecidedByTheContigForEveryChosenExperiment) {
  modelFixture f(sBasesOfLength(600).c_str());
  assemblyOf a{&f};
  sorvelParameters* pCP = pModelParameters();
  settingFor<int> nHighestID(pCP->nHighestExperimentID_, 0);
  contigFinishing* pFinishing = contigFinishing::pGet(f.pContig.get());
  pFinishing->pUnpaddedLocationsOfRuns_.assign(600, false);
  pFinishing->pUnpaddedLocationsOfStops_.assign(600, false);
  for (int n = 300; n < 320; ++n) pFinishing->pUnpaddedLocationsOfStops_[size_t(n - 1)] = true;
  for (int n = 500; n < 510; ++n) pFinishing->pUnpaddedLocationsOfRuns_[size_t(n - 1)] = true;
  const struct {
    const char* szWhat;
    int nReadType, nPurpose;
    bool bDeNovo;
    int nLeft, nRight;
    bool bRun, bStop;
  } aCases[] = {
      {"missing mate", nUniversalReverse, nPurposeWeakRegion, true, 250, 400, false, true},
      {"flanking a gap", nUniversalReverse, nPurposeFlankGap, true, 450, 700, true, false},
      {"single-subclone region", nCustomPrimerWalk, nPurposeSingleSubcloneBases, false, 100, 600, true, true},
      {"weak region", nUniversalForward, nPurposeWeakRegion, false, 1, 299, false, false},
  };
  for (bool bSetting : {true, false}) {
    settingFor<bool> bSpecial(pCP->bPelorunSuggestSpecialChemistryForRunsAndStops_, bSetting);
    for (const auto& c : aCases) {
      SCOPED_TRACE(std::string(c.szWhat) + (bSetting ? "" : ", setting off"));
      experiment e;
      e.pContig_ = f.pContig.get();
      e.nReadType_ = c.nReadType;
      e.nPurpose_ = c.nPurpose;
      e.bDeNovoNotResequence_ = c.bDeNovo;
      e.bCloneNotSubcloneTemplate_ = c.nReadType == nCustomPrimerWalk;
      e.nUnpaddedLeft_ = c.nLeft;
      e.nUnpaddedRight_ = c.nRight;
      e.chooseExperiment();
      EXPECT_EQ(e.nState_, nChosenExperiment);
      EXPECT_EQ(e.bSpecialChemistryForRun_, bSetting && c.bRun);
      EXPECT_EQ(e.bSpecialChemistryForStop_, bSetting && c.bStop);
    }
  }
  contigFinishing::forgetAll();
}
