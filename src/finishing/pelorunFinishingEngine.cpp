// The finishing engine of the run: every contig's error model and search.

#include "pelorunFinishingEngine.h"

#include <cerrno>
#include <memory>
#include <cstring>
#include <sstream>
#include <unordered_set>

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
#include "subcloneTTemplate.h"

void pelorunFinishingEngine::setUnpaddedErrorProbabilitiesAndMore(Contig* pContig) {
  contigFinishing::pGet(pContig)->setUnpaddedErrorProbabilitiesAndMore();
}

void pelorunFinishingEngine::setUnpaddedErrorProbabilitiesAndMoreInAllContigs(Assembly* pAssembly) {
  contigFinishing::setUnpaddedErrorProbabilitiesAndMoreInAllContigs(pAssembly);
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

void pelorunFinishingEngine::tagAceFileWithOligosForExperiments(Assembly* pAssembly, FILE* pAceFile) {
  std::ostringstream ace;
  std::unordered_set<Contig*> aContigsWithPositions;
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  for (int n = 0; pList && n < pList->length(); ++n) {
    experiment* pExp = (*pList)[n];
    if (pExp->nReadType_ != nCustomPrimerWalk || !pExp->pCustomPrimer_) continue;
    ace << "\n";
    // complemented exactly when the contig's flag equals the read's top strand
    // nothing edits a contig while the tags are written: its padded
    // positions are made when the first of its primers is tagged
    Contig* pContig = pExp->pCustomPrimer_->pContig_;
    const bool bMakePositions = aContigsWithPositions.insert(pContig).second;
    std::unique_ptr<oligoTag> pTag(pMakeOligoTagForPrimer(pExp->pCustomPrimer_, pExp->bCloneNotSubcloneTemplate_,
                                                          pExp->pContig_->bComplemented_ == pExp->bTopStrandNotBottomStrand_,
                                                          pExp->nOligoNumber_, RWCString(), bMakePositions));
    pTag->writeTagToAceFile(ace);
  }
  auto* pPCRTags = static_cast<RWTPtrOrderedVector<oligoTag>*>(pAssembly->pChosenPrimersForPelorunPCR_);
  for (int n = 0; pPCRTags && n < pPCRTags->length(); ++n) (*pPCRTags)[n]->writeTagToAceFile(ace);
  const std::string sText = ace.str();
  // a failed write shows in the file's error flag, checked when it is named
  fwrite(sText.data(), 1, sText.size(), pAceFile);
}

void pelorunFinishingEngine::pelorunPCR(Assembly* pAssembly) {
  installMultiplexPCR();
  ::pelorunPCR(pAssembly);
}
