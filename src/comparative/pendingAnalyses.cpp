// Analyses of the report that this version does not have yet: turning one
// on ends the run with a message before it writes anything for that section.

#include "autoReport.h"
#include "contigAnalyses.h"
#include "vek_exception.h"

namespace {

[[noreturn]] void notBuilt(const char* szSetting) {
  throw InputDataError(RWCString("the report section sorvel.") + szSetting + " is not available in this version\n");
}

}  // namespace

void countColumnsForGroupsOfSpecies(Contig*, autoReport*) { notBuilt("autoReportCountColumnsForGroupsOfSpecies"); }
void compareHQSWithLQS(Contig*, autoReport*) { notBuilt("autoReportCompareHQSWithLQS"); }
void lowQualityBasesInHQS(Contig*, autoReport*) { notBuilt("autoReportLowQualityBasesInHQS"); }
void singleSignalOrQuality(Contig*, autoReport*) { notBuilt("autoReportSingleSignalOrQuality"); }
void discrepancyRateInFlankedRegions(Contig*, autoReport*) { notBuilt("autoReportDiscrepancyRateInFlankedRegions"); }
void discrepancyRateInFlankedRegions2(Contig*, autoReport*) { notBuilt("autoReportDiscrepancyRateInFlankedRegions2"); }
void countReadsDueToBugInGoodReads(Contig*, autoReport*) { notBuilt("autoReportGoodReadsBug"); }
void compareTopAndBottomStrandsNoHuman(Contig*, autoReport*) {
  notBuilt("autoReportCompareTopAndBottomStrandsNoHuman");
}
void highQualitySegmentData(Contig*, autoReport*) { notBuilt("autoReportHighQualitySegmentData"); }
void printFlankedColumns(Contig*, autoReport*) { notBuilt("autoReportPrintFlankedColumns"); }
void printFlankedColumns2(Contig*, autoReport*) { notBuilt("autoReportPrintFlankedColumns2"); }
void printFlankedColumns3(Contig*, autoReport*) { notBuilt("autoReportPrintFlankedColumns3"); }
void printFlankedColumns4(Contig*, autoReport*) { notBuilt("autoReportPrintFlankedColumns4"); }
void countAcceptableColumnsWithNoneOnLeft(Contig*, autoReport*) {
  notBuilt("autoReportCountAcceptableColumnsWithNoneOnLeft");
}
void countAllMutations(Contig*, autoReport*) { notBuilt("autoReportCountAllMutations"); }
void countAllMutationsML(Contig*, autoReport*) { notBuilt("autoReportCountAllMutationsML"); }
void printMutationsWithContext(Contig*, autoReport*) { notBuilt("autoReportPrintMutationsWithContext"); }
void printCrudeChimpHumanMutations(Contig*, autoReport*) { notBuilt("autoReportPrintCrudeChimpHumanMutations"); }
void discrepancyRateInFlankedRegions5(Contig*, autoReport*) { notBuilt("autoReportDiscrepancyRateInFlankedRegions5"); }
void printToCompareToTovik(Contig*, autoReport*) { notBuilt("autoReportPrintToCompareToTovik"); }
