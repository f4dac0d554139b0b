// A regions file of the BAM-to-ace conversion, read, sorted, merged and
// checked as -bam2Ace reads it before it makes anything.
#include "bam2Ace.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soRegions = soWriteFuzzInput("r.regions", pData, nSize);
  bam2Ace conversion("", "", FileName(soRegions.c_str()), "", "");
  runFuzzReader([&] {
    conversion.readRegionsFile();
    for (const std::unique_ptr<region>& p : conversion.aRegions_) aTagGroupsOf(p->soTags_);
  });
  return 0;
}
