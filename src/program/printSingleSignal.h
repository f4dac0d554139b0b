#ifndef PRINTSINGLESIGNAL_H
#define PRINTSINGLESIGNAL_H

// The batch mode -singleSignal: opens an assembly and, for every contig long
// enough, lists on standard error each read that covers the given unpadded
// consensus position with its single-signal code there (s one peak, m an
// uncalled peak under the called one, u not known) and its own unpadded
// position.

#include "commandLine.h"
#include "filename.h"
#include "rwcstring.h"

class printSingleSignal {
 public:
  FileName filAceFile_;
  RWCString soUnpaddedConsPos_;

  printSingleSignal(const FileName& filAceFile, const RWCString& soUnpaddedConsPos)
      : filAceFile_(filAceFile), soUnpaddedConsPos_(soUnpaddedConsPos) {}

  // A position text that is not a whole number ends the process with
  // status 1 and its message.
  void doIt();
};

// The run mode's entry point, installed by the program.
void runPrintSingleSignal(const commandLineOptions& options);

#endif
