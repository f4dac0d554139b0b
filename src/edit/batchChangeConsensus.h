#ifndef BATCHCHANGECONSENSUS_H
#define BATCHCHANGECONSENSUS_H

// The batch mode -changeConsensus: consensus bases changed as a file of
// lines lists them ("Contig27 28-30 a": contig, unpadded position or range,
// padded with "*", new base), each range marked with an "edit" consensus
// tag; then the assembly is saved as a new ace file, whose name goes to the
// file named by sorvel.newAceFileFOF. Nothing is journalled.

#include "filename.h"

class Assembly;
class Contig;

class batchChangeConsensus {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  FileName filLocationsToChange_;

  batchChangeConsensus(const FileName& filAceFile, const FileName& filNewAceFile,
                       const FileName& filLocationsToChange)
      : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile), filLocationsToChange_(filLocationsToChange) {}

  void doIt();
  // Applies the file of changes to the open assembly.
  void changeConsensus(Assembly* pAssembly);
};

#endif
