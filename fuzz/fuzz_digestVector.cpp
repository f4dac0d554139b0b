// The restriction digest's vector file (FASTA: one ">" line, then bases),
// read as the digest's set-up dialog reads it.
#include "digestInputFiles.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soPath = soWriteFuzzInput("vector.fasta", pData, nSize);
  RWCString soVector, soComplementedVector;
  runFuzzReader([&] { readVectorSequenceFile(soPath.c_str(), soVector, soComplementedVector); });
  return 0;
}
