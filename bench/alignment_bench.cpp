// The global alignments: the linear-space alignment of two 5 kb sequences and
// of two 10 kb and 50 kb sequences, and the banded alignment of the same
// pairs. Beside the time, each run reports the peak of heap memory held while
// it aligned (counted by this program's operator new), which for the
// linear-space alignment must grow with the sum of the lengths, not their
// product.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "getAlignment.h"
#include "getAlignmentBanded.h"

namespace {

std::atomic<long long> llHeapNow{0};
std::atomic<long long> llHeapPeak{0};

void noteAllocated(void* p) {
  if (!p) return;
  const long long llNow = llHeapNow += static_cast<long long>(malloc_usable_size(p));
  long long llPeak = llHeapPeak.load();
  while (llNow > llPeak && !llHeapPeak.compare_exchange_weak(llPeak, llNow)) {
  }
}

}  // namespace

void* operator new(size_t nBytes) {
  void* p = std::malloc(nBytes ? nBytes : 1);
  if (!p) throw std::bad_alloc();
  noteAllocated(p);
  return p;
}
void* operator new[](size_t nBytes) { return operator new(nBytes); }
// The replaced operator new above takes its memory from malloc, so free is the
// matching release here; GCC cannot see that pairing and warns without cause.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p) llHeapNow -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

// Two related sequences: the second has about one substitution, insertion
// or deletion in every 20 bases of the first.
void makePair(int nLength, std::string& sA, std::string& sB) {
  std::mt19937 rng(static_cast<unsigned>(nLength));
  sA.clear();
  sB.clear();
  for (int n = 0; n < nLength; ++n) sA += "ACGT"[rng() % 4];
  for (char c : sA) {
    const unsigned r = rng() % 60;
    if (r == 0) continue;
    if (r == 1) sB += "ACGT"[rng() % 4];
    sB += r == 2 ? (c == 'A' ? 'C' : 'A') : c;
  }
}

void reportPeak(benchmark::State& state, long long llBefore) {
  state.counters["peak_heap_kB"] =
      benchmark::Counter(static_cast<double>(llHeapPeak.load() - llBefore) / 1024.0);
}

void BM_LinearSpaceGlobalAlignment(benchmark::State& state) {
  std::string sA, sB;
  makePair(static_cast<int>(state.range(0)), sA, sB);
  const long long llBefore = llHeapNow.load();
  llHeapPeak = llBefore;
  for (auto _ : state) {
    RWCString soTop, soBottom;
    int nScore = 0;
    getAlignment(sA.c_str(), sB.c_str(), 4, 1, 2, soTop, soBottom, nScore);
    benchmark::DoNotOptimize(nScore);
  }
  reportPeak(state, llBefore);
}
BENCHMARK(BM_LinearSpaceGlobalAlignment)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

void BM_BandedGlobalAlignment(benchmark::State& state) {
  std::string sA, sB;
  makePair(static_cast<int>(state.range(0)), sA, sB);
  const long long llBefore = llHeapNow.load();
  llHeapPeak = llBefore;
  for (auto _ : state) {
    RWCString soDown, soComparison, soAcross;
    int nScore = 0;
    getAlignmentBanded(sB.c_str(), sA.c_str(), static_cast<int>(sB.size()),
                       static_cast<int>(sA.size()), 4, 1, 2, 50, soDown, soComparison, soAcross,
                       nScore);
    benchmark::DoNotOptimize(nScore);
  }
  reportPeak(state, llBefore);
}
BENCHMARK(BM_BandedGlobalAlignment)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
