// The finishing engine of the run: every contig's error model and search.

#include "pelorunFinishingEngine.h"

#include "contigFinishing.h"
#include "evalExpCluster.h"
#include "pelorunAssembly.h"
#include "experiment.h"

void pelorunFinishingEngine::setUnpaddedErrorProbabilitiesAndMore(Contig* pContig) {
  contigFinishing::pGet(pContig)->setUnpaddedErrorProbabilitiesAndMore();
}

void pelorunFinishingEngine::batchFindFinishingReads(Contig* pContig) {
  contigFinishing::pGet(pContig)->batchFindFinishingReads();
}

void pelorunFinishingEngine::writePelorunExpTagToAceFile(experiment* pExperiment, FILE* pAceFile) {
  pExperiment->writePelorunExpTagToAceFile(pAceFile);
}

void pelorunFinishingEngine::checkPelorunReads(Assembly* pAssembly) {
  installExperimentEvaluation();
  ::checkPelorunReads(pAssembly);
}
