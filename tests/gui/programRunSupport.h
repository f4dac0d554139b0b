#ifndef GUI_PROGRAMRUNSUPPORT_H
#define GUI_PROGRAMRUNSUPPORT_H

// What the window tests that run the built program share: reading files,
// waiting for a condition, shell commands, screenshots, and one run of the
// program in a directory with a fresh home, its output in files and its
// test events in $SORVEL_TEST_EVENTS.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

inline std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool bWaitFor(const std::function<bool()>& bCondition, int nMilliseconds = 30000) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
  while (!bCondition()) {
    if (std::chrono::steady_clock::now() > tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline int nRun(const std::string& soCommand) { return system(soCommand.c_str()); }

// A picture of the whole screen kept as an artefact of the test run.
inline void screenshot(const std::string& soName) {
  const char* szDir = getenv("SORVEL_GUI_ARTIFACTS");
  if (!szDir) return;
  mkdir(szDir, 0777);
  EXPECT_EQ(nRun("import -window root '" + std::string(szDir) + "/" + soName + ".png' 2>/dev/null"),
            0);
}

class programRun {
 public:
  std::string soDir;     // the directory the program runs in
  std::string soEvents;  // its test events
  std::string soOut, soErr;
  pid_t pid = -1;
  int nStatus = -1;

  programRun(const std::string& soProgram, const std::string& soRunDir,
             std::vector<std::string> aArgs)
      : soDir(soRunDir) {
    char szHome[] = "/tmp/sorvelRunHomeXXXXXX";
    const std::string soHome = mkdtemp(szHome);
    soEvents = soHome + "/events";
    soOut = soHome + "/out";
    soErr = soHome + "/err";
    pid = fork();
    if (pid == 0) {
      if (chdir(soDir.c_str()) != 0) _exit(120);
      setenv("HOME", soHome.c_str(), 1);
      setenv("SORVEL_HOME", soHome.c_str(), 1);
      setenv("SORVEL_TEST_EVENTS", soEvents.c_str(), 1);
      if (!freopen(soOut.c_str(), "w", stdout) || !freopen(soErr.c_str(), "w", stderr)) _exit(122);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(soProgram.c_str()));
      for (std::string& so : aArgs) argv.push_back(so.data());
      argv.push_back(nullptr);
      execv(soProgram.c_str(), argv.data());
      _exit(121);
    }
  }
  ~programRun() {
    if (pid > 0 && !bEnded()) {
      kill(pid, SIGKILL);
      waitpid(pid, &nStatus, 0);
    }
  }
  programRun(const programRun&) = delete;
  programRun& operator=(const programRun&) = delete;

  bool bEnded() {
    if (nStatus != -1) return true;
    int n = 0;
    if (waitpid(pid, &n, WNOHANG) == pid) {
      nStatus = n;
      return true;
    }
    return false;
  }
  int nExitStatus(int nMilliseconds = 60000) {
    if (!bWaitFor([this] { return bEnded(); }, nMilliseconds)) return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
  }
  std::string soEventsText() { return soReadFile(soEvents); }
  bool bWaitForEvent(const std::string& soLine, int nMilliseconds = 30000) {
    return bWaitFor([&] { return soEventsText().find(soLine) != std::string::npos; },
                    nMilliseconds);
  }
};

#endif
