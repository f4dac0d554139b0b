#include "safeOutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "vek_exception.h"

namespace {

const char szTemporaryPrefix[] = ".sorvelTmp.";

bool bNamedTemporariesOnly = false;

std::string soHostName() {
  char sz[256] = "";
  if (gethostname(sz, sizeof(sz) - 1) != 0) return "unknown";
  sz[sizeof(sz) - 1] = 0;
  // the name goes into file names: no slashes
  std::string so = sz;
  for (char& c : so)
    if (c == '/') c = '_';
  return so.empty() ? "unknown" : so;
}

// ".sorvelTmp.<pid>.<host>." for this process
std::string soOwnTemporaryPrefix() {
  return std::string(szTemporaryPrefix) + std::to_string((long)getpid()) + "." + soHostName() + ".";
}

// The writer's pid of a temporary of this program on this host; 0 for any
// other name.
long nWriterOnThisHost(const char* szName, const std::string& soHost) {
  const size_t nPrefix = sizeof(szTemporaryPrefix) - 1;
  if (strncmp(szName, szTemporaryPrefix, nPrefix) != 0) return 0;
  const char* p = szName + nPrefix;
  char* pEnd = nullptr;
  const long nPid = strtol(p, &pEnd, 10);
  if (pEnd == p || *pEnd != '.' || nPid <= 0) return 0;
  // the host, then one dot and the random part
  const char* szHost = pEnd + 1;
  const char* pLastDot = strrchr(szHost, '.');
  if (!pLastDot || size_t(pLastDot - szHost) != soHost.size() || strncmp(szHost, soHost.data(), soHost.size()) != 0)
    return 0;
  return nPid;
}

// Directories already cleaned by this process, with the time.
std::mutex cleanedMutex;
std::map<std::string, std::chrono::steady_clock::time_point>& aCleaned() {
  static std::map<std::string, std::chrono::steady_clock::time_point> a;
  return a;
}

bool bCleanedRecently(const std::string& soDirectory) {
  const auto tNow = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(cleanedMutex);
  auto it = aCleaned().find(soDirectory);
  if (it != aCleaned().end() && tNow - it->second < std::chrono::minutes(1)) return true;
  aCleaned()[soDirectory] = tNow;
  return false;
}

// A file of the directory that holds no name (O_TMPFILE); -1 where the file
// system has none.
int nOpenUnnamed(const std::string& soDirectory, mode_t nMode) {
#ifdef O_TMPFILE
  if (bNamedTemporariesOnly) return -1;
  const int nFd = open(soDirectory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, nMode);
  if (nFd < 0) return -1;
  // giving it its name later goes through /proc
  const std::string soProc = "/proc/self/fd/" + std::to_string(nFd);
  if (access(soProc.c_str(), F_OK) != 0) {
    close(nFd);
    return -1;
  }
  return nFd;
#else
  (void)soDirectory;
  (void)nMode;
  return -1;
#endif
}

}  // namespace

int safeOutputFile::nRemoveTemporariesOfEndedWriters(const char* szDirectory) {
  DIR* pDir = opendir(szDirectory);
  if (!pDir) return 0;
  const std::string soHost = soHostName();
  const long nOwnPid = (long)getpid();
  int nRemoved = 0;
  while (struct dirent* pEntry = readdir(pDir)) {
    const long nPid = nWriterOnThisHost(pEntry->d_name, soHost);
    if (nPid == 0 || nPid == nOwnPid) continue;
    // a writer that still runs (or a new process that got its number)
    // keeps its file
    if (kill(pid_t(nPid), 0) == 0 || errno != ESRCH) continue;
    if (unlinkat(dirfd(pDir), pEntry->d_name, 0) == 0) ++nRemoved;
  }
  closedir(pDir);
  return nRemoved;
}

void safeOutputFile::setNamedTemporariesOnly(bool bNamedOnly) { bNamedTemporariesOnly = bNamedOnly; }

std::string safeOutputFile::soNewTemporaryName() const {
  static const char szLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 random{std::random_device{}()};
  std::string so = sDirectory_ + "/" + soOwnTemporaryPrefix();
  for (int n = 0; n < 6; ++n) so += szLetters[random() % (sizeof(szLetters) - 1)];
  return so;
}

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

  sDirectory_ = ".";
  std::string::size_type nSlash = sPath_.rfind('/');
  if (nSlash != std::string::npos) sDirectory_ = nSlash == 0 ? "/" : sPath_.substr(0, nSlash);
  if (!bCleanedRecently(sDirectory_)) nRemoveTemporariesOfEndedWriters(sDirectory_.c_str());

  int nFd = nOpenUnnamed(sDirectory_, nMode);
  if (nFd < 0) {
    sTempPath_ = sDirectory_ + "/" + soOwnTemporaryPrefix() + "XXXXXX";
    nFd = mkstemp(&sTempPath_[0]);
    if (nFd < 0) report(true, errno);
  }
  // mkstemp creates the file private, and O_TMPFILE heeds the umask
  if (fchmod(nFd, nMode) != 0 || (pFile_ = fdopen(nFd, "w")) == nullptr) {
    int nErrno = errno;
    close(nFd);
    if (!sTempPath_.empty()) unlink(sTempPath_.c_str());
    report(true, nErrno);
  }
}

safeOutputFile::~safeOutputFile() {
  if (!bCommitted_) {
    if (pFile_) fclose(pFile_);
    if (!sTempPath_.empty()) unlink(sTempPath_.c_str());
  }
}

void safeOutputFile::fail() {
  int nErrno = errno;
  if (pFile_) fclose(pFile_);
  pFile_ = nullptr;
  if (!sTempPath_.empty()) unlink(sTempPath_.c_str());
  bCommitted_ = true;  // nothing left to clean up
  report(false, nErrno);
}

void safeOutputFile::report(bool bOpening, int nErrno) {
  if (pfnReportFailure_) pfnReportFailure_(sGivenPath_.c_str(), bOpening, nErrno);
  errno = nErrno;
  throw SysRequestFailed(sErrorText_.c_str(), true);
}

void safeOutputFile::write(const char* sz, size_t n) {
  if (bParked_) unpark();
  if (n && fwrite(sz, 1, n, pFile_) != n) fail();
}

void safeOutputFile::write(const char* sz) { write(sz, strlen(sz)); }

void safeOutputFile::nameTemporary() {
  if (!sTempPath_.empty()) return;
  // the unnamed file gets a temporary name in the directory
  const std::string soProc = "/proc/self/fd/" + std::to_string(fileno(pFile_));
  for (int nTry = 0;; ++nTry) {
    const std::string soName = soNewTemporaryName();
    if (linkat(AT_FDCWD, soProc.c_str(), AT_FDCWD, soName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      sTempPath_ = soName;
      return;
    }
    if (errno != EEXIST || nTry == 100) fail();
  }
}

void safeOutputFile::park() {
  if (!pFile_ || bParked_) return;
  if (fflush(pFile_) != 0 || ferror(pFile_)) fail();
  nameTemporary();
  FILE* pFile = pFile_;
  pFile_ = nullptr;
  bParked_ = true;
  if (fclose(pFile) != 0) fail();
}

void safeOutputFile::unpark() {
  bParked_ = false;
  pFile_ = fopen(sTempPath_.c_str(), "ae");
  if (!pFile_) fail();
}

void safeOutputFile::closeUnderTemporaryName() {
  if (bParked_) unpark();
  if (!pFile_) return;
  if (fflush(pFile_) != 0 || ferror(pFile_) || fsync(fileno(pFile_)) != 0) fail();
  nameTemporary();
  FILE* pFile = pFile_;
  pFile_ = nullptr;
  if (fclose(pFile) != 0) fail();
}

void safeOutputFile::commit() {
  closeUnderTemporaryName();
  if (rename(sTempPath_.c_str(), sPath_.c_str()) != 0) fail();
  bCommitted_ = true;
  syncDirectory();
}

bool safeOutputFile::bCommitWithoutReplacing(const std::string& sPath) {
  closeUnderTemporaryName();
  int nResult = renameat2(AT_FDCWD, sTempPath_.c_str(), AT_FDCWD, sPath.c_str(), RENAME_NOREPLACE);
  if (nResult != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // a file system without that kind of rename: a new link never replaces
    // a file either
    nResult = link(sTempPath_.c_str(), sPath.c_str());
    if (nResult == 0) unlink(sTempPath_.c_str());
  }
  if (nResult != 0) {
    if (errno == EEXIST) return false;
    fail();
  }
  bCommitted_ = true;
  sPath_ = sPath;
  syncDirectory();
  return true;
}

void safeOutputFile::syncDirectory() {
  // the new name lasts once the directory is synced too
  const int nDirectory = open(sDirectory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nDirectory >= 0) {
    fsync(nDirectory);
    close(nDirectory);
  }
}

long long nCopyWholeFileInto(const char* szFrom, safeOutputFile& out) {
  FILE* pIn = fopen(szFrom, "r");
  if (!pIn) throw SysRequestFailed((std::string("could not open file ") + szFrom).c_str(), true);
  struct stat st;
  const bool bStat = fstat(fileno(pIn), &st) == 0;
  char aBuffer[1 << 16];
  size_t n = 0;
  long long nCopied = 0;
  try {
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pIn)) > 0) {
      out.write(aBuffer, n);
      nCopied += (long long)n;
    }
  } catch (...) {
    fclose(pIn);
    throw;
  }
  const bool bReadError = ferror(pIn) != 0;
  const int nErrno = errno;
  fclose(pIn);
  if (bReadError) {
    errno = nErrno;
    throw SysRequestFailed((std::string("could not read ") + szFrom).c_str(), true);
  }
  if (!bStat || nCopied < (long long)st.st_size)
    throw SysRequestFailed((std::string("could not read all of ") + szFrom + ": it was " +
                            std::to_string((long long)st.st_size) + " bytes long, " + std::to_string(nCopied) +
                            " were read")
                               .c_str());
  return nCopied;
}
