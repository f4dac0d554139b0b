#ifndef AUTOPCRAMPLIFY_H
#define AUTOPCRAMPLIFY_H

// The batch PCR mode -autoPCRAmplify: for every line of a file of regions
// (an id, two contig ranges with the direction of the primer at each, and
// "biggest" or "smallest"), the best acceptable PCR primer pair, written as
// a PRIMER_PAIR block into a dated output file named in
// "autoPCRAmplify.fof".

#include "filename.h"
#include "regionToAmplify.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

// The form of a line, quoted in the messages about bad lines.
extern const char soUsage[];

// The run header at the top of the output file. The program installs the
// shared header of the batch modes here; until then a short one (command
// line, ace file, date, version) is written.
extern void (*pfnPrintAutoPCRAmplifyRunHeader)(const RWCString& soAceFileName, const RWCString& soID);

class autoPCRAmplify {
 public:
  RWTPtrOrderedVector<regionToAmplify> aRegions_;
  FileName filAceFile_;
  FileName filFileOfPrimerRegions_;

  autoPCRAmplify(const FileName& filAceFile, const FileName& filFileOfPrimerRegions);
  ~autoPCRAmplify();
  autoPCRAmplify(const autoPCRAmplify&) = delete;
  autoPCRAmplify& operator=(const autoPCRAmplify&) = delete;

  void doIt();
  void openAutoPCRAmplifyOutputFile(const FileName& filAceFile);
  // Reads every line into aRegions_; each bad line is reported on standard
  // error and skipped (a file of bad lines only gives no region). An
  // unreadable file ends the process with status 1.
  void readFileOfPrimerRegions();
  // One "left-right" field; on failure the message goes to standard error.
  void parseRange(const RWCString& soLine, const RWCString& soRange, int& nStart, int& nEnd, bool& bError);

 private:
  int nLineNumber_ = 0;
  void reportBadLine(const RWCString& soMessage);
};

// The entry point of the run mode.
void runAutoPCRAmplify(const FileName& filAceFile, const FileName& filFileOfPrimerRegions);

#endif
