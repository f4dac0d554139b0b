#include "runProgramAndWait.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

int nRunProgramAndWait(const std::vector<std::string>& aArgv) {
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

std::vector<std::string> aWordsOfProgramSetting(const std::string& soSetting) {
  std::vector<std::string> aWords;
  std::istringstream is(soSetting);
  std::string soWord;
  while (is >> soWord) aWords.push_back(soWord);
  return aWords;
}
