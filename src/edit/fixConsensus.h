#ifndef FIXCONSENSUS_H
#define FIXCONSENSUS_H

// The batch mode -fixConsensus: every contig's consensus recomputed from its
// reads, each changed base tagged "automatedEdit" with its old base, and the
// assembly saved as a new version that does not exist yet.

#include "filename.h"

class fixConsensus {
 public:
  FileName filAceFile_;
  // given with -newAceFilename, or empty; the name finally used
  FileName filNewAceFile_;

  fixConsensus(const FileName& filAceFile, const FileName& filNewAceFile)
      : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile) {}

  void doIt();
  void saveAssembly();
};

#endif
