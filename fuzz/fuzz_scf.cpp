// An SCF chromatogram: the SCF reader, then the trace file of a read.
#include "fuzzChromat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzChromatogram(pData, nSize, readSCF);
  return 0;
}
