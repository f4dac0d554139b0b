// The files of names of -removeReads and -removeContigs (one name a line,
// blanks at either end dropped), read into the restructuring fixture as the
// two modes read them: each name is looked up, names not found are told on
// standard error, and the reads to remove are listed.
#include "assembly.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"
#include "removeReads.h"
#include "sorvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static SorVel* pSorVel = nullptr;
  if (!pSorVel) {
    setFuzzUsePhdFiles(false);
    writeFuzzFile("restructure.ace", soFileOfTestData("restructure.ace"));
    pSorVel = new SorVel();
    pSorVel->openAssemblyFile(soFuzzPath("restructure.ace").c_str());
  }
  const std::string soFile = soWriteFuzzInput("names.txt", pData, nSize);
  runFuzzReader([&] {
    RWTPtrOrderedVector<LocatedFragment> aReads(0, "aReads");
    removeReads reads("", "", soFile.c_str());
    reads.readFileOfReadsToRemove(aReads);
    RWTPtrOrderedVector<LocatedFragment> aReadsOfContigs(0, "aReadsOfContigs");
    removeContigs contigs("", "", soFile.c_str());
    contigs.readFileOfContigsToRemove(aReadsOfContigs);
    // every read listed belongs to the assembly
    for (int n = 0; n < aReads.length() + aReadsOfContigs.length(); ++n) {
      LocatedFragment* p = n < aReads.length() ? aReads[size_t(n)] : aReadsOfContigs[size_t(n - aReads.length())];
      if (pSorVel->pAssembly_->pGetLocatedFragmentByName(p->soGetName()) != p) __builtin_trap();
    }
  });
  return 0;
}
