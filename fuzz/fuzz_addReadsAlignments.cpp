// The comparison program's alignment file of the add-reads engine (the
// -addReads form, with its phd-ball header), read against the small edit
// fixture; every read it names gets made-up bases so that the placing steps
// run on the alignments too (a fresh assembly for each input).
#include <cstdio>

#include "addNewReads.h"
#include "assembly.h"
#include "contig.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  static bool bFixture = false;
  if (!bFixture) {
    writeFuzzFile("edits.ace", soFileOfTestData("edits.ace"));
    bFixture = true;
  }
  const std::string soAlignments = soWriteFuzzInput("alignments", pData, nSize);
  runFuzzReader([&] {
    Assembly assembly(soFuzzPath("edits.ace").c_str(), false, true);
    Assembly::setCurrentAssembly(&assembly);
    addNewReads engine(addNewReads::nExistingAlignments, FileName());
    engine.readAlignmentFile(FileName(soAlignments.c_str()));
    for (int n = 0; n < engine.aTrindleInfoForReads_.length(); ++n) {
      LocatedFragment* pRead = engine.aTrindleInfoForReads_[n]->pLocFrag_;
      if (pRead->pSeqOmbryCalledBases_) continue;
      Sequence* pCalls = new Sequence();
      const int nBases = 60 + n % 7;
      for (int i = 0; i < nBases; ++i) pCalls->appendNtide(Ntide("acgt"[i % 4], (unsigned char)(20 + i % 30)));
      pRead->pSeqOmbryCalledBases_ = pCalls;
      pRead->bPHDRead_ = true;
    }
    engine.insertPadsInContigs();
    engine.insertPadsInNewReadsAndSetReadBases();
    engine.convertVectorTagsToXsInNewReads();
    engine.recalculateConsensusQualityValues();
  });
  return 0;
}
