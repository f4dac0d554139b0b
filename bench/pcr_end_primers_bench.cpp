// The primer candidates of one contig end for the multiplex PCR of a
// finishing run: every candidate of the end's window, each of the shortest
// searched for false matches in the whole assembly, on assemblies of 1 to
// 12 Mb in contigs of about 117 kb (a 100,000-read project is about 12 Mb).
#include <benchmark/benchmark.h>

#include <vector>

#include "contigEndPair.h"
#include "pickCombinationsOfPCRPrimers.h"
#include "createPrimerCandidates.h"
#include "primerTestSupport.h"

namespace {

const int nContigLength = 117000;

std::vector<Contig*>& aAssemblyOf(int nContigs) {
  static std::vector<std::pair<int, std::vector<Contig*>>> aMade;
  for (auto& made : aMade)
    if (made.first == nContigs) return made.second;
  std::mt19937 rng((unsigned)nContigs);
  auto* pAssembly = new primerTestAssembly;
  std::vector<Contig*> aContigs;
  for (int c = 0; c < nContigs; ++c)
    aContigs.push_back(pAssembly->pAddContig(sRandomBases(rng, nContigLength), ("Contig" + std::to_string(c + 1)).c_str()));
  aMade.emplace_back(nContigs, aContigs);
  return aMade.back().second;
}

void BM_PCRPrimersOfOneEnd(benchmark::State& state) {
  std::vector<Contig*>& aContigs = aAssemblyOf((int)state.range(0));
  pModelParameters()->bPrimersScreenForVector_ = false;
  long nSearched = 0, nFalseMatches = 0, nAcceptable = 0;
  int nEnd = 0;
  for (auto _ : state) {
    std::vector<primerType> aCandidates;
    int n = 0;
    Contig* pContig = aContigs[(size_t)(nEnd / 2) % aContigs.size()];
    pickPCRPrimersForOneEndOfContig(aCandidates, pContig, nEnd % 2 == 0 ? nLeftGap : nRightGap, n);
    ++nEnd;
    nAcceptable += n;
    for (const primerType& p : aCandidates)
      if (p.nPrimerLength_ == pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_) {
        ++nSearched;
        nFalseMatches += p.nWhyNotAcceptable_ == nPrimerAnnealsElsewhere;
      }
  }
  state.counters["shortest/end"] = (double)nSearched / (double)state.iterations();
  state.counters["false matches/end"] = (double)nFalseMatches / (double)state.iterations();
  state.counters["acceptable/end"] = (double)nAcceptable / (double)state.iterations();
}

}  // namespace

BENCHMARK(BM_PCRPrimersOfOneEnd)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
