/*
 * Lists a directory once and keeps every entry name, plus, for each name without its version, the
 * highest numeric version seen; later writes are folded in, so the next version is found without
 * listing again.
 */
#include "phdVersionCache.h"

#include <dirent.h>

#include <climits>

#include "vek_exception.h"

void phdVersionCache::noteEntry(const std::string& sEntry) {
  aEntries_.insert(sEntry);
  const std::string::size_type nDot = sEntry.rfind('.');
  // Only a dot that is neither first nor last can end a name before a version: "read.phd.3" gives
  // read.phd and 3, while ".", "..", "x." and "x.12a" add no version.
  if (nDot == std::string::npos || nDot == 0 || nDot + 1 >= sEntry.size()) return;
  long lVersion = 0;
  for (std::string::size_type n = nDot + 1; n < sEntry.size(); ++n) {
    const char c = sEntry[n];
    if (c < '0' || c > '9') return;
    lVersion = lVersion * 10 + (c - '0');
    // a number too large to have a successor cannot be followed; leave it
    if (lVersion >= INT_MAX) return;
  }
  // emplace inserts -1 only for a new name, so version 0 still counts as higher.
  int& nHighest = aHighestVersion_.emplace(sEntry.substr(0, nDot), -1).first->second;
  if ((int)lVersion > nHighest) nHighest = (int)lVersion;
}

void phdVersionCache::listIfNecessary() {
  if (bListed_) return;
  const char* szDirectory = soDirectory_.length() == 0 ? "." : soDirectory_.data();
  DIR* pDir = opendir(szDirectory);
  if (pDir == nullptr) {
    RWCString soMessage = RWCString("error:  unable to open directory: ") + soDirectory_ + "\n";
    throw SysRequestFailed(soMessage.data(), true);
  }
  while (struct dirent* pEntry = readdir(pDir)) noteEntry(pEntry->d_name);
  closedir(pDir);
  // Set only after a full listing; a failed open leaves it unset, so the next call tries again.
  bListed_ = true;
}

bool phdVersionCache::bExists(const RWCString& soName) {
  listIfNecessary();
  return aEntries_.count(std::string(soName.data(), soName.length())) != 0;
}

FileName phdVersionCache::filFindOneHigherThanHighestVersion(const FileName& filName, int nDefault,
                                                             int& nVersion) {
  listIfNecessary();
  const RWCString soBase = filName.soGetBasenameWithoutVersion();
  auto it = aHighestVersion_.find(std::string(soBase.data(), soBase.length()));
  nVersion = it == aHighestVersion_.end() ? nDefault : it->second + 1;
  if (nVersion < nDefault) nVersion = nDefault;
  return FileName(soBase + "." + RWCString((long)nVersion));
}

void phdVersionCache::noteWritten(const RWCString& soName) {
  if (bListed_) noteEntry(std::string(soName.data(), soName.length()));
}
