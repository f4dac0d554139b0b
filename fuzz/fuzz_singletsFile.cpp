// The singlets file (FASTA) that the search for a string in all reads also
// searches, read for an exact and an approximate query; every hit becomes a
// navigation entry, which is freed here.
#include "fuzzSupport.h"
#include "gotoItem.h"
#include "stringSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFile = soWriteFuzzInput("a.fasta.screen.singlets", pData, nSize);
  long lHits = 0;
  const searchHitSink sink = [&lHits](gotoItem* pItem) {
    ++lHits;
    delete pItem;
  };
  runFuzzReader([&] {
    searchReadsInSingletsFile("acgtn", sink, nSearchMethodExact, 0, FileName(soFile.c_str()));
    searchReadsInSingletsFile("gattacagattaca", sink, nSearchMethodApproximate, 15, FileName(soFile.c_str()));
  });
  return 0;
}
