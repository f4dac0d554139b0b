#include "filGetUniqueFilename.h"

#include <string>
#include <unordered_set>

#include "soGetDateTime.h"

namespace {

// Names handed out in the current second; older ones cannot come back,
// because the time is part of the name.
time_t tCurrentSecond = 0;
std::unordered_set<std::string>& namesOfThisSecond() {
  static std::unordered_set<std::string> setNames;
  return setNames;
}

}  // namespace

FileName filGetUniqueFilename(const RWCString& soPrefix, time_t tWhen) {
  std::unordered_set<std::string>& setNames = namesOfThisSecond();
  if (tWhen != tCurrentSecond) {
    setNames.clear();
    tCurrentSecond = tWhen;
  }

  const std::string soBase = std::string(soPrefix.data()) + "." +
                             soFormatDateTime(tWhen, 3).data();
  std::string soName = soBase;
  for (long lSuffix = 2; setNames.count(soName) != 0 ||
                         FileName(soName.c_str()).bFileByThisNameExists();
       ++lSuffix)
    soName = soBase + "_" + std::to_string(lSuffix);
  setNames.insert(soName);
  return FileName(soName.c_str());
}

FileName filGetUniqueFilename(const RWCString& soPrefix) {
  return filGetUniqueFilename(soPrefix, time(nullptr));
}
