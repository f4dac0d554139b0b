#ifndef REMOVEREADS_H
#define REMOVEREADS_H

// The batch modes -removeReads (a file of read names) and -removeContigs (a
// file of contig names whose reads all go): open the assembly, run the
// remove-reads operation with the settings in force, write its report to
// standard error and save the assembly: under -newAceFileName as given, or
// else one version above the highest version of the ace file present.

#include <vector>

#include "filename.h"
#include "rwtptrorderedvector.h"

class Contig;
class LocatedFragment;
class commandLineOptions;

class removeReads {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  FileName filFileOfReads_;
  removeReads(const FileName& filAceFile, const FileName& filNewAceFile, const FileName& filFileOfReads)
      : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile), filFileOfReads_(filFileOfReads) {}
  void doIt();
  void readFileOfReadsToRemove(RWTPtrOrderedVector<LocatedFragment>& aReads);
};

class removeContigs {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  FileName filFileOfContigs_;
  removeContigs(const FileName& filAceFile, const FileName& filNewAceFile, const FileName& filFileOfContigs)
      : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile), filFileOfContigs_(filFileOfContigs) {}
  void doIt();
  void readFileOfContigsToRemove(RWTPtrOrderedVector<LocatedFragment>& aReads);
  void removeDuplicatedContigs(std::vector<Contig*>& aContigs);
};

// The run-mode entries the program's dispatch calls.
void runRemoveReads(const commandLineOptions& options);
void runRemoveContigs(const commandLineOptions& options);

#endif
