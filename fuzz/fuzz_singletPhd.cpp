// A singlet's phd file (in phd_dir) read as the finishing code reads it:
// once for its chemistry and whole-read items, then again for the number of
// bases and the high-quality segment. A DNA line that is not a base, a
// blank and a quality ends the second reader with its check of the line
// (a ProgramLogicError naming readPHDAgainForHighQualitySegment): an
// expected outcome here.
#include <cstdio>
#include <string>

#include "fuzzSupport.h"
#include "readPHDOfSinglet.h"
#include "singletInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFile = soWriteFuzzInput("../phd_dir/s.phd.1", pData, nSize);
  singletInfo info("s", "s.phd.1");
  bool bExpIDFound = false;
  runFuzzReader([&] { readPHDOfSinglet(bExpIDFound, &info); });
  FILE* pFile = fopen(soFile.c_str(), "r");
  if (!pFile) return 0;
  try {
    runFuzzReader([&] { readPHDAgainForHighQualitySegment(&info, pFile); });
  } catch (const ProgramLogicError& e) {
    if (std::string(e.szGetMessage()).find("readPHDAgainForHighQualitySegment") == std::string::npos) {
      fclose(pFile);
      throw;
    }
  }
  fclose(pFile);
  return 0;
}
