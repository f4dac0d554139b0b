// The BAM view's scans of a whole reference on one thread and on every
// core, in paired rounds (the order of the two swapped each round, so that
// the machine's load falls on both alike): the swiped region's scan for
// mates of improperly paired reads (the whole reference and 500 kb), the
// window's discrepancy and depth
// overview and the search for the next problem (run to the end). Medians of the times and their ratio, with nproc and the load
// average. The project is the one bench/find_bam_problems_bench.sh makes
// (a.bam with its index and refs.fof in the work directory).
// Usage: bam_view_scans_bench <work dir> [rounds]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bamView.h"
#include "benchParameters.h"
#include "bvAlignedReads.h"
#include "bvFindProblems.h"
#include "bvGotoItem.h"
#include "orderedWork.h"

namespace {

double dMedian(std::vector<double> a) {
  std::sort(a.begin(), a.end());
  const size_t n = a.size();
  return n % 2 ? a[n / 2] : (a[n / 2 - 1] + a[n / 2]) / 2;
}

std::string soLoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

double dSeconds(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <work dir> [rounds]\n", argv[0]);
    return 1;
  }
  const std::string soDir = argv[1];
  const int nRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (chdir(soDir.c_str()) != 0) {
    std::perror(soDir.c_str());
    return 1;
  }
  pMakeBenchParameters();
  unsetenv("SORVEL_THREADS");
  const unsigned nAll = nLoadSaveThreads();
  bamView bv("a.bam", "", "refs.fof", "");
  bv.readBamFiles();
  bv.readReferenceFOF();
  bv.referenceIDsAndReferenceNames();
  bvAlignedReads* pModel = new bvAlignedReads(0, bv.aReferenceSequenceNames_[0],
                                              bv.aReferenceSequenceFiles_[0], &bv);
  bv.aBVAlignedReads_.append(pModel);
  pModel->checkBamFilesForThisReferenceSequence();
  pModel->readReferenceSequence();
  const int nLast = pModel->nGetLastPosition();
  pModel->nLeftEdgeReferencePosition_ = 1;
  pModel->dBasesPerPixel_ = static_cast<double>(nLast) / pModel->nGetPixelWidth();

  int nMates = 0;
  struct scan {
    const char* szName;
    std::function<void()> fn;
    std::vector<double> a1, aAll;
  };
  std::vector<scan> aScans = {
      {"swiped region's mates", [&] {
         bvGotoList list;
         pModel->clusterInconsistentMates(1, nLast, &list);
         nMates = 0;
         for (int n = 0; n < list.length(); ++n) {
           const RWCString& so = list[static_cast<size_t>(n)]->soFullDescription_;
           nMates += std::atoi(so.data() + so.last(' '));
         }
         list.clearAndDestroy();
       }, {}, {}},
      {"swiped 500 kb's mates", [&] {
         bvGotoList list;
         pModel->clusterInconsistentMates(1000001, 1500000, &list);
         list.clearAndDestroy();
       }, {}, {}},
      {"discrepancy overview", [&] { pModel->calculateReadDepth(); }, {}, {}},
      {"problem search, to end", [&] {
         bvFindProblems finder;  // every test off: the search runs to the end
         finder.settings_.bTooHigh = finder.settings_.bTooLow = false;
         finder.settings_.bInconsistent = finder.settings_.bDiscrepancy = false;
         if (finder.findNextProblemRegion(pModel, 1).bFound) std::abort();
       }, {}, {}},
  };
  const std::string soLoadBefore = soLoadAverage();
  // once each first: the threads' handles of the file are opened then and
  // kept, as in a window
  for (scan& s : aScans) s.fn();
  for (int r = 0; r < nRounds; ++r)
    for (scan& s : aScans)
      for (int k = 0; k < 2; ++k) {
        const bool bOne = (k == 0) == (r % 2 == 0);
        if (bOne)
          setenv("SORVEL_THREADS", "1", 1);
        else
          unsetenv("SORVEL_THREADS");
        (bOne ? s.a1 : s.aAll).push_back(dSeconds(s.fn));
      }
  unsetenv("SORVEL_THREADS");
  std::printf("nproc %u; reference %d bases; %d mates of improper pairs; %d rounds\n", nAll, nLast,
              nMates, nRounds);
  std::printf("load average before %s, after %s\n", soLoadBefore.c_str(), soLoadAverage().c_str());
  for (const scan& s : aScans)
    std::printf("%-24s 1 thread %7.3f s  %2u threads %7.3f s  ratio %5.2f\n", s.szName,
                dMedian(s.a1), nAll, dMedian(s.aAll), dMedian(s.aAll) / dMedian(s.a1));
  return 0;
}
