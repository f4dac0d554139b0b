// A phd ball (and the ace file made for it) loaded and saved on one thread,
// then on several with small chunks, so that entries and contigs cross
// them: the messages, the reads' phd data and the saved file must be the
// same. A difference is a finding: the target aborts with both sides.
#include "parallelLoadCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(true);
  const std::vector<fuzzPhdSketch> aReads = aSketchPhdBlocks(pData, nSize, 64);
  const std::string soBall = soWriteFuzzInput("../phdball_dir/phd.ball.1", pData, nSize);
  writeFuzzFile("fuzz.ace", soAceFileForPhdData(aReads, nSize % 2 == 1, false, soBall));
  requireSameOnSeveralThreads(nSize);
  return 0;
}
