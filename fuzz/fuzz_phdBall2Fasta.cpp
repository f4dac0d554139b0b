// The phd ball read for its FASTA, quality and FASTQ files, as
// -phdBall2Fasta does.
#include "fuzzSupport.h"
#include "phdBall2Fasta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soBall = soWriteFuzzInput("phd.ball", pData, nSize);
  const FileName filFasta(soFuzzPath("out.fasta").c_str());
  const FileName filFastq(soFuzzPath("out.fastq").c_str());
  runFuzzReader([&] { phdBall2Fasta(FileName(soBall.c_str()), filFasta, filFastq).doIt(); });
  return 0;
}
