#ifndef AUTOEDIT_H
#define AUTOEDIT_H

// The batch mode -autoEdit: automatic edits over one assembly, each step
// chosen by a setting, saved as a new numbered version of the ace file.

#include "filename.h"

class autoEdit {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;

  autoEdit(const FileName& filAceFile, const FileName& filNewAceFile);
  void doIt();
  void openAutoEditOutputFile(const FileName& filAceFile);
  void doItMore();
  void saveAssembly();
  void makeFakeRead();
  void mergeAssembly();

  FileName filOutputFile_;
};

class Assembly;

// The secondary assembly of the run's merge (null before one); it is kept
// to the end of the process.
Assembly* pMergedSecondaryAssemblyOfRun();

// One above the highest numbered version of a name in its own directory
// (names compared literally; 1 when there is none), the directory kept.
FileName filNextFreeVersionInItsDirectory(const FileName& fil);

#endif
