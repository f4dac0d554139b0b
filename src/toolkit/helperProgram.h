#ifndef HELPERPROGRAM_H
#define HELPERPROGRAM_H

// Whether the program a setting names (its first word; the rest are its
// options) can be started at all, checked before a run depends on it.

#include <string>

#include "rwcstring.h"

// Why the program cannot be started (no such file, a directory, not
// executable, no program named, not found in PATH), or empty when it can.
std::string soWhyProgramCannotBeRun(const std::string& soSettingValue);

// The one message for a run that needs the program a setting names and
// cannot start it: the program's path, the reason and the setting.
RWCString soCannotRunHelperMessage(const char* szSettingName, const std::string& soSettingValue,
                                   const std::string& soWhy);

#endif
