#ifndef PELORUNFINISHINGENGINE_H
#define PELORUNFINISHINGENGINE_H

// The run's finishing engine: the error model of every contig, the
// universal-primer candidates and the greedy choice, and the experiment
// tags. The custom-primer reads need the primer engine, which the program
// installs through pelorunPrimerServices.

#include "pelorun.h"

class pelorunFinishingEngine : public pelorunEngine {
 public:
  void setUnpaddedErrorProbabilitiesAndMore(Contig* pContig) override;
  void setUnpaddedErrorProbabilitiesAndMoreInAllContigs(Assembly* pAssembly) override;
  void checkPelorunReads(Assembly* pAssembly) override;
  void batchFindFinishingReads(Contig* pContig) override;
  void writePelorunExpTagToAceFile(experiment* pExperiment, FILE* pAceFile) override;
  void tagAceFileWithOligosForExperiments(Assembly* pAssembly, FILE* pAceFile) override;
  void pelorunPCR(Assembly* pAssembly) override;
};

#endif
