#include "addReadsModes.h"

#include "addNewReadsWithExistingAlignments.h"
#include "commandLine.h"
#include "runModeDispatch.h"
#include "runModes.h"

void runAddReads(const commandLineOptions& options) {
  addNewReadsWithExistingAlignments mode(FileName(options.soValue(eOptAce).c_str()),
                                         FileName(options.soValue(eOptNewAceFileName).c_str()),
                                         FileName(options.soValue(eOptAddReads).c_str()),
                                         RWCString(options.soValue(eOptChem).c_str()));
  mode.doIt();
}

void installAddReadsRunModes() { setRunModeEntryPoint(nRunModeAddReads, runAddReads); }
