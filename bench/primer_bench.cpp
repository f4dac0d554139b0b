// Primer picking on one long consensus: building the 4-mer index of both
// strands, and making every candidate of a picking window with its
// false-match search over the whole contig (a whole-clone primer, the
// costliest search), at 100 kb to 1 Mb. Both should grow linearly with
// the consensus: the index by construction, the search because each
// candidate visits the occurrences of its seeds, a fixed share of the
// contig.
#include <benchmark/benchmark.h>

#include <vector>

#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "primerAcceptance.h"
#include "primerTestSupport.h"

namespace {

// one contig of that length, alone in an assembly of its own
Contig* pContigOfLength(int nLength) {
  static std::vector<std::pair<int, Contig*>> aMade;
  for (auto& made : aMade)
    if (made.first == nLength) return made.second;
  std::mt19937 rng((unsigned)nLength);
  auto* pAssembly = new primerTestAssembly;
  Contig* pContig = pAssembly->pAddContig(sRandomBases(rng, nLength), ("Contig" + std::to_string(nLength)).c_str());
  aMade.emplace_back(nLength, pContig);
  return pContig;
}

void BM_MatchTableIndex(benchmark::State& state) {
  Contig* pContig = pContigOfLength((int)state.range(0));
  for (auto _ : state) pContig->setContigMatchTables();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bases/s"] = benchmark::Counter((double)state.iterations() * (double)state.range(0),
                                                 benchmark::Counter::kIsRate);
}

void BM_PickingWindowWithFalseMatches(benchmark::State& state) {
  Contig* pContig = pContigOfLength((int)state.range(0));
  pContig->setContigMatchTables();
  pModelParameters()->setParametersForSequencingPrimersNotPCRPrimers(true);
  // every allowed length over 450 bases; all the shortest (451) are
  // searched, the others take their results
  std::vector<primerType> aCandidates;
  long nCandidates = 0;
  int nCursor = 1000;
  for (auto _ : state) {
    createPrimerCandidates(pContig, pContig->nPaddedIndex(nCursor), true, aCandidates);
    findPrimerMatchesElsewhere(aCandidates.data(), (int)aCandidates.size(), true, true);
    copyPrimerMatchesFromShorterToLongerPrimers(aCandidates.data(), (int)aCandidates.size(), true);
    nCandidates += (long)aCandidates.size();
    nCursor += 997;
    if (nCursor > state.range(0) - 1000) nCursor = 1000;
  }
  state.counters["candidates/s"] = benchmark::Counter((double)nCandidates, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_MatchTableIndex)->Arg(100000)->Arg(250000)->Arg(500000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickingWindowWithFalseMatches)
    ->Arg(100000)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
