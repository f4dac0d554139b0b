/*
 * Copies one file onto another. A destination that is not a regular file is written in place.
 * Otherwise the bytes go to a temporary file beside the real target; it gets the target's mode, is
 * synced and closed, and then renamed over the target. Any failure throws after the temporary file
 * is unlinked.
 */
#include "copyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vek_exception.h"

namespace {

void throwCannotOpen(const FileName& fil, const char* szHow, int nError) {
  RWCString soMessage = RWCString("cannot open file ") + fil + " for " + szHow + ". " +
                        RWCString(static_cast<long>(nError)) + ": " + strerror(nError) + "\n";
  throw InputDataError(soMessage.data());
}

[[noreturn]] void throwSystemError(const RWCString& soMessage, int nError) {
  errno = nError;
  throw SysRequestFailed(soMessage.data(), true);
}

// The permissions a newly created file gets: 0666 less the umask.
mode_t modeForNewFile() {
  // umask can only be read by setting it, so the old mask is restored at once.
  const mode_t nMask = umask(0);
  umask(nMask);
  return static_cast<mode_t>(0666 & ~nMask);
}

// Copies everything from pSource to the descriptor nTarget.
// Returns 0 or the errno of the failure; bReadFailed tells which side.
int nCopyContents(FILE* pSource, int nTarget, bool& bReadFailed) {
  std::vector<char> aBuffer(1 << 16);
  bReadFailed = false;
  for (;;) {
    const size_t nRead = fread(aBuffer.data(), 1, aBuffer.size(), pSource);
    if (nRead > 0) {
      size_t nDone = 0;
      while (nDone < nRead) {
        const ssize_t nWritten = write(nTarget, aBuffer.data() + nDone, nRead - nDone);
        if (nWritten < 0) {
          // A write interrupted by a signal is retried at the same offset.
          if (errno == EINTR) continue;
          return errno;
        }
        nDone += static_cast<size_t>(nWritten);
      }
    }
    // A short read means end of file or an error, and ferror tells them apart.
    if (nRead < aBuffer.size()) {
      if (ferror(pSource)) {
        bReadFailed = true;
        return errno != 0 ? errno : EIO;
      }
      return 0;
    }
  }
}

}  // namespace

void copyFiles(const FileName& filSource, const FileName& filDestination) {
  FILE* pSource = fopen(filSource.data(), "r");
  if (pSource == nullptr) throwCannotOpen(filSource, "reading", errno);

  // Where the bytes finally go: through a symbolic link to its target.
  std::string soTarget = filDestination.data();
  struct stat statTarget;
  const bool bTargetExists = stat(soTarget.c_str(), &statTarget) == 0;
  if (bTargetExists) {
    // An existing destination that cannot be written is refused before a temporary file is made.
    if (access(soTarget.c_str(), W_OK) != 0) {
      const int nError = errno;
      fclose(pSource);
      throwCannotOpen(filDestination, "writing", nError);
    }
    struct stat statLink;
    // Following a symbolic link makes the rename replace the link's target, not the link; if
    // realpath fails, the link path is kept.
    if (lstat(soTarget.c_str(), &statLink) == 0 && S_ISLNK(statLink.st_mode)) {
      char* szResolved = realpath(soTarget.c_str(), nullptr);
      if (szResolved) {
        soTarget = szResolved;
        free(szResolved);
      }
    }
  }

  // Something that is not a regular file (a device, a pipe) is written in
  // place; there is nothing to replace.
  if (bTargetExists && !S_ISREG(statTarget.st_mode)) {
    const int nTarget = open(soTarget.c_str(), O_WRONLY | O_TRUNC);
    if (nTarget < 0) {
      const int nError = errno;
      fclose(pSource);
      throwCannotOpen(filDestination, "writing", nError);
    }
    bool bReadFailed = false;
    const int nError = nCopyContents(pSource, nTarget, bReadFailed);
    fclose(pSource);
    // A failed close is reported only when the copy itself succeeded.
    const int nCloseError = close(nTarget) != 0 ? errno : 0;
    if (nError != 0)
      throwSystemError(RWCString(bReadFailed ? "error reading file " : "error writing file ") +
                           (bReadFailed ? filSource : filDestination) + "\n",
                       nError);
    if (nCloseError != 0)
      throwSystemError(RWCString("error closing file ") + filDestination + "\n", nCloseError);
    return;
  }

  const size_t nSlash = soTarget.rfind('/');
  // The temporary file is made in the target's own directory, so the rename stays within one file
  // system.
  const std::string soDirectory = nSlash == std::string::npos ? "" : soTarget.substr(0, nSlash + 1);
  std::string soTemplate = soDirectory + ".copy.XXXXXX";
  std::vector<char> aTemplate(soTemplate.begin(), soTemplate.end());
  aTemplate.push_back('\0');
  const int nTemp = mkstemp(aTemplate.data());
  if (nTemp < 0) {
    const int nError = errno;
    fclose(pSource);
    throwCannotOpen(filDestination, "writing", nError);
  }
  const std::string soTemp = aTemplate.data();
  // An existing target keeps its permission bits; a new file gets 0666 less the umask.
  const mode_t nMode = bTargetExists ? (statTarget.st_mode & 07777) : modeForNewFile();

  int nError = 0;
  RWCString soWhat;
  bool bReadFailed = false;
  if (fchmod(nTemp, nMode) != 0) {
    nError = errno;
    soWhat = RWCString("error writing file ") + filDestination + "\n";
  }
  if (nError == 0) {
    nError = nCopyContents(pSource, nTemp, bReadFailed);
    if (nError != 0)
      soWhat = RWCString(bReadFailed ? "error reading file " : "error writing file ") +
               (bReadFailed ? filSource : filDestination) + "\n";
  }
  fclose(pSource);
  // The data is synced before the rename, so the new name points only at contents that were
  // flushed.
  if (nError == 0 && fsync(nTemp) != 0) {
    nError = errno;
    soWhat = RWCString("error writing file ") + filDestination + "\n";
  }
  if (close(nTemp) != 0 && nError == 0) {
    nError = errno;
    soWhat = RWCString("error closing file ") + filDestination + "\n";
  }
  // Each step runs only while no earlier error is recorded, so the message keeps the first
  // failure.
  if (nError == 0 && rename(soTemp.c_str(), soTarget.c_str()) != 0) {
    nError = errno;
    soWhat = RWCString("Cannot rename ") + soTemp.c_str() + " to " + filDestination + "\n";
  }
  // On any failure the temporary file is removed, and the destination has not been renamed over.
  if (nError != 0) {
    unlink(soTemp.c_str());
    throwSystemError(soWhat, nError);
  }
}
