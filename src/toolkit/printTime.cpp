#include "printTime.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "toolkitHooks.h"

namespace {

// The clock of the reports when the parameter object does not keep one:
// the time this module was initialised, then the time of the last report.
time_t tOwnMark = time(nullptr);
bool bOwnMarkIsLater = false;

}  // namespace

RWCString soFormatElapsedTime(const RWCString& soLabel, long lSeconds) {
  std::string soLine = soLabel.data();
  if (lSeconds <= 60) {
    soLine += " " + std::to_string(lSeconds) + "\n";
  } else {
    char szSeconds[8];
    std::snprintf(szSeconds, sizeof(szSeconds), "%02ld", lSeconds % 60);
    soLine += " " + std::to_string(lSeconds / 60) + ":" + szSeconds + "\n";
  }
  return RWCString(soLine.c_str());
}

void printTime(const RWCString& soLabel) {
  toolkitHooks& hooks = getToolkitHooks();
  const time_t tNow = time(nullptr);
  time_t tMark = tOwnMark;
  if (hooks.ptStartTime && !bOwnMarkIsLater) tMark = *hooks.ptStartTime;

  const long lSeconds = static_cast<long>(difftime(tNow, tMark));
  std::cerr << soFormatElapsedTime(soLabel, lSeconds).data() << std::flush;

  if (hooks.pfnSetStartTime) {
    hooks.pfnSetStartTime(tNow);
    bOwnMarkIsLater = false;
  } else {
    tOwnMark = tNow;
    bOwnMarkIsLater = true;
  }
}
