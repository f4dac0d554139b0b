// The species services: both forms of the combined base, columns for groups
// of species, good-hit read statistics without chromatograms, flanked
// discrepancy rates and flanked columns.

#include <gtest/gtest.h>

#include <string>

#include "contigAnalyses.h"
#include "reportFixture.h"
#include "speciesMasks.h"
#include "vek_exception.h"

namespace {

TEST(CombinedBase, BothFormsOnTheEdgeCases) {
  struct combinedCase {
    const char* szWhat;
    char cF, cR;        // 0: no read given
    int qF, qR;
    char cCodeF, cCodeR;  // single-signal codes at the column
    bool bFAligned;
    char cMode;  // of the reporting form
    bool bPlain;  // result of the plain form
    bool bReport;
    char cBase;
    int nQuality;
    char cProblem;
  } aCases[] = {
      {"agree, summed", 'a', 'a', 30, 25, 's', 's', true, 'n', true, true, 'a', 55, 'e'},
      {"agree, capped at 90", 'g', 'g', 60, 50, 's', 's', true, 'n', true, true, 'g', 90, 'e'},
      {"disagree, higher but low", 'c', 't', 35, 20, 's', 's', true, 'n', false, false, 'c', 35, 'q'},
      {"disagree, equal qualities", 'c', 't', 30, 30, 's', 's', true, 'n', false, false, 'c', 0, 'd'},
      {"both pads", '*', '*', 30, 30, 's', 's', true, 'n', true, true, '*', 60, 'e'},
      {"only the reverse read, uncapped", 0, 'a', 0, 99, 's', 's', true, 'n', true, true, 'a', 99, 'e'},
      {"not single-signal, column under test", 'a', 0, 50, 0, 'u', 's', true, 'n', false, false, 'a', 0, 'm'},
      {"not single-signal, flanking column", 'a', 0, 50, 0, 'u', 's', true, 'f', false, true, 'a', 50, 'e'},
      {"flanking threshold 0", 'a', 0, 5, 0, 's', 's', true, 'f', false, true, 'a', 5, 'e'},
      {"forward not aligned, no other read", 'a', 0, 50, 0, 's', 's', false, 'n', false, false, '?', 0, 'u'},
  };
  for (const combinedCase& c : aCases) {
    reportFixture f;
    Contig* p = f.pAddContig("C1", "aaa");
    LocatedFragment* pF = nullptr;
    LocatedFragment* pR = nullptr;
    if (c.cF) {
      pF = f.pAddRead(p, "S.f", std::string({'a', c.cF, 'a'}).c_str(), 1);
      pF->ntGetFragFromConsPos(2).ucQuality_ = (unsigned char)c.qF;
      if (!c.bFAligned) pF->nAlignClipEnd_ = 1;
    }
    if (c.cR) {
      pR = f.pAddRead(p, "S.r", std::string({'a', c.cR, 'a'}).c_str(), 1, true);
      pR->ntGetFragFromConsPos(2).ucQuality_ = (unsigned char)c.qR;
    }
    VEKValOrderedOffsetVector<char> aF(3, "f"), aR(3, "r");
    for (int n = 0; n < 3; ++n) {
      aF.append(n == 1 ? c.cCodeF : 's');
      aR.append(n == 1 ? c.cCodeR : 's');
    }
    char cBase = '#';
    int nQuality = -666;
    EXPECT_EQ(bGetCombinedReadAtBase(pF, &aF, pR, &aR, 2, cBase, nQuality), c.bPlain) << c.szWhat;
    char cProblem = ' ';
    cBase = '#';
    const bool bReport = bGetCombinedReadAtBaseAndReportProblem(c.cMode, pF, &aF, pR, &aR, 2, cBase, nQuality, cProblem);
    EXPECT_EQ(bReport, c.bReport) << c.szWhat;
    EXPECT_EQ(cProblem, c.cProblem) << c.szWhat;
    EXPECT_EQ(cBase, c.cBase) << c.szWhat;
    EXPECT_EQ(nQuality, c.nQuality) << c.szWhat;
  }
}

// The reporting form needs a read; without either the plain form says no.
TEST(CombinedBase, NeitherReadGiven) {
  char cBase = '#', cProblem = ' ';
  int nQuality = -666;
  EXPECT_FALSE(bGetCombinedReadAtBase(nullptr, nullptr, nullptr, nullptr, 2, cBase, nQuality));
  try {
    bGetCombinedReadAtBaseAndReportProblem('n', nullptr, nullptr, nullptr, nullptr, 2, cBase, nQuality, cProblem);
    ADD_FAILURE() << "no assertion";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find(" Failed assertion 'pForwardRead && pReverseRead' "),
              std::string::npos)
        << e.szGetMessage();
  }
}

TEST(CombinedBase, NeededSpeciesUnderTheFixedRule) {
  reportFixture f;
  f.set(pModelParameters()->nAutoReportAllNeededSpeciesCode_, 2);
  EXPECT_TRUE(bAllNeededSpeciesFixedRule(21));
  EXPECT_FALSE(bAllNeededSpecies(21));
  EXPECT_FALSE(bAllNeededSpeciesFixedRule(7));
  EXPECT_FALSE(bAllNeededSpeciesFixedRule(27));
  f.set(pModelParameters()->nAutoReportAllNeededSpeciesCode_, 0);
  EXPECT_TRUE(bAllNeededSpeciesFixedRule(31));
}

// Five species over eight columns; the human read has a pad at column 4,
// where only GGor has a base, and at column 7, where every species has a
// pad (that column goes). PPyg has reads over columns 1 to 5 only and MMul's
// reverse read is not on the good-hit list.
void makeGroupContig(reportFixture& f) {
  Contig* p = f.pAddContig("C1", "acg*tt*a");
  f.pAddRead(p, "C1.HSap", "acg*tt*a", 1);
  std::string sGood;
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const std::string s(sz);
    const char* szBases = s == "GGor" ? "acggtt*a" : "acg*tt*a";
    const bool bShort = s == "PPyg";
    for (const char* szStrand : {".f", ".r"}) {
      const std::string sName = "C1." + s + szStrand;
      LocatedFragment* pRead = f.pAddRead(p, sName.c_str(), szBases, 1, szStrand[1] == 'r');
      if (bShort) pRead->nAlignClipEnd_ = pRead->nQualityClipEnd_ = 5;
      if (!(s == "MMul" && szStrand[1] == 'r')) sGood += sName + "\n";
    }
  }
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
}

TEST(GroupColumns, CountsOfEveryGroupAfterThePadColumnGoes) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportCountColumnsForGroupsOfSpecies_, true);
  makeGroupContig(f);
  const std::string s = f.sRun();
  EXPECT_EQ(f.aContigs[0]->length(), 7);
  // After the deletion: 7 columns; PPan, PTro, MMul accepted at all 7 (pads
  // included), GGor at all 7, PPyg at columns 1 to 5.
  std::string sExpected = "columnOfSpecies {\n";
  const char* aszSpecies[] = {"PPan", "PTro", "GGor", "PPyg", "MMul"};
  for (int g = 1; g <= 31; ++g) {
    std::string sLabel;
    for (int k = 0; k < 5; ++k)
      if (g & (1 << k)) sLabel += (sLabel.empty() ? "" : " ") + std::string(aszSpecies[k]);
    sExpected += sLabel + " " + std::to_string((g & 8) ? 5 : 7) + "\n";
  }
  sExpected += "} columnOfSpecies\n";
  EXPECT_EQ(s, sExpected);
}

// A human read that leaves a column uncovered ends the run with the failed
// assertion; a species list with more groups than the section writes is
// refused. Either way before the contig changes.
TEST(GroupColumns, RefusalsLeaveTheContigAsItWas) {
  {
    reportFixture f;
    f.set(pModelParameters()->bAutoReportCountColumnsForGroupsOfSpecies_, true);
    makeGroupContig(f);
    f.aContigs[0]->apLocatedFragment_[0]->nAlignClipStart_ = 3;
    ASSERT_EQ(std::string(f.aContigs[0]->apLocatedFragment_[0]->soName_.data()), "C1.HSap");
    std::string sMessage;
    try {
      f.sRun();
    } catch (const ProgramLogicError& e) {
      sMessage = e.szGetMessage();
    }
    EXPECT_NE(sMessage.find(" Failed assertion 'pHumanRead->bIsInAlignedPartOfRead( nConsPos )' \n"
                            "human read C1.HSap of contig C1 is not aligned at padded position 1\n"),
              std::string::npos)
        << sMessage;
    EXPECT_EQ(f.aContigs[0]->length(), 8);
    EXPECT_EQ(f.sWritten(), "");
  }
  {
    reportFixture f;
    f.set(pModelParameters()->bAutoReportCountColumnsForGroupsOfSpecies_, true);
    f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro GGor PPyg MMul S6 S7 S8 S9");
    makeGroupContig(f);
    std::string sMessage;
    try {
      f.sRun();
    } catch (const InputDataError& e) {
      sMessage = e.szGetMessage();
    }
    EXPECT_EQ(sMessage,
              "sorvel.autoReportSpecies names 9 species, but sorvel.autoReportCountColumnsForGroupsOfSpecies writes a "
              "line for every group of them and takes at most 8\n");
    EXPECT_EQ(f.aContigs[0]->length(), 8);
    EXPECT_EQ(f.sWritten(), "");
  }
}

TEST(GoodHitStatistics, HighQualitySegmentDataAndTheLookupWithoutSorting) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportHighQualitySegmentData_, true);
  f.set(pModelParameters()->bAutoReportGoodReadsBug_, true);
  Contig* p = f.pAddContig("C1", "acgtacgt");
  f.pAddRead(p, "C1.HSap", "acgtacgt", 1);
  LocatedFragment* pA = f.pAddRead(p, "a", "ac*tacgt", 1);
  pA->nQualityClipEnd_ = 4;
  f.pAddRead(p, "b", "acgtacgt", 1);
  f.pAddRead(p, "c", "acgtacgt", 1);
  f.pAddRead(p, "d.b.f", "acgtacgt", 1);
  mkdir((f.sDir + "/lib").c_str(), 0700);
  f.sWriteFile("lib/goodReads.txt", "c\nb\na\nd.b.f\n");
  setenv("SORVEL_HOME", f.sDir.c_str(), 1);
  // aligned bases: a 7 (its pad left out), b 8, c 8, d.b.f 8; in
  // segments: a 3; a descending list finds nothing before it is sorted
  EXPECT_EQ(f.sRun(), "good reads with bug: 0 without bug: 3\n"
                      "aligned bases: 31 aligned hqs bases: 27\n");
  unsetenv("SORVEL_HOME");
}

// The rows of the block are those of qualities 0 to 90; the work file goes
// with the run's scratch directory when the run ends.
TEST(FlankedDiscrepancyRate, FlankedColumnsAndQualityRowsUpToNinety) {
  for (bool bVariant2 : {false, true}) {
    reportFixture f;
    f.set(bVariant2 ? pModelParameters()->bAutoReportDiscrepancyRateInFlankedRegions2_
                    : pModelParameters()->bAutoReportDiscrepancyRateInFlankedRegions_,
          true);
    f.set(pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_, 1);
    makeGroupContig(f);
    if (bVariant2) {
      mkdir((f.sDir + "/lib").c_str(), 0700);
      std::string sGood;
      for (auto& pRead : f.aReads) sGood += std::string(pRead->soName_.data()) + "\n";
      f.sWriteFile("lib/goodReads.txt", sGood);
      setenv("SORVEL_HOME", f.sDir.c_str(), 1);
    }
    setenv("TMPDIR", f.sDir.c_str(), 1);
    const std::string s = f.sRun();
    unsetenv("TMPDIR");
    unsetenv("SORVEL_HOME");
    // column 7 (all pads) goes; the needed species are present at columns
    // 1 to 5 (PPyg), and GGor disagrees at column 4, the human pad, which
    // is flanked by the agreeing columns 3 and 5 all the same (but breaks
    // the flanks of 3 and 5)
    EXPECT_EQ(f.aContigs[0]->length(), 7);
    EXPECT_NE(s.find("flanked column (unpadded/padded): 2 2\n"
                     "flanked column (unpadded/padded): 3 4\n"
                     "flanked bases {\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("flanked bases {\n0 0 0\n"), std::string::npos) << s;
    const size_t nEnd = s.find("\n} flanked bases\n");
    ASSERT_NE(nEnd, std::string::npos) << s;
    EXPECT_EQ(s.substr(s.rfind('\n', nEnd - 1) + 1, 3), "90 ") << s;
    EXPECT_NE(s.find("wrote " + f.sDir + "/sorvelAutoReport."), std::string::npos) << s;
    if (DIR* pDir = opendir(f.sDir.c_str())) {
      while (const dirent* e = readdir(pDir))
        EXPECT_NE(std::string(e->d_name).rfind("sorvelAutoReport.", 0), 0u) << e->d_name;
      closedir(pDir);
    }
  }
}

TEST(FlankedColumns, ColumnsBetweenAnchorsWithEachSpeciesBase) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintFlankedColumns_, true);
  Contig* p = f.pAddContig("C1", "acgtac");
  std::string sGood;
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const std::string s(sz);
    const std::string sName = "C1." + s + ".f";
    // MMul is low quality at column 3, PTro has another base at 2
    f.pAddRead(p, sName.c_str(), s == "PTro" ? "atgtac" : "acgtac", 1, false, s == "MMul" ? "552555" : "555555");
    sGood += sName + "\n";
  }
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
  // left anchors where all five agree at high quality (1, 4, 5); right
  // anchors where all five are high quality; column 2 prints once
  EXPECT_EQ(f.sRun(), "printFlankedColumns {\n"
                      "order of species: HSap PPan PTro GGor PPyg MMul\n"
                      "2 2 c c t c c c C1\n"
                      "3 3 g g g g g ? C1\n"
                      "4 4 t t t t t t C1\n"
                      "5 5 a a a a a a C1\n"
                      "} printFlankedColumns\n");
}

}  // namespace

namespace {

TEST(AcceptableColumns, RunsBetweenAgreeingFlanksWithNoneOnTheLeft) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportCountAcceptableColumnsWithNoneOnLeft_, true);
  // the species agree with the consensus at columns 5 and 9 only, and have
  // usable bases everywhere: columns 6 to 8 are acceptable
  Contig* p = f.pAddContig("C1", "aaaaaaaaaaaa");
  f.pAddRead(p, "C1.HSap", "aaaaaaaaaaaa", 1);
  std::string sGood, sLines3, sLines4;
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const std::string sName = std::string("C1.") + sz + ".f";
    f.pAddRead(p, sName.c_str(), "ccccacccaccc", 1);
    sGood += sName + "\n";
    sLines3 += std::string(sz) + " 1 usable columns with none on left out of 3 acceptable\n";
    sLines4 += std::string(sz) + " 2 usable columns with none on one side out of 3 acceptable\n";
  }
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
  EXPECT_EQ(f.sRun(), "printFlankedColumns {\n"
                      "order of species: HSap PPan PTro GGor PPyg MMul\n" +
                          sLines3 + sLines4 + "2 usable real columns with none on one side out of 3 acceptable\n");
}

TEST(AcceptableColumns, FlankedColumnsVariants2And3) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintFlankedColumns2_, true);
  f.set(pModelParameters()->bAutoReportPrintFlankedColumns3_, true);
  Contig* p = f.pAddContig("C1", "aaaaaaaaaaaa");
  f.pAddRead(p, "C1.HSap", "aaaaaaaaaaaa", 1);
  std::string sGood;
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const std::string sName = std::string("C1.") + sz + ".f";
    // MMul has no usable base at column 7
    f.pAddRead(p, sName.c_str(), "ccccacccaccc", 1, false, std::string(sz) == "MMul" ? "555555255555" : "");
    sGood += sName + "\n";
  }
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
  EXPECT_EQ(f.sRun(), "printFlankedColumns {\n"
                      "order of species: HSap PPan PTro GGor PPyg MMul\n"
                      "6 6 a c c c c c C1\n"
                      "7 7 a c c c c ? C1\n"
                      "8 8 a c c c c c C1\n"
                      "} printFlankedColumns\n"
                      "printFlankedColumns {\n"
                      "order of species: HSap PPan PTro GGor PPyg MMul\n"
                      "6 6 a c c c c c C1 c(c(c(c(c,c),a),c),c,c)\n"
                      "7 7 a c c c c n C1 c(c(c(c(c,c),a),c),c,c?)\n"
                      "8 8 a c c c c c C1 c(c(c(c(c,c),a),c),c,c)\n"
                      "} printFlankedColumns\n");
}

}  // namespace
