#include "batchStartup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "batchSaving.h"
#include "datedOutputs.h"
#include "library.h"
#include "exitSorvel.h"
#include "rwcregexp.h"
#include "rwcsubstring.h"
#include "runModes.h"
#include "safeOutputFile.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

const char szWriteLockFileName[] = ".sorvel_write_lock_do_not_delete";

namespace {

// The descriptor that carries the write lock; open for the life of the
// process, since closing it would release the lock.
int nWriteLockFd = -1;

[[noreturn]] void endBecauseLockIsHeldElsewhere(int nErrno) {
  std::cerr << "errno = " << nErrno << " " << strerror(nErrno) << "\n"
            << "There is another read-write Sorvel or Pelorun \n"
            << "running in this same directory.  \n"
            << "If you are trying to run Sorvel, you can run it read-only \n"
            << "by typing \"sorvel -read_only\"";
  exitSorvel(1);
}

}  // namespace

void automatedSorvelInit(const FileName& filAceFile) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // the run's report lines go to standard output from here on
  pCP->pOutput_ = stdout;
  pCP->pLog_ = stdout;
  pCP->bInteractive_ = false;
  new SorVel();
  terminateIfNoPhdDir();
  SorVel::endIfAceFileCannotBeOpened(filAceFile.data());
  maybeTerminateIfAnotherReadWriteSorvel();
  readLibrariesFileIfNotRead();
  SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile.data());
}

RWCString soLogFileStem(const RWCString& soAceFile) {
  RWCString soStem = soAceFile;
  RWCRegexp reScreenedTail("\\.fasta\\.screen\\..*$");
  soStem(reScreenedTail) = "";
  return soStem;
}

RWCString soMakeLogFileName(const RWCString& soAceFile, time_t tNow) {
  return soDatedBase(soLogFileStem(soAceFile), tNow, 1) + ".out";
}

FILE* pCreateDatedLogFile(const RWCString& soAceFile, time_t tNow, RWCString& soLogFileName) {
  RWCString soBase;
  FILE* pFile = pCreateDatedOutput(soLogFileStem(soAceFile), tNow, {".out"}, soBase);
  soLogFileName = soBase + ".out";
  return pFile;
}

void openLogFiles(const FileName& filAceFile) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // created with the user's umask, under a name no other run has
  RWCString soLogFileName;
  FILE* pLogFile = pCreateDatedLogFile(filAceFile, time(nullptr), soLogFileName);
  pCP->soLogFileName_ = soLogFileName;
  if (!pLogFile) throw InputDataError("cannot open file: " + soLogFileName + "\n");
  pCP->pOutput_ = pLogFile;
  pCP->pLog_ = pLogFile;
  // Lines written to it during the run are checked when the process ends.
  checkOutputFileAtExit(pLogFile, soLogFileName.data());

  std::cerr << "opened file " << soLogFileName.data() << " for output" << std::endl;
  writeAutoFof(soLogFileName);
}

void writeAutoFof(const RWCString& soLogFileName) {
  // A new "auto.fof" replaces the old one only once it is completely written.
  const char szAutoFof[] = "auto.fof";
  safeOutputFile* pAutoFof = nullptr;
  try {
    pAutoFof = new safeOutputFile(szAutoFof, "could not write auto.fof");
  } catch (const SysRequestFailed& e) {
    std::ostringstream ss;
    ss << "cannot open file auto.fof because of " << e.nErrno_ << " which means "
       << strerror(e.nErrno_) << "\n";
    throw InputDataError(ss.str().c_str());
  }
  std::unique_ptr<safeOutputFile> autoFof(pAutoFof);
  autoFof->write(soLogFileName.data());
  autoFof->write("\n");
  autoFof->commit();
}

void maybeTerminateIfAnotherReadWriteSorvel() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP->bOnlyAllowOneReadWriteSorvelAtATime_ || pCP->bReadOnly_) return;
  if (pCP->nWhatIsRunning_ == nRunModePelorun && !pCP->bPelorunDoExperiments_) return;
  // Within one process the lock is held already.
  if (nWriteLockFd >= 0) return;

  // The lock file is never followed through a symbolic link: a link planted
  // in its place could otherwise make the process create or lock another
  // file.
  const int nOpenFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
  int nFd = -1;
  struct stat statLockFile;
  if (lstat(szWriteLockFileName, &statLockFile) != 0) {
    nFd = open(szWriteLockFileName, nOpenFlags | O_CREAT | O_EXCL, 0666);
    if (nFd < 0 && errno != EEXIST) {
      std::cerr << "You do not have write access to this directory.  You can only start sorvel "
                   "as sorvel -read_only"
                << std::endl;
      exitSorvel(1);
    }
  }
  if (nFd < 0) nFd = open(szWriteLockFileName, nOpenFlags);
  if (nFd < 0) {
    const int nErrno = errno;
    std::cerr << "failed to open file due to " << nErrno << " " << strerror(nErrno) << "\n";
    exitSorvel(1);
  }

  struct flock lockWholeFile;
  memset(&lockWholeFile, 0, sizeof(lockWholeFile));
  lockWholeFile.l_type = F_WRLCK;
  lockWholeFile.l_whence = SEEK_SET;
  lockWholeFile.l_start = 0;
  lockWholeFile.l_len = 0;
  if (fcntl(nFd, F_SETLK, &lockWholeFile) == -1) endBecauseLockIsHeldElsewhere(errno);
  nWriteLockFd = nFd;
}
