// The file of primer regions of -autoPCRAmplify, read against the small
// test assembly as the mode reads it; every region accepted is searched
// for its PCR primer pair.
#include "assembly.h"
#include "autoPCRAmplify.h"
#include "createPrimerCandidates.h"
#include "fuzzSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static SorVel* pSorVel = nullptr;
  if (!pSorVel) {
    setFuzzUsePhdFiles(false);
    writeFuzzFile("regions.ace", soFileOfTestData("small.ace"));
    pSorVel = new SorVel();
    pSorVel->openAssemblyFile(soFuzzPath("regions.ace").c_str());
    setContigMatchTablesInAllContigs(Assembly::pGetCurrentAssembly());
    Assembly::pGetCurrentAssembly()->setAllPaddedPositionsArrays();
    sorvelParameters::pGlobalSorvelParameters_->setParametersForSequencingPrimersNotPCRPrimers(false);
  }
  const std::string soFile = soWriteFuzzInput("regions.txt", pData, nSize);
  runFuzzReader([&] {
    autoPCRAmplify mode(soFuzzPath("regions.ace").c_str(), soFile.c_str());
    mode.readFileOfPrimerRegions();
    for (int n = 0; n < mode.aRegions_.length(); ++n) mode.aRegions_[n]->findPCRPrimerPair();
  });
  return 0;
}
