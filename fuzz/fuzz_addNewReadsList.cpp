// The reads list of -addNewReadsFromPhdBall (a read a line, optionally
// with the contig and the stretch of it where the read should align), read
// as the mode reads it before it opens the assembly; every read listed is
// checked to be there once with its target as parsed (a list of no read,
// empty or of blank lines, is read as such).
#include <set>
#include <string>

#include "addNewReads2.h"
#include "fuzzSupport.h"
#include "targetedRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFile = soWriteFuzzInput("readsList.txt", pData, nSize);
  addNewReads2 mode("", "", soFile.c_str(), "", "");
  runFuzzReader([&] {
    mode.readListOfTargetedReads();
    std::set<std::string> aNames;
    for (const targetedRead* p : mode.aTargetedReads_) {
      if (p->soReadName_.isNull() || !aNames.insert(p->soReadName_.data()).second) __builtin_trap();
      if (!p->bContigStartEndNull_ && p->soContig_.isNull()) __builtin_trap();
    }
  });
  return 0;
}
