// The file of consensus changes of -changeConsensus, applied to the small
// edit fixture as the mode does (a fresh assembly for each input).
#include "assembly.h"
#include "batchChangeConsensus.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  static bool bFixture = false;
  if (!bFixture) {
    writeFuzzFile("edits.ace", soFileOfTestData("edits.ace"));
    bFixture = true;
  }
  const std::string soChanges = soWriteFuzzInput("changes.txt", pData, nSize);
  runFuzzReader([&] {
    Assembly assembly(soFuzzPath("edits.ace").c_str(), false, true);
    batchChangeConsensus mode(FileName(soFuzzPath("edits.ace").c_str()), FileName(),
                              FileName(soChanges.c_str()));
    mode.changeConsensus(&assembly);
  });
  return 0;
}
