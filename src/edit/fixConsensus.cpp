#include "fixConsensus.h"

#include <cstdio>

#include "assembly.h"
#include "assemblyLoader.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "contig.h"
#include "sorvel.h"
#include "sorvelParameters.h"

void fixConsensus::doIt() {
  automatedSorvelInit(filAceFile_);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bRecalculateQualities = pCP && pCP->bFixConsensusRecalculateQualities_;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    pContig->recalculateConsensusBases(1, pContig->length(), true, bRecalculateQualities);
    // columns may have turned into pads or out of them
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
    pContig->setChanged();
  }
  saveAssembly();
}

void fixConsensus::saveAssembly() {
  // The next version, raised above every version present in the directory
  // it goes to, so that no existing file is overwritten.
  filNewAceFile_ = filChooseNewAceFileName(filAceFile_, filNewAceFile_);
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  FILE* pOutput = pCP && pCP->pLog_ ? pCP->pLog_ : stdout;
  fprintf(pOutput, "writing new ace file %s\n", filNewAceFile_.data());
  saveAssemblyOfBatchRun(SorVel::pGlobalSorVel_->pAssembly_, filNewAceFile_);
}
