// An SFF file as -sff2PhdBall's reader reads it, all reads and a list of
// two; the reads it gives are written into a phd ball as the conversion
// writes them, and the ball must read back.
#include <unistd.h>

#include "conversionFiles.h"
#include "fuzzSupport.h"
#include "readOneSffFile.h"
#include "sff2PhdBall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soSff = soWriteFuzzInput("reads.sff", pData, nSize);
  const std::string soBall = soFuzzPath("../phdball_dir/sff.ball");
  for (bool bListed : {false, true}) {
    RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads(0, "aReads");
    vekValOrderedVectorOfRWCString aList(0, "aList");
    aList.append("E3MFGYR02JWQ7T");
    aList.append("r");
    bool bRead = false;
    runFuzzReader([&] {
      readOneSffFile(soSff.c_str(), aReads, bListed, aList);
      bRead = true;
    });
    if (bRead && !bListed) {
      sff2PhdBall conversion(soSff.c_str(), soBall.c_str(), false, "");
      runFuzzReader([&] {
        conversion.pPhdBall_.reset(new conversionOutput(soBall.c_str()));
        conversion.writePhdBall(aReads);
      });
      checkPhdBallReadsBack(soBall);
      unlink(soBall.c_str());
    }
    for (int n = 0; n < aReads.length(); ++n) delete aReads[n];
  }
  return 0;
}
