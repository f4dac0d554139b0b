/*
 * Starts the pelorun run with the command line's option values as strings and whether each flag
 * was given.
 */
#include "pelorunMode.h"

#include "commandLine.h"
#include "pelorun.h"

void runPelorun(const commandLineOptions& options) {
  pelorun(RWCString(options.soValue(eOptAce).c_str()), 0, nullptr, options.bGiven(eOptContig),
          RWCString(options.soValue(eOptContig).c_str()), RWCString(options.soValue(eOptId).c_str()),
          options.bGiven(eOptDoExperiments), options.bGiven(eOptJustCheckPelorunReads),
          FileName(options.soValue(eOptFileNamesFile).c_str()));
}
