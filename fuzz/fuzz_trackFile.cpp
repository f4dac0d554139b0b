// A custom-track file (BED or wig fixedStep) read into a track for the
// sequences 1 and chr7 over a reference range, the scan for its example
// sequence names, and the splice-site lookups on what was kept.
#include <memory>

#include "customTrack.h"
#include "fuzzSupport.h"
#include "trackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFile = soWriteFuzzInput("track.bed", pData, nSize);
  for (const char* szSequence : {"1", "chr7"}) {
    customTrack track(50, nullptr, FileName(soFile.c_str()), szSequence, 1001, 3000);
    runFuzzReader([&] {
      readTrackFile(&track, "Contig1");
      for (int nRef : {-5, 0, 1000, 1500, 2999, 3001}) {
        bool bNone = false;
        track.nGetNextSpliceSite(nRef, bNone);
        track.nGetPrevSpliceSite(nRef, bNone);
      }
    });
  }
  std::vector<RWCString> aNames;
  runFuzzReader([&] { readFileForExampleSequences(FileName(soFile.c_str()), aNames); });
  return 0;
}
