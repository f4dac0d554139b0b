// A phd ball, read at start-up for an ace file whose reads are the ball's
// blocks (their names, versions and bases), complemented for inputs of odd
// length.
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(true);
  const std::vector<fuzzPhdSketch> aReads = aSketchPhdBlocks(pData, nSize, 64);
  const std::string soBall = soWriteFuzzInput("../phdball_dir/phd.ball.1", pData, nSize);
  writeFuzzFile("fuzz.ace", soAceFileForPhdData(aReads, nSize % 2 == 1, false, soBall));
  runFuzzReader([] { loadFuzzAssembly("fuzz.ace"); });
  return 0;
}
