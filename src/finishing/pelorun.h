#ifndef PELORUN_H
#define PELORUN_H

// The automatic-finishing run (-pelorun): opens one assembly, builds the
// finishing model of the whole assembly, lets every contig worth finishing
// choose its experiments, and writes the choices into the run's dated
// output files and, with -doExperiments, as tags appended to the ace file.
//
// The run's steps that belong to the finishing engine (the error model, the
// per-contig search, the evaluation of earlier experiments' reads, the
// gap-closing PCR, the experiment tags) are reached through pelorunEngine,
// which the program installs at start-up; until one is installed the run
// builds the model and the listings and chooses nothing.

#include <cstdio>

#include "filename.h"
#include "rwcstring.h"

class Assembly;
class Contig;
class experiment;

class pelorunEngine {
 public:
  virtual ~pelorunEngine() = default;
  // The primer match tables of every contig.
  virtual void setContigMatchTablesInAllContigs(Assembly* pAssembly);
  // A contig's error model and finishing arrays.
  virtual void setUnpaddedErrorProbabilitiesAndMore(Contig* pContig);
  // Those of every contig, the lines each writes in the order of the
  // contigs.
  virtual void setUnpaddedErrorProbabilitiesAndMoreInAllContigs(Assembly* pAssembly);
  // A contig's single-subclone arrays.
  virtual void setSingleSubcloneArrays(Contig* pContig);
  // The evaluation of the reads that earlier runs' experiments gave.
  virtual void checkPelorunReads(Assembly* pAssembly);
  // Chooses a contig's experiments, appending them to the assembly's list.
  virtual void batchFindFinishingReads(Contig* pContig);
  // The gap-closing PCR step after every contig.
  virtual void pelorunPCR(Assembly* pAssembly);
  // Appends one chosen experiment's tag (preceded by a newline) to the
  // open ace file.
  virtual void writePelorunExpTagToAceFile(experiment* pExperiment, FILE* pAceFile);
  // Appends the oligo tags of the chosen custom primers to the open ace
  // file.
  virtual void tagAceFileWithOligosForExperiments(Assembly* pAssembly, FILE* pAceFile);
};

// The engine of the run; a default one (choosing nothing) until set.
pelorunEngine* pGetPelorunEngine();
void setPelorunEngine(pelorunEngine* pEngine);

// The run itself, with what main gathered from the command line.
void pelorun(const RWCString& soAceFileName, int nArgc, char** argv, bool bJustOneContig,
             const RWCString& soContigName, const RWCString& soID, bool bDoExperiments,
             bool bJustCheckPelorunReads, const FileName& filFileOfFileNames);

// The run's preparation of the assembly, steps that tests and benchmarks
// run alone: match and position tables, debug lists, the model read, the
// templates and libraries, the list of chosen experiments and the two lists
// of earlier experiment tags.
void preparePelorunAssembly(Assembly* pAssembly);

// Appends every chosen experiment as a tag to the open ace file (a new copy
// of the assembly's ace file, which is never written in place).
void tagAceFileWithExperiments(Assembly* pAssembly, FILE* pAceFile);

#endif
