// An ace file loaded and saved on one thread, then on several with small
// chunks, so that contigs cross them (with phd files, which the project
// lacks, for inputs of even length, without them for odd lengths): the
// messages, the contigs and reads and the saved file must be the same. A
// difference is a finding: the target aborts with both sides.
#include "parallelLoadCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(nSize % 2 == 0);
  soWriteFuzzInput("fuzz.ace", pData, nSize);
  requireSameOnSeveralThreads(nSize);
  return 0;
}
