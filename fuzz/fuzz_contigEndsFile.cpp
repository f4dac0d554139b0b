// The contig-ends file of -fixContigEnds (a contig name and "left" or
// "right" on each line), read as the mode reads it before it touches any
// contig.
#include "fixContigEnds.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFile = soWriteFuzzInput("ends.txt", pData, nSize);
  fixContigEnds mode("", "", soFile.c_str());
  runFuzzReader([&] { mode.saveDesiredContigEnds(); });
  return 0;
}
