/*
 * Gives a group of written outputs their final names in a way that can be undone after a crash.
 * nameAll closes each output under its temporary name and records its device, inode and absolute
 * target. It writes and syncs a note listing them, then for each output in add order links any
 * older file aside and commits the output. If a step throws, the names given so far are taken back
 * and the note goes. nUndoUnfinishedNamings reads the notes left by dead processes of this host
 * and either keeps their outputs or takes them back. aKept_ runs parallel to apFiles_, and sNote_
 * is non-empty exactly while this object owns a note.
 */
#include "outputsNamedTogether.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "runTemporaryDirectory.h"
#include "safeOutputFile.h"
#include "vek_exception.h"

namespace {

// nWriterOfNote parses the note prefix, nameAll builds kept names from the kept prefix, and an
// undo pass only acts on a note whose first line equals the header.
const char szNotePrefix[] = ".sorvelNaming.";
const char szKeptPrefix[] = ".sorvelKept.";
const char szNoteHeader[] = "sorvel naming note";

// A path starting with '/' is returned as given. Any other path is joined to the current
// directory, so it still resolves if the directory changes later. If getcwd fails, the path stays
// relative. "." and ".." are kept as written.
std::string soAbsolute(const std::string& sPath) {
  if (!sPath.empty() && sPath[0] == '/') return sPath;
  char* szCwd = getcwd(nullptr, 0);
  if (!szCwd) return sPath;
  std::string so = std::string(szCwd) + "/" + sPath;
  free(szCwd);
  return so;
}

// Examples: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string soDirectoryOf(const std::string& sPath) {
  const std::string::size_type n = sPath.rfind('/');
  if (n == std::string::npos) return ".";
  return n == 0 ? "/" : sPath.substr(0, n);
}

// An fsync on the directory makes name creations and removals in it durable. If the open or the
// fsync fails, that is ignored.
void syncDirectory(const std::string& sDirectory) {
  const int nDirectory = open(sDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nDirectory >= 0) {
    fsync(nDirectory);
    close(nDirectory);
  }
}

// The process that wrote a note of this host, or 0 when the name is no note
// of this host.
long nWriterOfNote(const char* szName, const std::string& soHost) {
  // A valid name is ".sorvelNaming.<pid>.<host>." followed by the six characters mkstemp filled
  // in, so the rest after the pid is the host plus 7 characters. For example, with host "h1",
  // ".sorvelNaming.42.h1.ab12CD" leaves "h1.ab12CD", which has 9 = 2 + 7 characters, and gives 42.
  // A note of another host gives 0, since kill can only probe local processes.
  const size_t nPrefix = sizeof(szNotePrefix) - 1;
  if (strncmp(szName, szNotePrefix, nPrefix) != 0) return 0;
  const char* p = szName + nPrefix;
  char* pEnd = nullptr;
  const long nPid = strtol(p, &pEnd, 10);
  if (pEnd == p || *pEnd != '.' || nPid <= 0) return 0;
  const std::string soRest = pEnd + 1;
  if (soRest.size() != soHost.size() + 7 || soRest.compare(0, soHost.size(), soHost) != 0 ||
      soRest[soHost.size()] != '.')
    return 0;
  return nPid;
}

// For tests only: how long to wait before each name is given, so that a
// test can stop a run in the midst of naming its outputs.
void pauseIfTesting() {
  // A value that is not a number makes atol return 0, so there is no pause. Milliseconds are
  // multiplied by 1000 for usleep.
  const char* sz = getenv("SORVEL_TEST_NAMING_PAUSE_MS");
  const long nMilliseconds = sz ? atol(sz) : 0L;
  if (nMilliseconds > 0) usleep(useconds_t(nMilliseconds) * 1000);
}

// lstat does not follow a symbolic link at the path, so the link itself must carry the recorded
// device and inode.
bool bSameFile(const std::string& sPath, unsigned long long nDevice, unsigned long long nInode) {
  struct stat st;
  return lstat(sPath.c_str(), &st) == 0 && (unsigned long long)st.st_dev == nDevice &&
         (unsigned long long)st.st_ino == nInode;
}

}  // namespace

// An empty directory means the current one.
outputsNamedTogether::outputsNamedTogether(const std::string& sNoteDirectory)
    : sNoteDirectory_(sNoteDirectory.empty() ? std::string(".") : sNoteDirectory) {}

// This also runs when finished() was never called. It removes the note and every kept copy, and a
// later undo pass cannot see them.
outputsNamedTogether::~outputsNamedTogether() { removeNote(); }

// Ownership is not taken. The pointer must stay valid through nameAll, including its rollback. The
// order of add calls is the naming order.
void outputsNamedTogether::add(safeOutputFile* pFile) { apFiles_.push_back(pFile); }

// The path is made absolute now, against the current directory at the time of this call.
void outputsNamedTogether::setLastFile(const std::string& sPath) { sLastFile_ = soAbsolute(sPath); }

// A no-op without a note, so finished(), a failure and the destructor can all call it. Kept copies
// are unlinked first, and only directories where an unlink succeeded are synced. Only then are the
// note and its directory removed and synced.
void outputsNamedTogether::removeNote() {
  if (sNote_.empty()) return;
  std::set<std::string> aDirectories;
  for (const std::string& sKept : aKept_)
    if (!sKept.empty() && unlink(sKept.c_str()) == 0) aDirectories.insert(soDirectoryOf(sKept));
  aKept_.clear();
  for (const std::string& s : aDirectories) syncDirectory(s);
  unlink(sNote_.c_str());
  syncDirectory(sNoteDirectory_);
  sNote_.clear();
}

// The file whose name the output is about to take gets a second name, so
// that it can have its name back.
void outputsNamedTogether::keepOlderFile(size_t nFile) {
  // An empty slot means nameAll found no regular file at the target. The hard link gives the older
  // file a second name, so it survives when the commit replaces the target. If the kept name
  // exists (EEXIST), it is removed and the link is tried once more.
  std::string& sKept = aKept_[nFile];
  if (sKept.empty()) return;
  const std::string& sTarget = apFiles_[nFile]->sTargetPath();
  if (link(sTarget.c_str(), sKept.c_str()) == 0) return;
  if (errno == EEXIST && unlink(sKept.c_str()) == 0 && link(sTarget.c_str(), sKept.c_str()) == 0) return;
  // errno here comes from the last failed link or unlink. If the target has vanished meanwhile,
  // the rollback must unlink rather than rename, which the cleared slot tells it.
  if (errno == ENOENT && access(sTarget.c_str(), F_OK) != 0) {
    sKept.clear();  // gone meanwhile: nothing to keep
    return;
  }
  // The message is built before the slot is cleared because it names the kept path. Clearing the
  // slot makes the catch in nameAll unlink this target rather than rename.
  const std::string sWhat = "could not keep " + sTarget + " as " + sKept + " while naming the outputs";
  sKept.clear();
  throw SysRequestFailed(sWhat.c_str(), true);
}

void outputsNamedTogether::nameAll() {
  // The note text is the header, then for each output "file <dev> <ino> <absolute target>" with an
  // optional "kept <path>". After that come an optional "last <path>" and "replaces <dev> <ino>",
  // then "end".
  std::string sText = std::string(szNoteHeader) + "\n";
  struct timespec tNow;
  clock_gettime(CLOCK_REALTIME, &tNow);
  // The stamp is pid, host, then seconds and nanoseconds joined without a separator. For example,
  // pid 42, host h1, 100 s and 5 ns give "42.h1.1005". The file index appended later keeps kept
  // names distinct within one run.
  const std::string sStamp = std::to_string(long(getpid())) + "." + runTemporaryDirectory::soThisHost() + "." +
                             std::to_string((long long)tNow.tv_sec) + std::to_string((long long)tNow.tv_nsec);
  // Every slot starts empty and is filled only for targets holding a regular file.
  aKept_.assign(apFiles_.size(), std::string());
  for (size_t nFile = 0; nFile < apFiles_.size(); ++nFile) {
    safeOutputFile* p = apFiles_[nFile];
    // The identity recorded is that of the closed temporary file. The undo pass later compares it
    // with whatever sits at the target path.
    p->closeUnderTemporaryName();
    struct stat st;
    if (stat(p->sTemporaryPath().c_str(), &st) != 0)
      throw SysRequestFailed(("could not find the written file " + p->sTemporaryPath()).c_str(), true);
    const std::string sTarget = soAbsolute(p->sTargetPath());
    sText += "file " + std::to_string((unsigned long long)st.st_dev) + " " +
             std::to_string((unsigned long long)st.st_ino) + " " + sTarget + "\n";
    struct stat stOlder;
    // A symbolic link, a directory or nothing at the target gets no kept slot, so a rollback just
    // unlinks the new name.
    if (lstat(sTarget.c_str(), &stOlder) == 0 && S_ISREG(stOlder.st_mode)) {
      aKept_[nFile] = soDirectoryOf(sTarget) + "/" + szKeptPrefix + sStamp + "." + std::to_string(nFile);
      sText += "kept " + aKept_[nFile] + "\n";
    }
  }
  if (!sLastFile_.empty()) {
    sText += "last " + sLastFile_ + "\n";
    // a file of that name there already (a user's ace file that the run
    // writes over) is not the run's: only a file of another identity is
    struct stat st;
    // The identity of a file already at the last path when the note is written. An undo pass does
    // not take that file as this run's own.
    if (lstat(sLastFile_.c_str(), &st) == 0)
      sText += "replaces " + std::to_string((unsigned long long)st.st_dev) + " " +
               std::to_string((unsigned long long)st.st_ino) + "\n";
  }
  sText += "end\n";

  // mkstemp replaces the trailing XXXXXX in place, hence the writable &sNote[0]. The pid and host
  // in the name are what nWriterOfNote reads back.
  std::string sNote = sNoteDirectory_ + "/" + szNotePrefix + std::to_string(long(getpid())) + "." +
                      runTemporaryDirectory::soThisHost() + ".XXXXXX";
  const int nFd = mkstemp(&sNote[0]);
  if (nFd < 0)
    throw SysRequestFailed(("could not write a file in " + sNoteDirectory_ + " before naming the outputs").c_str(),
                           true);
  // Set right after creation, so removeNote deletes the note even when the writing below throws.
  sNote_ = sNote;
  size_t nDone = 0;
  // EINTR retries the write. A zero or failed write ends the loop with nDone short, which makes
  // bWritten false.
  while (nDone < sText.size()) {
    const ssize_t n = ::write(nFd, sText.data() + nDone, sText.size() - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    nDone += size_t(n);
  }
  const bool bWritten = nDone == sText.size() && fsync(nFd) == 0;
  // The errno of a failed write or fsync is saved before close and restored for the exception.
  const int nErrno = errno;
  if (close(nFd) != 0 || !bWritten) {
    errno = nErrno;
    throw SysRequestFailed(("could not write " + sNote_).c_str(), true);
  }
  // The note's name is made durable before any target is replaced.
  syncDirectory(sNoteDirectory_);

  // nNamed counts the committed outputs. When output k throws, only outputs 0 to k-1 are taken
  // back; output k was never committed.
  size_t nNamed = 0;
  try {
    for (; nNamed < apFiles_.size(); ++nNamed) {
      // A test-only delay, taken before every name.
      pauseIfTesting();
      keepOlderFile(nNamed);
      apFiles_[nNamed]->commit();
    }
  } catch (...) {
    // a name that cannot be given: the names given so far go too, and the
    // files they had replaced have them back
    for (size_t n = 0; n < nNamed; ++n) {
      const std::string& sTarget = apFiles_[n]->sTargetPath();
      // The kept older file is renamed back over the target. With nothing kept, or when that
      // rename fails, the new name is simply unlinked.
      if (aKept_[n].empty() || rename(aKept_[n].c_str(), sTarget.c_str()) != 0) unlink(sTarget.c_str());
    }
    // This also unlinks any kept copy that was not renamed back, such as the one made for the
    // output whose commit failed. The original exception is then rethrown.
    removeNote();
    throw;
  }
  // Without a caller's last file, the outputs are whole once all are committed. Otherwise
  // finished() or the destructor removes the note.
  if (sLastFile_.empty()) removeNote();
}

void outputsNamedTogether::finished() { removeNote(); }

int outputsNamedTogether::nUndoUnfinishedNamings(const std::string& sDirectory) {
  // An empty directory means the current one. An unreadable directory gives 0.
  const std::string sDir = sDirectory.empty() ? std::string(".") : sDirectory;
  DIR* pDir = opendir(sDir.c_str());
  if (!pDir) return 0;
  const std::string soHost = runTemporaryDirectory::soThisHost();
  std::vector<std::string> aNotes;
  while (const dirent* pEntry = readdir(pDir)) {
    const long nPid = nWriterOfNote(pEntry->d_name, soHost);
    // Names that are not notes, notes of other hosts and this process's own notes are passed over.
    if (nPid == 0 || nPid == long(getpid())) continue;
    // a run that still goes on (or a process that got its number) keeps it
    if (kill(pid_t(nPid), 0) == 0 || errno != ESRCH) continue;
    // Notes are gathered first, so the directory scan ends before anything in it is renamed or
    // removed.
    aNotes.push_back(sDir + "/" + pEntry->d_name);
  }
  closedir(pDir);

  for (const std::string& sNote : aNotes) {
    std::ifstream in(sNote);
    std::string sLine;
    struct fileEntry {
      unsigned long long nDevice, nInode;
      std::string sPath;
      std::string sKept;  // where the file it replaced was kept
    };
    std::vector<fileEntry> aFiles;
    std::string sLast;
    bool bReplaces = false;
    unsigned long long nReplacedDevice = 0, nReplacedInode = 0;
    bool bHeader = false, bEnd = false;
    while (std::getline(in, sLine)) {
      if (!bHeader) {
        // The first line must be the header. Any line out of form stops parsing with bEnd still
        // false, so that note is only deleted.
        bHeader = sLine == szNoteHeader;
        if (!bHeader) break;
      } else if (sLine == "end") {
        bEnd = true;
        break;
      } else if (sLine.compare(0, 5, "file ") == 0) {
        std::istringstream words(sLine.substr(5));
        fileEntry e{0, 0, "", ""};
        // Device and inode come first. The rest of the line, with one leading space dropped, is
        // the path, so paths with spaces stay whole.
        if (!(words >> e.nDevice >> e.nInode)) break;
        std::getline(words, e.sPath);
        if (!e.sPath.empty() && e.sPath[0] == ' ') e.sPath.erase(0, 1);
        aFiles.push_back(e);
      } else if (sLine.compare(0, 5, "kept ") == 0 && !aFiles.empty()) {
        // A "kept" line belongs to the "file" line just before it.
        aFiles.back().sKept = sLine.substr(5);
      } else if (sLine.compare(0, 5, "last ") == 0) {
        sLast = sLine.substr(5);
      } else if (sLine.compare(0, 9, "replaces ") == 0) {
        std::istringstream words(sLine.substr(9));
        if (!(words >> nReplacedDevice >> nReplacedInode)) break;
        bReplaces = true;
      } else {
        break;
      }
    }
    // a note cut short was written before any name was given
    if (bEnd && !aFiles.empty()) {
      bool bWhole;
      // With a last path, the run was whole if that file exists and is not the one recorded under
      // "replaces". Without one, it was whole if the final output's target carries its recorded
      // identity.
      if (!sLast.empty()) {
        // the run's own last file, not one that was there before it
        struct stat st;
        bWhole = lstat(sLast.c_str(), &st) == 0 &&
                 !(bReplaces && (unsigned long long)st.st_dev == nReplacedDevice &&
                   (unsigned long long)st.st_ino == nReplacedInode);
      } else {
        const fileEntry& e = aFiles.back();
        bWhole = bSameFile(e.sPath, e.nDevice, e.nInode);
      }
      std::set<std::string> aDirectories;
      for (const fileEntry& e : aFiles) {
        aDirectories.insert(soDirectoryOf(e.sPath));
        // Each output is named if its target has the recorded identity. Not whole and named: the
        // older file gets its name back, or the new name is unlinked. Otherwise the target is left
        // as it is and only the kept copy goes.
        const bool bNamed = bSameFile(e.sPath, e.nDevice, e.nInode);
        if (!bWhole && bNamed) {
          // the file it replaced has its name back
          if (e.sKept.empty() || rename(e.sKept.c_str(), e.sPath.c_str()) != 0) unlink(e.sPath.c_str());
        } else if (!e.sKept.empty()) {
          unlink(e.sKept.c_str());
        }
      }
      // and the texts it had not named yet
      for (const std::string& s : aDirectories) {
        // This is done for every directory that held a listed target, whether the run was whole or
        // not.
        safeOutputFile::nRemoveTemporariesOfEndedWriters(s.c_str());
        syncDirectory(s);
      }
    }
    // A note is deleted even when it could not be parsed or had the wrong header.
    unlink(sNote.c_str());
  }
  if (!aNotes.empty()) syncDirectory(sDir);
  // The count is every note of a dead writer that was found, parsed or not.
  return int(aNotes.size());
}
