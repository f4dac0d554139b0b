// The restriction digest's gel sizes file (blocks of a ">" line with an
// enzyme's name, one fragment size per line and a closing "-1"), read into
// the digests of three chosen enzymes as the set-up dialog reads it.
#include "digestForOneEnzyme.h"
#include "digestInputFiles.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soPath = soWriteFuzzInput("fragSizes.txt", pData, nSize);
  RWTValOrderedVector<RWCString> aNames(4, "names");
  RWTPtrOrderedVector<digestForOneEnzyme> aDigests(4, "digests");
  for (const char* sz : {"EcoRI", "HindIII", "ecori"}) {
    aNames.append(sz);
    digestForOneEnzyme* p = new digestForOneEnzyme;
    p->soEnzymeName_ = sz;
    aDigests.append(p);
  }
  runFuzzReader([&] { readActualGelSizesFile(soPath.c_str(), aNames, aDigests); });
  aDigests.clearAndDestroy();
  return 0;
}
