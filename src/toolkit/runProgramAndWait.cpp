/*
 * Starts helper programs after flushing stdio, optionally with their output sent to a newly
 * truncated file, and turns the wait status into a single number or a programEnd.
 * runProgramAndWaitForItsEnd tells a failed exec apart from a program exiting with 127 through a
 * close-on-exec pipe.
 */
#include "runProgramAndWait.h"

#include "helperProcesses.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace {

pid_t startProgram(const std::vector<std::string>& aArgv, int nOutputFd) {
  // what this process has buffered must not be written twice
  fflush(stdout);
  fflush(stderr);
  helperStart how;
  how.nOutputFd = nOutputFd;
  return startHelperProgram(aArgv, how);
}

int nRun(const std::vector<std::string>& aArgv, int nOutputFd) {
  // An empty argument vector or program name gives 127, the same result as a program that could
  // not be executed, without forking.
  if (aArgv.empty() || aArgv[0].empty()) return 127;
  const pid_t pid = startProgram(aArgv, nOutputFd);
  if (pid < 0) return -1;
  return nWaitForProgram(pid);
}

}  // namespace

int nRunProgramAndWait(const std::vector<std::string>& aArgv) { return nRun(aArgv, -1); }

int nWaitForProgram(pid_t pid) {
  int nStatus = 0;
  if (nWaitForHelperProgram(pid, true, &nStatus) < 0) return -1;
  if (WIFEXITED(nStatus)) return WEXITSTATUS(nStatus);
  // The shell convention: SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(nStatus)) return 128 + WTERMSIG(nStatus);
  return -1;
}

pid_t startProgramWithOutputTo(const std::vector<std::string>& aArgv, const std::string& soOutputFile) {
  if (aArgv.empty() || aArgv[0].empty()) {
    errno = ENOENT;
    return -1;
  }
  const int nFd = open(soOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (nFd < 0) return -1;
  const pid_t pid = startProgram(aArgv, nFd);
  // close may change errno. It is saved and restored because callers read errno to learn why a -1
  // came back.
  const int nSavedErrno = errno;
  close(nFd);
  errno = nSavedErrno;
  return pid;
}

int nRunProgramAndWaitWithOutputTo(const std::vector<std::string>& aArgv, const std::string& soOutputFile) {
  const int nFd = open(soOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (nFd < 0) return -1;
  const int nStatus = nRun(aArgv, nFd);
  const int nSavedErrno = errno;
  close(nFd);
  errno = nSavedErrno;
  return nStatus;
}

std::vector<std::string> aWordsOfProgramSetting(const std::string& soSetting) {
  std::vector<std::string> aWords;
  std::istringstream is(soSetting);
  std::string soWord;
  while (is >> soWord) aWords.push_back(soWord);
  return aWords;
}

std::string programEnd::soDescription() const {
  switch (eKind) {
    case eExited:
      return std::to_string(nStatus);
    case eSignalled:
      // A signal is shown as 128 plus its number, with the signal named: signal 9 gives "137
      // (ended by signal 9)".
      return std::to_string(128 + nStatus) + " (ended by signal " + std::to_string(nStatus) + ")";
    case eNotStarted:
      break;
  }
  return "127 (the program could not be started)";
}

programEnd runProgramAndWaitForItsEnd(const std::vector<std::string>& aArgv, bool bEndWhatItLeftRunning) {
  programEnd end;
  if (aArgv.empty() || aArgv[0].empty()) {
    end.nErrno = ENOENT;
    return end;
  }
  // The child reports a failed exec through a pipe that a successful exec
  // closes.
  int anPipe[2];
  // O_CLOEXEC makes a successful exec close the child's write end, so the read below then sees end
  // of file.
  if (pipe2(anPipe, O_CLOEXEC) != 0) {
    end.nErrno = errno;
    return end;
  }
  fflush(stdout);
  fflush(stderr);
  helperStart how;
  how.nExecErrorFd = anPipe[1];
  const pid_t pid = startHelperProgram(aArgv, how);
  if (pid < 0) {
    end.nErrno = errno;
    close(anPipe[0]);
    close(anPipe[1]);
    return end;
  }
  // The parent's copy of the write end must be closed, or the read would never see end of file
  // after a successful exec.
  close(anPipe[1]);
  int nExecErrno = 0;
  ssize_t nRead = 0;
  do {
    nRead = read(anPipe[0], &nExecErrno, sizeof(nExecErrno));
  } while (nRead < 0 && errno == EINTR);
  close(anPipe[0]);
  int nStatus = 0;
  if (nWaitForHelperProgram(pid, true, &nStatus, bEndWhatItLeftRunning) < 0) {
    end.nErrno = errno;
    return end;
  }
  // A full int read means the exec failed: the kind stays eNotStarted and carries the errno the
  // child sent. Reading nothing means the program ran.
  if (nRead == static_cast<ssize_t>(sizeof(nExecErrno))) {
    end.nErrno = nExecErrno;
  } else if (WIFEXITED(nStatus)) {
    end.eKind = programEnd::eExited;
    end.nStatus = WEXITSTATUS(nStatus);
  } else if (WIFSIGNALED(nStatus)) {
    end.eKind = programEnd::eSignalled;
    end.nStatus = WTERMSIG(nStatus);
  }
  return end;
}
