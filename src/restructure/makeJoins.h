#ifndef MAKEJOINS_H
#define MAKEJOINS_H

// The batch mode -makeJoins: opens an assembly, makes every join that a file
// of sequence matches marks "do" (without any window) and saves a new ace
// file.

#include "filename.h"

class displayMatches;

class makeJoins {
 public:
  FileName filAceFile_;
  FileName filMatches_;
  FileName filNewAceFile_;  // empty: the next free version of the ace file

  makeJoins(const FileName& filAceFile, const FileName& filMatches, const FileName& filNewAceFile)
      : filAceFile_(filAceFile), filMatches_(filMatches), filNewAceFile_(filNewAceFile) {}

  // The whole run; a failure ends the process with status 1, nothing saved.
  void doIt();
  // Reads the matches and makes the joins on the open assembly.
  void doItMore();
  void saveAssembly();
  // The joins of a list already read, until no "do" match is left.
  static void makeAllJoins(displayMatches* pMatches);
};

#endif
