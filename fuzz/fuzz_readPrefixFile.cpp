// The read-prefix file (read name, prefix, colour name per line) read into
// the reads of the small test assembly, as the load does. Each input meets
// reads without prefixes.
#include <cstdlib>

#include "assembly.h"
#include "contig.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"
#include "readReadPrefixFile.h"
#include "sorvelParameters.h"

namespace {

Assembly* pSmallAssembly() {
  static Assembly* pAssembly = [] {
    writeFuzzFile("prefixes.ace", soFileOfTestData("small.ace"));
    return new Assembly(soFuzzPath("prefixes.ace").c_str(), false, true);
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
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      p->soReadPrefix_ = "";
      p->soReadPrefixColorName_ = "";
      p->pReadPrefixColor_ = nullptr;
    }
  }
  sorvelParameters::pGlobalSorvelParameters_->filReadPrefixesFile_ =
      soWriteFuzzInput("readPrefixes.txt", pData, nSize).c_str();
  runFuzzReader([&] {
    readAndProcessReadPrefixFile([&](const RWCString& soName) { return pAssembly->pGetLocatedFragmentByName(soName); });
  });
  return 0;
}
