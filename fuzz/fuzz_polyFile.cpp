// A base caller's poly file, read into the single-signal codes of a read
// with pads that hangs off both ends of its contig, once as it lies and once
// complemented. (An empty poly file fails an assertion by design.)
#include <memory>

#include "contig.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"

namespace {

struct readsOfTheTarget {
  std::unique_ptr<Contig> pContig;
  std::unique_ptr<LocatedFragment> pRead;
  std::unique_ptr<LocatedFragment> pComplemented;
  readsOfTheTarget() {
    pContig.reset(new Contig((char*)"Contig1", 2, 0, false, nullptr));
    RWCString soConsensus("acgt*acgtacg**tacgtacgtacgt*acg");
    pContig->setSequence(soConsensus);
    for (bool bComplemented : {false, true}) {
      auto* p = new LocatedFragment(RWCString(bComplemented ? "c" : "r"), bComplemented, pContig.get(), -3);
      RWCString soBases("aa*cacgt*acgtacg**tacgtacgtacgt*acgtt**a");
      p->setSequence(soBases);
      (bComplemented ? pComplemented : pRead).reset(p);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  if (nSize == 0) return 0;
  static readsOfTheTarget reads;
  const std::string soPoly = soWriteFuzzInput("r.poly", pData, nSize);
  for (LocatedFragment* p : {reads.pRead.get(), reads.pComplemented.get()}) {
    VEKValOrderedOffsetVector<char> aCodes(size_t(reads.pContig->length()), "codes");
    for (int n = 1; n <= reads.pContig->length(); ++n) aCodes.append('u');
    runFuzzReader([&] { p->setSingleSignalCodesFromPolyFile(RWCString(soPoly.c_str()), aCodes); });
  }
  return 0;
}
