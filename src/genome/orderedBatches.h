#ifndef ORDEREDBATCHES_H
#define ORDEREDBATCHES_H

// Work on batches of items done by worker threads and handed back in the
// order the batches were made, as if one thread had done it all: the main
// thread fills a batch, a worker works on it, and the main thread delivers
// finished batches strictly in turn. A batch whose work threw keeps what it
// did before the throw; it is delivered like any other and then its
// exception is thrown on the main thread, after which no later batch is
// delivered. Workers work ahead of the calling thread: exceptions made on
// them do not report themselves (workingAheadInThisThread), so the delivery
// of a batch that failed redoes the failed step on the calling thread,
// where it reports. A few batches are in flight at once, so memory stays
// bounded.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vek_exception.h"

// How many workers share the work of one pass: a few, fewer on a small
// machine, none (all on the calling thread) on one core.
inline int nOrderedBatchWorkers() {
  const unsigned n = std::thread::hardware_concurrency();
  if (n <= 1) return 0;
  return (int)std::min<unsigned>(n - 1, 4);
}

template <class Batch>
class orderedBatches {
 public:
  // fill: makes the next batch on the calling thread, false when there is
  // nothing more (the batch is then ignored). work: on a worker, with the
  // worker's number (0 when the calling thread works). deliver: on the
  // calling thread, batch by batch in order.
  typedef std::function<bool(Batch&)> fillFunction;
  typedef std::function<void(Batch&, int)> workFunction;
  typedef std::function<void(Batch&)> deliverFunction;

  static void run(int nWorkers, const fillFunction& fill, const workFunction& work, const deliverFunction& deliver) {
    if (nWorkers <= 0) {
      Batch b;
      while (fill(b)) {
        std::exception_ptr p;
        try {
          work(b, 0);
        } catch (...) {
          p = std::current_exception();
        }
        deliver(b);
        if (p) std::rethrow_exception(p);
      }
      return;
    }
    orderedBatches o(nWorkers, work);
    o.drive(fill, deliver);
  }

 private:
  struct slot {
    Batch batch;
    bool bDone = false;
    std::exception_ptr pError;
  };

  orderedBatches(int nWorkers, const workFunction& work) : work_(work) {
    for (int n = 0; n < nWorkers; ++n) aThreads_.emplace_back([this, n]() { workLoop(n); });
    nMostInFlight_ = (size_t)nWorkers * 2;
  }
  ~orderedBatches() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bStop_ = true;
    }
    wakeWorkers_.notify_all();
    for (std::thread& t : aThreads_) t.join();
  }

  void workLoop(int nWorker) {
    workingAheadInThisThread quiet;
    while (true) {
      slot* p = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wakeWorkers_.wait(lock, [this]() { return bStop_ || !aWaiting_.empty(); });
        if (bStop_) return;
        p = aWaiting_.front();
        aWaiting_.pop_front();
      }
      try {
        work_(p->batch, nWorker);
      } catch (...) {
        p->pError = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        p->bDone = true;
      }
      wakeMain_.notify_one();
    }
  }

  void drive(const fillFunction& fill, const deliverFunction& deliver) {
    std::deque<std::unique_ptr<slot>>& aInFlight = aInFlight_;
    std::deque<std::unique_ptr<slot>>& aFree = aFree_;
    bool bMore = true;
    while (true) {
      while (bMore && aInFlight.size() < nMostInFlight_) {
        std::unique_ptr<slot> p;
        if (aFree.empty()) {
          p.reset(new slot());
        } else {
          p = std::move(aFree.front());
          aFree.pop_front();
        }
        if (!fill(p->batch)) {
          bMore = false;
          aFree.push_back(std::move(p));
          break;
        }
        p->bDone = false;
        p->pError = nullptr;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          aWaiting_.push_back(p.get());
        }
        wakeWorkers_.notify_one();
        aInFlight.push_back(std::move(p));
      }
      if (aInFlight.empty()) return;
      slot* pFirst = aInFlight.front().get();
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wakeMain_.wait(lock, [pFirst]() { return pFirst->bDone; });
      }
      deliver(pFirst->batch);
      if (pFirst->pError) std::rethrow_exception(pFirst->pError);
      aFree.push_back(std::move(aInFlight.front()));
      aInFlight.pop_front();
    }
  }

  workFunction work_;
  std::vector<std::thread> aThreads_;
  size_t nMostInFlight_ = 1;
  std::mutex mutex_;
  std::condition_variable wakeWorkers_, wakeMain_;
  std::deque<slot*> aWaiting_;
  bool bStop_ = false;
  // kept until the workers are joined, which may still be working on one
  std::deque<std::unique_ptr<slot>> aInFlight_, aFree_;
};

#endif
