// The navigation finders over every contig of a generated project, at
// 25,000 and 100,000 reads (25 and 100 contigs), to show that each grows
// linearly with the project; and the string search of all reads for a
// 30-base query with 3 errors, and exactly, and of all contigs.
//
//   navigation_bench [google benchmark options]
//
// The projects are made once with the sample project generator under /tmp
// and kept for later runs (see benchChild.h).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "assembly.h"
#include "benchChild.h"
#include "benchParameters.h"
#include "contig.h"
#include "gotoList.h"
#include "openReadingFrames.h"
#include "problemGotoLists.h"
#include "stringSearch.h"

namespace {

std::string soProgramDir;
// The project sizes come from each benchmark's argument, not from this value, which only goes to
// nRunBenchmarks.
long nReadsUnused = 100000;

// The loaded project of that many reads, made the current assembly.
Assembly* pProject(long nReads) {
  // One loaded assembly per read count, made on first use and kept for the whole run; a failed
  // load leaves a null entry, so the next call tries again.
  static std::map<long, Assembly*> m;
  Assembly*& p = m[nReads];
  if (!p) {
    pMakeBenchParameters();
    if (!bMakeBenchProjectIfNecessary(soProgramDir, nReads)) return nullptr;
    char szHere[4096];
    if (!getcwd(szHere, sizeof(szHere))) return nullptr;
    // The ace file is opened by a relative name, so the load runs inside the project's edit_dir
    // and the previous directory is restored afterwards.
    if (chdir((soBenchProjectDir(nReads) + "/edit_dir").c_str()) != 0) return nullptr;
    // the loader's progress lines are not wanted among the results
    fflush(stdout);
    // A duplicate of stdout's descriptor keeps the real output reachable while stdout points at
    // /dev/null; flushing before and after keeps earlier output on the terminal and the loader's
    // output in /dev/null.
    FILE* pSaved = fdopen(dup(fileno(stdout)), "w");
    if (!freopen("/dev/null", "w", stdout)) return nullptr;
    p = new Assembly("sample.fasta.screen.ace.1", false, false);
    fflush(stdout);
    // dup2 puts the saved descriptor back under stdout's number, after which the duplicate is
    // closed.
    dup2(fileno(pSaved), fileno(stdout));
    fclose(pSaved);
    if (chdir(szHere) != 0) return nullptr;
  }
  // Made current on every call, not only on loading, since benchmarks of the two sizes take turns.
  Assembly::setCurrentAssembly(p);
  return p;
}

// Runs the finder over every contig; counts its entries.
template <class F>
void overAllContigs(benchmark::State& state, F f) {
  // range(0) is the read count, 25,000 or 100,000.
  Assembly* pAssembly = pProject(state.range(0));
  if (!pAssembly) {
    state.SkipWithError("no project");
    return;
  }
  long nEntries = 0;
  for (auto _ : state) {
    // Reset each iteration, so the counter reports the entries of one pass over all contigs.
    nEntries = 0;
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      gotoList l;
      f(pAssembly->pGetContig(c), l);
      nEntries += l.nGetNumGotoItems();
      l.apGotoItem_.clearAndDestroy();
    }
  }
  state.counters["entries"] = double(nEntries);
  state.counters["reads"] = double(state.range(0));
}

template <class List>
void listOf(benchmark::State& state) {
  // Each finder type is built from the contig and its entries are appended to the shared list.
  overAllContigs(state, [](Contig* c, gotoList& l) {
    List list(c);
    l.appendAnotherList(&list);
  });
}

void BM_LowConsensusQuality(benchmark::State& s) { listOf<LowConsQualGotoList>(s); }
void BM_EditedBases(benchmark::State& s) { listOf<editedGotoList>(s); }
void BM_EditedBasesButNotNs(benchmark::State& s) { listOf<editedButNotNsGotoList>(s); }
void BM_SingleStrandedRegions(benchmark::State& s) { listOf<singleStrandedRegionsGotoList>(s); }
void BM_SingleSubcloneRegions(benchmark::State& s) { listOf<singleSubcloneRegionsGotoList>(s); }
void BM_HighQualityDiscrepancies(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    highQualityDiscrepancyGotoList list(c, false, false);
    l.appendAnotherList(&list);
  });
}
void BM_HighQualityDiscrepanciesNoCompressionsNoPads(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    highQualityDiscrepancyGotoList list(c, true, true);
    l.appendAnotherList(&list);
  });
}
void BM_UnalignedHighQualityRegions(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    unalignedHighQualityRegionsGotoList list(c, true);
    l.appendAnotherList(&list);
  });
}
void BM_MultiProblem(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    multiProblemGotoList list(0x3D, c);
    l.appendAnotherList(&list);
  });
}
void BM_Tags(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    tagsGotoList list(c, "comment");
    l.appendAnotherList(&list);
  });
}
void BM_OpenReadingFrames(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    appendOpenReadingFrames(c, &l);
    // Sorting by length is part of the timed work.
    l.sortByLength();
  });
}
void BM_DiscrepanciesWithReferenceRead(benchmark::State& s) {
  overAllContigs(s, [](Contig* c, gotoList& l) {
    // The reference is the read in the middle of the contig's read list: with 1,000 reads, index
    // 500.
    c->searchForHighQualityDiscrepanciesWithReference(c->apLocatedFragment_[c->apLocatedFragment_.length() / 2],
                                                      &l);
  });
}

// A 30-base query taken from the middle of a read, with three changes.
RWCString soQuery(Assembly* pAssembly) {
  // The query is 30 bases from offset 100 of the unpadded sequence of contig 0's eighth read, so
  // that read must have at least 130 bases; a substitution at 5, a deletion at 15 and an insertion
  // at 22 make three changes and keep the length at 30.
  RWCString so;
  pAssembly->pGetContig(0)->apLocatedFragment_[7]->getUnpaddedSequence(so);
  std::string s(so.data() + 100, 30);
  s[5] = s[5] == 'a' ? 'c' : 'a';
  s.erase(15, 1);
  s.insert(22, 1, 'g');
  return RWCString(s.c_str());
}

void searchBenchmark(benchmark::State& state, bool bReads, int nMethod, int nPerCent) {
  Assembly* pAssembly = pProject(state.range(0));
  if (!pAssembly) {
    state.SkipWithError("no project");
    return;
  }
  const RWCString so = soQuery(pAssembly);
  long nHits = 0;
  for (auto _ : state) {
    gotoList l;
    // Stdout is redirected inside the timed loop, so the dup, reopen and restore are measured with
    // each search.
    FILE* pSaved = fdopen(dup(fileno(stdout)), "w");  // progress and alignments
    fflush(stdout);
    if (!freopen("/dev/null", "w", stdout)) return;
    // Every hit the search reports is appended to l, whose clearAndDestroy below destroys them.
    const searchHitSink sink = [&l](gotoItem* p) { l.apGotoItem_.append(p); };
    if (bReads)
      searchAllReads(so, sink, nMethod, nPerCent, FileName(""));
    else
      searchJustContigs(so, sink, nMethod, nPerCent);
    fflush(stdout);
    dup2(fileno(pSaved), fileno(stdout));
    fclose(pSaved);
    nHits = l.nGetNumGotoItems();
    l.apGotoItem_.clearAndDestroy();
  }
  state.counters["hits"] = double(nHits);
  state.counters["reads"] = double(state.range(0));
}

// The approximate searches pass 10 per cent; 10 per cent of the 30-base query is 3, the number of
// changes soQuery made.
void BM_SearchAllReads30Bases3Errors(benchmark::State& s) { searchBenchmark(s, true, nSearchMethodApproximate, 10); }
void BM_SearchAllReadsExact(benchmark::State& s) { searchBenchmark(s, true, nSearchMethodExact, 0); }
void BM_SearchAllContigs30Bases3Errors(benchmark::State& s) {
  searchBenchmark(s, false, nSearchMethodApproximate, 10);
}

// Each benchmark runs at 25,000 and 100,000 reads for exactly three iterations; each project is
// loaded by pProject before the timed loop begins.
#define SIZES ->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)
BENCHMARK(BM_LowConsensusQuality) SIZES;
BENCHMARK(BM_HighQualityDiscrepancies) SIZES;
BENCHMARK(BM_HighQualityDiscrepanciesNoCompressionsNoPads) SIZES;
BENCHMARK(BM_UnalignedHighQualityRegions) SIZES;
BENCHMARK(BM_MultiProblem) SIZES;
BENCHMARK(BM_EditedBases) SIZES;
BENCHMARK(BM_EditedBasesButNotNs) SIZES;
BENCHMARK(BM_Tags) SIZES;
BENCHMARK(BM_SingleStrandedRegions) SIZES;
BENCHMARK(BM_SingleSubcloneRegions) SIZES;
BENCHMARK(BM_OpenReadingFrames) SIZES;
BENCHMARK(BM_DiscrepanciesWithReferenceRead) SIZES;
BENCHMARK(BM_SearchAllReads30Bases3Errors) SIZES;
BENCHMARK(BM_SearchAllReadsExact) SIZES;
BENCHMARK(BM_SearchAllContigs30Bases3Errors) SIZES;

}  // namespace

int main(int argc, char** argv) { return nRunBenchmarks(argc, argv, soProgramDir, nReadsUnused); }
