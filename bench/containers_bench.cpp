// Growth and sorting costs of the container templates: appends with the
// default growth factor 0 (capacity grows by one slot per append) must stay
// linear, and re-sorting a keyed pointer list must stay n log n.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "vekPtrOrderedVector.h"
#include "vekPtrOrderedVectorByIntKey.h"

namespace {

// Ordered and compared by nStart alone. nLine keeps the generation index, so records with equal
// keys stay distinguishable. nGetKey serves the by-int-key list.
struct KeyedRecord {
  int nStart;
  int nLine;
  bool operator<(const KeyedRecord& o) const { return nStart < o.nStart; }
  bool operator==(const KeyedRecord& o) const { return nStart == o.nStart; }
  int nGetKey() const { return nStart; }
};

// Keys come from a fixed-seed xorshift generator reduced modulo 1000000007 so that they fit in an
// int. The same n always yields the same records, so runs can be compared.
std::vector<KeyedRecord> makeRecords(int n) {
  std::vector<KeyedRecord> a(static_cast<size_t>(n));
  uint64_t x = 88172645463325252ULL;
  for (int i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    a[static_cast<size_t>(i)] = KeyedRecord{static_cast<int>(x % 1000000007ULL), i};
  }
  return a;
}

// A new vector each iteration, so the whole growth from empty is timed; passing capacity() to
// DoNotOptimize keeps the appends from being optimized away.
void BM_AppendInts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RWTValOrderedVector<int> v;
    for (int i = 0; i < n; ++i) v.append(i);
    benchmark::DoNotOptimize(v.capacity());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendInts)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_AppendPointers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Every append stores this one pointer, so only the list's growth is timed.
  KeyedRecord record{0, 0};
  for (auto _ : state) {
    RWTPtrOrderedVector<KeyedRecord> v;
    for (int i = 0; i < n; ++i) v.append(&record);
    benchmark::DoNotOptimize(v.capacity());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendPointers)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_ResortKeyedPointers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<KeyedRecord> records = makeRecords(n);
  for (auto _ : state) {
    // Building the list is paused so that only resort() is timed. The records outlive each list,
    // which holds pointers into them.
    state.PauseTiming();
    vekPtrOrderedVector<KeyedRecord> v;
    for (auto& r : records) v.append(&r);
    state.ResumeTiming();
    v.resort();
    benchmark::DoNotOptimize(v[0]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResortKeyedPointers)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same records and timing as BM_ResortKeyedPointers, through the by-int-key list.
void BM_ResortByIntKey(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<KeyedRecord> records = makeRecords(n);
  for (auto _ : state) {
    state.PauseTiming();
    vekPtrOrderedVectorByIntKey<KeyedRecord> v;
    for (auto& r : records) v.append(&r);
    state.ResumeTiming();
    v.resort();
    benchmark::DoNotOptimize(v[0]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResortByIntKey)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One million searches of a sorted million-element list.
void BM_SearchSortedPointers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<KeyedRecord> records = makeRecords(n);
  vekPtrOrderedVector<KeyedRecord> v;
  for (auto& r : records) v.append(&r);
  v.resort();
  for (auto _ : state) {
    long long nSum = 0;
    // Each lookup is of a record that is in the list; summing the returned indexes keeps the
    // searches from being optimized away.
    for (int i = 0; i < n; ++i) nSum += v.nFindIndexOfMatchOrPredecessor(&records[static_cast<size_t>(i)]);
    benchmark::DoNotOptimize(nSum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SearchSortedPointers)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
