#include "safeOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "vek_exception.h"

safeOutputFile::safeOutputFile(const char* szPath, const char* szErrorText,
                               failureReporter pfnReportFailure)
    : sGivenPath_(szPath), sPath_(szPath), sErrorText_(szErrorText),
      pfnReportFailure_(pfnReportFailure) {
  // A symbolic link to a regular file stays a link: the file it points to
  // gets the new text.
  struct stat statLink;
  struct stat statPointedTo;
  if (lstat(sPath_.c_str(), &statLink) == 0 && S_ISLNK(statLink.st_mode) &&
      stat(sPath_.c_str(), &statPointedTo) == 0 && S_ISREG(statPointedTo.st_mode)) {
    if (char* szResolved = realpath(sPath_.c_str(), nullptr)) {
      sPath_ = szResolved;
      free(szResolved);
    }
  }
  // A file written over keeps its permissions; a new one gets those of any
  // new file of the user.
  mode_t nMask = umask(0);
  umask(nMask);
  mode_t nMode = 0666 & ~nMask;
  struct stat statTarget;
  if (stat(sPath_.c_str(), &statTarget) == 0 && S_ISREG(statTarget.st_mode))
    nMode = statTarget.st_mode & 07777;

  std::string sDir = ".";
  std::string::size_type nSlash = sPath_.rfind('/');
  if (nSlash != std::string::npos) sDir = nSlash == 0 ? "/" : sPath_.substr(0, nSlash);
  sTempPath_ = sDir + "/.sorvelTmpXXXXXX";
  std::string sTemplate = sTempPath_;
  int nFd = mkstemp(&sTemplate[0]);
  if (nFd < 0) report(true, errno);
  sTempPath_ = sTemplate;
  // mkstemp creates the file private
  if (fchmod(nFd, nMode) != 0 || (pFile_ = fdopen(nFd, "w")) == nullptr) {
    int nErrno = errno;
    close(nFd);
    unlink(sTempPath_.c_str());
    report(true, nErrno);
  }
}

safeOutputFile::~safeOutputFile() {
  if (!bCommitted_) {
    if (pFile_) fclose(pFile_);
    unlink(sTempPath_.c_str());
  }
}

void safeOutputFile::fail() {
  int nErrno = errno;
  if (pFile_) fclose(pFile_);
  pFile_ = nullptr;
  unlink(sTempPath_.c_str());
  bCommitted_ = true;  // nothing left to clean up
  report(false, nErrno);
}

void safeOutputFile::report(bool bOpening, int nErrno) {
  if (pfnReportFailure_) pfnReportFailure_(sGivenPath_.c_str(), bOpening, nErrno);
  errno = nErrno;
  throw SysRequestFailed(sErrorText_.c_str(), true);
}

void safeOutputFile::write(const char* sz, size_t n) {
  if (n && fwrite(sz, 1, n, pFile_) != n) fail();
}

void safeOutputFile::write(const char* sz) { write(sz, strlen(sz)); }

void safeOutputFile::commit() {
  if (fflush(pFile_) != 0 || ferror(pFile_) || fsync(fileno(pFile_)) != 0) fail();
  FILE* pFile = pFile_;
  pFile_ = nullptr;
  if (fclose(pFile) != 0) fail();
  if (rename(sTempPath_.c_str(), sPath_.c_str()) != 0) fail();
  bCommitted_ = true;
}
