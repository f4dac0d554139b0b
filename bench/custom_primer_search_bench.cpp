// The false-match search of custom primers for subclone templates along one
// long consensus: the primer of every 50th site on both strands is searched
// in its own contig within the largest subclone insert around it, as the
// finishing run does for each walking-read site. The search jumps into the
// window through the position-sorted 4-mer chains, so each site costs the
// same whatever the contig's length, and the whole contig grows linearly
// from 100 kb to 1 Mb ("per site" stays flat).
#include <benchmark/benchmark.h>

#include <vector>

#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "primerTestSupport.h"

namespace {

const int nSiteStep = 50;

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

// the shortest acceptable primer of each site, as the run searches it
std::vector<primerType> aSitePrimers(Contig* pContig, int nLength) {
  std::vector<primerType> aPrimers;
  for (int nStrand = 0; nStrand < 2; ++nStrand) {
    const bool bTop = nStrand == 0;
    for (int n3Prime = 100; n3Prime <= nLength - 100; n3Prime += nSiteStep) {
      primerType* pCandidates = nullptr;
      int nCandidates = 0;
      bool bSome = false;
      createPrimerCandidatesWith3PrimeEnd(pContig, n3Prime, bTop, pCandidates, nCandidates, bSome);
      if (!bSome) continue;
      if (primerType* p = pFindShortestAcceptablePrimer(pCandidates, nCandidates)) aPrimers.push_back(*p);
    }
  }
  return aPrimers;
}

void BM_CustomPrimerSubcloneSearch(benchmark::State& state) {
  const int nLength = (int)state.range(0);
  Contig* pContig = pContigOfLength(nLength);
  pModelParameters()->setParametersForSequencingPrimersNotPCRPrimers(true);
  const std::vector<primerType> aPrimers = aSitePrimers(pContig, nLength);
  long nRejected = 0;
  for (auto _ : state) {
    for (const primerType& primer : aPrimers) {
      primerType p = primer;
      if (bPrimerHasMatchesElsewhere(&p, p.bTopStrandNotBottomStrand_, false)) ++nRejected;
    }
  }
  benchmark::DoNotOptimize(nRejected);
  state.counters["sites"] = (double)aPrimers.size();
  state.counters["per site"] = benchmark::Counter((double)state.iterations() * (double)aPrimers.size(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CustomPrimerSubcloneSearch)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
