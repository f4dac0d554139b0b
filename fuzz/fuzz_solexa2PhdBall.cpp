// Illumina input as -solexa2PhdBall reads it: the input is split at its
// first line "=====" into a file x_seq.txt and a file x_prb.txt, listed as
// "x_seq.txt x_prb.txt": recognised as FASTQ, the two are a mate pair;
// recognised as bustard, the first is the sequence file with its quality
// file beside it and the second word is the read-name prefix. The balls
// written must read back.
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "fuzzSupport.h"
#include "solexa2PhdBall.h"
#include "sorvelParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soInput(reinterpret_cast<const char*>(pData), nSize);
  const size_t nSplit = soInput.find("=====\n");
  const std::string soFirst = soInput.substr(0, nSplit);
  const std::string soSecond = nSplit == std::string::npos ? "" : soInput.substr(nSplit + 6);
  writeFuzzFile("x_seq.txt", soFirst);
  writeFuzzFile("x_prb.txt", soSecond);
  writeFuzzFile("files.fof", soFuzzPath("x_seq.txt") + " " + soFuzzPath("x_prb.txt") + "\n");
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->filPhdBallDirectory_ = soFuzzPath("../phdball_dir").c_str();
  pCP->nMaxNumberOfReadsPerPhdBall_ = 3;
  runFuzzReader([&] {
    solexa2PhdBall(soFuzzPath("files.fof").c_str(), soFuzzPath("balls.fof").c_str(), "").doIt();
  });
  // the next input starts with an empty ball directory
  std::vector<std::string> aBalls;
  if (DIR* pDir = opendir(soFuzzPath("../phdball_dir").c_str())) {
    while (const dirent* pEntry = readdir(pDir))
      if (pEntry->d_name[0] != '.') aBalls.push_back(pEntry->d_name);
    closedir(pDir);
  }
  // every ball written, of a failed run too, is whole and reads back
  for (const std::string& so : aBalls) {
    checkPhdBallReadsBack(soFuzzPath("../phdball_dir/" + so));
    unlink(soFuzzPath("../phdball_dir/" + so).c_str());
  }
  return 0;
}
