// The read-order file of the aligned reads window (one read name per line,
// '*' a wild card) read as the program reads it at start-up, then matched
// against the reads of the small test assembly and a few other names, as
// the window's sort by file order matches each read.
#include <cstdlib>

#include "assembly.h"
#include "contig.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"
#include "modelSettings.h"
#include "sorvelParameters.h"

namespace {

Assembly* pSmallAssembly() {
  static Assembly* pAssembly = [] {
    writeFuzzFile("order.ace", soFileOfTestData("small.ace"));
    return new Assembly(soFuzzPath("order.ace").c_str(), false, true);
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
  pCP->filShowReadsInAlignedReadsWindowOrderedByThisFile_ = soWriteFuzzInput("readOrder.txt", pData, nSize).c_str();
  runFuzzReader([&] {
    pCP->readFileToOrderReadsInAlignedReadsWindow();
    for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
      Contig* pContig = pAssembly->pGetContig(n);
      for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r)
        pContig->apLocatedFragment_[r]->findReadOrderInAlignedReadsWindowFromFile();
    }
    for (const char* szName : {"", "a.b1", "djs74_1193.g1", "read[1]+x*", "*"}) nModelReadOrderOfName(szName);
  });
  return 0;
}
