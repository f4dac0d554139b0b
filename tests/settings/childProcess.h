#ifndef SETTINGS_CHILDPROCESS_H
#define SETTINGS_CHILDPROCESS_H

// Runs a piece of code in a forked child with its stdout and stderr
// captured, so that code which ends the process, changes the environment
// or the current directory can be checked from the test.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

struct childOutcome {
  bool bExited = false;
  int nStatus = -1;
  std::string soOut;
  std::string soErr;
};

inline childOutcome runInChild(const std::function<void()>& fn) {
  int aOut[2], aErr[2];
  if (pipe(aOut) != 0 || pipe(aErr) != 0) std::abort();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    dup2(aOut[1], 1);
    dup2(aErr[1], 2);
    close(aOut[0]);
    close(aErr[0]);
    close(aOut[1]);
    close(aErr[1]);
    fn();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(0);
  }
  close(aOut[1]);
  close(aErr[1]);
  childOutcome outcome;
  pollfd aPoll[2] = {{aOut[0], POLLIN, 0}, {aErr[0], POLLIN, 0}};
  std::string* apText[2] = {&outcome.soOut, &outcome.soErr};
  int nOpen = 2;
  while (nOpen > 0) {
    if (poll(aPoll, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (aPoll[i].fd < 0 || !(aPoll[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = read(aPoll[i].fd, buf, sizeof(buf));
      if (n > 0) {
        apText[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(aPoll[i].fd);
        aPoll[i].fd = -1;
        --nOpen;
      }
    }
  }
  int nWait = 0;
  waitpid(pid, &nWait, 0);
  outcome.bExited = WIFEXITED(nWait);
  outcome.nStatus = outcome.bExited ? WEXITSTATUS(nWait) : -1;
  return outcome;
}

#endif
