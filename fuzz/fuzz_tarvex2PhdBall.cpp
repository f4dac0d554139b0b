// The read mapper's output and the locations file as -tarvex2PhdBall reads
// them: the input is split at its first line "=====" into the locations
// file and the mapper output file; the entries go to one phd ball, which
// must read back.
#include <unistd.h>

#include "fuzzSupport.h"
#include "sorvelParameters.h"
#include "tarvex2PhdBall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soInput(reinterpret_cast<const char*>(pData), nSize);
  const size_t nSplit = soInput.find("=====\n");
  writeFuzzFile("locs.txt", nSplit == std::string::npos ? "chr1 10-20\n" : soInput.substr(0, nSplit));
  writeFuzzFile("lane.tarvex", nSplit == std::string::npos ? soInput : soInput.substr(nSplit + 6));
  writeFuzzFile("files.fof", soFuzzPath("lane.tarvex") + "\n");
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->filPhdBallDirectory_ = soFuzzPath("../phdball_dir").c_str();
  pCP->bTarvex2PhdBallSinglePhdBall_ = true;
  pCP->bTarvex2PhdBallCalculateNewLocationsFile_ = true;
  runFuzzReader([&] {
    tarvex2PhdBall(soFuzzPath("files.fof").c_str(), soFuzzPath("locs.txt").c_str(), soFuzzPath("balls.fof").c_str())
        .doIt();
  });
  checkPhdBallReadsBack(soFuzzPath("../phdball_dir/phd.ball.1"));
  unlink(soFuzzPath("../phdball_dir/phd.ball.1").c_str());
  return 0;
}
