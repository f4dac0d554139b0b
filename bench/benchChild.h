#ifndef BENCHCHILD_H
#define BENCHCHILD_H

// What the benchmarks share: the generated project they work on, and one
// measurement run in a child process, so that its wall time and peak memory
// are its own: the child's resident-set peak comes back through wait4, and
// the work may report a time of its own through a pipe.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "orderedWork.h"
#include <sys/stat.h>

// Runs a program with its arguments as separate words (no shell) and waits
// for it; true when it ended with status 0. With bQuiet its output is
// thrown away. With pOutput its standard output is collected there.
inline bool bRunProgram(const std::vector<std::string>& aArgv, bool bQuiet = false,
                        std::string* pOutput = nullptr) {
  int aPipe[2] = {-1, -1};
  if (pOutput && pipe(aPipe) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (pOutput) {
      dup2(aPipe[1], 1);
      close(aPipe[0]);
      close(aPipe[1]);
    } else if (bQuiet && !freopen("/dev/null", "w", stdout)) {
      _exit(127);
    }
    if ((bQuiet || pOutput) && !freopen("/dev/null", "w", stderr)) _exit(127);
    std::vector<char*> aArgs;
    for (const std::string& s : aArgv) aArgs.push_back(const_cast<char*>(s.c_str()));
    aArgs.push_back(nullptr);
    execvp(aArgs[0], aArgs.data());
    _exit(127);
  }
  if (pOutput) {
    close(aPipe[1]);
    char sz[4096];
    ssize_t n;
    while ((n = read(aPipe[0], sz, sizeof(sz))) > 0) pOutput->append(sz, size_t(n));
    close(aPipe[0]);
  }
  int nStatus = 0;
  if (waitpid(pid, &nStatus, 0) != pid) return false;
  return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// The project of nReads reads (nReads / 1000 contigs, no chromatograms),
// made once under /tmp with the sample project generator, found beside the
// benchmarks in the build tree, and kept for later runs.
inline std::string soBenchProjectDir(long nReads) {
  return "/tmp/sorvel-load-save-bench-" + std::to_string(nReads);
}

inline bool bMakeBenchProjectIfNecessary(const std::string& soProgramDir, long nReads) {
  struct stat st;
  if (stat((soBenchProjectDir(nReads) + "/edit_dir/sample.fasta.screen.ace.1").c_str(), &st) == 0) return true;
  return bRunProgram({soProgramDir + "/../tools/make-sample-project/make-sample-project", "--out",
                      soBenchProjectDir(nReads), "--reads", std::to_string(nReads), "--contigs",
                      std::to_string(std::max(1L, nReads / 1000)), "--no-chromats"});
}

struct childResult {
  double dWallSeconds = 0;  // of the whole child, or what it reported
  double dPeakMB = 0;
  bool bOk = false;
};

// Runs fnWork in a child process with its output silenced. The work may
// report a time of its own (seconds) through the pipe.
inline childResult runInChild(const std::function<double()>& fnWork) {
  int aPipe[2];
  childResult r;
  if (pipe(aPipe) != 0) return r;
  const auto tStart = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(aPipe[0]);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(2);
    double d = -1;
    try {
      d = fnWork();
    } catch (...) {
      _exit(1);
    }
    if (write(aPipe[1], &d, sizeof(d)) != sizeof(d)) _exit(3);
    _exit(0);
  }
  close(aPipe[1]);
  double dReported = -1;
  const bool bRead = read(aPipe[0], &dReported, sizeof(dReported)) == sizeof(dReported);
  close(aPipe[0]);
  int nStatus = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof(usage));
  wait4(pid, &nStatus, 0, &usage);
  const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
  r.bOk = WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
  r.dWallSeconds = bRead && dReported >= 0 ? dReported : dWall;
  r.dPeakMB = usage.ru_maxrss / 1024.0;
  return r;
}

inline double dSecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The benchmarks' main: takes "--reads N" off the arguments, makes the
// project when missing and runs the benchmarks the other arguments choose.
inline int nRunBenchmarks(int argc, char** argv, std::string& soProgramDir, long& nReads) {
  startAgainWithHugePageHeapsIfUseful(argv);  // as the program does when it starts
  growHeapsInLargeSteps();
  const std::string soSelf = argv[0];
  const size_t nSlash = soSelf.rfind('/');
  soProgramDir = nSlash == std::string::npos ? "." : soSelf.substr(0, nSlash);
  std::vector<char*> aArgs;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reads") == 0 && i + 1 < argc) {
      nReads = std::atol(argv[++i]);
      continue;
    }
    aArgs.push_back(argv[i]);
  }
  int nArgs = int(aArgs.size());
  if (!bMakeBenchProjectIfNecessary(soProgramDir, nReads)) {
    std::fprintf(stderr, "could not make the sample project in %s\n", soBenchProjectDir(nReads).c_str());
    return 1;
  }
  benchmark::Initialize(&nArgs, aArgs.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#endif
