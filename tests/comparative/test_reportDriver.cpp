// The report's table of sections: the order in which sections run, block
// lines written once around all contigs, and contigs an analysis refuses
// reported and passed over.

#include <gtest/gtest.h>

#include <string>

#include "contigAnalyses.h"
#include "reportFixture.h"
#include "speciesMasks.h"
#include "vek_exception.h"

namespace {

int nFind(const std::string& s, const std::string& sWhat) {
  const size_t n = s.find(sWhat);
  return n == std::string::npos ? -1 : (int)n;
}

TEST(ReportDriver, NoSectionOnWritesNothing) {
  reportFixture f;
  Contig* p = f.pAddContig("Contig1", "acgtacgt");
  f.pAddRead(p, "Contig1.PTro.f", "acgtacgt", 1);
  EXPECT_EQ(f.sRun(), "");
}

TEST(ReportDriver, SectionsRunInTableOrderWithTheirBlockLinesOnce) {
  reportFixture f;
  // turned on in an order other than the table's
  f.set(pModelParameters()->bAutoReportPrintLengthsOfAlignedSegmentsOfReads_, true);
  f.set(pModelParameters()->bAutoReportPrintIfReadsAreCorrectlyAligned_, true);
  Contig* p1 = f.pAddContig("Contig1", "acgtacgt");
  f.pAddRead(p1, "Contig1.PTro.f", "acgtacgt", 1);
  Contig* p2 = f.pAddContig("Contig2", "ggccaatt");
  f.pAddRead(p2, "Contig2.PTro.r", "ggccaatt", 1, true);
  f.pAddRead(p2, "Contig2.HSap", "ggccaatt", 1);
  // a singlet: its read is in no contig
  f.sWriteFile("phd_dir/Contig9.PPan.f.phd.1", "BEGIN_SEQUENCE Contig9.PPan.f\n");
  const std::string s = f.sRun();
  EXPECT_EQ(s,
            "Right strand: Contig1.PTro.f is on top strand\n"
            "Right strand: Contig2.PTro.r is on bottom strand\n"
            "AlignedSegmentsOfReads{\n"
            "Contig9.PPan.f 0\n"
            "Contig1.PTro.f 8\n"
            "Contig9.PPan.f 0\n"
            "Contig2.PTro.r 8\n"
            "}AlignedSegmentsOfReads\n");
}

// Where an analysis may refuse a contig (the discrepancy rate of variant 4
// on a contig without a human read), the refusal is reported and the next
// contig goes on; a failed assertion of an analysis ends the run.
TEST(ReportDriver, AContigAnAnalysisRefusesIsReportedAndTheNextGoesOn) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportDiscrepancyRateInFlankedRegions4_, true);
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", "").c_str());
  Contig* p1 = f.pAddContig("Contig1", "acgtacgt");
  f.pAddRead(p1, "Contig1.PTro.f", "acgtacgt", 1);
  Contig* p2 = f.pAddContig("Contig2", "acgtacgt");
  f.pAddRead(p2, "Contig2.HSap", "acgtacgt", 1);
  const std::string s = f.sRun();
  EXPECT_EQ(s.find("skipping contig Contig1: it has no human read (no read name contains HSap)\n"
                   "discrepancyRateInFlankedRegions4 {\n"),
            0u)
      << s;
  EXPECT_NE(s.find("} discrepancyRateInFlankedRegions4\ntotal discrep: 0 comparisons: 0\n"), std::string::npos) << s;
}

TEST(ReportDriver, AFailedAssertionOfAnAnalysisEndsTheRun) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintIfReadsAreCorrectlyAligned_, true);
  Contig* p1 = f.pAddContig("Contig1", "acgtacgt");
  f.pAddRead(p1, "Contig1.PTro.f", "acgtacgt", 1);
  f.pAddRead(p1, "Contig1.PTro.x", "acgtacgt", 1);
  Contig* p2 = f.pAddContig("Contig2", "acgtacgt");
  f.pAddRead(p2, "Contig2.PTro.f", "acgtacgt", 1, true);
  const std::string sMessage = f.sRunEndingWith<ProgramLogicError>();
  EXPECT_NE(sMessage.find(" Failed assertion 'false' \n"
                          "the name of read Contig1.PTro.x of contig Contig1 ends in neither f nor r\n"),
            std::string::npos)
      << sMessage;
  EXPECT_EQ(f.sWritten(), "");
}

TEST(ReportDriver, MutationSectionsRunInTheTablesOrder) {
  reportFixture f;
  f.set(pModelParameters()->bAutoReportPrintMutationsWithContext_, true);
  f.set(pModelParameters()->bAutoReportCountAllMutationsML_, true);
  f.set(pModelParameters()->bAutoReportPrintFlankedColumns4_, true);
  Contig* p = f.pAddContig("Contig1", "acgtacgt");
  f.pAddRead(p, "Contig1.HSap", "acgtacgt", 1);
  f.pAddRead(p, "Contig1.PTro.f", "acgtacgt", 1);
  f.set(pModelParameters()->filAutoReportGoodHitReads_, f.sWriteFile("good.txt", "Contig1.PTro.f\n").c_str());
  const std::string s = f.sRun();
  const size_t nTrees = s.find("printTrees {"), nML = s.find("tree frequencies:"),
               nContext = s.find("printMutationsWithContext {");
  EXPECT_LT(nTrees, nML) << s;
  EXPECT_LT(nML, nContext) << s;
  EXPECT_NE(nContext, std::string::npos) << s;
}

// The five primates must stand first, in their order; what follows them is
// not looked at. The first wrong place fails its assertion; a short list
// fails the list's bounds check at the first missing place.
TEST(ReportDriver, SpeciesListBeginsWithTheFivePrimates) {
  struct listCase {
    const char* szSpecies;
    const char* szFailure;  // the end of the message; null: accepted
  } aCases[] = {
      {"PPan PTro GGor PPyg MMul", nullptr},
      {"PPan PTro GGor PPyg MMul HSap", nullptr},
      {"PPan PTro GGor PPyg MMul XXXX", nullptr},
      {"PPan PTro GGor PPyg MMul HSap HSap Hylo", nullptr},
      {"PTro PPan GGor PPyg MMul", " Failed assertion 'pAutoReport->aArrayOfSpecies_[ nPPan - 1 ] == \"PPan\"' \n"},
      {"PPan PTro GGor PPyg Hylo", " Failed assertion 'pAutoReport->aArrayOfSpecies_[ nMMul - 1 ] == \"MMul\"' \n"},
      {"PPan PTro GGor PPyg",
       " RWTValOrderedVector::operator[] with nCurrentLength_ = 4 out of bounds with nIndex = 4 name = "
       "autoReport::aArrayOfSpecies_"},
      {"", " RWTValOrderedVector::operator[] with nCurrentLength_ = 0 out of bounds with nIndex = 0 name = "
           "autoReport::aArrayOfSpecies_"},
  };
  for (const listCase& c : aCases) {
    reportFixture f;
    f.set(pModelParameters()->soAutoReportSpecies_, c.szSpecies);
    f.report.parseSpecies();
    std::string sFailure;
    try {
      checkPrimateSpeciesAndConstants(&f.report);
    } catch (const ProgramLogicError& e) {
      sFailure = "assertion:" + std::string(e.szGetMessage());
    } catch (const RWInternalError& e) {
      sFailure = "bounds:" + std::string(e.szGetMessage());
    }
    if (!c.szFailure) {
      EXPECT_EQ(sFailure, "") << c.szSpecies;
      continue;
    }
    const std::string sEnd(c.szFailure);
    const bool bBounds = sEnd.find("operator[]") != std::string::npos;
    EXPECT_EQ(sFailure.rfind(bBounds ? "bounds:" : "assertion:autoReport.cpp:", 0), 0u) << sFailure;
    EXPECT_TRUE(sFailure.size() >= sEnd.size() && sFailure.compare(sFailure.size() - sEnd.size(), sEnd.size(), sEnd) == 0)
        << c.szSpecies << ": " << sFailure;
  }
}

TEST(ReportDriver, SpeciesListIsTheSettingsWordsInOrderDuplicatesKept) {
  reportFixture f;
  f.set(pModelParameters()->soAutoReportSpecies_, "  PPan\tPTro PPan ");
  f.report.parseSpecies();
  f.report.parseSpecies();
  ASSERT_EQ(f.report.aArrayOfSpecies_.length(), 3);
  EXPECT_EQ(std::string(f.report.aArrayOfSpecies_[0].data()), "PPan");
  EXPECT_EQ(std::string(f.report.aArrayOfSpecies_[1].data()), "PTro");
  EXPECT_EQ(std::string(f.report.aArrayOfSpecies_[2].data()), "PPan");
}

}  // namespace
