#ifndef RUNMODEHELPERS_H
#define RUNMODEHELPERS_H

// The helper programs the batch run modes start, each named by a setting.
// A run checks, before its mode does any work, that it can start every
// helper it may need; one it cannot start is an installation error that
// ends the run with status 1. The windows check the same programs where
// they start them, since a window may never need them.

#include "commandLine.h"
#include "filename.h"

class sorvelParameters;

struct runModeHelper {
  int nRunMode;
  const char* szSetting;                   // "sorvel.fullPathnameOfTrindle"
  FileName sorvelParameters::*pmProgram;   // that setting's value
  // whether a run with these settings may start it; null: every run may
  bool (*pfnNeeded)(const sorvelParameters& parameters);
};

// The table, one row per run mode and helper, and its length.
const runModeHelper* pRunModeHelpers(int& nRows);

// Ends the run with status 1 when a helper the run mode may start cannot be
// started, saying so once (the program, why, and its setting). A run mode
// that reads an ace file says first that it cannot open the ace file, as
// it would have without the helper.
void endRunUnlessHelpersOfRunModeCanRun(int nRunMode, const commandLineOptions& options);

#endif
