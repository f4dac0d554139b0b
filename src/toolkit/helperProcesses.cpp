#include "helperProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

extern char** environ;

namespace {

// how the watchdog knows it is one: its name and this variable naming its
// socket's descriptor
const char szWatchdogName[] = "sorvel helper watchdog";
const char szWatchdogVariable[] = "SORVEL_HELPER_WATCHDOG_FD";
const int nWatchdogFd = 3;

// what the watchdog is told: a group to end when the run is gone, or one
// that has ended
enum : int32_t { eGroupStarted = 1, eGroupEnded = 2 };

std::mutex watchdogMutex;
pid_t pidWatchdogOf = -1;  // the process that started it (or tried to)
int nWatchdogSocket = -1;  // the run's end; helpers hold it until their exec
pid_t pidWatchdog = -1;

void tellWatchdog(int32_t nWhat, pid_t pid) {
  const int nSocket = nWatchdogSocket;
  if (nSocket < 0) return;
  const int32_t an[2] = {nWhat, static_cast<int32_t>(pid)};
  // a watchdog that is gone is no reason to stop (and no SIGPIPE)
  while (send(nSocket, an, sizeof(an), MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

void closeDescriptorsFrom(int nFirst) {
#ifdef SYS_close_range
  if (syscall(SYS_close_range, static_cast<unsigned>(nFirst), ~0U, 0U) == 0) return;
#endif
  const long nMax = sysconf(_SC_OPEN_MAX);
  for (long n = nFirst; n < (nMax > 0 && nMax < 65536 ? nMax : 65536); ++n) close(static_cast<int>(n));
}

// Starts the watchdog: the executable anew (not a copy of this process,
// whose memory it would keep from being freed), through a process that
// ends at once, so that it is no child of the run.
void startWatchdog() {
  int anSocket[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, anSocket) != 0) return;
  int anPid[2];
  if (pipe2(anPid, O_CLOEXEC) != 0) {
    close(anSocket[0]);
    close(anSocket[1]);
    return;
  }
  // (everything the child needs is made before the fork: another thread may
  // hold the allocator's lock)
  std::vector<std::string> aEnvironment;
  for (char** p = environ; p && *p; ++p)
    if (strncmp(*p, szWatchdogVariable, sizeof(szWatchdogVariable) - 1) != 0) aEnvironment.push_back(*p);
  aEnvironment.push_back(std::string(szWatchdogVariable) + "=" + std::to_string(nWatchdogFd));
  std::vector<char*> apEnvironment;
  for (std::string& so : aEnvironment) apEnvironment.push_back(&so[0]);
  apEnvironment.push_back(nullptr);
  char szName[sizeof(szWatchdogName)];
  memcpy(szName, szWatchdogName, sizeof(szWatchdogName));
  char* apArgv[] = {szName, nullptr};

  const pid_t pid = fork();
  if (pid == 0) {
    const pid_t pidWatching = fork();
    if (pidWatching != 0) {
      ssize_t nIgnored = write(anPid[1], &pidWatching, sizeof(pidWatching));
      (void)nIgnored;
      _exit(0);
    }
    setsid();
    struct sigaction ignore;
    memset(&ignore, 0, sizeof(ignore));
    ignore.sa_handler = SIG_IGN;
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaction(nSignal, &ignore, nullptr);
    const int nSocket = fcntl(anSocket[1], F_DUPFD, 10);
    const int nNull = open("/dev/null", O_RDWR);
    if (nSocket < 0 || nNull < 0) _exit(127);
    for (int n = 0; n < 3; ++n) dup2(nNull, n);
    if (dup2(nSocket, nWatchdogFd) < 0) _exit(127);
    closeDescriptorsFrom(nWatchdogFd + 1);
    execve("/proc/self/exe", apArgv, apEnvironment.data());
    _exit(127);
  }
  close(anSocket[1]);
  close(anPid[1]);
  if (pid < 0) {
    close(anSocket[0]);
    close(anPid[0]);
    return;
  }
  pid_t pidWatching = -1;
  while (read(anPid[0], &pidWatching, sizeof(pidWatching)) < 0 && errno == EINTR) {
  }
  close(anPid[0]);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  nWatchdogSocket = anSocket[0];
  pidWatchdog = pidWatching;
}

// (a process forked from the run is a run of its own: it holds the run's
// socket too, so that its end would not show; it gets its own watchdog)
void makeSureOfWatchdog() {
  std::lock_guard<std::mutex> lock(watchdogMutex);
  if (pidWatchdogOf == getpid()) return;
  if (nWatchdogSocket >= 0) close(nWatchdogSocket);
  nWatchdogSocket = -1;
  pidWatchdog = -1;
  pidWatchdogOf = getpid();
  startWatchdog();
}

// The watchdog's whole life, before anything else of the program runs:
// note the groups it is told of, and when the run's end of the socket is
// closed (the run is gone), kill the groups still noted.
__attribute__((constructor)) void runAsHelperWatchdogWhenStartedSo(int argc, char** argv, char**) {
  if (argc != 1 || !argv || !argv[0] || strcmp(argv[0], szWatchdogName) != 0) return;
  const char* szFd = getenv(szWatchdogVariable);
  if (!szFd || atoi(szFd) != nWatchdogFd) return;
  std::set<pid_t> aGroups;
  for (;;) {
    int32_t an[2];
    const ssize_t n = recv(nWatchdogFd, an, sizeof(an), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (n != static_cast<ssize_t>(sizeof(an)) || an[1] <= 1) continue;
    if (an[0] == eGroupStarted)
      aGroups.insert(an[1]);
    else if (an[0] == eGroupEnded)
      aGroups.erase(an[1]);
  }
  for (const pid_t pid : aGroups) kill(-pid, SIGKILL);
  _exit(0);
}

}  // namespace

pid_t pidHelperWatchdog() {
  std::lock_guard<std::mutex> lock(watchdogMutex);
  return pidWatchdog;
}

pid_t startHelperProgram(const std::vector<std::string>& aArgv, const helperStart& how) {
  if (aArgv.empty() || aArgv[0].empty()) {
    errno = ENOENT;
    return -1;
  }
  std::vector<char*> apArgs;
  apArgs.reserve(aArgv.size() + 1);
  for (const std::string& so : aArgv) apArgs.push_back(const_cast<char*>(so.c_str()));
  apArgs.push_back(nullptr);
  std::vector<std::string> aEnvironment;
  std::vector<char*> apEnvironment;
  if (!how.soTemporaryDirectory.empty()) {
    for (char** p = environ; p && *p; ++p)
      if (strncmp(*p, "TMPDIR=", 7) != 0) aEnvironment.push_back(*p);
    aEnvironment.push_back("TMPDIR=" + how.soTemporaryDirectory);
    for (std::string& so : aEnvironment) apEnvironment.push_back(&so[0]);
    apEnvironment.push_back(nullptr);
  }
  const char* szOutputFile = how.soOutputFile.empty() ? nullptr : how.soOutputFile.c_str();
  const char* szErrorFile = how.soErrorFile.empty() ? nullptr : how.soErrorFile.c_str();
  makeSureOfWatchdog();
  const int nSocket = nWatchdogSocket;
  const pid_t pidRun = getpid();
  // the parent-death signal comes when the thread that forked ends
  const bool bDeathSignal = static_cast<pid_t>(syscall(SYS_gettid)) == pidRun;

  const pid_t pid = fork();
  if (pid != 0) {
    // (the helper does the same; whichever comes first makes the group)
    if (pid > 0) setpgid(pid, pid);
    return pid;
  }
  setpgid(0, 0);
  if (bDeathSignal) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // the run may have died before the signal was asked for
    if (getppid() != pidRun) _exit(127);
  }
  if (nSocket >= 0) {
    const int32_t an[2] = {eGroupStarted, static_cast<int32_t>(getpid())};
    while (send(nSocket, an, sizeof(an), MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
  }
  if (how.bInputFromNull || isatty(STDIN_FILENO)) {
    const int nNull = open("/dev/null", O_RDONLY);
    if (nNull >= 0 && nNull != STDIN_FILENO) {
      dup2(nNull, STDIN_FILENO);
      close(nNull);
    }
  }
  if (how.nOutputFd >= 0 && how.nOutputFd != STDOUT_FILENO) {
    if (dup2(how.nOutputFd, STDOUT_FILENO) < 0) _exit(127);
    close(how.nOutputFd);
  }
  if (szOutputFile) {
    const int nOut = open(szOutputFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (nOut >= 0) dup2(nOut, STDOUT_FILENO);
  }
  if (szErrorFile) {
    const int nErr = open(szErrorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (nErr >= 0) dup2(nErr, STDERR_FILENO);
  }
  if (apEnvironment.empty())
    execvp(apArgs[0], apArgs.data());
  else
    execvpe(apArgs[0], apArgs.data(), apEnvironment.data());
  if (how.nExecErrorFd >= 0) {
    const int nErrno = errno;
    ssize_t nIgnored = write(how.nExecErrorFd, &nErrno, sizeof(nErrno));
    (void)nIgnored;
  }
  _exit(127);
}

int nWaitForHelperProgram(pid_t pid, bool bBlock, int* pnStatus, bool bEndWhatItLeft) {
  siginfo_t info;
  memset(&info, 0, sizeof(info));
  // seen to end but not reaped: until it is, its id names its group and no
  // other process
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (bBlock ? 0 : WNOHANG)) != 0) {
    if (errno == EINTR) continue;
    const int nErrno = errno;
    tellWatchdog(eGroupEnded, pid);
    errno = nErrno;
    return -1;
  }
  if (info.si_pid == 0) return 0;
  if (bEndWhatItLeft) kill(-pid, SIGKILL);
  tellWatchdog(eGroupEnded, pid);
  int nStatus = 0;
  while (waitpid(pid, &nStatus, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (pnStatus) *pnStatus = nStatus;
  return 1;
}

int nEndHelperProgram(pid_t pid, int* pnStatus) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  return nWaitForHelperProgram(pid, true, pnStatus, true);
}
