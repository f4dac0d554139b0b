// The edited ace file and a reference FASTA file as -rewriteReference reads
// them: the input is split at its first line "=====" into the ace file and
// the FASTA file, which the reference list names for chrX and chr1.
#include <unistd.h>

#include "fuzzSupport.h"
#include "rewriteReference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soInput(reinterpret_cast<const char*>(pData), nSize);
  const size_t nSplit = soInput.find("=====\n");
  writeFuzzFile("edited.ace", soInput.substr(0, nSplit));
  writeFuzzFile("ref.fa", nSplit == std::string::npos ? ">chrX\nACGT\n" : soInput.substr(nSplit + 6));
  const std::string soFasta = soFuzzPath("ref.fa");
  writeFuzzFile("refs.fof", "chrX " + soFasta + "\nchr1 " + soFasta + "\n");
  unlink((soFasta + ".new").c_str());
  runFuzzReader([&] {
    rewriteReference(soFuzzPath("refs.fof").c_str(), soFuzzPath("new.fof").c_str(), soFuzzPath("edited.ace").c_str(),
                     "")
        .doIt();
  });
  unlink((soFasta + ".new").c_str());
  return 0;
}
