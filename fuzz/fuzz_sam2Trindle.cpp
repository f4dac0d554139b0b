// A SAM file as -sam2Trindle reads it, converted into a phd ball and an
// alignment file; the ball must read back.
#include <unistd.h>

#include "fuzzSupport.h"
#include "sam2Trindle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soSam = soWriteFuzzInput("in.sam", pData, nSize);
  const std::string soBall = soFuzzPath("../phdball_dir/sam.ball");
  unlink(soBall.c_str());
  runFuzzReader([&] {
    sam2Trindle(soSam.c_str(), "", soBall.c_str(), "", "solexa", soFuzzPath("aligned.txt").c_str()).doIt();
  });
  checkPhdBallReadsBack(soBall);
  unlink(soBall.c_str());
  return 0;
}
