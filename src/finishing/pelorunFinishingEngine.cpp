// The finishing engine of the run: every contig's error model and search.

#include "pelorunFinishingEngine.h"

#include <cerrno>
#include <memory>
#include <cstring>
#include <fstream>

#include "assembly.h"
#include "contig.h"
#include "contigFinishing.h"
#include "oligoTag.h"
#include "pelorunPCR.h"
#include "pickCombinationsOfPCRPrimers.h"
#include "primerOligoTag.h"
#include "vek_exception.h"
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

void pelorunFinishingEngine::tagAceFileWithOligosForExperiments(Assembly* pAssembly) {
  const RWCString& soAce = pAssembly->soAceFileName_;
  std::ofstream ace(soAce.data(), std::ios::app);
  if (!ace) throw SysRequestFailed("Unable to open file " + soAce + "for append " + RWCString(strerror(errno)));
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  for (int n = 0; pList && n < pList->length(); ++n) {
    experiment* pExp = (*pList)[n];
    if (pExp->nReadType_ != nCustomPrimerWalk || !pExp->pCustomPrimer_) continue;
    ace << "\n";
    // complemented exactly when the contig's flag equals the read's top strand
    std::unique_ptr<oligoTag> pTag(pMakeOligoTagForPrimer(pExp->pCustomPrimer_, pExp->bCloneNotSubcloneTemplate_,
                                                          pExp->pContig_->bComplemented_ == pExp->bTopStrandNotBottomStrand_,
                                                          pExp->nOligoNumber_, RWCString()));
    pTag->writeTagToAceFile(ace);
  }
  auto* pPCRTags = static_cast<RWTPtrOrderedVector<oligoTag>*>(pAssembly->pChosenPrimersForPelorunPCR_);
  for (int n = 0; pPCRTags && n < pPCRTags->length(); ++n) (*pPCRTags)[n]->writeTagToAceFile(ace);
  ace.flush();
  if (!ace) throw SysRequestFailed("could not append the oligo tags to " + soAce, true);
}

void pelorunFinishingEngine::pelorunPCR(Assembly* pAssembly) {
  installMultiplexPCR();
  ::pelorunPCR(pAssembly);
}
