// The file of contig names of -complementContigs (one per line), read into
// the small test assembly as the mode reads it; every contig named is
// reverse-complemented in memory (the mode then saves a new ace file).
#include "assembly.h"
#include "complementContigs.h"
#include "fuzzSupport.h"
#include "sorvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static SorVel* pSorVel = nullptr;
  if (!pSorVel) {
    setFuzzUsePhdFiles(false);
    writeFuzzFile("complement.ace", soFileOfTestData("small.ace"));
    pSorVel = new SorVel();
    pSorVel->openAssemblyFile(soFuzzPath("complement.ace").c_str());
  }
  const std::string soFile = soWriteFuzzInput("contigs.fof", pData, nSize);
  runFuzzReader([&] {
    complementContigs mode("", soFile.c_str(), "");
    mode.doItMore();
  });
  return 0;
}
