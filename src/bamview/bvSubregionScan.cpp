/*
 * Keeps BAM handles per file for worker threads and runs subregion scans either on the calling
 * thread alone or on workers through orderedWork, with results used in subregion order. The
 * constructor fixes the numbers of workers and slots and gets nWorkers + 1 handles of each file
 * from bvScanHandles; if any file fails, it falls back to the calling thread alone. bRun then
 * scans each subregion k into slot k modulo nSlots and calls fnUse for it on the calling thread.
 */
#include "bvSubregionScan.h"

#include <algorithm>
#include <atomic>

#include "bamAccess.h"
#include "bamView.h"
#include "orderedWork.h"
#include "vek_exception.h"

namespace {
// Shared by every scan; atomic so that reads and writes from different threads do not race.
std::atomic<int> nLeastBases{bvSubregionScan::nDefaultLeastBasesForThreads};
}

bvScanHandles::bvScanHandles() = default;
bvScanHandles::~bvScanHandles() = default;

const std::vector<std::unique_ptr<bamInputFile>>* bvScanHandles::pHandles(const RWCString& soPath,
                                                                          size_t nHandles) {
  // Files are matched by their path string, so one file reached by two different paths gets two
  // sets of handles.
  auto it = std::find_if(apFiles_.begin(), apFiles_.end(),
                         [&](const std::unique_ptr<file>& p) { return p->soPath == soPath; });
  if (it == apFiles_.end()) {
    apFiles_.emplace_back(new file);
    apFiles_.back()->soPath = soPath;
    it = apFiles_.end() - 1;
  }
  std::vector<std::unique_ptr<bamInputFile>>& apHandles = (*it)->apHandles;
  // Only the missing handles are opened: those kept from earlier scans are reused, and a request
  // for fewer returns the larger set as it is.
  while (apHandles.size() < nHandles) {
    std::unique_ptr<bamInputFile> p(bamInputFile::pOpen(soPath.data()));
    // A single failed open or index load drops the file's entry, with any handles already kept, so
    // a later request starts over.
    if (!p || !p->bLoadIndex()) {
      apFiles_.erase(it);
      return nullptr;
    }
    apHandles.push_back(std::move(p));
  }
  return &apHandles;
}

int bvSubregionScan::nLeastBasesForThreads() { return nLeastBases; }
void bvSubregionScan::setLeastBasesForThreads(int n) { nLeastBases = n; }

bvSubregionScan::bvSubregionScan(size_t nSubregions, const std::vector<int>& aBamFiles,
                                 bvScanHandles& handles, size_t nSlotBytes, size_t nMostBytes)
    : nSubregions_(nSubregions) {
  const unsigned nThreads = nLoadSaveThreads();
  // Returning here leaves nWorkers_ at 0 and nSlots_ at 1, so the scan runs on the calling thread
  // alone.
  if (nThreads < 2 || nSubregions < 2 || aBamFiles.empty()) return;
  // Example: 8 threads and 3 subregions give min(7, 2) = 2 workers and 2 * 2 + 2 = 6 slots.
  unsigned nWorkers = static_cast<unsigned>(std::min<size_t>(nThreads - 1, nSubregions - 1));
  // a slot for each subregion under way and for each one waiting to be used
  size_t nSlots = 2 * size_t(nWorkers) + 2;
  // A byte limit shrinks the slots to what nMostBytes holds, but never below 2: a limit of 10 MB
  // with 4 MB slots gives 2 slots, and the next line then allows only 1 worker.
  if (nMostBytes > 0 && nSlotBytes > 0)
    nSlots = std::min(nSlots, std::max<size_t>(2, nMostBytes / nSlotBytes));
  nWorkers = std::min<unsigned>(nWorkers, static_cast<unsigned>(nSlots - 1));
  const bamView* pBamView = bamView::pGlobalBamView_;
  VEK_ASSERT(pBamView != nullptr);
  for (int nBamFile : aBamFiles) {
    const bamInputFile* pShared = pBamView->aSamFileHandles_[static_cast<size_t>(nBamFile)];
    const auto* p = handles.pHandles(pShared->soGetPath(), size_t(nWorkers) + 1);
    // Handles found for earlier files are dropped as well, so pFile returns null for every file.
    if (!p) {  // this thread alone then
      apHandles_.clear();
      return;
    }
    apHandles_.push_back(p);
  }
  nWorkers_ = nWorkers;
  nSlots_ = nSlots;
}

bamInputFile* bvSubregionScan::pFile(unsigned nWorker, size_t nFile) const {
  return apHandles_.empty() ? nullptr : (*apHandles_[nFile])[nWorker].get();
}

bool bvSubregionScan::bRun(
    const std::function<void(size_t nSubregion, size_t nSlot, unsigned nWorker)>& fnScan,
    const std::function<bool(size_t nSubregion, size_t nSlot)>& fnUse) {
  // On one thread each subregion is scanned into slot 0 and used at once, and a false from fnUse
  // stops the scan before the next subregion is read.
  if (nWorkers_ == 0) {
    for (size_t k = 0; k < nSubregions_; ++k) {
      fnScan(k, 0, 0);
      if (!fnUse(k, 0)) return false;
    }
    return true;
  }
  // Subregion k + nSlots reuses the slot of subregion k; orderedWork receives nSlots along with
  // the worker count.
  orderedWork work(nSubregions_, nWorkers_, nSlots_, [&](size_t k, unsigned nWorker) {
    fnScan(k, k % nSlots_, nWorker);
  });
  for (size_t k = 0; k < nSubregions_; ++k) {
    // Each subregion is released and waited for before its results are used, so fnUse sees
    // subregions 0, 1, 2 and so on in order.
    work.release(k);
    work.waitFor(k);
    if (!fnUse(k, k % nSlots_)) return false;
  }
  return true;
}
