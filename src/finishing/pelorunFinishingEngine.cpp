// The finishing engine of the run: every contig's error model and search.

#include "pelorunFinishingEngine.h"

#include <cerrno>
#include <memory>
#include <cstring>
#include <fstream>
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

namespace {

// The oligo tag of a chosen custom primer, as pMakeOligoTagForPrimer makes
// it, except that the contig's padded positions are made only the first
// time one of its primers is tagged: nothing edits a contig while the tags
// are written, and making them anew for every primer cost a pass over the
// whole contig per primer.
oligoTag* pOligoTagOfChosenPrimer(primerType* p, bool bWholeCloneTemplate, bool bComplemented, int nOligoNumber,
                                  std::unordered_set<Contig*>& aContigsWithPositions) {
  Contig* pContig = p->pContig_;
  Assembly* pAssembly = pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
  RWCString soName;
  if (pAssembly)
    soName = nOligoNumber == -1 ? pAssembly->soGetNextOligoName() : pAssembly->soGetOligoNameFromOligoNumber(nOligoNumber);
  RWCString soTemplates;
  if (bWholeCloneTemplate) {
    soTemplates = "clone";
  } else {
    for (subcloneTTemplate* pTemplate : p->pSubcloneTemplates_) {
      if (!pTemplate) continue;
      if (!soTemplates.isNull()) soTemplates += " ";
      soTemplates += pTemplate->soTemplateName_;
    }
  }
  if (aContigsWithPositions.insert(pContig).second) pContig->setPaddedPositionsArray();
  return new oligoTag(pContig, pContig->nPaddedIndex(p->nUnpaddedStart_), pContig->nPaddedIndex(p->nUnpaddedEnd_),
                      "sorvel", "", false, soName, RWCString(p->pBases_, (size_t)p->nPrimerLength_),
                      (int)(p->dMeltingTemperature_ + 0.5), bComplemented, soTemplates, RWCString());
}

}  // namespace

void pelorunFinishingEngine::tagAceFileWithOligosForExperiments(Assembly* pAssembly) {
  const RWCString& soAce = pAssembly->soAceFileName_;
  std::ofstream ace(soAce.data(), std::ios::app);
  if (!ace) throw SysRequestFailed("Unable to open file " + soAce + "for append " + RWCString(strerror(errno)));
  std::unordered_set<Contig*> aContigsWithPositions;
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  for (int n = 0; pList && n < pList->length(); ++n) {
    experiment* pExp = (*pList)[n];
    if (pExp->nReadType_ != nCustomPrimerWalk || !pExp->pCustomPrimer_) continue;
    ace << "\n";
    // complemented exactly when the contig's flag equals the read's top strand
    std::unique_ptr<oligoTag> pTag(pOligoTagOfChosenPrimer(pExp->pCustomPrimer_, pExp->bCloneNotSubcloneTemplate_,
                                                           pExp->pContig_->bComplemented_ == pExp->bTopStrandNotBottomStrand_,
                                                           pExp->nOligoNumber_, aContigsWithPositions));
    pTag->writeTagToAceFile(ace);
  }
  auto* pPCRTags = static_cast<RWTPtrOrderedVector<oligoTag>*>(pAssembly->pChosenPrimersForPelorunPCR_);
  for (int n = 0; pPCRTags && n < pPCRTags->length(); ++n) (*pPCRTags)[n]->writeTagToAceFile(ace);
  ace.flush();
  if (!ace) throw SysRequestFailed("could not append the oligo tags to " + soAce, true);
  // an error the system reports only when the file is closed counts too
  ace.close();
  if (ace.fail()) throw SysRequestFailed("could not append the oligo tags to " + soAce, true);
}

void pelorunFinishingEngine::pelorunPCR(Assembly* pAssembly) {
  installMultiplexPCR();
  ::pelorunPCR(pAssembly);
}
