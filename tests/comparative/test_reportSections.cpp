// Golden outputs of the report's per-contig sections on small hand-made
// contigs, one test per section in the order of the report's table.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "contigAnalyses.h"
#include "reportFixture.h"
#include "vek_exception.h"

namespace {

// Twenty columns; with flanks of two columns PPan shows a CpG-family
// change at 3 (cg against tg), PTro a high-quality discrepancy at 7 and a
// pad against a consensus base at 13, PPan a low-quality discrepancy at 17
// and PTro a base of quality 14 at 10.
//                       12345678901234567890
const char szConsensus[] = "aacgttagcatgaactgatt";
// Builds contig C1 for the tests that share it, so their golden outputs all rest on the same
// twenty columns; the flank width is set here so each caller gets it without setting it again.
void makeDiscrepancyContig(reportFixture& f) {
  // This flank width decides which discrepancies count as flanked, so changing it changes every
  // golden output built on C1.
  f.set(pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_, 2);
  Contig* p = f.pAddContig("C1", szConsensus);
  // The HSap read matches the consensus; the second DiscrepantRegions test shows that a contig
  // with only this read reports zero aligned columns.
  f.pAddRead(p, "C1.HSap", szConsensus, 1);
  // PPan differs from the consensus at 3 (t for c) and at 17 (t for g); its quality string marks
  // 17 as its only low-quality base.
  f.pAddRead(p, "C1.PPan.f", "aatgttagcatgaacttatt", 1, false, "55555555555555552555");
  // PTro carries c at 7, a pad at 13 and the quality-14 base at 10 that later sections report as
  // its lowest quality.
  f.pAddRead(p, "C1.PTro.f", "aacgttcgcatg*actgatt", 1, false, "555555555m5555555555");
}

// "q count" lines for qualities 0..99 with the given counts.
std::string sRows(std::initializer_list<std::pair<int, int>> aCounts, int nColumns = 1) {
  // Writes one row per quality 0 to 99, whatever qualities the list holds; counts for qualities
  // outside that range never appear.
  std::string s;
  for (int q = 0; q <= 99; ++q) {
    // An unlisted quality keeps a count of 0, and for a duplicate quality the last pair in the
    // list wins.
    int n = 0;
    for (auto& c : aCounts)
      if (c.first == q) n = c.second;
    s += std::to_string(q);
    // Only the first of nColumns gets the count; with nColumns = 2 and {{50, 1}}, row 50 reads "50
    // 1 0" and every other row "q 0 0".
    for (int k = 0; k < nColumns; ++k) s += " " + std::to_string(k == 0 ? n : 0);
    s += "\n";
  }
  return s;
}

// C1's discrepancies at 3 and 7 are base changes (b) and the one at 13 a pad (*); only the change
// at 3, cg against tg, is marked cpg.
TEST(DiscrepantRegions, RegionsTypesCpGMarksAndPotentialSites) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintDiscrepantRegions_, true);
  // Turning on the section before adding the contig does not matter, because the report runs only
  // in sRun.
  makeDiscrepancyContig(f);
  // 17 is below the quality threshold: no region
  EXPECT_EQ(f.sRun(),
            "\n\nAutoReportPrintAmbiguouslyAlignedRegions {\n"
            "CONTIG: C1 20\n\n"
            "C1 3 to 3 (1) b cpg 1 1\n"
            "C1 7 to 7 (1) b no- 1 1\n"
            "C1 13 to 13 (1) * no- 1 1\n"
            "} AutoReportPrintAmbiguouslyAlignedRegions\n"
            "\nPOTENTIAL SITES (size of site, number of sites) {\n"
            "1 5 4 5 4 4\n"
            "2 7 5 7 5 5\n"
            "3 5 3 5 3 3\n"
            "4 4 2 4 2 2\n"
            "5 4 2 4 2 2\n"
            "} POTENTIAL SITES\n\n");
}

// With only the backbone read no column is aligned, so the header shows 0 and every potential-site
// row is zero.
TEST(DiscrepantRegions, OnlyBackboneReadsGiveNoAlignedColumn) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintDiscrepantRegions_, true);
  Contig* p = f.pAddContig("C1", "acgtacgtac");
  f.pAddRead(p, "C1.HSap", "acgtacgtac", 1);
  // The region block is empty, yet both block headers are still written.
  EXPECT_EQ(f.sRun(),
            "\n\nAutoReportPrintAmbiguouslyAlignedRegions {\n"
            "CONTIG: C1 0\n\n"
            "} AutoReportPrintAmbiguouslyAlignedRegions\n"
            "\nPOTENTIAL SITES (size of site, number of sites) {\n"
            "1 0 0 0 0 0\n2 0 0 0 0 0\n3 0 0 0 0 0\n4 0 0 0 0 0\n5 0 0 0 0 0\n"
            "} POTENTIAL SITES\n\n");
}

// Bases are printed in the species order set here, so "a c a C1 7" is PPan a, PTro c, HSap a at
// column 7.
TEST(BasesInDiscrepantRegions, SpeciesBasesPerRegionWithoutCpGRegions) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintBasesInDiscrepantRegions_, true);
  f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro HSap");
  makeDiscrepancyContig(f);
  // Each region line ends with this path, so it is held once and joined into the expected text.
  const std::string sAce = " /data/hs7-22/edit_dir/test.ace.1\n";
  // the CpG-family region at 3 writes nothing; 17 has no quality condition
  EXPECT_EQ(f.sRun(),
            "\n\nAutoReportPrintDiscrepantRegionsAndBases {\n"
            "CONTIG: C1 20\n\n"
            "a c a C1 7" + sAce +
            "qual difference: -201 high: -1 low: 200 size: 1 7 to 7 C1\n"
            "a * a C1 13" + sAce +
            "qual difference: -201 high: -1 low: 200 size: 1 13 to 13 C1\n"
            "t g g C1 17" + sAce +
            "qual difference: -201 high: -1 low: 200 size: 1 17 to 17 C1\n"
            "} AutoReportPrintDiscrepantRegionsAndBases\n");
}

// Column 5 holds a for PPan and PTro and g for GGor and PPyg; MMul's base alone decides the tree
// verdict, a giving impossible and g possible.
TEST(BasesInDiscrepantRegions, TreePatternPossibleOrImpossible) {
  struct treeCase {
    char cMMul;
    const char* szWord;
  } aCases[] = {{'a', "impossible"}, {'g', "possible"}};
  // Each case builds its own fixture so no state carries over from the first case to the second.
  for (const treeCase& c : aCases) {
    reportFixture f;
    f.set(pModelParameters()->bAutoReportPrintBasesInDiscrepantRegions_, true);
    f.set(pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_, 2);
    Contig* p = f.pAddContig("C2", "ttgtagcat");
    f.pAddRead(p, "C2.HSap", "ttgtagcat", 1);
    const char* aszSpecies[] = {"PPan", "PTro", "GGor", "PPyg", "MMul"};
    const char acBase[] = {'a', 'a', 'g', 'g', c.cMMul};
    for (int k = 0; k < 5; ++k) {
      std::string sBases = "ttgtagcat";
      // Index 4 is consensus column 5, which holds a in "ttgtagcat", so PPan and PTro agree with
      // the consensus there.
      sBases[4] = acBase[k];
      f.pAddRead(p, (std::string("C2.") + aszSpecies[k] + ".f").c_str(), sBases.c_str(), 1, false, "777777777");
    }
    const std::string s = f.sRun();
    // Only the two matching lines are sought, not the whole output; on a miss the full output is
    // printed.
    EXPECT_NE(s.find(std::string("a a g g ") + c.cMMul + " C2 5 /data/hs7-22/edit_dir/test.ace.1\n"
                     "not necessarily problem tree: C2 5 /data/hs7-22/edit_dir/test.ace.1 70 " + c.szWord + "\n"),
              std::string::npos)
        << s;
  }
}

// From C1, 18 of the 20 columns give 50, column 10 gives 14 and column 17 gives 20; the 90 and 98
// rows come from C2.
TEST(MinimumQualityHistogram, LowestQualityOfEachCoveredColumn) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintMinimumQualityHistogram_, true);
  makeDiscrepancyContig(f);
  // Adding a second contig checks that the histogram sums over both contigs instead of being
  // rebuilt for each one.
  Contig* p = f.pAddContig("C2", "ac*t");
  f.pAddRead(p, "C2.PTro.f", "ac*t", 1, false, "XEE9");
  // C2: quality 100 is counted in the entry of 100, which is not written;
  // the column of pads only is not counted; quality 98 counts as 98
  std::string s = "MINIMUM_QUALITY_HISTOGRAM {\n" + sRows({{14, 1}, {20, 1}, {50, 18}, {90, 1}, {98, 1}}) +
                  "} MINIMUM_QUALITY_HISTOGRAM\n";
  EXPECT_EQ(f.sRun(), s);
}

// The primate histogram counts PTro's pad at C1 13 at quality 50; the human one counts C2's two
// pads at 70 and 50.
TEST(IsolatedPads, PrimateAndHumanPads) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintNumberOfIsolatedPads_, true);
  makeDiscrepancyContig(f);
  // C2: a consensus pad covered by PTro at 3; the pad at 7 that PTro shares
  // with the consensus counts nowhere and leaves the pad at 6 isolated
  Contig* p = f.pAddContig("C2", "aa*ca**ga");
  // The 70 in the human line comes from this read's quality string, not from the consensus.
  f.pAddRead(p, "C2.PTro.f", "aaacaa*ga", 1, false, "557555555");
  EXPECT_EQ(f.sRun(), "primate pad C1 13 50\n"
                      "human pad C2 2 70\n"
                      "human pad C2 4 50\n"
                      "ISOLATED_PRIMATE_PADS {\n" + sRows({{50, 1}}) + "} ISOLATED_PRIMATE_PADS\n" +
                      "ISOLATED_HUMAN_PADS {\n" + sRows({{50, 1}, {70, 1}}) + "} ISOLATED_HUMAN_PADS\n");
}

// The "PTro: 1 0 1" line takes its 1 from PTro's single pad at C1 13; PPan and HSap have none.
TEST(IsolatedPads, PadsForEachSpecies) {
  {
  reportFixture f;
  // The species list names HSap, so C1 is analysed rather than skipped.
  f.set(pModelParameters()->bAutoReportPrintNumberOfIsolatedPadsForEachSpecies_, true);
  f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro HSap");
  makeDiscrepancyContig(f);
  EXPECT_EQ(f.sRun(),
            "pad C1 13\n"
            "POSSIBLE_SITES: 14\n"
            "ISOLATED_PADS_FOR_EACH_SPECIES {\n"
            "PPan: 0 0 0\n"
            "PTro: 1 0 1\n"
            "HSap: 0 0 0\n"
            "} ISOLATE_PADS_FOR_EACH_SPECIES\n");
  }
  // the default list names no human species: each contig is reported
  reportFixture g;
  // No species list is set, so the default applies, and the run must write the skip message for
  // C1.
  g.set(pModelParameters()->bAutoReportPrintNumberOfIsolatedPadsForEachSpecies_, true);
  makeDiscrepancyContig(g);
  EXPECT_NE(g.sRun().find("skipping contig C1: sorvel.autoReportSpecies names no human species"), std::string::npos);
}

TEST(AgreementBetweenSpecies, TablesNavLinesAndCpGDisagreements) {
  // Both versions of the section must give the same text on this contig.
  for (bool bVersion2 : {false, true}) {
    reportFixture f;
    f.set(bVersion2 ? pModelParameters()->bAutoReportPrintAgreeDisagreeBetweenPairsOfSpecies2_
                    : pModelParameters()->bAutoReportPrintAgreeDisagreeBetweenPairsOfSpecies_,
          true);
    f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro");
    makeDiscrepancyContig(f);
    // The nav line is for column 10, where both species read a with qualities 50 and 14.
    EXPECT_EQ(f.sRun(),
              "nav PPan PTro 10 a a 50 14 0.03982 0 C1\n"
              "Agreeing and Disagreeing Bases PPan PTro {\n"
              "20 50 0 1 0\n"
              "50 14 1 0 0\n"
              "50 50 0 2 1\n"
              "} Agreeing and Disagreeing Bases PPan PTro\n")
        << bVersion2;
  }
}

// Two PPan forward reads that overlap in C1 must end the run with a ProgramLogicError before
// anything is written.
TEST(AgreementBetweenSpecies, OverlappingReadsOfOneStrandEndTheRun) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintAgreeDisagreeBetweenPairsOfSpecies2_, true);
  f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro");
  makeDiscrepancyContig(f);
  // This read covers columns 1 to 4 on the forward strand, the same strand and columns as
  // C1.PPan.f.
  f.pAddRead(f.aContigs[0].get(), "C1.PPan2.f", "aacg", 1);
  // C2's PPan reads lie on opposite strands; the check that the output is empty shows the run
  // never writes anything for C2.
  Contig* p = f.pAddContig("C2", "acgt");
  f.pAddRead(p, "C2.PPan.f", "acgt", 1);
  f.pAddRead(p, "C2.PPan.r", "acgt", 1, true);
  // Returns the text of the ProgramLogicError the run must end with.
  const std::string sMessage = f.sRunEndingWith<ProgramLogicError>();
  EXPECT_NE(sMessage.find(" Failed assertion 'false' \nreads C1.PPan.f and C1.PPan2.f of contig C1 are of one "
                          "species and overlap on one strand\n"),
            std::string::npos)
      << sMessage;
  // the run ended at the first contig
  EXPECT_EQ(f.sWritten(), "");
}

// C1 gives one compared column, 10, whose qualities 50 and 14 appear on the nav line.
TEST(AgreementBetweenSpecies, ErrorProbabilitiesOfPTroAndPPan) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportCalculateErrorProbabilitiesByComparingPTroPPan_, true);
  makeDiscrepancyContig(f);
  // C2 has only a GGor read, so it gives the second totals line of zero bases and zero
  // discrepancies.
  Contig* p = f.pAddContig("C2", "acgt");
  f.pAddRead(p, "C2.GGor.f", "acgt", 1);
  EXPECT_EQ(f.sRun(),
            "nav: C1 10 C1.PPan.f 50 C1.PTro.f 14 0 1\n"
            "bases: 1 discrepancies: 0 predicted: 0.039820\n"
            "bases: 0 discrepancies: 0 predicted: 0.000000\n");
}

TEST(ReadAlignmentChecks, UnalignedHighQualitySegmentsFiftyBasesToALine) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintLengthsOfUnalignedHighQualitySegmentsOfReads_, true);
  // A minimum of 1 lets even the singlet's two-base segment count.
  f.set(pModelParameters()->nIgnoreUnalignedHighQualitySegmentsShorterThanThis_, 1);
  const std::string s60(60, 'a');
  Contig* p = f.pAddContig("C1", s60.c_str());
  LocatedFragment* p1 = f.pAddRead(p, "R1.f", s60.c_str(), 1);
  // The aligned part ends at 9, so columns 10 to 60, that is 51 bases, are unaligned and printed
  // 50 to a line, then 1.
  p1->nAlignClipEnd_ = 9;
  LocatedFragment* p2 = f.pAddRead(p, "R2.f", s60.c_str(), 1);
  // A read flagged as having no high-quality segment reports 0 unaligned bases.
  p2->bNoHighQualitySegment_ = true;
  // The HSap read gets no line of its own in the expected output.
  f.pAddRead(p, "R3.HSap", s60.c_str(), 1);
  // A phd file holding two bases gives the singlet Single.f, reported with 2 unaligned bases.
  f.sWriteFile("phd_dir/Single.f.phd.2", "BEGIN_SEQUENCE Single.f\n\nBEGIN_DNA\na 40 10\nc 40 20\nEND_DNA\n");
  EXPECT_EQ(f.sRun(), "unaligned_hqs_bases{\n"
                      ">R1.f cons pos 10-60\n" +
                          std::string(50, 'a') + "\na\n}unaligned_hqs_bases\n"
                          "unaligned hqs bases: 51 of read R1.f\n"
                          "unaligned hqs bases: 0 of read R2.f\n"
                          "unaligned hqs bases: 2 of read Single.f (singlet)\n");
}

TEST(StrandComparisons, AllPadColumnsGoAndTotalsCountFlankedColumns) {
  reportFixture f;
  f.set(pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_, 1);
  Contig* p = f.pAddContig("C1", "ac*gt");
  f.pAddRead(p, "C1.HSap", "ac*gt", 1);
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    f.pAddRead(p, (std::string("C1.") + sz + ".f").c_str(), "ac*gt", 1, false, "33333");
    f.pAddRead(p, (std::string("C1.") + sz + ".r").c_str(), "ac*gt", 1, true, "33333");
  }
  // The section is called directly rather than through sRun, so the reads are resorted and the
  // species parsed here first.
  for (auto& pContig : f.aContigs) pContig->apLocatedFragment_.resort();
  f.report.parseSpecies();
  // The column of pads is removed, so the contig shrinks from five columns to four.
  compareTopAndBottomStrands(p, &f.report);
  EXPECT_EQ(p->length(), 4);
  // With a flank of 1, only the two inner columns of the four have an aligned column on each side,
  // hence "flanked: 2".
  EXPECT_EQ(f.sWritten(),
            "totals: quality threshold: 20 columns above quality: 4 columns with species: 4 columns with both: 4 "
            "also single: 4 flanked: 2 flanked and hq: 2 flanked_hq_single: 2\n");
}

TEST(SingleSignalInfo, CountsByQualityWithoutTheRowOfAHundred) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportSingleSignalInfo2_, true);
  f.set(pModelParameters()->filAutoReportGoodHitReads_,
        f.sWriteFile("good.txt", "C1.PPan.f\nC1.PTro.f  \nC2.PTro.f\n").c_str());
  makeDiscrepancyContig(f);
  Contig* p = f.pAddContig("C2", "acgt");
  f.pAddRead(p, "C2.PTro.f", "acgt", 1, false, "X555");
  f.pAddRead(p, "C2.PPan.f", "acgt", 1, false, "5555");
  std::string s = f.sRun();
  // Searching from offset 1 skips a block that opens the output and finds the second block, which
  // holds C2.
  const size_t nSecond = s.find("SingleSignalInfo2 {", 1);
  ASSERT_NE(nSecond, std::string::npos);
  EXPECT_NE(s.find("14 1 0\n"), std::string::npos);
  EXPECT_NE(s.find("20 1 0\n"), std::string::npos);
  // 37 is PPan's 19 bases at 50 plus PTro's 18: its pad and its quality-14 base are not among
  // them.
  EXPECT_NE(s.find("50 37 0\n"), std::string::npos);
  // In C2, only PTro's three bases at 50 are counted; C2.PPan.f is not in the good-read list.
  EXPECT_NE(s.find("50 3 0\n", nSecond), std::string::npos);
  // C2.PTro.f's base of quality 100 is counted, but its row is not written
  EXPECT_NE(s.find("99 0 0\n} SingleSignalInfo2\n", nSecond), std::string::npos) << s;
  // No row of 100 may appear in any block.
  EXPECT_EQ(s.find("100 "), std::string::npos) << s;
}

TEST(FlankedDiscrepancyRates, ComparedColumnsDiscrepanciesAndQualityRowsUpToNinety) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportDiscrepancyRateInFlankedRegions4_, true);
  f.set(pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_, 1);
  std::string sGood;
  Contig* p = f.pAddContig("C1", "acgtacg");
  f.pAddRead(p, "C1.HSap", "acgtacg", 1);
  std::vector<LocatedFragment*> aMMul;
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    const bool bMMul = std::string(sz) == "MMul";
    for (const char* szStrand : {".f", ".r"}) {
      const std::string sName = std::string("C1.") + sz + szStrand;
      // PPan's reads disagree at column 4, where the forward read's base of
      // quality 100 is the combined base
      const bool bPPanForward = std::string(sz) == "PPan" && szStrand[1] == 'f';
      // MMul reads c at column 4 and PPan's reverse read a; the other reads match the consensus.
      const char* szBases = bMMul ? "acgcacg" : (std::string(sz) == "PPan" && !bPPanForward ? "acgaacg" : "acgtacg");
      LocatedFragment* pRead =
          f.pAddRead(p, sName.c_str(), szBases, 1, szStrand[1] == 'r', bPPanForward ? "555X555" : "");
      if (bMMul) aMMul.push_back(pRead);
      sGood += sName + "\n";
    }
  }
  // The good-read file can be written only after the loop, since the loop collects the names.
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", sGood).c_str());
  // rows 0 to 90; PPan's comparison at quality 100 is in neither a row nor
  // the totals
  std::string sRowsText;
  // Every comparison lands in row 90, where 1 of the 22 comparisons is MMul's discrepancy.
  for (int q = 0; q <= 90; ++q) sRowsText += std::to_string(q) + (q == 90 ? " 1 22\n" : " 0 0\n");
  EXPECT_EQ(f.sRun(), "__passed hs7-22 2\n"
                      "__passed hs7-22 3\n"
                      "__discrep 4 MMul c t\n"
                      "__passed hs7-22 4\n"
                      "__passed hs7-22 5\n"
                      "__passed hs7-22 6\n"
                      "discrepancyRateInFlankedRegions4 {\n" +
                          sRowsText + "} discrepancyRateInFlankedRegions4\ntotal discrep: 1 comparisons: 22\n");
  // the agreeing forward and reverse qualities were added, up to 90
  EXPECT_EQ((int)aMMul[0]->ntGetFragFromConsPos(4).ucQuality_, 90);
}

}  // namespace

namespace {

// Sections run in the table's order on the contigs as the earlier ones left
// them: the first strand comparison removes the column of pads, and the
// fourth then finds its pinned bases one column further left.
TEST(CumulativeDeletions, ALaterSectionSeesTheColumnsAnEarlierOneRemoved) {
  // Both strand-comparison sections are enabled, so the first removes the pad column before the
  // fourth reads its pinned positions.
  reportFixture f;
  f.set(pModelParameters()->nAutoReportMinNumberOfPerfectlyAlignedBasesBeforeDiscrepancy_, 1);
  f.set(pModelParameters()->bAutoReportCompareTopAndBottomStrands4_, true);
  f.set(pModelParameters()->bAutoReportCompareTopAndBottomStrands_, true);
  f.set(pModelParameters()->nAutoReportTopStrandPinnedPosition_, 3);
  f.set(pModelParameters()->nAutoReportBottomStrandPinnedPosition_, 1);
  Contig* p = f.pAddContig("C1", "ac*gt");
  f.pAddRead(p, "C1.HSap", "ac*gt", 1);
  for (const char* sz : {"PPan", "PTro", "GGor", "PPyg", "MMul"}) {
    f.pAddRead(p, (std::string("C1.") + sz + ".f").c_str(), "ac*gt", 1, false, "33333");
    f.pAddRead(p, (std::string("C1.") + sz + ".r").c_str(), "ac*gt", 1, true, "33333");
  }
  // TMPDIR points at the fixture's directory only for the run and is unset afterwards, so later
  // tests see the usual setting.
  setenv("TMPDIR", f.sDir.c_str(), 1);
  const std::string s = f.sRun();
  unsetenv("TMPDIR");
  EXPECT_EQ(p->length(), 4);
  const size_t n = s.find("compareTopAndBottomStrands4 {");
  ASSERT_NE(n, std::string::npos) << s;
  // The first section's totals line must open the output, which shows it ran before the fourth.
  EXPECT_EQ(s.find("totals: quality threshold: 20"), 0u) << s;
  // The fourth section lists the four remaining columns, 1 to 4, with no pad column left.
  EXPECT_EQ(s.substr(n), "compareTopAndBottomStrands4 {\n"
                         "pinned positions: 3 4 1\n"
                         "30 30 a a 1 C1\n"
                         "30 30 c c 2 C1\n"
                         "30 30 g g 3 C1\n"
                         "30 30 t t 4 C1\n"
                         "} compareTopAndBottomStrands4\n");
}

}  // namespace
