// An SFF file as -sff2PhdBall's reader reads it, all reads and a list of
// two.
#include "fuzzSupport.h"
#include "readOneSffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soSff = soWriteFuzzInput("reads.sff", pData, nSize);
  for (bool bListed : {false, true}) {
    RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads(0, "aReads");
    vekValOrderedVectorOfRWCString aList(0, "aList");
    aList.append("E3MFGYR02JWQ7T");
    aList.append("r");
    runFuzzReader([&] { readOneSffFile(soSff.c_str(), aReads, bListed, aList); });
    for (int n = 0; n < aReads.length(); ++n) delete aReads[n];
  }
  return 0;
}
