#include "runProgramAndWait.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace {

int nRun(const std::vector<std::string>& aArgv, int nOutputFd) {
  if (aArgv.empty() || aArgv[0].empty()) return 127;
  std::vector<char*> apArgs;
  apArgs.reserve(aArgv.size() + 1);
  for (const std::string& so : aArgv) apArgs.push_back(const_cast<char*>(so.c_str()));
  apArgs.push_back(nullptr);
  // what this process has buffered must not be written twice
  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (nOutputFd >= 0) {
      if (dup2(nOutputFd, STDOUT_FILENO) < 0) _exit(127);
      close(nOutputFd);
    }
    execvp(apArgs[0], apArgs.data());
    _exit(127);
  }
  int nStatus = 0;
  while (waitpid(pid, &nStatus, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(nStatus)) return WEXITSTATUS(nStatus);
  if (WIFSIGNALED(nStatus)) return 128 + WTERMSIG(nStatus);
  return -1;
}

}  // namespace

int nRunProgramAndWait(const std::vector<std::string>& aArgv) { return nRun(aArgv, -1); }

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
