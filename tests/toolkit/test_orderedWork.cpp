// Work on several threads used in order: the caller sees each task's
// result in task order, threads never run more than the allowed number of
// tasks ahead of it, and a task's exception reaches the caller in its place.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orderedWork.h"

namespace {

// With one thread beside it, the caller does not wait idle: it runs tasks
// no thread has started, so two threads do more than one.
TEST(orderedWork, theWaitingCallerRunsTasksItself) {
  const size_t nTasks = 40;
  std::atomic<size_t> nByCaller{0};
  std::vector<int> aDone(nTasks, 0);
  runInOrder(
      nTasks, 1, 4,
      [&](size_t n, unsigned nWorker) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (nWorker == 1) ++nByCaller;
        aDone[n] = 1;
      },
      [&](size_t n) { EXPECT_EQ(aDone[n], 1); });
  EXPECT_GT(nByCaller, 0u);
  EXPECT_LT(nByCaller, nTasks);
}

// A caller that takes tasks instead of running them: each task is either
// run by a thread or taken (never both, never neither), and with no thread
// of its own every task is taken and none runs.
TEST(orderedWork, aCallerThatTakesTasksDoesThemItsOwnWay) {
  for (unsigned nThreads : {0u, 1u, 3u}) {
    SCOPED_TRACE("threads " + std::to_string(nThreads));
    const size_t nTasks = 40;
    std::vector<std::atomic<int>> aRuns(nTasks);
    orderedWork work(nTasks, nThreads, 4, [&](size_t n, unsigned) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++aRuns[n];
    });
    work.takeInsteadOfRunning();
    size_t nTaken = 0;
    for (size_t n = 0; n < nTasks; ++n) {
      work.waitFor(n);
      EXPECT_EQ(aRuns[n] + (work.bTaken(n) ? 1 : 0), 1) << n;
      nTaken += work.bTaken(n);
      work.release(n + 1);
    }
    if (nThreads == 0) EXPECT_EQ(nTaken, nTasks);
  }
}

TEST(orderedWork, tasksAreUsedInOrderWithinTheWindowAndFailuresArriveInPlace) {
  // nThreads 0: no thread of its own, the caller runs each task
  for (unsigned nThreads : {0u, 1u, 3u, 8u}) {
    SCOPED_TRACE("threads " + std::to_string(nThreads));
    const size_t nTasks = 200, nAhead = 5, nFailing = 150;
    std::vector<int> aResult(nTasks, -1);
    std::atomic<size_t> nUsed{0};
    std::atomic<bool> bBeyondWindow{false};
    std::vector<size_t> aUsed;
    try {
      runInOrder(
          nTasks, nThreads, nAhead,
          [&](size_t n, unsigned nWorker) {
            if (nThreads) {
              EXPECT_LE(nWorker, nThreads);  // the caller is the last
            }
            if (n >= nUsed + nAhead) bBeyondWindow = true;
            if (n == nFailing) throw std::runtime_error("task 150");
            aResult[n] = int(n * n);
          },
          [&](size_t n) {
            EXPECT_EQ(aResult[n], int(n * n));
            aUsed.push_back(n);
            nUsed = n + 1;
          });
      ADD_FAILURE() << "the failing task went unnoticed";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "task 150");
    }
    EXPECT_FALSE(bBeyondWindow);
    ASSERT_EQ(aUsed.size(), nFailing);
    for (size_t n = 0; n < aUsed.size(); ++n) EXPECT_EQ(aUsed[n], n);
  }
}

// The threads outlive each piece of work: one run after another uses the
// same few threads (a thread-local count that only a kept thread carries
// from run to run), and never more than the runs asked for at once.
TEST(orderedWork, threadsAreKeptFromOneRunToTheNext) {
  thread_local int nRunsSeenHere = 0;
  std::atomic<int> nMostRunsOnOneThread{0};
  std::mutex mutex;
  std::set<std::thread::id> aThreads;
  for (int nRun = 0; nRun < 50; ++nRun) {
    orderedWork work(6, 3, 6, [&](size_t, unsigned nWorker) {
      if (nWorker == 3) return;  // the caller
      std::lock_guard<std::mutex> lock(mutex);
      aThreads.insert(std::this_thread::get_id());
    });
    for (size_t n = 0; n < 6; ++n) work.waitFor(n);
    // every thread of this run is done with it once work is gone
  }
  // a second pass tells each kept thread's count (the caller's task waits
  // for a thread to take one, so that on busy cores the caller does not do
  // every task of a run itself)
  for (int nRun = 0; nRun < 20; ++nRun) {
    std::atomic<bool> bThreadTookOne{false};
    runInOrder(
        3, 3, 3,
        [&](size_t, unsigned nWorker) {
          if (nWorker == 3) {
            for (int nWait = 0; nWait < 2000 && !bThreadTookOne; ++nWait)
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
          }
          bThreadTookOne = true;
          const int n = ++nRunsSeenHere;
          int nMost = nMostRunsOnOneThread;
          while (n > nMost && !nMostRunsOnOneThread.compare_exchange_weak(nMost, n)) {
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [](size_t) {});
  }
  EXPECT_LE(aThreads.size(), 3u);
  EXPECT_GT(nMostRunsOnOneThread, 1);
}

// A child made by fork (without exec) has none of its parent's threads:
// work there runs on threads of its own and ends.
TEST(orderedWork, aForkedChildWorksOnThreadsOfItsOwn) {
  std::atomic<int> nSum{0};
  runInOrder(
      16, 3, 16, [&](size_t n, unsigned) { nSum += int(n); }, [](size_t) {});
  ASSERT_EQ(nSum, 120);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);  // a child that hangs ends here
    std::atomic<int> nChildSum{0};
    std::atomic<int> nOnThreads{0};
    runInOrder(
        64, 3, 64,
        [&](size_t n, unsigned nWorker) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          if (nWorker < 3) ++nOnThreads;
          nChildSum += int(n);
        },
        [](size_t) {});
    _exit(nChildSum == 2016 && nOnThreads > 0 ? 0 : 1);
  }
  int nStatus = 0;
  ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(nStatus)) << "the child was ended by signal " << WTERMSIG(nStatus);
  EXPECT_EQ(WEXITSTATUS(nStatus), 0);
}

TEST(orderedWork, threadCountComesFromTheEnvironment) {
  unsetenv("SORVEL_THREADS");
  const unsigned nHardware = nLoadSaveThreads();
  setenv("SORVEL_THREADS", "3", 1);
  EXPECT_EQ(nLoadSaveThreads(), 3u);
  setenv("SORVEL_THREADS", "1", 1);
  EXPECT_EQ(nLoadSaveThreads(), 1u);
  for (const char* sz : {"0", "-2", "two", "4x", ""}) {
    setenv("SORVEL_THREADS", sz, 1);
    EXPECT_EQ(nLoadSaveThreads(), nHardware) << sz;
  }
  unsetenv("SORVEL_THREADS");
  EXPECT_GE(nHardware, 1u);
}

// The program started again for its heap tuning: run by the test below in
// the restarted process (and skipped otherwise). It writes what it finds
// in its environment once the start-up call has put it back.
TEST(hugePageHeaps, startedAgain) {
  const char* szReport = std::getenv("SORVEL_TEST_RESTART_REPORT");
  if (!szReport) GTEST_SKIP() << "run by hugePageHeaps.theEnvironmentHandedOnIsAsItWas";
  const bool bStartedAgain = std::getenv("SORVEL_TUNABLES_KEPT") != nullptr;
  char* aArgv[] = {nullptr};
  startAgainWithHugePageHeapsIfUseful(aArgv);  // puts the environment back
  const char* szTunables = std::getenv("GLIBC_TUNABLES");
  std::ofstream(szReport) << (bStartedAgain ? "again" : "once") << "\n"
                          << (szTunables ? szTunables : "(none)") << "\n"
                          << (std::getenv("SORVEL_TUNABLES_KEPT") ? "marker left" : "no marker") << "\n";
}

// The restart happens once (no loop), and what the program hands on to the
// programs it runs is the environment it was given, with or without
// tunings of the user's own.
TEST(hugePageHeaps, theEnvironmentHandedOnIsAsItWas) {
  char szReport[] = "/tmp/sorvel-restart-XXXXXX";
  const int nFd = mkstemp(szReport);
  ASSERT_GE(nFd, 0);
  close(nFd);
  for (const char* szTunables : {(const char*)nullptr, "glibc.malloc.check=0"}) {
    SCOPED_TRACE(szTunables ? szTunables : "(none)");
    unlink(szReport);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (szTunables)
        setenv("GLIBC_TUNABLES", szTunables, 1);
      else
        unsetenv("GLIBC_TUNABLES");
      setenv("SORVEL_TEST_RESTART_REPORT", szReport, 1);
      char szFilter[] = "--gtest_filter=hugePageHeaps.startedAgain";
      std::string sSelf = "/proc/self/exe";
      char* aArgv[] = {&sSelf[0], szFilter, nullptr};
      if (!freopen("/dev/null", "w", stdout)) _exit(3);
      startAgainWithHugePageHeapsIfUseful(aArgv);
      _exit(2);  // the system gives no huge pages on request here, or a checking tool runs
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    if (WEXITSTATUS(nStatus) == 2) GTEST_SKIP() << "the program is not started again here";
    ASSERT_EQ(WEXITSTATUS(nStatus), 0);
    std::stringstream ss;
    ss << std::ifstream(szReport).rdbuf();
    EXPECT_EQ(ss.str(), std::string("again\n") + (szTunables ? szTunables : "(none)") + "\nno marker\n");
  }
  unlink(szReport);
}

}  // namespace
