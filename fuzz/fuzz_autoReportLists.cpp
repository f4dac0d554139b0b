// The files of read names and positions the comparative report reads (the
// list of reads to print, the good-hit reads, the positions to review),
// each the input, read by the report's sections that use them over the
// small test assembly.
#include <cstdio>
#include <cstdlib>

#include "assembly.h"
#include "autoReport.h"
#include "fuzzSupport.h"
#include "sorvelParameters.h"

namespace {

Assembly* pSmallAssembly() {
  static Assembly* pAssembly = [] {
    writeFuzzFile("report.ace", soFileOfTestData("small.ace"));
    return new Assembly(soFuzzPath("report.ace").c_str(), false, true);
  }();
  return pAssembly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  Assembly* pAssembly = nullptr;
  runFuzzReader([&] { pAssembly = pSmallAssembly(); });
  if (!pAssembly) std::abort();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  static FILE* pNull = fopen("/dev/null", "w");
  pCP->pOutput_ = pNull;
  const std::string soInput = soWriteFuzzInput("reportList.txt", pData, nSize);
  pCP->filAutoReportPrintTheseReads_ = soInput.c_str();
  pCP->filAutoReportGoodHitReads_ = soInput.c_str();
  pCP->filQuibReviewsRecalculateConsensusAlgorithms_ = soInput.c_str();
  pCP->bAutoReportFilterSingleSignal_ = false;
  pCP->bAutoReportPrintReadAlignment_ = true;
  pCP->bAutoReportSingleSignalInfo2_ = true;
  pCP->bAutoReportCompareTopAndBottomStrands3_ = true;
  pCP->bAutoReportMisc_ = true;
  static autoReport* pReport = new autoReport(FileName(soFuzzPath("report.ace").c_str()));
  runFuzzReader([&] {
    pReport->parseSpecies();
    pReport->runSections(pAssembly);
  });
  return 0;
}
