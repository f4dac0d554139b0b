/*
 * Test guard: the constructor records SORVEL_THREADS (or that it was unset) and bvSubregionScan's
 * least-bases threshold, then sets both; the destructor restores exactly what was recorded,
 * unsetting the variable if it had not been set.
 */
#ifndef BAMVIEW_THREADSETTING_H
#define BAMVIEW_THREADSETTING_H

#include <cstdlib>
#include <string>

#include "bvSubregionScan.h"

// Sets SORVEL_THREADS and the least bases scanned on threads while it
// lives.
class threadSetting {
 public:
  threadSetting(const char* szThreads, int nLeastBases) {
    const char* sz = std::getenv("SORVEL_THREADS");
    bHad_ = sz != nullptr;
    if (sz) soBefore_ = sz;
    nLeastBefore_ = bvSubregionScan::nLeastBasesForThreads();
    setenv("SORVEL_THREADS", szThreads, 1);
    bvSubregionScan::setLeastBasesForThreads(nLeastBases);
  }
  ~threadSetting() {
    if (bHad_)
      setenv("SORVEL_THREADS", soBefore_.c_str(), 1);
    else
      unsetenv("SORVEL_THREADS");
    bvSubregionScan::setLeastBasesForThreads(nLeastBefore_);
  }

 private:
  bool bHad_ = false;
  std::string soBefore_;
  int nLeastBefore_ = 0;
};

#endif
