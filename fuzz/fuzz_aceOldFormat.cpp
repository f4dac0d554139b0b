// The old ace format (no AS line), loaded as the program loads an ace file.
// Inputs with an AS line belong to the ace target.
#include <cstring>

#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize >= 3 && std::memcmp(pData, "AS ", 3) == 0) return 0;
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(nSize % 2 == 0);
  soWriteFuzzInput("fuzz.ace", pData, nSize);
  runFuzzReader([] { loadFuzzAssembly("fuzz.ace"); });
  return 0;
}
