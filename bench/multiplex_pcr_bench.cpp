// The multiplex PCR primers of unlinked contig ends: 3 ends (both ends of
// one contig and one end of another) and 6 ends (both ends of three
// contigs), on contigs of 25 kb: the time of the whole choice (each end's
// candidates and the depth-first search) and the pairwise comparisons the
// search made. The limit of reactions is raised so that the six ends (12
// reactions) are searched too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "contigEndPair.h"
#include "pickCombinationsOfPCRPrimers.h"
#include "primerTestSupport.h"

namespace {

void BM_MultiplexPCR(benchmark::State& state) {
  const int nEnds = (int)state.range(0);
  std::mt19937 rng(17);
  auto* pAssembly = new primerTestAssembly;
  std::vector<Contig*> aContigs;
  for (int c = 0; c < 3; ++c)
    aContigs.push_back(pAssembly->pAddContig(sRandomBases(rng, 25000), ("Contig" + std::to_string(c + 1)).c_str()));
  sorvelParameters* pCP = pModelParameters();
  pCP->bPrimersScreenForVector_ = false;
  pCP->nPelorunDoNotDoUnorientedPCRIfThisManyOrMoreUnorientedPCRReactions_ = 100;
  FILE* pNull = fopen("/dev/null", "w");
  pCP->pOutput_ = pNull;
  double dComparisons = 0;
  for (auto _ : state) {
    RWTPtrOrderedVector<Contig> apContigs(6, "contigs");
    RWTValOrderedVector<unsigned char> aucEnds(6, "ends");
    for (int n = 0; n < nEnds; ++n) {
      apContigs.append(aContigs[(size_t)(n / 2)]);
      aucEnds.append((unsigned char)(n % 2 == 0 ? nLeftGap : nRightGap));
    }
    pickCombinationsOfPCRPrimers picker;
    picker.suggestPCRIfNecessaryForClosingGaps(&apContigs, &aucEnds);
    dComparisons = picker.dComparisons_;
    state.counters["reactions"] = (double)picker.aPairsOfEnds_.size();
    state.counters["ends"] = (double)picker.aContigEnds_.size();
  }
  state.counters["comparisons"] = dComparisons;
  pCP->pOutput_ = nullptr;
  fclose(pNull);
}

}  // namespace

BENCHMARK(BM_MultiplexPCR)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
