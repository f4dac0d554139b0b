// The ace file as the program loads it: with phd files (which the project
// lacks, so each read reports its missing phd file) for inputs of even
// length, without them (-nophd) for odd lengths.
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(nSize % 2 == 0);
  soWriteFuzzInput("fuzz.ace", pData, nSize);
  runFuzzReader([] { loadFuzzAssembly("fuzz.ace"); });
  return 0;
}
