#ifndef EDITORRUN_H
#define EDITORRUN_H

// Running the built editor from a test on a private X server: a run in a
// directory with a fresh home (and optional settings there), its exit
// status, output and test events, the remote-control socket, and
// screenshots kept as artefacts.

#include "../removedAtExit.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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

namespace editorRunSupport {

using clockType = std::chrono::steady_clock;

inline std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool bWaitFor(const std::function<bool()>& bCondition, int nMilliseconds = 30000) {
  const auto tEnd = clockType::now() + std::chrono::milliseconds(nMilliseconds);
  while (!bCondition()) {
    if (clockType::now() > tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline int nRun(const std::string& soCommand) { return system(soCommand.c_str()); }

// A picture of the first window of that name, or of the whole screen.
inline void screenshotWindow(const std::string& soName, const std::string& soWindowName) {
  const char* szDir = getenv("SORVEL_GUI_ARTIFACTS");
  if (!szDir) return;
  mkdir(szDir, 0777);
  EXPECT_EQ(nRun("import -window \"$(xdotool search --onlyvisible --name '" + soWindowName + "' | tail -1)\" '" +
                 std::string(szDir) + "/" + soName + ".png' 2>/dev/null"),
            0);
}

inline void screenshot(const std::string& soName) {
  const char* szDir = getenv("SORVEL_GUI_ARTIFACTS");
  if (!szDir) return;
  mkdir(szDir, 0777);
  EXPECT_EQ(nRun("import -window root '" + std::string(szDir) + "/" + soName + ".png' 2>/dev/null"),
            0);
}

class editorRun {
 public:
  std::string soDir;     // the directory the editor runs in
  std::string soEvents;  // its test events
  std::string soOut, soErr;
  pid_t pid = -1;
  int nStatus = -1;

  // soSettings, when given, is the user's settings file in the new home;
  // aEnv: further "NAME=value" settings of the editor's environment.
  editorRun(const std::string& soRunDir, std::vector<std::string> aArgs, const std::string& soSettings = "",
            std::vector<std::string> aEnv = {})
      : soDir(soRunDir) {
    char szHome[] = "/tmp/sorvelEditorHomeXXXXXX";
    const std::string soHome = mkdtemp(szHome);
    removedAtExit::add(soHome);
    if (!soSettings.empty()) std::ofstream(soHome + "/.sorvelrc") << soSettings;
    soEvents = soHome + "/events";
    soOut = soHome + "/out";
    soErr = soHome + "/err";
    pid = fork();
    if (pid == 0) {
      if (chdir(soDir.c_str()) != 0) _exit(120);
      setenv("HOME", soHome.c_str(), 1);
      setenv("SORVEL_HOME", soHome.c_str(), 1);
      setenv("SORVEL_TEST_EVENTS", soEvents.c_str(), 1);
      for (std::string& so : aEnv) putenv(so.data());
      freopen(soOut.c_str(), "w", stdout);
      freopen(soErr.c_str(), "w", stderr);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(SORVEL_BINARY));
      for (std::string& so : aArgs) argv.push_back(so.data());
      argv.push_back(nullptr);
      execv(SORVEL_BINARY, argv.data());
      _exit(121);
    }
  }
  ~editorRun() {
    if (pid > 0 && !bEnded()) {
      kill(pid, SIGKILL);
      waitpid(pid, &nStatus, 0);
    }
  }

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
  // The main window is up once the contig rows are recorded.
  int nPort(int nMilliseconds = 30000) {
    int nPort = -1;
    bWaitFor(
        [&] {
          const std::string so = soReadFile(soDir + "/sorvelSocketLocalPortNumber");
          return !so.empty() && sscanf(so.c_str(), "%d", &nPort) == 1;
        },
        nMilliseconds);
    return nPort;
  }
};

inline int nConnect(int nPort) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(nPort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline void sendAll(int fd, const std::string& so) {
  size_t nSent = 0;
  while (nSent < so.size()) {
    const ssize_t n = send(fd, so.data() + nSent, so.size() - nSent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the editor may stop reading a refused line
    nSent += static_cast<size_t>(n);
  }
}


}  // namespace editorRunSupport

#endif
