#ifndef RUNMODEDISPATCH_H
#define RUNMODEDISPATCH_H

#include "commandLine.h"

// The entry point of one run mode: runs the mode to its end and returns when
// it has succeeded; any failure is thrown.
typedef void (*runModeEntryPoint)(const commandLineOptions& options);

// Runs the run mode that the command line asked for: the first batch mode
// whose word was given, in the dispatch order, or else the editor. A mode
// that this build cannot run throws InputDataError
// ("run mode <word> is not available in this version").
void dispatchRunMode(const commandLineOptions& options);

// The run mode that dispatchRunMode runs for the command line.
int nChosenRunMode(const commandLineOptions& options);

// Fills the hooks that only the chosen run mode needs; dispatchRunMode does
// it first.
void installHooksOfRunMode(const commandLineOptions& options);

// True when this build has an entry point for the run mode.
bool bRunModeIsAvailable(int nRunMode);

// A placeholder for a site's own program: says how to build one.
void miscProgram(const std::string& soOption);

#endif
