// An ABI (ABIF) chromatogram: the ABI reader, then the trace file of a read.
#include "fuzzChromat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzChromatogram(pData, nSize, readABI);
  return 0;
}
