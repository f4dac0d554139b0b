/*
 * Makes per-run directories named prefix, pid, ".", host and a mkdtemp tail, and records them in a
 * process-wide set whose members an atexit handler removes. It also removes the directories of
 * ended runs on this host, whose pid no longer names a process. Older directories with a bare
 * six-character tail are removed once nothing in them has changed for a given time.
 */
#include "runTemporaryDirectory.h"

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <vector>

#include "vek_exception.h"

std::string runTemporaryDirectory::soThisHost() {
  char sz[256] = "";
  if (gethostname(sz, sizeof(sz) - 1) != 0) return "unknown";
  // The terminator is forced because gethostname may leave none when it truncates.
  sz[sizeof(sz) - 1] = 0;
  std::string so = sz;
  // Dots and slashes become underscores, so the host part adds no path separator and no dot to
  // confuse the "pid.host.tail" parsing: "node1.lab" gives "node1_lab".
  for (char& c : so)
    if (c == '/' || c == '.') c = '_';
  return so.empty() ? "unknown" : so;
}

namespace {

// the directories of this process that still exist, removed at exit
std::mutex directoriesMutex;
std::set<std::string>& aLiveDirectories() {
  // Allocated and never freed, so the atexit handler can still use the set however static objects
  // are torn down.
  static std::set<std::string>* p = new std::set<std::string>;
  return *p;
}

void removeLiveDirectoriesAtExit() {
  std::lock_guard<std::mutex> lock(directoriesMutex);
  for (const std::string& so : aLiveDirectories()) runTemporaryDirectory::removeTree(so);
  aLiveDirectories().clear();
}

// The walk is depth-first, so each directory (FTW_DP) comes after its contents. Errors are ignored
// and 0 keeps the walk going.
int nRemoveEntry(const char* szPath, const struct stat*, int nType, struct FTW*) {
  if (nType == FTW_DP)
    rmdir(szPath);
  else
    unlink(szPath);
  return 0;
}

}  // namespace

void runTemporaryDirectory::removeTree(const std::string& soPath) {
  // FTW_PHYS removes a symbolic link itself and never walks into its target.
  nftw(soPath.c_str(), nRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

int runTemporaryDirectory::nRemoveDirectoriesOfEndedRuns(const std::string& soParent, const std::string& soPrefix) {
  DIR* pDir = opendir(soParent.empty() ? "." : soParent.c_str());
  if (!pDir) return 0;
  const std::string soHost = soThisHost();
  int nRemoved = 0;
  while (struct dirent* pEntry = readdir(pDir)) {
    const char* szName = pEntry->d_name;
    if (strncmp(szName, soPrefix.c_str(), soPrefix.size()) != 0) continue;
    const char* p = szName + soPrefix.size();
    char* pEnd = nullptr;
    const long nPid = strtol(p, &pEnd, 10);
    // The name must have the prefix, then a positive decimal pid, then a dot. This process's own
    // directories are never touched.
    if (pEnd == p || *pEnd != '.' || nPid <= 0 || nPid == long(getpid())) continue;
    const std::string soRest = pEnd + 1;
    // The rest must be this host, a dot and six characters. With host "node1", "node1.ab12Cd" has
    // length 5 + 7 = 12.
    if (soRest.size() != soHost.size() + 7 || soRest.compare(0, soHost.size(), soHost) != 0 ||
        soRest[soHost.size()] != '.')
      continue;
    // a run that still goes on (or a process that got its number) keeps it
    if (kill(pid_t(nPid), 0) == 0 || errno != ESRCH) continue;
    // Only ESRCH proves that no process has the pid. EPERM means one exists but belongs to someone
    // else.
    removeTree((soParent.empty() ? std::string(".") : soParent) + "/" + szName);
    ++nRemoved;
  }
  closedir(pDir);
  return nRemoved;
}

bool runTemporaryDirectory::bMake(const std::string& soParent, const std::string& soPrefix,
                                  bool bRemoveEndedRunsFirst) {
  const std::string soDirectory = soParent.empty() ? "." : soParent;
  if (bRemoveEndedRunsFirst) nRemoveDirectoriesOfEndedRuns(soDirectory, soPrefix);
  std::string soTemplate =
      soDirectory + "/" + soPrefix + std::to_string(long(getpid())) + "." + soThisHost() + ".XXXXXX";
  // mkdtemp fills in the XXXXXX in the string's own buffer, so soTemplate becomes the path made.
  if (!mkdtemp(&soTemplate[0])) return false;
  soPath_ = soTemplate;
  static std::once_flag registered;
  // The exit handler is registered only once, however many directories are made.
  std::call_once(registered, [] { atexit(removeLiveDirectoriesAtExit); });
  std::lock_guard<std::mutex> lock(directoriesMutex);
  aLiveDirectories().insert(soPath_);
  return true;
}

runTemporaryDirectory::runTemporaryDirectory(const std::string& soParent, const std::string& soPrefix) {
  if (!bMake(soParent, soPrefix, true))
    throw SysRequestFailed(
        ("could not make a directory for temporary files in " + (soParent.empty() ? std::string(".") : soParent))
            .c_str(),
        true);
}

runTemporaryDirectory::runTemporaryDirectory(const std::string& soParent, const std::string& soPrefix,
                                             const std::nothrow_t&, bool bRemoveEndedRunsFirst) {
  // On failure the path stays empty, so remove() and the destructor then do nothing.
  bMake(soParent, soPrefix, bRemoveEndedRunsFirst);
}

std::string runTemporaryDirectory::soSystemTemporaryDirectory() {
  const char* sz = getenv("TMPDIR");
  std::string so = sz && *sz ? sz : "/tmp";
  while (so.size() > 1 && so.back() == '/') so.pop_back();
  return so;
}

namespace {
// The nftw callback takes no user data, so the newest time goes through this variable. scanMutex
// keeps concurrent scans from sharing it.
time_t lNewestChange = 0;
int nNoteChange(const char*, const struct stat* pStat, int, struct FTW*) {
  if (pStat && pStat->st_mtime > lNewestChange) lNewestChange = pStat->st_mtime;
  return 0;
}
}  // namespace

int runTemporaryDirectory::nRemoveOldFormDirectories(const std::string& soParent, const std::string& soOldPrefix,
                                                     long nSecondsUnchanged) {
  const std::string soDirectory = soParent.empty() ? "." : soParent;
  DIR* pDir = opendir(soDirectory.c_str());
  if (!pDir) return 0;
  std::vector<std::string> aCandidates;
  while (struct dirent* pEntry = readdir(pDir)) {
    const char* szName = pEntry->d_name;
    if (strncmp(szName, soOldPrefix.c_str(), soOldPrefix.size()) != 0) continue;
    const char* szTail = szName + soOldPrefix.size();
    // Only a tail of exactly six letters or digits, as mkdtemp makes, qualifies.
    if (strlen(szTail) != 6) continue;
    bool bMkdtempTail = true;
    for (const char* p = szTail; *p; ++p)
      if (!isalnum(static_cast<unsigned char>(*p))) bMkdtempTail = false;
    if (bMkdtempTail) aCandidates.push_back(soDirectory + "/" + szName);
  }
  closedir(pDir);
  int nRemoved = 0;
  static std::mutex scanMutex;
  std::lock_guard<std::mutex> lock(scanMutex);
  for (const std::string& soPath : aCandidates) {
    struct stat st;
    // lstat is used so a symbolic link is never taken for a directory, and only directories owned
    // by the effective user are considered.
    if (lstat(soPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
    lNewestChange = 0;
    nftw(soPath.c_str(), nNoteChange, 16, FTW_PHYS);
    // A walk that recorded no time, or a change newer than nSecondsUnchanged, keeps the directory.
    if (lNewestChange == 0 || time(nullptr) - lNewestChange < nSecondsUnchanged) continue;
    removeTree(soPath);
    ++nRemoved;
  }
  return nRemoved;
}

void runTemporaryDirectory::remove() {
  if (soPath_.empty()) return;
  removeTree(soPath_);
  std::lock_guard<std::mutex> lock(directoriesMutex);
  // Erased from the set so that the exit handler does not try to remove it again.
  aLiveDirectories().erase(soPath_);
  soPath_.clear();
}

runTemporaryDirectory::~runTemporaryDirectory() { remove(); }
