// The pipeline's control file as -addFlowcells reads it back under its
// lock, and the words of flowcell lines through the checks that touch no
// directory (lanes, first read length, tiles per lane).
#include "fuzzSupport.h"
#include "nextOmbryPipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soControl = soWriteFuzzInput("control.txt", pData, nSize);
  runFuzzReader([&] {
    nextOmbryPipeline pipeline(soControl.c_str(), "");
    pipeline.openAndLockControlFile();
    pipeline.readControlFile();
    // every word of the file as a lanes word, a read length and a tile count
    const std::string so(reinterpret_cast<const char*>(pData), nSize);
    size_t n = 0;
    while (n < so.size()) {
      const size_t nEnd = so.find_first_of(" \t\n", n);
      const std::string soWord = so.substr(n, nEnd == std::string::npos ? std::string::npos : nEnd - n);
      unsigned uLanes = 0;
      nextOmbryPipeline::bParseLanes(soWord.c_str(), uLanes);
      pipeline.bCheckFirstReadLength(soWord.c_str());
      pipeline.bCheckTilesPerLane(soWord.c_str());
      if (nEnd == std::string::npos) break;
      n = nEnd + 1;
    }
    pipeline.unlockAndCloseControlFile();
  });
  return 0;
}
