#include "runProgramAndWait.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <sstream>

programOutcome runProgramAndWaitForOutcome(const std::vector<std::string>& aArgv) {
  programOutcome outcome;
  if (aArgv.empty() || aArgv[0].empty()) {
    outcome.nStartErrno = ENOENT;
    return outcome;
  }
  std::vector<char*> apArgs;
  apArgs.reserve(aArgv.size() + 1);
  for (const std::string& so : aArgv) apArgs.push_back(const_cast<char*>(so.c_str()));
  apArgs.push_back(nullptr);
  // The child reports a failed exec through a pipe closed by a successful
  // one, so that a program that cannot be started is told apart from one
  // that exits with 127.
  int aPipe[2];
  if (pipe2(aPipe, O_CLOEXEC) != 0) return outcome;
  // what this process has buffered must not be written twice
  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(aPipe[0]);
    close(aPipe[1]);
    return outcome;
  }
  if (pid == 0) {
    close(aPipe[0]);
    execvp(apArgs[0], apArgs.data());
    const int nErrno = errno;
    ssize_t nIgnored = write(aPipe[1], &nErrno, sizeof(nErrno));
    (void)nIgnored;
    _exit(127);
  }
  close(aPipe[1]);
  int nChildErrno = 0;
  ssize_t nRead;
  while ((nRead = read(aPipe[0], &nChildErrno, sizeof(nChildErrno))) < 0 && errno == EINTR) {
  }
  close(aPipe[0]);
  if (nRead == static_cast<ssize_t>(sizeof(nChildErrno))) outcome.nStartErrno = nChildErrno;
  int nStatus = 0;
  while (waitpid(pid, &nStatus, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  outcome.nWaitStatus = nStatus;
  return outcome;
}

int nRunProgramAndWait(const std::vector<std::string>& aArgv) {
  const programOutcome outcome = runProgramAndWaitForOutcome(aArgv);
  if (outcome.nStartErrno != 0) return 127;
  if (outcome.nWaitStatus == -1) return -1;
  if (WIFEXITED(outcome.nWaitStatus)) return WEXITSTATUS(outcome.nWaitStatus);
  if (WIFSIGNALED(outcome.nWaitStatus)) return 128 + WTERMSIG(outcome.nWaitStatus);
  return -1;
}

std::string soDescribeProgramOutcome(const programOutcome& outcome) {
  if (outcome.nStartErrno != 0)
    return std::string("the program could not be started: ") + std::strerror(outcome.nStartErrno);
  if (outcome.nWaitStatus == -1) return "no process could be made";
  if (WIFEXITED(outcome.nWaitStatus))
    return "the program exited with status " + std::to_string(WEXITSTATUS(outcome.nWaitStatus));
  if (WIFSIGNALED(outcome.nWaitStatus))
    return "the program was ended by signal " + std::to_string(WTERMSIG(outcome.nWaitStatus)) + " (" +
           strsignal(WTERMSIG(outcome.nWaitStatus)) + ")";
  return "the program ended with wait status " + std::to_string(outcome.nWaitStatus);
}

std::vector<std::string> aWordsOfProgramSetting(const std::string& soSetting) {
  std::vector<std::string> aWords;
  std::istringstream is(soSetting);
  std::string soWord;
  while (is >> soWord) aWords.push_back(soWord);
  return aWords;
}
