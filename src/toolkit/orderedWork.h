#ifndef ORDEREDWORK_H
#define ORDEREDWORK_H

// Work done on several threads and used in order on the calling thread:
// loading and saving split a file into pieces, prepare the pieces in
// parallel and apply or write them one after another, so that everything a
// user sees happens in the order it would on one thread.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The number of threads loading, saving and the BAM scans use: the variable
// SORVEL_THREADS when it holds a positive number, else the machine's
// cores this process may run on. One chooses the single-thread ways.
unsigned nLoadSaveThreads();

// Loading and saving take the one-thread way for less work than this many
// bytes (of the file read, or of bases written): threads cost more than
// they give there. Tests set 0 so that small files take the threaded way.
size_t nLeastBytesForThreads();
void setLeastBytesForThreads(size_t n);
const size_t nDefaultLeastBytesForThreads = size_t(1) << 20;

// Makes the memory allocator grow its heaps in large steps: a load of a big
// project makes millions of small allocations on several threads, and
// growing each heap a little at a time costs a system call and page-table
// work for every step. The program calls it once, as it starts.
void growHeapsInLargeSteps();

// A big load faults in hundreds of megabytes of fresh heap, 4 kB at a
// time, most of it on the loading threads (the first write to each page of
// a heap's new top). Where the system gives huge pages to memory that asks
// for them, the program asks the C library, as it starts, to ask for them
// for its heaps: that tuning is read only when a program starts, so the
// program starts itself once more with it (same process, same arguments),
// and the environment it hands on is as it was. Not under an allocator of
// a checking tool (sanitizer, valgrind), whose own allocator is used.
// Returns only when the program goes on in this process.
void startAgainWithHugePageHeapsIfUseful(char** argv);

// Runs fnWork(nTask, nWorker) for every task in [0, nTasks) on up to
// nThreads threads (kept by the process from one orderedWork to the next,
// started where none is idle) and on the caller's thread while it waits
// (nWorker in [0, nThreads] tells them apart, for scratch space: the
// caller's is the number of threads started), never starting a task nAhead
// or more beyond the first one the caller has not released. Tasks start in
// order of their numbers.
class orderedWork {
 public:
  orderedWork(size_t nTasks, unsigned nThreads, size_t nAhead,
              std::function<void(size_t nTask, unsigned nWorker)> fnWork);
  // stops the threads' work on it and waits until each is back in the
  // pool; tasks under way finish first
  ~orderedWork();
  orderedWork(const orderedWork&) = delete;
  orderedWork& operator=(const orderedWork&) = delete;

  // Blocks until task n has run; an exception that escaped its work is
  // thrown here. Meanwhile the calling thread runs tasks no thread has
  // started yet (all of them when no thread could be started), so that a
  // caller with one or two threads beside it does not sit idle.
  void waitFor(size_t nTask);
  // the caller is done with the tasks before nTask
  void release(size_t nTask);
  // From now on, where waitFor would run a task on the calling thread it
  // takes it instead: no thread runs it, waitFor(n) returns for it at
  // once, and bTaken(n) tells the caller to do it its own way (for work
  // that the calling thread does more cheaply in order than ahead).
  void takeInsteadOfRunning() { bTakeInsteadOfRunning_ = true; }
  bool bTaken(size_t nTask) const { return aTaken_[nTask] != 0; }
  unsigned nThreads() const { return nThreads_; }

 private:
  void work(unsigned nWorker);
  void runTask(size_t nTask, unsigned nWorker);

  const size_t nTasks_;
  const size_t nAhead_;
  std::function<void(size_t, unsigned)> fnWork_;
  std::mutex mutex_;
  std::condition_variable taskDone_;
  std::condition_variable taskReleased_;
  size_t nNextTask_ = 0;
  size_t nReleased_ = 0;
  size_t nWaitingFor_ = size_t(-1);  // the task the caller waits for
  unsigned nIdle_ = 0;               // threads waiting for a task to be released
  bool bStopping_ = false;
  std::vector<char> aDone_;
  std::vector<char> aTaken_;  // by the caller, to do its own way
  bool bTakeInsteadOfRunning_ = false;
  size_t nTakenTo_ = 0;  // the tasks before it were taken or started
  std::vector<std::exception_ptr> aError_;
  // the threads working for this object, counted down as each is back in
  // the pool (the count outlives this object while a thread still reports)
  struct runningWorkers {
    std::mutex mutex_;
    std::condition_variable allDone_;
    unsigned nRunning_ = 0;
  };
  std::shared_ptr<runningWorkers> pRunning_;
  unsigned nThreads_ = 0;
};

// For each task in order: fnWork on the threads, then fnUse(nTask) on the
// calling thread. An exception from either stops the rest and is thrown
// here once the threads have ended.
void runInOrder(size_t nTasks, unsigned nThreads, size_t nAhead,
                const std::function<void(size_t nTask, unsigned nWorker)>& fnWork,
                const std::function<void(size_t nTask)>& fnUse);

#endif
