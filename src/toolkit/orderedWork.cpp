#include "orderedWork.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

unsigned nLoadSaveThreads() {
  if (const char* sz = std::getenv("SORVEL_THREADS")) {
    char* pEnd = nullptr;
    const long n = std::strtol(sz, &pEnd, 10);
    if (pEnd != sz && *pEnd == 0 && n > 0) return n > 1024 ? 1024u : unsigned(n);
  }
  // the cores this process may run on, which a container or taskset may
  // make fewer than the machine's
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return unsigned(n);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n ? n : 1u;
}

void growHeapsInLargeSteps() {
#ifdef M_TOP_PAD
  // Setting any of these ends the allocator's own tuning of the other two,
  // so they are set to where that tuning goes for a program that allocates
  // and frees large blocks: blocks under 32 MB come from the heaps (not a
  // fresh mapping, faulted in page by page, each time), and a heap keeps
  // up to twice its step free at its top. The step is the largest heap a
  // thread's arena makes (64 MB): a new one is then writable (and asks for
  // huge pages) whole from the start, where otherwise it grows a page at a
  // time, each step a system call and each page a fault of its own.
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

namespace {
// Set in the environment of the program started again: '-' when it had no
// GLIBC_TUNABLES, else '=' and the value it had.
const char szTunablesKept[] = "SORVEL_TUNABLES_KEPT";
const char szHugePageTunable[] = "glibc.malloc.hugetlb=1";

bool bCheckingAllocator() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return true;
#endif
#endif
  const char* szPreload = std::getenv("LD_PRELOAD");
  return szPreload && std::strstr(szPreload, "vgpreload");
}

// the system gives huge pages to memory that asks (and not to all anyway)
bool bHugePagesOnRequest() {
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string s;
  std::getline(file, s);
  return s.find("[madvise]") != std::string::npos;
}
}  // namespace

void startAgainWithHugePageHeapsIfUseful(char** argv) {
#ifdef __GLIBC__
  if (const char* szKept = std::getenv(szTunablesKept)) {
    // started again: the tuning took effect; hand on the environment as it was
    if (szKept[0] == '=')
      setenv("GLIBC_TUNABLES", szKept + 1, 1);
    else
      unsetenv("GLIBC_TUNABLES");
    unsetenv(szTunablesKept);
    return;
  }
  if (!argv || !argv[0] || bCheckingAllocator() || !bHugePagesOnRequest()) return;
  const char* szOld = std::getenv("GLIBC_TUNABLES");
  if (szOld && std::strstr(szOld, "glibc.malloc.hugetlb")) return;  // the user's choice
  const std::string sKept = szOld ? std::string("=") + szOld : std::string("-");
  const std::string sNew = szOld && *szOld ? std::string(szOld) + ":" + szHugePageTunable : szHugePageTunable;
  if (setenv(szTunablesKept, sKept.c_str(), 1) != 0 || setenv("GLIBC_TUNABLES", sNew.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // not started again: on as before
  if (szOld)
    setenv("GLIBC_TUNABLES", sKept.c_str() + 1, 1);
  else
    unsetenv("GLIBC_TUNABLES");
  unsetenv(szTunablesKept);
#else
  (void)argv;
#endif
}

namespace {
std::atomic<size_t> nLeastBytes{nDefaultLeastBytesForThreads};
}

size_t nLeastBytesForThreads() { return nLeastBytes; }
void setLeastBytesForThreads(size_t n) { nLeastBytes = n; }

namespace {

// Threads kept for the work of every orderedWork in the process: a removal
// of reads recalculates hundreds of contigs one after another, each on
// several threads, and starting fresh threads for each cost more than the
// work of the small ones (and, on busy cores, the new threads started
// late). A job handed to the pool goes to an idle thread when there is
// one, else to a new thread that stays in the pool once the job is done:
// a job never waits for another to finish, as with a thread of its own.
class workerPool {
 public:
  explicit workerPool(pid_t pid) : pid_(pid) {}
  // Runs fnJob on a thread of the pool, then fnAfter once the thread is
  // idle again (so that whoever fnAfter tells may hand it the next job).
  // False when no thread could be started for the job.
  bool bRun(std::function<void()> fnJob, std::function<void()> fnAfter) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!apIdle_.empty()) {
      worker* pWorker = apIdle_.back();
      apIdle_.pop_back();
      pWorker->fnJob_ = std::move(fnJob);
      pWorker->fnAfter_ = std::move(fnAfter);
      lock.unlock();
      pWorker->hasJob_.notify_one();
      return true;
    }
    lock.unlock();
    std::unique_ptr<worker> pWorker(new worker);
    pWorker->fnJob_ = std::move(fnJob);
    pWorker->fnAfter_ = std::move(fnAfter);
    try {
      std::thread(&workerPool::serve, this, pWorker.get()).detach();
    } catch (const std::system_error&) {
      return false;
    }
    pWorker.release();  // the thread's own, for as long as the process runs
    return true;
  }
  pid_t pid() const { return pid_; }

 private:
  struct worker {
    std::function<void()> fnJob_, fnAfter_;
    std::condition_variable hasJob_;
  };
  void serve(worker* pWorker) {
    pthread_setname_np(pthread_self(), "sorvel-worker");
    for (;;) {
      std::function<void()> fnJob, fnAfter;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        pWorker->hasJob_.wait(lock, [&] { return bool(pWorker->fnJob_); });
        fnJob.swap(pWorker->fnJob_);
        fnAfter.swap(pWorker->fnAfter_);
      }
      fnJob();
      fnJob = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        apIdle_.push_back(pWorker);
      }
      fnAfter();
    }
  }

  const pid_t pid_;
  std::mutex mutex_;
  std::vector<worker*> apIdle_;
};

// The process's pool, made on first use. A child made by fork has none of
// its parent's threads: it makes a pool of its own (the parent's, whose lock
// another thread may have held at the fork, is left untouched).
std::atomic<workerPool*> pThePool{nullptr};

workerPool& thePool() {
  const pid_t pid = getpid();
  workerPool* p = pThePool.load(std::memory_order_acquire);
  while (!p || p->pid() != pid) {
    workerPool* pNew = new workerPool(pid);
    if (pThePool.compare_exchange_strong(p, pNew, std::memory_order_acq_rel)) return *pNew;
    delete pNew;  // another thread made it first; p is now its pool
  }
  return *p;
}

}  // namespace

orderedWork::orderedWork(size_t nTasks, unsigned nThreads, size_t nAhead,
                         std::function<void(size_t, unsigned)> fnWork)
    : nTasks_(nTasks), nAhead_(nAhead ? nAhead : 1), fnWork_(std::move(fnWork)), aDone_(nTasks, 0),
      aTaken_(nTasks, 0), aError_(nTasks), pRunning_(std::make_shared<runningWorkers>()) {
  if (nThreads > nTasks) nThreads = unsigned(nTasks);
  if (nThreads == 0) return;
  workerPool& pool = thePool();
  for (unsigned n = 0; n < nThreads; ++n) {
    {
      std::lock_guard<std::mutex> lock(pRunning_->mutex_);
      ++pRunning_->nRunning_;
    }
    // the job keeps the count it reports to alive, not this object
    std::shared_ptr<runningWorkers> pRunning = pRunning_;
    if (!pool.bRun([this, n] { work(n); },
                   [pRunning] {
                     std::lock_guard<std::mutex> lock(pRunning->mutex_);
                     if (--pRunning->nRunning_ == 0) pRunning->allDone_.notify_all();
                   })) {
      std::lock_guard<std::mutex> lock(pRunning_->mutex_);
      --pRunning_->nRunning_;
      break;  // fewer threads; with none the caller's thread does the work
    }
    ++nThreads_;
  }
}

orderedWork::~orderedWork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bStopping_ = true;
  }
  taskReleased_.notify_all();
  std::unique_lock<std::mutex> lock(pRunning_->mutex_);
  pRunning_->allDone_.wait(lock, [&] { return pRunning_->nRunning_ == 0; });
}

void orderedWork::runTask(size_t nTask, unsigned nWorker) {
  std::exception_ptr pError;
  try {
    fnWork_(nTask, nWorker);
  } catch (...) {
    pError = std::current_exception();
  }
  bool bWake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    aError_[nTask] = pError;
    aDone_[nTask] = 1;
    bWake = nTask == nWaitingFor_;
  }
  // only the caller waits for a task, and only for one
  if (bWake) taskDone_.notify_all();
}

void orderedWork::work(unsigned nWorker) {
  for (;;) {
    size_t nTask = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++nIdle_;
      taskReleased_.wait(lock, [&] {
        return bStopping_ || nNextTask_ >= nTasks_ || nNextTask_ < nReleased_ + nAhead_;
      });
      --nIdle_;
      if (bStopping_ || nNextTask_ >= nTasks_) return;
      nTask = nNextTask_++;
    }
    runTask(nTask, nWorker);
  }
}

void orderedWork::waitFor(size_t nTask) {
  const unsigned nCaller = nThreads_;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (bTakeInsteadOfRunning_) {
      // The caller takes the task it waits for when no thread has started
      // it, and the task after it where the threads are behind (busy, the
      // next task to start just ahead), one such at a time: it then does
      // its share its own way.
      const bool bBehind = nIdle_ == 0 && nNextTask_ <= nTask + 2 && nTakenTo_ <= nTask + 1 &&
                           nNextTask_ < nReleased_ + nAhead_;
      if (nNextTask_ < nTasks_ && (nNextTask_ <= nTask || bBehind)) {
        const size_t nTake = nNextTask_++;
        aTaken_[nTake] = 1;
        aDone_[nTake] = 1;
        nTakenTo_ = nTake + 1;
        continue;
      }
      if (aDone_[nTask]) break;
      nWaitingFor_ = nTask;
      taskDone_.wait(lock, [&] { return aDone_[nTask] != 0; });
      nWaitingFor_ = size_t(-1);
      break;
    }
    if (aDone_[nTask]) break;
    // a task not started yet runs here: the one waited for (or one before
    // it) always, a later one while the threads are busy and the window
    // allows it
    const bool bNeeded = nNextTask_ <= nTask;
    if (nNextTask_ < nTasks_ && (bNeeded || (nCaller > 0 && nIdle_ == 0 && nNextTask_ < nReleased_ + nAhead_))) {
      const size_t nRun = nNextTask_++;
      lock.unlock();
      runTask(nRun, nCaller);
      lock.lock();
      continue;
    }
    nWaitingFor_ = nTask;
    taskDone_.wait(lock, [&] { return aDone_[nTask] != 0; });
    nWaitingFor_ = size_t(-1);
  }
  if (aError_[nTask]) {
    std::exception_ptr p = aError_[nTask];
    aError_[nTask] = nullptr;
    std::rethrow_exception(p);
  }
}

void orderedWork::release(size_t nTask) {
  size_t nMore = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (nTask > nReleased_) {
      nMore = nIdle_ ? nTask - nReleased_ : 0;
      nReleased_ = nTask;
    }
  }
  // as many tasks may start as were released: wake no more threads
  if (nMore == 1)
    taskReleased_.notify_one();
  else if (nMore > 1)
    taskReleased_.notify_all();
}

void runInOrder(size_t nTasks, unsigned nThreads, size_t nAhead,
                const std::function<void(size_t, unsigned)>& fnWork,
                const std::function<void(size_t)>& fnUse) {
  orderedWork work(nTasks, nThreads, nAhead, fnWork);
  for (size_t n = 0; n < nTasks; ++n) {
    work.waitFor(n);
    fnUse(n);
    work.release(n + 1);
  }
}
