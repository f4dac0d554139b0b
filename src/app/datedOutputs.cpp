#include "datedOutputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "safeOutputFile.h"
#include "soGetDateTime.h"
#include "vek_exception.h"

namespace {

// No second has this many runs; past it a name that never frees up (a
// directory of such names, say) is a failure, not an endless search.
const long nMostSuffixes = 100000;

// A directory that cannot be looked into counts as free here: creating the
// file then fails with the reason.
bool bAnyFileOfBaseExists(const RWCString& soBase, const std::vector<std::string>& aEndings) {
  for (const std::string& sEnding : aEndings)
    if (access((soBase + sEnding.c_str()).data(), F_OK) == 0) return true;
  return false;
}

[[noreturn]] void failBecauseNoNameIsFree(const RWCString& soStem, const char* szEnding) {
  errno = EEXIST;
  throw SysRequestFailed("no free name for " + soStem + " with the date and time and " + szEnding, true);
}

}  // namespace

RWCString soDatedBase(const RWCString& soStem, time_t tWhen, long nSuffix) {
  RWCString soBase = soStem + "." + soFormatDateTime(tWhen, 3);
  if (nSuffix >= 2) soBase += "_" + RWCString(nSuffix);
  return soBase;
}

RWCString soFirstFreeDatedBase(const RWCString& soStem, time_t tWhen, const std::vector<std::string>& aEndings) {
  for (long n = 1; n <= nMostSuffixes; ++n) {
    const RWCString soBase = soDatedBase(soStem, tWhen, n);
    if (!bAnyFileOfBaseExists(soBase, aEndings)) return soBase;
  }
  failBecauseNoNameIsFree(soStem, aEndings.empty() ? "" : aEndings[0].c_str());
}

FILE* pCreateDatedOutput(const RWCString& soStem, time_t tWhen, const std::vector<std::string>& aEndings,
                         RWCString& soBase) {
  const std::string sClaim = aEndings.empty() ? std::string() : aEndings[0];
  for (long n = 1; n <= nMostSuffixes; ++n) {
    soBase = soDatedBase(soStem, tWhen, n);
    if (bAnyFileOfBaseExists(soBase, aEndings)) continue;
    const RWCString soPath = soBase + sClaim.c_str();
    const int nFd = open(soPath.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // another run created it since it was found free: the next one
    if (nFd < 0 && errno == EEXIST) continue;
    if (nFd < 0) return nullptr;
    FILE* pFile = fdopen(nFd, "w");
    if (!pFile) {
      const int nErrno = errno;
      close(nFd);
      unlink(soPath.data());
      errno = nErrno;
    }
    return pFile;
  }
  soBase = soDatedBase(soStem, tWhen, 1);
  errno = EEXIST;
  return nullptr;
}

RWCString soCommitUnderFreeDatedName(safeOutputFile& file, const RWCString& soStem, time_t tWhen,
                                     const char* szEnding) {
  for (long n = 1; n <= nMostSuffixes; ++n) {
    const RWCString soName = soDatedBase(soStem, tWhen, n) + szEnding;
    if (file.bCommitWithoutReplacing(soName.data())) return soName;
  }
  failBecauseNoNameIsFree(soStem, szEnding);
}
