// The per-contig searches over a generated contig at depth 10 (reads of 100
// bases, a planted variant every kilobase, sequencing errors at 0.1%), at
// 100 kb and 1 Mb, to show that each grows linearly with the contig.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "gotoList.h"
#include "modelParameters.h"
#include "primerType.h"
#include "sorvelParameters.h"
#include "syntheticContig.h"

namespace {

// Each length's contig is built once and kept for the process. Every benchmark and iteration at
// that length shares it, including any state earlier benchmarks left on it.
syntheticContig& contigOfLength(int nLength) {
  static std::map<int, std::unique_ptr<syntheticContig>> m;
  std::unique_ptr<syntheticContig>& p = m[nLength];
  if (!p) {
    std::vector<plantedVariant> aVariants;
    const char* szKinds = "ssids";
    // One variant per kilobase from position 500, stopping 500 before the end. The kind cycles
    // through szKinds by k % 5, the flag is set for every third variant and the base cycles
    // through acgt. At 100,000 this gives 99 variants at 500, 1500, … 98500.
    for (int u = 500, k = 0; u < nLength - 500; u += 1000, ++k)
      aVariants.push_back({u, szKinds[k % 5], k % 3 == 0, "acgt"[k % 4]});
    p.reset(new syntheticContig);
    p->build(nLength, {{nLength, 10}}, aVariants, 11, 100, 1000);
    // low-quality stretches for the searches that start from them
    Contig* c = p->pContig.get();
    // Ten consecutive columns get quality 15 every 5,000 columns from 1000. At 100 kb these are
    // 1000-1009, 6000-6009 … 96000-96009, 20 stretches.
    for (int x = 1000; x < c->length(); x += 5000)
      for (int k = 0; k < 10; ++k) (*c)[x + k].ucQuality_ = 15;
  }
  return *p;
}

// Destroys the items the list owns, since each iteration makes a new list.
void freeList(gotoList& l) { l.apGotoItem_.clearAndDestroy(); }

// Runs f once per iteration on the cached contig with an empty list, records how many items f
// added and frees them before the next iteration. The entries counter keeps the last iteration's
// count.
template <class F>
void runOnContig(benchmark::State& state, F f) {
  Contig* c = contigOfLength((int)state.range(0)).pContig.get();
  for (auto _ : state) {
    gotoList l;
    f(c, l);
    state.counters["entries"] = l.nGetNumGotoItems();
    freeList(l);
  }
}

void BM_Genotypes(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) { c->calculateGenotypes(&l, nullptr); });
}
void BM_HighlyDiscrepantList(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) {
    c->navigateByHighlyDiscrepantPositions(2, 100000, 20, false, false, false, "xn", true, &l);
  });
}
void BM_HighlyDiscrepantBits(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) {
    c->setChanged();  // so that the cache does not answer
    c->navigateByHighlyDiscrepantPositions(2, 100000, 20, false, false, false, "xn", false, nullptr);
  });
}
void BM_QuestionableConsensusAll(benchmark::State& state) {
  // A global model setting that stays "all" for every later benchmark in the process.
  pModelParameters()->soQuestionableConsensusMethod_ = "all";
  runOnContig(state, [](Contig* c, gotoList& l) { c->appendListOfQuestionableConsensusBases(&l); });
}
void BM_FixRuns(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) { c->fixRunsInConsensus(); });
}
void BM_DepthOfCoverage(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) {
    int nMin, nMax, nMedian, nMean;
    c->getDepthOfCoverage(nMin, nMax, nMedian, nMean);
  });
}
void BM_SingleSubcloneArrays(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) { c->pelorunSetSingleSubcloneArrays(true); });
}
void BM_BaseRichRegions(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) {
    bool b = false;
    // Both searches cover unpadded position 1 to the contig's unpadded end.
    c->addMononucleotideRichRegionsToList(&l, 1, c->nGetUnpaddedEndIndex(), true, b);
    c->addDinucleotideRichRegionsToList(&l, 1, c->nGetUnpaddedEndIndex(), true, b);
  });
}
void BM_Stops(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) { c->addStopsCausingLCQs(&l, true); });
}
void BM_RunsAndMicrosatellites(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) { c->addRunsAndMicrosatellitesCausingLCQs(&l, true); });
}
void BM_PrimerMatchTablesAndFalseMatches(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) {
    // The match tables must be set before pBases_ can point into the top-strand bases.
    c->setContigMatchTables();
    primerType primer;
    primer.pContig_ = c;
    primer.nPrimerLength_ = 20;
    primer.nUnpaddedStart_ = 101;
    primer.nUnpaddedEnd_ = 120;
    // A 20-base primer at unpadded 101-120 taken from offset 100 of the top-strand bases. Offset
    // 16 within it starts its last four bases, the 3' 4-mer.
    primer.pBases_ = c->pContigMatchTablesTopStrand_->pBases_ + 100;
    primer.n3Prime4MerCode_ = n4MerCode(primer.pBases_ + 16);
    setPrimerFalseMatchScoreArray(&primer);
    RWTValOrderedVector<int> aPositions(0, "positions");
    RWTValOrderedVector<Contig*> aContigs(0, "contigs");
    RWTValOrderedVector<bool> aTopStrand(0, "strands");
    c->addAllSeriousFalseMatchesInOneContig(&primer, aPositions, aContigs, aTopStrand);
  });
}

void BM_ProblemsArray(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) { c->findProblemsInContig(true, true, true); });
}
void BM_RecalculatedQualities(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) {
    RWTValOrderedVector<unsigned char> a(0, "qualities");
    // Qualities for columns 1 to length() are computed into a, which is then discarded.
    c->recalculateConsensusQualitiesNoChange(1, c->length(), a);
  });
}
void BM_EditableSites(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) { c->addEditableSites(&l); });
}
void BM_MultipleHighQualityDiscrepancies(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList& l) { c->findMultipleHighQualityDiscrepancies(&l); });
}
void BM_ReadDepth(benchmark::State& state) {
  runOnContig(state, [](Contig* c, gotoList&) { c->calculateReadDepth(); });
}

}  // namespace

// Each benchmark runs at 100 kb and at 1 Mb, so the two times show how the cost grows.
#define CONTIG_BENCHMARK(f) BENCHMARK(f)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
CONTIG_BENCHMARK(BM_Genotypes);
CONTIG_BENCHMARK(BM_HighlyDiscrepantList);
CONTIG_BENCHMARK(BM_HighlyDiscrepantBits);
CONTIG_BENCHMARK(BM_QuestionableConsensusAll);
CONTIG_BENCHMARK(BM_FixRuns);
CONTIG_BENCHMARK(BM_DepthOfCoverage);
CONTIG_BENCHMARK(BM_SingleSubcloneArrays);
CONTIG_BENCHMARK(BM_BaseRichRegions);
CONTIG_BENCHMARK(BM_Stops);
CONTIG_BENCHMARK(BM_RunsAndMicrosatellites);
CONTIG_BENCHMARK(BM_PrimerMatchTablesAndFalseMatches);
CONTIG_BENCHMARK(BM_ProblemsArray);
CONTIG_BENCHMARK(BM_RecalculatedQualities);
CONTIG_BENCHMARK(BM_EditableSites);
CONTIG_BENCHMARK(BM_MultipleHighQualityDiscrepancies);
CONTIG_BENCHMARK(BM_ReadDepth);

BENCHMARK_MAIN();
