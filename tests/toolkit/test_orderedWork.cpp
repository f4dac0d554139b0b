// Work on several threads used in order: the caller sees each task's
// result in task order, threads never run more than the allowed number of
// tasks ahead of it, and a task's exception reaches the caller in its place.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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

}  // namespace
