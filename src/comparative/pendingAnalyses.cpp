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

void printFlankedColumns4(Contig*, autoReport*) { notBuilt("autoReportPrintFlankedColumns4"); }
void countAllMutationsML(Contig*, autoReport*) { notBuilt("autoReportCountAllMutationsML"); }
void printMutationsWithContext(Contig*, autoReport*) { notBuilt("autoReportPrintMutationsWithContext"); }
