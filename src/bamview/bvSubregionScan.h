#ifndef BVSUBREGIONSCAN_H
#define BVSUBREGIONSCAN_H

// The BAM view's scans of a stretch of one reference split it into
// subregions and scan them on several threads, each thread reading the BAM
// file through a handle of its own, each subregion into a slot of results
// of its own; the results are used one subregion after another, in order,
// on the calling thread, so that what comes out is what one thread gives.
// A record that starts in one subregion and reaches into the next belongs
// to the subregion it starts in (the first one also takes those that start
// before it): each is counted once.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "rwcstring.h"

class bamInputFile;

// Handles of BAM files for the threads of scans, each opened with the
// file's index once and kept for later scans of the same file.
class bvScanHandles {
 public:
  bvScanHandles();
  ~bvScanHandles();
  bvScanHandles(const bvScanHandles&) = delete;
  bvScanHandles& operator=(const bvScanHandles&) = delete;

  // At least nHandles handles of the file at soPath, or null when one
  // cannot be opened with its index (the scan then keeps to one thread).
  const std::vector<std::unique_ptr<bamInputFile>>* pHandles(const RWCString& soPath,
                                                             size_t nHandles);

 private:
  struct file {
    RWCString soPath;
    std::vector<std::unique_ptr<bamInputFile>> apHandles;
  };
  std::vector<std::unique_ptr<file>> apFiles_;
};

class bvSubregionScan {
 public:
  // The least number of bases that a scan of a swiped region splits into
  // subregions (below it one thread scans alone: threads would cost more
  // than they give). Tests set a small one.
  static int nLeastBasesForThreads();
  static void setLeastBasesForThreads(int n);
  static const int nDefaultLeastBasesForThreads = 200000;

  // Plans a scan of nSubregions subregions of the BAM view's files
  // aBamFiles (by their numbers): on threads when there are the cores and
  // more than one subregion, with handles of the files kept in handles. A
  // slot of results takes nSlotBytes, and no more slots are made than
  // nMostBytes hold (0: no limit).
  bvSubregionScan(size_t nSubregions, const std::vector<int>& aBamFiles, bvScanHandles& handles,
                  size_t nSlotBytes = 0, size_t nMostBytes = 0);

  // The threads started beside the calling thread (0: it scans alone).
  unsigned nWorkers() const { return nWorkers_; }
  // The slots of results: 1 when the calling thread scans alone.
  size_t nSlots() const { return nSlots_; }
  // The handle of file nFile (an index in aBamFiles) that scanner nWorker
  // (in [0, nWorkers()]) reads through; null, the BAM view's own handle,
  // when the calling thread scans alone.
  bamInputFile* pFile(unsigned nWorker, size_t nFile = 0) const;

  // For each subregion k in order: fnScan(k, nSlot, nWorker) fills slot
  // nSlot with k's results (on one of the threads, or here), then
  // fnUse(k, nSlot) here. fnUse returning false ends the scan (subregions
  // under way are finished first); returns false then, else true. An
  // exception from either ends the scan and is thrown here.
  bool bRun(const std::function<void(size_t nSubregion, size_t nSlot, unsigned nWorker)>& fnScan,
            const std::function<bool(size_t nSubregion, size_t nSlot)>& fnUse);

 private:
  size_t nSubregions_;
  unsigned nWorkers_ = 0;
  size_t nSlots_ = 1;
  // the handles of each file
  std::vector<const std::vector<std::unique_ptr<bamInputFile>>*> apHandles_;
};

#endif
