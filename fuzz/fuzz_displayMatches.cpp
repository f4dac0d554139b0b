// The file of potential joins of -displayMatches and -makeJoins (the
// "printPotentialJoins {" block of ALIGNMENT lines), read into the small
// test assembly as the two modes read it; every match read is kept in the
// list, as the list window would show it.
#include "assembly.h"
#include "displayMatches.h"
#include "fuzzSupport.h"
#include "sorvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static SorVel* pSorVel = nullptr;
  if (!pSorVel) {
    setFuzzUsePhdFiles(false);
    writeFuzzFile("matches.ace", soFileOfTestData("small.ace"));
    pSorVel = new SorVel();
    pSorVel->openAssemblyFile(soFuzzPath("matches.ace").c_str());
  }
  const std::string soFile = soWriteFuzzInput("matches.txt", pData, nSize);
  displayMatches matches(soFile.c_str());
  runFuzzReader([&] { matches.readFile(); });
  return 0;
}
