// The species alignment dump and the read alignment dump on a hand-made
// contig: the choice between reads of one species, pads, effective
// qualities, read positions of complemented reads and the numbering.

#include <gtest/gtest.h>

#include <string>

#include "reportFixture.h"
#include "vek_exception.h"

namespace {

// Consensus "acg*ta": two PPan reads that disagree at the first column and
// agree elsewhere, and a PTro read with a pad against a consensus base.
void makeSpeciesContig(reportFixture& f) {
  Contig* p = f.pAddContig("C1", "acg*ta");
  f.pAddRead(p, "PPan1.f", "acg*ta", 1, false, "555555");
  f.pAddRead(p, "PPan2.r", "ccgata", 1, true, "666666");
  f.pAddRead(p, "PTro1.f", "a*g*ta", 1, false, "4444H4");
}

TEST(SpeciesAlignment, ChosenBasesQualitiesFlagsPositionsAndNames) {
  reportFixture f;
  f.set(pModelParameters()->soAutoReportSpecies_, "PPan PTro GGor");
  f.set(pModelParameters()->bAutoReportPrintSpeciesAlignment_, true);
  f.set(pModelParameters()->bAutoReportPrintReadPositions_, true);
  f.set(pModelParameters()->bAutoReportPrintChosenReadName_, true);
  f.set(pModelParameters()->nAutoReportNumbersOfCharactersOfChosenReadNameToBePrinted_, 3);
  makeSpeciesContig(f);
  // PPan: the second read takes the first column (higher window average);
  // where the reads agree the first stays chosen with the higher quality.
  // PTro's pad against a consensus base shows '-', keeping the position of
  // the base before; its edited-high base counts 60. GGor has no read.
  EXPECT_EQ(f.sRun(),
            "\n\nAutoReportPrintSpeciesAlignment {\n"
            "CONTIG: C1\n\n"
            "       PPan       PTro       GGor\n"
            "         1 1 c a 0 60 40 -1 1 1 0 6 1 -1 2.r 1.f 0\n"
            "         1 2 c - 0 60 40 -1 1 1 0 2 1 -1 1.f 1.f 0\n"
            "         1 3 g g 0 60 40 -1 1 1 0 3 2 -1 1.f 1.f 0\n"
            "         1 4 t t 0 60 60 -1 1 1 0 4 3 -1 1.f 1.f 0\n"
            "         1 5 a a 0 60 40 -1 1 1 0 5 4 -1 1.f 1.f 0\n"
            "\n} AutoReportPrintSpeciesAlignment\n\n");
}

TEST(SpeciesAlignment, UserDefinedNumberingWithThousandsSeparators) {
  reportFixture f;
  f.set(pModelParameters()->soAutoReportSpecies_, "PTro");
  f.set(pModelParameters()->soAutoReportPrefix_, "chr7");
  f.set(pModelParameters()->bAutoReportPrintSpeciesAlignment_, true);
  Contig* p = f.pAddContig("C1", "acg");
  f.pAddRead(p, "PTro1.f", "acg", 1, false, "EX5");
  p->bUserDefinedNumberingSet_ = true;
  p->nUserDefinedStartNumber_ = 9998;
  // quality 98 counts 0 and 100 stays 100
  EXPECT_EQ(f.sRun(),
            "\n\nAutoReportPrintSpeciesAlignment {\n"
            "CONTIG: C1\n\n"
            "       PTro\n"
            "   chr7 9998 a  0 1\n"
            "   chr7 9999 c 100 1\n"
            " chr7 10,000 g 50 1\n"
            "\n} AutoReportPrintSpeciesAlignment\n\n");
}

TEST(ReadAlignment, ListedReadsColumnByColumn) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintReadAlignment_, true);
  f.set(pModelParameters()->filAutoReportPrintTheseReads_,
        f.sWriteFile("reads.txt", "PTro1.f\n  PPan2.r \nnotARead\n").c_str());
  makeSpeciesContig(f);
  Contig* p2 = f.pAddContig("C2", "acgt");
  f.pAddRead(p2, "PPan1.f", "acgt", 1);
  // complemented PPan2.r counts down; PTro1.f's pads keep its position;
  // the consensus pad column has a line of its own
  EXPECT_EQ(f.sRun(),
            "\n\nAutoReportPrintReadAlignment {\n"
            "CONTIG: C1\n\n"
            "Columns {\n"
            "prefix (typically chromosome)\n"
            "user-defined position\n"
            "bases (0 if unaligned)\n"
            "qualities (-1 if unaligned)\n"
            "high quality segment flags\n"
            "read position in direction of sequencing (-1 if unaligned)\n"
            "} Columns\n"
            "Reads {\n"
            "PPan2.r\n"
            "PTro1.f\n"
            "} Reads\n"
            "1 1 c a 60 40 1 1 6 1\n"
            "1 2 c * 60 40 1 1 5 1\n"
            "1 3 g g 60 40 1 1 4 2\n"
            "1 3 a * 60 40 1 1 3 2\n"
            "1 4 t t 60 60 1 1 2 3\n"
            "1 5 a a 60 40 1 1 1 4\n"
            "} AutoReportPrintReadAlignment\n\n"
            "\n\nAutoReportPrintReadAlignment {\n"
            "CONTIG: C2\n\n"
            "Columns {\n"
            "prefix (typically chromosome)\n"
            "user-defined position\n"
            "bases (0 if unaligned)\n"
            "qualities (-1 if unaligned)\n"
            "high quality segment flags\n"
            "read position in direction of sequencing (-1 if unaligned)\n"
            "} Columns\n"
            "Reads {\n"
            "} Reads\n"
            "} AutoReportPrintReadAlignment\n\n");
}

TEST(ReadAlignment, AReadOutsideItsAlignedRangeAndAMissingOrEmptyList) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintReadAlignment_, true);
  f.set(pModelParameters()->bNumberUnpaddedConsensusAtUserDefined_, false);
  f.set(pModelParameters()->filAutoReportPrintTheseReads_, f.sWriteFile("reads.txt", "R1.f\nR2.f\n").c_str());
  Contig* p = f.pAddContig("C1", "acgta");
  f.pAddRead(p, "R1.f", "acg", 1);
  LocatedFragment* pR2 = f.pAddRead(p, "R2.f", "gta", 3);
  pR2->nQualityClipStart_ = 5;
  const std::string s = f.sRun();
  EXPECT_NE(s.find("1 1 a 0 50 -1 1 0 1 -1\n"
                   "1 2 c 0 50 -1 1 0 2 -1\n"
                   "1 3 g g 50 50 1 0 3 1\n"
                   "1 4 0 t -1 50 0 0 -1 2\n"
                   "1 5 0 a -1 50 0 1 -1 3\n"),
            std::string::npos)
      << s;

  for (const char* szFile : {"", "/nonexistent/reads.txt"}) {
    reportFixture g;
    g.set(pModelParameters()->bAutoReportPrintReadAlignment_, true);
    g.set(pModelParameters()->filAutoReportPrintTheseReads_,
          *szFile ? szFile : g.sWriteFile("empty.txt", "").c_str());
    g.pAddContig("C1", "acgta");
    EXPECT_THROW(g.sRun(), InputDataError) << szFile;
    EXPECT_EQ(g.sWritten(), "");
  }
}

}  // namespace
