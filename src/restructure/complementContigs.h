#ifndef COMPLEMENTCONTIGS_H
#define COMPLEMENTCONTIGS_H

// The batch mode -complementContigs: opens an assembly, reverse-complements
// every contig named in a file (one name per line) and saves a new ace file.

#include "filename.h"

class complementContigs {
 public:
  FileName filAceFile_;
  FileName filFileOfContigs_;
  FileName filNewAceFile_;  // empty: the next free version of the ace file

  complementContigs(const FileName& filAceFile, const FileName& filFileOfContigs, const FileName& filNewAceFile)
      : filAceFile_(filAceFile), filFileOfContigs_(filFileOfContigs), filNewAceFile_(filNewAceFile) {}

  void doIt();
  // complements the listed contigs of the open assembly
  void doItMore();
};

#endif
