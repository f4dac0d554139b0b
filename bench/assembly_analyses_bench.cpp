// The assembly-wide analyses over generated projects with mate pairs (three
// libraries, 100 contigs in 10 scaffolds), at 10,000 and 100,000 reads, to
// show that each pass grows linearly with the project: building templates
// and libraries, pairing mates, the contig order with its scaffolds, the
// filter of inconsistent pairs, and the problem lists.
//
// The projects are made once under /tmp with the sample project generator
// (found beside this program in the build tree) and kept for later runs.
// Loading them is not measured. Navigators only count their entries.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "assembly.h"
#include "baseTables.h"
#include "benchChild.h"
#include "benchParameters.h"
#include "clScaffold.h"
#include "gotoList.h"
#include "modelWindows.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tagType.h"

namespace {

// main sets soProgramDir, and pProject uses it to find the generator; the navigator hook writes
// nLastEntries.
std::string soProgramDir;
int nLastEntries = 0;

// Each read count gets its own project directory, so the 10,000-read and 100,000-read projects are
// both kept.
std::string soProjectDir(long nReads) { return "/tmp/sorvel-mate-bench-" + std::to_string(nReads); }

// Runs only once, while no global parameters exist. The navigator hook counts the entries and
// frees the list instead of showing it, and the report window hook does nothing, so no pass opens
// a window.
void makeParameters() {
  if (sorvelParameters::pGlobalSorvelParameters_) return;
  pMakeBenchParameters()->bPrintContigEndPairInfo_ = false;
  getModelWindowHooks().pfnPopupNavigator = [](gotoList* pList, const navigatorRequest&) -> void* {
    nLastEntries = pList->nGetNumGotoItems();
    deleteGotoListAndItems(pList);
    return nullptr;
  };
  getModelWindowHooks().pfnShowReportWindow = [](const RWCString&, int, const RWCString&) {};
}

// Caches one loaded Assembly for each read count; the cached objects are never freed. p refers to
// the map entry, so the assignment below fills the cache. After a failure the entry stays null,
// and the next call tries again.
Assembly* pProject(long nReads) {
  static std::map<long, Assembly*> m;
  Assembly*& p = m[nReads];
  if (p) return p;
  makeParameters();
  struct stat st;
  const std::string soDir = soProjectDir(nReads);
  // The ace file marks a project that was made earlier, so the generator runs only when the file
  // is missing.
  if (stat((soDir + "/edit_dir/sample.fasta.screen.ace.1").c_str(), &st) != 0) {
    if (!bRunProgram({soProgramDir + "/../tools/make-sample-project/make-sample-project", "--out", soDir,
                      "--reads", std::to_string(nReads), "--contigs", "100", "--scaffolds", "10", "--library",
                      "libA:2000:200", "--library", "libB:4000:400", "--library", "libC:8000:800",
                      "--inconsistent-pairs", "5", "--no-chromats"},
                     true))
      return nullptr;
  }
  // The Assembly is opened by a relative name, so the working directory must be the project's
  // edit_dir.
  if (chdir((soDir + "/edit_dir").c_str()) != 0) return nullptr;
  // loading and the first report lines are not part of the measurements
  p = new Assembly("sample.fasta.screen.ace.1", true, false);
  sorvelParameters::pGlobalSorvelParameters_->pListOfLibraries_ = nullptr;
  return p;
}

// Each benchmark's argument is the read count. It picks the cached project, makes it the current
// assembly and times f over the iterations; loading happens before the loop and is not measured.
template <class F>
void run(benchmark::State& state, F f) {
  Assembly* p = pProject(state.range(0));
  if (!p) {
    state.SkipWithError("could not make or load the project");
    return;
  }
  Assembly::setCurrentAssembly(p);
  for (auto _ : state) f(p);
  state.counters["reads"] = (double)state.range(0);
}

void rebuildTemplates(Assembly* p) {
  // The flag is set again in each iteration, so every iteration asks for the template arrays to be
  // rebuilt.
  sorvelParameters::pGlobalSorvelParameters_->bTemplateArraysNeedResetting_ = true;
  p->setContigTemplateArrays();
}

void BM_TemplatesAndLibraries(benchmark::State& state) {
  run(state, [](Assembly* p) { rebuildTemplates(p); });
}

void BM_ReadMates(benchmark::State& state) {
  run(state, [](Assembly* p) {
    sorvelParameters::pGlobalSorvelParameters_->bTemplateArraysNeedResetting_ = true;
    p->setReadMates();
  });
}

void BM_ContigOrderAndScaffolds(benchmark::State& state) {
  run(state, [&state](Assembly* p) {
    // The scaffolds are collected, counted and destroyed in each iteration, so memory does not
    // grow across iterations.
    RWTPtrOrderedVector<clScaffold> a(0, "scaffolds");
    p->getScaffolds(a);
    state.counters["scaffolds"] = a.length();
    a.clearAndDestroy();
  });
}

void BM_FilterInconsistentPairs(benchmark::State& state) {
  run(state, [](Assembly* p) {
    p->filterInconsistentFwdRevPairs();
    p->figureOutConsistentForwardReversePairDepthOfAllContigs(false);
  });
}

void BM_UnalignedReadsAndSegments(benchmark::State& state) {
  run(state, [](Assembly* p) {
    p->navigateToUnalignedReads();
    p->navigateToUnalignedBaseSegments();
  });
}

void BM_DepthRegions(benchmark::State& state) {
  run(state, [&state](Assembly* p) {
    gotoList* pList = nullptr;
    p->getHighOrLowDepthOfCoverageRegions(false, 20, 2, pList);
    // The list is counted and then freed here, since this call does not go through the navigator
    // hook.
    state.counters["entries"] = pList->nGetNumGotoItems();
    deleteGotoListAndItems(pList);
  });
}

void BM_RepeatLists(benchmark::State& state) {
  run(state, [](Assembly* p) {
    p->showMononucleotideRichRegions();
    p->showDinucleotideRichRegions();
  });
}

void BM_RecalculatedQualityDifferences(benchmark::State& state) {
  run(state, [](Assembly* p) { p->navigateByDifferenceBetweenRecalculatedAndOriginalConsensus(); });
}

// Gives each benchmark both project sizes, so the times can be compared for linear growth.
#define SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_TemplatesAndLibraries) SIZES;
BENCHMARK(BM_ReadMates) SIZES;
BENCHMARK(BM_ContigOrderAndScaffolds) SIZES;
BENCHMARK(BM_FilterInconsistentPairs) SIZES;
BENCHMARK(BM_UnalignedReadsAndSegments) SIZES;
BENCHMARK(BM_DepthRegions) SIZES;
BENCHMARK(BM_RepeatLists) SIZES;
BENCHMARK(BM_RecalculatedQualityDifferences) SIZES;

}  // namespace

// The program directory has to be absolute, because pProject changes the working directory before
// the generator would be run again. For example, "bench/x" run from "/b" gives "/b/bench".
int main(int argc, char** argv) {
  std::string so = argv[0];
  // When argv[0] has no slash the directory is empty, and the next line sets it to ".".
  soProgramDir = so.substr(0, so.rfind('/') == std::string::npos ? 0 : so.rfind('/'));
  if (soProgramDir.empty()) soProgramDir = ".";
  char sz[4096];
  if (soProgramDir[0] != '/' && getcwd(sz, sizeof(sz))) soProgramDir = std::string(sz) + "/" + soProgramDir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
