#ifndef HELPERPROGRAMS_H
#define HELPERPROGRAMS_H

// A batch run that needs a helper program checks it once, before it does
// any work that depends on it.

#include "rwcstring.h"

// Ends the run with status 1 when the program named by the setting (its
// name, e.g. "sorvel.fullPathnameOfTrindle", and its value) cannot be
// started at all, saying so once: on standard error and in the run's log.
void endRunUnlessHelperProgramCanRun(const char* szSettingName, const RWCString& soSettingValue);

#endif
