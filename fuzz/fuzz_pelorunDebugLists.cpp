// The two debug lists of the automatic-finishing run (templates with "fwd"
// or "rev", and primers one a line), read as the run reads them, then asked
// about an experiment and a primer.
#include <cstring>

#include "assembly.h"
#include "experiment.h"
#include "fuzzSupport.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "primerType.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  sorvelParameters* pCP = pModelParameters();
  const std::string sPath = soWriteFuzzInput("vexlar_debug.txt", pData, nSize);
  pCP->filPelorunDebugUniversalPrimerReadsFile_ = sPath.c_str();
  pCP->filPelorunDebugCustomPrimerReadsFile_ = sPath.c_str();
  runFuzzReader([&] {
    Assembly assembly{FileName("fuzz.ace")};
    setPelorunDebugCustomPrimersFile(&assembly);
    char szBases[] = "acgtacgtacgtacgtac";
    primerType primer;
    primer.pBases_ = szBases;
    primer.nPrimerLength_ = int(strlen(szBases));
    bFoundPelorunDebugPrimer(&assembly, &primer);
    setPelorunDebugUniversalPrimersFile(&assembly);
    subcloneTTemplate templ(RWCString("template000001"));
    experiment exp;
    exp.pSubcloneTemplate_ = &templ;
    bFoundPelorunDebugRead(&assembly, &exp);
  });
  return 0;
}
