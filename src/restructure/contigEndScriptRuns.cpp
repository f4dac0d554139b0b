#include "contigEndScriptRuns.h"

#include "helperProcesses.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

struct contigEndScriptRuns::run {
  std::vector<std::string> aArgv;
  std::string soFastaFile, soFasta, soQualFile, soQual, soStem;
  enum { eWaiting, eRunning, eEnded } eState = eWaiting;
  bool bAhead = true;        // started ahead of its end's turn
  bool bFilesWritten = false;
  bool bClaimed = false;     // its end has come (taken or superseded)
  size_t nIndex = 0;
  pid_t pid = -1;
  int nExecPipe = -1;        // a failed exec writes its errno here
  programEnd end;
  std::string soOutFile, soErrFile;  // its output, when captured
};

namespace {

bool bWriteFile(const std::string& soFile, const std::string& soText) {
  FILE* pFile = fopen(soFile.c_str(), "w");
  if (!pFile) return false;
  const bool bWritten = fwrite(soText.data(), 1, soText.size(), pFile) == soText.size();
  return fclose(pFile) == 0 && bWritten;
}

// a captured output file onto the stream, then the file goes
void passOn(const std::string& soFile, FILE* pTo) {
  if (soFile.empty()) return;
  if (FILE* pFrom = fopen(soFile.c_str(), "r")) {
    char a[8192];
    size_t n = 0;
    while ((n = fread(a, 1, sizeof(a), pFrom)) > 0) fwrite(a, 1, n, pTo);
    fclose(pFrom);
    fflush(pTo);
  }
  unlink(soFile.c_str());
}

std::string soKey(const std::vector<std::string>& aArgv) {
  std::string so;
  for (const std::string& soWord : aArgv) {
    so += soWord;
    so += '\0';
  }
  return so;
}

}  // namespace

const char contigEndScriptRuns::szWorkPrefix[] = "sorvelContigEnds.";
const char contigEndScriptRuns::szOldWorkPrefix[] = "sorvelContigEnds";

const std::vector<std::string>& contigEndScriptRuns::aTemporaryFileEndings() {
  static const std::vector<std::string> a = {
      ".fasta",           ".fasta.qual",    ".fasta.ace",           ".fasta.contigs", ".fasta.contigs.qual",
      ".fasta.log",       ".fasta.problems", ".fasta.problems.qual", ".fasta.singlets", ".quelp.out",
      ".quelp.err",       ".fixConsensusEndAceFile.fof"};
  return a;
}

namespace {

// $TMPDIR, once the work folders of the old form of the name, which tells
// no process, are gone when nothing in them changed for a day
std::string soTemporaryDirectoryWithoutOldFolders() {
  const std::string so = runTemporaryDirectory::soSystemTemporaryDirectory();
  runTemporaryDirectory::nRemoveOldFormDirectories(so, contigEndScriptRuns::szOldWorkPrefix,
                                                   runTemporaryDirectory::nOldFormSecondsUnchanged);
  return so;
}

}  // namespace

// (the work folders of killed runs go when this run's is made)
contigEndScriptRuns::contigEndScriptRuns(unsigned nAtOnce)
    : nAtOnce_(nAtOnce < 1 ? 1 : nAtOnce),
      workDirectory_(soTemporaryDirectoryWithoutOldFolders(), szWorkPrefix, std::nothrow),
      // without it the runs' output is not held back but goes out as it
      // comes, and the scripts keep the TMPDIR they were given
      soCaptureDir_(workDirectory_.soPath()) {}

contigEndScriptRuns::~contigEndScriptRuns() {
  for (std::unique_ptr<run>& p : aRuns_) {
    run& r = *p;
    // a run no end takes any more is of no use: it ends now, with all it started
    if (r.eState == run::eRunning) endNow(r);
    if (r.bFilesWritten && !r.bClaimed)
      for (const std::string& soEnding : aTemporaryFileEndings()) unlink((r.soStem + soEnding).c_str());
    if (!r.soOutFile.empty()) unlink(r.soOutFile.c_str());
    if (!r.soErrFile.empty()) unlink(r.soErrFile.c_str());
  }
}

void contigEndScriptRuns::add(const std::vector<std::string>& aArgv, const std::string& soFastaFile,
                              const std::string& soFasta, const std::string& soQualFile, const std::string& soQual,
                              const std::string& soStem) {
  const std::string soArguments = soKey(aArgv);
  if (aRunOfArguments_.count(soArguments)) return;
  std::unique_ptr<run> p(new run);
  p->aArgv = aArgv;
  p->soFastaFile = soFastaFile;
  p->soFasta = soFasta;
  p->soQualFile = soQualFile;
  p->soQual = soQual;
  p->soStem = soStem;
  p->nIndex = aRuns_.size();
  aRunOfArguments_[soArguments] = aRuns_.size();
  aRuns_.push_back(std::move(p));
  keepGoing();
}

void contigEndScriptRuns::start(run& r) {
  r.eState = run::eEnded;
  if (r.bAhead) {
    if (!bWriteFile(r.soFastaFile, r.soFasta) || !bWriteFile(r.soQualFile, r.soQual)) {
      // the end writes them itself at its turn, and reports what fails
      r.bFilesWritten = true;
      r.end = programEnd();
      r.end.nErrno = EIO;
      r.bAhead = false;
      return;
    }
    r.bFilesWritten = true;
    if (!soCaptureDir_.empty()) {
      const std::string soBase = soCaptureDir_ + "/" + std::to_string(r.nIndex);
      r.soOutFile = soBase + ".out";
      r.soErrFile = soBase + ".err";
    }
  }
  if (r.aArgv.empty() || r.aArgv[0].empty()) {
    r.end.nErrno = ENOENT;
    return;
  }
  int anPipe[2];
  if (pipe2(anPipe, O_CLOEXEC) != 0) {
    r.end.nErrno = errno;
    return;
  }
  // what this process has buffered must not be written twice
  fflush(stdout);
  fflush(stderr);
  helperStart how;
  how.soOutputFile = r.soOutFile;
  how.soErrorFile = r.soErrFile;
  how.soTemporaryDirectory = soCaptureDir_;
  how.nExecErrorFd = anPipe[1];
  const pid_t pid = startHelperProgram(r.aArgv, how);
  if (pid < 0) {
    r.end.nErrno = errno;
    close(anPipe[0]);
    close(anPipe[1]);
    return;
  }
  close(anPipe[1]);
  r.pid = pid;
  r.nExecPipe = anPipe[0];
  r.eState = run::eRunning;
  if (r.bAhead) aRunning_.push_back(&r);
}

void contigEndScriptRuns::endNow(run& r) {
  int nStatus = 0;
  nEndHelperProgram(r.pid, &nStatus);
  close(r.nExecPipe);
  r.eState = run::eEnded;
}

void contigEndScriptRuns::reap(run& r, bool bBlock) {
  if (r.eState != run::eRunning) return;
  int nStatus = 0;
  const int nEnded = nWaitForHelperProgram(r.pid, bBlock, &nStatus);
  if (nEnded == 0) return;
  r.eState = run::eEnded;
  r.end = programEnd();
  if (nEnded < 0) {
    r.end.nErrno = errno;
    close(r.nExecPipe);
    return;
  }
  int nExecErrno = 0;
  ssize_t nRead = 0;
  do {
    nRead = read(r.nExecPipe, &nExecErrno, sizeof(nExecErrno));
  } while (nRead < 0 && errno == EINTR);
  close(r.nExecPipe);
  if (nRead == static_cast<ssize_t>(sizeof(nExecErrno))) {
    r.end.nErrno = nExecErrno;
  } else if (WIFEXITED(nStatus)) {
    r.end.eKind = programEnd::eExited;
    r.end.nStatus = WEXITSTATUS(nStatus);
  } else if (WIFSIGNALED(nStatus)) {
    r.end.eKind = programEnd::eSignalled;
    r.end.nStatus = WTERMSIG(nStatus);
  }
}

void contigEndScriptRuns::keepGoing() {
  size_t nKept = 0;
  for (run* p : aRunning_) {
    reap(*p, false);
    if (p->eState == run::eRunning) aRunning_[nKept++] = p;
  }
  aRunning_.resize(nKept);
  while (aRunning_.size() < nAtOnce_ && nNextToStart_ < aRuns_.size()) {
    run& r = *aRuns_[nNextToStart_++];
    if (r.eState != run::eWaiting || r.bClaimed) continue;
    start(r);
  }
}

void contigEndScriptRuns::waitFor(run& r) {
  if (r.eState == run::eWaiting) start(r);
  while (r.eState == run::eRunning) {
    keepGoing();
    reap(r, false);
    if (r.eState != run::eRunning) break;
    const timespec t = {0, 10 * 1000 * 1000};
    nanosleep(&t, nullptr);
  }
  keepGoing();
}

bool contigEndScriptRuns::bClaim(const std::vector<std::string>& aArgv, const std::string& soFasta,
                                 const std::string& soQual) {
  pClaimed_ = nullptr;
  keepGoing();
  const auto it = aRunOfArguments_.find(soKey(aArgv));
  if (it == aRunOfArguments_.end()) return false;
  run& r = *aRuns_[it->second];
  if (r.bClaimed) return false;
  r.bClaimed = true;
  if (r.bAhead && r.soFasta == soFasta && r.soQual == soQual) {
    if (r.eState == run::eWaiting) start(r);
    // (reads that could not be written ahead: the end writes them itself)
    if (r.bAhead) {
      pClaimed_ = &r;
      return true;
    }
  }
  // other reads: the run must be over before the end writes the same files
  if (r.eState == run::eRunning) reap(r, true);
  r.eState = run::eEnded;
  if (!r.soOutFile.empty()) unlink(r.soOutFile.c_str());
  if (!r.soErrFile.empty()) unlink(r.soErrFile.c_str());
  r.soOutFile.clear();
  r.soErrFile.clear();
  return false;
}

programEnd contigEndScriptRuns::endOfClaimed() {
  run& r = *pClaimed_;
  pClaimed_ = nullptr;
  waitFor(r);
  passOn(r.soOutFile, stdout);
  passOn(r.soErrFile, stderr);
  r.soOutFile.clear();
  r.soErrFile.clear();
  std::string().swap(r.soFasta);
  std::string().swap(r.soQual);
  return r.end;
}

programEnd contigEndScriptRuns::runNow(const std::vector<std::string>& aArgv) {
  run r;
  r.aArgv = aArgv;
  r.bAhead = false;
  r.bClaimed = true;
  waitFor(r);
  return r.end;
}
