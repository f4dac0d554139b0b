// An ESD chromatogram: the ESD reader of the kind the trailer tests give
// (with an extended header, or without one when the test finds neither),
// then the trace file of a read.
#include "fuzzChromat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzChromatogram(pData, nSize, [](const char* szPath, int* pnStatus) {
    return readESD(szPath, isESD(szPath) == 2 ? nChromatESDExtended : nChromatESD, pnStatus);
  });
  return 0;
}
